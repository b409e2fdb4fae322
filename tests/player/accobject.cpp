// accobject.exe: the player's accessible object on its own, in this
// process, over a window of its own and three parts it makes up (two
// buttons and a half of the control area): its interfaces and reference
// counts, its answers, and, once the window has gone, CO_E_OBJNOTCONNECTED
// from every call without a word to the window's side. One line a check
// that fails, "FAIL what", then "checks N failed M".

#include "accchild.h"
#include "accessible.h"

#include <cstdio>
#include <string>

using corvplay::MenuAccessible;

namespace {

int g_checks = 0, g_failed = 0;

// A failed check is printed and counted but does not stop the run, so one run reports every
// failure it reaches.
void check(bool ok, const char *what)
{
    ++g_checks;
    if (!ok) {
        ++g_failed;
        std::printf("FAIL %s\n", what);
    }
}

// Three parts: buttons 0 and 1 side by side, then a half of the control area.
struct Parts final : corvplay::AccessibleParts {
    // Mutable because the const queries count themselves too. Comparing it before and after a run
    // of calls shows whether the accessible object asked this side anything.
    mutable int calls = 0;
    int pressed = -1, focused = -1;
    int partCount() const override { return ++calls, 3; }
    bool partIsButton(int part) const override { return ++calls, part < 2; }
    std::wstring partName(int part) const override
    {
        ++calls;
        return part == 0 ? L"One" : part == 1 ? L"Two" : L"Close";
    }
    // Each part is 30 x 20 with a gap of 10 to the next. Part 1, for example, runs from 50 to 80
    // across and from 10 to 30 down, in the window's client coordinates.
    RECT partRect(int part) const override { return ++calls, RECT{10 + 40 * part, 10, 40 + 40 * part, 30}; }
    // Goes through partRect, so one hit test adds several to the count. PtInRect leaves out the
    // right and bottom edges, and a point in a gap gives -1.
    int partAt(POINT p) const override
    {
        ++calls;
        for (int i = 2; i >= 0; --i) {
            const RECT r = partRect(i);
            if (PtInRect(&r, p))
                return i;
        }
        return -1;
    }
    int focusedPart() const override { return ++calls, focused; }
    void pressPart(int part) override { ++calls, pressed = part; }
    void focusPart(int part) override { ++calls, focused = part; }
};

} // namespace

int main()
{
    // A popup without a border, so its client area starts at the window's own corner: a part's
    // place on the screen is its rectangle moved by 100, 200.
    HWND w = CreateWindowExW(0, L"STATIC", L"Probe window", WS_POPUP, 100, 200, 200, 80, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    check(w != nullptr, "a window");
    Parts parts;
    MenuAccessible *acc = new MenuAccessible(w, &parts);

    // One object behind every interface it gives, counted.
    IUnknown *unknown = nullptr;
    IDispatch *dispatch = nullptr;
    IAccessible *accessible = nullptr;
    check(acc->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void **>(&unknown)) == S_OK, "IUnknown");
    check(acc->QueryInterface(__uuidof(IDispatch), reinterpret_cast<void **>(&dispatch)) == S_OK, "IDispatch");
    check(acc->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void **>(&accessible)) == S_OK, "IAccessible");
    check(unknown == static_cast<IUnknown *>(accessible) && dispatch == static_cast<IDispatch *>(accessible),
          "one identity");
    // Starts as a pointer that is not null, so the check proves that the refused query writes the
    // null itself.
    void *other = acc;
    check(acc->QueryInterface(__uuidof(IOleWindow), &other) == E_NOINTERFACE && other == nullptr,
          "no other interface, and a null for it");
    // The new object holds one reference, the three queries make four and this call makes five.
    check(acc->AddRef() == 5, "the count after three interfaces and one more");
    // The operands run from left to right, which makes the falling counts certain. Two references
    // remain, one for acc and one for accessible; unknown and dispatch are not to be used any
    // more.
    check(acc->Release() == 4 && unknown->Release() == 3 && dispatch->Release() == 2, "counted down");

    // Its answers.
    LONG n = 0;
    check(accessible->get_accChildCount(&n) == S_OK && n == 3, "three children");
    BSTR s = nullptr;
    // Children are numbered from 1 and parts from 0, so child 2 is part 1, named Two.
    check(accessible->get_accName(child(2), &s) == S_OK && s && std::wstring(s) == L"Two", "a child's name");
    SysFreeString(s);
    check(accessible->get_accName(child(CHILDID_SELF), &s) == S_OK && s && std::wstring(s) == L"Probe window",
          "the window's title as its own name");
    SysFreeString(s);
    // Cleared after the free, so that the next check cannot mistake the old pointer for a name.
    s = nullptr;
    check(accessible->get_accName(child(4), &s) == E_INVALIDARG && !s, "no fourth child");
    // A child is named by a VT_I4 number; a variant holding a string has to be refused and not
    // read as one.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    check(accessible->get_accName(text, &s) == E_INVALIDARG, "a child named by no number");
    VARIANT v;
    // The half reports the role of a push button although partIsButton is false for it. What sets
    // it apart is its state, which lacks the focusable bit.
    check(accessible->get_accRole(child(3), &v) == S_OK && v.vt == VT_I4 && v.lVal == ROLE_SYSTEM_PUSHBUTTON,
          "a push button");
    check(accessible->get_accRole(child(CHILDID_SELF), &v) == S_OK && v.lVal == ROLE_SYSTEM_CLIENT, "a client area");
    check(accessible->get_accState(child(3), &v) == S_OK && v.vt == VT_I4 && !(v.lVal & STATE_SYSTEM_FOCUSABLE),
          "a half takes no focus");
    LONG x, y, cx, cy;
    // Part 1 starts at 50, 10 in the window, which stands at 100, 200, hence 150, 210. The size is
    // 80 - 50 by 30 - 10.
    check(accessible->accLocation(&x, &y, &cx, &cy, child(2)) == S_OK && x == 150 && y == 210 && cx == 30 && cy == 20,
          "a child's place on the screen");
    // Screen point 165, 215 is 65, 15 in the window, inside part 1 and so child 2. The next point,
    // 105, 205, is 5, 5 and falls short of part 0.
    check(accessible->accHitTest(165, 215, &v) == S_OK && v.vt == VT_I4 && v.lVal == 2, "the child at a point");
    check(accessible->accHitTest(105, 205, &v) == S_OK && v.vt == VT_I4 && v.lVal == CHILDID_SELF,
          "the window between the children");
    check(accessible->accHitTest(10, 10, &v) == S_FALSE && v.vt == VT_EMPTY, "nothing outside the window");
    check(accessible->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &v) == S_OK && v.lVal == 1, "the first child");
    check(accessible->accNavigate(NAVDIR_NEXT, child(2), &v) == S_OK && v.lVal == 3, "the next child");
    check(accessible->accNavigate(NAVDIR_NEXT, child(3), &v) == S_FALSE && v.vt == VT_EMPTY, "none after the last");
    check(accessible->get_accDefaultAction(child(1), &s) == S_OK && s && std::wstring(s) == L"Press", "Press");
    SysFreeString(s);
    check(accessible->accDoDefaultAction(child(2)) == S_OK && parts.pressed == 1, "a press");
    check(accessible->accSelect(SELFLAG_TAKEFOCUS, child(2)) == S_OK && parts.focused == 1, "the focus taken");
    // The focus still being on part 1 shows that the refusal came before focusPart was called.
    check(accessible->accSelect(SELFLAG_TAKEFOCUS, child(3)) == E_INVALIDARG && parts.focused == 1,
          "no focus for a half");
    check(accessible->accSelect(SELFLAG_TAKESELECTION, child(1)) == E_INVALIDARG, "nothing to select");

    // The window goes: every call says so, and none reaches its side.
    acc->disconnect();
    DestroyWindow(w);
    // Taken after the disconnect, so only the calls below can change it.
    const int callsBefore = parts.calls;
    const HRESULT gone = CO_E_OBJNOTCONNECTED;
    IDispatch *parent = nullptr;
    check(accessible->get_accParent(&parent) == gone && !parent, "parent");
    // n still held 3 from the earlier count, so the zero has to come from this call.
    check(accessible->get_accChildCount(&n) == gone && n == 0, "count");
    check(accessible->get_accName(child(1), &s) == gone && !s, "name");
    check(accessible->get_accName(child(CHILDID_SELF), &s) == gone && !s, "own name");
    check(accessible->get_accValue(child(1), &s) == gone, "value");
    check(accessible->get_accRole(child(1), &v) == gone && v.vt == VT_EMPTY, "role");
    check(accessible->get_accState(child(1), &v) == gone, "state");
    check(accessible->get_accFocus(&v) == gone && v.vt == VT_EMPTY, "focus");
    check(accessible->get_accSelection(&v) == gone, "selection");
    check(accessible->get_accDefaultAction(child(1), &s) == gone, "action");
    // cx still held 30 from the earlier answer, so a zero shows that the failing call clears its
    // results.
    check(accessible->accLocation(&x, &y, &cx, &cy, child(1)) == gone && cx == 0, "place");
    check(accessible->accHitTest(165, 215, &v) == gone, "hit test");
    check(accessible->accNavigate(NAVDIR_NEXT, child(1), &v) == gone, "navigation");
    check(accessible->accDoDefaultAction(child(1)) == gone, "press");
    check(accessible->accSelect(SELFLAG_TAKEFOCUS, child(1)) == gone, "focus taken");
    check(parts.calls == callsBefore, "no call reaches the window's side");
    // Settles the two references left above. The second release is the last, and acc must not be
    // touched after it.
    check(accessible->Release() == 1, "one reference left");
    check(acc->Release() == 0, "the last one");
    std::printf("checks %d failed %d\n", g_checks, g_failed);
    return g_failed ? 1 : 0;
}
