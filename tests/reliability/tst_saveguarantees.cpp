// What a save promises besides surviving a failing disk: it goes to the
// menu file as it is named on disk, it does not silently replace a change
// another program made, nor a file that is not a menu, and it keeps what it
// read (a background that is not in the directory). "--open" refuses a file
// that is not a menu.

#include "app/openmenu.h"
#include "app/startup.h"
#include "document/editor.h"
#include "model/menufile/menufile.h"
#include "platform/fakedesktop.h"
#include "savemenus.h"
#include "support/fixtures.h"
#include "ui/settings/form2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace cv;
using namespace cvtest;

namespace {

const QString kSaved = QStringLiteral("Menu Saved");

QStringList listing(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A program directory with the flag file and the bitmaps of the test menus,
// and an editor started on it.
struct Session {
    QTemporaryDir tmp;
    FakeDesktop desk;
    std::unique_ptr<Editor> ed;

    Session()
    {
        writeFile(dir(), Editor::kFlagFile, "flag\r\n");
        for (int i = 0; i < 2; ++i)
            writeBitmap(dir(), QStringLiteral("b%1.bmp").arg(i));
        writeBitmap(dir(), QStringLiteral("back.bmp"));
    }
    QString dir() const { return tmp.path(); }
    QString path(const QString &name) const { return dir() + QLatin1Char('/') + name; }
    bool start(const QString &cmdLine = QString())
    {
        ed = std::make_unique<Editor>(desk);
        StartOptions o;
        o.programDir = dir();
        o.commandLine = cmdLine;
        const bool ok = cv::startup(*ed, o);
        desk.clear();
        return ok;
    }
    QString box() const { return ed->form2->Combo4->currentText(); }
    // A change of the author's, as the settings window makes it.
    void change(const QString &caption)
    {
        ed->menu.caption = caption;
        ed->doc.Dirty = true;
    }
};

QByteArray menuText(const QString &caption, const QString &background = QStringLiteral("back.bmp"))
{
    Menu m = smallMenu();
    m.caption = caption;
    m.background = background;
    return buildMenuText(m, 15);
}

QString captionIn(const QByteArray &file)
{
    Menu m;
    parseMenu(m, file, 15, ReadHooks());
    return m.caption;
}

// Replaces the file's bytes in place and puts its modification time back,
// so that only its content (and its change time) tell that it changed.
bool rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    struct stat before;
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size() || !f.resize(bytes.size()))
        return false;
    f.close();
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TestSaveGuarantees : public QObject {
    Q_OBJECT
private slots:
    void changedBehindTheEditor_data();
    void changedBehindTheEditor();
    void saveAsOntoAnExistingFile_data();
    void saveAsOntoAnExistingFile();
    void nameAsOnDisk_data();
    void nameAsOnDisk();
    void backgroundNotInTheDirectoryIsKept();
    void openRefusesAFileThatIsNotAMenu_data();
    void openRefusesAFileThatIsNotAMenu();
};

void TestSaveGuarantees::changedBehindTheEditor_data()
{
    QTest::addColumn<QString>("other");  // what the other writer does
    QTest::addColumn<int>("answer");     // to the question, when it comes
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("overwritten");

    // Same size, same modification time: only the content differs.
    QTest::newRow("changed in place, Yes") << "in-place" << int(AnsYes) << true << true;
    QTest::newRow("changed in place, No") << "in-place" << int(AnsNo) << true << false;
    // Another editor (a separate process) read the menu and saved it.
    QTest::newRow("another editor saved, Yes") << "editor" << int(AnsYes) << true << true;
    QTest::newRow("another editor saved, No") << "editor" << int(AnsNo) << true << false;
    // The file holds what this editor read or wrote last: nothing to ask.
    QTest::newRow("nobody else wrote") << "none" << int(AnsNo) << false << true;
    QTest::newRow("this editor saved before") << "self" << int(AnsNo) << false << true;
    // Written again with the very bytes it had: nothing is lost.
    QTest::newRow("rewritten with the same bytes") << "same" << int(AnsNo) << false << true;
}

void TestSaveGuarantees::changedBehindTheEditor()
{
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, overwritten);

    Session s;
    const QString menu = s.path(QStringLiteral("CorvMn.ini"));
    // Both captions have the same length, so the sizes agree.
    writeFile(s.dir(), QStringLiteral("CorvMn.ini"), menuText(QStringLiteral("Original")));
    QVERIFY(s.start());

    if (other == QLatin1String("self")) {
        s.change(QStringLiteral("Earlier1"));
        QVERIFY(s.ed->saveMenu());
        s.desk.clear();
    }
    QByteArray theirs = readAll(menu);
    if (other == QLatin1String("in-place")) {
        theirs = menuText(QStringLiteral("TheirOwn"));
        QCOMPARE(theirs.size(), readAll(menu).size());
        QVERIFY(rewriteInPlace(menu, theirs));
    } else if (other == QLatin1String("same")) {
        QVERIFY(rewriteInPlace(menu, theirs));
    } else if (other == QLatin1String("editor")) {
        const QString helper = qEnvironmentVariable("CV_SAVE_HELPER");
        if (helper.isEmpty())
            QSKIP("CV_SAVE_HELPER is not set (run through ctest)");
        QProcess child;
        child.start(helper, {QStringLiteral("--once"), s.dir(), QStringLiteral("save")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.readAllStandardOutput().contains("message Menu Saved"), "the other editor did not save");
        theirs = readAll(menu);
        QCOMPARE(captionIn(theirs), QStringLiteral("Saved by the helper"));
    }

    s.change(QStringLiteral("MineOnly"));
    s.desk.answers.enqueue(answer);
    const bool saved = s.ed->saveMenu();

    const QString question = QStringLiteral(
        "The menu file CorvMn.ini was changed by another program since it was read. Overwrite it?");
    QStringList expected;
    if (asked)
        expected << question;
    if (overwritten)
        expected << kSaved;
    QCOMPARE(s.desk.texts(), expected);
    if (asked)
        QCOMPARE(s.desk.messages.first().style, int(MsgYesNoQuestion | MsgDefaultButton2));
    QCOMPARE(saved, overwritten);
    QCOMPARE(s.ed->doc.Dirty, !overwritten);
    QCOMPARE(captionIn(readAll(menu)), overwritten ? QStringLiteral("MineOnly") : captionIn(theirs));
    if (!overwritten)
        QCOMPARE(readAll(menu), theirs);

    // After a save the editor knows the file again: the next one asks nothing.
    if (overwritten) {
        s.desk.clear();
        s.change(QStringLiteral("Mine again"));
        QVERIFY(s.ed->saveMenu());
        QCOMPARE(s.desk.texts(), QStringList{kSaved});
    }
}

void TestSaveGuarantees::saveAsOntoAnExistingFile_data()
{
    QTest::addColumn<QByteArray>("existing"); // the file under the new name
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");

    const QByteArray settings("[General]\r\nwidth=3\r\n");
    QTest::newRow("not a menu, Yes") << settings << int(AnsYes) << true << true;
    QTest::newRow("not a menu, No") << settings << int(AnsNo) << true << false;
    QTest::newRow("empty file, No") << QByteArray() << int(AnsNo) << true << false;
    QTest::newRow("a menu: replaced without a question") << menuText(QStringLiteral("Other menu")) << int(AnsNo)
                                                         << false << true;
}

void TestSaveGuarantees::saveAsOntoAnExistingFile()
{
    QFETCH(QByteArray, existing);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);

    Session s;
    writeFile(s.dir(), QStringLiteral("CorvMn.ini"), menuText(QStringLiteral("Original")));
    writeFile(s.dir(), QStringLiteral("settings.ini"), existing);
    QVERIFY(s.start());
    s.change(QStringLiteral("Mine"));
    s.desk.inputs.enqueue(QStringLiteral("settings.ini"));
    s.desk.answers.enqueue(answer);
    s.ed->saveAs();

    QStringList expected;
    if (asked)
        expected << QStringLiteral("settings.ini is not a menu file. Replace it?");
    if (replaced)
        expected << kSaved;
    QCOMPARE(s.desk.texts(), expected);
    QVERIFY(!s.ed->doc.busy);
    QCOMPARE(s.ed->doc.Dirty, !replaced);
    QCOMPARE(s.box(), replaced ? QStringLiteral("settings.ini") : QStringLiteral("CorvMn.ini"));
    if (replaced)
        QCOMPARE(captionIn(readAll(s.path(QStringLiteral("settings.ini")))), QStringLiteral("Mine"));
    else
        QCOMPARE(readAll(s.path(QStringLiteral("settings.ini"))), existing);
    QCOMPARE(captionIn(readAll(s.path(QStringLiteral("CorvMn.ini")))), QStringLiteral("Original"));
}

void TestSaveGuarantees::nameAsOnDisk_data()
{
    QTest::addColumn<QStringList>("files");   // menus in the directory
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("how");         // "save", "saveas NAME", "default"
    QTest::addColumn<QString>("onDisk");      // the file the save must go to

    const QStringList upper{QStringLiteral("CORVMN.INI")};
    QTest::newRow("default menu in capitals") << upper << QString() << "save" << "CORVMN.INI";
    QTest::newRow("command line in other letters")
        << QStringList{QStringLiteral("CorvMn.ini"), QStringLiteral("corv_b.ini")} << "CORV_B.INI" << "save"
        << "corv_b.ini";
    QTest::newRow("typed into the box in other letters")
        << QStringList{QStringLiteral("CorvMn.ini"), QStringLiteral("corv_b.ini")} << QString()
        << "type Corv_B.ini" << "corv_b.ini";
    QTest::newRow("save as onto a menu in other letters")
        << QStringList{QStringLiteral("CorvMn.ini"), QStringLiteral("corvother.ini")} << QString()
        << "saveas CorvOther" << "corvother.ini";
    QTest::newRow("Default ticked, default menu in capitals")
        << QStringList{QStringLiteral("CORVMN.INI"), QStringLiteral("corv_b.ini")} << "corv_b.ini" << "default"
        << "CORVMN.INI";
}

// A directory holding CORVMN.INI (as copied off a CD) has one menu, not
// two: the box shows the name on disk and the save replaces that file.
void TestSaveGuarantees::nameAsOnDisk()
{
    QFETCH(QStringList, files);
    QFETCH(QString, commandLine);
    QFETCH(QString, how);
    QFETCH(QString, onDisk);

    Session s;
    for (const QString &f : files)
        writeFile(s.dir(), f, menuText(QStringLiteral("Read from ") + f));
    const QStringList before = listing(s.dir());
    QVERIFY(s.start(commandLine));

    if (how == QLatin1String("default")) {
        s.ed->form2->Check2->click();
        QCOMPARE(s.ed->menu.caption, QStringLiteral("Read from ") + onDisk);
        s.desk.clear();
    } else if (how.startsWith(QLatin1String("type "))) {
        s.ed->form2->Combo4->setEditText(how.mid(5));
    }
    if (how != QLatin1String("default") && !how.startsWith(QLatin1String("type ")))
        QCOMPARE(s.box(), how == QLatin1String("save") ? onDisk : files.first());
    s.change(QStringLiteral("Saved here"));
    if (how.startsWith(QLatin1String("saveas "))) {
        s.desk.inputs.enqueue(how.mid(7));
        s.ed->saveAs();
    } else {
        QVERIFY(s.ed->saveMenu());
    }

    QCOMPARE(s.desk.texts(), QStringList{kSaved});
    QCOMPARE(listing(s.dir()), before); // no second file beside the first
    QCOMPARE(captionIn(readAll(s.path(onDisk))), QStringLiteral("Saved here"));
    QCOMPARE(s.box(), onDisk);
    // A further save goes to the same file.
    s.desk.clear();
    s.change(QStringLiteral("Saved again"));
    QVERIFY(s.ed->saveMenu());
    QCOMPARE(captionIn(readAll(s.path(onDisk))), QStringLiteral("Saved again"));
    QCOMPARE(listing(s.dir()), before);
}

// Line 4 names a background that is not in the directory yet: the box
// shows the name, and a save that did not touch the background writes it
// back.
void TestSaveGuarantees::backgroundNotInTheDirectoryIsKept()
{
    Session s;
    writeFile(s.dir(), QStringLiteral("CorvMn.ini"), menuText(QStringLiteral("Later"), QStringLiteral("Later.bmp")));
    QVERIFY(s.start());
    QCOMPARE(s.ed->menu.background, QStringLiteral("Later.bmp"));
    QCOMPARE(s.ed->form2->Combo3->currentText(), QStringLiteral("Later.bmp"));
    QCOMPARE(s.ed->form2->Combo3->currentIndex(), -1); // not one of the bitmaps there
    s.ed->form2->HScroll2->setValue(s.ed->form2->HScroll2->value() + 3); // any other change
    QVERIFY(s.ed->doc.Dirty);
    QVERIFY(s.ed->saveMenu());
    const QList<QByteArray> lines = splitLines(readAll(s.path(QStringLiteral("CorvMn.ini"))));
    QCOMPARE(lines.value(3), QByteArray("Later.bmp"));
    QCOMPARE(lines.value(5), QByteArray::number(smallMenu().gap + 3));

    // Once the bitmap is there, the same menu shows it.
    writeBitmap(s.dir(), QStringLiteral("Later.bmp"), 64, 48);
    s.ed->form2->refreshFileLists();
    QCOMPARE(s.ed->form2->Combo3->currentText(), QStringLiteral("Later.bmp"));
    QVERIFY(s.ed->form2->Combo3->currentIndex() >= 0);
}

void TestSaveGuarantees::openRefusesAFileThatIsNotAMenu_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("entry"); // "file", or what stands under the name instead

    const QString file = QStringLiteral("file");
    QTest::newRow("settings file") << QByteArray("[General]\nsize=3\n") << true << file;
    QTest::newRow("empty file") << QByteArray() << true << file;
    QTest::newRow("header in small letters") << QByteArray("corvela graphic menu\r\n") << true << file;
    QTest::newRow("header split by a line break") << QByteArray("Corvela\r\nGraphic Menu\r\n") << true << file;
    QTest::newRow("header on the second line") << QByteArray("\nCorvela Graphic Menu\r\n") << true << file;
    QTest::newRow("a menu") << menuText(QStringLiteral("A menu")) << false << file;
    QTest::newRow("named pipe") << QByteArray() << true << "fifo";
    QTest::newRow("link to a menu outside") << menuText(QStringLiteral("Outside")) << true << "link out";
}

// Through the program itself: exit status 2, one line on stderr, nothing
// opened or written; and through the option's own rule.
void TestSaveGuarantees::openRefusesAFileThatIsNotAMenu()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, refused);
    QFETCH(QString, entry);

    QTemporaryDir tmp, outside;
    QVERIFY(tmp.isValid() && outside.isValid());
    const QString file = tmp.path() + QStringLiteral("/settings.ini");
    if (entry == QLatin1String("fifo"))
        QVERIFY(makeFifo(file));
    else if (entry == QLatin1String("link out"))
        QVERIFY(QFile::link(writeFile(outside.path(), QStringLiteral("menu.ini"), content), file));
    else
        writeFile(tmp.path(), QStringLiteral("settings.ini"), content);

    QString dir, name, refusal;
    const int rc = resolveOpen(file, true, &dir, &name, &refusal);
    QCOMPARE(rc, refused ? 2 : -1);
    QCOMPARE(refusal.isEmpty(), !refused);
    if (refused)
        QVERIFY2(refusal.contains(QLatin1String("is not a menu file")), qPrintable(refusal));
    else
        QCOMPARE(name, QStringLiteral("settings.ini"));

    const QString exe = qEnvironmentVariable("CV_EXE");
    if (exe.isEmpty())
        QSKIP("CV_EXE names the program; ctest sets it");
    QProcess p;
    p.start(exe, {QStringLiteral("--check"), QStringLiteral("--open"), file});
    QVERIFY(p.waitForFinished(30000));
    const QByteArray err = p.readAllStandardError();
    if (refused) {
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(err, "cvmenued: " + refusal.toLocal8Bit() + "\n");
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    } else {
        QVERIFY2(p.exitCode() != 2, err.constData());
    }
    if (entry != QLatin1String("fifo")) // a read of the pipe would wait for a writer
        QCOMPARE(readAll(file), content);
    QCOMPARE(listing(tmp.path()), QStringList{QStringLiteral("settings.ini")});
    QCOMPARE(QFileInfo(file).isSymLink(), entry == QLatin1String("link out"));
}

QTEST_MAIN(TestSaveGuarantees)
#include "tst_saveguarantees.moc"
