// Names and links of the program directory: a save goes only to a name the
// editor finds again; a save that is refused says why (a link out, a
// directory the user may not write); links are judged by where both sides
// really are (an absolute link into the directory, the directory reached
// through a link or a bind mount); and the CD image leaves out what saves
// cut short left behind, syncing its directory after the rename.

#include "document/editor.h"
#include "model/safefile.h"
#include "model/wholefile.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"
#include "support/program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/mount.h>
#include <unistd.h>

using namespace cv;
using namespace cvtest;

namespace {

// The first part of the message for a refused save; the reason follows it after a "\r". The test
// compares the joined string whole, so a change of wording on either side fails it.
const QString kUnable = QStringLiteral("Unable to write, please check filename entered and try again");

} // namespace

// Each slot builds its own program directory in a QTemporaryDir, so no row depends on what another
// left. The save and link tests drive Editor, FakeDesktop or SafeFile inside this process, while
// the image and check tests run the program named by CV_EXE and judge its exit code and output.
// What the machine lacks, such as root, strace or a permitted bind mount, skips a row and does not
// fail it.
class TestNamesAndLinks : public QObject
{
    Q_OBJECT
private slots:
    void saveName_data();
    void saveName();
    void refusalSaysWhy_data();
    void refusalSaysWhy();
    void linksByResolvedPaths_data();
    void linksByResolvedPaths();
    void imageLeavesLeftoversOut();
    void namesTheCheckCannotShow_data();
    void namesTheCheckCannotShow();
};

void TestNamesAndLinks::saveName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::newRow("one letter") << "a" << "a.ini";
    // The five leading blanks stay and everything after ".ini" goes, so the expected name is "
    // yCorvMn.ini".
    QTest::newRow("random input") << "     yCorvMn.inimailto3,5n" << "     yCorvMn.ini";
    QTest::newRow("a sub-menu without its ending") << "corv_03" << "corv_03.ini";
    // An ending in capitals counts as an ending: the name must not become "CORV_04.INI.ini".
    QTest::newRow("upper-case ending kept") << "CORV_04.INI" << "CORV_04.INI";
    QTest::newRow("a path") << "sub/x.ini" << "";
    QTest::newRow("a drive") << "c:x.ini" << "";
    QTest::newRow("blanks only") << "   " << "";
}

void TestNamesAndLinks::saveName()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir tmp;
    makeProgramDir(tmp.path(), smallMenu());
    // Hidden files are listed too, because a save's temporary file begins with a dot and a refused
    // save must not leave one.
    const QStringList before = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);
    FakeDesktop desk;
    desk.setProgramDir(tmp.path());
    Editor ed(desk);
    ed.doc.AppPath = tmp.path();
    ed.menu = smallMenu();
    const bool saved = ed.saveMenuAs(typed);
    // An empty expected name stands for a refusal, so one column gives both the result and the
    // file name.
    QCOMPARE(saved, !written.isEmpty());
    if (written.isEmpty()) {
        QCOMPARE(desk.texts(), QStringList{kUnable + QStringLiteral("\rA menu file's name is a plain file name in the "
                                                                    "program directory, without \"/\", \"\\\" or \":\".")});
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), before);
        return;
    }
    QVERIFY(QFileInfo::exists(tmp.filePath(written)));
    // The document takes the completed name, not the typed one: after "a" it holds "a.ini".
    QCOMPARE(ed.doc.INIFile, written);
    // The editor's own lookup finds it again, and the menu list shows it.
    ed.doc.INIFile = written;
    // Drops what the save reported, so the texts checked below come from the read alone.
    desk.clear();
    QVERIFY(ed.readMenuFile());
    QVERIFY(!desk.texts().contains(QStringLiteral("INI File not found.")));
    // The pattern is in lower case while one row writes "CORV_04.INI", so the listing has to
    // ignore case and still give the name as it was written.
    QVERIFY(desk.listFiles(QStringLiteral("*.ini")).contains(written));
}

void TestNamesAndLinks::refusalSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the menu is a link out") << "link out"
                                            << "\"CorvMn.ini\" is a link that leads out of the program directory; "
                                               "it is not replaced.";
    QTest::newRow("a writable file in a read-only directory")
        << "read-only directory"
        << "You have no permission to write in the program directory, where a save makes the new file before it "
           "replaces the old one.";
}

// The link row finishes inside its own branch and returns; everything after that branch belongs to
// the read-only directory row.
void TestNamesAndLinks::refusalSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir tmp, elsewhere;
    makeProgramDir(tmp.path(), smallMenu());
    const QString menu = tmp.filePath(QStringLiteral("CorvMn.ini"));
    if (kind == QLatin1String("link out")) {
        const QString target = writeFile(elsewhere.path(), QStringLiteral("menu.ini"), readAll(menu));
        // QFile::link does not replace an existing file, so the menu has to go before the link can
        // take its name.
        QVERIFY(QFile::remove(menu));
        QVERIFY(QFile::link(target, menu));
        FakeDesktop desk;
        desk.setProgramDir(tmp.path());
        QString why;
        // Asks the desktop directly, not through Editor, so the reason comes back without the
        // "Unable to write" part in front.
        QVERIFY(!desk.writeFileWhole(QStringLiteral("CorvMn.ini"), "new", &why));
        QCOMPARE(why, reason);
        // The target began as a copy of the menu, so any write through the link would show as a
        // difference here.
        QCOMPARE(readAll(target), buildMenuText(smallMenu(), 15));
        return;
    }
    // The user "nobody" may write the file but not the directory.
    QVERIFY(QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Others may write the file itself, so a refusal can only come from the directory, which gives
    // them read and search permission but no write.
    QVERIFY(QFile::setPermissions(menu, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther));
    if (::geteuid() != 0)
        QSKIP("needs root, to run the save as the user nobody");
    // The outcome travels back as a number: 0 for a refusal with the right reason, 1 for a write
    // that went through, 2 for a refusal with another reason.
    const int rc = asNobody([&] {
        FakeDesktop desk;
        desk.setProgramDir(tmp.path());
        QString why;
        if (desk.writeFileWhole(QStringLiteral("CorvMn.ini"), "new", &why))
            return 1;
        return why == reason ? 0 : 2;
    });
    QCOMPARE(rc, 0);
    QCOMPARE(readAll(menu), buildMenuText(smallMenu(), 15));
}

void TestNamesAndLinks::linksByResolvedPaths_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("an absolute link into the directory") << "absolute";
    QTest::newRow("the directory through a link to it") << "linked directory";
    QTest::newRow("the directory through a bind mount") << "bind mount";
}

void TestNamesAndLinks::linksByResolvedPaths()
{
    QFETCH(QString, how);
    QTemporaryDir tmp;
    const QString real = tmp.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(real));
    makeProgramDir(real, smallMenu());
    // b1.bmp is an absolute link to the bitmap beside it.
    const QString picture = writeBitmap(real, QStringLiteral("picture.bmp"));
    QVERIFY(QFile::remove(real + QStringLiteral("/b1.bmp")));
    // The link's text names the real directory whatever path the row uses. With the program
    // directory opened as "bound", the target still lies under "real", so comparing path prefixes
    // would call it a link out. For the bind mount even the canonical paths differ, since a mount
    // point is not a symbolic link that resolving would follow.
    QVERIFY(QFile::link(QFileInfo(picture).canonicalFilePath(), real + QStringLiteral("/b1.bmp")));

    QString dir = real;
    bool mounted = false;
    if (how == QLatin1String("linked directory")) {
        dir = tmp.filePath(QStringLiteral("via-link"));
        QVERIFY(QFile::link(real, dir));
    } else if (how == QLatin1String("bind mount")) {
        if (::geteuid() != 0)
            QSKIP("a bind mount needs root");
        dir = tmp.filePath(QStringLiteral("bound"));
        QVERIFY(QDir().mkpath(dir));
        if (::mount(QFile::encodeName(real).constData(), QFile::encodeName(dir).constData(), nullptr, MS_BIND,
                    nullptr)
            != 0)
            QSKIP("bind mounts are not allowed here (no CAP_SYS_ADMIN in this container)");
        // Remembered so that the unmount below runs only for a mount this row made.
        mounted = true;
    }
    // Results are gathered in variables and checked only after the unmount. A failing QVERIFY
    // returns at once, and checking here would skip the unmount and leave the mount in place when
    // the temporary directory is removed.
    SafeFile f;
    const bool opened = f.open(dir + QStringLiteral("/b1.bmp"), -1, dir);
    FakeDesktop desk;
    desk.setProgramDir(dir);
    const QString found = desk.lookup(QStringLiteral("b1.bmp"));
    // A menu saved through the link keeps the link a link.
    Editor ed(desk);
    ed.doc.AppPath = dir;
    ed.menu = smallMenu();
    const bool saved = ed.saveMenuAs(QStringLiteral("CorvMn.ini"));
    if (mounted)
        ::umount(QFile::encodeName(dir).constData());
    QVERIFY2(opened, qPrintable(SafeFile::reason(f.verdict())));
    QCOMPARE(found, QStringLiteral("b1.bmp"));
    QVERIFY(saved);
}

void TestNamesAndLinks::imageLeavesLeftoversOut()
{
    const QString exe = qEnvironmentVariable("CV_EXE");
    if (exe.isEmpty())
        QSKIP("CV_EXE is not set (run through ctest)");
    const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (xorriso.isEmpty() || strace.isEmpty())
        QSKIP("xorriso and strace are needed (scripts/install-deps.sh installs them)");
    QTemporaryDir tmp, out;
    makeProgramDir(tmp.path(), smallMenu());
    // A save killed on the way left this, as a killed editor would.
    writeFile(tmp.path(), QStringLiteral(".CorvMn.ini.cvsave-k1LLed"), QByteArray(5000, 'x'));
    // The trace is matched as text, and strace -y prints resolved paths for descriptors. A
    // temporary directory reached through a link would not match without the canonical form.
    const QString outDir = QFileInfo(out.path()).canonicalFilePath();
    const QString iso = outDir + QStringLiteral("/cd.iso");
    // A sanitizer build's leak check cannot run under ptrace: off for the
    // traced program alone.
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    // The child inherits this process's environment, so the option is set here and put back right
    // after the run, before any check can return. An existing value is kept: "a=1" becomes
    // "a=1:detect_leaks=0", and an empty one becomes just "detect_leaks=0".
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    const Run r = runProgram(tmp.path(), strace,
                             {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=fsync,rename"), exe, QStringLiteral("--publish"), iso,
                              QStringLiteral("--dir"), tmp.path()});
    if (asan.isEmpty())
        qunsetenv("ASAN_OPTIONS");
    else
        qputenv("ASAN_OPTIONS", asan);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QLatin1String("temporary file left by a save")), qPrintable(r.out));
    // The rename of the image, then the sync of its directory.
    const QRegularExpression rename(QStringLiteral("rename\\(.*\"") + QRegularExpression::escape(iso)
                                    + QStringLiteral("\"\\)\\s*= 0"));
    // strace writes its trace to standard error, while the program's own findings are looked for
    // in standard output.
    const QRegularExpressionMatch m = rename.match(r.err);
    QVERIFY2(m.hasMatch(), qPrintable(r.err));
    const QRegularExpression dirSync(QStringLiteral("fsync\\(\\d+<") + QRegularExpression::escape(outDir)
                                     + QStringLiteral(">\\)\\s*= 0"));
    // The search starts where the rename ended, so a directory sync made before the rename does
    // not count.
    QVERIFY2(dirSync.match(r.err, m.capturedEnd()).hasMatch(), qPrintable(r.err));

    QProcess ls;
    ls.start(xorriso, {QStringLiteral("-indev"), iso, QStringLiteral("-lsl"), QStringLiteral("/")});
    QVERIFY(ls.waitForFinished(60000));
    const QString listing = QString::fromLocal8Bit(ls.readAllStandardOutput());
    // Shows that the listing really holds the image's files; an empty listing would pass the next
    // check for nothing.
    QVERIFY2(listing.contains(QLatin1String("CorvMn.ini")), qPrintable(listing));
    QVERIFY2(!listing.contains(QLatin1String("cvsave")), qPrintable(listing));
}

void TestNamesAndLinks::namesTheCheckCannotShow_data()
{
    QTest::addColumn<QByteArray>("name"); // the bytes of the menu file's name
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("why");
    const QString control = QStringLiteral("the file name holds a line break or another control character");
    // The byte 0xe9 opens a three-byte UTF-8 sequence, but a "." follows it, so the name cannot be
    // decoded and the byte is expected as the four characters \xe9.
    QTest::newRow("not UTF-8") << QByteArray("corv_caf\xe9.ini") << "corv_caf\\xe9.ini"
                               << "the file name is not UTF-8 text";
    QTest::newRow("a line break forging a finding")
        << QByteArray("corv_a.ini:1: error: forged\nx.ini") << "corv_a.ini:1: error: forged\\nx.ini" << control;
    QTest::newRow("a carriage return") << QByteArray("corv\rb.ini") << "corv\\rb.ini" << control;
}

void TestNamesAndLinks::namesTheCheckCannotShow()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, why);
    const QString exe = qEnvironmentVariable("CV_EXE");
    if (exe.isEmpty())
        QSKIP("CV_EXE is not set (run through ctest)");
    QTemporaryDir tmp;
    makeProgramDir(tmp.path(), smallMenu());
    {
        // The path is built from bytes and opened with fopen, because a QString could not carry
        // the undecodable byte through unchanged.
        const QByteArray path = QFile::encodeName(tmp.path()) + '/' + name;
        FILE *f = std::fopen(path.constData(), "wb");
        QVERIFY(f);
        // The content is a valid menu, so the name is the only thing wrong with the file.
        const QByteArray menu = buildMenuText(smallMenu(), 15);
        QCOMPARE(std::fwrite(menu.constData(), 1, size_t(menu.size()), f), size_t(menu.size()));
        std::fclose(f);
    }
    const Run r = runProgram(tmp.path(), exe, {QStringLiteral("--check"), QStringLiteral("--dir"), tmp.path()});
    QCOMPARE(r.exitCode, 1);
    // One finding a line, each line one finding: nothing forged.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression finding(QStringLiteral("^[^\\n]+:\\d+: (error|warning): "));
    for (const QString &l : lines)
        QVERIFY2(finding.match(l).hasMatch(), qPrintable(l));
    // The row with "forged" in its name gives exactly one line that mentions it, the finding about
    // the name itself; the other rows give none.
    QCOMPARE(lines.filter(QStringLiteral("forged")).size(), name.contains("forged") ? 1 : 0);
    // Printed raw, the line break would split that name into two lines that both look like
    // findings. Requiring the escaped name directly before ":1: error: " rules this out.
    QVERIFY2(r.out.contains(shown + QStringLiteral(":1: error: ") + why), qPrintable(r.out));

    // The CD image is not made while the check cannot see the file.
    QTemporaryDir out;
    const QString iso = out.path() + QStringLiteral("/cd.iso");
    const Run p = runProgram(tmp.path(), exe,
                             {QStringLiteral("--publish"), iso, QStringLiteral("--dir"), tmp.path()});
    QCOMPARE(p.exitCode, 1);
    QVERIFY(p.out.contains(why));
    // The refusal must leave no image behind, not even a partial one under the final name.
    QVERIFY(!QFileInfo::exists(iso));
}

// The class is declared in a .cpp file, so moc's output has to be included by hand after it;
// without that its meta-object would be undefined at link time.
QTEST_MAIN(TestNamesAndLinks)
#include "tst_namesandlinks.moc"
