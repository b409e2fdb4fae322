// The temporary files of saves: one name pattern, and what a save cut
// short by a kill left behind is removed by the next start and the next
// save (never a file another write still holds, nor one made since this
// editor started), and --check warns of it. A save syncs the directory
// after its rename, so that the rename itself survives a power cut.

#include "app/startup.h"
#include "document/editor.h"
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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cv;
using namespace cvtest;

namespace {

// Sets the file's times an hour back: made by an editor before this one.
bool makeOld(const QString &path)
{
    const timespec t[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0) == 0;
}

} // namespace

class TestLeftovers : public QObject
{
    Q_OBJECT
private slots:
    void pattern_data();
    void pattern();
    void cleanedUp_data();
    void cleanedUp();
    void checkWarns();
    void saveSyncsDirectory();
};

void TestLeftovers::pattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("a save's") << ".CorvMn.ini.cvsave-a1B2c3" << true;
    QTest::newRow("of a bitmap") << ".back.bmp.cvsave-ZZZZZZ" << true;
    QTest::newRow("an author's backup") << "CorvMn.ini.backup" << false;
    QTest::newRow("not hidden") << "CorvMn.ini.cvsave-a1B2c3" << false;
    QTest::newRow("five characters") << ".CorvMn.ini.cvsave-a1B2c" << false;
    QTest::newRow("seven characters") << ".CorvMn.ini.cvsave-a1B2c3d" << false;
    QTest::newRow("no name before") << "..cvsave-a1B2c3" << false;
}

void TestLeftovers::pattern()
{
    QFETCH(QString, name);
    QFETCH(bool, leftover);
    QCOMPARE(isSaveLeftover(name), leftover);
}

void TestLeftovers::cleanedUp_data()
{
    QTest::addColumn<QString>("when"); // start, save
    QTest::addColumn<QString>("kind"); // old, new, held, directory, other name
    QTest::addColumn<bool>("removed");
    for (const char *when : {"start", "save"}) {
        QTest::addRow("%s: left by a killed editor", when) << when << "old" << true;
        QTest::addRow("%s: made since this editor started", when) << when << "new" << false;
        QTest::addRow("%s: held by a write going on", when) << when << "held" << false;
        QTest::addRow("%s: a directory of that name", when) << when << "directory" << false;
        QTest::addRow("%s: an author's file of a similar name", when) << when << "other name" << false;
    }
}

void TestLeftovers::cleanedUp()
{
    QFETCH(QString, when);
    QFETCH(QString, kind);
    QFETCH(bool, removed);

    QTemporaryDir tmp;
    const QString dir = tmp.path();
    makeProgramDir(dir, smallMenu());
    const QString name = kind == QLatin1String("other name") ? QStringLiteral("CorvMn.ini.cvsave-a1B2c3")
                                                            : QStringLiteral(".CorvMn.ini.cvsave-a1B2c3");
    const QString path = dir + QLatin1Char('/') + name;
    const QByteArray part(3000, 'x'); // the start of a menu, cut short
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir(dir).mkdir(name));
    else
        writeFile(dir, name, part);
    if (kind != QLatin1String("new"))
        QVERIFY(makeOld(path));
    int held = -1;
    if (kind == QLatin1String("held")) {
        held = ::open(QFile::encodeName(path).constData(), O_RDWR);
        QVERIFY(held >= 0);
        QVERIFY(::flock(held, LOCK_EX | LOCK_NB) == 0);
    }

    FakeDesktop desk;
    Editor ed(desk);
    if (when == QLatin1String("start")) {
        StartOptions o;
        o.programDir = dir;
        QVERIFY(startup(ed, o));
    } else {
        desk.setProgramDir(dir);
        ed.doc.AppPath = dir;
        ed.menu = smallMenu();
        QVERIFY(ed.saveMenuAs(QStringLiteral("corv_02.ini")));
    }
    QCOMPARE(!QFileInfo::exists(path), removed);
    if (held >= 0)
        ::close(held);
    // The menu itself is never touched by the clean-up.
    QCOMPARE(readAll(dir + QStringLiteral("/CorvMn.ini")), buildMenuText(smallMenu(), 15));
}

void TestLeftovers::checkWarns()
{
    const QString exe = qEnvironmentVariable("CV_EXE");
    if (exe.isEmpty())
        QSKIP("CV_EXE is not set (run through ctest)");
    QTemporaryDir tmp;
    makeProgramDir(tmp.path(), smallMenu());
    writeFile(tmp.path(), QStringLiteral(".CorvMn.ini.cvsave-Qw3rTy"), QByteArray(100, 'x'));
    const Run r = runProgram(tmp.path(), exe, {QStringLiteral("--check"), QStringLiteral("--dir"), tmp.path()});
    QCOMPARE(r.exitCode, 0); // a warning, not an error
    QVERIFY2(r.out.contains(QStringLiteral(".CorvMn.ini.cvsave-Qw3rTy:1: warning: a temporary file left by a save "
                                           "that did not finish")),
             qPrintable(r.out));
    // The check only looks: the file is still there.
    QVERIFY(QFileInfo::exists(tmp.path() + QStringLiteral("/.CorvMn.ini.cvsave-Qw3rTy")));
}

// The save of a real editor process, as the kernel sees it: the data sync
// of the temporary file (named by the pattern), the rename over the menu,
// then the sync of the directory that holds both names.
void TestLeftovers::saveSyncsDirectory()
{
    const QString helper = qEnvironmentVariable("CV_SAVE_HELPER");
    if (helper.isEmpty())
        QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir tmp;
    makeProgramDir(tmp.path(), smallMenu());
    const QString dir = QFileInfo(tmp.path()).canonicalFilePath();
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // A sanitizer build's leak check cannot run under ptrace.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"),
                     QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"),
                     helper, QStringLiteral("--once"), dir, QStringLiteral("save")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString trace = QString::fromLocal8Bit(p.readAllStandardError());
    if (trace.contains(QLatin1String("PTRACE_TRACEME")) || trace.contains(QLatin1String("Operation not permitted")))
        QSKIP("strace may not trace here");
    QVERIFY2(out.contains(QLatin1String("saved 1")), qPrintable(out + trace));

    const QString tempRe = QRegularExpression::escape(dir) + QStringLiteral("/(\\.CorvMn\\.ini\\.cvsave-[A-Za-z0-9]{6})");
    const QRegularExpression dataSync(QStringLiteral("fdatasync\\(\\d+<") + tempRe + QStringLiteral(">\\)\\s*= 0"));
    const QRegularExpression rename(QStringLiteral("rename\\w*\\(.*") + tempRe + QStringLiteral(".*CorvMn\\.ini\"?.*= 0"));
    const QRegularExpression dirSync(QStringLiteral("fsync\\(\\d+<") + QRegularExpression::escape(dir)
                                     + QStringLiteral(">\\)\\s*= 0"));
    const QRegularExpressionMatch d = dataSync.match(trace);
    QVERIFY2(d.hasMatch(), qPrintable(trace));
    QVERIFY(isSaveLeftover(d.captured(1)));
    const QRegularExpressionMatch r = rename.match(trace, d.capturedEnd());
    QVERIFY2(r.hasMatch(), qPrintable(trace));
    QVERIFY2(dirSync.match(trace, r.capturedEnd()).hasMatch(), qPrintable(trace));
    // Nothing of the save is left beside the menu.
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!isSaveLeftover(n), qPrintable(n));
}

QTEST_MAIN(TestLeftovers)
#include "tst_leftovers.moc"
