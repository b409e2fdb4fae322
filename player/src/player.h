#pragma once
// The player's window: a menu shown as the author designed it. A borderless
// window of the background's size at the menu's place on the primary
// screen, with the caption as its title; the buttons enter with the entry
// animation, the text area shows the description of the button under the
// pointer or with the keyboard focus, a click (or Enter or Space on the
// focused button) runs the button's command once. Screen readers see the
// buttons and the halves of the control area as accessible push buttons.
// A menu larger than the screen's work area is fitted onto it: shown whole
// at one scale, its aspect kept, and the pointer's places mapped back to
// the menu's own pixels, in which everything is laid out, drawn and hit.

#include <windows.h>

#include "accessible.h"
#include "picture.h"
#include "rules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvplay {

class Player : private AccessibleParts {
public:
    // programDir: where the menus and bitmaps are; cdRoot: "D:\" (UTF-8).
    Player(HINSTANCE instance, std::string programDir, std::string cdRoot);
    ~Player();

    // Reads and shows the menu file name (a bare name of the program
    // directory, UTF-8). On failure says why in a message box and keeps what is
    // shown; false then.
    bool show(const std::string &name);

    HWND window() const { return m_hwnd; }

    // The scale the menu is shown at: 1 pixel for pixel; below 1 when it is
    // larger than the work area and fitted onto it.
    double scale() const;
    // A rectangle of the menu's own pixels as pixels of the window: every
    // window pixel it shows on at the scale (itself at scale 1). Whatever
    // tells the system or the screen where a part of the menu is (a frame
    // drawn on the window, a place given to a screen reader) goes through it.
    RECT windowRect(const RECT &menu) const;
    // A point of the window as a point of the menu's own pixels.
    POINT menuPoint(POINT window) const;

private:
    struct Button {
        Picture picture;
        bool ownPicture = false; // false: the shared default picture
        POINT place{};           // laid out
        POINT at{};              // where it stands now
    };
    struct Shown {
        cv::core::Menu menu;
        std::string name;
        Picture background;
        std::vector<Button> buttons;
        cv::core::ShownMenu shown; // where everything goes, the font and colour, what a click does
        RECT text{};
        HFONT font = nullptr;
        double scale = 1;         // below 1: fitted onto the work area
        POINT place{};            // the window's top-left corner on the screen
        SIZE window{};            // the window's size: the menu's at the scale
        // Scaled: the menu put together at its own size, and scaled from it
        // to the window's; 32-bit pixels, rows top down.
        HBITMAP frame = nullptr, scaled = nullptr;
        std::uint32_t *framePixels = nullptr, *scaledPixels = nullptr;
        bool frameDrawn = false;  // the frame holds the whole menu once
        ~Shown();
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    bool createWindow();
    void paint(HDC dc, const RECT &area);
    void paintScaled(HDC dc, const RECT &area);
    void invalidate(const RECT &menu);
    void paintText(HDC dc, HDC src, const RECT &part);
    int buttonAt(POINT p) const;
    RECT buttonRect(int i) const;
    void setText(const std::string &t);
    void key(WPARAM vk, LPARAM flags);
    void moveFocus(bool forward);
    void focusButton(int button);
    void paintFocus(HDC dc);
    void tick();
    void finishAnimation();
    void press(POINT p, LONG time);
    void release(POINT p);
    void run(int button);
    void message(const std::string &text) const;

    // What the accessible object reads: the buttons, then the halves of
    // the control area that are shown.
    int partCount() const override;
    bool partIsButton(int part) const override;
    std::wstring partName(int part) const override;
    RECT partRect(int part) const override;
    int partAt(POINT client) const override;
    int focusedPart() const override { return m_focus; }
    void pressPart(int part) override;
    void focusPart(int part) override;
    // The half (Minimise or Close) a part past the buttons stands for.
    cv::core::ControlPart halfOf(int part) const;
    void activate(int part);
    // A part's rectangle in the menu's own pixels.
    RECT menuPartRect(int part) const;
    LRESULT accessibleObject(WPARAM wp);
    void dropAccessible();

    HINSTANCE m_instance;
    std::string m_programDir, m_cdRoot;
    HWND m_hwnd = nullptr;
    std::unique_ptr<Shown> m_shown;
    Picture m_defaultButton;
    std::string m_textShown;
    bool m_tracking = false;

    std::unique_ptr<EntrySteps> m_anim;
    ULONGLONG m_animStart = 0;
    long long m_stepsDone = 0;

    enum class Press { None, Button, Minimise, Close } m_press = Press::None;
    int m_pressedButton = -1;
    bool m_swallow = false;
    LONG m_lastRunTime = 0;
    POINT m_lastRunAt{};
    bool m_ranOnce = false;
    int m_focus = -1; // the button with the keyboard focus, -1 none

    MenuAccessible *m_accessible = nullptr; // made when a screen reader first asks
    bool m_com = false;                     // COM initialised for it, to be ended
    unsigned m_shownCount = 0;              // menus shown so far: a press asked for in one is not done in the next
};

// Says text in a message box (and on the standard error, when there is one).
void showMessage(HWND owner, const std::string &text);

} // namespace corvplay
