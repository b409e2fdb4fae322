#include "picture.h"

#include "files.h"
#include "wintext.h"

#include "core/bitmap.h"
#include "core/refusal.h"

namespace corvplay {

namespace {

Picture fromBitmap(HBITMAP h)
{
    Picture p;
    BITMAP bm;
    if (h && GetObjectA(h, sizeof bm, &bm)) {
        p.bitmap = h;
        p.width = bm.bmWidth;
        p.height = bm.bmHeight;
    } else if (h) {
        DeleteObject(h);
    }
    return p;
}

// The shared decoder's pixels (top row first, 0xFFRRGGBB: a 32-bit DIB's
// blue, green, red and an unused byte) as a bitmap of the screen's format.
HBITMAP toScreen(const cv::core::DecodedBitmap &d)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = d.width;
    info.bmiHeader.biHeight = -d.height; // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    // The rows are converted into the screen's format once, here, so that
    // drawing is a plain copy.
    HBITMAP h = CreateCompatibleBitmap(screen, d.width, d.height);
    if (h && !SetDIBits(screen, h, 0, UINT(d.height), d.pixels.data(), &info, DIB_RGB_COLORS)) {
        DeleteObject(h);
        h = nullptr;
    }
    ReleaseDC(nullptr, screen);
    return h;
}

} // namespace

Picture loadPicture(const std::string &dir, const std::string &name1252, int n, bool *missing, std::string *problem)
{
    using namespace cv::core;
    const std::string name = utf8Of1252(name1252);
    *missing = false;
    problem->clear();
    const std::string disk = findInDirectory(dir, name);
    if (disk.empty()) {
        *missing = true;
        *problem = bitmapRefusal(n, name, bitmapFileProblem(FileProblem::Missing));
        return Picture();
    }
    std::string bytes;
    const ReadOutcome read = readWholeFile(joinPath(dir, disk), kMaxBitmapFileBytes, false, bytes);
    if (!read.ok()) {
        *problem = bitmapRefusal(n, name, bitmapFileProblem(read.problem), disk);
        if (read.problem == FileProblem::Unreadable && read.code != 0)
            *problem += ": " + systemReason(read.code);
        return Picture();
    }
    // The check's rule and pixels: what it refuses is refused here, in its
    // words, and what it takes is shown as the editor shows it.
    DecodedBitmap decoded = decodeBitmap(bytes);
    bytes = std::string();
    if (!decoded.ok()) {
        *problem = bitmapRefusal(n, name, decoded.check, disk);
        return Picture();
    }
    Picture p = fromBitmap(toScreen(decoded));
    if (!p.bitmap) { // the screen could not take it: memory
        decoded.check.verdict = BitmapCheck::Verdict::Damaged;
        *problem = bitmapRefusal(n, name, decoded.check, disk);
    }
    return p;
}

Picture defaultButtonPicture()
{
    // A raised grey square with a dark triangle pointing right: a button
    // that is there but has no picture of its own.
    HDC screen = GetDC(nullptr);
    HBITMAP h = CreateCompatibleBitmap(screen, 32, 32);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, h);
    RECT r{0, 0, 32, 32};
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &r, face);
    DeleteObject(face);
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    const POINT tri[3] = {{11, 8}, {23, 16}, {11, 24}};
    HBRUSH dark = CreateSolidBrush(RGB(64, 64, 96));
    HGDIOBJ oldBrush = SelectObject(dc, dark);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, tri, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(dark);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return fromBitmap(h);
}

void freePicture(Picture &p)
{
    if (p.bitmap)
        DeleteObject(p.bitmap);
    p = Picture();
}

} // namespace corvplay
