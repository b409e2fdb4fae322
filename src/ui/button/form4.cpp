/*
 * Builds a fixed-size card that lists, from a table, the command syntax for each kind of button
 * action. The constructor turns each table row into a titled frame with an example inside, adds
 * the notes and an OK button, then places the window at the screen's top right. Showing the card
 * places it again. Positions are written in twips and divided down to pixels.
 */
#include "form4.h"
#include "ui/windows.h"

#include "platform/desktop.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace cv {

namespace {
// The index picks the slot in Frame1 and Label1 and ends the object names, so it must be unique
// and within both arrays; the top alone decides where the row appears.
struct CardRow {
    int index;
    int top;
    const char *caption;
    const char *example;
};
// Top to bottom; the e-mail frame (6) stands above the exit frame (5).
const CardRow kRows[] = {
    {0, 720, "Sub-Menu", "Must conform to a \"corv*.ini\" mask, e.g. corv_01.ini, corv002.ini, or corvprog.ini"},
    {1, 1560, "File", "\"\\directory\\file.doc\" (on the CD), or \"C:\\windows\\readme.txt\""},
    {2, 2400, "Program", "\"\\directory\\program.exe\" (on the CD), or \"C:\\windows\\Notepad.exe\""},
    {3, 3240, "Directory", "\"\\directory\\directory\\\" (on the CD), or \"C:\\windows\\\", even \"C:\\windows\""},
    {4, 4080, "Internet Site", "\"http://www.example.com/\""},
    {6, 4920, "Email", "\"mailto:info@example.org\""},
    {5, 5760, "Exit Button", "Remember to leave the command blank for an Exit Button."},
};
} // namespace

Form4::Form4(Desktop &d, QWidget *parent)
    : QDialog(parent), desk(d)
{
    setWindowTitle(tr("Quick Command Card"));
    makeDialog(this);
    setFont(windowFont());
    const int t = core::usableTwipp(desk.twipsPerPixel());
    // Integer division drops fractions: at 15 twips per pixel, 6495 by 7290 becomes 433 by 486.
    auto tw = [t](int l, int tp, int w, int h) { return QRect(l / t, tp / t, w / t, h / t); };
    setFixedSize(tw(0, 0, 6495, 7290).size());

    Label2 = new QLabel(tr("Just enter the command for the action you want Corvela to carry out when "
                                       "the User clicks this button. The syntax for each of the available "
                                       "commands is summarised below."),
                        this);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(tw(120, 120, 6255, 495));

    for (const CardRow &r : kRows) {
        auto *frame = new QGroupBox(QString::fromUtf8(r.caption), this);
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(r.index));
        frame->setGeometry(tw(120, r.top, 6255, 735));
        auto *lbl = new QLabel(QString::fromUtf8(r.example), frame);
        lbl->setObjectName(QStringLiteral("Label1_%1").arg(r.index));
        // Relative to the frame, not the card: in the row at top 720 the example starts at 240,
        // 1050 of the card.
        lbl->setGeometry(tw(120, 330, 6015, 255));
        Frame1[r.index] = frame;
        Label1[r.index] = lbl;
    }

    Label3[1] = new QLabel(tr("DO NOT enter the quotation marks."), this);
    // Changing a copy of the label's font keeps its family and size.
    QFont bold = Label3[1]->font();
    bold.setBold(true);
    Label3[1]->setFont(bold);
    Label3[1]->setGeometry(tw(120, 6600, 3735, 255));
    Label3[0] = new QLabel(tr("Please note that sub-menus must have no path information entered, "
                                          "only the filename."),
                           this);
    Label3[0]->setWordWrap(true);
    Label3[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3[0]->setGeometry(tw(120, 6840, 3735, 375));

    Command1 = new QPushButton(tr("&OK"), this);
    Command1->setDefault(true);
    Command1->setGeometry(tw(5040, 6780, 1335, 375));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    place();
}

Form4::~Form4() = default;

// The width includes the window frame: a 443-pixel window on a 1920-pixel screen gets x = 1472.
QPoint Form4::placeFor(QSize screen, int outerWidth)
{
    return QPoint(screen.width() - outerWidth - 5, 5);
}

void Form4::place()
{
    // The frame counts, once the window manager has given it.
    placeWindow(this, [this](QSize outer) { return placeFor(desk.screenPixels(), outer.width()); });
}

void Form4::showEvent(QShowEvent *e)
{
    // The base class handles the event before the card is moved.
    QDialog::showEvent(e);
    place();
}

} // namespace cv
