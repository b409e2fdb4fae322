// "cvmenued --check" as a script or an editor runs it: exit code, and
// findings that point at a file and line.

#include "support/fixtures.h"
#include "support/hostilecd.h"

#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace cvtest;

Q_DECLARE_METATYPE(cvtest::HostileRow)

class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args"); // ROOT stands for the CD's root
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("other"); // a further copy of the menu under this name
        QTest::addColumn<QString>("command"); // of its button, when not the file on the CD

        QTest::newRow("CD root given: clean")
            << QStringList{"--check", "--dir", "menu", "--cd-root", "ROOT"} << 0 << "" << "" << "" << "";
        QTest::newRow("program directory as CD root: the file is missing")
            << QStringList{"--check", "--dir", "menu"} << 1
            << "menu/CorvMn.ini:33: error: button 0: the command \"\\docs\\readme.txt\" leads nowhere" << ""
            << "" << "";
        QTest::newRow("--open names the directory through its menu")
            << QStringList{"--check", "--open", "menu/CorvMn.ini", "--cd-root", "."} << 0 << "" << "" << "" << "";
        QTest::newRow("no such program directory")
            << QStringList{"--check", "--dir", "nowhere"} << 2 << "" << "is not a directory" << "" << "";
        // The name is printed as it is, whatever it holds.
        QTest::newRow("a menu whose name holds %1")
            << QStringList{"--check", "--dir", "menu", "--cd-root", "ROOT"} << 0
            << "menu/corv%1.ini:1: warning: no button leads to this menu: it cannot be reached from CorvMn.ini\n"
            << "" << "corv%1.ini" << "";
        // A zero byte in the menu's command does not cut its line short,
        // and is printed escaped.
        const QString zero = QStringLiteral("\\a") + QChar(0) + QStringLiteral("b.exe");
        QTest::newRow("command holding a zero byte")
            << QStringList{"--check", "--dir", "menu", "--cd-root", "ROOT"} << 1
            << QStringLiteral("menu/CorvMn.ini:33: error: button 0: the command \"\\a\\x00b.exe\" leads nowhere: ") << ""
            << "" << zero;
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, other);
        QFETCH(QString, command);

        const QString exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");

        QTemporaryDir tmp;
        const QString menu = tmp.path() + QStringLiteral("/menu");
        QDir().mkpath(menu);
        QDir().mkpath(tmp.path() + QStringLiteral("/docs"));
        writeFile(tmp.path() + QStringLiteral("/docs"), QStringLiteral("README.TXT"), "x");
        writeBitmap(menu, QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(menu, QStringLiteral("butt.bmp"), 100, 40);
        writeFile(menu, cv::kStartMenu,
                  crlf(fixedLines()
                       + record(QStringLiteral("butt.bmp"),
                                command.isEmpty() ? QStringLiteral("\\docs\\readme.txt") : command)
                       + QStringList{QString()}));
        if (!other.isEmpty())
            QVERIFY(QFile::copy(menu + QLatin1Char('/') + cv::kStartMenu, menu + QLatin1Char('/') + other));
        args.replaceInStrings(QStringLiteral("ROOT"), tmp.path());

        QProcess p;
        p.setWorkingDirectory(tmp.path());
        p.start(exe, args);
        QVERIFY(p.waitForFinished(30000));
        const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        if (out.isEmpty())
            QCOMPARE(stdOut, QString());
        else
            QVERIFY2(stdOut.startsWith(out) && stdOut.count(QLatin1Char('\n')) == 1, qPrintable(stdOut));
        if (err.isEmpty())
            QCOMPARE(stdErr, QString());
        else
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    }

    // The program returns on whatever stands in a file's place (a pipe
    // once made it wait for ever), with the error and its exit status.
    void hostileFiles_data()
    {
        QTest::addColumn<HostileRow>("row");
        for (const HostileRow &r : hostileRows())
            QTest::newRow(qPrintable(r.name)) << r;
    }
    void hostileFiles()
    {
        QFETCH(HostileRow, row);
        const QString exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
        HostileCd cd;
        cd.replace(row.kind, row.role);
        QProcess p;
        p.setWorkingDirectory(cd.dir);
        if (row.kind == Hostile::Unreadable && ::geteuid() == 0) {
            // Root reads everything: the program runs as a user the mode
            // applies to (and may run the copy in the build tree).
            p.setChildProcessModifier([] {
                const struct passwd *pw = ::getpwnam("nobody");
                if (::setgroups(0, nullptr) != 0 || ::setgid(pw ? pw->pw_gid : 65534) != 0
                    || ::setuid(pw ? pw->pw_uid : 65534) != 0)
                    ::_exit(99);
            });
        }
        p.start(exe, {QStringLiteral("--check"), QStringLiteral("--dir"), cd.dir, QStringLiteral("--cd-root"), cd.root});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("--check did not return within 10 s");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QList<QPair<QString, QString>> got;
        const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &l : lines) {
            // FILE:LINE: severity: text
            const int third = int(l.indexOf(QStringLiteral(": "), l.indexOf(QStringLiteral(": ")) + 2));
            got.append({l.left(third), l.mid(third + 2)});
        }
        const QString wrong = unexpected(got, row);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(p.exitCode(), row.where.isEmpty() ? 0 : 1);
    }

    // An installed program (share/cvmenued beside its bin) works on the
    // current directory; one run from its build directory keeps its own.
    void installedProgramUsesCurrentDirectory()
    {
        const QString exe = qEnvironmentVariable("CV_EXE");
        if (exe.isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
        QTemporaryDir tmp;
        const QString menu = tmp.path() + QStringLiteral("/menu");
        QDir().mkpath(menu);
        writeBitmap(menu, QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(menu, QStringLiteral("butt.bmp"), 100, 40);
        writeFile(menu, cv::kStartMenu,
                  crlf(fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("\\gone.exe"))
                       + QStringList{QString()}));
        QDir().mkpath(tmp.path() + QStringLiteral("/usr/bin"));
        QDir().mkpath(tmp.path() + QStringLiteral("/usr/share/cvmenued"));
        const QString installed = tmp.path() + QStringLiteral("/usr/bin/cvmenued");
        QVERIFY(QFile::copy(exe, installed));

        auto run = [&](const QString &program) {
            QProcess p;
            p.setWorkingDirectory(menu);
            p.start(program, {QStringLiteral("--check")});
            p.waitForFinished(30000);
            return qMakePair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()));
        };
        const auto inst = run(installed);
        QCOMPARE(inst.first, 1);
        QVERIFY2(inst.second.startsWith(QStringLiteral("CorvMn.ini:33: error: button 0: the command \"\\gone.exe\"")),
                 qPrintable(inst.second));
        // The build directory holds no menus at all: its own check finds no
        // start menu there, and nothing of the current directory's.
        const auto built = run(exe);
        QCOMPARE(built.first, 1);
        QVERIFY2(built.second.contains(QStringLiteral("CorvMn.ini:1: error: the start menu is missing"))
                     && !built.second.contains(QStringLiteral("gone.exe")),
                 qPrintable(built.second));
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
