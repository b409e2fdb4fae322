// The headless export: `cvmenued --dump NAME --dir DIR`.

#include "support/fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace cvtest;

namespace {

// Runs the program as a separate process and checks its exit code, the JSON on stdout and the
// messages on stderr. Each test first fills a temporary directory with menu files, and with
// bitmaps where the menu is to find them; dump() then starts the program on that directory and
// hands back a Run, which the test compares with what it wrote. The tests share no state, as each
// directory goes away with its test.
struct Run {
    int code = -1;
    QByteArray out, err;
};

Run dump(const QString &dir, const QString &name)
{
    QProcess p;
    // The arguments go to the process as a list, with no shell between, so a name such as
    // ../outside.ini arrives just as the test gave it.
    p.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--dump"), name, QStringLiteral("--dir"), dir});
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

class TestDump : public QObject {
    Q_OBJECT
private slots:
    // When this fails, Qt Test passes over the test functions, so an unset or wrong CV_EXE shows
    // up once and not as a puzzling failure in each of them.
    void initTestCase() { QVERIFY(QFile::exists(qEnvironmentVariable("CV_EXE"))); }
    void printsEveryKey();
    void partialReadAndMessages();
    void notFound_data();
    void notFound();
};

void TestDump::printsEveryKey()
{
    QTemporaryDir tmp;
    writeBitmap(tmp.path(), QStringLiteral("Back.BMP"));
    writeBitmap(tmp.path(), QStringLiteral("b.bmp"));
    QStringList l = fixedLines();
    // The pilcrow carries a line break inside a field that must stay on one line of the file: it
    // has to come out as CR LF in defaultText below.
    l[15] = QStringLiteral("one\u00b6two");
    l[17] = QStringLiteral("True");
    l << record(QStringLiteral("b.bmp"), QStringLiteral("\\x.exe"), QStringLiteral("1"), QStringLiteral("-a"),
                QStringLiteral("d"))
      << QString();
    writeFile(tmp.path(), QStringLiteral("corv_j.ini"), crlf(l));
    // Asked for in capitals while the disk has corv_j.ini, so the lookup must ignore case and the
    // "file" key must give the name on disk.
    const Run r = dump(tmp.path(), QStringLiteral("CORV_J.INI"));
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.isEmpty());
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o.value("file").toString(), QStringLiteral("corv_j.ini"));
    QCOMPARE(o.value("twipp").toInt(), 15);
    QCOMPARE(o.value("caption").toString(), QStringLiteral("My Caption"));
    QCOMPARE(o.value("background").toString(), QStringLiteral("Back.BMP")); // as on disk
    QCOMPARE(o.value("anchor").toArray(), QJsonArray({450, 300}));
    QCOMPARE(o.value("controlArea").toArray(), QJsonArray({7500, 75, 8400, 375}));
    QCOMPARE(o.value("textArea").toArray(), QJsonArray({1500, 4500, 6000, 5250}));
    QCOMPARE(o.value("defaultText").toString(), QStringLiteral("one\r\ntwo"));
    QCOMPARE(o.value("bold").toBool(), true);
    QCOMPARE(o.value("color").toArray(), QJsonArray({255, 128, 0}));
    QCOMPARE(o.value("rate").toString(), QStringLiteral("10"));
    QCOMPARE(o.value("buttonCount").toInt(), 1);
    const QJsonObject b = o.value("buttons").toArray().at(0).toObject();
    QCOMPARE(b.value("image").toString(), QStringLiteral("b.bmp"));
    QCOMPARE(b.value("command").toString(), QStringLiteral("\\x.exe"));
    QCOMPARE(b.value("exit").toInt(), 1);
    QCOMPARE(b.value("argument").toString(), QStringLiteral("-a"));
    QCOMPARE(b.value("description").toString(), QStringLiteral("d"));
    // Checked for presence only, not for their values; k as the message names the key that is
    // missing.
    for (const char *k : {"position", "gap", "orientation", "fontSize", "italic", "underline", "entryAnimation",
                          "imageAnimation", "animateCaption"})
        QVERIFY2(o.contains(QLatin1String(k)), k);
}

void TestDump::partialReadAndMessages()
{
    QTemporaryDir tmp;
    QStringList l = fixedLines();
    // Neither bitmap exists, so each record gives a message. The second also has x where
    // printsEveryKey puts the exit number 1, which ends the read after its image message: two
    // messages, but a count of 1.
    l << record(QStringLiteral("gone.bmp")) << record(QStringLiteral("gone2.bmp"), QString(), QStringLiteral("x"));
    writeFile(tmp.path(), QStringLiteral("corv_p.ini"), crlf(l));
    const Run r = dump(tmp.path(), QStringLiteral("corv_p.ini"));
    QCOMPARE(r.code, 0);
    const QByteArray file = QFile::encodeName(tmp.path()) + "/corv_p.ini: ";
    QCOMPARE(r.err, "cvmenued: " + file + "Button 0 image not found!\ncvmenued: " + file + "Button 1 image not found!\n");
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o.value("buttonCount").toInt(), 1); // the stop keeps the count as it was
}

void TestDump::notFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("absent") << "corv_none.ini";
    QTest::newRow("path outside") << "../outside.ini";
    QTest::newRow("too short") << "a";
}

void TestDump::notFound()
{
    QFETCH(QString, name);
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("prog"));
    // A complete menu one level above prog, so the "path outside" row fails because of where the
    // name leads and not because the file is missing.
    writeFile(root.path(), QStringLiteral("outside.ini"), crlf(fixedLines()));
    const Run r = dump(root.path() + QStringLiteral("/prog"), name);
    QCOMPARE(r.code, 1);
    // The message names the file: as it would be in the program directory,
    // or as typed when it is no bare name.
    const QString shown = name.contains(QLatin1Char('/')) ? name : root.path() + QStringLiteral("/prog/") + name;
    QCOMPARE(r.err, "cvmenued: " + QFile::encodeName(shown) + ": INI File not found.\n");
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestDump)
#include "tst_dump.moc"
