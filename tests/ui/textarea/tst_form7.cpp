// The colour picker on its real widgets, over bitmaps written into a
// temporary program directory.

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/textarea/form7.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace cv;

// Checks that the picker shows the menu's background bitmap, previews the colour under the
// pointer, and stores a colour in ed->menu only on a click. Tests write a bitmap into the
// temporary program directory, name it in ed->menu.background and then construct Form7, which
// looks the file up at that point. The last test also hooks up a canvas and counts its file reads,
// to show that the decoded picture is shared.
class TstForm7 : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        desk = std::make_unique<FakeDesktop>();
        // The directory is set before the editor is built, and the tests write their bitmaps to
        // the same place.
        desk->setProgramDir(dir->path());
        ed = std::make_unique<Editor>(*desk);
    }
    void cleanup()
    {
        ed.reset();
        desk.reset();
        // Goes last, because destroying the QTemporaryDir deletes the files under the program
        // directory.
        dir.reset();
    }

    void clickTakesColour_data();
    void clickTakesColour();
    void moveOnlyPreviews();
    void windowFitsPicture_data();
    void windowFitsPicture();
    void backgroundNotAvailable_data();
    void backgroundNotAvailable();
    void usesTheCanvasPicture();

private:
    // A bitmap whose left half is one colour and right half another.
    void writeTwoColour(const QString &name, QColor left, QColor right, int w = 60, int h = 40)
    {
        // 32 bits per pixel and BMP keep the colours exact, so tests can compare components for
        // equality.
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixelColor(x, y, x < w / 2 ? left : right);
        // With the default width of 60, columns 0 to 29 have the left colour and 30 to 59 the
        // right.
        QVERIFY(img.save(dir->path() + QStringLiteral("/") + name, "BMP"));
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeDesktop> desk;
    std::unique_ptr<Editor> ed;
};

void TstForm7::clickTakesColour_data()
{
    QTest::addColumn<QColor>("pixel");
    QTest::newRow("pure red") << QColor(255, 0, 0);
    QTest::newRow("mid grey") << QColor(128, 128, 128);
    QTest::newRow("pure blue") << QColor(0, 0, 255);
    // Three different components, so red and blue swapped on the way would show; a grey could not
    // reveal that.
    QTest::newRow("mixed") << QColor(1, 200, 37);
}

void TstForm7::clickTakesColour()
{
    QFETCH(QColor, pixel);
    writeTwoColour(QStringLiteral("Back.BMP"), QColor(9, 9, 9), pixel);
    ed->menu.background = QStringLiteral("back.bmp"); // found regardless of case
    Form7 w(*ed);
    QVERIFY(w.hasPicture());
    QCOMPARE(w.windowTitle(), QStringLiteral("Color Picker"));
    // The point is relative to the picture and falls in its right half, since 45 is at least 30.
    // The left half's (9, 9, 9) would mean a wrong position.
    QTest::mouseClick(w.Picture1, Qt::RightButton, {}, QPoint(45, 20)); // any button
    QCOMPARE(ed->menu.MsgC_R, pixel.red());
    QCOMPARE(ed->menu.MsgC_G, pixel.green());
    QCOMPARE(ed->menu.MsgC_B, pixel.blue());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(ed->doc.Dirty);
}

void TstForm7::moveOnlyPreviews()
{
    writeTwoColour(QStringLiteral("back.bmp"), QColor(255, 0, 0), QColor(128, 128, 128));
    ed->menu.background = QStringLiteral("back.bmp");
    // A value in neither half of the bitmap, so any write to the menu's colour would be noticed
    // below.
    ed->menu.MsgC_G = 77;
    Form7 w(*ed);
    // Built by hand with no button held and sent straight to the picture, so the test does not
    // depend on where the real pointer is. sendEvent returns after the event is handled, so the
    // preview can be read at once.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.Picture1, &move);
    QCOMPARE(w.Label2->palette().color(QPalette::Window), QColor(255, 0, 0));
    QMouseEvent move2(QEvent::MouseMove, QPointF(50, 5), QPointF(50, 5), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w.Picture1, &move2);
    QCOMPARE(w.Label2->palette().color(QPalette::Window), QColor(128, 128, 128));
    w.close(); // the close box takes nothing
    QCOMPARE(ed->menu.MsgC_R, 0);
    QCOMPARE(ed->menu.MsgC_G, 77);
    QCOMPARE(ed->menu.MsgC_B, 0);
    QVERIFY(!ed->doc.Dirty);
}

void TstForm7::windowFitsPicture_data()
{
    // The client is as wide as the wider of the picture and the instruction's right edge, and as
    // high as the picture, the instruction and 12 pixels. At 15 twips per pixel the edge is 4455 /
    // 15 = 297 and the height 495 / 15 = 33.
    QTest::addColumn<int>("twipp");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    // The instruction ends at 720 + 3735 twips; it is 495 twips high.
    QTest::newRow("small bitmap") << 15 << QSize(40, 30) << QSize(297, 30 + 33 + 12);
    QTest::newRow("wide bitmap") << 15 << QSize(400, 200) << QSize(400, 200 + 33 + 12);
    QTest::newRow("as wide as the label") << 15 << QSize(297, 10) << QSize(297, 10 + 33 + 12);
    // At 12 twips per pixel the fractions are dropped: 4455 / 12 = 371.25 gives 371, and 495 / 12
    // = 41.25 gives 41.
    QTest::newRow("small bitmap, 12 twips") << 12 << QSize(40, 30) << QSize(371, 30 + 41 + 12);
}

void TstForm7::windowFitsPicture()
{
    QFETCH(int, twipp);
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    // Set before the window is built, since its layout is converted from twips with this value.
    ed->doc.Twipp = twipp;
    cvtest::writeBitmap(dir->path(), QStringLiteral("back.bmp"), picture.width(), picture.height());
    ed->menu.background = QStringLiteral("back.bmp");
    Form7 w(*ed);
    QCOMPARE(w.Picture1->size(), picture);
    QCOMPARE(w.size(), client);
    // The whole instruction stays inside the window.
    QVERIFY(w.rect().contains(w.Label1->geometry()));
    // 8 of the 12 extra pixels lie above the labels, which leaves 4 below the instruction.
    QCOMPARE(w.Label1->y(), picture.height() + 8);
    QCOMPARE(w.Label2->y(), picture.height() + 8);
    QCOMPARE(w.Label1->text(),
             QStringLiteral("Just click the area of the picture you would like to set as the text color."));
}

void TstForm7::backgroundNotAvailable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written under name when not empty
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "gone.bmp" << QByteArray()
                             << "The background bitmap \"gone.bmp\" was not found, so there is no "
                                "picture to pick the text color from.";
    QTest::newRow("no name") << "" << QByteArray()
                             << "No background bitmap is set, so there is no picture to pick the "
                                "text color from.";
    // The content starts with the letters BM as a real bitmap does, so finding the file and its
    // first two bytes is not enough to count as readable.
    QTest::newRow("not a bitmap") << "bad.bmp" << QByteArray("BM this is not a bitmap")
                                  << "The background bitmap \"bad.bmp\" could not be read, so there "
                                     "is no picture to pick the text color from.";
    // A name with a path in it gets the same message as a missing file.
    QTest::newRow("not a bare name") << "../x.bmp" << QByteArray()
                                     << "The background bitmap \"../x.bmp\" was not found, so there is "
                                        "no picture to pick the text color from.";
}

void TstForm7::backgroundNotAvailable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (!content.isEmpty())
        cvtest::writeFile(dir->path(), name, content);
    ed->menu.background = name;
    ed->menu.MsgC_R = 3;
    showColorPicker(*ed, nullptr); // returns at once: no window to wait for
    // Comparing the whole list also proves that just one message was shown.
    QCOMPARE(desk->texts(), QStringList{message});
    QCOMPARE(desk->messages[0].style, int(MsgExclamation));
    QCOMPARE(ed->menu.MsgC_R, 3);
    QVERIFY(!ed->doc.Dirty);
}

// With a canvas, the picker and the text area dialog take the background as
// the canvas has it decoded: opening them reads nothing from disk again,
// while a changed bitmap is read afresh.
void TstForm7::usesTheCanvasPicture()
{
    writeTwoColour(QStringLiteral("back.bmp"), QColor(200, 0, 0), QColor(0, 200, 0));
    ed->menu.background = QStringLiteral("back.bmp");
    ed->doc.Twipp = 15;
    Form1 canvas(*ed);
    // Lets the picker reach the canvas through the editor, as it is given nothing else.
    ed->form1 = &canvas;
    canvas.GoForIt3();
    // The count after the canvas has loaded its background is the base for both comparisons below.
    const int reads = canvas.pictureReads();
    QVERIFY(reads >= 1);
    {
        Form7 w(*ed);
        QVERIFY(w.hasPicture());
        // Red sits in the lowest byte, so (200, 0, 0) is plain 200. Blue is in the third byte,
        // which makes (0, 0, 200) equal to 200 * 65536 further down.
        QCOMPARE(w.colorAt(QPoint(5, 5)), qint32(200));
    }
    QCOMPARE(canvas.pictureReads(), reads);
    // The pause and the new width of 61 make the rewritten file differ from the old one in time
    // and size, not just in its pixels.
    QTest::qWait(20);
    writeTwoColour(QStringLiteral("back.bmp"), QColor(0, 0, 200), QColor(0, 200, 0), 61, 40);
    {
        Form7 w(*ed);
        QCOMPARE(w.colorAt(QPoint(5, 5)), qint32(200 * 65536));
    }
    // Exactly one more read: the changed file is decoded once and not again for each use.
    QCOMPARE(canvas.pictureReads(), reads + 1);
    // The canvas is a local and dies at the end of this test, before cleanup destroys the editor.
    ed->form1 = nullptr;
}

QTEST_MAIN(TstForm7)
#include "tst_form7.moc"
