// One bitmap that is not usable, and what each place says of it: the menu
// check's finding, the editor's message at read, `--render` on stderr with
// exit status 1 and no picture written. All of them say the same words.

#include "model/bitmapprobe.h"
#include "model/doctor.h"
#include "support/editorrig.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cvtest;

namespace {

QByteArray png(int w, int h)
{
    return pictureBytes(w, h, "PNG", 0x800000);
}

QByteArray bmp(int w, int h)
{
    return pictureBytes(w, h, "BMP", 0x000080);
}

enum class Bad { PngRenamed, OverLimit, CutShort, Fifo, LinkOut };

} // namespace

Q_DECLARE_METATYPE(Bad)

class TestPictureRules : public QObject {
    Q_OBJECT
private slots:
    void sameWordsEverywhere_data()
    {
        QTest::addColumn<Bad>("bad");
        QTest::addColumn<bool>("asBackground"); // else as button 1's bitmap
        QTest::addColumn<QString>("says");
        QTest::newRow("png renamed, background") << Bad::PngRenamed << true << "is not a BMP bitmap but a PNG";
        QTest::newRow("png renamed, button") << Bad::PngRenamed << false << "is not a BMP bitmap but a PNG";
        QTest::newRow("15000 x 15000, background") << Bad::OverLimit << true << "is 15000 x 15000 pixels";
        QTest::newRow("15000 x 15000, button") << Bad::OverLimit << false << "is 15000 x 15000 pixels";
        QTest::newRow("cut short, button") << Bad::CutShort << false << "cannot be decoded";
        // The editor's lookups leave a pipe or a link out aside; its read
        // says why, in the same words.
        QTest::newRow("fifo, background") << Bad::Fifo << true << "is a named pipe";
        QTest::newRow("fifo, button") << Bad::Fifo << false << "is a named pipe";
        QTest::newRow("link out, background") << Bad::LinkOut << true << "leads out of the program directory";
        QTest::newRow("link out, button") << Bad::LinkOut << false << "leads out of the program directory";
    }

    void sameWordsEverywhere()
    {
        QFETCH(Bad, bad);
        QFETCH(bool, asBackground);
        QFETCH(QString, says);
        EditorRig rig;
        const QString dir = rig.dir();
        const QString name = QStringLiteral("bad.bmp");
        const QString path = dir + QLatin1Char('/') + name;
        QTemporaryDir outside; // a usable bitmap, but not in the program directory
        switch (bad) {
        case Bad::PngRenamed: writeFile(dir, name, png(40, 30)); break;
        case Bad::OverLimit: writeFile(dir, name, bmpHeaderOnly(15000, 15000)); break;
        case Bad::CutShort: writeFile(dir, name, bmp(50, 50).left(300)); break;
        case Bad::Fifo: QVERIFY(makeFifo(path)); break;
        case Bad::LinkOut:
            QVERIFY(QFile::link(writeFile(outside.path(), QStringLiteral("good.bmp"), bmp(40, 30)), path));
            break;
        }
        writeBitmap(dir, QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(dir, QStringLiteral("butt.bmp"), 60, 20);
        QStringList lines = fixedLines();
        if (asBackground)
            lines[3] = name;
        lines += record(QStringLiteral("butt.bmp"), QStringLiteral("http://x/"));
        lines += record(asBackground ? QStringLiteral("butt.bmp") : name, QStringLiteral("http://y/"));
        lines += QString();
        writeFile(dir, QStringLiteral("CorvMn.ini"), crlf(lines));

        // The one message, as the probe gives it.
        const QString message = cv::probeBitmap(path).message(name);
        QVERIFY2(message.startsWith(QStringLiteral("\"bad.bmp\" ")) && message.contains(says), qPrintable(message));

        // The menu check.
        const QList<cv::Finding> fs = cv::checkMenus(dir, QString(), QLocale::c());
        QCOMPARE(fs.size(), 1);
        QCOMPARE(fs.first().line, asBackground ? 4 : 37);
        QVERIFY2(fs.first().isError() && fs.first().text.endsWith(message), qPrintable(fs.first().text));

        // The editor's read, with its canvas.
        rig.ed.doc.INIFile = QStringLiteral("CorvMn.ini");
        rig.ed.doc.Twipp = 15;
        QVERIFY(rig.ed.readMenuFile());
        rig.ed.doc.busy = false;
        rig.ed.doc.NoImage = true;
        rig.canvas->GoForIt3();
        QCOMPARE(rig.desk.texts(), QStringList{message});
        QCOMPARE(rig.canvas->showsBackground(), !asBackground);

        // --render as a process: returns, says it, fails, writes nothing.
        const QString exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
        QProcess p;
        const QString out = dir + QStringLiteral("/out.png");
        p.start(exe, {QStringLiteral("--render"), QStringLiteral("CorvMn.ini"), out, QStringLiteral("--dir"), dir});
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("--render did not return");
        }
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TestPictureRules)
#include "tst_picturerules.moc"
