// accprobe.exe TITLE STEP...: what a screen reader sees of the window of
// that title, through Active Accessibility, one line a fact, in UTF-8 on
// the standard output. Steps, in order:
//   list       "self ROLE NAME" and "children N", then for each child
//              "child ID role=ROLE state=HEX action=ACTION hit=ID at=X,Y,W,H name=NAME"
//              (hit: the child a hit test at its centre finds), then "focus ID"
//   press:ID   the child's default action: "press ID HRESULT"
//   select:ID  takes the focus to the child: "select ID HRESULT"
//   title:T    waits until the window's title is T: "title T" (or "no title T")
//   events:MS  says "listening", then for MS milliseconds
//              "event focus ID" for each focus event of the window's client area
//   gone       waits until the window has gone, then asks again:
//              "gone count HRESULT name HRESULT"
// It ends with status 1 when the window or its object cannot be had.

#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include "accchild.h"

#include <cstdio>
#include <string>

namespace {

void say(const std::wstring &line)
{
    const std::wstring l = line + L"\n";
    const int n = WideCharToMultiByte(CP_UTF8, 0, l.data(), int(l.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, l.data(), int(l.size()), bytes.data(), n, nullptr, nullptr);
    DWORD w;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &w, nullptr);
}

std::wstring hex(HRESULT hr)
{
    wchar_t buf[16];
    swprintf(buf, 16, L"0x%08lx", static_cast<unsigned long>(hr));
    return buf;
}

std::wstring idOf(const VARIANT &v)
{
    return v.vt == VT_I4 ? std::to_wstring(v.lVal) : v.vt == VT_EMPTY ? L"none" : L"vt" + std::to_wstring(v.vt);
}

std::wstring name(IAccessible *acc, LONG id)
{
    BSTR s = nullptr;
    const HRESULT hr = acc->get_accName(child(id), &s);
    std::wstring out = hr == S_OK && s ? std::wstring(s, SysStringLen(s)) : L"(" + hex(hr) + L")";
    SysFreeString(s);
    return out;
}

void list(IAccessible *acc)
{
    VARIANT v;
    acc->get_accRole(child(CHILDID_SELF), &v);
    say(L"self " + idOf(v) + L" " + name(acc, CHILDID_SELF));
    LONG n = 0;
    acc->get_accChildCount(&n);
    say(L"children " + std::to_wstring(n));
    for (LONG i = 1; i <= n; ++i) {
        VARIANT role, state, hit;
        acc->get_accRole(child(i), &role);
        acc->get_accState(child(i), &state);
        BSTR action = nullptr;
        acc->get_accDefaultAction(child(i), &action);
        LONG x = 0, y = 0, w = 0, h = 0;
        acc->accLocation(&x, &y, &w, &h, child(i));
        VariantInit(&hit);
        acc->accHitTest(x + w / 2, y + h / 2, &hit);
        wchar_t st[16];
        swprintf(st, 16, L"%lx", state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0ul);
        say(L"child " + std::to_wstring(i) + L" role=" + idOf(role) + L" state=" + st +
            L" action=" + (action ? std::wstring(action, SysStringLen(action)) : L"") + L" hit=" + idOf(hit) +
            L" at=" + std::to_wstring(x) + L"," + std::to_wstring(y) + L"," + std::to_wstring(w) + L"," +
            std::to_wstring(h) + L" name=" + name(acc, i));
        SysFreeString(action);
    }
    VARIANT focus;
    VariantInit(&focus);
    acc->get_accFocus(&focus);
    say(L"focus " + idOf(focus));
}

HWND g_window = nullptr;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG id, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_FOCUS && hwnd == g_window && object == OBJID_CLIENT)
        say(L"event focus " + std::to_wstring(id));
}

void listen(DWORD ms)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(g_window, &pid);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, onEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
    say(hook ? L"listening" : L"no hook");
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now; (now = GetTickCount64()) < end;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    if (hook)
        UnhookWinEvent(hook);
}

// The window's title, as long as it is.
std::wstring titleOf(HWND w)
{
    std::wstring t(size_t(GetWindowTextLengthW(w)) + 1, L'\0');
    t.resize(size_t(GetWindowTextW(w, t.data(), int(t.size()))));
    return t;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        window = FindWindowW(nullptr, argv[1]);
        if (!window)
            Sleep(50);
    }
    if (!window) {
        say(L"no window");
        return 1;
    }
    g_window = window;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible *acc = nullptr;
    const HRESULT hr = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void **>(&acc));
    if (hr != S_OK || !acc) {
        say(L"no object " + hex(hr));
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::wstring step = argv[i];
        if (step == L"list") {
            list(acc);
        } else if (step.rfind(L"press:", 0) == 0) {
            const LONG id = std::wcstol(step.c_str() + 6, nullptr, 10);
            say(L"press " + std::to_wstring(id) + L" " + hex(acc->accDoDefaultAction(child(id))));
        } else if (step.rfind(L"select:", 0) == 0) {
            const LONG id = std::wcstol(step.c_str() + 7, nullptr, 10);
            say(L"select " + std::to_wstring(id) + L" " + hex(acc->accSelect(SELFLAG_TAKEFOCUS, child(id))));
        } else if (step.rfind(L"title:", 0) == 0) {
            const std::wstring want = step.substr(6);
            bool seen = false;
            for (int t = 0; t < 200 && !(seen = titleOf(window) == want); ++t)
                Sleep(50);
            say((seen ? L"title " : L"no title ") + want);
        } else if (step.rfind(L"events:", 0) == 0) {
            listen(DWORD(std::wcstoul(step.c_str() + 7, nullptr, 10)));
        } else if (step == L"gone") {
            for (int t = 0; t < 200 && IsWindow(window); ++t)
                Sleep(50);
            LONG n = 0;
            const HRESULT count = acc->get_accChildCount(&n);
            BSTR s = nullptr;
            const HRESULT named = acc->get_accName(child(1), &s);
            SysFreeString(s);
            say(L"gone count " + hex(count) + L" name " + hex(named));
        }
    }
    acc->Release();
    CoUninitialize();
    return 0;
}
