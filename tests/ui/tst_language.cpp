// The editor in the desktop's language: a child started with the language
// variables of a German or an English desktop installs the translations as
// the program does, builds the settings window, starts a test run and shows
// a real message box; the texts it reports are those the author reads. The
// program's own messages on the command line follow the same variables.

#include "app/translations.h"
#include "platform/qtdesktop.h"
#include "support/editorrig.h"
#include "support/fixtures.h"
#include "ui/play/playwindow.h"
#include "ui/settings/form2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// The child: one line per text, "text\t..." for a control's caption,
// "name\t..." for an accessible name, "yes\t..." for the message box's Yes,
// "run\t..." for the test run window's title, notes and parts.
int child(int argc, char **argv)
{
    // The language is settled by the environment this process was started with, so one process can
    // report one language. That is why the parent starts a child for each row rather than
    // switching languages itself.
    QApplication app(argc, argv);
    cv::installTranslations(app);
    // Each text is collected here and printed in a single write at the end, one per line behind
    // its tab-separated tag.
    QStringList lines;
    {
        // Declaration order matters in this block: the settings window works on rig.ed, and since
        // it is declared after the rig it is destroyed first.
        cvtest::EditorRig rig;
        cv::Form2 settings(rig.ed);
        // The search is recursive and the window is never shown, so captions on hidden panels are
        // reported as well.
        for (QWidget *w : settings.findChildren<QWidget *>()) {
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                text = b->text();
            else if (auto *l = qobject_cast<QLabel *>(w))
                text = l->text();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                text = g->title();
            // A label without text, such as one showing a picture, has nothing to translate and
            // gives no line. Texts are reported raw, with the & of the keyboard shortcut still in
            // them.
            if (!text.isEmpty())
                lines << QStringLiteral("text\t") + text;
            if (!w->accessibleName().isEmpty())
                lines << QStringLiteral("name\t") + w->accessibleName();
        }
        lines << QStringLiteral("title\t") + settings.windowTitle();
    }
    {
        // A menu larger than the screen it is played on, that animates its
        // caption, with a button without a description.
        cvtest::EditorRig rig;
        // The size is chosen to give the scaling note a definite number: 800 / 1024 and 600 / 768
        // are both 0.78125, which the note shows as 78 %.
        cvtest::writeBitmap(rig.dir(), QStringLiteral("back.bmp"), 1024, 768);
        cvtest::writeBitmap(rig.dir(), QStringLiteral("b0.bmp"), 100, 30);
        cv::Menu m;
        m.caption = QStringLiteral("Cap");
        // This setting alone brings up the note about animation; no button image animation is set
        // here.
        m.animateCaption = 1;
        m.background = QStringLiteral("back.bmp");
        m.buttonCount = 1;
        m.buttons[0].ButtImage = QStringLiteral("b0.bmp");
        cv::PlayWindow run(rig.desk, QString(), 15);
        run.printProblem = nullptr;
        // A fixed size, given before start(), puts 800 x 600 into the title and the notes whatever
        // screen the child runs on.
        run.setTargetScreen(QSize(800, 600));
        run.start(m, QStringLiteral("corvA.ini"));
        lines << QStringLiteral("run\t") + run.windowTitle();
        // The notice holds several notes separated by line ends. Each gets a line of its own, so
        // the parent can look for one note without knowing their order or number.
        for (const QString &l : run.notice().split(QLatin1Char('\n')))
            lines << QStringLiteral("run\t") + l;
        // Part 0 is the first menu button. As it has no description its name is made from its
        // number counted from one, "Button 1" or "Knopf 1".
        for (int part : {cv::PlayWindow::kMinimisePart, cv::PlayWindow::kClosePart, 0})
            lines << QStringLiteral("run\t") + run.partName(part);
        run.close();
    }
    // The timer has to be queued before messageBox() is called, because that call does not return
    // until the box is answered. The timer fires inside the box's own event loop, reads the label
    // there and then clicks No to let the call return.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // The caller passes only the question and the title; the label belongs to the standard
            // Yes button, so this line shows that the standard buttons are translated too.
            lines << QStringLiteral("yes\t") + box->button(QMessageBox::Yes)->text();
            box->button(QMessageBox::No)->click();
        }
    });
    cv::QtDesktop desk;
    desk.messageBox(nullptr, QStringLiteral("?"), cv::MsgYesNoQuestion, QStringLiteral("t"));
    // qPrintable encodes in the local 8-bit encoding while the parent decodes UTF-8. The German
    // rows therefore all name a UTF-8 locale, and the English texts expected are plain ASCII.
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    return 0;
}

} // namespace

// Each test takes its rows from the _data slot of the same name and runs once per row, in a fresh
// process with a prepared environment. followsDesktop() starts this same executable again as the
// child, while commandLine() and help() start the program named by CV_EXE.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void followsDesktop_data()
    {
        QTest::addColumn<QStringList>("env");      // NAME=VALUE, the rest unset
        QTest::addColumn<QStringList>("expected"); // lines the child reports
        // Each entry must equal a whole reported line, tag and tab included. In the captions a
        // single & marks the shortcut letter and && stands for a visible ampersand.
        const QStringList german = {
            "title\tMenü-Editor - Corvela Graphic", "text\tMenüdatei", "text\t&Speichern",
            "text\tSichern &als...", "text\t&Beenden", "text\tAnordnung && Animation",
            "name\tAnzahl der Knöpfe", "yes\t&Ja",
            "run\tTestlauf auf einem Bildschirm von 800 x 600: Cap",
            "run\tDer Hintergrund (1024 x 768) ist größer als der Bildschirm von 800 x 600: dort wird das Menü auf "
            "78 % verkleinert gezeigt, damit es passt.",
            "run\tDieses Menü animiert seinen Titel oder seine Knopfbilder; ein Testlauf lässt beide still stehen.",
            "run\tMinimieren", "run\tSchließen", "run\tKnopf 1"};
        const QStringList english = {
            "title\tMenu Editor - Corvela Graphic", "text\tMenu File", "text\t&Save",
            "text\tSave &As...", "text\tE&xit", "text\tButton Orientation && Animation",
            "name\tNumber of buttons", "yes\t&Yes",
            "run\tTest run on a 800 x 600 screen: Cap",
            "run\tThe background (1024 x 768) is larger than the 800 x 600 screen: there the menu is shown scaled "
            "down to 78 % to fit.",
            "run\tThis menu animates its caption or its button images; a test run keeps both still.",
            "run\tMinimise", "run\tClose", "run\tButton 1"};
        QTest::newRow("LANGUAGE=de") << QStringList{"LANGUAGE=de", "LANG=de_DE.UTF-8"} << german;
        QTest::newRow("LANG=de_DE") << QStringList{"LANG=de_DE.UTF-8"} << german;
        QTest::newRow("LC_MESSAGES over LANG") << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=de_DE.UTF-8"}
                                                << german;
        // LANGUAGE is a list in order of preference and outranks LANG. English comes first in it,
        // so German must not be used although it is both in the list and the language of LANG.
        QTest::newRow("English before German") << QStringList{"LANGUAGE=en:de", "LANG=de_DE.UTF-8"} << english;
        QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << english;
        QTest::newRow("C") << QStringList{"LC_ALL=C"} << english;
        // With no French texts to load, the English ones built into the code must show.
        QTest::newRow("no translation: fr") << QStringList{"LANGUAGE=fr", "LANG=fr_FR.UTF-8"} << english;
    }
    void followsDesktop()
    {
        QFETCH(QStringList, env);
        QFETCH(QStringList, expected);
        // The child keeps the rest of the environment, such as library paths, but loses all four
        // language variables before the row's own are set. Otherwise an LC_ALL from the tester's
        // shell would override a row that sets only LANG.
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            pe.remove(QString::fromLatin1(v));
        // Only the first = separates name from value: "LANG=de_DE.UTF-8" becomes LANG and
        // de_DE.UTF-8, and a further = would stay in the value.
        for (const QString &kv : env)
            pe.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        // The child builds windows and opens a message box; the offscreen platform lets it do so
        // without a display.
        pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(pe);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // Only presence is checked, so extra lines and their order do not matter. When a line is
        // missing, the failure message prints the child's whole output.
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &want : expected)
            QVERIFY2(lines.contains(want), qPrintable(QStringLiteral("missing \"%1\" in:\n").arg(want) + lines.join('\n')));
    }

    // The program's messages on stderr: "cvmenued: " and the file named as
    // they are, the words in the desktop's language. "@" is the program
    // directory, a menu folder with the start menu.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("env"); // NAME=VALUE, the rest unset
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");    // one line of stderr
        struct Case {
            const char *name;
            QStringList args;
            const char *german, *english;
        };
        // The cases rely on what commandLine() does not create: nothere, gone, corvX.ini and
        // nopass do not exist in the temporary folder. The label case is given as a-b but expected
        // as A-B, since the message quotes it in capitals.
        const Case cases[] = {
            {"missing --dir", {"--dump", "CorvMn.ini", "--dir", "@/nothere"},
             "cvmenued: das Programmverzeichnis @/nothere ist kein Verzeichnis",
             "cvmenued: the program directory @/nothere is not a directory"},
            {"missing menu for --dump", {"--dump", "corvX.ini", "--dir", "@"},
             "cvmenued: @/corvX.ini: INI-Datei nicht gefunden.", "cvmenued: @/corvX.ini: INI File not found."},
            {"refused --render", {"--render", "CorvMn.ini", "@/gone/out.png", "--dir", "@"},
             "cvmenued: @/gone/out.png: konnte nicht geschrieben werden", "cvmenued: @/gone/out.png: could not be written"},
            {"--publish onto a folder", {"--publish", "@", "--dir", "@"},
             "cvmenued: @ ist ein Ordner, keine gewöhnliche Datei; ein CD-Abbild wird nur als neue Datei oder über "
             "eine ältere geschrieben",
             "cvmenued: @ is a folder, not a regular file; a CD image is written only as a new file or over an older "
             "one"},
            {"--publish with a bad volume label", {"--publish", "@/out.iso", "--volume", "a-b", "--dir", "@"},
             "cvmenued: die Datenträgerbezeichnung \"A-B\" enthält \"-\"; eine CD-Bezeichnung besteht aus 1 bis 16 "
             "Buchstaben A-Z, Ziffern und _",
             "cvmenued: the volume label \"A-B\" holds \"-\"; a CD label is 1 to 16 letters A-Z, digits and _"},
            {"--sign with a missing password file",
             {"--publish", "@/out.iso", "--sign", "@/cert.pfx", "--sign-password-file", "@/nopass", "--dir", "@"},
             "cvmenued: die Passwortdatei @/nopass ist nicht vorhanden",
             "cvmenued: the password file @/nopass is not there"},
            {"--import of a missing picture", {"--import", "@/nothere.png", "--dir", "@"},
             "cvmenued: @/nothere.png existiert nicht", "cvmenued: @/nothere.png does not exist"},
            {"unknown option", {"--bogus"}, "cvmenued: Unbekannte Option 'bogus'.", "cvmenued: Unknown option 'bogus'."},
            {"--render without its picture", {"--render", "CorvMn.ini", "--dir", "@"},
             "Aufruf: cvmenued --render NAME OUT.png [--dir DIR]", "usage: cvmenued --render NAME OUT.png [--dir DIR]"},
        };
        // Nine cases give 27 rows. The second row of each keeps a German LANG under LANGUAGE=en,
        // so it also tests which variable wins.
        for (const Case &c : cases) {
            QTest::addRow("%s, LANGUAGE=de", c.name) << QStringList{"LANGUAGE=de", "LANG=de_DE.UTF-8"} << c.args
                                                     << QString::fromUtf8(c.german);
            QTest::addRow("%s, LANGUAGE=en", c.name) << QStringList{"LANGUAGE=en", "LANG=de_DE.UTF-8"} << c.args
                                                     << QString::fromUtf8(c.english);
            QTest::addRow("%s, C", c.name) << QStringList{"LC_ALL=C"} << c.args << QString::fromUtf8(c.english);
        }
    }
    void commandLine()
    {
        QFETCH(QStringList, env);
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        // A small complete menu, start file and both pictures, so that a case is refused for its
        // own reason and not for a missing menu.
        cvtest::writeBitmap(dir, QStringLiteral("back.bmp"), 64, 48);
        cvtest::writeBitmap(dir, QStringLiteral("b0.bmp"), 20, 10);
        QStringList menu = cvtest::fixedLines();
        menu << cvtest::record(QStringLiteral("b0.bmp")) << QString();
        cvtest::writeFile(dir, QStringLiteral("CorvMn.ini"), cvtest::crlf(menu));
        // QFETCH made local copies, so filling in the folder leaves the row's data alone. The
        // expected line gets the same replacement below, and paths are thus compared in full.
        for (QString &a : args)
            a.replace(QLatin1Char('@'), dir);
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            pe.remove(QString::fromLatin1(v));
        for (const QString &kv : env)
            pe.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        QProcess p;
        p.setProcessEnvironment(pe);
        // If CV_EXE is not set there is no program to start, and the wait below fails the test.
        p.start(qEnvironmentVariable("CV_EXE"), args);
        QVERIFY(p.waitForFinished(30000));
        // Every case is a refusal, so besides the right words the program must report failure to
        // the shell.
        QVERIFY(p.exitCode() != 0);
        const QStringList err = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'));
        line.replace(QLatin1Char('@'), dir);
        QVERIFY2(err.contains(line), qPrintable(QStringLiteral("missing \"%1\" in:\n").arg(line) + err.join('\n')));
    }

    // --help of the program itself, in German and in English.
    void help_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("first");
        QTest::newRow("de") << "de_DE.UTF-8" << "Aufruf: cvmenued [--dir DIR] [menu]";
        QTest::newRow("C") << "C.UTF-8" << "Usage: cvmenued [--dir DIR] [menu]";
    }
    void help()
    {
        QFETCH(QString, lang);
        QFETCH(QString, first);
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        // LANG is not removed here because the insert below overwrites it; these three would take
        // precedence over it.
        for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            pe.remove(QString::fromLatin1(v));
        pe.insert(QStringLiteral("LANG"), lang);
        QProcess p;
        p.setProcessEnvironment(pe);
        p.start(qEnvironmentVariable("CV_EXE"), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(30000));
        // Help that was asked for is a success and goes to stdout, unlike the refusals in
        // commandLine().
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(out.section(QLatin1Char('\n'), 0, 0), first);
        // Qt's heading and the options are in the same language.
        QVERIFY2(out.contains(lang.startsWith("de") ? QStringLiteral("Optionen:") : QStringLiteral("Options:")),
                 qPrintable(out));
        QVERIFY2(out.contains(lang.startsWith("de") ? QStringLiteral("Diese Hilfe zeigen und beenden.")
                                                    : QStringLiteral("Show this help and exit.")),
                 qPrintable(out));
    }
};

int main(int argc, char **argv)
{
    // This test comes before anything else: the child builds its own QApplication, of which a
    // process may have only one, and Qt Test would not know the --child option.
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QApplication app(argc, argv);
    TestLanguage t;
    // The result is the number of failed tests, so the exit status is zero only if none failed.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_language.moc"
