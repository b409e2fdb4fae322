// Every caption of every window fits the box its layout gives it, in the
// windows' font: each label's, check box's, option button's and push
// button's text (wrapped where the control wraps) lies inside its control
// and is not covered by a control drawn above it; so does the entry a
// closed list shows. CTest runs it once with every font of the system and
// once with the DejaVu fonts alone (the fonts a desktop without Liberation
// has), and CV_CAPTIONS_FONT names the face each run must get; and once in
// German (tst_captions_de), with the translations the program installs.

#include "app/translations.h"
#include "support/editorrig.h"
#include "ui/windows.h"
#include "ui/button/form3.h"
#include "ui/button/form4.h"
#include "ui/filechooser/getfile.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/settingsfixture.h"
#include "ui/textarea/form6.h"
#include "ui/textarea/form7.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Captions allowed not to fit, by window and text, with the reason.
struct Exception {
    const char *window;
    const char *text;
    const char *why;
};
const Exception kExceptions[] = {
    // The image browser's name label shows whatever bitmap name is under
    // the mouse; long names are cut, as in the file lists.
    {"Button Properties", "*", "Label4 shows file names of any length"},
};

bool excepted(const QString &window, const QWidget *w, const QString &text)
{
    for (const Exception &e : kExceptions) {
        if (window != QLatin1String(e.window))
            continue;
        if (QLatin1String(e.text) == QLatin1String("*") ? w->objectName() == QLatin1String("Label4")
                                                         : text == QLatin1String(e.text))
            return true;
    }
    return false;
}

// Where the control draws its text, in its own coordinates; empty when
// it has none.
QRect textRect(QWidget *w, QString *why)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            return {};
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        // The height a wrapped text needs, at the width it has.
        const QRect need = fm.boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)), flags, l->text());
        QRect drawn = QStyle::alignedRect(l->layoutDirection(), l->alignment(), need.size(), room);
        if (!l->wordWrap() && need.width() > room.width())
            *why = QStringLiteral("needs %1 px, has %2").arg(need.width()).arg(room.width());
        else if (need.height() > room.height() + 1)
            *why = QStringLiteral("needs %1 px high, has %2").arg(need.height()).arg(room.height());
        return drawn;
    }
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        // The entry a closed list shows (the opened list is as wide as its
        // entries; a typed name may be of any length).
        if (box->isEditable() || box->currentText().isEmpty())
            return {};
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = false;
        opt.currentText = box->currentText();
        const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        const int need = fm.horizontalAdvance(box->currentText());
        if (need > room.width())
            *why = QStringLiteral("needs %1 px, has %2").arg(need).arg(room.width());
        return QRect(room.topLeft(), QSize(std::min(need, room.width()), room.height()));
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        if (text.isEmpty())
            return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QRect room;
        if (qobject_cast<QCheckBox *>(b))
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
        else if (qobject_cast<QRadioButton *>(b))
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
        else
            room = b->rect().adjusted(3, 0, -3, 0); // a push button's bevel
        const int need = fm.horizontalAdvance(text) + (qobject_cast<QPushButton *>(b) ? 0 : 2);
        if (need > room.width())
            *why = QStringLiteral("needs %1 px, has %2").arg(need).arg(room.width());
        if (fm.height() > b->height() + 1)
            *why = QStringLiteral("needs %1 px high, has %2").arg(fm.height()).arg(b->height());
        const int left = qobject_cast<QPushButton *>(b) ? room.left() + (room.width() - need) / 2 : room.left();
        return QRect(left, (b->height() - fm.height()) / 2, std::min(need, room.width()), fm.height());
    }
    return {};
}

// A visible sibling drawn above w that covers part of its text.
QWidget *coveringSibling(QWidget *w, const QRect &text)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return nullptr;
    const QRect inParent = text.translated(w->pos());
    const QObjectList &kids = parent->children();
    for (qsizetype i = kids.indexOf(w) + 1; i < kids.size(); ++i) {
        auto *o = qobject_cast<QWidget *>(kids.at(i));
        if (o && !o->isWindow() && o->isVisibleTo(parent) && o->geometry().intersects(inParent))
            return o;
    }
    return nullptr;
}

QStringList misfits(QWidget *window)
{
    QStringList out;
    const QString title = window->windowTitle();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w) && !qobject_cast<QComboBox *>(w))
            continue;
        QString why;
        const QRect text = textRect(w, &why);
        if (text.isEmpty())
            continue;
        const QString caption = qobject_cast<QLabel *>(w)      ? static_cast<QLabel *>(w)->text()
                                : qobject_cast<QComboBox *>(w) ? static_cast<QComboBox *>(w)->currentText()
                                                               : static_cast<QAbstractButton *>(w)->text();
        if (excepted(title, w, caption))
            continue;
        if (why.isEmpty()) {
            if (QWidget *over = coveringSibling(w, text.intersected(w->rect())))
                why = QStringLiteral("under %1 \"%2\"").arg(QString::fromLatin1(over->metaObject()->className()),
                                                            over->objectName());
            else if (!w->parentWidget()->rect().contains(text.intersected(w->rect()).translated(w->pos())))
                why = QStringLiteral("beyond its container");
        }
        if (!why.isEmpty())
            out << QStringLiteral("%1: \"%2\" %3").arg(title, caption, why);
    }
    return out;
}

using WindowFactory = std::function<QWidget *(cvtest::EditorRig &)>;

} // namespace

Q_DECLARE_METATYPE(WindowFactory)

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { cv::installTranslations(*QCoreApplication::instance()); }
    void dialogs_data();
    void dialogs();
    void settingsWindow();
    void fontOfTheRun();
};

void TestCaptions::fontOfTheRun()
{
    const QString want = qEnvironmentVariable("CV_CAPTIONS_FONT");
    if (want.isEmpty())
        QSKIP("CV_CAPTIONS_FONT names no face for this run");
    QCOMPARE(QFontInfo(cv::windowFont()).family(), want);
}

void TestCaptions::dialogs_data()
{
    QTest::addColumn<WindowFactory>("make");
    QTest::newRow("Button Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        r.canvas->BrowseState = 0;
        return new cv::Form3(r.ed, 0, r.canvas.get());
    });
    QTest::newRow("Button Properties, browsing") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        r.canvas->BrowseState = -1;
        return new cv::Form3(r.ed, 0, r.canvas.get());
    });
    QTest::newRow("Quick Command Card") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form4(r.desk);
    });
    QTest::newRow("Text Area Properties") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form6(r.ed, r.canvas.get());
    });
    QTest::newRow("Color Picker") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::Form7(r.ed, r.canvas.get());
    });
    QTest::newRow("File Location") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::GetFile(r.desk, r.dir());
    });
    QTest::newRow("Check Menus") << WindowFactory([](cvtest::EditorRig &r) -> QWidget * {
        return new cv::CheckMenus(r.ed);
    });
}

void TestCaptions::dialogs()
{
    QFETCH(WindowFactory, make);
    cvtest::EditorRig r;
    cvtest::writeBitmap(r.dir(), QStringLiteral("back.bmp"), 320, 240);
    cvtest::writeBitmap(r.dir(), QStringLiteral("button.bmp"), 100, 30);
    r.ed.menu.background = QStringLiteral("back.bmp");
    std::unique_ptr<QWidget> w(make(r));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QStringList bad = misfits(w.get());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

void TestCaptions::settingsWindow()
{
    cvtest::Session s;
    s.put(QStringLiteral("corvA.ini"), cvtest::menuBytes(QStringLiteral("Menu A")));
    QVERIFY(s.start(QStringLiteral("corvA.ini")));
    QStringList bad = misfits(s.form());
    // The information panel covers the settings when it is shown.
    s.form()->showInfoPanel(true);
    for (QWidget *w : {static_cast<QWidget *>(s.form()->Command4), static_cast<QWidget *>(s.form()->Command6)}) {
        QString why;
        textRect(w, &why);
        if (!why.isEmpty())
            bad << why;
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
