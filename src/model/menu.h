#pragma once
// The menu being edited: every value the menu file holds, the 21 button
// records, and the document state shared by the windows. Plain data; the
// windows mirror it in their controls.

#include "core/menufile.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace cv {

inline const QString kAppTitle = QString::fromLatin1(core::kAppTitle);
constexpr int kVerMajor = core::kVerMajor;
constexpr int kVerMinor = core::kVerMinor;
constexpr int kVerRevision = core::kVerRevision;

// The start menu of a program directory, and what a read says when a menu
// file is not there.
inline const QString kStartMenu = QString::fromLatin1(core::kStartMenu);
inline const QString kMenuNotFound = QString::fromLatin1(core::kMenuNotFound);

constexpr int kMinButtons = core::kMinButtons;       // buttons a menu shows at least
constexpr int kMaxButtons = core::kMaxButtons;       // buttons a menu can show
constexpr int kButtonRecords = core::kButtonRecords; // records 0..20; record 20 is cleared but never shown

struct ButtonRecord {
    QString ButtImage; // bare bitmap name in the program directory
    QString ButtCmd;   // what the player opens; empty: the button only closes the menu
    int ButtExit = 0;  // 1: the player exits after the click
    QString ButtArg;   // command-line argument
    QString ButtDesc;  // descriptive text, may hold CR LF
    int left = 0;      // laid-out position in twips (not saved)
    int top = 0;

    void clear() { *this = ButtonRecord(); }
};

struct Menu {
    QString caption;              // Text6: caption of the menu window
    QString background;           // Combo3: bare bitmap name
    int position = 0;             // Option1 index: 0 centre, 1 TL, 2 TR, 3 BL, 4 BR
    int gap = 0;                  // HScroll2, pixels 0..100
    int anchorTop = 0;            // top of LButton(0), twips
    int anchorLeft = 0;           // left of LButton(0), twips
    int AlignVal = 0;             // 0 vertical, otherwise horizontal
    int MNX1 = 0, MNY1 = 0, MNX2 = 0, MNY2 = 0; // minimise/exit area, twips
    QString DefTextStr;           // default text of the text area (CR LF line breaks)
    double fontSize = core::kDefaultFontSize; // Label1 font size, points
    bool bold = false, italic = false, underline = false;
    int MsgC_R = 0, MsgC_G = 0, MsgC_B = 0; // text colour
    int FTX1 = 0, FTY1 = 0, FTX2 = 0, FTY2 = 0; // text area, twips
    int entryAnim = 0;            // Combo1 list index 0..14
    int imageAnim = 0;            // Combo2 list index 0..5
    QString rate;                 // Text7, frames per second as typed
    int animateCaption = 0;       // Check1: 0 or 1
    int buttonCount = kMinButtons; // HScroll1: 1..20
    std::array<ButtonRecord, kButtonRecords> buttons;

    void clearRecords()
    {
        for (ButtonRecord &b : buttons)
            b.clear();
    }
};

// Entry animation kind and order derived from the Combo1 index.
using core::animrOf;
using core::loadOrdOf;

// Its defaults are the core's constants, as core::Menu's are; every
// field's range and words are in the file's table (core/menufields.h),
// not here.

// Program-wide values and the document state.
struct DocState {
    QString AppPath;      // program directory, no trailing separator
    QString INIFile;      // bare name of the menu file read last
    QString lastFile;     // the menu file read or saved last, name as on disk (what a switch leaves)
    QByteArray diskText;  // and its bytes then: a save compares them with the file's
    bool Dirty = false;   // unsaved changes
    bool partial = false; // the menu file was read only in part: a save over it asks first
    bool NoImage = true;  // the canvas must load the background afresh
    bool busy = false;    // start-up, read, save-as in progress
    int Twipp = core::kTwipsPerPixel; // twips per pixel
};

} // namespace cv
