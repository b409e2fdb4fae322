#pragma once
// The design canvas: a borderless preview of the menu window.

#include <QWidget>

namespace cv {

class Editor;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Editor &ed, QWidget *parent = nullptr);
    ~Form1() override;

    // Lays everything out again from the current settings, places the
    // window on the screen, marks the menu changed and shows the canvas.
    // Does nothing while the busy flag is set.
    void GoForIt3();
    void TextSize(); // text area frame and handles
    void MinSize();  // control area frame, symbols and handles
    void ButtAni();  // plays the chosen entry animation once

    // Loads a bitmap of the program directory into button picture n.
    void loadButtonPicture(int n, const QString &diskName);
    // The text area shows the default text, in the menu's font, styles
    // and colour (called after the text-area dialogs change them).
    void showDefaultText();

    int Twipp = 15;
    int CurButt = 0;
    bool BrowseState = false;

private:
    Editor &ed;
};

} // namespace cv
