// The menu doctor over a small CD: a clean one, then one fault at a time.

#include "model/doctor.h"
#include "support/fixtures.h"
#include "support/hostilecd.h"
#include "support/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>

#include <unistd.h>

using namespace cvtest;

namespace {

// A CD whose program directory "menu" holds a start menu with three
// buttons (a sub-menu, a file on the CD, a file beside the menu) and a
// sub-menu with three (an exit button, a web address, a directory on the
// CD). Nothing is wrong with it until a test changes it.
struct Cd {
    // Owns everything on disk: the directory goes when the Cd does. A QTemporaryDir cannot be
    // copied, so neither can a Cd, and faults take it by reference.
    QTemporaryDir tmp;
    // The root is a directory inside the temporary one rather than the temporary one itself, so a
    // test can put files beside the CD that lie outside its root and are still cleared away with
    // it.
    QString root, dir;
    QStringList start, sub; // lines of CorvMn.ini and corv_01.ini

    // Lays down the files the menus refer to, but not the menus. A fault can thus edit start and
    // sub, or add and remove files, before write() puts the menus beside them.
    Cd()
    {
        root = tmp.path() + QStringLiteral("/cd");
        dir = root + QStringLiteral("/menu");
        QDir().mkpath(dir);
        // The directory is "Guide" here and "guide" in the sub-menu's command, so even the clean
        // CD needs names to be matched without regard to case.
        QDir().mkpath(root + QStringLiteral("/docs/Guide"));
        writeFile(root + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "read me");
        writeFile(dir, QStringLiteral("local.txt"), "beside the menu");
        writeFile(dir, QStringLiteral("CVMenuEd.INI"), "This file is a flag\r\n");
        // Two .ini files that are no menus stand in the program directory from the outset. The
        // clean CD has to yield no finding for them, and one of them later serves as a command's
        // target.
        writeFile(dir, QStringLiteral("notes.ini"), "[notes]\r\nnot a menu\r\n");
        writeBitmap(dir, QStringLiteral("back.bmp"), 640, 480);
        writeBitmap(dir, QStringLiteral("butt.bmp"), 100, 40);
        start = fixedLines() + record(QStringLiteral("butt.bmp"), QStringLiteral("corv_01.ini"))
            + record(QStringLiteral("butt.bmp"), QStringLiteral("\\docs\\readme.txt"))
            + record(QStringLiteral("butt.bmp"), QStringLiteral("%local.txt")) + QStringList{QString()};
        // The same three-record layout as the start menu, so one index means the same line in both
        // lists. Button 0 is given no command.
        sub = fixedLines() + record(QStringLiteral("butt.bmp"))
            + record(QStringLiteral("butt.bmp"), QStringLiteral("http://example.com/"))
            + record(QStringLiteral("butt.bmp"), QStringLiteral("\\DOCS\\guide\\")) + QStringList{QString()};
    }
    // Writes the two menus and nothing else, so a file that a fault deleted or replaced stays that
    // way. It has to run after a fault that edits the lists, or the edit never reaches the disk.
    void write() const
    {
        writeFile(dir, cv::kStartMenu, crlf(start)); // the menu the check starts from
        writeFile(dir, QStringLiteral("corv_01.ini"), crlf(sub));
    }
    // The C locale fixes how numbers are written in the messages, which the tests compare as text.
    QList<cv::Finding> check() const { return cv::checkMenus(dir, root, QLocale::c()); }
};

using Fault = std::function<void(Cd &)>;

// Gives the place and severity without the message, as in "corv_01.ini:6: error", so a row can pin
// these exactly and match only a part of the wording.
QString where(const cv::Finding &f)
{
    return QStringLiteral("%1:%2: %3").arg(f.file).arg(f.line).arg(f.isError() ? "error" : "warning");
}

// Joins the findings one to a line for a failure message: a wrong count then shows what was found,
// not just how many.
QString dump(const QList<cv::Finding> &fs)
{
    QStringList out;
    for (const cv::Finding &f : fs)
        out << cv::formatFinding(f, f.file);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace. It lets a
// Fault travel through a test table's column and come back out by QFETCH.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(cvtest::HostileRow)

class TestDoctor : public QObject {
    Q_OBJECT
private slots:
    // The baseline for the rows of oneFault: they expect exactly one finding, or none, which only
    // means something if the unchanged CD gives none.
    void cleanCdHasNoFindings()
    {
        Cd cd;
        cd.write();
        const QList<cv::Finding> fs = cd.check();
        QVERIFY2(fs.isEmpty(), qPrintable(dump(fs)));
    }

    // A row holds a change to the CD, the expected place and a piece of the expected message.
    // Lists are indexed from 0 and places count from 1. Buttons are numbered from 0 in the
    // messages as well.
    void oneFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("where"); // empty: the change is no fault
        QTest::addColumn<QString>("says");

        // The read stops early.
        QTest::newRow("value the reader refuses")
            << Fault([](Cd &c) { c.sub[5] = QStringLiteral("wide"); }) << "corv_01.ini:6: error"
            << "reading stops here: expected the gap between buttons";
        QTest::newRow("file cut off in the fixed lines")
            << Fault([](Cd &c) { c.sub = c.sub.mid(0, 20); }) << "corv_01.ini:20: error"
            << "the file ends too early: line 21";
        QTest::newRow("last line wrong, not missing")
            << Fault([](Cd &c) { c.sub = c.sub.mid(0, 30) + QStringList{QStringLiteral("yes")}; })
            << "corv_01.ini:31: error" << "expected animate caption";
        QTest::newRow("record cut off after its command")
            << Fault([](Cd &c) { c.sub = c.sub.mid(0, 38); }) << "corv_01.ini:38: error"
            << "line 39 (the exit flag of button 1";
        QTest::newRow("empty button list")
            << Fault([](Cd &c) { c.sub = c.sub.mid(0, 31) + QStringList{QString()}; })
            << "corv_01.ini:32: error" << "the button list is empty";
        // Twenty records end at index 31 + 20 x 5 - 1 = 130. The twenty-first begins at index 131,
        // and its first line, 132, is where the finding goes.
        QTest::newRow("twenty-one buttons") << Fault([](Cd &c) {
            c.sub = fixedLines();
            for (int i = 0; i < 21; ++i)
                c.sub += record(QStringLiteral("butt.bmp"), i == 0 ? QStringLiteral("http://x/") : QString());
            c.sub += QString();
        }) << "corv_01.ini:132: error" << "at most 20 buttons";

        // Bitmaps.
        QTest::newRow("background missing")
            << Fault([](Cd &c) { c.start[3] = QStringLiteral("gone.bmp"); }) << "CorvMn.ini:4: error"
            << "the background bitmap \"gone.bmp\" is not in the program directory";
        QTest::newRow("background with a path")
            << Fault([](Cd &c) { c.start[3] = QStringLiteral("C:\\art\\back.bmp"); }) << "CorvMn.ini:4: error"
            << "must be a bare file name";
        // The menu writes "FAKE.BMP" but the message quotes "fake.bmp", the name found on disk.
        // With no size to be had from the file, the button positions bring no second finding.
        QTest::newRow("background not a bitmap") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("fake.bmp"), "this is text");
            c.sub[3] = QStringLiteral("FAKE.BMP");
        }) << "corv_01.ini:4: error" << "\"fake.bmp\" is not a BMP bitmap";
        // Bitmaps the menu shows otherwise than a painting program may.
        const QList<quint32> rgba{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        // The last of the four masks picks out the alpha byte. The fill gives pixels an alpha of
        // 0x7f and the last pixel has 0x80, so none is opaque and none is fully transparent. The
        // final four bytes carry an explicit length because a C string would end at its first NUL.
        QTest::newRow("background with a translucent alpha channel") << Fault([rgba](Cd &c) {
            writeFile(c.dir, QStringLiteral("glass.bmp"),
                      BmpFile{640, 480, 32, 3, 108, {}, -1, rgba, -1,
                              QByteArray(640 * 480 * 4 - 4, '\x7f') + QByteArray("\0\0\0\x80", 4)}
                          .bytes());
            c.start[3] = QStringLiteral("glass.bmp");
        }) << "CorvMn.ini:4: warning"
           << "the background bitmap \"glass.bmp\" has pixels that are transparent or translucent (an alpha channel); "
              "menus show every bitmap opaque";
        // The same kind of file with 0xff throughout: an alpha channel is there but hides nothing,
        // so it is no fault. The channel's presence alone must not raise the warning.
        QTest::newRow("button bitmap with an opaque alpha channel") << Fault([rgba](Cd &c) {
            writeFile(c.dir, QStringLiteral("solid.bmp"),
                      BmpFile{100, 40, 32, 3, 108, {}, -1, rgba, -1, QByteArray(100 * 40 * 4, '\xff')}.bytes());
            c.sub[31] = QStringLiteral("solid.bmp");
        }) << "" << "";
        // The run's length 0x64 is 100, the full width of the bitmap, so the data draws one of the
        // 40 rows and then ends. The rest stays undrawn, which is a warning and not an error since
        // the file can still be shown.
        QTest::newRow("button bitmap whose run-length data ends early") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("short.bmp"),
                      BmpFile{100, 40, 8, 1, 40, {qRgb(1, 2, 3)}, -1, {}, -1, QByteArray("\x64\x00\x00\x01", 4)}
                          .bytes());
            c.sub[36] = QStringLiteral("short.bmp");
        }) << "corv_01.ini:37: warning"
           << "the bitmap of button 1 \"short.bmp\" leaves pixels undrawn in its run-length data; menus show them black";
        // The second mask, 0x00FFFF00, shares bits 16 to 23 with the first, 0x00FF0000. The file
        // passes for a BMP but its pixels have no clear meaning, hence an error worded differently
        // from the one for a file that is no bitmap.
        QTest::newRow("bit fields that overlap") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("fields.bmp"),
                      BmpFile{100, 40, 32, 3, 40, {}, -1, {0x00FF0000, 0x00FFFF00, 0x000000FF}, -1,
                              QByteArray(100 * 40 * 4, '\0')}.bytes());
            c.sub[36] = QStringLiteral("fields.bmp");
        }) << "corv_01.ini:37: error"
           << "the bitmap of button 1 \"fields.bmp\" is a BMP bitmap that cannot be decoded";
        QTest::newRow("background larger than a small screen") << Fault([](Cd &c) {
            writeBitmap(c.dir, QStringLiteral("big.bmp"), 1200, 900);
            c.start[3] = QStringLiteral("big.bmp");
        }) << "CorvMn.ini:4: warning"
           << "the background bitmap \"big.bmp\" is 1200 x 900 pixels, larger than a 1024 x 768 screen";
        // The width fits and the height is one pixel over 768: exceeding the screen in one
        // direction is enough.
        QTest::newRow("background taller than a small screen") << Fault([](Cd &c) {
            writeBitmap(c.dir, QStringLiteral("tall.bmp"), 640, 769);
            c.sub[3] = QStringLiteral("tall.bmp");
        }) << "corv_01.ini:4: warning" << "is 640 x 769 pixels, larger than a 1024 x 768 screen";
        // The limit itself is allowed, so the comparison has to be "larger than", not "at least".
        QTest::newRow("background just the size of a small screen") << Fault([](Cd &c) {
            writeBitmap(c.dir, QStringLiteral("full.bmp"), 1024, 768);
            c.start[3] = QStringLiteral("full.bmp");
        }) << "" << "";
        QTest::newRow("background named in other case")
            << Fault([](Cd &c) { c.start[3] = QStringLiteral("BACK.BMP"); }) << "" << "";
        // Two files whose names differ only in case: a name written exactly
        // is that file, any other spelling the first of them by name.
        QTest::newRow("two files by case, named exactly") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("Back.bmp"), "this is text");
            c.start[3] = QStringLiteral("back.bmp");
        }) << "" << "";
        // In name order "Back.bmp" comes before "back.bmp", capitals sorting first. "BACK.BMP"
        // matches neither exactly and so gets "Back.bmp", the text file. The two names need a file
        // system that tells case apart.
        QTest::newRow("two files by case, other spelling") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("Back.bmp"), "this is text");
            c.start[3] = QStringLiteral("BACK.BMP");
        }) << "CorvMn.ini:4: error" << "\"Back.bmp\" is not a BMP bitmap";
        QTest::newRow("button bitmap missing")
            << Fault([](Cd &c) { c.start[36] = QStringLiteral("none.bmp"); }) << "CorvMn.ini:37: error"
            << "the bitmap of button 1 \"none.bmp\" is not in the program directory";

        // Sub-menus.
        QTest::newRow("sub-menu missing")
            << Fault([](Cd &c) { c.sub[37] = QStringLiteral("CORV_99.INI"); }) << "corv_01.ini:38: error"
            << "button 1: the sub-menu \"CORV_99.INI\" is not in the program directory";
        // The file exists and is no menu, yet there is no finding: a command is not taken for a
        // sub-menu just because it ends in .ini. The next row has the same kind of content under a
        // name beginning with "corv", and there it is an error.
        QTest::newRow("plain name is no sub-menu")
            << Fault([](Cd &c) { c.sub[37] = QStringLiteral("notes.ini"); }) << "" << "";
        QTest::newRow("corv file that is no menu") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("corvtext.ini"), "plain text\r\n");
            c.sub[37] = QStringLiteral("corvtext.ini");
        }) << "corv_01.ini:38: error" << "is not a menu file";
        // Besides finding the file, the other spelling has to count as a way to corv_01.ini, or a
        // warning that nothing leads to that menu would appear.
        QTest::newRow("sub-menu in other case")
            << Fault([](Cd &c) { c.start[32] = QStringLiteral("CORV_01.INI"); }) << "" << "";

        // %CD% and commands on the CD.
        QTest::newRow("%CD% in the command")
            << Fault([](Cd &c) { c.sub[37] = QStringLiteral("%CD%\\setup.exe"); }) << "corv_01.ini:38: error"
            << "%CD% stands for the CD drive and belongs in the command-line argument";
        // The placeholder is caught anywhere in a command, not only at its start. The one finding
        // is about %CD%; the path is not reported as missing on top of it.
        QTest::newRow("%CD% further on")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("\\docs\\readme.txt %CD%:\\x"); })
            << "CorvMn.ini:38: error" << "%CD%";
        // Only the capital form is the placeholder. In small letters the leading % has its other
        // meaning, a path beside the menu, and no directory "cd%" exists there.
        QTest::newRow("%cd% in small letters is a file beside the menu")
            << Fault([](Cd &c) { c.start[42] = QStringLiteral("%cd%\\local.txt"); }) << "CorvMn.ini:43: error"
            << "is missing from the program directory";
        QTest::newRow("file on the CD missing")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("\\docs\\gone.txt"); }) << "CorvMn.ini:38: error"
            << "\"\\docs\\gone.txt\" leads nowhere";
        QTest::newRow("directory on the CD missing")
            << Fault([](Cd &c) { c.sub[42] = QStringLiteral("\\docs\\guides\\"); }) << "corv_01.ini:43: error"
            << "below the CD root";
        // The closing backslash asks for a directory, so a file of that name does not satisfy it.
        QTest::newRow("file where a directory is meant")
            << Fault([](Cd &c) { c.sub[42] = QStringLiteral("\\docs\\readme.txt\\"); }) << "corv_01.ini:43: error"
            << "leads nowhere";
        QTest::newRow("CD path in other case")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("\\DOCS\\ReadMe.TXT"); }) << "" << "";
        // The reverse is accepted: without the backslash the path may lead to a file or a
        // directory.
        QTest::newRow("directory without its backslash")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("\\docs\\guide"); }) << "" << "";
        // This fault touches the disk and leaves the menus alone. The deletion lasts because
        // write() does not put local.txt back.
        QTest::newRow("file beside the menu missing")
            << Fault([](Cd &c) { QFile::remove(c.dir + QStringLiteral("/local.txt")); }) << "CorvMn.ini:43: error"
            << "is missing from the program directory";
        // A path with a drive letter belongs to the user's machine, so the check cannot know
        // whether it exists and says nothing.
        QTest::newRow("fixed path is not looked for")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("C:\\windows\\nothing.exe"); }) << "" << "";

        // Outside the background (640 x 480; buttons 100 x 40, gap 10).
        QTest::newRow("anchor pushes the last button off, vertical")
            << Fault([](Cd &c) { c.start[6] = QStringLiteral("380"); }) << "CorvMn.ini:42: warning"
            << "button 2 (30, 480 to 130, 520) lies outside the 640 x 480 background";
        // Index 8 set to 1 lays the buttons out in a row. Button 2 then starts at 400 + 2 x (100 +
        // 10) = 620 and ends at 720, across the edge at 640. It "extends beyond" the background,
        // while a button wholly past the edge "lies outside" it, as in the row before, where 380 +
        // 2 x (40 + 10) = 480 is the bottom edge itself.
        QTest::newRow("last button sticks out, horizontal") << Fault([](Cd &c) {
            c.start[8] = QStringLiteral("1");
            c.start[7] = QStringLiteral("400");
        }) << "CorvMn.ini:42: warning"
           << "button 2 (620, 20 to 720, 60) extends beyond";
        QTest::newRow("buttons just fit") << Fault([](Cd &c) {
            c.start[8] = QStringLiteral("1");
            c.start[7] = QStringLiteral("320"); // 320 + 3 x 100 + 2 x 10 = 640
        }) << "" << "";
        // Laid out in a row, only button 0 crosses the left edge, as button 1 starts at -5 + 110 =
        // 105. In a column the three would cross it together and the row could not expect a single
        // finding.
        QTest::newRow("anchor left of the canvas")
            << Fault([](Cd &c) {
                   c.sub[8] = QStringLiteral("1");
                   c.sub[7] = QStringLiteral("-5");
               }) << "corv_01.ini:32: warning"
            << "button 0 (-5, 20 to 95, 60) extends beyond";
        QTest::newRow("text area past the right edge")
            << Fault([](Cd &c) { c.start[25] = QStringLiteral("700"); }) << "CorvMn.ini:24: warning"
            << "the text area (100, 300 to 700, 350) extends beyond";
        QTest::newRow("control area above the top")
            << Fault([](Cd &c) { c.sub[12] = QStringLiteral("-5"); }) << "corv_01.ini:12: warning"
            << "the control area (500, -5 to 560, 25) extends beyond";
        // Both edges lie within the background, so the order of the edges is the only thing to
        // report.
        QTest::newRow("text area inverted")
            << Fault([](Cd &c) { c.start[25] = QStringLiteral("50"); }) << "CorvMn.ini:24: warning"
            << "its right edge (50) lies left of its left edge (100)";

        // Values the menu shows otherwise than written, and why.
        QTest::newRow("exit flag of 2")
            << Fault([](Cd &c) { c.start[38] = QStringLiteral("2"); }) << "CorvMn.ini:39: warning"
            << "button 1's exit flag 2 is neither 0 nor 1: a click on it does not end the menu";
        QTest::newRow("text size 1500")
            << Fault([](Cd &c) { c.start[16] = QStringLiteral("1500"); }) << "CorvMn.ini:17: warning"
            << "the text size 1500 is not one of the sizes from 4 to 72: the menu shows its text at 8.25 points";
        // 3.5 is below the smallest size but rounds to 4, so the range has to be tested after
        // rounding.
        QTest::newRow("text size 3.5 rounds to one offered")
            << Fault([](Cd &c) { c.start[16] = QStringLiteral("3.5"); }) << "" << "";
        QTest::newRow("colour beyond 255")
            << Fault([](Cd &c) { c.sub[21] = QStringLiteral("300"); }) << "corv_01.ini:22: warning"
            << "the text colour's green value 300 is not from 0 to 255: the menu shows 255";
        QTest::newRow("negative colour")
            << Fault([](Cd &c) { c.start[22] = QStringLiteral("-4"); }) << "CorvMn.ini:23: warning"
            << "blue value -4 is not from 0 to 255: the menu shows 0";
        QTest::newRow("%CD% without its colon in the argument")
            << Fault([](Cd &c) { c.start[39] = QStringLiteral("%CD%\\docs"); }) << "CorvMn.ini:40: warning"
            << "button 1: %CD% without its colon is the CD's drive letter alone";
        QTest::newRow("%CD%: with its colon in the argument")
            << Fault([](Cd &c) { c.start[39] = QStringLiteral("%CD%:\\docs"); }) << "" << "";

        // Reach.
        QTest::newRow("menu nothing leads to") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("corv_02.ini"), crlf(c.sub));
        }) << "corv_02.ini:1: warning"
           << "no button leads to this menu: it cannot be reached from CorvMn.ini";
        // The copy is made before sub[37] changes, so corv_02.ini keeps the web address and does
        // not name itself. It is reached in two steps, from the start menu through corv_01.ini, so
        // reach has to be followed beyond the first menu.
        QTest::newRow("sub-menu reached through another") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("corv_02.ini"), crlf(c.sub));
            c.sub[37] = QStringLiteral("corv_02.ini");
        }) << "" << "";
        // In the menu's text the path begins with two backslashes; a single one would make it a
        // path from the CD root.
        QTest::newRow("network path") << Fault([](Cd &c) {
            c.start[37] = QStringLiteral("\\\\server\\share\\setup.exe");
        }) << "CorvMn.ini:38: warning" << "is a network path, not a path on the CD";
        // The program directory's path on the CD, as the CD's autorun.inf
        // names the player by it.
        // startupFileIn: the folder below the root given an autorun.inf of its
        // own ("/" the root itself), or empty for none.
        const auto moveTo = [](const QString &name, const QString &startupFileIn = QString()) {
            return Fault([name, startupFileIn](Cd &c) {
                const QString to = c.root + QLatin1Char('/') + name;
                // A rename does not create parents, and a name such as "CD Menü/Start" needs one
                // first.
                QDir().mkpath(QFileInfo(to).path());
                QVERIFY(QDir().rename(c.dir, to));
                // write() and check() go by dir, so it has to follow the move.
                c.dir = to;
                // This has to come after the rename: the folder may be the program directory under
                // its new name, which does not exist before.
                if (!startupFileIn.isEmpty())
                    writeFile(c.root + startupFileIn, QStringLiteral("Autorun.inf"), "[autorun]\r\nopen=x.exe\r\n");
            });
        };
        QTest::newRow("program directory with letters outside ASCII")
            << moveTo(QStringLiteral("CD Menü/Start")) << "CorvMn.ini:1: warning"
            << "the program directory \"CD Menü\\Start\" holds letters outside ASCII";
        // These letters are missing from the Western code page, where "ü" is present, and the
        // message differs accordingly.
        QTest::newRow("program directory outside the Western code page")
            << moveTo(QStringLiteral("Меню")) << "CorvMn.ini:1: warning"
            << "the program directory \"Меню\" holds letters that the CD's autorun.inf cannot hold";
        QTest::newRow("program directory with a blank") << moveTo(QStringLiteral("Menu Files")) << "" << "";
        QTest::newRow("own start-up file at the root")
            << moveTo(QStringLiteral("Menü"), QStringLiteral("/")) << "" << "";
        QTest::newRow("own start-up file in the program directory")
            << moveTo(QStringLiteral("Menü"), QStringLiteral("/Menü")) << "" << "";
        // Two start menus that differ only in case: the check starts from
        // the one the player plays (the first by name), not from the last.
        QTest::newRow("start menu in two cases") << Fault([](Cd &c) {
            c.write();
            QVERIFY(QFile::rename(c.dir + QLatin1Char('/') + cv::kStartMenu, c.dir + QStringLiteral("/CORVMN.INI")));
            QStringList other = c.sub;
            other[2] = QStringLiteral("Not played");
            writeFile(c.dir, QStringLiteral("corvmn.ini"), crlf(other));
            c.start.clear();
        }) << "corvmn.ini:1: warning"
           << "no button leads to this menu: it cannot be reached from CORVMN.INI";
        // With no start menu there is nothing to measure reach from, so corv_00.ini and
        // corv_01.ini are not reported as unreachable and one error remains.
        QTest::newRow("start menu missing") << Fault([](Cd &c) {
            c.write();
            QFile::rename(c.dir + QStringLiteral("/CorvMn.ini"), c.dir + QStringLiteral("/corv_00.ini"));
            c.start.clear();
        }) << "CorvMn.ini:1: error"
           << "the start menu is missing";
    }

    // The fault runs first and the menus are written after it, so edited lines and changed files
    // are both in place for the check. Exactly one finding is demanded: a fault that also sets off
    // a second message fails the row.
    void oneFault()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, where);
        QFETCH(QString, says);
        Cd cd;
        fault(cd);
        // An empty start list means the fault has arranged the start menu on disk itself. Only the
        // sub-menu is written then.
        if (!cd.start.isEmpty())
            cd.write();
        else
            writeFile(cd.dir, QStringLiteral("corv_01.ini"), crlf(cd.sub));
        const QList<cv::Finding> fs = cd.check();
        if (where.isEmpty()) {
            QVERIFY2(fs.isEmpty(), qPrintable(dump(fs)));
            return;
        }
        QVERIFY2(fs.size() == 1, qPrintable(dump(fs)));
        // The leading :: reaches the function, since the column fetched above has the same name
        // and hides it.
        QCOMPARE(::where(fs.first()), where);
        QVERIFY2(fs.first().text.contains(says), qPrintable(fs.first().text));
    }

    // Values of a menu that hold control characters reach the listing
    // escaped: a terminal shows the line, and acts on nothing in it.
    void printedSafeForATerminal_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("says"); // in the listing, as printed

        const QChar esc(0x1b);
        QTest::newRow("escape sequence in the background name")
            << Fault([esc](Cd &c) { c.start[3] = QStringLiteral("back") + esc + QStringLiteral("[2J.bmp"); })
            << "CorvMn.ini:4: error: the background bitmap \"back\\x1b[2J.bmp\" is not in the program directory";
        // The NUL makes the name unfit as a file name, so it is refused for its form and not
        // looked up, unlike the escape character in the row before.
        QTest::newRow("NUL in a button bitmap name")
            << Fault([](Cd &c) { c.start[36] = QStringLiteral("butt") + QChar(0) + QStringLiteral(".bmp"); })
            << "the bitmap of button 1 \"butt\\x00.bmp\" must be a bare file name";
        // The command's own backslashes are printed singly. The one after "docs" is followed
        // directly by the backslash of \x1b, which is why two stand together in the expected text.
        QTest::newRow("title sequence in a command") << Fault([esc](Cd &c) {
            c.start[37] = QStringLiteral("\\docs\\") + esc + QStringLiteral("]0;owned") + QChar(7) + QStringLiteral(".txt");
        }) << "the command \"\\docs\\\\x1b]0;owned\\x07.txt\" leads nowhere";
        QTest::newRow("C1 control in a command (a byte the code page leaves undefined)")
            << Fault([](Cd &c) { c.start[37] = QStringLiteral("\\docs\\a") + QChar(0x9d) + QStringLiteral(".txt"); })
            << "the command \"\\docs\\a\\x9d.txt\" leads nowhere";
        QTest::newRow("line break and tab where the read stops")
            << Fault([esc](Cd &c) { c.start[38] = esc + QStringLiteral("[31m\tred"); })
            << "CorvMn.ini:39: error: reading stops here: expected the exit flag of button 1, 0 or 1, found "
               "\"\\x1b[31m\\tred\"";
        // The finding asked for here concerns the background and is there so that the listing is
        // not empty. What the row tests is the byte scan: the caption and the argument must not
        // bring their escape characters into the output.
        QTest::newRow("caption and argument") << Fault([esc](Cd &c) {
            c.start[2] = QStringLiteral("cap") + esc + QStringLiteral("[31m");
            c.start[39] = esc + QStringLiteral("[2J%CD%:\\docs\\readme.txt");
            c.start[3] = QStringLiteral("gone.bmp");
        }) << "the background bitmap \"gone.bmp\" is not in the program directory";
        // A file name is escaped byte by byte in UTF-8, so U+009B appears as \xc2\x9b. In a menu's
        // value the character is escaped as one unit, as with \x9d above.
        QTest::newRow("C1 control in a menu's file name") << Fault([](Cd &c) {
            writeFile(c.dir, QStringLiteral("corv") + QChar(0x9b) + QStringLiteral("2J.ini"), crlf(c.sub));
        }) << "corv\\xc2\\x9b2J.ini:1: error: the file name holds a line break or another control character";
    }

    // Checks the printed listing and not the findings, since the escaping is judged by what is
    // sent to the output. write() always runs here, so a fault in this table must not clear start.
    void printedSafeForATerminal()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, says);
        Cd cd;
        fault(cd);
        cd.write();
        std::string out;
        cv::printFindings(
            cd.dir, cd.root, [](const QString &f) { return f; }, [&out](std::string_view s) { out += s; },
            QLocale::c());
        const QByteArray listing = QByteArray::fromStdString(out);
        QVERIFY2(listing.contains(says.toUtf8()), listing.constData());
        for (qsizetype i = 0; i < listing.size(); ++i) {
            const uchar b = uchar(listing.at(i));
            // In UTF-8 the C1 controls are 0xc2 followed by 0x80 to 0x9f. The second byte alone
            // proves nothing, as it also occurs within ordinary letters: "Ü" is 0xc3 0x9c. The
            // line feed is the one control byte let through, as it ends the lines.
            const bool c1 = b == 0xc2 && i + 1 < listing.size() && uchar(listing.at(i + 1)) >= 0x80
                && uchar(listing.at(i + 1)) <= 0x9f;
            QVERIFY2(!((b < 0x20 && b != '\n') || b == 0x7f || c1),
                     qPrintable(QStringLiteral("control byte at %1 of: %2").arg(i).arg(QString::fromUtf8(listing))));
        }
    }

    // A target named by many buttons, in several spellings, is resolved once
    // a run: every button gets the same answer, and a change made between
    // two runs is seen by the second. Real pipes and links.
    void sameTargetManyButtons_data()
    {
        QTest::addColumn<Fault>("make");   // the target, below the CD root
        QTest::addColumn<QString>("cmd");  // as two buttons of each menu name it
        QTest::addColumn<QString>("says"); // empty: no finding
        QTest::addColumn<Fault>("change"); // between the runs
        QTest::addColumn<QString>("then"); // what the second run says

        // Makes a directory beside the CD root, still within the temporary one, for links to lead
        // out to.
        const auto outside = [](Cd &c) {
            const QString away = c.tmp.path() + QStringLiteral("/away");
            QDir().mkpath(away);
            writeFile(away, QStringLiteral("x.txt"), "outside the CD");
            return away;
        };
        // Removing comes first: it takes away the pipe or the link itself. Writing straight to the
        // name would wait for a reader on the pipe, or go through the link to the file outside.
        // The new file goes into docs, so rel has to lie there.
        const auto unlinkAndWrite = [](const QString &rel) {
            return Fault([rel](Cd &c) {
                QFile::remove(c.root + rel);
                writeFile(c.root + QStringLiteral("/docs"), QFileInfo(rel).fileName(), "a file now");
            });
        };
        QTest::newRow("a pipe")
            << Fault([](Cd &c) { QVERIFY(makeFifo(c.root + QStringLiteral("/docs/pipe"))); }) << "\\docs\\pipe"
            << "which is a named pipe, device or socket, not a file" << unlinkAndWrite(QStringLiteral("/docs/pipe"))
            << "";
        QTest::newRow("a link out of the CD root") << Fault([outside](Cd &c) {
            QVERIFY(QFile::link(outside(c) + QStringLiteral("/x.txt"), c.root + QStringLiteral("/docs/out.txt")));
        }) << "\\docs\\out.txt" << "which is a link that leads out of the CD root"
           << unlinkAndWrite(QStringLiteral("/docs/out.txt")) << "";
        // The last part of the path is a plain file; the link is the directory before it. Every
        // step of the path has to be held against the root, not just the end.
        QTest::newRow("a directory on the way links out") << Fault([outside](Cd &c) {
            QVERIFY(QFile::link(outside(c), c.root + QStringLiteral("/elsewhere")));
        }) << "\\elsewhere\\x.txt" << "which is a link that leads out of the CD root" << Fault([](Cd &c) {
            QFile::remove(c.root + QStringLiteral("/elsewhere"));
            QDir().mkpath(c.root + QStringLiteral("/elsewhere"));
            writeFile(c.root + QStringLiteral("/elsewhere"), QStringLiteral("x.txt"), "on the CD now");
        }) << "";
        // The link stays and its target goes, so the second message speaks of a link that leads
        // nowhere. No button names readme.txt itself any more, since its command is overwritten,
        // and so it adds no finding.
        QTest::newRow("a link inside, then gone") << Fault([](Cd &c) {
            QVERIFY(QFile::link(c.root + QStringLiteral("/docs/readme.txt"), c.root + QStringLiteral("/docs/in.txt")));
        }) << "\\docs\\in.txt" << "" << Fault([](Cd &c) { QFile::remove(c.root + QStringLiteral("/docs/readme.txt")); })
           << "which is a link that leads nowhere";
        QTest::newRow("a directory link inside, then a file") << Fault([](Cd &c) {
            QVERIFY(QFile::link(c.root + QStringLiteral("/docs/Guide"), c.root + QStringLiteral("/guidelink")));
        }) << "\\guidelink\\" << "" << Fault([](Cd &c) {
            QFile::remove(c.root + QStringLiteral("/guidelink"));
            writeFile(c.root, QStringLiteral("guidelink"), "a file, not a directory");
        }) << "leads nowhere";
        QTest::newRow("a plain file, then gone")
            << Fault([](Cd &) {}) << "\\docs\\readme.txt" << ""
            << Fault([](Cd &c) { QFile::remove(c.root + QStringLiteral("/docs/readme.txt")); }) << "leads nowhere";
    }

    void sameTargetManyButtons()
    {
        QFETCH(Fault, make);
        QFETCH(QString, cmd);
        QFETCH(QString, says);
        QFETCH(Fault, change);
        QFETCH(QString, then);
        Cd cd;
        make(cd);
        // A QVERIFY that fails inside a fault returns from that fault only, so the test has to
        // look for the failure itself before going on.
        if (QTest::currentTestFailed())
            return;
        // Each menu names it twice: as written, and in capitals.
        for (QStringList *m : {&cd.start, &cd.sub}) {
            (*m)[37] = cmd;
            (*m)[42] = cmd.toUpper();
        }
        cd.write();
        const auto expect = [&cd](const QString &words) {
            const QList<cv::Finding> fs = cd.check();
            if (words.isEmpty()) {
                QVERIFY2(fs.isEmpty(), qPrintable(dump(fs)));
                return;
            }
            QVERIFY2(fs.size() == 4, qPrintable(dump(fs)));
            for (const cv::Finding &f : fs) {
                QVERIFY2(f.line == 38 || f.line == 43, qPrintable(dump(fs)));
                QVERIFY2(f.text.contains(words), qPrintable(dump(fs)));
            }
        };
        expect(says);
        if (QTest::currentTestFailed())
            return;
        // Only the target changes between the runs; the menus stay as written. An answer carried
        // over from the first run would show here.
        change(cd);
        expect(then);
    }

    // Every fault shows at once, sorted by file and line, and errors make
    // the whole check fail while warnings alone do not.
    void findingsTogether()
    {
        Cd cd;
        cd.start[3] = QStringLiteral("gone.bmp");
        cd.start[37] = QStringLiteral("\\docs\\gone.txt");
        // Places button 2 at 480, just below the background, in corv_01.ini and again in the copy
        // made of it below.
        cd.sub[6] = QStringLiteral("380");
        cd.write();
        writeFile(cd.dir, QStringLiteral("Corv_02.ini"), crlf(cd.sub));
        const QList<cv::Finding> fs = cd.check();
        QStringList got;
        for (const cv::Finding &f : fs)
            got << where(f);
        // The order ignores case: "corv_01", "Corv_02", "CorvMn". By plain character codes
        // CorvMn.ini would come first and corv_01.ini last.
        QCOMPARE(got, (QStringList{"corv_01.ini:42: warning", "Corv_02.ini:1: warning", "Corv_02.ini:42: warning",
                                   "CorvMn.ini:4: error", "CorvMn.ini:38: error"}));
        QVERIFY(cv::hasErrors(fs));
        // The first three findings are the warnings, so this part of the list has no error in it.
        QVERIFY(!cv::hasErrors(fs.mid(0, 3)));
    }

    // Without a CD root of its own the program directory is the CD's root.
    void cdRootDefaultsToProgramDirectory()
    {
        Cd cd;
        cd.write();
        // The targets are made again inside the program directory, in other case than the commands
        // use. The ones below the real CD root still exist, so the error after the removal shows
        // that they are not consulted.
        QDir().mkpath(cd.dir + QStringLiteral("/docs/guide"));
        writeFile(cd.dir + QStringLiteral("/docs"), QStringLiteral("README.txt"), "x");
        QVERIFY(cv::checkMenus(cd.dir, QString(), QLocale::c()).isEmpty());
        QFile::remove(cd.dir + QStringLiteral("/docs/README.txt"));
        const QList<cv::Finding> fs = cv::checkMenus(cd.dir, QString(), QLocale::c());
        QCOMPARE(fs.size(), 1);
        QCOMPARE(where(fs.first()), QStringLiteral("CorvMn.ini:38: error"));
    }

    // Whatever stands in a file's place, the check returns, and says what
    // is wrong where the file is named.
    void hostileFiles_data()
    {
        QTest::addColumn<HostileRow>("row");
        for (const HostileRow &r : hostileRows())
            QTest::newRow(qPrintable(r.name)) << r;
    }
    // Puts one kind of obstacle in one file's place and compares the findings with what the row
    // expects. A command's target is also resolved directly, to hold the check and the resolver to
    // the same answer.
    void hostileFiles()
    {
        QFETCH(HostileRow, row);
        HostileCd cd;
        cd.replace(row.kind, row.role);
        if (row.role == Role::CdTarget) {
            // The test run resolves a command by the check's rule: what the
            // check refuses is not opened, what it passes is found.
            const cv::CommandTarget t = cv::resolveCommand(QStringLiteral("\\docs\\readme.txt"), cd.dir, cd.root);
            QCOMPARE(t.found, row.says.isEmpty());
            QCOMPARE(t.reason.isEmpty(), row.says.isEmpty());
            QVERIFY2(t.reason.contains(row.says), qPrintable(t.reason));
        }
        // Returns the mismatch as text, empty if there is none, because it also runs inside
        // asNobody, where only a number is handed back.
        auto run = [&cd, &row] {
            QList<QPair<QString, QString>> got;
            for (const cv::Finding &f : cv::checkMenus(cd.dir, cd.root, QLocale::c()))
                got.append({::where(f), f.text});
            return unexpected(got, row);
        };
        // File modes do not bind root, so an unreadable file would be read without trouble and the
        // row would fail. The effective user is the one that permissions are tested against.
        if (row.kind != Hostile::Unreadable || ::geteuid() != 0) {
            const QString wrong = run();
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            return;
        }
        // Root reads everything: the check runs as a user the mode applies to.
        const int rc = asNobody([&run] {
            const QString wrong = run();
            // The result passed on is just 0 or 1, so the details have to be logged here or they
            // are lost.
            if (!wrong.isEmpty())
                qWarning("%s", qPrintable(wrong));
            return wrong.isEmpty() ? 0 : 1;
        });
        QCOMPARE(rc, 0);
    }

    // A directory without any menu has no start menu, which is an error.
    void noMenusAtAll()
    {
        QTemporaryDir tmp;
        writeBitmap(tmp.path(), QStringLiteral("back.bmp"), 64, 48);
        const QList<cv::Finding> fs = cv::checkMenus(tmp.path(), QString(), QLocale::c());
        QCOMPARE(fs.size(), 1);
        QCOMPARE(where(fs.first()), QStringLiteral("CorvMn.ini:1: error"));
        QVERIFY(fs.first().text.contains(QStringLiteral("the start menu is missing")));
        QVERIFY(cv::hasErrors(fs));
    }

    void formatsForEditors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");

        QTest::newRow("error") << "CorvMn.ini" << true << "cd/CorvMn.ini" << "x y" << "cd/CorvMn.ini:4: error: x y";
        // If the values were filled in one after another, the %1 within the name would take the
        // line number and give "cd/corv4.ini". They have to go in together, so that text already
        // inserted is not searched again.
        QTest::newRow("warning") << "corv_01.ini" << false << "corv_01.ini" << "z" << "corv_01.ini:4: warning: z";
        // A name or a text may hold what looks like a place for a value.
        QTest::newRow("name with %1") << "corv%1.ini" << false << "cd/corv%1.ini" << "z"
                                      << "cd/corv%1.ini:4: warning: z";
        QTest::newRow("name with %3, text with %2") << "a%3.ini" << true << "a%3.ini" << "b %2 %4"
                                                    << "a%3.ini:4: error: b %2 %4";
    }
    void formatsForEditors()
    {
        QFETCH(QString, file);
        QFETCH(bool, error);
        QFETCH(QString, shown);
        QFETCH(QString, text);
        QFETCH(QString, line);
        // The finding's own file name and the name shown are separate: formatFinding prints the
        // one passed to it, which lets a caller put a directory in front. The line is 4 in all the
        // rows.
        const cv::Finding f{file, 4, error ? cv::Finding::Severity::Error : cv::Finding::Severity::Warning, text};
        QCOMPARE(cv::formatFinding(f, shown), line);
    }
};

// Runs the tests with a core application and no display. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDoctor)
#include "tst_doctor.moc"
