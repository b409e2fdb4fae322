/*
 * Answers IAccessible calls about the menu window by turning child ids into part numbers and
 * asking AccessibleParts at that moment, so nothing about the menu is cached here. COM counts
 * children from 1 and the parts count from 0; inside, -1 stands for the window itself. Apart from
 * the two setters, methods given a child id pass it through partOf, which also notices a
 * disconnected object, while those that need the window but take no id test m_parts themselves.
 * The object is reference counted and can outlive its window, so disconnect has to run before the
 * window and its AccessibleParts go.
 */
#include "accessible.h"

namespace corvplay {

namespace {

// An empty string still yields a non-null BSTR, so null here means the allocation failed. The
// caller owns the result and frees it.
HRESULT textOut(const std::wstring &s, BSTR *out)
{
    *out = SysAllocStringLen(s.data(), UINT(s.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Writes over the VARIANT without clearing it, so callers hand in one that holds nothing. Roles
// and states travel the same way as child ids.
void childOut(LONG id, VARIANT *out)
{
    out->vt = VT_I4;
    out->lVal = id;
}

} // namespace

MenuAccessible::MenuAccessible(HWND window, AccessibleParts *parts) : m_window(window), m_parts(parts) {}

// Leaves the reference count alone, since clients may still hold the object; it goes when they
// release it.
void MenuAccessible::disconnect()
{
    m_parts = nullptr;
    m_window = nullptr;
}

// Sets *part only on true and *hr only on false. With 3 parts, ids 1 to 3 give parts 0 to 2, and
// id 4 is refused with E_INVALIDARG.
bool MenuAccessible::partOf(const VARIANT &child, int *part, HRESULT *hr) const
{
    if (!m_parts) {
        *hr = CO_E_OBJNOTCONNECTED;
        return false;
    }
    // The type is tested before lVal is read, because the VARIANT is a union and another type
    // would make that number meaningless.
    if (child.vt != VT_I4) {
        *hr = E_INVALIDARG;
        return false;
    }
    if (child.lVal == CHILDID_SELF) {
        *part = -1;
        return true;
    }
    if (child.lVal < 1 || child.lVal > m_parts->partCount()) {
        *hr = E_INVALIDARG;
        return false;
    }
    *part = int(child.lVal) - 1;
    return true;
}

HRESULT MenuAccessible::nothingFor(const VARIANT &child) const
{
    int part;
    HRESULT hr;
    return partOf(child, &part, &hr) ? S_FALSE : hr;
}

HRESULT MenuAccessible::QueryInterface(REFIID iid, void **out)
{
    if (!out)
        return E_POINTER;
    // The three interfaces form one inheritance chain, so a single pointer serves them all, and
    // asking for IUnknown gives the same address each time, as COM identity requires.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG MenuAccessible::AddRef()
{
    return ULONG(InterlockedIncrement(&m_refs));
}

ULONG MenuAccessible::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete.
    const LONG n = InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return ULONG(n);
}

HRESULT MenuAccessible::GetTypeInfoCount(UINT *n)
{
    if (!n)
        return E_POINTER;
    *n = 0;
    return S_OK;
}

HRESULT MenuAccessible::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT MenuAccessible::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *)
{
    return E_NOTIMPL;
}

HRESULT MenuAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *)
{
    return E_NOTIMPL;
}

HRESULT MenuAccessible::get_accParent(IDispatch **parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!m_parts)
        return CO_E_OBJNOTCONNECTED;
    // The window's own object, which the system makes.
    return AccessibleObjectFromWindow(m_window, DWORD(OBJID_WINDOW), __uuidof(IDispatch), reinterpret_cast<void **>(parent));
}

HRESULT MenuAccessible::get_accChildCount(LONG *count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!m_parts)
        return CO_E_OBJNOTCONNECTED;
    *count = m_parts->partCount();
    return S_OK;
}

// For a valid part, S_FALSE with a null pointer tells the caller to go on asking this object with
// the part's id. CHILDID_SELF is refused, as the object is not its own child.
HRESULT MenuAccessible::get_accChild(VARIANT child, IDispatch **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    // The parts are simple elements of this object, with no object of their own.
    return part < 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT MenuAccessible::get_accName(VARIANT child, BSTR *name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    if (part >= 0)
        return textOut(m_parts->partName(part), name);
    // The extra place is for the terminating null that GetWindowTextW writes. Shrinking to the
    // returned count drops it again, and also copes with a title that became shorter between the
    // two calls: "Menu" takes 5 places and ends with 4.
    std::wstring title(size_t(GetWindowTextLengthW(m_window)) + 1, L'\0');
    title.resize(size_t(GetWindowTextW(m_window, title.data(), int(title.size()))));
    return textOut(title, name);
}

HRESULT MenuAccessible::get_accValue(VARIANT child, BSTR *value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return nothingFor(child);
}

// Description, help and shortcut share the answer of get_accValue: a null string with S_FALSE for
// a valid child.
HRESULT MenuAccessible::get_accDescription(VARIANT child, BSTR *description)
{
    return get_accValue(child, description);
}

HRESULT MenuAccessible::get_accRole(VARIANT child, VARIANT *role)
{
    if (!role)
        return E_POINTER;
    VariantInit(role);
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    childOut(part < 0 ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PUSHBUTTON, role);
    return S_OK;
}

HRESULT MenuAccessible::get_accState(VARIANT child, VARIANT *state)
{
    if (!state)
        return E_POINTER;
    VariantInit(state);
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    // GetFocus sees only the calling thread's windows, so this relies on running on the window's
    // thread. A focused part counts only while the window itself has the keyboard.
    const bool hasKeys = GetFocus() == m_window;
    const int focused = m_parts->focusedPart();
    LONG s = 0;
    // At most one element reports the focus: the window when no button has it, otherwise that
    // button. Parts that are not buttons keep state 0 and cannot be focused.
    if (part < 0)
        s = STATE_SYSTEM_FOCUSABLE | (hasKeys && focused < 0 ? STATE_SYSTEM_FOCUSED : 0);
    else if (m_parts->partIsButton(part))
        s = STATE_SYSTEM_FOCUSABLE | (hasKeys && focused == part ? STATE_SYSTEM_FOCUSED : 0);
    if (IsIconic(m_window))
        s |= STATE_SYSTEM_INVISIBLE;
    childOut(s, state);
    return S_OK;
}

HRESULT MenuAccessible::get_accHelp(VARIANT child, BSTR *help)
{
    return get_accValue(child, help);
}

HRESULT MenuAccessible::get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic)
{
    if (!file || !topic)
        return E_POINTER;
    *file = nullptr;
    *topic = 0;
    return nothingFor(child);
}

HRESULT MenuAccessible::get_accKeyboardShortcut(VARIANT child, BSTR *shortcut)
{
    return get_accValue(child, shortcut);
}

HRESULT MenuAccessible::get_accFocus(VARIANT *child)
{
    if (!child)
        return E_POINTER;
    VariantInit(child);
    if (!m_parts)
        return CO_E_OBJNOTCONNECTED;
    // The VARIANT stays empty here, which says that the focus is nowhere in this object. Otherwise
    // button 2 is reported as id 3, and the window itself as CHILDID_SELF.
    if (GetFocus() != m_window)
        return S_FALSE;
    const int focused = m_parts->focusedPart();
    childOut(focused >= 0 ? LONG(focused + 1) : CHILDID_SELF, child);
    return S_OK;
}

HRESULT MenuAccessible::get_accSelection(VARIANT *children)
{
    if (!children)
        return E_POINTER;
    VariantInit(children);
    return m_parts ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT MenuAccessible::get_accDefaultAction(VARIANT child, BSTR *action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    return part < 0 ? S_FALSE : textOut(kPressAction, action);
}

// The flags must be exactly SELFLAG_TAKEFOCUS; a combination with other selection flags is
// refused.
HRESULT MenuAccessible::accSelect(LONG flags, VARIANT child)
{
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    // Only the focus can be taken, and only by a button.
    if (flags != SELFLAG_TAKEFOCUS || (part >= 0 && !m_parts->partIsButton(part)))
        return E_INVALIDARG;
    if (part < 0)
        SetFocus(m_window);
    else
        m_parts->focusPart(part);
    return S_OK;
}

HRESULT MenuAccessible::accLocation(LONG *x, LONG *y, LONG *w, LONG *h, VARIANT child)
{
    if (!x || !y || !w || !h)
        return E_POINTER;
    *x = *y = *w = *h = 0;
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    RECT r{};
    if (part < 0)
        GetClientRect(m_window, &r);
    else
        r = m_parts->partRect(part);
    // The RECT is passed as two points, its corners, and a null target means screen coordinates. A
    // part at 10,20 to 110,50 in a client area starting at 300,200 on the screen gives x 310, y
    // 220, width 100 and height 30.
    MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT *>(&r), 2);
    *x = r.left;
    *y = r.top;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
    return S_OK;
}

HRESULT MenuAccessible::accNavigate(LONG dir, VARIANT start, VARIANT *end)
{
    if (!end)
        return E_POINTER;
    VariantInit(end);
    int part;
    HRESULT hr;
    if (!partOf(start, &part, &hr))
        return hr;
    // The switch and the branch above it only propose a target; the range test below decides. With
    // 5 parts, moving on from part 4 proposes 5 and moving back from part 0 proposes -1, both
    // ending in S_FALSE. With no parts, first and last child fail the same way.
    const int n = m_parts->partCount();
    int to = -1;
    if (part < 0) {
        if (dir == NAVDIR_FIRSTCHILD)
            to = 0;
        else if (dir == NAVDIR_LASTCHILD)
            to = n - 1;
        else
            return S_FALSE; // the window's neighbours are the system's to say
    } else {
        // In the parts' order, as the arrow keys move.
        switch (dir) {
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
        case NAVDIR_RIGHT: to = part + 1; break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
        case NAVDIR_LEFT: to = part - 1; break;
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD: return S_FALSE; // a part has no children
        default: return E_INVALIDARG;
        }
    }
    if (to < 0 || to >= n)
        return S_FALSE;
    childOut(to + 1, end);
    return S_OK;
}

HRESULT MenuAccessible::accHitTest(LONG x, LONG y, VARIANT *child)
{
    if (!child)
        return E_POINTER;
    VariantInit(child);
    if (!m_parts)
        return CO_E_OBJNOTCONNECTED;
    // The caller gives screen coordinates, while partAt expects those of the client area.
    POINT p{x, y};
    ScreenToClient(m_window, &p);
    RECT client;
    GetClientRect(m_window, &client);
    // Points on the title bar or frame are outside this object, so they give S_FALSE with an empty
    // VARIANT. A point inside that hits no part belongs to the window itself.
    if (!PtInRect(&client, p))
        return S_FALSE;
    const int part = m_parts->partAt(p);
    childOut(part >= 0 ? LONG(part + 1) : CHILDID_SELF, child);
    return S_OK;
}

HRESULT MenuAccessible::accDoDefaultAction(VARIANT child)
{
    int part;
    HRESULT hr;
    if (!partOf(child, &part, &hr))
        return hr;
    if (part < 0)
        return DISP_E_MEMBERNOTFOUND;
    // S_OK means only that the press was handed over; its effect comes later, from the message
    // loop, so the caller is not held up by it.
    m_parts->pressPart(part);
    return S_OK;
}

// Names and values are read-only for clients.
HRESULT MenuAccessible::put_accName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT MenuAccessible::put_accValue(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

} // namespace corvplay
