#pragma once
// The settings window: the menu file, every menu-wide setting, the save
// and exit commands, the information panel and the nudge pad.

#include "core/layout.h"
#include "ui/settings/settingsrules.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace cv {

class DirectoryWatch;
class Editor;
class LinkLabel;
class NameEdit;
class NudgeCell;
class WhereFrame;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(Editor &ed, QWidget *parent = nullptr);
    ~Form2() override;

    // A rectangle given in twips, in pixels of this screen.
    QRect tw(int left, int top, int width, int height) const;

    void fillVersionLabels();
    // Re-reads the menu-file and bitmap lists of the program directory
    // (the Timer2 tick; also called directly by start-up and save-as).
    void refreshFileLists();
    // Makes a bitmap of the program directory the background, as choosing
    // it in Combo3 does (the lists are read again first, so a bitmap that
    // just arrived is among them).
    void chooseBackground(const QString &bitmap);
    // Sets every control from the menu (their change handlers run).
    void syncFromMenu();
    // Shows a menu file's name in Combo4 (its entry when listed), without
    // the switch a choice of the author runs.
    void showMenuFile(const QString &name);
    void placeInfoPanel();
    void showInfoPanel(bool show);
    // Pulls a button group that lies outside the canvas back onto it.
    void offFormCheck();
    // The first control that Tab reaches (on the information panel while
    // it is shown).
    QWidget *firstTabStop();
    // Takes the keyboard focus once, when the window is first shown: the
    // start-up shows it without activating it, so that it never takes the
    // focus later by surprise.
    void takeFocusOnce();

    // ---- controls ------------------------------------------------------
    QComboBox *Combo4 = nullptr;     // menu files
    QCheckBox *Check2 = nullptr;     // "Default"
    QPushButton *Command2 = nullptr; // Save
    QPushButton *Command3 = nullptr; // Save As
    QLineEdit *Text6 = nullptr;      // window caption
    QCheckBox *Check1 = nullptr;     // "Animate Caption"
    LinkLabel *Label8 = nullptr;     // "More Info"
    QComboBox *Combo3 = nullptr;     // background bitmaps
    QLabel *Label2 = nullptr;        // number of buttons
    QScrollBar *HScroll1 = nullptr;
    QLabel *Label4 = nullptr;        // gap
    QScrollBar *HScroll2 = nullptr;
    QGroupBox *Frame1 = nullptr;     // orientation and animation
    QRadioButton *Option2[2] = {nullptr, nullptr};
    QComboBox *Combo1 = nullptr;     // entry animation
    QComboBox *Combo2 = nullptr;     // image animation
    QLineEdit *Text7 = nullptr;      // rate (fps)
    QPushButton *Command8 = nullptr; // Pick Text Color
    QGroupBox *Frame2 = nullptr;     // "Buttons": the nudge pad
    NudgeCell *Nudge[9] = {};
    WhereFrame *Frame3 = nullptr;    // "Where?"
    QRadioButton *Option1[5] = {};
    QPushButton *Command1 = nullptr; // Exit
    QLabel *Label10[2] = {nullptr, nullptr};
    QGroupBox *Frame4 = nullptr;     // information panel
    // The panel's text, made the first time it is asked for (the panel is
    // hidden at start-up, except at the first use).
    QPlainTextEdit *Text4();
    QPushButton *Command6 = nullptr; // View Help
    QPushButton *Command4 = nullptr; // done reading
    QTimer *Timer1 = nullptr;        // nudge repeat
    QTimer *Timer2 = nullptr;        // file-list refresh

    // ---- public state ----------------------------------------------------
    int Animr = 0;      // entry animation kind 0..7
    int LoadOrd = 0;    // 0 top down, 1 bottom up
    int Indexnudge = 0; // the nudge cell pressed last
    int L = 0;          // repeat ticks since the press; 0 when idle
    QString anchorText; // the last "Button Anchor: x, y" caption
    // Twips y of the three etched separator lines.
    static constexpr int kSeparators[3] = {1200, 2880, 6240};

    // ---- handlers (the controls' events call these) ---------------------
    void Combo4_Click();          // menu-file switch
    void Check2_Click();          // default-menu switch
    void Text6_Change();
    void Check1_Click();
    void Combo3_Change();         // background choice
    void HScroll1_Change();
    void HScroll2_Change();
    void Option2_Click(int i);
    void Option1_Click(int i);
    void Combo1_Click();          // entry animation choice
    void Combo2_Click();
    void Text7_Change();
    bool Text7_LostFocus();       // rate check; true when it corrected the box
    void Nudge_MouseDown(int i);
    void Nudge_MouseUp(int i);
    void Timer1_Timer();

    // The canvas size in twips (the laid-out window, else the background
    // bitmap); empty when neither is known.
    QSize canvasTwips() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildLayout();
    void buildNudgePad();
    void buildWhereFrame();
    void layOut();                  // the canvas's GoForIt3, if there is a canvas
    void returnFocus();             // back to this window when it is visible
    void showAnchorOnCanvas();      // moves the first button alone, shows the caption
    void selectOnCanvas(int first, int last, bool frame);
    void recoveryPrompts();
    void refreshBitmaps(const QStringList &names);
    // lookAtFiles false: the menus found last are shown again, no file is asked.
    void refreshMenus(const QStringList &names, bool lookAtFiles);
    void watchProgramDir();
    bool selectMenuEntry(const QString &name, Qt::CaseSensitivity cs);

    Editor &ed;
    int m_layoutTwipp = core::kTwipsPerPixel; // the twips per pixel the layout was built with
    NameEdit *m_combo4Edit = nullptr;
    QPlainTextEdit *m_text4 = nullptr; // Text4(), once made
    NameEdit *m_combo3Edit = nullptr;
    QStringList m_list1;            // every *.INI name seen at the last refresh
    QStringList m_file1;            // every *.bmp name seen at the last refresh
    // The items put into Combo3 and Combo4 last (only the refresh fills
    // them); comparing with these spares reading thousands of items back.
    QStringList m_shownBitmaps, m_shownMenus;
    HeaderCache::Stamp m_dirStamp;  // the program directory when it was last listed
    qint64 m_listedAtNs = 0;        // and when that was
    QString m_listedDir;
    HeaderCache m_headers;
    QString m_rememberedMenu;       // Combo4's text when "Default" was ticked
    bool m_backgroundMissing = false; // the typed background was not found
    QStringList m_menus;            // the menu files among m_list1, found last
    bool m_menusKnown = false;
    DirectoryWatch *m_watcher = nullptr;
    QTimer *m_watchDelay = nullptr;
    bool m_focusTaken = false;
};

} // namespace cv
