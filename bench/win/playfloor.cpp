// cvplayfloor.exe BITMAP: the least a menu window can be. A borderless
// window of the bitmap's size at the screen's top left that shows the
// bitmap, loaded by the system as a bitmap of the screen's format, and
// blits the invalid part of it at each paint; Escape ends it. The player's
// memory is measured against this one's.

#include <windows.h>

namespace {

HBITMAP g_picture;

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, g_picture);
        const RECT &r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src, r.left, r.top, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int)
{
    g_picture = static_cast<HBITMAP>(LoadImageA(nullptr, cmdLine, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    BITMAP bm;
    if (!g_picture || !GetObjectA(g_picture, sizeof bm, &bm))
        return 1;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.lpszClassName = "CvPlayFloor";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(WS_EX_APPWINDOW, wc.lpszClassName, "Floor", WS_POPUP | WS_SYSMENU, 0, 0,
                                bm.bmWidth, bm.bmHeight, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    DeleteObject(g_picture);
    return 0;
}
