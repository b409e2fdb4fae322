// Picture files dropped on the canvas: on a button they become its image,
// elsewhere the background, each as one undo step; what is no picture is
// refused with a message naming it.

#include "app/startup.h"
#include "document/editor.h"
#include "document/history.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

using namespace cvtest;
using namespace cv;

namespace {

// Runs a real editor on a small menu in a temporary program directory and sends it the drag and
// drop events a window system would. Each test builds its own Session, makes pictures in a second
// directory, drops them at a point on the canvas, then compares the menu, the canvas, the files on
// disk, the recorded messages and the undo count. The constructor leaves a clean starting point,
// so what a test finds afterwards comes from its drop.
struct Session {
    QTemporaryDir tmp, outside;
    FakeDesktop desk;
    // Declared after desk and the directories, so it is destroyed before them: members go in
    // reverse order, and the editor is built on desk.
    std::unique_ptr<Editor> ed;
    // QVERIFY inside a constructor would only leave the constructor, so the result of startup is
    // kept here and every test checks it first.
    bool ok = false;
    Session()
    {
        writeBitmap(dir(), QStringLiteral("back.bmp"), 640, 480, 0x808080);
        for (int i = 0; i < 3; ++i)
            writeBitmap(dir(), QStringLiteral("b%1.bmp").arg(i), 120, 40, 0x203040);
        writeFile(dir(), QStringLiteral("CVMenuEd.INI"), "x\r\n");
        QStringList l = fixedLines();
        l[6] = QStringLiteral("60");
        l[7] = QStringLiteral("40");
        for (int i = 0; i < 3; ++i)
            l << record(QStringLiteral("b%1.bmp").arg(i), QStringLiteral("\\cmd%1.exe").arg(i));
        l << QString();
        writeFile(dir(), QStringLiteral("CorvMn.ini"), crlf(l));
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = dir();
        ok = startup(*ed, o);
        ed->history->checkpoint(); // the history starts at the menu as read
        // Cleared so that a test can tell by Dirty alone whether its drop changed the menu.
        ed->doc.Dirty = false;
        // Must come after startup: the tests compare the desktop's messages with exact lists and
        // counts.
        desk.clear();
    }
    QString dir() const { return tmp.path(); }
    Form1 &canvas() { return *ed->form1; }

    // A picture made outside the program directory.
    QString picture(const QString &name, QSize size, QRgb rgb)
    {
        QImage img(size, QImage::Format_ARGB32);
        // The fill keeps the alpha given in rgb, so a caller can ask for a transparent picture.
        img.fill(rgb);
        const QString path = outside.filePath(name);
        // QImage picks the format from the suffix of name, so "scene.jpg" really is a JPEG and
        // "Star.png" a PNG.
        img.save(path);
        return path;
    }
    void drop(const QStringList &paths, QPoint at)
    {
        QMimeData md;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        md.setUrls(urls);
        // As the window system delivers it: the drop goes to the widget
        // that accepted the drag's entry.
        QDragEnterEvent enter(at, Qt::CopyAction, &md, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &enter);
        // A refused drag gets no drop, so a test then finds nothing changed and no message.
        if (!enter.isAccepted())
            return;
        QDropEvent ev(QPointF(at), Qt::CopyAction, &md, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas(), &ev);
        // A failure here returns from drop() only; the test is marked failed but its own next
        // lines still run.
        QVERIFY(ev.isAccepted());
        QCoreApplication::processEvents(); // the files are taken after the drop
    }
    QPoint onButton(int i) { return canvas().LButton[i]->geometry().center(); }
    QPoint offButtons() { return QPoint(600, 20); }
};

} // namespace

class TestDrops : public QObject {
    Q_OBJECT
private slots:
    void dropOnButton()
    {
        Session s;
        QVERIFY(s.ok);
        // Red with alpha 0: the pixel check below expects white, so the transparency must be laid
        // on white and not just cut off, which would leave red.
        const QString pic = s.picture(QStringLiteral("Star.png"), QSize(90, 70), qRgba(255, 0, 0, 0));
        s.drop({pic}, s.onButton(1));

        QCOMPARE(s.desk.texts(), QStringList());
        QCOMPARE(s.ed->menu.buttons[1].ButtImage, QStringLiteral("Star.bmp"));
        QCOMPARE(QImage(s.dir() + QStringLiteral("/Star.bmp")).pixel(0, 0), qRgb(255, 255, 255));
        // The canvas must show the new picture too: b1.bmp was 120 x 40.
        QCOMPARE(s.canvas().LButton[1]->pictureSize(), QSize(90, 70));
        QCOMPARE(s.ed->menu.buttons[1].ButtCmd, QStringLiteral("\\cmd1.exe")); // the rest stays
        QCOMPARE(s.ed->menu.buttons[0].ButtImage, QStringLiteral("b0.bmp"));
        QVERIFY(s.ed->doc.Dirty);
        QCOMPARE(s.ed->history->stack()->count(), 1);
        // The new bitmap is offered at once.
        QVERIFY(s.ed->form2->Combo3->findText(QStringLiteral("Star.bmp")) >= 0);

        s.ed->history->undo();
        QCOMPARE(s.ed->menu.buttons[1].ButtImage, QStringLiteral("b1.bmp"));
        QCOMPARE(s.canvas().LButton[1]->pictureSize(), QSize(120, 40));
    }

    void dropOnBackground()
    {
        Session s;
        QVERIFY(s.ok);
        // Guards the test's premise: -1 means that no button lies under the point.
        QCOMPARE(s.canvas().buttonAt(s.offButtons()), -1);
        const QString a = s.picture(QStringLiteral("scene.jpg"), QSize(500, 400), qRgb(0, 0, 255));
        const QString b = s.picture(QStringLiteral("other.png"), QSize(20, 20), qRgb(0, 255, 0));
        // Two pictures in one drop: the first becomes the background, and the whole drop is still
        // a single undo step.
        s.drop({a, b}, s.offButtons());

        QCOMPARE(s.desk.texts(), QStringList());
        QCOMPARE(s.ed->menu.background, QStringLiteral("scene.bmp"));
        QCOMPARE(s.ed->form2->Combo3->currentText(), QStringLiteral("scene.bmp"));
        QCOMPARE(s.canvas().Image1->pictureSize(), QSize(500, 400));
        QVERIFY(QFile::exists(s.dir() + QStringLiteral("/other.bmp"))); // imported, not used
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.ed->menu.buttons[i].ButtImage, QStringLiteral("b%1.bmp").arg(i));
        QCOMPARE(s.ed->history->stack()->count(), 1);
        s.ed->history->undo();
        QCOMPARE(s.ed->menu.background, QStringLiteral("back.bmp"));
        QCOMPARE(s.canvas().Image1->pictureSize(), QSize(640, 480));
    }

    void notAPictureIsRefused()
    {
        Session s;
        QVERIFY(s.ok);
        // The suffix promises a picture but the content is plain text, so a check of the name
        // alone would let it through.
        const QString txt = s.outside.filePath(QStringLiteral("notes.png"));
        writeFile(s.outside.path(), QStringLiteral("notes.png"), "hello\n");
        s.drop({txt}, s.onButton(0));
        QCOMPARE(s.desk.messages.size(), 1);
        QVERIFY2(s.desk.messages[0].text.contains(txt), qPrintable(s.desk.messages[0].text));
        // Over the canvas the file was dropped on, not the settings window.
        QCOMPARE(s.desk.messages[0].parent, &s.canvas());
        QCOMPARE(s.ed->menu.buttons[0].ButtImage, QStringLiteral("b0.bmp"));
        QVERIFY(!QFile::exists(s.dir() + QStringLiteral("/notes.bmp")));
        QVERIFY(!s.ed->doc.Dirty);
        QCOMPARE(s.ed->history->stack()->count(), 0);
    }

    void existingBitmap_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSize>("size"); // of b2.bmp afterwards
        QTest::addColumn<QString>("image"); // of button 0 afterwards
        QTest::newRow("replace") << int(AnsYes) << QSize(50, 30) << "b2.bmp";
        // Answering No gives up the whole drop: b2.bmp keeps its 120 x 40 pixels and button 0 is
        // not pointed at it either.
        QTest::newRow("keep") << int(AnsNo) << QSize(120, 40) << "b0.bmp";
    }

    void existingBitmap()
    {
        QFETCH(int, answer);
        QFETCH(QSize, size);
        QFETCH(QString, image);
        Session s;
        QVERIFY(s.ok);
        // Differs from b2.bmp in case only: the clash must be found all the same, and the existing
        // spelling used in the question, on disk and in the menu.
        const QString pic = s.picture(QStringLiteral("B2.png"), QSize(50, 30), qRgb(9, 9, 9));
        // Queued before the drop, because the question comes up while drop() is still running.
        s.desk.answers << answer;
        s.drop({pic}, s.onButton(0));
        QCOMPARE(s.desk.messages.size(), 1);
        QVERIFY(s.desk.messages[0].text.contains(QLatin1String("b2.bmp is already in the program directory")));
        // The second button, No, is the default, so a hasty Enter does not overwrite the bitmap.
        QCOMPARE(s.desk.messages[0].style, int(MsgYesNoQuestion | MsgDefaultButton2));
        QCOMPARE(s.desk.messages[0].parent, &s.canvas());
        QCOMPARE(QImage(s.dir() + QStringLiteral("/b2.bmp")).size(), size);
        QCOMPARE(s.ed->menu.buttons[0].ButtImage, image);
        QCOMPARE(s.ed->history->stack()->count(), answer == AnsYes ? 1 : 0);
    }
};

QTEST_MAIN(TestDrops)
#include "tst_drops.moc"
