// The OK checks of the button dialog over their fields, and the command
// forms derived from paths.

#include "model/commandcheck.h"
#include "model/menu.h"

#include <QTest>

using namespace cv;

// Runs the dialog's field check, the command classifier, the path conversions and the image-name
// filter over tables of inputs and expected results. The main table feeds an image name and a
// command to checkButtonFields() together with a made-up directory, and compares the corrected
// command, the messages, the question and the step at which the check ended. The directory is a
// pair of callbacks, so the images need not exist on disk. Each _data() slot fills the rows, and
// Qt Test then runs the slot of the same name once per row. The two enums are registered as meta
// types because table columns need them.
Q_DECLARE_METATYPE(cv::CheckStep)
Q_DECLARE_METATYPE(cv::CommandKind)

namespace {

// The program directory of these cases: two bitmaps, one of them broken.
CheckEnv env()
{
    CheckEnv e;
    // Compares whole names without regard to case and returns the spelling on disk, so "BTN01.BMP"
    // gives "Btn01.bmp". No pattern is expanded, so "*.bmp" finds nothing.
    e.lookup = [](const QString &n) -> QString {
        for (const QString &disk : {QStringLiteral("Btn01.bmp"), QStringLiteral("broken.bmp")}) {
            if (disk.compare(n, Qt::CaseInsensitive) == 0)
                return disk;
        }
        return QString();
    };
    // Compares case-sensitively against the spelling that lookup returns; an empty string means
    // the bitmap is usable. The text has no full stop, because the row for the broken bitmap
    // expects one to be added, with a second sentence after it.
    e.imageProblem = [](const QString &disk) {
        return disk == QLatin1String("broken.bmp") ? QStringLiteral("\"broken.bmp\" is damaged") : QString();
    };
    return e;
}

// An empty title in the question column tells checks() that r.question must hold no value.
const QString kNo; // no question
} // namespace

class TestCommandCheck : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void kindOfCommand_data();
    void kindOfCommand();
    void pathForms_data();
    void pathForms();
    void imageFilter_data();
    void imageFilter();
};

void TestCommandCheck::checks_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("questionTitle");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<CheckStep>("step");
    // Compared only when the check does not stop, so the Internet entries in rows with stop set
    // are mere fillers.
    QTest::addColumn<CommandKind>("kind");

    // The order matters: checks() compares the whole list, then expects a different style for the
    // first and the second message.
    const QStringList cdMsgs{checktext::kCdVariable, checktext::cdCorrected()};
    const QString bs = checktext::kBackslashTitle;
    const QString blank = checktext::kBlankTitle;
    const auto F = CommandKind::File;

    // The command holds %CD% as well, but comes back untouched: an empty image ends the check
    // before the command is looked at.
    QTest::newRow("empty image stops first") << "" << "%CD%\\setup.exe" << "%CD%\\setup.exe"
        << QStringList{checktext::kImageRequired} << kNo << true << CheckStep::ImageRequired << CommandKind::Internet;
    QTest::newRow("%CD% at the start is removed") << "btn01.bmp" << "%CD%\\setup.exe" << "\\setup.exe"
        << cdMsgs << kNo << true << CheckStep::CdVariable << CommandKind::Internet;
    // Takes the output of the row above as its input, as a second press of OK would. A command
    // that starts with a backslash draws no question.
    QTest::newRow("corrected command then passes") << "btn01.bmp" << "\\setup.exe" << "\\setup.exe"
        << QStringList{} << kNo << false << CheckStep::Passed << F;
    QTest::newRow("%CD%: leaves the colon") << "btn01.bmp" << "%CD%:\\setup.exe" << ":\\setup.exe"
        << cdMsgs << kNo << true << CheckStep::CdVariable << CommandKind::Internet;
    // Again the previous row's result as input. The colon is now the first character instead of a
    // backslash, so the user is asked, but not stopped.
    QTest::newRow("colon left is questioned next") << "btn01.bmp" << ":\\setup.exe" << ":\\setup.exe"
        << QStringList{} << bs << false << CheckStep::BackslashReminder << F;
    // Away from the start, %CD% is not cut out; the whole command is emptied, with the same two
    // messages.
    QTest::newRow("%CD% inside clears the command") << "btn01.bmp" << "\\setup.exe %CD%:\\readme.txt" << ""
        << cdMsgs << kNo << true << CheckStep::CdVariable << CommandKind::Internet;
    // One pass takes off just the leading %CD%. What is left, "x%CD%", has the variable inside,
    // the form that the "x%CD%" row below expects to be cleared.
    QTest::newRow("second %CD% stays") << "btn01.bmp" << "%CD%x%CD%" << "x%CD%"
        << cdMsgs << kNo << true << CheckStep::CdVariable << CommandKind::Internet;
    // The search for %CD% is case-sensitive. This command therefore gets as far as the backslash
    // question, which it meets because it starts with a percent sign.
    QTest::newRow("%cd% in lower case is no variable") << "btn01.bmp" << "%cd%\\a.exe" << "%cd%\\a.exe"
        << QStringList{} << bs << false << CheckStep::BackslashReminder << F;
    // Both fields are at fault here. The result shows the order: the variable is dealt with first,
    // and the missing image is not mentioned in the same run.
    QTest::newRow("%CD% checked before the image exists") << "gone.bmp" << "x%CD%" << ""
        << cdMsgs << kNo << true << CheckStep::CdVariable << CommandKind::Internet;
    QTest::newRow("blank command asks for exit button") << "btn01.bmp" << "" << ""
        << QStringList{} << blank << false << CheckStep::BlankCommand << F;
    // Slashes are converted silently, without a message or a question, so the caller must take the
    // command from the result and not from the field.
    QTest::newRow("slashes become backslashes") << "btn01.bmp" << "\\tools/run.exe" << "\\tools\\run.exe"
        << QStringList{} << kNo << false << CheckStep::Passed << F;
    QTest::newRow("web address unchanged") << "btn01.bmp" << "http://host/a/b.html" << "http://host/a/b.html"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::Internet;
    QTest::newRow("web address in capitals") << "btn01.bmp" << "HTTP://HOST" << "HTTP://HOST"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::Internet;
    QTest::newRow("ftp address") << "btn01.bmp" << "ftp://example.org/pub/x" << "ftp://example.org/pub/x"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::Internet;
    QTest::newRow("mail address") << "btn01.bmp" << "mailto:someone" << "mailto:someone"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::Email;
    // Unlike a web address, a mail address gets its slash turned round, and it is still recognised
    // as mail afterwards.
    QTest::newRow("mail slashes are file slashes first") << "btn01.bmp" << "mailto:a/b@example.com"
        << "mailto:a\\b@example.com" << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::Email;
    QTest::newRow("sub-menu") << "btn01.bmp" << "corv_02.ini" << "corv_02.ini"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::SubMenu;
    QTest::newRow("sub-menu in capitals") << "btn01.bmp" << "CORV_02.INI" << "CORV_02.INI"
        << QStringList{} << kNo << false << CheckStep::Passed << CommandKind::SubMenu;
    QTest::newRow("drive letter is questioned") << "btn01.bmp" << "C:\\windows\\Notepad.exe"
        << "C:\\windows\\Notepad.exe" << QStringList{} << bs << false << CheckStep::BackslashReminder << F;
    // The form with a leading percent sign is stored for files beside the menu, yet the check asks
    // about it; expandMenuDirCommand() turns it into a path with a leading backslash, which
    // passes.
    QTest::newRow("menu directory form is questioned") << "btn01.bmp" << "%readme.txt" << "%readme.txt"
        << QStringList{} << bs << false << CheckStep::BackslashReminder << F;
    QTest::newRow("missing image") << "gone.bmp" << "\\a.exe" << "\\a.exe"
        << QStringList{checktext::kImageMissing} << kNo << true << CheckStep::ImageMissing << CommandKind::Internet;
    QTest::newRow("image name in another case is found") << "BTN01.BMP" << "\\a.exe" << "\\a.exe"
        << QStringList{} << kNo << false << CheckStep::Passed << F;
    QTest::newRow("wildcard image name is no file") << "*.bmp" << "\\a.exe" << "\\a.exe"
        << QStringList{checktext::kImageMissing} << kNo << true << CheckStep::ImageMissing << CommandKind::Internet;
    // The expected text is the answer of imageProblem followed by a full stop, a single carriage
    // return and the request for another image.
    QTest::newRow("unreadable image") << "broken.bmp" << "\\a.exe" << "\\a.exe"
        << QStringList{QStringLiteral("\"broken.bmp\" is damaged.\rPlease choose another image.")} << kNo << true
        << CheckStep::ImageUnreadable << CommandKind::Internet;
    // The command has 40001 characters with its backslash and must come back whole, neither cut
    // nor refused.
    QTest::newRow("very long command passes") << "btn01.bmp" << "\\" + QString(40000, QLatin1Char('a'))
        << "\\" + QString(40000, QLatin1Char('a')) << QStringList{} << kNo << false << CheckStep::Passed << F;
    QTest::newRow("very long image name") << QString(5000, QLatin1Char('b')) << "\\a.exe" << "\\a.exe"
        << QStringList{checktext::kImageMissing} << kNo << true << CheckStep::ImageMissing << CommandKind::Internet;
}

void TestCommandCheck::checks()
{
    QFETCH(QString, image);
    QFETCH(QString, command);
    QFETCH(QString, corrected);
    QFETCH(QStringList, messages);
    QFETCH(QString, questionTitle);
    QFETCH(bool, stop);
    QFETCH(CheckStep, step);
    QFETCH(CommandKind, kind);

    const CheckResult r = checkButtonFields(image, command, env());
    QCOMPARE(r.command, corrected);
    QStringList shown;
    for (const CheckMessage &m : r.messages)
        shown << m.text;
    // Comparing the full list first also fixes its length, which the at(0) and at(1) calls below
    // depend on.
    QCOMPARE(shown, messages);
    QCOMPARE(r.stop, stop);
    QCOMPARE(r.step, step);
    QCOMPARE(r.question.has_value(), !questionTitle.isEmpty());
    if (r.question) {
        QCOMPARE(r.question->box.title, questionTitle);
        QCOMPARE(r.question->box.style, 36);
        QVERIFY(!r.stop);
        // Answering No leads back to the command field after the backslash question, but not after
        // the one about a blank command.
        QCOMPARE(r.question->selectCommandOnNo, questionTitle == checktext::kBackslashTitle);
    }
    if (!r.stop)
        QCOMPARE(r.kind, kind);
    if (step == CheckStep::CdVariable) {
        QCOMPARE(r.messages.at(0).style, 48);
        QCOMPARE(r.messages.at(1).style, 64);
    } else if (!r.messages.isEmpty()) {
        QCOMPARE(r.messages.at(0).style, step == CheckStep::ImageRequired ? 0 : 48);
    }
}

void TestCommandCheck::kindOfCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<CommandKind>("kind");
    QTest::newRow("empty") << "" << CommandKind::File;
    // Two letters of a web prefix are not enough; the text falls through to File, as the empty
    // command does.
    QTest::newRow("ht only") << "ht" << CommandKind::File;
    QTest::newRow("Ftp") << "Ftp:x" << CommandKind::Internet;
    QTest::newRow("MailTo") << "MailTo:x" << CommandKind::Email;
    // The four letters alone make a sub-menu; no number or extension is required.
    QTest::newRow("corv bare") << "corv" << CommandKind::SubMenu;
    QTest::newRow("path") << "\\dir\\dir\\" << CommandKind::File;
}

void TestCommandCheck::kindOfCommand()
{
    QFETCH(QString, command);
    QFETCH(CommandKind, kind);
    QCOMPARE(commandKind(command), kind);
}

void TestCommandCheck::pathForms_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("mount");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("below a volume") << "/media/cd/MENUS" << "/media/cd" << "readme.txt"
                                    << "\\MENUS\\readme.txt" << "\\MENUS\\readme.txt";
    // With the mount point "/" there is no prefix to take off, so the full path is kept and just
    // its separators change.
    QTest::newRow("root volume") << "/srv/menu" << "/" << "notes.txt" << "\\srv\\menu\\notes.txt"
                                 << "\\srv\\menu\\notes.txt";
    QTest::newRow("volume's own root") << "/media/cd" << "/media/cd" << "run.exe" << "\\run.exe"
                                       << "\\run.exe";
    QTest::newRow("trailing separator") << "/media/cd/SETUP/" << "/media/cd/" << "run.exe"
                                        << "\\SETUP\\run.exe" << "\\SETUP\\run.exe";
    QTest::newRow("the root itself") << "/" << "/" << "run.exe" << "\\run.exe" << "\\run.exe";
    // "/media/cd2/x" begins with the characters of "/media/cd" but does not lie below it. A plain
    // prefix test would cut it to "2/x"; the whole path must stay.
    QTest::newRow("similar prefix is another directory") << "/media/cd2/x" << "/media/cd" << "a"
                                                         << "\\media\\cd2\\x\\a" << "\\media\\cd2\\x\\a";
}

void TestCommandCheck::pathForms()
{
    QFETCH(QString, dir);
    QFETCH(QString, mount);
    QFETCH(QString, file);
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    // The same file is reached in two ways, from the stored percent form and from a file chosen in
    // the directory, and the rows expect equal results.
    QCOMPARE(expandMenuDirCommand(QLatin1Char('%') + file, dir, mount), stored);
    QCOMPARE(commandFromChosenFile(dir, file, mount), chosen);
    // Other commands are shown as stored; a misplaced CD variable too, so
    // that OK's check can correct it instead of turning it into a path.
    QCOMPARE(expandMenuDirCommand(QStringLiteral("\\a%b"), dir, mount), QStringLiteral("\\a%b"));
    QCOMPARE(expandMenuDirCommand(QStringLiteral("%CD%\\setup.exe"), dir, mount),
             QStringLiteral("%CD%\\setup.exe"));
}

void TestCommandCheck::imageFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<int>("before");
    // The cursor stands at the end, 15. One colon and two backslashes go, so 3 is reported and the
    // cursor belongs at 12, the length of the cleaned name.
    QTest::newRow("pasted path") << "C:\\pics\\btn.bmp" << 15 << "Cpicsbtn.bmp" << 3;
    QTest::newRow("typed slash in the middle") << "ab/cd" << 3 << "abcd" << 1;
    QTest::newRow("clean name") << "btn.bmp" << 7 << "btn.bmp" << 0;
    // Three characters are removed, but none stands before cursor 0, so the count is 0 and the
    // cursor would not turn negative.
    QTest::newRow("only separators") << "/\\:" << 0 << "" << 0;
}

void TestCommandCheck::imageFilter()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, clean);
    QFETCH(int, before);
    QString out;
    // Starts at a value that no row expects, so a call that leaves the count unset fails.
    int removed = -1;
    QCOMPARE(stripPathCharacters(typed, &out, cursor, &removed), clean != typed);
    QCOMPARE(out, clean);
    QCOMPARE(removed, before);
}

QTEST_APPLESS_MAIN(TestCommandCheck)
#include "tst_commandcheck.moc"
