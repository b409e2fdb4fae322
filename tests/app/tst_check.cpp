// "cvmenued --check" as a script or an editor runs it: exit code, and
// findings that point at a file and line.

#include "support/fixtures.h"

#include <QProcess>
#include <QtTest>

using namespace cvtest;

class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args"); // ROOT stands for the CD's root
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        QTest::newRow("CD root given: clean")
            << QStringList{"--check", "--dir", "menu", "--cd-root", "ROOT"} << 0 << "" << "";
        QTest::newRow("program directory as CD root: the file is missing")
            << QStringList{"--check", "--dir", "menu"} << 1
            << "menu/CorvMn.ini:33: error: button 0: the command \"\\docs\\readme.txt\" leads nowhere" << "";
        QTest::newRow("--open names the directory through its menu")
            << QStringList{"--check", "--open", "menu/CorvMn.ini", "--cd-root", "."} << 0 << "" << "";
        QTest::newRow("no such program directory")
            << QStringList{"--check", "--dir", "nowhere"} << 2 << "" << "is not a directory";
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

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
        writeFile(menu, QStringLiteral("CorvMn.ini"),
                  crlf(fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("\\docs\\readme.txt"))
                       + QStringList{QString()}));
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
        writeFile(menu, QStringLiteral("CorvMn.ini"),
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
        const auto built = run(exe);
        QCOMPARE(built.first, 0);
        QCOMPARE(built.second, QString());
    }
};

QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
