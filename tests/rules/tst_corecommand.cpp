// The shared command rules without Qt: the kind by the beginning, the form
// a command stands for, the target the player starts on Windows, and %CD%
// in an argument.

#include "core/command.h"

#include <QTest>

using namespace cv::core;

// QTest columns and QFETCH match their values by meta type, so the enums used in forms_data are
// declared to it here. The macro has to stand outside any namespace and before the first use,
// hence the fully qualified names.
Q_DECLARE_METATYPE(cv::core::CommandKind)
Q_DECLARE_METATYPE(cv::core::CommandForm::Kind)

class TestCoreCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this slot before forms() and then calls forms() once for each row. A row follows one
    // command through commandKind, commandForm and windowsTarget.
    void forms_data()
    {
        using F = CommandForm::Kind;
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<CommandKind>("kind");
        QTest::addColumn<F>("form");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QByteArray>("target"); // on D:, program directory D:\menu
        // The kind of an empty command is still File; only the form tells that it means exit.
        QTest::newRow("empty: exit") << QByteArray() << CommandKind::File << F::Exit << QByteArray() << QByteArray();
        QTest::newRow("web") << QByteArray("http://host/a.html") << CommandKind::Internet << F::Address
                             << QByteArray("http://host/a.html") << QByteArray("http://host/a.html");
        // The beginning is matched without regard to case, yet rest and target keep the capitals
        // as typed.
        QTest::newRow("web, capitals") << QByteArray("HTTP://HOST") << CommandKind::Internet << F::Address
                                       << QByteArray("HTTP://HOST") << QByteArray("HTTP://HOST");
        QTest::newRow("ftp") << QByteArray("ftp://host/f") << CommandKind::Internet << F::Address
                             << QByteArray("ftp://host/f") << QByteArray("ftp://host/f");
        QTest::newRow("mail") << QByteArray("MAILTO:someone@host") << CommandKind::Email << F::Address
                              << QByteArray("MAILTO:someone@host") << QByteArray("MAILTO:someone@host");
        // A sub-menu is looked for in the program directory, not on the CD, although both are on
        // D: here.
        QTest::newRow("sub-menu") << QByteArray("CORV_02.INI") << CommandKind::SubMenu << F::SubMenu
                                  << QByteArray("CORV_02.INI") << QByteArray("D:\\menu\\CORV_02.INI");
        // The leading backslash is the mark of this form and is missing from rest; windowsTarget
        // puts it back behind the drive.
        QTest::newRow("on the CD") << QByteArray("\\setup\\setup.exe") << CommandKind::File << F::OnCd
                                   << QByteArray("setup\\setup.exe") << QByteArray("D:\\setup\\setup.exe");
        // The forward slash survives in rest. Only windowsTarget turns it round, so rest alone is
        // not yet a Windows path.
        QTest::newRow("on the CD, forward slashes") << QByteArray("\\tools/run.exe") << CommandKind::File << F::OnCd
                                                    << QByteArray("tools/run.exe") << QByteArray("D:\\tools\\run.exe");
        QTest::newRow("a directory on the CD") << QByteArray("\\docs\\") << CommandKind::File << F::OnCd
                                               << QByteArray("docs\\") << QByteArray("D:\\docs\\");
        // This also begins with a percent sign, so it has to be told from the program directory
        // form below. Unlike the leading backslash form, rest keeps its backslash here, and the
        // target must not get a second one.
        QTest::newRow("CD variable in the command") << QByteArray("%CD%:\\a.txt") << CommandKind::File << F::OnCd
                                                    << QByteArray("\\a.txt") << QByteArray("D:\\a.txt");
        QTest::newRow("program directory") << QByteArray("%readme.txt") << CommandKind::File << F::InProgramDir
                                           << QByteArray("readme.txt") << QByteArray("D:\\menu\\readme.txt");
        // A path with its own drive passes through unchanged: neither the CD's drive nor the
        // program directory is put in front.
        QTest::newRow("fixed path") << QByteArray("C:\\windows\\Notepad.exe") << CommandKind::File << F::FixedPath
                                    << QByteArray("C:\\windows\\Notepad.exe") << QByteArray("C:\\windows\\Notepad.exe");
        QTest::newRow("other drive") << QByteArray("e:\\x.doc") << CommandKind::File << F::FixedPath
                                     << QByteArray("e:\\x.doc") << QByteArray("e:\\x.doc");
        // Two backslashes at the beginning must not be taken for the single one that means the CD.
        QTest::newRow("network") << QByteArray("\\\\server\\share\\x.exe") << CommandKind::File << F::Network
                                 << QByteArray("\\\\server\\share\\x.exe") << QByteArray("\\\\server\\share\\x.exe");
        QTest::newRow("plain name") << QByteArray("viewer.exe") << CommandKind::File << F::Plain
                                    << QByteArray("viewer.exe") << QByteArray("D:\\menu\\viewer.exe");
        // Only a letter before the colon makes a drive, so this goes the way of a plain name and
        // lands below D:\menu.
        QTest::newRow("a digit and a colon is no drive") << QByteArray("1:x") << CommandKind::File << F::Plain
                                                        << QByteArray("1:x") << QByteArray("D:\\menu\\1:x");
    }
    void forms()
    {
        QFETCH(QByteArray, command);
        QFETCH(CommandKind, kind);
        QFETCH(CommandForm::Kind, form);
        QFETCH(QByteArray, rest);
        QFETCH(QByteArray, target);
        const std::string c = command.toStdString();
        QCOMPARE(commandKind(c), kind);
        // One parsed form feeds the remaining checks. A failed QCOMPARE leaves the slot, so a
        // wrong form is reported before the rest and target that follow from it.
        const CommandForm f = commandForm(c);
        QCOMPARE(f.kind, form);
        QCOMPARE(QByteArray::fromStdString(f.rest), rest);
        QCOMPARE(QByteArray::fromStdString(windowsTarget(f, 'D', "D:\\menu")), target);
    }

    // Each row is a sub-menu by its beginning. What differs is whether the name could lead out of
    // the program directory: a backslash, a slash or a colon makes it not bare.
    void subMenuMustBeBare_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("bare");
        QTest::newRow("bare") << QByteArray("corv_01.ini") << true;
        QTest::newRow("a path") << QByteArray("corv\\x.ini") << false;
        QTest::newRow("a slash") << QByteArray("corv/x.ini") << false;
        QTest::newRow("a drive") << QByteArray("corv:x.ini") << false;
    }
    void subMenuMustBeBare()
    {
        QFETCH(QByteArray, command);
        QFETCH(bool, bare);
        const CommandForm f = commandForm(command.toStdString());
        QCOMPARE(f.kind, CommandForm::Kind::SubMenu);
        QCOMPARE(f.bare, bare);
        // The flag in the form and the free function have to agree on the same command.
        QCOMPARE(isBareName(command.toStdString()), bare);
        // The length 3 is given because a view made from the literal alone would end at the zero
        // byte and test just "a", which holds nothing to refuse.
        QVERIFY(!isBareName("") && !isBareName(".") && !isBareName("..")
                && !isBareName(std::string_view("a\0b", 3)));
    }

    void programDirectoryWithRootOrSeparator()
    {
        const CommandForm f = commandForm("%a.txt");
        QCOMPARE(windowsTarget(f, 'D', "D:\\"), std::string("D:\\a.txt"));
        QCOMPARE(windowsTarget(f, 'D', "D:\\menu\\"), std::string("D:\\menu\\a.txt"));
        QCOMPARE(windowsTarget(commandForm("\\"), 'E', "D:\\menu"), std::string("E:\\"));
    }

    void directories_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("dir");
        QTest::newRow("below a directory") << QByteArray("D:\\setup\\setup.exe") << QByteArray("D:\\setup");
        // The root keeps its backslash, since D: alone means the current directory of that drive
        // on Windows.
        QTest::newRow("at the root") << QByteArray("D:\\setup.exe") << QByteArray("D:\\");
        QTest::newRow("network") << QByteArray("\\\\srv\\share\\x.exe") << QByteArray("\\\\srv\\share");
        QTest::newRow("no directory") << QByteArray("x.exe") << QByteArray();
    }
    void directories()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, dir);
        QCOMPARE(QByteArray::fromStdString(windowsDirectoryOf(path.toStdString())), dir);
    }

    void programs()
    {
        QVERIFY(hasProgramExtension("D:\\setup\\SETUP.EXE"));
        QVERIFY(hasProgramExtension("run.bat"));
        QVERIFY(!hasProgramExtension("readme.txt"));
        // The extension is looked for in the last part of the path only; the .exe here belongs to
        // a directory.
        QVERIFY(!hasProgramExtension("D:\\a.exe\\readme"));
        // Without a dot the letters are a name, not an extension.
        QVERIFY(!hasProgramExtension("exe"));
    }

    // The number counts the variables followed by a colon, which begin a path on the CD; a bare
    // %CD% is replaced too but adds nothing to it.
    void arguments_data()
    {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("withDrive");
        QTest::addColumn<int>("cdPaths");
        QTest::newRow("none") << QByteArray("/quiet") << QByteArray("/quiet") << 0;
        QTest::newRow("a path") << QByteArray("%CD%:\\docs\\a.txt") << QByteArray("D:\\docs\\a.txt") << 1;
        QTest::newRow("two paths") << QByteArray("-a %CD%:\\x -b \"%CD%:\\y z\"")
                                   << QByteArray("-a D:\\x -b \"D:\\y z\"") << 2;
        QTest::newRow("a bare variable") << QByteArray("drive %CD%") << QByteArray("drive D") << 0;
        // Unlike the beginning of a command, the variable is matched exactly, so small letters
        // stay as they are.
        QTest::newRow("letter case counts") << QByteArray("%cd%:\\x") << QByteArray("%cd%:\\x") << 0;
        // The colon alone makes it a path, even with nothing behind it.
        QTest::newRow("empty path") << QByteArray("%CD%:") << QByteArray("D:") << 1;
    }
    void arguments()
    {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, withDrive);
        QFETCH(int, cdPaths);
        const std::string a = argument.toStdString();
        QCOMPARE(QByteArray::fromStdString(argumentWithDrive(a, 'D')), withDrive);
        int paths = 0;
        std::string joined;
        for (const ArgumentPart &p : argumentParts(a)) {
            paths += p.kind == ArgumentPart::Kind::CdPath;
            // Each part holds its text without the variable, so %CD% and the colon are put back by
            // kind. For "drive %CD%" the parts give "drive " and "%CD%".
            joined += p.kind == ArgumentPart::Kind::Text ? p.text
                : p.kind == ArgumentPart::Kind::CdPath ? "%CD%:" + p.text : std::string("%CD%");
        }
        QCOMPARE(paths, cdPaths);
        QCOMPARE(QByteArray::fromStdString(joined), argument); // the pieces make up the argument
    }

    void pathEndsAtBlankOrQuote()
    {
        using K = ArgumentPart::Kind;
        // The first path ends at the blank although the quotes are still open, and the second one
        // ends at the tab.
        const std::vector<ArgumentPart> p = argumentParts("\"%CD%:\\a b\" %CD%:\\c\td");
        // The character that ends a path opens the next text part, so nothing is lost, and the
        // text between two paths stays in one piece: the blank, b, the quote and a blank.
        const std::vector<ArgumentPart> expected = {{K::Text, "\""}, {K::CdPath, "\\a"}, {K::Text, " b\" "},
                                                    {K::CdPath, "\\c"}, {K::Text, "\td"}};
        QVERIFY(p == expected);
    }
};

// The rules need no application object, so the main function creates none. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestCoreCommand)
#include "tst_corecommand.moc"
