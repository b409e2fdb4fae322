#pragma once
// The Text Area Properties dialog: font size, style, underline, colour and
// default text of the canvas text area, previewed on a sample. Only OK
// writes to the menu; Cancel and the close box drop every change.

#include "form7.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace cv {

class Editor;

// Opens the Text Area Properties dialog, modally.
void showTextAreaProperties(Editor &ed, QWidget *parent);
// Opens the colour picker over the background bitmap, modally (form7.h).
void showColorPicker(Editor &ed, QWidget *parent);

// The font-size entry a size in points selects: the size rounded to the
// nearest whole point, halves up. -1 when that is not in the list 4..72.
int sizeListIndex(double points);

// Reads a typed colour component. True with *value set when the answer is
// a number that rounds (halves to the even neighbour) to 0..255.
bool parseColorComponent(const QString &typed, int *value);

class Form6 : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and fills it from the menu (the opening step).
    explicit Form6(Editor &ed, QWidget *parent = nullptr);
    ~Form6() override;

    // Places the dialog vertically centred with its right edge 5 pixels
    // from the screen's right edge.
    void placeOnScreen();
    // Puts the part of the background under the text area behind the
    // sample (nothing when the background cannot be read).
    void showSampleOnBackground();

    // Handlers; the controls' signals run them, tests may call them.
    void Combo1_Click();
    void oStyle_Click(int index);
    void Check1_Click();
    void SlideClr_Change();
    void Command3_Click(int index);
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel

    QLabel *Label1 = nullptr;       // "Default Text"
    QPlainTextEdit *Text1 = nullptr;
    QGroupBox *Frame4 = nullptr;    // "Text Color"
    QFrame *Shape1[3] = {};         // red, green, blue markers
    QScrollBar *SlideClr[3] = {};   // red, green, blue, 0..255
    QPushButton *Command3[3] = {};  // "..." type a value
    QLabel *Label3 = nullptr;       // "Current Color"
    QFrame *Shape2 = nullptr;       // swatch
    QGroupBox *Frame3 = nullptr;    // "Size"
    QComboBox *Combo1 = nullptr;    // "4" .. "72"
    QGroupBox *Frame2 = nullptr;    // "Style"
    QRadioButton *oStyle[4] = {};   // Normal, Bold, Italic, Both
    QCheckBox *Check1 = nullptr;    // "Underline"
    QGroupBox *Frame1 = nullptr;    // "Sample"
    QLabel *Label2 = nullptr;       // the sample
    QPushButton *Command1 = nullptr; // "&OK"
    QPushButton *Command2 = nullptr; // "&Cancel"

protected:
    void showEvent(QShowEvent *e) override;

private:
    QRect tw(int left, int top, int width, int height) const;
    void setSampleFont(const QFont &f);

    Editor &ed;
    int m_twipp = core::kTwipsPerPixel;
};

} // namespace cv
