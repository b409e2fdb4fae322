#include "form2.h"

#include "app/editor.h"
#include "ui/canvas/form1.h"
#include "ui/settings/checkmenus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace cv {

namespace {

QString infoText()
{
    const QStringList paras = {
        QStringLiteral("Buttons that have no link associated with them function as exit buttons in "
                       "the program. If they are clicked in Corvela Graphic the menu will exit. You "
                       "would typically have one button (with \"Exit\" on the image) with no link to "
                       "function as an exit button."),
        QStringLiteral("You set the button properties (image/s, command and more) by right-clicking "
                       "(and not dragging) on the individual buttons."),
        QStringLiteral("You can drag the buttons on the form directly (by left-clicking and "
                       "dragging), or for pixel by pixel movement use the orange area here. If you "
                       "lose any of the elements (buttons, text or minimise/ exit control) then you "
                       "can click on the center of the orange area to be prompted to reset their "
                       "positions."),
        QStringLiteral("The \"Bitmap to be Used\" field is for the background bitmap. You have to "
                       "place all button and background bitmaps, as well as menus, in the same "
                       "directoy as Corvela Graphic, therefore these fields cannot have path "
                       "information in them. The size of the program screen is the size of your "
                       "background image."),
        QStringLiteral("For the finished CD to start by itself, the CD start-up file that the "
                       "installation places in this program's directory has to be moved to the "
                       "root directory of the CD. Left in the program's directory it does nothing."),
        QStringLiteral("Click on \"More Info\" to bring this up again at any time."),
    };
    return paras.join(QStringLiteral("\n\n"));
}

} // namespace

Form2::Form2(Editor &e, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      ed(e)
{
    setWindowTitle(QStringLiteral("Menu Editor - Corvela Graphic"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    setFont(f);
    setFixedSize(tw(0, 0, 3135, 8145).size());

    auto *lbl = new QLabel(QStringLiteral("Menu File"), this);
    lbl->setGeometry(tw(120, 120, 1215, 255));
    Combo4 = new QComboBox(this);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo4->setEditable(true);
    Combo4->setInsertPolicy(QComboBox::NoInsert);
    Combo4->setGeometry(tw(120, 360, 2895, 315));

    Command2 = new QPushButton(QStringLiteral("&Save"), this);
    Command2->setGeometry(tw(720, 720, 1095, 315));
    Command3 = new QPushButton(QStringLiteral("Save &As..."), this);
    Command3->setGeometry(tw(1920, 720, 1095, 315));
    connect(Command2, &QPushButton::clicked, this, [this] { ed.saveMenu(); });
    connect(Command3, &QPushButton::clicked, this, [this] { ed.saveAs(); });

    Label10[0] = new QLabel(this);
    Label10[0]->setGeometry(tw(2280, 6900, 735, 195));
    Label10[1] = new QLabel(this);
    Label10[1]->setGeometry(tw(2280, 7080, 735, 195));

    Command1 = new QPushButton(QStringLiteral("E&xit"), this);
    Command1->setGeometry(tw(2280, 7380, 735, 615));
    connect(Command1, &QPushButton::clicked, this, [this] { ed.exitRequest(); });

    Frame4 = new QGroupBox(QStringLiteral("Information"), this);
    Frame4->setGeometry(tw(120, 120, 2895, 7935));
    Text4 = new QPlainTextEdit(Frame4);
    Text4->setReadOnly(true);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setPlainText(infoText());
    Text4->setGeometry(tw(120, 240, 2655, 6375));
    Command4 = new QPushButton(QStringLiteral("Thanks, I'm done reading this..."), Frame4);
    Command4->setGeometry(tw(120, 6720, 2655, 375));
    Command6 = new QPushButton(QStringLiteral("View &Help"), Frame4);
    Command6->setGeometry(tw(120, 7080, 2655, 375));
    connect(Command4, &QPushButton::clicked, this, [this] { showInfoPanel(false); });
    connect(Command6, &QPushButton::clicked, this, [this] { ed.help(); });
    addCheckMenusButton(ed, *this);
    Frame4->hide();

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    connect(Timer2, &QTimer::timeout, this, [this] { refreshFileLists(); });
}

Form2::~Form2() = default;

QRect Form2::tw(int left, int top, int width, int height) const
{
    const int t = ed.doc.Twipp > 0 ? ed.doc.Twipp : 15;
    return QRect(left / t, top / t, width / t, height / t);
}

void Form2::fillVersionLabels()
{
    Label10[0]->setText(QStringLiteral("Ver: %1.%2").arg(kVerMajor).arg(kVerMinor));
    Label10[1]->setText(QStringLiteral("Rev: %1").arg(kVerRevision));
}

void Form2::refreshFileLists()
{
    QStringList menus;
    for (const QString &name : ed.desk.listFiles(QStringLiteral("*.INI"))) {
        QByteArray head;
        if (!ed.desk.readFile(name, &head, 64))
            continue;
        if (isMenuHeader(head))
            menus << name;
    }
    const QString text = Combo4->currentText();
    QStringList have;
    for (int i = 0; i < Combo4->count(); ++i)
        have << Combo4->itemText(i);
    if (have != menus) {
        const QSignalBlocker block(Combo4);
        Combo4->clear();
        Combo4->addItems(menus);
        Combo4->setEditText(text);
    }
}

void Form2::syncFromMenu() {}

void Form2::placeInfoPanel()
{
    Frame4->move(tw(120, 120, 0, 0).topLeft());
}

void Form2::showInfoPanel(bool show)
{
    Frame4->setVisible(show);
    if (show)
        Frame4->raise();
}

void Form2::offFormCheck() {}

void Form2::closeEvent(QCloseEvent *e)
{
    // Closing the settings window ends the program; nothing is asked.
    e->accept();
    if (ed.form1)
        ed.form1->close();
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void Form2::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMaximized) {
            setWindowState(windowState() & ~Qt::WindowMaximized);
        } else if (ed.form1) {
            if (windowState() & Qt::WindowMinimized)
                ed.form1->hide();
            else if (!ed.doc.busy)
                ed.form1->show();
        }
    }
    QWidget::changeEvent(e);
}

} // namespace cv
