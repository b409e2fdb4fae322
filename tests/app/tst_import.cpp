// "cvmenued --import" as an author runs it: the names written on stdout,
// each skipped file with its reason on stderr, the exit code, and a write
// that the file system refuses.

#include "support/fixtures.h"
#include "support/pictures.h"
#include "support/program.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtTest>

using namespace cvtest;

// Runs the real program on pictures made in a temporary directory, then compares its exit code,
// stdout, stderr and the bitmaps left in the program directory with what the test expects. The
// three tests are driven by tables: a _data() function supplies the rows, and the function of the
// same name builds the input afresh for each row, calls runProgram() and checks the Run it gets
// back. Since each row has its own directory, rows can be added or reordered without affecting one
// another.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each row, so without CV_EXE the rows are reported as skipped, not
    // failed.
    void init()
    {
        if (qEnvironmentVariable("CV_EXE").isEmpty())
            QSKIP("CV_EXE names the program; ctest sets it");
    }

    void commandLine_data()
    {
        // The rows pin down three exit codes: 0 when each file was imported, 1 when at least one
        // was skipped though others may have been written, and 2 when the command line itself is
        // refused and nothing is imported. Paths in args are relative to the row's temporary
        // directory.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("err"); // each must appear on stderr, in this order
        QTest::addColumn<QStringList>("bitmaps"); // the program directory afterwards

        QTest::newRow("two pictures")
            << QStringList{"--import", "in/a.png", "in/b c.jpg", "--dir", "prog"} << 0 << "a.bmp\nb c.bmp\n"
            << QStringList{} << QStringList{"a.bmp", "b c.bmp", "old.bmp"};
        QTest::newRow("one not a picture, the other still written")
            << QStringList{"--import", "in/notes.txt", "in/a.png", "--dir", "prog"} << 1 << "a.bmp\n"
            << QStringList{"notes.txt is not a picture"} << QStringList{"a.bmp", "old.bmp"};
        QTest::newRow("existing name skipped")
            << QStringList{"--import", "in/old.png", "--dir", "prog"} << 1 << ""
            << QStringList{"old.bmp is already in the program directory"} << QStringList{"old.bmp"};
        QTest::newRow("existing name replaced with --force")
            << QStringList{"--import", "in/old.png", "--force", "--dir", "prog"} << 0 << "old.bmp\n"
            << QStringList{} << QStringList{"old.bmp"};
        QTest::newRow("missing file")
            << QStringList{"--import", "in/none.png", "--dir", "prog"} << 1 << ""
            << QStringList{"none.png does not exist"} << QStringList{"old.bmp"};
        // The files are imported on every core; what is printed and written
        // is what importing them one after another gives.
        QTest::newRow("many files, in the order given")
            << QStringList{"--import", "in/a.png", "in/notes.txt", "in/b c.jpg", "in/none.png", "in/old.png",
                           "in/a.png", "--dir", "prog"}
            << 1 << "a.bmp\nb c.bmp\n"
            << QStringList{"notes.txt is not a picture", "none.png does not exist",
                           "old.bmp is already in the program directory", "a.bmp is already in the program directory"}
            << QStringList{"a.bmp", "b c.bmp", "old.bmp"};
        // One line is printed for each import, not for each resulting file: old.png is given
        // twice, so old.bmp appears twice on stdout and once in the directory.
        QTest::newRow("one name twice, replaced with --force")
            << QStringList{"--import", "in/old.png", "in/a.png", "in/old.png", "--force", "--dir", "prog"} << 0
            << "old.bmp\na.bmp\nold.bmp\n" << QStringList{} << QStringList{"a.bmp", "old.bmp"};
        QTest::newRow("bad matte")
            << QStringList{"--import", "in/a.png", "--matte", "red", "--dir", "prog"} << 2 << ""
            << QStringList{"#RRGGBB"} << QStringList{"old.bmp"};
        QTest::newRow("nothing to import")
            << QStringList{"--import", "--dir", "prog"} << 2 << "" << QStringList{"usage"}
            << QStringList{"old.bmp"};
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QStringList, err);
        QFETCH(QStringList, bitmaps);

        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(QStringLiteral("in"));
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        const QString in = tmp.filePath(QStringLiteral("in"));
        // The new pictures are 5 x 3 and the bitmap already in prog is 2 x 2, so the size alone
        // tells at the end whether old.bmp was replaced.
        QImage pic(5, 3, QImage::Format_RGB32);
        pic.fill(qRgb(10, 200, 30));
        QVERIFY(pic.save(in + QStringLiteral("/a.png"), "PNG"));
        QVERIFY(pic.save(in + QStringLiteral("/b c.jpg"), "JPEG"));
        QVERIFY(pic.save(in + QStringLiteral("/old.png"), "PNG"));
        writeFile(in, QStringLiteral("notes.txt"), "words\n");
        const QString old = writeBitmap(tmp.filePath(QStringLiteral("prog")), QStringLiteral("old.bmp"), 2, 2);

        const Run r = runProgram(tmp.path(), qEnvironmentVariable("CV_EXE"), args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        // Each search starts behind the previous match, so the messages must come in the order of
        // the list. Other text on stderr is let through, and an empty list checks nothing.
        qsizetype at = 0;
        for (const QString &e : err) {
            at = r.err.indexOf(e, at);
            QVERIFY2(at >= 0, qPrintable(r.err));
            at += e.size();
        }
        QDir prog(tmp.filePath(QStringLiteral("prog")));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would fail
        // the row. QDir sorts by name, so a row must give its bitmaps in that order, not in the
        // order of import.
        QCOMPARE(prog.entryList(QDir::Files | QDir::Hidden), bitmaps);
        const bool replaced = args.contains(QStringLiteral("--force"));
        // This holds because both rows with --force also import old.png; a row with --force that
        // leaves old.png out would need another rule here.
        QCOMPARE(QImage(old).size(), replaced ? QSize(5, 3) : QSize(2, 2));
    }

    // Pictures as the author sees them: a phone photo upright, a large
    // photo within the bitmap limits, a footer-less TGA; a cut JPEG is
    // refused, and the image readers' own warnings stay off stderr.
    void picturesAsTheAuthorSeesThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size"); // empty: refused
        QTest::addColumn<QString>("err");
        QTest::newRow("photo turned a quarter") << "photo.jpg" << QSize(160, 240) << "";
        QTest::newRow("7000 x 5000 photo") << "large.jpg" << QSize(7000, 5000) << "";
        QTest::newRow("tga without footer") << "plain.tga" << QSize(30, 20) << "";
        // A default QSize is -1 x -1 and so not valid, which sends the test into its refusal
        // branch. The err column is compared only there.
        QTest::newRow("jpeg cut in half") << "cut.jpg" << QSize()
                                          << "cut.jpg is damaged: only part of the picture can be read";
    }
    void picturesAsTheAuthorSeesThem()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QString, err);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QByteArray bytes;
        if (file == QLatin1String("photo.jpg")) {
            // Stored as 240 x 160 with an orientation that turns it a quarter, so the bitmap has
            // to measure 160 x 240. An import that ignored the orientation would give 240 x 160.
            bytes = jpegWithOrientation(quarters(240, 160), 6);
        } else if (file == QLatin1String("large.jpg")) {
            // Saved straight to its place; bytes stays empty, and the check below then keeps
            // writeFile() from replacing the photo with an empty file.
            QImage big(7000, 5000, QImage::Format_RGB32);
            big.fill(qRgb(90, 140, 30));
            QVERIFY(big.save(tmp.filePath(file), "JPEG"));
        } else if (file == QLatin1String("plain.tga")) {
            bytes = plainTga(quarters(30, 20), false);
        } else {
            const QByteArray whole = jpegWithOrientation(quarters(480, 320), 1);
            // The first half keeps the start of the JPEG, so the file is still recognised as a
            // picture and must be reported as damaged.
            bytes = whole.left(whole.size() / 2);
        }
        if (!bytes.isEmpty())
            writeFile(tmp.path(), file, bytes);
        const Run r = runProgram(tmp.path(), qEnvironmentVariable("CV_EXE"), {"--import", file, "--dir", "prog"});
        // Checked for accepted and refused pictures alike: qt.gui.imageio is the logging category
        // under which Qt's image readers print their warnings.
        QVERIFY2(!r.err.contains(QLatin1String("qt.gui.imageio")), qPrintable(r.err));
        const QString bmp = tmp.filePath(QStringLiteral("prog/") + QFileInfo(file).completeBaseName() + QStringLiteral(".bmp"));
        if (size.isValid()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // QImageReader takes the size from the header, so the 7000 x 5000 bitmap need not be
            // decoded just to be measured.
            QCOMPARE(QImageReader(bmp).size(), size);
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(err), qPrintable(r.err));
            QVERIFY(QDir(tmp.filePath(QStringLiteral("prog"))).isEmpty());
        }
    }

    // A file system that refuses the write (here the file size limit, as a
    // full disk would) leaves neither the bitmap nor a piece of it: also when
    // the kernel stores part of a write before it refuses the rest.
    void refusedWriteLeavesNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("limit");
        QTest::newRow("36 kB bitmap, 8 kB allowed") << QSize(120, 100) << 8192;
        // At three bytes a pixel, 8 pixels make a row of 24 bytes; 6 rows are 144, and 54 bytes of
        // headers bring the file to 198. The limit of 100 therefore falls inside the pixel data,
        // after the headers. A new row needs a limit below its bitmap's size, or the import
        // succeeds.
        QTest::newRow("198 byte bitmap, 100 bytes allowed") << QSize(8, 6) << 100;
    }
    void refusedWriteLeavesNothing()
    {
        QFETCH(QSize, size);
        QFETCH(int, limit);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QImage pic(size, QImage::Format_RGB32);
        pic.fill(qRgb(1, 2, 3));
        QVERIFY(pic.save(tmp.filePath(QStringLiteral("big.png")), "PNG"));

        const QString exe = qEnvironmentVariable("CV_EXE");
        // The limit is handed to runProgram() for this run only; the PNG was saved before it, by
        // the test's own process.
        const Run r = runProgram(tmp.path(), exe, {"--import", "big.png", "--dir", "prog"}, rlim_t(limit));
        QCOMPARE(r.exitCode, 1);
        // Names on stdout stand for bitmaps written, so a refused write must print none.
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(QLatin1String("big.bmp cannot be written: The file is larger than this program may write.")),
                 qPrintable(r.err));
        QVERIFY(QDir(tmp.filePath(QStringLiteral("prog"))).isEmpty());

        // The same import without the limit works.
        const Run ok = runProgram(tmp.path(), exe, {"--import", "big.png", "--dir", "prog"});
        // Shows that the limit caused the refusal, not the picture. As --force is not given, it
        // also shows that the failed run left no big.bmp behind, which would have made this import
        // skip the file and return 1.
        QCOMPARE(ok.exitCode, 0);
        QCOMPARE(QImage(tmp.filePath(QStringLiteral("prog/big.bmp"))).size(), size);
    }
};

QTEST_MAIN(TestImport)
#include "tst_import.moc"
