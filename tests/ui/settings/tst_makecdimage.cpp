// "Make CD Image..." in the Check Menus dialog: enabled only without an
// error, asks for the file and the label, ends with a message naming the
// image, its size, the media it fits and the player it carries; every way
// out before the end (a cancel in either question or in the progress
// dialog, a place that cannot be written, an error that appeared since the
// list was made, a file a CD cannot hold, said before any question) leaves
// no file.

#include "app/startup.h"
#include "document/editor.h"
#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "support/isoread.h"
#include "support/signingkeys.h"
#include "ui/settings/checkmenus.h"
#include "ui/settings/form2.h"

#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace cvtest;

namespace {

// A program directory with a clean start menu and a megabyte of data, so
// that the image takes many progress steps.
struct Dir {
    QTemporaryDir tmp, out;
    QString path() const { return tmp.path(); }
    Dir()
    {
        writeBitmap(path(), QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(path(), QStringLiteral("butt.bmp"), 100, 40);
        writeFile(path(), QStringLiteral("CVMenuEd.INI"), "flag\r\n");
        writeFile(path(), QStringLiteral("data.bin"), QByteArray(4 << 20, 'd'));
        QStringList start = fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("\\data.bin"));
        start[2] = QStringLiteral("Spring Show");
        writeFile(path(), QStringLiteral("CorvMn.ini"), crlf(start + QStringList{QString()}));
    }
};

// The editor started on a Dir, its Check Menus dialog open.
struct Started {
    Dir dir;
    QTemporaryDir playerDir;
    cv::FakeDesktop desk;
    cv::Editor ed{desk};
    cv::CheckMenus *dialog = nullptr;
    // False when the editor does not start or the dialog does not offer
    // the image of the clean directory.
    bool start()
    {
        if (!cv::startup(ed, {dir.path(), QString()}))
            return false;
        dialog = cv::showCheckMenus(ed, ed.form2);
        // A stand-in for the player the build makes.
        dialog->player = writeFile(playerDir.path(), QStringLiteral("corvplay.exe"), "MZ player");
        return dialog->Command3->isEnabled();
    }
};

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestMakeCdImage : public QObject {
    Q_OBJECT
private slots:
    void enabledOnlyWithoutErrors()
    {
        Started s;
        QVERIFY(s.start());
        Dir &dir = s.dir;
        cv::FakeDesktop &desk = s.desk;
        cv::CheckMenus *d = s.dialog;
        QFile::remove(dir.path() + QStringLiteral("/data.bin"));
        d->Command1->click();
        QVERIFY(!d->Command3->isEnabled());
    }

    void makeImage_data()
    {
        QTest::addColumn<QString>("file");      // answer to the file dialog; OUT stands for the output directory
        QTest::addColumn<QStringList>("labels"); // answers to the label box, in order
        QTest::addColumn<QString>("action");    // "cancel progress", "break menu" or empty
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message");   // the last message begins so

        QTest::newRow("written") << "OUT/show.iso" << QStringList{"show_1"} << "" << true
                                 << "The CD image OUT/show.iso was written: ";
        QTest::newRow("label corrected once") << "OUT/show.iso" << QStringList{"seventeen_letters", "good"} << ""
                                              << true << "The CD image OUT/show.iso was written: ";
        QTest::newRow("no player found") << "OUT/show.iso" << QStringList{"show_1"} << "no player" << true
                                         << "The CD image OUT/show.iso was written: ";
        QTest::newRow("file dialog cancelled") << "" << QStringList{"x"} << "" << false << "";
        QTest::newRow("label cancelled") << "OUT/show.iso" << QStringList{} << "" << false << "";
        QTest::newRow("progress cancelled") << "OUT/show.iso" << QStringList{"x"} << "cancel progress" << false
                                            << "Cancelled: no image was written.";
        QTest::newRow("place cannot be written") << "OUT/no/such/dir/show.iso" << QStringList{"x"} << "" << false
                                                 << "No image was written: ";
        QTest::newRow("error since the list was made") << "OUT/show.iso" << QStringList{"x"} << "break menu" << false
                                                       << "The menus have errors";
        QTest::newRow("file a CD cannot hold, said first") << "OUT/show.iso" << QStringList{"x"} << "pipe" << false
                                                           << "No image was written. These files cannot go on a CD:\r\rpipe: is a named pipe";
    }

    void makeImage()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, labels);
        QFETCH(QString, action);
        QFETCH(bool, written);
        QFETCH(QString, message);
        Started s;
        QVERIFY(s.start());
        Dir &dir = s.dir;
        cv::FakeDesktop &desk = s.desk;
        cv::CheckMenus *d = s.dialog;
        desk.clear();
        file.replace(QStringLiteral("OUT"), dir.out.path());
        message.replace(QStringLiteral("OUT"), dir.out.path());
        desk.saveNames << file;
        for (const QString &l : labels)
            desk.inputs << l;
        bool sawProgress = false;
        if (action == QLatin1String("cancel progress")) {
            QTimer::singleShot(0, d, [d, &sawProgress] {
                if (auto *p = d->findChild<QProgressDialog *>()) {
                    sawProgress = true;
                    p->cancel();
                }
            });
        }
        if (action == QLatin1String("break menu"))
            QFile::remove(dir.path() + QStringLiteral("/data.bin"));
        if (action == QLatin1String("pipe"))
            QVERIFY(makeFifo(dir.path() + QStringLiteral("/pipe")));
        if (action == QLatin1String("no player"))
            d->player.clear();

        QCOMPARE(d->makeImage(), written);

        if (action == QLatin1String("cancel progress"))
            QVERIFY(sawProgress);
        // The file dialog suggests a name beside the program directory, from the caption.
        if (!desk.prompts.isEmpty() && desk.prompts.first().prompt.contains(QLatin1String("*.iso")))
            QCOMPARE(QFileInfo(desk.prompts.first().prefill).fileName(), QStringLiteral("spring_show.iso"));
        // The label box offers the caption as a label.
        if (desk.prompts.size() > 1)
            QCOMPARE(desk.prompts.at(1).prefill, QStringLiteral("SPRING_SHOW"));
        // A file a CD cannot hold is said before any question.
        if (action == QLatin1String("pipe"))
            QCOMPARE(desk.prompts.size(), 0);
        if (message.isEmpty()) {
            QCOMPARE(desk.texts(), QStringList());
        } else {
            QVERIFY(!desk.texts().isEmpty());
            QVERIFY2(desk.texts().last().startsWith(message), qPrintable(desk.texts().last()));
        }
        if (written) {
            QCOMPARE(entries(dir.out.path()), QStringList{"show.iso"});
            const qint64 size = QFileInfo(file).size();
            QVERIFY(size > (4 << 20));
            const QString said = desk.texts().last();
            const QString label = labels.last().toUpper();
            QVERIFY2(said.contains(QStringLiteral("(%1 bytes), volume label %2.\rFits a CD (700 MB).\r").arg(size).arg(label)),
                     qPrintable(said));
            if (action == QLatin1String("no player"))
                QVERIFY2(said.endsWith(QLatin1String("so the CD holds none and will not start its menu by itself.")),
                         qPrintable(said));
            else
                QVERIFY2(said.endsWith(QLatin1String("The CD carries the menu player as corvplay.exe, started by the "
                                                     "autorun.inf written at its root.")),
                         qPrintable(said));
            const QString xorriso = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
            if (!xorriso.isEmpty()) {
                QProcess x;
                x.start(xorriso, {"-indev", file, "-pvd_info"});
                QVERIFY(x.waitForFinished(60000));
                QVERIFY(QString::fromUtf8(x.readAllStandardOutput()).contains(QStringLiteral("Volume Id    : ") + label));
            }
        } else {
            QCOMPARE(entries(dir.out.path()), QStringList());
        }
    }

    // The player signed as the image is made: the certificate and password
    // asked after the label, the image's player verified against the
    // authority, the certificate offered again at the next image; a wrong
    // password or an expired certificate writes nothing, nor does a Cancel.
    void signedPlayer_data()
    {
        QTest::addColumn<QString>("cert");        // in the key folder
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");     // the last message holds it; empty: none
        QTest::newRow("signed") << "signer.pfx" << QByteArray("key pass") << false
                                << "\rThe menu player is signed by CN = Menu Test Signer.";
        QTest::newRow("wrong password") << "signer.pfx" << QByteArray("other") << false
                                        << "does not open with this password.";
        QTest::newRow("expired certificate") << "expired.pfx" << QByteArray("key pass") << false << "expired on";
        QTest::newRow("cancelled") << "signer.pfx" << QByteArray("key pass") << true << "";
    }
    void signedPlayer()
    {
        QFETCH(QString, cert);
        QFETCH(QByteArray, password);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const QString built = qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/player/corvplay.exe");
        if (!QFileInfo(built).isFile() || QStandardPaths::findExecutable(QStringLiteral("osslsigncode")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty() || xorrisoPath().isEmpty())
            QSKIP("the build's player, osslsigncode, openssl and xorriso are needed");
        static SigningKeys keys;
        static const bool made = keys.make("key pass");
        QVERIFY2(made, qPrintable(keys.error));
        Started s;
        QVERIFY(s.start());
        s.dialog->player = built;
        s.desk.clear();
        const QString iso = s.dir.out.filePath(QStringLiteral("show.iso"));
        s.desk.saveNames << iso;
        s.desk.inputs << QStringLiteral("show_1");
        s.desk.signings << cv::FakeDesktop::Signing{!cancel, keys.path(cert.toLatin1().constData()), password};
        const bool ok = message.startsWith(QLatin1String("\r"));
        QCOMPARE(s.dialog->makeImage(), ok);
        QCOMPARE(s.desk.prompts.size(), 3);
        QCOMPARE(s.desk.prompts.at(2).prompt, QStringLiteral("sign"));
        if (message.isEmpty())
            QCOMPARE(s.desk.texts(), QStringList());
        else
            QVERIFY2(s.desk.texts().last().contains(message), qPrintable(s.desk.texts().last()));
        for (const QString &t : s.desk.texts())
            QVERIFY(!t.toUtf8().contains(password));
        if (!ok) {
            QCOMPARE(entries(s.dir.out.path()), QStringList());
            return;
        }
        QString why;
        const QMap<QString, QByteArray> files = isoFiles(iso, IsoTree::Joliet, &why);
        const QString onCd = writeFile(s.dir.out.path(), QStringLiteral("fromcd.exe"), files.value(QStringLiteral("corvplay.exe")));
        const QString bad = verifySignature(onCd, keys.path("ca.crt"));
        QVERIFY2(bad.isEmpty(), qPrintable(bad + why));
        // The next image offers the same certificate, never the password.
        s.desk.clear();
        QVERIFY(QFile::remove(iso));
        s.desk.saveNames << iso;
        s.desk.inputs << QStringLiteral("show_1");
        s.desk.signings << cv::FakeDesktop::Signing{false, QString(), QByteArray()};
        QVERIFY(!s.dialog->makeImage());
        QCOMPARE(s.desk.prompts.at(2).prefill, keys.path("signer.pfx"));
    }
};

QTEST_MAIN(TestMakeCdImage)
#include "tst_makecdimage.moc"
