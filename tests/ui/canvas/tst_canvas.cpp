// The design canvas on its real widgets: layout, background states, bad
// bitmaps, and the mouse gestures on buttons, text area, control area and
// handles, and the entry animation played by the timer.

#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/canvas/form1.h"
#include "ui/settings/form2.h"

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace cv;

namespace {

constexpr int T = 15;
const unsigned kColors[] = {0xcc2020, 0x20cc20, 0x2020cc, 0xcccc20, 0x20cccc, 0xcc20cc};

// A program directory with a 640 x 480 background and four buttons of
// 120 px width and 30, 40, 50 and 60 px height, laid out on a canvas.
struct Canvas {
    QTemporaryDir dir;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;
    std::unique_ptr<Form1> f;
    QList<int> buttonDialogs;
    int textDialogs = 0;

    explicit Canvas(int n = 4, int align = 0)
    {
        desk.setProgramDir(dir.path());
        desk.screen = QSize(1024, 768);
        desk.twipp = T;
        cvtest::writeBitmap(dir.path(), QStringLiteral("back.bmp"), 640, 480, 0x203040);
        for (int i = 0; i < 4; ++i)
            cvtest::writeBitmap(dir.path(), QStringLiteral("b%1.bmp").arg(i), 120, 30 + 10 * i, kColors[i]);
        ed = std::make_unique<Editor>(desk);
        ed->doc.AppPath = dir.path();
        ed->doc.Twipp = T;
        ed->doc.NoImage = true;
        Menu &m = ed->menu;
        m.background = QStringLiteral("back.bmp");
        m.gap = 10;
        m.AlignVal = align;
        m.anchorLeft = 40 * T;
        m.anchorTop = 60 * T;
        m.buttonCount = n;
        m.DefTextStr = QStringLiteral("Default text");
        m.FTX1 = 1500;
        m.FTY1 = 300;
        m.FTX2 = 4500;
        m.FTY2 = 1200;
        m.MNX1 = 500 * T;
        m.MNY1 = 10 * T;
        m.MNX2 = 560 * T;
        m.MNY2 = 40 * T;
        for (int i = 0; i < 4; ++i) {
            m.buttons[i].ButtImage = QStringLiteral("b%1.bmp").arg(i);
            m.buttons[i].ButtCmd = QStringLiteral("cmd%1.exe").arg(i);
            m.buttons[i].ButtArg = QStringLiteral("arg%1").arg(i);
            m.buttons[i].ButtExit = i % 2;
            m.buttons[i].ButtDesc = i == 1 ? QString() : QStringLiteral("About %1").arg(i);
        }
        f = std::make_unique<Form1>(*ed);
        ed->form1 = f.get();
        f->loadButtonPicture(0, QStringLiteral("b0.bmp"));
        ed->openButtonDialog = [this](int b) { buttonDialogs << b; };
        ed->openTextDialog = [this] { ++textDialogs; };
        f->showDefaultText();
        f->GoForIt3();
    }
    ~Canvas()
    {
        ed->form1 = nullptr;
        f.reset();
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // The colour a button shows.
    unsigned colorOf(int i) const { return f->LButton[i]->picture.toImage().pixel(2, 2) & 0xffffff; }
    QPoint twipsPos(int i) const { return f->LButton[i]->twips.topLeft(); }
};

void hover(QWidget *w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A press, some moves and a release on one element, as the element sees
// them while it holds the mouse. Positions are pixels relative to where
// the element stood at the press.
void drag(QWidget *w, Qt::MouseButton b, Qt::KeyboardModifiers mods, QPoint from, const QList<QPoint> &moves,
          bool followElement = false)
{
    const QPoint origin = w->pos();
    QTest::mousePress(w, b, mods, from);
    QPoint last = from;
    for (const QPoint &m : moves) {
        const QPoint local = followElement ? m - (w->pos() - origin) : m;
        QTest::mouseMove(w, local);
        last = local;
    }
    QTest::mouseRelease(w, b, mods, last);
}

} // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        Canvas c;
        Form1 &f = *c.f;
        QVERIFY(f.isVisible());
        QCOMPARE(f.size(), QSize(640, 480));
        QVERIFY(!c.ed->doc.NoImage);
        QVERIFY(c.ed->doc.Dirty);
        // 30, 40, 50 px high, gap 10: tops 60, 100, 150, 210 px.
        const int tops[] = {60, 100, 150, 210};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(c.ed->menu.buttons[i].left, 40 * T);
            QCOMPARE(c.ed->menu.buttons[i].top, tops[i] * T);
            QCOMPARE(f.LButton[i]->geometry(), QRect(40, tops[i], 120, 30 + 10 * i));
            QVERIFY(f.LButton[i]->isVisible());
            QCOMPARE(c.colorOf(i), kColors[i]);
        }
        QVERIFY(!f.LButton[4]->isVisible());
        QCOMPARE(f.pos(), QPoint(192, 144)); // centred on 1024 x 768
        // Text area and control area in place; handles 5 px, centred on edges.
        QCOMPARE(f.Label1->geometry(), QRect(100, 20, 200, 60));
        QCOMPARE(f.Label1->text, QStringLiteral("Default text"));
        QCOMPARE(f.Handl1[1]->geometry(), QRect(198, 18, 5, 5));
        QCOMPARE(f.HandFill[1]->geometry(), f.Handl1[1]->geometry());
        QCOMPARE(f.MinButt->geometry(), QRect(500, 10, 60, 30));
        QVERIFY(f.Shape2->isVisible());
        QVERIFY(!f.Shape1->isVisible());
        QVERIFY(!f.Handl1[0]->isVisible());
        QCOMPARE(f.Line1[0]->line, QLineF(530 * T, 10 * T, 530 * T, 40 * T));

        // Horizontal, bottom right on an 800 x 600 screen.
        c.ed->menu.AlignVal = 1;
        c.ed->menu.position = 4;
        c.desk.screen = QSize(800, 600);
        f.GoForIt3();
        QCOMPARE(f.pos(), QPoint(160, 120));
        QCOMPARE(f.windowPlace(), QPoint(160, 120));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(c.ed->menu.buttons[i].top, 60 * T);
            QCOMPARE(c.ed->menu.buttons[i].left, (40 + 130 * i) * T);
        }
    }

    void countChanges()
    {
        Canvas c(3);
        c.ed->menu.buttons[3].ButtImage.clear();
        c.ed->menu.buttons[4].ButtImage.clear();
        c.ed->menu.buttonCount = 5;
        c.f->GoForIt3();
        QCOMPARE(c.ed->menu.buttons[3].ButtImage, QStringLiteral("b2.bmp"));
        QCOMPARE(c.ed->menu.buttons[4].ButtImage, QStringLiteral("b2.bmp"));
        QCOMPARE(c.colorOf(4), kColors[2]);
        QVERIFY(c.f->LButton[4]->isVisible());
        // Lowering the count hides buttons and keeps their records and pictures.
        const QPoint laid4(c.ed->menu.buttons[4].left, c.ed->menu.buttons[4].top);
        c.ed->menu.buttonCount = 2;
        c.f->GoForIt3();
        QVERIFY(!c.f->LButton[2]->isVisible());
        QVERIFY(!c.f->LButton[4]->isVisible());
        QCOMPARE(QPoint(c.ed->menu.buttons[4].left, c.ed->menu.buttons[4].top), laid4);
        QCOMPARE(c.ed->menu.buttons[3].ButtImage, QStringLiteral("b2.bmp"));
        QCOMPARE(c.colorOf(4), kColors[2]);
    }

    // NoImage and a background file that goes and comes back.
    void backgroundStates()
    {
        Canvas c;
        Form1 &f = *c.f;
        const QPoint winPos = f.pos();
        QVERIFY(QFile::remove(c.path(QStringLiteral("back.bmp"))));
        c.ed->doc.Dirty = false;
        c.ed->menu.position = 1; // would move the window if the layout went on
        f.GoForIt3();
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f.LButton[i]->isVisible());
        QVERIFY(c.ed->doc.NoImage);
        QVERIFY(!c.ed->doc.Dirty);
        QCOMPARE(f.pos(), winPos);
        QCOMPARE(f.Image1->picture.toImage().pixel(5, 5) & 0xffffff, 0x203040u); // the old picture stays

        // Still missing: the buttons are laid out again over the old picture.
        f.GoForIt3();
        QVERIFY(f.LButton[3]->isVisible());
        QVERIFY(c.ed->doc.NoImage);
        QCOMPARE(f.size(), QSize(640, 480));

        // Back, and of another size: reloaded and the window follows.
        cvtest::writeBitmap(c.dir.path(), QStringLiteral("back.bmp"), 320, 200, 0x405060);
        f.GoForIt3();
        QVERIFY(!c.ed->doc.NoImage);
        QCOMPARE(f.size(), QSize(320, 200));
        QCOMPARE(f.Image1->picture.toImage().pixel(5, 5) & 0xffffff, 0x405060u);

        // A name of three characters or fewer counts as missing.
        cvtest::writeBitmap(c.dir.path(), QStringLiteral("a.b"), 10, 10);
        c.ed->menu.background = QStringLiteral("a.b");
        f.GoForIt3();
        QVERIFY(c.ed->doc.NoImage);
        QVERIFY(!f.LButton[0]->isVisible());
        QVERIFY(c.desk.messages.isEmpty());
    }

    // A canvas whose first layout finds no usable background shows the
    // placeholder at the placeholder's size; one that finds it shows it.
    void firstBackground_data()
    {
        QTest::addColumn<QByteArray>("content"); // of "first.bmp"; empty: no such file
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a bitmap") << QByteArray("GIF89a and then nothing") << false;
        QTest::newRow("a bitmap") << cvtest::pictureBytes(200, 100, "BMP", 0x102030) << true;
    }
    void firstBackground()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, shown);
        Canvas c;
        if (!content.isEmpty())
            cvtest::writeFile(c.dir.path(), QStringLiteral("first.bmp"), content);
        c.ed->form1 = nullptr;
        c.ed->menu.background = QStringLiteral("first.bmp");
        c.ed->doc.NoImage = true;
        Form1 fresh(*c.ed);
        c.ed->form1 = &fresh;
        fresh.GoForIt3();
        const QImage pic = fresh.Image1->picture.toImage();
        QVERIFY(!pic.isNull());
        QCOMPARE(fresh.showsBackground(), shown);
        QCOMPARE(fresh.size(), shown ? QSize(200, 100) : QSize(480, 160));
        QCOMPARE(pic.pixel(3, 3) & 0xffffff, shown ? 0x102030u : 0xecececu);
        c.ed->form1 = c.f.get();
    }

    // A background or button bitmap that cannot be used changes nothing;
    // the layout reports nothing, loading a button's picture (the read, the
    // dialog) says once what is wrong with the file, as the probe has it.
    void badBitmaps_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray() << false << QString();
        QTest::newRow("empty") << QByteArray() << true << QStringLiteral("\"bad.bmp\" is not a BMP bitmap");
        QTest::newRow("not a picture") << QByteArray("BM this is no bitmap at all\r\n", 29) << true
                                       << QStringLiteral("\"bad.bmp\" is not a BMP bitmap");
        // A header that asks for 60000 x 60000 pixels.
        QByteArray bomb("BM", 2);
        bomb += QByteArray::fromHex("36000000000000003600000028000000"
                                    "60ea000060ea0000010018000000000000000000"
                                    "130b0000130b00000000000000000000");
        bomb += QByteArray(64, '\0');
        QTest::newRow("absurd size") << bomb << true
                                     << QStringLiteral("\"bad.bmp\" is 60000 x 60000 pixels, larger than a bitmap may be");
    }
    void badBitmaps()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(QString, says);
        Canvas c;
        Form1 &f = *c.f;
        QFile::remove(c.path(QStringLiteral("bad.bmp")));
        if (exists)
            cvtest::writeFile(c.dir.path(), QStringLiteral("bad.bmp"), content);
        // As a button picture.
        c.ed->menu.buttons[2].ButtImage = QStringLiteral("bad.bmp");
        f.loadButtonPicture(0, QStringLiteral("bad.bmp"));
        f.GoForIt3();
        f.loadButtonPicture(0, QStringLiteral("bad.bmp")); // said once for the file as it is
        if (says.isEmpty()) {
            QVERIFY(c.desk.messages.isEmpty());
        } else {
            QCOMPARE(c.desk.texts().size(), 1);
            QVERIFY2(c.desk.texts().first().startsWith(says), qPrintable(c.desk.texts().first()));
        }
        c.desk.messages.clear();
        QCOMPARE(c.colorOf(0), kColors[0]);
        QCOMPARE(c.colorOf(2), kColors[2]);
        QCOMPARE(f.LButton[2]->size(), QSize(120, 50));
        // As the background.
        c.ed->menu.background = QStringLiteral("bad.bmp");
        c.ed->doc.NoImage = true;
        f.GoForIt3();
        QCOMPARE(f.size(), QSize(640, 480));
        QCOMPARE(f.Image1->picture.toImage().pixel(5, 5) & 0xffffff, 0x203040u);
        QVERIFY(f.LButton[0]->isVisible()); // the layout went on over the old background
        QVERIFY(c.desk.messages.isEmpty());
    }

    // A layout reads from disk only the bitmaps that changed.
    void pictureCache()
    {
        Canvas c;
        Form1 &f = *c.f;
        const int reads = f.pictureReads();
        QVERIFY(reads >= 5);
        c.ed->doc.NoImage = true;
        f.GoForIt3();
        f.GoForIt3();
        QCOMPARE(f.pictureReads(), reads);
        cvtest::writeBitmap(c.dir.path(), QStringLiteral("b1.bmp"), 100, 25, 0x808080);
        QFile file(c.path(QStringLiteral("b1.bmp")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        f.GoForIt3();
        QCOMPARE(f.pictureReads(), reads + 1);
        QCOMPARE(f.LButton[1]->size(), QSize(100, 25));
        QCOMPARE(c.ed->menu.buttons[2].top, (60 + 30 + 10 + 25 + 10) * T);
    }

    // Switching among large backgrounds keeps the cache within its budget,
    // yet never drops what is on screen: a background larger than the
    // whole budget is shown and kept while it is, and let go after.
    void pictureCacheBudget()
    {
        Canvas c;
        Form1 &f = *c.f;
        auto show = [&](const QString &name) {
            c.ed->menu.background = name;
            c.ed->doc.NoImage = true;
            f.GoForIt3();
        };
        const qint64 budget = PictureCache::kBudgetBytes;
        const qint64 each = 2000LL * 1500 * 4;
        for (int i = 0; i < 10; ++i)
            cvtest::writeBitmap(c.dir.path(), QStringLiteral("big%1.bmp").arg(i), 2000, 1500, 0x010101u * unsigned(i));
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 10; ++i) {
                show(QStringLiteral("big%1.bmp").arg(i));
                QCOMPARE(f.size(), QSize(2000, 1500));
                QVERIFY2(f.pictureCacheBytes() <= budget, qPrintable(QString::number(f.pictureCacheBytes())));
                QVERIFY(f.pictureCacheBytes() >= each);
            }
        }
        // Two seen last are still there: switching between them decodes nothing.
        const int reads = f.pictureReads();
        show(QStringLiteral("big8.bmp"));
        show(QStringLiteral("big9.bmp"));
        QCOMPARE(f.pictureReads(), reads);

        // 4200 x 4200 takes more than the budget alone.
        cvtest::writeBitmap(c.dir.path(), QStringLiteral("vast.bmp"), 4200, 4200, 0x405060);
        show(QStringLiteral("vast.bmp"));
        QCOMPARE(f.size(), QSize(4200, 4200));
        QVERIFY(f.pictureCacheBytes() >= 4200LL * 4200 * 4);
        QCOMPARE(f.Image1->picture.toImage().pixel(7, 7) & 0xffffff, 0x405060u);
        show(QStringLiteral("back.bmp"));
        QCOMPARE(f.size(), QSize(640, 480));
        QVERIFY2(f.pictureCacheBytes() <= budget, qPrintable(QString::number(f.pictureCacheBytes())));
    }

    // A background too large for the image reader's default limit is shown.
    void largeBackground()
    {
        Canvas c;
        // A 24-bit bitmap of 5800 x 5800 pixels, the pixel data left as zeros.
        const int w = 5800, h = 5800;
        const qint64 row = (w * 3 + 3) / 4 * 4;
        QByteArray head("BM", 2);
        auto le32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                head += char((v >> (8 * i)) & 0xff);
        };
        auto le16 = [&](quint16 v) {
            head += char(v & 0xff);
            head += char(v >> 8);
        };
        le32(quint32(54 + row * h));
        le32(0);
        le32(54);
        le32(40);
        le32(w);
        le32(h);
        le16(1);
        le16(24);
        le32(0);
        le32(quint32(row * h));
        le32(2835);
        le32(2835);
        le32(0);
        le32(0);
        QFile file(c.path(QStringLiteral("huge.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head);
        QVERIFY(file.resize(54 + row * h));
        file.close();
        c.ed->menu.background = QStringLiteral("huge.bmp");
        c.ed->doc.NoImage = true;
        c.f->GoForIt3();
        QCOMPARE(c.f->size(), QSize(w, h));
        QCOMPARE(c.f->Image1->pictureSize(), QSize(w, h));
    }

    // A background larger than the screen is drawn into the window only
    // where it is on the screen, pixel for pixel; a move draws what it
    // brings on the screen, and a picture of the canvas still has it all.
    void paintsOnlyWhatIsOnScreen()
    {
        Canvas c;
        const QSize big(2400, 1800);
        QImage pattern(big, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                pattern.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) + (y >> 8) * 16) & 255));
        QVERIFY(pattern.save(c.path(QStringLiteral("big.bmp")), "BMP"));
        c.ed->menu.background = QStringLiteral("big.bmp");
        c.ed->doc.NoImage = true;
        c.f->GoForIt3();
        QCOMPARE(c.f->size(), big);
        for (CanvasElement *e : c.f->findChildren<CanvasElement *>())
            if (e != c.f->Image1)
                e->hide(); // only the background shows

        const QRect desk = c.f->screen()->virtualGeometry();
        QVERIFY2(desk.width() < big.width() && desk.height() < big.height(), "the screen must be smaller");
        CanvasElement *back = c.f->Image1;
        auto visible = [&] {
            return QRect(back->mapFromGlobal(desk.topLeft()), desk.size()).intersected(back->rect());
        };
        auto windowImage = [&]() -> QImage {
            QPaintDevice *d = c.f->backingStore() ? c.f->backingStore()->paintDevice() : nullptr;
            return d && d->devType() == QInternal::Image ? *static_cast<QImage *>(d) : QImage();
        };

        for (const QPoint at : {QPoint(100, 50), QPoint(desk.width() - big.width() + 30, desk.height() - big.height() + 20)}) {
            back->pictureDrawn = QRegion();
            c.f->move(at);
            if (!c.f->isVisible()) {
                c.f->show();
                QVERIFY(QTest::qWaitForWindowExposed(c.f.get()));
            }
            QTRY_VERIFY(!back->pictureDrawn.isEmpty());
            QCoreApplication::processEvents();
            const QRect seen = visible();
            QVERIFY(!seen.isEmpty());
            // Nothing off the screen was drawn, and all of what is on it was.
            QCOMPARE(back->pictureDrawn - QRegion(seen), QRegion());
            QCOMPARE(QRegion(seen) - back->pictureDrawn, QRegion());

            const QImage shown = windowImage();
            if (shown.isNull())
                continue; // the platform keeps no image of the window to look at
            const QRect px = seen.translated(back->pos());
            QCOMPARE(shown.copy(px).convertToFormat(QImage::Format_RGB32), pattern.copy(seen));
        }
        // A picture of the whole canvas draws every pixel.
        QCOMPARE(back->grab().toImage().convertToFormat(QImage::Format_RGB32), pattern);
    }

    void inverted()
    {
        Canvas c;
        Form1 &f = *c.f;
        const QRect label = f.Label1->geometry();
        c.ed->menu.FTX2 = 1000; // right of the left edge
        f.TextSize();
        // No text is shown, as on the disc; the frame stays for the handles.
        QVERIFY(f.Label1->geometry().isEmpty());
        QCOMPARE(f.Shape1->geometry(), label);
        QCOMPARE(f.Handl1[2]->twips.topLeft(), QPoint(1000 - 30, 270)); // the handles still go
        const QRect frame = f.Shape2->geometry();
        const QLineF divider = f.Line1[0]->line;
        c.ed->menu.MNY2 = c.ed->menu.MNY1 - 15;
        f.MinSize();
        QCOMPARE(f.Shape2->geometry(), frame);
        QCOMPARE(f.MinButt->geometry(), frame);
        QCOMPARE(f.Line1[0]->line, divider);
        QCOMPARE(f.Handl1[12]->twips.topLeft(), QPoint(560 * T - 30, 10 * T - 15 - 30));
        f.GoForIt3(); // and the layout goes on
        QVERIFY(f.isVisible());
    }

    void busyDoesNothing()
    {
        Canvas c;
        c.ed->doc.busy = true;
        c.ed->doc.Dirty = false;
        c.ed->menu.anchorTop = 0;
        c.f->GoForIt3();
        c.f->ButtAni();
        QVERIFY(!c.ed->doc.Dirty);
        QVERIFY(!c.f->animating());
        QCOMPARE(c.ed->menu.buttons[0].top, 60 * T);
    }

    void showDefaultText()
    {
        Canvas c;
        Menu &m = c.ed->menu;
        m.DefTextStr = QStringLiteral("Two\r\nlines");
        m.fontSize = 14;
        m.bold = true;
        m.italic = true;
        m.underline = true;
        m.MsgC_R = 10;
        m.MsgC_G = 200;
        m.MsgC_B = 30;
        c.f->showDefaultText();
        const QFont font = c.f->Label1->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSizeF(), 14.0);
        QVERIFY(font.bold() && font.italic() && font.underline());
        QCOMPARE(c.f->Label1->color, QColor(10, 200, 30));
        QCOMPARE(c.f->Label1->text, m.DefTextStr);
        QVERIFY(c.f->Label1->isVisible());
    }

    // ---- buttons -----------------------------------------------------------

    void clicks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("left click opens nothing") << Qt::LeftButton << false << 0;
        QTest::newRow("right click opens the dialog") << Qt::RightButton << false << 1;
        QTest::newRow("left double click opens it") << Qt::LeftButton << true << 1;
        QTest::newRow("right double click opens it twice") << Qt::RightButton << true << 2;
    }
    void clicks()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, twice);
        QFETCH(int, dialogs);
        Canvas c;
        c.ed->doc.Dirty = false;
        c.ed->menu.anchorTop = 90 * T; // a click lays the canvas out again
        QWidget *b = c.f->LButton[2];
        QTest::mouseClick(b, button, {}, QPoint(10, 10));
        if (twice) {
            QTest::mouseDClick(b, button, {}, QPoint(10, 10));
            QTest::mouseRelease(b, button, {}, QPoint(10, 10));
        }
        QCOMPARE(c.buttonDialogs, QList<int>(dialogs, 2));
        QCOMPARE(c.f->CurButt, 2);
        QVERIFY(c.ed->doc.Dirty);
        QCOMPARE(c.ed->menu.buttons[0].top, 90 * T);
        QCOMPARE(c.f->MDown, 0);
        QVERIFY(!c.f->MovedIt);
    }

    void groupDrag()
    {
        Canvas c;
        Form1 &f = *c.f;
        QWidget *b = f.LButton[2];
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
        for (int i = 1; i <= 6; ++i) {
            QTest::mouseMove(b, QPoint(10 + 3 * i, 10 + 2 * i));
            QCOMPARE(c.twipsPos(0), QPoint(40 * T, 60 * T));
            QCOMPARE(c.twipsPos(2), QPoint(40 * T, 150 * T));
            QCOMPARE(f.Label1->text, QStringLiteral("Location: X: 40, Y: 60"));
        }
        QTest::mouseMove(b, QPoint(30, 25)); // the seventh: by the whole distance
        for (int i = 0; i < 4; ++i)
            QCOMPARE(c.twipsPos(i), QPoint((40 + 20) * T, (c.ed->menu.buttons[i].top / T + 15) * T));
        QCOMPARE(f.Label1->text, QStringLiteral("Location: X: 60, Y: 75"));
        QCOMPARE(QPoint(c.ed->menu.anchorLeft, c.ed->menu.anchorTop), QPoint(60 * T, 75 * T));
        // The pointer keeps its place on the button.
        QTest::mouseMove(b, QPoint(15, 12));
        QCOMPARE(c.twipsPos(0), QPoint(65 * T, 77 * T));
        c.ed->doc.Dirty = false;
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(15, 12));
        QVERIFY(c.ed->doc.Dirty);
        QVERIFY(c.buttonDialogs.isEmpty());
        const int tops[] = {77, 117, 167, 227};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(c.ed->menu.buttons[i].top, tops[i] * T);
            QCOMPARE(f.LButton[i]->geometry().topLeft(), QPoint(65, tops[i]));
        }
    }

    // Dragging the group far off the canvas and back loses nothing.
    void farOffAndBack()
    {
        Canvas c;
        QWidget *b = c.f->LButton[0];
        QList<QPoint> moves;
        for (int i = 1; i <= 7; ++i)
            moves << QPoint(10, 10);
        moves << QPoint(-20000, 30000) << QPoint(-5000, -9000) << QPoint(10, 10);
        drag(b, Qt::LeftButton, {}, QPoint(10, 10), moves, true);
        QCOMPARE(QPoint(c.ed->menu.anchorLeft, c.ed->menu.anchorTop), QPoint(40 * T, 60 * T));
        QCOMPARE(c.ed->menu.buttons[3].top, 210 * T);
    }

    // A right drag moves the group only after a left press that ended
    // without a click, and then only beyond 16 px.
    void rightDragThreshold()
    {
        Canvas c;
        Form1 &f = *c.f;
        QWidget *b = f.LButton[1];
        // Without that, a right drag moves nothing and opens the dialog.
        QList<QPoint> far;
        for (int i = 0; i < 10; ++i)
            far << QPoint(40 + i, 40);
        drag(b, Qt::RightButton, {}, QPoint(5, 5), far + QList<QPoint>{QPoint(5, 5)});
        QCOMPARE(c.twipsPos(0), QPoint(40 * T, 60 * T));
        QCOMPARE(c.buttonDialogs, QList<int>{1});

        // A left press released off the button leaves MovedIt set.
        drag(b, Qt::LeftButton, {}, QPoint(5, 5), {QPoint(400, 5)});
        QVERIFY(f.MovedIt);
        QTest::mousePress(b, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseMove(b, QPoint(5 + 16, 5));
        QCOMPARE(f.MDown, 2);
        QTest::mouseMove(b, QPoint(5 + 17, 5));
        QCOMPARE(f.MDown, 1);
        for (int i = 0; i < 4; ++i)
            QTest::mouseMove(b, QPoint(22, 5));
        QCOMPARE(c.twipsPos(0), QPoint(40 * T, 60 * T)); // six moves so far
        QTest::mouseMove(b, QPoint(25, 9));
        QCOMPARE(c.twipsPos(0), QPoint(60 * T, 64 * T));
        QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(c.buttonDialogs, QList<int>{1}); // the click only cleared MovedIt
        QCOMPARE(c.ed->menu.anchorLeft, 60 * T);
    }

    void reorder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("targetTopPx"); // pointer y on the canvas
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("markerY");
        // A left press released off the button first leaves MovedIt set.
        QTest::addColumn<bool>("afterLeftPress");
        // Tops 60, 100, 150, 210 px; middles 75, 120, 175, 240.
        QTest::newRow("0 below the middle of 2") << 0 << 180 << QList<int>{1, 2, 0, 3} << (210 - 5) * T << false;
        QTest::newRow("3 above the middle of 0") << 3 << 70 << QList<int>{3, 0, 1, 2} << (60 - 5) * T << false;
        QTest::newRow("1 after the last") << 1 << 400 << QList<int>{0, 2, 3, 1} << (210 + 60 + 5) * T << false;
        QTest::newRow("after a left press released off the button: the group stays")
            << 0 << 180 << QList<int>{1, 2, 0, 3} << (210 - 5) * T << true;
    }
    void reorder()
    {
        QFETCH(int, index);
        QFETCH(int, targetTopPx);
        QFETCH(QList<int>, order);
        QFETCH(int, markerY);
        QFETCH(bool, afterLeftPress);
        Canvas c;
        Form1 &f = *c.f;
        QWidget *b = f.LButton[index];
        const QPoint at = b->pos();
        if (afterLeftPress) {
            drag(b, Qt::LeftButton, {}, QPoint(5, 5), {QPoint(400, 5)});
            QVERIFY(f.MovedIt);
        }
        QTest::mousePress(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
        QVERIFY(f.ReorderIt);
        QVERIFY(f.Line3->isVisible());
        // Eight moves: more than the six after which a left drag moves the group.
        for (int m = 1; m <= 8; ++m)
            QTest::mouseMove(b, QPoint(10, 10 + (targetTopPx - at.y() - 10) * m / 8));
        QCOMPARE(QPoint(c.ed->menu.anchorLeft, c.ed->menu.anchorTop), QPoint(40 * T, 60 * T));
        QCOMPARE(f.Line3->line.y1(), double(markerY));
        QCOMPARE(f.Line3->line.x1(), double((40 - 8) * T));
        QCOMPARE(f.Line2[1]->line, QLineF((160 + 8) * T, markerY - 6 * T, (160 + 8) * T, markerY + 6 * T));
        QCOMPARE(c.twipsPos(index), QPoint(at.x() * T, at.y() * T)); // the button itself stays
        QTest::mouseRelease(b, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, targetTopPx - at.y()));
        QVERIFY(!f.ReorderIt);
        QVERIFY(!f.Line3->isVisible());
        QVERIFY(c.buttonDialogs.isEmpty());
        for (int p = 0; p < 4; ++p) {
            const ButtonRecord &r = c.ed->menu.buttons[p];
            const int o = order[p];
            QCOMPARE(r.ButtCmd, QStringLiteral("cmd%1.exe").arg(o));
            QCOMPARE(r.ButtImage, QStringLiteral("b%1.bmp").arg(o));
            QCOMPARE(r.ButtArg, QStringLiteral("arg%1").arg(o));
            QCOMPARE(r.ButtExit, o % 2);
            QCOMPARE(c.colorOf(p), kColors[o]);
            QCOMPARE(f.LButton[p]->size(), QSize(120, 30 + 10 * o));
        }
        // Hovering over a moved button shows its own text; the next layout
        // puts the buttons of different sizes in their new order.
        const int moved = int(order.indexOf(0));
        hover(f.LButton[moved], QPoint(3, 3));
        QCOMPARE(f.Label1->text, QStringLiteral("About 0"));
        f.GoForIt3();
        int top = 60;
        for (int p = 0; p < 4; ++p) {
            QCOMPARE(c.ed->menu.buttons[p].top, top * T);
            top += 30 + 10 * order[p] + 10;
        }
    }

    void shiftClickKeepsOrder()
    {
        Canvas c;
        QTest::mouseClick(c.f->LButton[1], Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
        for (int p = 0; p < 4; ++p)
            QCOMPARE(c.ed->menu.buttons[p].ButtCmd, QStringLiteral("cmd%1.exe").arg(p));
        QCOMPARE(c.buttonDialogs, QList<int>{1});
    }

    // The text area shows what the player shows under the pointer.
    void hoverPreview()
    {
        Canvas c;
        Form1 &f = *c.f;
        hover(f.LButton[0], QPoint(5, 5));
        QCOMPARE(f.Label1->text, QStringLiteral("About 0"));
        // From a button with a text straight onto the control area: kept.
        hover(f.MinButt, QPoint(5, 5));
        QCOMPARE(f.Label1->text, QStringLiteral("About 0"));
        hover(f.Image1, QPoint(600, 400));
        QCOMPARE(f.Label1->text, QStringLiteral("Default text"));
        hover(f.LButton[1], QPoint(5, 5)); // no descriptive text
        QCOMPARE(f.Label1->text, QStringLiteral("Default text"));
        hover(f.LButton[3], QPoint(5, 5));
        hover(f.Label1, QPoint(5, 5));
        QCOMPARE(f.Label1->text, QStringLiteral("Default text"));
    }

    // ---- text area, control area, handles ---------------------------------

    void textArea()
    {
        Canvas c;
        Form1 &f = *c.f;
        c.ed->doc.Dirty = false;
        // A press selects it: its handles and frame, not the control area's.
        QTest::mouseClick(f.MinButt, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(f.Handl1[8]->isVisible());
        QTest::mousePress(f.Label1, Qt::LeftButton, {}, QPoint(0, 5));
        QVERIFY(f.Handl1[0]->isVisible() && f.HandFill[7]->isVisible() && f.Shape1->isVisible());
        QVERIFY(!f.Handl1[8]->isVisible() && !f.HandFill[15]->isVisible());
        // A drag that starts on the leftmost twip does not move it.
        QTest::mouseMove(f.Label1, QPoint(40, 40));
        QTest::mouseRelease(f.Label1, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(c.ed->menu.FTX1, 1500);
        QCOMPARE(f.Label1->text, QStringLiteral("Default text"));
        QVERIFY(!c.ed->doc.Dirty);

        QTest::mousePress(f.Label1, Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseMove(f.Label1, QPoint(30, 45));
        QCOMPARE(f.Label1->text, QStringLiteral("Location: X: 120, Y: 60"));
        QCOMPARE(f.Label1->geometry(), QRect(120, 60, 200, 60));
        QCOMPARE(f.Handl1[4]->geometry().topLeft(), QPoint(318, 118));
        QTest::mouseMove(f.Label1, QPoint(10, 5)); // relative to where it is now
        QTest::mouseRelease(f.Label1, Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(c.ed->menu.FTX1, 120 * T);
        QCOMPARE(c.ed->menu.FTX2, 320 * T);
        QCOMPARE(c.ed->menu.FTY2, 120 * T);
        QVERIFY(c.ed->doc.Dirty); // a moved text area is a change
        QCOMPARE(c.textDialogs, 0);

        // Right press and release, and a double click, open its dialog.
        QTest::mouseClick(f.Label1, Qt::RightButton, {}, QPoint(10, 5));
        QCOMPARE(c.textDialogs, 1);
        QTest::mouseDClick(f.Label1, Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(f.Label1, Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(c.textDialogs, 2);

        // The background hides every handle and the frame.
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(600, 400));
        for (int i = 0; i < 16; ++i)
            QVERIFY(!f.Handl1[i]->isVisible() && !f.HandFill[i]->isVisible());
        QVERIFY(!f.Shape1->isVisible());
    }

    void controlArea()
    {
        Canvas c;
        Form1 &f = *c.f;
        QTest::mouseClick(f.Label1, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.Shape1->isVisible());
        QTest::mousePress(f.MinButt, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(c.desk.messages.size(), 1);
        QCOMPARE(c.desk.messages[0].style, 0);
        QVERIFY(c.desk.messages[0].text.startsWith(
            QStringLiteral("While this area will not be visible in your final menu, if the User clicks")));
        QVERIFY(c.desk.messages[0].text.endsWith(QStringLiteral("accordingly.")));
        QTest::mouseRelease(f.MinButt, Qt::RightButton, {}, QPoint(5, 5));
        // Selected: its handles, not the text area's; the text frame stays.
        QVERIFY(f.Handl1[11]->isVisible() && !f.Handl1[3]->isVisible() && f.Shape1->isVisible());

        c.ed->doc.Dirty = false;
        drag(f.MinButt, Qt::LeftButton, {}, QPoint(4, 4), {QPoint(14, 24)});
        QCOMPARE(c.ed->menu.MNX1, 510 * T);
        QCOMPARE(c.ed->menu.MNY2, 60 * T);
        QCOMPARE(f.Shape2->geometry(), QRect(510, 30, 60, 30));
        QCOMPARE(f.Line1[1]->line, QLineF(513 * T, 30 * T + 30 * T * 0.66, 538 * T, 30 * T + 30 * T * 0.66));
        QCOMPARE(f.Label1->text, QStringLiteral("Location: X: 510, Y: 30"));
        QVERIFY(c.ed->doc.Dirty);
        QCOMPARE(c.desk.messages.size(), 1);
    }

    // Handle 2 of the text area (1500, 300)-(4500, 1200): an x of 1530 or
    // less leaves the right edge, the vertical movement still moves the top.
    void handleResize()
    {
        Canvas c;
        Form1 &f = *c.f;
        QTest::mouseClick(f.Label1, Qt::LeftButton, {}, QPoint(5, 5));
        QWidget *h = f.Handl1[2]; // at (4470, 270) twips = (298, 18) px
        QCOMPARE(h->pos(), QPoint(298, 18));
        c.ed->doc.Dirty = false;
        QTest::mousePress(h, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(c.ed->doc.Dirty);
        QCOMPARE(f.CapDrag, 2);
        // nx = 4470 + X + 30 = 1530 for X = -2970 (-198 px); ny = 270 + (-10 px) + 30.
        QTest::mouseMove(h, QPoint(-198, -10));
        QCOMPARE(c.ed->menu.FTX2, 4500);
        QCOMPARE(c.ed->menu.FTY1, 150);
        QCOMPARE(f.Label1->text, QStringLiteral("Location: W: 200, H: 70"));
        QCOMPARE(h->pos(), QPoint(298, 8)); // the handle follows the edge
        QTest::mouseMove(h, QPoint(-150, 0));
        QCOMPARE(c.ed->menu.FTX2, 4470 - 150 * T + 30); // now to the right of left + 2 px: moved
        QTest::mouseRelease(h, Qt::LeftButton, {}, QPoint(0, 0));
        QCOMPARE(f.CapDrag, -1);
        // Control-area handles resize the control area.
        QTest::mouseClick(f.MinButt, Qt::LeftButton, {}, QPoint(3, 3));
        QWidget *h12 = f.Handl1[12];
        drag(h12, Qt::LeftButton, {}, QPoint(2, 2), {QPoint(12, 22)});
        // The handle stands 2 px before the corner: the corner goes to the
        // pointer plus 2 px.
        QCOMPARE(c.ed->menu.MNX2, (558 + 12 + 2) * T);
        QCOMPARE(c.ed->menu.MNY2, (38 + 22 + 2) * T);
        QCOMPARE(f.Label1->text, QStringLiteral("Location: W: 72, H: 52"));
    }

    // ---- entry animation ---------------------------------------------------

    void animation_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("glide from top, top down") << 1;
        QTest::newRow("fly in, bottom up") << 12;
        QTest::newRow("spill out, top down") << 6;
        QTest::newRow("no animation") << 0;
    }
    void animation()
    {
        QFETCH(int, entry);
        Canvas c;
        auto *form2 = new Form2(*c.ed);
        c.ed->form2 = form2;
        auto *combo = new QComboBox(form2);
        combo->setObjectName(QStringLiteral("Combo1"));
        Form1 &f = *c.f;
        const QRect label = f.Label1->geometry();
        const QRect frame = f.Shape2->geometry();
        const QPoint win = f.pos();
        c.ed->menu.entryAnim = entry;
        QSignalSpy done(&f, &Form1::animationFinished);
        f.ButtAni();
        if (entry != 0) {
            QVERIFY(f.animating());
            QVERIFY(!combo->isEnabled());
            // Buttons not yet reached wait outside the top-right corner.
            bool parked = false;
            for (int i = 0; i < 4; ++i)
                parked = parked || f.LButton[i]->pos().x() >= f.width();
            QVERIFY(parked);
        }
        QVERIFY(done.count() == 1 || done.wait(10000));
        QVERIFY(!f.animating());
        QVERIFY(combo->isEnabled());
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(c.twipsPos(i), QPoint(c.ed->menu.buttons[i].left, c.ed->menu.buttons[i].top));
            QVERIFY(f.LButton[i]->isVisible());
        }
        QVERIFY(!f.LButton[4]->isVisible());
        QCOMPARE(f.Label1->geometry(), label);
        QCOMPARE(f.Shape2->geometry(), frame);
        QCOMPARE(f.pos(), win);
        QCOMPARE(QPoint(c.ed->menu.anchorLeft, c.ed->menu.anchorTop), QPoint(40 * T, 60 * T));
    }

    // A layout or a press on a button while the preview plays ends it
    // with every button in place.
    void animationInterrupted()
    {
        Canvas c;
        Form1 &f = *c.f;
        c.ed->menu.entryAnim = 3;
        f.ButtAni();
        QVERIFY(f.animating());
        c.ed->menu.anchorLeft = 100 * T;
        f.GoForIt3();
        QVERIFY(!f.animating());
        QCOMPARE(c.twipsPos(3), QPoint(100 * T, 210 * T));
        QTest::qWait(20);
        QCOMPARE(c.twipsPos(3), QPoint(100 * T, 210 * T));

        f.ButtAni();
        QVERIFY(f.animating());
        QTest::mouseClick(f.LButton[0], Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!f.animating());
        QCOMPARE(c.twipsPos(2), QPoint(100 * T, 150 * T));
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
