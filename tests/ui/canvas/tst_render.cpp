// `cvmenued --render`: the demo menu drawn into a PNG by the canvas, with
// its buttons where the layout puts them.

#include "model/layout.h"
#include "model/menufile/menufile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace cv;

class TestRender : public QObject {
    Q_OBJECT
    QString exe() const { return qEnvironmentVariable("CV_EXE"); }
    QString demo() const { return qEnvironmentVariable("CV_TEST_BINARY_DIR") + QStringLiteral("/demo"); }

    // Gives the exit code, or -1 when the program did not start, crashed or was still running
    // after 60 seconds. A test that expects 0 or 1 fails in those cases as well.
    int run(const QStringList &args, QByteArray *err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the option picks offscreen itself
        // Without DISPLAY the child cannot use an X server, even when the tests are started from a
        // desktop session.
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(exe(), args);
        if (!p.waitForFinished(60000))
            return -1;
        if (err)
            *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        if (exe().isEmpty() || !QFile::exists(demo() + QStringLiteral("/CorvMn.ini")))
            QSKIP("needs the built program and its demo directory (run through ctest)");
    }

    void demoMenu()
    {
        QTemporaryDir out;
        const QString png = out.filePath(QStringLiteral("menu.png"));
        QByteArray err;
        QCOMPARE(run({QStringLiteral("--render"), QStringLiteral("CorvMn.ini"), png, QStringLiteral("--dir"), demo()},
                     &err),
                 0);
        // a clean menu draws without a word on stderr (Qt's notes about its own paths aside)
        QList<QByteArray> lines = err.split('\n');
        lines.removeIf([](const QByteArray &l) { return l.isEmpty() || l.startsWith("QStandardPaths:"); });
        QVERIFY2(lines.isEmpty(), err.constData());
        const QImage img = QImage(png).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!img.isNull());

        // What the layout makes of the menu file.
        QFile f(demo() + QStringLiteral("/CorvMn.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        Menu m;
        ReadHooks hooks;
        hooks.lookup = [](const QString &n) { return n; };
        hooks.findBackground = [](const QString &n) { return n; };
        parseMenu(m, f.readAll(), 15, hooks);
        const QImage back = QImage(demo() + QLatin1Char('/') + m.background).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.size(), back.size());
        QList<QSize> sizes;
        QList<QImage> pics;
        for (int i = 0; i < m.buttonCount; ++i) {
            pics << QImage(demo() + QLatin1Char('/') + m.buttons[i].ButtImage).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!pics.last().isNull());
            sizes << pics.last().size() * 15;
        }
        const QList<QPoint> at = buttonPositions(QPoint(m.anchorLeft, m.anchorTop), sizes, m.gap * 15, m.AlignVal);
        QCOMPARE(at.size(), 4);
        for (int i = 0; i < at.size(); ++i) {
            const QPoint px(at[i].x() / 15, at[i].y() / 15);
            const QImage shown = img.copy(QRect(px, pics[i].size()));
            QVERIFY2(shown == pics[i], qPrintable(QStringLiteral("button %1 at %2,%3").arg(i).arg(px.x()).arg(px.y())));
            // Just outside the button the background shows again.
            const QPoint below(px.x() + 5, px.y() + pics[i].height() + 2);
            QCOMPARE(img.pixel(below), back.pixel(below));
        }

        // The text area shows the default text in its colour; no frame or
        // handles around it.
        const QRect text(m.FTX1 / 15, m.FTY1 / 15, (m.FTX2 - m.FTX1) / 15, (m.FTY2 - m.FTY1) / 15);
        int textPixels = 0;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 190 && c.blue() > 150)
                    ++textPixels;
            }
        }
        QVERIFY2(textPixels > 200, qPrintable(QString::number(textPixels)));
        QCOMPARE(img.pixel(text.topLeft() - QPoint(2, 2)), back.pixel(text.topLeft() - QPoint(2, 2)));
        QCOMPARE(img.pixel(text.bottomRight()), back.pixel(text.bottomRight()));

        // The control area is the background, as on the disc: its frame
        // and symbols are the canvas's editing aids.
        const QRect control(m.MNX1 / 15 - 1, m.MNY1 / 15 - 1, (m.MNX2 - m.MNX1) / 15 + 2, (m.MNY2 - m.MNY1) / 15 + 2);
        QCOMPARE(img.copy(control), back.copy(control));
    }

    void missingMenu()
    {
        QTemporaryDir out;
        QByteArray err;
        const QString png = out.filePath(QStringLiteral("none.png"));
        QCOMPARE(run({QStringLiteral("--render"), QStringLiteral("NoSuch.ini"), png, QStringLiteral("--dir"), demo()},
                     &err),
                 1);
        QVERIFY(err.contains("INI File not found."));
        // A failed run must not leave a picture behind that could be taken for a result.
        QVERIFY(!QFile::exists(png));
    }
};

// No GUI application is needed here: QImage works without one, and the drawing is done by the
// child process.
QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
