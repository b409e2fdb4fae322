// Bitmaps decoded ahead while the editor starts: which files the menu
// names, and that the picture cache takes a decode made ahead only for the
// file as it is now (one changed, replaced or removed since is read again).

#include "support/fixtures.h"
#include "ui/canvas/bitmapprefetch.h"
#include "ui/canvas/picturecache.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include <memory>

using namespace cvtest;

namespace {

// A menu of the given button images over the given background.
void writeMenu(const QString &dir, const QString &background, const QStringList &images)
{
    QStringList l = fixedLines();
    l[3] = background;
    for (const QString &i : images)
        l << record(i, QStringLiteral("http://x/"));
    l << QString();
    writeFile(dir, QStringLiteral("CorvMn.ini"), crlf(l));
}

enum class After { Nothing, Rewritten, Removed, MadeFifo };

} // namespace

Q_DECLARE_METATYPE(After)

class TestBitmapPrefetch : public QObject {
    Q_OBJECT
private slots:
    void pathsOfMenu()
    {
        QTemporaryDir tmp;
        const QString d = tmp.path();
        writeBitmap(d, QStringLiteral("Back.bmp"));
        writeBitmap(d, QStringLiteral("one.bmp"));
        writeBitmap(d, QStringLiteral("two.bmp"));
        // Buttons first, in their order, each file once, as on disk; names
        // not there, not bare or after an empty record are left out.
        writeMenu(d, QStringLiteral("back.BMP"),
                  {QStringLiteral("TWO.bmp"), QStringLiteral("none.bmp"), QStringLiteral("../two.bmp"),
                   QStringLiteral("one.bmp"), QStringLiteral("two.bmp")});
        QCOMPARE(cv::BitmapPrefetch::pathsOfMenu(d, QStringLiteral("corvmn.ini")),
                 QStringList({d + QStringLiteral("/two.bmp"), d + QStringLiteral("/one.bmp"),
                              d + QStringLiteral("/Back.bmp")}));
        QVERIFY(cv::BitmapPrefetch::pathsOfMenu(d, QStringLiteral("other.ini")).isEmpty());
    }

    void cacheTakesOnlyTheFileAsItIs_data()
    {
        QTest::addColumn<After>("after");
        QTest::newRow("unchanged") << After::Nothing;
        QTest::newRow("rewritten, same size") << After::Rewritten;
        QTest::newRow("removed") << After::Removed;
        QTest::newRow("a named pipe in its place") << After::MadeFifo;
    }

    void cacheTakesOnlyTheFileAsItIs()
    {
        QFETCH(After, after);
        QTemporaryDir tmp;
        const QString d = tmp.path();
        const QString a = writeBitmap(d, QStringLiteral("a.bmp"), 40, 30, 0xff0000);
        writeBitmap(d, QStringLiteral("b.bmp"), 40, 30, 0x0000ff);
        writeMenu(d, QStringLiteral("b.bmp"), {QStringLiteral("a.bmp")});
        auto pre = std::make_shared<cv::BitmapPrefetch>(d, QStringLiteral("CorvMn.ini"));
        // The background comes after the button: once it is there, a.bmp
        // has been decoded.
        cv::FileStamp bStamp;
        QVERIFY(cv::regularFileStamp(d + QStringLiteral("/b.bmp"), &bStamp));
        cv::BitmapProbe b;
        QVERIFY(pre->take(d + QStringLiteral("/b.bmp"), bStamp, &b));
        QCOMPARE(b.image.pixel(0, 0), qRgb(0, 0, 255));
        QVERIFY(!pre->take(d + QStringLiteral("/b.bmp"), bStamp, &b)); // given once

        switch (after) {
        case After::Nothing: break;
        case After::Rewritten: writeBitmap(d, QStringLiteral("a.bmp"), 40, 30, 0x00ff00); break;
        case After::Removed: QVERIFY(QFile::remove(a)); break;
        case After::MadeFifo:
            QVERIFY(QFile::remove(a));
            QVERIFY(makeFifo(a));
            break;
        }
        cv::PictureCache cache;
        cache.setPrefetch(pre);
        QPixmap pm;
        QString problem;
        const bool loaded = cache.load(a, &pm, &problem);
        QCOMPARE(loaded, after == After::Nothing || after == After::Rewritten);
        QVERIFY(problem.isEmpty());
        if (loaded)
            QCOMPARE(pm.toImage().pixel(0, 0), after == After::Nothing ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        QCOMPARE(cache.decodes(), loaded ? 1 : 0);
    }

    void damagedFileIsSaidAsTheCacheSaysIt()
    {
        QTemporaryDir tmp;
        const QString d = tmp.path();
        const QString cut = writeFile(d, QStringLiteral("cut.bmp"), pictureBytes(50, 50).left(300));
        writeMenu(d, QStringLiteral("none.bmp"), {QStringLiteral("cut.bmp")});
        cv::PictureCache cache;
        cache.setPrefetch(std::make_shared<cv::BitmapPrefetch>(d, QStringLiteral("CorvMn.ini")));
        QPixmap pm;
        QString problem;
        QVERIFY(!cache.load(cut, &pm, &problem));
        QCOMPARE(problem, cv::probeBitmap(cut).message(QStringLiteral("cut.bmp")));
        QVERIFY(pm.isNull());
    }
};

QTEST_MAIN(TestBitmapPrefetch)
#include "tst_bitmapprefetch.moc"
