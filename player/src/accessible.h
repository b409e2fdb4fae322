#pragma once
// The menu as a screen reader sees it: the window's client area as an
// accessible object (Active Accessibility, IAccessible) whose children are
// the parts of the menu, the buttons in their order and then the
// minimising and closing halves of the control area, each a push button
// named by its description, "Minimise" and "Close". The object lives on
// the window's thread and reads the window through AccessibleParts at each
// call; once the window has gone it answers every call with
// CO_E_OBJNOTCONNECTED.

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <string>

namespace corvplay {

// What the accessible object asks of the window. Parts are numbered from
// 0: the buttons, then the halves.
class AccessibleParts {
public:
    virtual int partCount() const = 0;
    virtual bool partIsButton(int part) const = 0;
    virtual std::wstring partName(int part) const = 0;
    // Where the part is on the window's client area.
    virtual RECT partRect(int part) const = 0;
    // The part under a point of the client area, -1 for none.
    virtual int partAt(POINT client) const = 0;
    // The button with the keyboard focus, -1 for none.
    virtual int focusedPart() const = 0;
    // Does what a click on the part does, from the message loop (not
    // within the caller's call).
    virtual void pressPart(int part) = 0;
    virtual void focusPart(int part) = 0;

protected:
    ~AccessibleParts() = default;
};

// The words of a part's default action.
inline constexpr wchar_t kPressAction[] = L"Press";

class MenuAccessible final : public IAccessible {
public:
    // Starts with one reference, the caller's.
    MenuAccessible(HWND window, AccessibleParts *parts);
    // The window is going: no call reaches it any more.
    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: no type information; screen readers call IAccessible.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *n) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG *x, LONG *y, LONG *w, LONG *h, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT *end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

private:
    ~MenuAccessible() = default;
    // The part a child id names (CHILDID_SELF: -1); false when it names
    // none, or when the window has gone (*hr says which).
    bool partOf(const VARIANT &child, int *part, HRESULT *hr) const;
    // The answer for a property no part has: S_FALSE, or why the child
    // cannot be asked.
    HRESULT nothingFor(const VARIANT &child) const;

    LONG m_refs = 1;
    HWND m_window;
    AccessibleParts *m_parts; // null once disconnected
};

} // namespace corvplay
