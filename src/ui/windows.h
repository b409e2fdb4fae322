#pragma once
// What every window of the editor shares with the window system: the
// windows' font, titles, placement by the whole window's size, and the
// hints that give a dialog only a close button.

#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QComboBox;
class QDialog;
class QWidget;

namespace cv {

// The small sans-serif face every window uses: the layouts in twips are
// made for it, so each caption fits the box its table gives.
QFont windowFont();

// Sets a window's title so that an empty one stays empty. The platform
// would show the program's name in its place, on the window and in the
// window manager's lists.
void setShownTitle(QWidget *w, const QString &title);
// The title the window system holds for the window; null when the
// platform keeps no such thing (offscreen).
QString windowSystemTitle(const QWidget *w);

// Where a window goes on the screen, from the size of the whole window,
// its frame and title bar included.
using PlaceRule = std::function<QPoint(QSize outer)>;
// The size of the whole window: the frame geometry once the window manager
// has given the window a frame, the client size while there is none.
QSize outerSize(const QWidget *w);
// Places the window by the rule now, and again each time the window
// manager gives it a frame of another size (which it does only after the
// window is shown). Moving the window by hand afterwards is left alone.
void placeWindow(QWidget *w, PlaceRule rule);

// A dialog of the editor: a title bar with only a close button (no
// minimise or maximise button, in the hints a window manager honours); a
// modal one that gets minimised anyway comes straight back, with the
// windows it belongs to.
void makeDialog(QDialog *d);

// The program's icon, drawn for each size from 16 to 256 pixels; its
// pictures are decoded when a window system first asks for them.
QIcon programIcon();
// Gives every window of the program its icon, and tells the desktop which
// desktop entry the windows belong to ("cvmenued"); once is enough.
void useProgramIcon();

// Lets the opened list of a combo box be as wide as its longest entry
// (never narrower than the box).
void fitListToEntries(QComboBox *box);

// A list box whose opened list is as wide as its longest entry, measured
// each time it opens: a style that sizes the list to the box alone would
// cut long entries. Until it first opens, its list is not made.
class FittedListBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

} // namespace cv
