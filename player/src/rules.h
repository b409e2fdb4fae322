#pragma once
// The menu rules the player takes from the shared core, in the units the
// window works in. Menus are read at the editor's twips a pixel without a
// screen, so that every value rounds exactly as it does in the editor and
// its drawing; the window itself works in pixels.

#include <windows.h>

#include "core/menufile.h"

#include <memory>
#include <string>
#include <vector>

namespace corvplay {

inline constexpr int kTwipp = cv::core::kTwipsPerPixel;

int toPixels(int twips);

// Where buttons 0..sizes.size()-1 stand (pixels, on the window).
std::vector<POINT> buttonPlaces(const cv::core::Menu &m, const std::vector<SIZE> &sizes);

// The window's top-left corner on a screen of the given size (pixels).
POINT windowPlace(const cv::core::Menu &m, SIZE screen, SIZE window);

// A rectangle of the menu, pixels; empty when its edges are crossed.
RECT textArea(const cv::core::Menu &m);
RECT controlArea(const cv::core::Menu &m);
// Which half of the minimise/exit area a point (pixels) falls in.
enum class ControlHalf { None, Minimise, Close };
ControlHalf controlHalfAt(const cv::core::Menu &m, POINT p);

struct Move {
    int button = 0;
    POINT at{};
};

// The entry animation, one step at a time.
class EntrySteps {
public:
    EntrySteps(const cv::core::Menu &m, const std::vector<POINT> &places, const std::vector<SIZE> &sizes,
               SIZE window);
    ~EntrySteps();
    // The moves of the next step; false when the animation is over.
    bool next(std::vector<Move> &moves);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// What a button's command stands for on this machine.
struct Target {
    enum class Kind { Exit, SubMenu, Address, Path } kind = Kind::Exit;
    std::string path;     // the file, directory or address; for a sub-menu its bare name
    bool program = false; // a program the player starts itself (rather than opening it)
};

// cdRoot: "D:\" for a player on drive D:.
Target resolveTarget(const std::string &command, const std::string &programDir, const std::string &cdRoot);

// The argument as the started program gets it: every "%CD%" becomes the
// CD's drive letter.
std::string argumentFor(const std::string &argument, const std::string &cdRoot);

} // namespace corvplay
