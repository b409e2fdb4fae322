#include "player.h"

#include "files.h"
#include "launch.h"
#include "oneplayer.h"
#include "wintext.h"

#include "core/fit.h"
#include "core/focus.h"

#include <algorithm>
#include <cmath>

namespace corvplay {

namespace {

const wchar_t kBoxTitle[] = L"Corvela Graphic";
const UINT_PTR kAnimTimer = 1;
// Posted by the accessible object: press part WPARAM of menu LPARAM.
const UINT kPressPart = WM_APP + 1;
// One step of the entry animation every 5 ms, as the test run paces it;
// steps that fall due together are shown together, so an animation takes
// the same time however large the menu is.
const ULONGLONG kStepMs = 5;

// Numbers in the user's format, as the editor that wrote the menu on this
// kind of system wrote them.
cv::core::NumberFormat userNumberFormat()
{
    cv::core::NumberFormat f;
    wchar_t sep[8] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8);
    // As the file holds it, in Windows-1252; a separator that code page
    // cannot write was never written.
    std::string bytes;
    for (int i = 0; i + 1 < n; ++i) {
        const int b = cv::core::byteOf1252(char32_t(sep[i]));
        if (b < 0)
            return f;
        bytes += char(b);
    }
    if (!bytes.empty())
        f.decimalPoint = bytes;
    return f;
}

bool intersects(const RECT &a, const RECT &b)
{
    RECT r;
    return IntersectRect(&r, &a, &b) != 0;
}

// A bitmap of 32-bit pixels, rows top down, and where its pixels are.
HBITMAP pixelBitmap(HDC dc, int w, int h, std::uint32_t **pixels)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP b = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = b ? static_cast<std::uint32_t *>(bits) : nullptr;
    return b;
}

cv::core::Edges edgesOf(const RECT &r) { return cv::core::Edges{int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

// The primary screen and its work area (the screen without the taskbar
// and the bars docked to its edges), in pixels of the desktop.
struct Screen {
    RECT monitor{};
    RECT work{};
};

Screen primaryScreen()
{
    Screen s;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    const HMONITOR mon = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (mon && GetMonitorInfoW(mon, &mi)) {
        s.monitor = mi.rcMonitor;
        s.work = mi.rcWork;
    } else {
        s.monitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &s.work, 0))
            s.work = s.monitor;
    }
    if (s.work.right <= s.work.left || s.work.bottom <= s.work.top)
        s.work = s.monitor;
    return s;
}

} // namespace

void showMessage(HWND owner, const std::string &text)
{
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE) {
        std::string line = text + "\n";
        DWORD n = 0;
        WriteFile(err, line.data(), DWORD(line.size()), &n, nullptr);
    }
    MessageBoxW(owner, wideOf(text).c_str(), kBoxTitle, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
}

Player::Shown::~Shown()
{
    freePicture(background);
    for (HBITMAP b : {frame, scaled})
        if (b)
            DeleteObject(b);
    for (Button &b : buttons)
        if (b.ownPicture)
            freePicture(b.picture);
    if (font)
        DeleteObject(font);
}

Player::Player(HINSTANCE instance, std::string programDir, std::string cdRoot)
    : m_instance(instance), m_programDir(std::move(programDir)), m_cdRoot(std::move(cdRoot))
{
    m_defaultButton = defaultButtonPicture();
}

Player::~Player()
{
    m_shown.reset();
    freePicture(m_defaultButton);
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    dropAccessible();
    if (m_com)
        CoUninitialize();
}

void Player::message(const std::string &text) const
{
    // A box owned by the window blocks the menu until it is answered. While the window is hidden
    // or not yet made, the box stands alone.
    showMessage(m_hwnd && IsWindowVisible(m_hwnd) ? m_hwnd : nullptr, text);
}

bool Player::show(const std::string &name)
{
    using namespace cv::core;
    const std::string disk = findInDirectory(m_programDir, name);
    if (disk.size() <= 3) {
        message(menuNotFound(name));
        return false;
    }
    std::string bytes;
    const ReadOutcome read = readWholeFile(joinPath(m_programDir, disk), kMaxMenuFileBytes, true, bytes);
    if (!read.ok()) {
        message("The menu \"" + disk + "\" " + read.reason(-1));
        return false;
    }
    size_t pos = 0;
    std::string_view first;
    if (!nextLine(bytes, pos, &first) || !isMenuHeader(first)) {
        message("\"" + disk + "\" is not a menu file");
        return false;
    }
    auto next = std::make_unique<Shown>();
    next->name = disk;
    const NumberFormat format = userNumberFormat();
    const ReadResult r = readMenu(next->menu, bytes, kTwipp, format);
    if (!r.complete) {
        message(damagedMenu(disk, bytes, r, format));
        return false;
    }
    Menu &m = next->menu;

    bool missing = false;
    std::string problem;
    next->background = loadPicture(m_programDir, m.background, -1, &missing, &problem);
    if (!next->background.bitmap) {
        message(menuRefusal(disk, kLineBackground, problem));
        return false;
    }
    const int n = std::min(shownButtonCount(m.buttonCount), r.buttonsRead);
    next->buttons.resize(size_t(n));
    std::vector<SIZE> sizes;
    for (int i = 0; i < n; ++i) {
        Button &b = next->buttons[size_t(i)];
        b.picture = loadPicture(m_programDir, m.buttons[size_t(i)].ButtImage, i, &missing, &problem);
        b.ownPicture = b.picture.bitmap != nullptr;
        if (!b.ownPicture) {
            // Shown with the stand-in picture, as the test run shows it.
            message(missing ? buttonImageNotFound(i) : "Line " + std::to_string(recordLine(i)) + ": " + problem);
            b.picture = m_defaultButton;
        }
        sizes.push_back(SIZE{b.picture.width, b.picture.height});
    }
    const SIZE win{next->background.width, next->background.height};
    const Screen screen = primaryScreen();
    const SIZE screenSize{screen.monitor.right - screen.monitor.left, screen.monitor.bottom - screen.monitor.top};
    next->shown = shownMenu(m, win, sizes, screenSize);
    const ShownMenu &sm = next->shown;
    // A menu larger than the work area is shown whole on it, scaled down;
    // it goes where the menu's screen position puts the scaled window on
    // the screen, as the test run on a screen of that size shows it, and
    // the window is kept on the work area (off the taskbar).
    const Size workSize{int(screen.work.right - screen.work.left), int(screen.work.bottom - screen.work.top)};
    next->scale = fitScale(sizeOf(win), workSize);
    const Size fitted = fittedSize(sizeOf(win), next->scale);
    Point at = next->scale < 1 ? windowPlacement(m.position, sizeOf(screenSize), fitted) : sm.place;
    at = keptOn(Point{at.x + int(screen.monitor.left), at.y + int(screen.monitor.top)}, fitted, edgesOf(screen.work));
    next->place = pointOf(at);
    next->window = SIZE{fitted.width, fitted.height};
    for (int i = 0; i < n; ++i) {
        const Edges &e = sm.buttons[size_t(i)].rect;
        next->buttons[size_t(i)].place = next->buttons[size_t(i)].at = POINT{e.L, e.T};
    }
    next->text = rectOf(sm.text);
    // Points at 96 dots an inch: the text keeps its size against the
    // background, which is shown pixel for pixel (a fitted menu is put
    // together at its own size and scaled whole, its text with it, so the
    // text wraps and stays in its area as on a screen it fits). The texts
    // are Western (Windows-1252) whatever the system's language: the
    // Western glyphs of the face are asked for, not those of the system's
    // character set.
    next->font = CreateFontW(-int(std::lround(sm.fontPoints * 96.0 / 72.0)), 0, 0, 0, sm.bold ? FW_BOLD : FW_NORMAL,
                             sm.italic, sm.underline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");

    if (!m_hwnd && !createWindow()) {
        message("The menu window cannot be made: " + systemReason(GetLastError()));
        return false;
    }
    KillTimer(m_hwnd, kAnimTimer);
    m_shown = std::move(next);
    m_press = Press::None;
    m_swallow = false;
    m_focus = -1; // a menu starts with no button focused
    ++m_shownCount;
    const ShownMenu &shown = m_shown->shown;
    SetWindowTextW(m_hwnd, wideOf1252(m_shown->menu.caption).c_str());
    SetWindowPos(m_hwnd, nullptr, m_shown->place.x, m_shown->place.y, m_shown->window.cx, m_shown->window.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    m_textShown = m_shown->menu.DefTextStr;

    m_anim = std::make_unique<EntrySteps>(shown.entry);
    m_animStart = GetTickCount64();
    m_stepsDone = 0;
    tick(); // the buttons go to their starting places before anything is drawn
    if (m_anim)
        SetTimer(m_hwnd, kAnimTimer, 10, nullptr);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (!IsWindowVisible(m_hwnd)) {
        ShowWindow(m_hwnd, SW_SHOW);
        SetForegroundWindow(m_hwnd);
        // A popup without a caption is not always given the keyboard when
        // it is shown: the keys go to it from the start.
        SetFocus(m_hwnd);
    }
    UpdateWindow(m_hwnd);
    // Screen readers look at the parts again.
    NotifyWinEvent(EVENT_OBJECT_REORDER, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
    return true;
}

bool Player::createWindow()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Player::windowProc;
    wc.hInstance = m_instance;
    wc.hIcon = LoadIconW(m_instance, MAKEINTRESOURCEW(1));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = OnePlayer::windowClass();
    RegisterClassExW(&wc);
    // A popup without frame or caption; the system menu and minimise box
    // give it its taskbar button's menu and let it be minimised.
    m_hwnd = CreateWindowExW(WS_EX_APPWINDOW, OnePlayer::windowClass(), L"", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                             0, 0, 1, 1, nullptr, nullptr, m_instance, this);
    return m_hwnd != nullptr;
}

LRESULT CALLBACK Player::windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Player *self = reinterpret_cast<Player *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<Player *>(reinterpret_cast<CREATESTRUCTW *>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_hwnd = hwnd;
    }
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

LRESULT Player::handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hwnd, &ps);
        if (m_shown && m_shown->scale < 1)
            paintScaled(dc, ps.rcPaint);
        else
            paint(dc, ps.rcPaint);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wp == kAnimTimer)
            tick();
        return 0;
    case WM_MOUSEMOVE: {
        if (!m_tracking) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hwnd, 0};
            m_tracking = TrackMouseEvent(&t) != 0;
        }
        // The button under the pointer is described; off the buttons, the
        // one with the focus.
        const int b = buttonAt(menuPoint(POINT{short(LOWORD(lp)), short(HIWORD(lp))}));
        const int about = b >= 0 ? b : m_focus;
        if (m_shown)
            setText(about >= 0 ? m_shown->menu.buttons[size_t(about)].ButtDesc : m_shown->menu.DefTextStr);
        return 0;
    }
    case WM_MOUSELEAVE:
        m_tracking = false;
        if (m_shown)
            setText(m_focus >= 0 ? m_shown->menu.buttons[size_t(m_focus)].ButtDesc : m_shown->menu.DefTextStr);
        return 0;
    case WM_LBUTTONDOWN:
        press(POINT{short(LOWORD(lp)), short(HIWORD(lp))}, GetMessageTime());
        return 0;
    case WM_LBUTTONUP:
        release(POINT{short(LOWORD(lp)), short(HIWORD(lp))});
        return 0;
    case WM_CAPTURECHANGED:
        m_press = Press::None;
        return 0;
    case WM_KEYDOWN:
        key(wp, lp);
        return 0;
    case WM_GETOBJECT:
        if (DWORD(lp) == DWORD(OBJID_CLIENT))
            return accessibleObject(wp);
        break;
    case kPressPart:
        if (DWORD(lp) == DWORD(m_shownCount))
            activate(int(wp));
        return 0;
    case WM_DESTROY:
        dropAccessible();
        KillTimer(m_hwnd, kAnimTimer);
        m_hwnd = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_hwnd, msg, wp, lp);
}

double Player::scale() const
{
    return m_shown ? m_shown->scale : 1;
}

RECT Player::windowRect(const RECT &menu) const
{
    if (scale() == 1)
        return menu;
    return rectOf(cv::core::scaleEdges(edgesOf(menu), scale()));
}

POINT Player::menuPoint(POINT window) const
{
    return pointOf(cv::core::unscalePoint(pointOf(window), scale()));
}

void Player::invalidate(const RECT &menu)
{
    RECT r = windowRect(menu);
    // A scaled pixel blends its neighbours in the menu: the pixels around
    // a part change with it.
    if (scale() != 1)
        InflateRect(&r, 1, 1);
    InvalidateRect(m_hwnd, &r, FALSE);
}

RECT Player::buttonRect(int i) const
{
    const Button &b = m_shown->buttons[size_t(i)];
    return RECT{b.at.x, b.at.y, b.at.x + b.picture.width, b.at.y + b.picture.height};
}

int Player::buttonAt(POINT p) const
{
    if (!m_shown)
        return -1;
    // Later buttons lie above earlier ones.
    for (int i = int(m_shown->buttons.size()) - 1; i >= 0; --i) {
        const RECT r = buttonRect(i);
        if (PtInRect(&r, p))
            return i;
    }
    return -1;
}

void Player::setText(const std::string &t)
{
    if (t == m_textShown)
        return;
    m_textShown = t;
    if (m_shown && m_shown->text.right > m_shown->text.left)
        invalidate(m_shown->text);
}

void Player::paint(HDC dc, const RECT &area)
{
    if (!m_shown)
        return;
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Drawn straight into the window, from the top down: each part is drawn
    // where it shows and then cut out of the clip, so every pixel of the
    // invalid area is written once, with what it finally shows, and nothing
    // flickers while buttons move.
    const int saved = SaveDC(dc);
    // A fitted menu's focus is drawn on the window, after the scaling, so
    // that its frames stay sharp lines of a pixel.
    if (scale() == 1)
        paintFocus(dc);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ oldSrc = SelectObject(src, m_shown->background.bitmap);
    // Later buttons lie above earlier ones.
    for (int i = int(m_shown->buttons.size()) - 1; i >= 0; --i) {
        const RECT r = buttonRect(i);
        if (!intersects(r, area))
            continue;
        const Button &b = m_shown->buttons[size_t(i)];
        SelectObject(src, b.picture.bitmap);
        BitBlt(dc, r.left, r.top, b.picture.width, b.picture.height, src, 0, 0, SRCCOPY);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    // The text lies under the buttons, over the background: its part of the
    // invalid area is put together off screen, in a bitmap of that part alone.
    const RECT &tr = m_shown->text;
    RECT textPart;
    if (!m_textShown.empty() && IntersectRect(&textPart, &tr, &area)) {
        paintText(dc, src, textPart);
        ExcludeClipRect(dc, tr.left, tr.top, tr.right, tr.bottom);
    }
    const Picture &back = m_shown->background;
    SelectObject(src, back.bitmap);
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, src, area.left, area.top,
           SRCCOPY);
    // Anything of the window beyond the background is black.
    ExcludeClipRect(dc, 0, 0, back.width, back.height);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(src, oldSrc);
    DeleteDC(src);
    RestoreDC(dc, saved);
}

// The focus's frames lie above everything else, just inside the button
// where it shows on the window; their pixels are then cut out of the clip,
// as every part of the drawing is.
void Player::paintFocus(HDC dc)
{
    if (m_focus < 0 || m_focus >= int(m_shown->buttons.size()))
        return;
    const RECT br = windowRect(buttonRect(m_focus));
    for (int ring = 0; ring < cv::core::kFocusRings; ++ring) {
        const cv::core::Edges f = cv::core::focusRing(cv::core::Edges{br.left, br.top, br.right, br.bottom}, ring);
        if (f.width() <= 0 || f.height() <= 0)
            continue;
        const HBRUSH brush = static_cast<HBRUSH>(GetStockObject(ring == 0 ? BLACK_BRUSH : WHITE_BRUSH));
        const RECT edges[4] = {{f.L, f.T, f.R, f.T + 1},
                               {f.L, f.B - 1, f.R, f.B},
                               {f.L, f.T, f.L + 1, f.B},
                               {f.R - 1, f.T, f.R, f.B}};
        for (const RECT &e : edges)
            FillRect(dc, &e, brush);
        for (const RECT &e : edges)
            ExcludeClipRect(dc, e.left, e.top, e.right, e.bottom);
    }
}

void Player::paintScaled(HDC dc, const RECT &area)
{
    // The menu is put together at its own size in a frame that lives as
    // long as the menu shown, as paint() draws it on a screen it fits, and
    // scaled from there as the test run's smooth drawing scales it (the
    // core's scalePixels). Only the part of the frame under the area is
    // drawn again, and only the area is scaled.
    Shown &s = *m_shown;
    const int w = s.background.width, h = s.background.height;
    const RECT window{0, 0, s.window.cx, s.window.cy};
    RECT on;
    if (!IntersectRect(&on, &area, &window))
        return;
    if (!s.frame) {
        s.frame = pixelBitmap(dc, w, h, &s.framePixels);
        s.scaled = s.frame ? pixelBitmap(dc, s.window.cx, s.window.cy, &s.scaledPixels) : nullptr;
        s.frameDrawn = false;
    }
    HDC mem = CreateCompatibleDC(dc);
    if (!mem)
        return;
    if (!s.scaled) {
        // No memory for the frames: the background and the buttons each
        // stretched on their own, without the text.
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        HGDIOBJ old = SelectObject(mem, s.background.bitmap);
        StretchBlt(dc, 0, 0, s.window.cx, s.window.cy, mem, 0, 0, w, h, SRCCOPY);
        for (int i = 0; i < int(s.buttons.size()); ++i) {
            const RECT r = windowRect(buttonRect(i));
            const Picture &p = s.buttons[size_t(i)].picture;
            SelectObject(mem, p.bitmap);
            StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, p.width, p.height, SRCCOPY);
        }
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    HGDIOBJ old = SelectObject(mem, s.frame);
    RECT part{0, 0, w, h};
    if (s.frameDrawn) {
        // The menu's pixels the area's pixels are blended from.
        const double k = s.scale;
        const RECT under{int(std::floor(on.left / k)) - 2, int(std::floor(on.top / k)) - 2,
                         int(std::ceil(on.right / k)) + 2, int(std::ceil(on.bottom / k)) + 2};
        const RECT all = part;
        IntersectRect(&part, &under, &all);
    }
    paint(mem, part);
    s.frameDrawn = true;
    GdiFlush();
    cv::core::scalePixels(s.framePixels, cv::core::Size{w, h}, s.scale, edgesOf(on),
                          s.scaledPixels + size_t(on.top) * size_t(s.window.cx) + size_t(on.left), int(s.window.cx));
    SelectObject(mem, s.scaled);
    BitBlt(dc, on.left, on.top, on.right - on.left, on.bottom - on.top, mem, on.left, on.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    paintFocus(dc);
}

void Player::paintText(HDC dc, HDC src, const RECT &part)
{
    const int w = part.right - part.left, h = part.bottom - part.top;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP buf = mem ? CreateCompatibleBitmap(dc, w, h) : nullptr;
    if (!buf && mem) { // no memory for it: drawn in place, the text over the background
        DeleteDC(mem);
        mem = nullptr;
    }
    HDC to = mem ? mem : dc;
    HGDIOBJ oldBuf = mem ? SelectObject(mem, buf) : nullptr;
    const int saved = SaveDC(to);
    if (mem)
        SetViewportOrgEx(mem, -part.left, -part.top, nullptr);
    SelectObject(src, m_shown->background.bitmap);
    BitBlt(to, part.left, part.top, w, h, src, part.left, part.top, SRCCOPY);
    const RECT &tr = m_shown->text;
    IntersectClipRect(to, tr.left, tr.top, tr.right, tr.bottom);
    SetBkMode(to, TRANSPARENT);
    const cv::core::Rgb &c = m_shown->shown.color;
    SetTextColor(to, RGB(c.r, c.g, c.b));
    SelectObject(to, m_shown->font);
    RECT r = tr;
    const std::wstring text = wideOf1252(m_textShown);
    DrawTextW(to, text.data(), int(text.size()), &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    RestoreDC(to, saved);
    if (!mem)
        return;
    BitBlt(dc, part.left, part.top, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBuf);
    DeleteObject(buf);
    DeleteDC(mem);
}

void Player::tick()
{
    if (!m_anim || !m_shown) {
        if (m_hwnd)
            KillTimer(m_hwnd, kAnimTimer);
        return;
    }
    const long long due = (long long)((GetTickCount64() - m_animStart) / kStepMs) + 1;
    std::vector<Move> moves;
    bool over = false;
    while (m_stepsDone < due) {
        if (!m_anim->next(moves)) {
            over = true;
            break;
        }
        ++m_stepsDone;
        for (const Move &mv : moves) {
            if (mv.button < 0 || mv.button >= int(m_shown->buttons.size()))
                continue;
            Button &b = m_shown->buttons[size_t(mv.button)];
            if (b.at.x == mv.at.x && b.at.y == mv.at.y)
                continue;
            invalidate(buttonRect(mv.button));
            b.at = mv.at;
            invalidate(buttonRect(mv.button));
        }
    }
    if (over)
        finishAnimation();
}

void Player::finishAnimation()
{
    KillTimer(m_hwnd, kAnimTimer);
    m_anim.reset();
    if (!m_shown)
        return;
    for (int i = 0; i < int(m_shown->buttons.size()); ++i) {
        Button &b = m_shown->buttons[size_t(i)];
        if (b.at.x == b.place.x && b.at.y == b.place.y)
            continue;
        invalidate(buttonRect(i));
        b.at = b.place;
        invalidate(buttonRect(i));
    }
}

// Keys, as the editor's test run takes them: Escape closes; any other key
// first ends the entry animation, and does only that; Tab, Shift+Tab and
// the arrow keys move the focus; Enter and Space run the focused button
// as a click on it does, once for a key held down.
void Player::key(WPARAM vk, LPARAM flags)
{
    if (vk == VK_ESCAPE) {
        DestroyWindow(m_hwnd);
        return;
    }
    if (m_anim) {
        finishAnimation();
        return;
    }
    switch (vk) {
    case VK_TAB:
        moveFocus(GetKeyState(VK_SHIFT) >= 0);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        moveFocus(true);
        break;
    case VK_LEFT:
    case VK_UP:
        moveFocus(false);
        break;
    case VK_RETURN:
    case VK_SPACE:
        // A key held down repeats; it runs the button once.
        if (m_focus >= 0 && m_shown && !(flags & (LPARAM(1) << 30))) {
            m_ranOnce = false; // the next click is no second click of one that ran
            run(m_focus);
        }
        break;
    default:
        break;
    }
}

void Player::moveFocus(bool forward)
{
    if (m_shown)
        focusButton(cv::core::nextFocus(m_focus, int(m_shown->buttons.size()), forward));
}

void Player::focusButton(int button)
{
    const int was = m_focus;
    if (button == was)
        return;
    m_focus = button;
    if (was >= 0)
        invalidate(buttonRect(was));
    if (m_focus < 0)
        return;
    invalidate(buttonRect(m_focus));
    setText(m_shown->menu.buttons[size_t(m_focus)].ButtDesc);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hwnd, OBJID_CLIENT, LONG(m_focus + 1));
}

int Player::partCount() const
{
    if (!m_shown)
        return 0;
    const cv::core::ShownMenu &sm = m_shown->shown;
    int n = int(m_shown->buttons.size());
    if (sm.hasControl()) {
        for (const cv::core::Edges *e : {&sm.minimise, &sm.close})
            n += e->width() > 0 && e->height() > 0;
    }
    return n;
}

bool Player::partIsButton(int part) const
{
    return m_shown && part >= 0 && part < int(m_shown->buttons.size());
}

cv::core::ControlPart Player::halfOf(int part) const
{
    using cv::core::ControlPart;
    if (!m_shown || part < int(m_shown->buttons.size()) || part >= partCount())
        return ControlPart::None;
    const cv::core::Edges &m = m_shown->shown.minimise;
    const bool minimise = m.width() > 0 && m.height() > 0;
    return part == int(m_shown->buttons.size()) && minimise ? ControlPart::Minimise : ControlPart::Close;
}

std::wstring Player::partName(int part) const
{
    switch (halfOf(part)) {
    case cv::core::ControlPart::Minimise: return L"Minimise";
    case cv::core::ControlPart::Close: return L"Close";
    case cv::core::ControlPart::None: break;
    }
    if (!partIsButton(part))
        return std::wstring();
    // The description on one line: each run of white space one space, none
    // at the ends; the button's number when nothing is left.
    const std::wstring d = wideOf1252(m_shown->menu.buttons[size_t(part)].ButtDesc);
    std::wstring name;
    bool space = false;
    for (const wchar_t c : d) {
        if ((c >= 0x09 && c <= 0x0d) || c == L' ' || c == 0x85 || c == 0xa0) {
            space = !name.empty();
            continue;
        }
        if (space)
            name += L' ';
        space = false;
        name += c;
    }
    return name.empty() ? L"Button " + std::to_wstring(part + 1) : name;
}

RECT Player::menuPartRect(int part) const
{
    switch (halfOf(part)) {
    case cv::core::ControlPart::Minimise: return rectOf(m_shown->shown.minimise);
    case cv::core::ControlPart::Close: return rectOf(m_shown->shown.close);
    case cv::core::ControlPart::None: break;
    }
    return partIsButton(part) ? buttonRect(part) : RECT{};
}

RECT Player::partRect(int part) const
{
    // Where the part shows on the window, at the menu's scale.
    return windowRect(menuPartRect(part));
}

int Player::partAt(POINT client) const
{
    const POINT p = menuPoint(client);
    const int b = buttonAt(p);
    if (b >= 0)
        return b;
    for (int part = partCount() - 1; part >= 0 && !partIsButton(part); --part) {
        const RECT r = menuPartRect(part);
        if (PtInRect(&r, p))
            return part;
    }
    return -1;
}

void Player::pressPart(int part)
{
    // Done from the message loop: a command may show a message box or end
    // the window, which a screen reader's call must not wait for.
    PostMessageW(m_hwnd, kPressPart, WPARAM(part), LPARAM(m_shownCount));
}

void Player::focusPart(int part)
{
    if (!partIsButton(part))
        return;
    if (m_anim)
        finishAnimation();
    focusButton(part);
}

// What a click on the part does.
void Player::activate(int part)
{
    switch (halfOf(part)) {
    case cv::core::ControlPart::Minimise: ShowWindow(m_hwnd, SW_MINIMIZE); return;
    case cv::core::ControlPart::Close: DestroyWindow(m_hwnd); return;
    case cv::core::ControlPart::None: break;
    }
    if (partIsButton(part)) {
        m_ranOnce = false;
        run(part);
    }
}

LRESULT Player::accessibleObject(WPARAM wp)
{
    if (!m_accessible) {
        // The object is handed over through COM, which this thread starts
        // only now, for a screen reader.
        if (!m_com) {
            const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            m_com = hr == S_OK || hr == S_FALSE;
        }
        m_accessible = new MenuAccessible(m_hwnd, this);
    }
    return LresultFromObject(__uuidof(IAccessible), wp, m_accessible);
}

void Player::dropAccessible()
{
    if (!m_accessible)
        return;
    // Callers that still hold the object are told it has gone.
    m_accessible->disconnect();
    CoDisconnectObject(m_accessible, 0);
    m_accessible->Release();
    m_accessible = nullptr;
}

void Player::press(POINT p, LONG time)
{
    SetCapture(m_hwnd);
    m_press = Press::None;
    m_swallow = false;
    if (m_anim) {
        // A click during the entry animation only ends it.
        finishAnimation();
        m_swallow = true;
        return;
    }
    // The second click of a double-click on what ran a command does not
    // run it again (nor anything of the sub-menu it opened).
    if (m_ranOnce && DWORD(time - m_lastRunTime) <= GetDoubleClickTime() &&
        std::abs(p.x - m_lastRunAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1 &&
        std::abs(p.y - m_lastRunAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 + 1) {
        m_swallow = true;
        m_ranOnce = false;
        return;
    }
    const POINT at = menuPoint(p);
    m_pressedButton = buttonAt(at);
    m_lastRunTime = time;
    m_lastRunAt = p;
    if (m_pressedButton >= 0) {
        m_press = Press::Button;
    } else if (m_shown) {
        switch (m_shown->shown.controlAt(pointOf(at))) {
        case cv::core::ControlPart::Minimise: m_press = Press::Minimise; break;
        case cv::core::ControlPart::Close: m_press = Press::Close; break;
        case cv::core::ControlPart::None: break;
        }
    }
}

void Player::release(POINT windowPoint)
{
    const POINT p = menuPoint(windowPoint);
    const Press was = m_press;
    const int button = m_pressedButton;
    m_press = Press::None;
    if (GetCapture() == m_hwnd)
        ReleaseCapture();
    if (m_swallow) {
        m_swallow = false;
        return;
    }
    switch (was) {
    case Press::Button:
        if (buttonAt(p) == button) {
            m_ranOnce = true;
            run(button);
        }
        break;
    case Press::Minimise:
        if (m_shown && m_shown->shown.controlAt(pointOf(p)) == cv::core::ControlPart::Minimise)
            ShowWindow(m_hwnd, SW_MINIMIZE);
        break;
    case Press::Close:
        if (m_shown && m_shown->shown.controlAt(pointOf(p)) == cv::core::ControlPart::Close)
            DestroyWindow(m_hwnd);
        break;
    case Press::None:
        break;
    }
}

void Player::run(int i)
{
    const cv::core::Button b = m_shown->menu.buttons[size_t(i)];
    const bool ends = m_shown->shown.buttons[size_t(i)].endsMenu;
    const Target t = resolveTarget(b.ButtCmd, m_programDir, m_cdRoot);
    switch (t.kind) {
    case Target::Kind::Exit:
        DestroyWindow(m_hwnd);
        return;
    case Target::Kind::SubMenu:
        if (!show(t.path))
            return; // the menu stays
        break;
    case Target::Kind::Address:
    case Target::Kind::Path: {
        std::string folder;
        if (t.kind == Target::Kind::Path && !existsOnDisc(t.path, &folder)) {
            message(cv::core::targetNotFound(t.path, folder));
            return; // the menu stays
        }
        const LaunchResult r = launch(t, t.kind == Target::Kind::Path ? argumentFor(b.ButtArg, m_cdRoot) : "");
        if (!r.started) {
            message("\"" + t.path + "\" cannot be started: " + r.error);
            return; // the menu stays
        }
        break;
    }
    }
    // The exit flag ends the player once the command has started.
    if (ends && m_hwnd)
        DestroyWindow(m_hwnd);
}

} // namespace corvplay
