#pragma once
// The menu rules the player takes from the shared core, in the units the
// window works in. Menus are read at the editor's twips a pixel without a
// screen, so that every value rounds exactly as it does in the editor and
// its drawing; the window itself works in pixels.

#include <windows.h>

#include "core/menufile.h"
#include "core/shown.h"

#include <memory>
#include <string>
#include <vector>

namespace corvplay {

inline constexpr int kTwipp = cv::core::kTwipsPerPixel;

int toPixels(int twips);

inline cv::core::Size sizeOf(SIZE s) { return cv::core::Size{int(s.cx), int(s.cy)}; }
inline RECT rectOf(const cv::core::Edges &e) { return RECT{e.L, e.T, e.R, e.B}; }
inline POINT pointOf(cv::core::Point p) { return POINT{p.x, p.y}; }
inline cv::core::Point pointOf(POINT p) { return cv::core::Point{int(p.x), int(p.y)}; }

// The menu as shown on a screen of the given size (pixels): the window,
// the buttons, the areas, the font and colour, the entry animation.
cv::core::ShownMenu shownMenu(const cv::core::Menu &m, SIZE background, const std::vector<SIZE> &buttons,
                              SIZE screen);

struct Move {
    int button = 0;
    POINT at{};
};

// The entry animation, one step at a time.
class EntrySteps {
public:
    explicit EntrySteps(const cv::core::AnimInput &in);
    ~EntrySteps();
    // The moves of the next step; false when the animation is over.
    bool next(std::vector<Move> &moves);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// What the player says of a menu it does not show: its name as on disk, the
// line of it that keeps it from being shown, and the shared rules' words
// for why (core/refusal.h), which the check says of the same line (UTF-8).
std::string menuRefusal(const std::string &disk, int line, const std::string &words);
// The same for a menu whose read (r, of bytes, under fmt) stopped early.
std::string damagedMenu(const std::string &disk, const std::string &bytes, const cv::core::ReadResult &r,
                        const cv::core::NumberFormat &fmt);

// What a button's command stands for on this machine.
struct Target {
    enum class Kind { Exit, SubMenu, Address, Path } kind = Kind::Exit;
    std::string path;     // the file, directory or address (UTF-8); for a sub-menu its bare name
    bool program = false; // a program the player starts itself (rather than opening it)
};

// command: as in the menu file (Windows-1252); programDir and cdRoot
// ("D:\" for a player on drive D:) UTF-8.
Target resolveTarget(const std::string &command1252, const std::string &programDir, const std::string &cdRoot);

// The argument (Windows-1252) as the started program gets it, in UTF-8:
// every "%CD%" becomes the CD's drive letter.
std::string argumentFor(const std::string &argument1252, const std::string &cdRoot);

} // namespace corvplay
