// The CD image's plan and write: labels from captions, names a CD cannot
// hold found before anything is written, the CD start-up file placed at the
// root, and a cancelled write that leaves no file.

#include "model/cdimage.h"
#include "support/fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace cvtest;

class TestCdImage : public QObject {
    Q_OBJECT
private slots:
    void labelFromCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("words") << "My Demo Disc" << "MY_DEMO_DISC";
        QTest::newRow("blanks around") << "  Menu  " << "MENU";
        QTest::newRow("digits and underscore kept") << "cd_2 of 3" << "CD_2_OF_3";
        QTest::newRow("accents and signs") << QStringLiteral("Caf\u00e9 & Bar!") << "CAF____BAR_";
        QTest::newRow("outside the plane is one character") << QStringLiteral("a\U0001F600b") << "A_B";
        QTest::newRow("cut at 32") << QString(40, QLatin1Char('x')) << QString(32, QLatin1Char('X'));
        QTest::newRow("empty") << "" << "CDROM";
    }
    void labelFromCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QCOMPARE(cv::volumeLabelFromCaption(caption), label);
        QVERIFY(cv::isValidVolumeLabel(label));
    }

    void namesACdCannotHold_data()
    {
        QTest::addColumn<QStringList>("files"); // below the CD root; the program directory is "menu"
        QTest::addColumn<QString>("named");     // the file the one error names; empty: no error

        const QString n64 = QString(60, QLatin1Char('a')) + QStringLiteral(".txt");
        const QString n65 = QString(61, QLatin1Char('a')) + QStringLiteral(".txt");
        QTest::newRow("64 characters fit") << QStringList{n64} << "";
        QTest::newRow("65 characters") << QStringList{n65} << n65;
        QTest::newRow("long name deep down") << QStringList{"docs/sub/" + n65} << "docs/sub/" + n65;
        QTest::newRow("case clash") << QStringList{"Read.txt", "READ.TXT"} << "Read.txt";
        QTest::newRow("case clash of a file and a directory") << QStringList{"data", "DATA/x.txt"} << "data";
        QTest::newRow("same name in two directories is fine") << QStringList{"a/x.txt", "b/x.txt"} << "";
        QTest::newRow("semicolon") << QStringList{"v;1.txt"} << "v;1.txt";
        QTest::newRow("colon") << QStringList{"a:b.txt"} << "a:b.txt";
        QTest::newRow("question mark") << QStringList{"what?.txt"} << "what?.txt";
        QTest::newRow("control character") << QStringList{"tab\there.txt"} << "tab\there.txt";
        QTest::newRow("outside UCS-2") << QStringList{QStringLiteral("smile\U0001F600.txt")}
                                       << QStringLiteral("smile\U0001F600.txt");
        QTest::newRow("Western letters are fine") << QStringList{QStringLiteral("Caf\u00e9 \u00fcber.txt")} << "";
        QTest::newRow("start-up file clashes with the root's own")
            << QStringList{"menu/autorun.inf", "Autorun.Inf"} << "";
    }
    void namesACdCannotHold()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, named);
        QTemporaryDir tmp;
        QDir root(tmp.path());
        root.mkpath(QStringLiteral("menu"));
        for (const QString &f : files) {
            root.mkpath(QFileInfo(root.filePath(f)).path());
            writeFile(tmp.path(), f, "x");
        }
        const cv::CdImagePlan p =
            cv::planCdImage(root.filePath(QStringLiteral("menu")), tmp.path(), QStringLiteral("L"), QString());
        if (named.isEmpty()) {
            QCOMPARE(p.errors, QStringList());
        } else {
            QCOMPARE(p.errors.size(), 1);
            QVERIFY2(p.errors.first().startsWith(named + QLatin1Char(':')), qPrintable(p.errors.first()));
        }
    }

    void startupFile_data()
    {
        QTest::addColumn<QString>("inProgram"); // the start-up file in the program directory, or empty
        QTest::addColumn<QString>("atRoot");    // already at the CD root, or empty
        QTest::addColumn<bool>("programIsRoot");
        QTest::addColumn<QString>("placed");    // placed at the image's root from the program directory
        QTest::newRow("moved to the root") << "AutoRun.INF" << "" << false << "AutoRun.INF";
        QTest::newRow("root has its own") << "autorun.inf" << "AUTORUN.INF" << false << "";
        QTest::newRow("program directory is the root") << "autorun.inf" << "" << true << "";
        QTest::newRow("none") << "" << "" << false << "";
    }
    void startupFile()
    {
        QFETCH(QString, inProgram);
        QFETCH(QString, atRoot);
        QFETCH(bool, programIsRoot);
        QFETCH(QString, placed);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(QStringLiteral("menu"));
        const QString prog = programIsRoot ? tmp.path() : tmp.filePath(QStringLiteral("menu"));
        if (!inProgram.isEmpty())
            writeFile(prog, inProgram, "[autorun]\r\n");
        if (!atRoot.isEmpty())
            writeFile(tmp.path(), atRoot, "[autorun]\r\n");
        const cv::CdImagePlan p = cv::planCdImage(prog, tmp.path(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        QCOMPARE(QFileInfo(p.startupFile).fileName(), placed);
    }

    void programDirectoryOutsideTheRoot()
    {
        QTemporaryDir a, b;
        const cv::CdImagePlan p = cv::planCdImage(a.path(), b.path(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors.size(), 1);
        QVERIFY(p.errors.first().contains(QLatin1String("does not lie inside the CD root")));
    }

    void badLabelIsAnError()
    {
        QTemporaryDir a;
        const cv::CdImagePlan p = cv::planCdImage(a.path(), QString(), QStringLiteral("lower case"), QString());
        QCOMPARE(p.errors.size(), 1);
        QVERIFY(p.errors.first().contains(QLatin1String("volume label")));
    }

    // A path the Joliet tree cannot hold is left out of it by the image
    // library; the image is refused instead, naming the file.
    void pathTooLongForJoliet()
    {
        QTemporaryDir cd, out;
        const QString rel = QString(40, QLatin1Char('a')) + QLatin1Char('/') + QString(40, QLatin1Char('b'));
        QVERIFY(QDir(cd.path()).mkpath(rel));
        const QString file = rel + QLatin1Char('/') + QString(50, QLatin1Char('c')) + QStringLiteral(".txt");
        writeFile(cd.path(), file, "x");
        writeFile(cd.path(), QStringLiteral("short.txt"), "y");
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList()); // every name fits on its own
        const cv::CdImageResult r = cv::writeCdImage(p, out.filePath(QStringLiteral("cd.iso")));
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(file + QStringLiteral(": the path is longer")), qPrintable(r.error));
        QVERIFY(!r.error.contains(QLatin1String("short.txt")));
        QVERIFY(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // Cancelling at any point leaves neither the image nor its temporary
    // file; a run to the end gives the whole image.
    void cancelLeavesNoFile_data()
    {
        QTest::addColumn<int>("cancelAt"); // progress call that answers false; -1 never
        QTest::newRow("before the first block") << 0;
        QTest::newRow("in the middle") << 3;
        QTest::newRow("not cancelled") << -1;
    }
    void cancelLeavesNoFile()
    {
        QFETCH(int, cancelAt);
        QTemporaryDir cd, out;
        QByteArray big(1 << 20, 'z'); // a megabyte: many progress calls
        writeFile(cd.path(), QStringLiteral("big.bin"), big);
        const cv::CdImagePlan p = cv::planCdImage(cd.path(), QString(), QStringLiteral("L"), QString());
        QCOMPARE(p.errors, QStringList());
        const QString iso = out.filePath(QStringLiteral("cd.iso"));
        int calls = 0;
        qint64 lastTotal = 0, lastDone = 0;
        const cv::CdImageResult r = cv::writeCdImage(p, iso, [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            return calls++ != cancelAt;
        });
        if (cancelAt >= 0) {
            QVERIFY(r.cancelled);
            QVERIFY(!r.ok);
            QVERIFY(calls > cancelAt);
            QVERIFY(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        } else {
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(r.bytes > big.size());
            QCOMPARE(QFileInfo(iso).size(), r.bytes);
            QCOMPARE(lastDone, lastTotal);
            QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"cd.iso"});
        }
    }
};

QTEST_MAIN(TestCdImage)
#include "tst_cdimage.moc"
