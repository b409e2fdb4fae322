// The program the Windows build of the shared rules links into: one call
// into each part, so that the link needs what each part uses.
#include "core/animation.h"
#include "core/bitmap.h"
#include "core/command.h"
#include "core/fit.h"
#include "core/layout.h"
#include "core/menufile.h"
#include "core/shown.h"

#include <cstdio>

// Passes small inputs through the shared rules, handing one result to the next where they fit: the
// text from buildMenuText is read back by readMenu, and the computed button positions become the
// places in the animation input. Some results are printed, others decide the exit code, which is 0
// when the checked values come out as expected and 1 otherwise.
int main()
{
    using namespace cv::core;
    Menu m;
    m.fontSize = 9.75;
    m.buttons[0].ButtImage = "a.bmp";
    NumberFormat comma;
    comma.decimalPoint = ",";
    const std::string text = buildMenuText(m, 15, comma);
    Menu back;
    const ReadResult r = readMenu(back, text, 15, comma);
    const std::vector<Point> at = buttonPositions({0, 0}, {{10, 10}, {10, 10}}, 2, 0);
    AnimInput in;
    in.kind = 5;
    in.canvas = {100, 100};
    in.place = at;
    in.size = {{10, 10}, {10, 10}};
    const long long frames = EntryAnimation::frameCount(in);
    const std::string target = windowsTarget(commandForm("\\setup.exe"), 'D', "D:\\menu");
    const std::string arg = argumentWithDrive("%CD%:\\docs\\a.txt", 'D');
    const BitmapCheck b = checkBitmapHeader("BM", -1);
    const DecodedBitmap d = decodeBitmap(std::string_view("BM\0\0", 4));
    const std::string meaning = lineMeaning(34);
    const ShownMenu shown = showMenu(back, {100, 100}, {{10, 10}}, {640, 480}, 15);
    // One output pixel covers the 2 x 2 square: in both channels in use the mean of 0, 255, 255
    // and 0 is 127.5, and the exit check expects 0x7f, which is 127.
    const std::uint32_t four[4] = {0, 0x00ff00ffu, 0x00ff00ffu, 0};
    std::uint32_t one = 1;
    scalePixels(four, {2, 2}, 0.5, {0, 0, 1, 1}, &one, 1);
    std::printf("%d %g %lld %s %s %s %s\n", r.complete, back.fontSize, frames, target.c_str(), arg.c_str(),
                b.message("x.bmp").c_str(), meaning.c_str());
    return r.complete && back.fontSize == 9.75 && shown.fontPoints == 9.75 && !d.ok() && one == 0x007f007fu ? 0 : 1;
}
