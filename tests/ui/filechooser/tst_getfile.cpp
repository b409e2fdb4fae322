// The file location dialog on its real widgets: where it opens, the three
// results of OK, Cancel and a double click, and a volume that cannot be read.

#include "platform/fakedesktop.h"
#include "support/fixtures.h"
#include "ui/filechooser/getfile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace cv;

namespace {

// A directory with two files and a subdirectory holding one.
struct Tree {
    // The directory and what is in it are removed with the Tree, so the Tree has to outlive the
    // dialog that lists it.
    QTemporaryDir tmp;
    // The cleaned form of the path is what the tests compare with the dialog's own paths as plain
    // strings.
    QString dir() const { return QDir::cleanPath(tmp.path()); }
    Tree()
    {
        // "b.txt" is written before "A.exe", so a list that shows "A.exe" first is not simply in
        // the order of creation.
        cvtest::writeFile(dir(), QStringLiteral("b.txt"), "b");
        cvtest::writeFile(dir(), QStringLiteral("A.exe"), "a");
        QDir(dir()).mkpath(QStringLiteral("sub"));
        cvtest::writeFile(dir() + QStringLiteral("/sub"), QStringLiteral("inner.doc"), "i");
    }
};

QStringList items(QListWidget *w)
{
    QStringList out;
    for (int i = 0; i < w->count(); ++i)
        out << w->item(i)->text();
    return out;
}

// The results are static members and outlive a dialog. The marker texts tell a result that was not
// written from one that was written as an empty string.
void resetResults()
{
    GetFile::Cancelled = false;
    GetFile::ChosenDir = QStringLiteral("untouched dir");
    GetFile::ChosenFile = QStringLiteral("untouched file");
}

} // namespace

// Each test builds a Tree on disk, opens a GetFile on it with a FakeDesktop, and works the
// dialog's widgets directly. What the user chose comes back through the static members of GetFile,
// which init() sets to marker values before each test function and each data row. Messages are
// collected in the FakeDesktop instead of being shown, so a test can count and read them.
class TestGetFile : public QObject {
    Q_OBJECT
private slots:
    void init() { resetResults(); }
    void opensOnTheProgramDirectory();
    void choices_data();
    void choices();
    void directoryChange();
    void unreadableVolume();
};

void TestGetFile::opensOnTheProgramDirectory()
{
    Tree t;
    FakeDesktop desk;
    desk.screen = QSize(1280, 1024);
    GetFile g(desk, t.dir());
    QCOMPARE(g.windowTitle(), QStringLiteral("File Location..."));
    QCOMPARE(g.currentDir(), t.dir());
    QCOMPARE(items(g.File1), (QStringList{"A.exe", "b.txt"}));
    QCOMPARE(g.Drive1->currentData().toString(), GetFile::volumeOf(t.dir()));
    // The tree keeps the full path under Qt::UserRole; the item's text is just the directory's own
    // name.
    QCOMPARE(g.Dir1->currentItem()->data(0, Qt::UserRole).toString(), t.dir());
    QCOMPARE(g.Dir1->currentItem()->childCount(), 1); // "sub"
    QCOMPARE(g.size(), QSize(5895 / 15, 5535 / 15));
    // The size is 393 x 369 pixels, so on this screen the dialog stands at (443, 327), halves
    // rounded down.
    QCOMPARE(g.pos(), QPoint((1280 - g.width()) / 2, (1024 - g.height()) / 2));
    // The machine's volumes are offered, the root volume among them.
    const QStringList vols = GetFile::machineVolumes();
    QVERIFY(vols.contains(QStringLiteral("/")));
    for (const QString &v : vols)
        QVERIFY(g.Drive1->findData(v) >= 0);
}

// Cancel and the window frame both reject the dialog, but just Cancel sets the Cancelled flag. An
// empty or unknown file name is accepted as it was typed, without a check that the file exists.
void TestGetFile::choices_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("file"); // "" with cancelled: results untouched
    QTest::newRow("click and OK") << "click" << int(QDialog::Accepted) << false << "b.txt";
    QTest::newRow("double click") << "double" << int(QDialog::Accepted) << false << "b.txt";
    QTest::newRow("typed name") << "typed" << int(QDialog::Accepted) << false << "not there.exe";
    QTest::newRow("empty name") << "empty" << int(QDialog::Accepted) << false << "";
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << true << "";
    QTest::newRow("window frame") << "close" << int(QDialog::Rejected) << false << "";
}

void TestGetFile::choices()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    QFETCH(bool, cancelled);
    QFETCH(QString, file);
    Tree t;
    FakeDesktop desk;
    GetFile g(desk, t.dir());
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The spy has to be there before the action, since the clicks below are handled at once.
    QSignalSpy finished(&g, &QDialog::finished);
    // Row 1 is "b.txt", after "A.exe". The rectangle is asked for once the window is shown, when
    // the list has its final layout.
    const QPoint at = g.File1->visualItemRect(g.File1->item(1)).center();
    if (action == QLatin1String("click")) {
        QTest::mouseClick(g.File1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(g.Text1->text(), QStringLiteral("b.txt"));
        g.Command1->click();
    } else if (action == QLatin1String("double")) {
        QTest::mouseClick(g.File1->viewport(), Qt::LeftButton, {}, at);
        // No click on Command1 follows: the double click has to close the dialog by itself.
        QTest::mouseDClick(g.File1->viewport(), Qt::LeftButton, {}, at);
    } else if (action == QLatin1String("typed")) {
        QTest::keyClicks(g.Text1, QStringLiteral("not there.exe"));
        g.Command1->click();
    } else if (action == QLatin1String("empty")) {
        g.Command1->click();
    } else if (action == QLatin1String("cancel")) {
        g.Command2->click();
    } else {
        // Closing a visible QDialog rejects it, so finished() is sent here too.
        g.close();
    }
    // Exactly one signal: a double click must not finish the dialog a second time.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(g.result(), result);
    QCOMPARE(GetFile::Cancelled, cancelled);
    if (result == QDialog::Accepted) {
        QCOMPARE(GetFile::ChosenDir, t.dir());
        QCOMPARE(GetFile::ChosenFile, file);
    } else {
        QCOMPARE(GetFile::ChosenDir, QStringLiteral("untouched dir"));
        QCOMPARE(GetFile::ChosenFile, QStringLiteral("untouched file"));
    }
}

void TestGetFile::directoryChange()
{
    Tree t;
    FakeDesktop desk;
    GetFile g(desk, t.dir());
    g.show();
    QTreeWidgetItem *sub = g.Dir1->currentItem()->child(0);
    QCOMPARE(sub->text(0), QStringLiteral("sub"));
    // Making the item current is enough to move the dialog; the file list and currentDir() follow
    // without a click on the tree.
    g.Dir1->setCurrentItem(sub);
    QCOMPARE(g.currentDir(), t.dir() + QStringLiteral("/sub"));
    QCOMPARE(items(g.File1), QStringList{"inner.doc"});
    QTest::mouseClick(g.File1->viewport(), Qt::LeftButton, {},
                      g.File1->visualItemRect(g.File1->item(0)).center());
    g.Command1->click();
    QCOMPARE(GetFile::ChosenDir, t.dir() + QStringLiteral("/sub"));
    QCOMPARE(GetFile::ChosenFile, QStringLiteral("inner.doc"));
}

void TestGetFile::unreadableVolume()
{
    Tree t;
    FakeDesktop desk;
    GetFile g(desk, t.dir());
    // This path is not created on disk, which is how the test gets a volume that cannot be read.
    const QString gone = t.dir() + QStringLiteral("/no-such-volume");
    g.setVolumes({QStringLiteral("/"), gone, t.dir()});
    // A readable volume: the lists move there.
    g.chooseVolume(t.dir() + QString());
    QCOMPARE(g.currentDir(), t.dir());
    QVERIFY(desk.messages.isEmpty());
    // One that cannot be read: the message, and back to the root volume.
    g.chooseVolume(gone);
    QCOMPARE(desk.messages.size(), 1);
    QCOMPARE(desk.messages.at(0).text, QStringLiteral("Device unavailable."));
    QCOMPARE(desk.messages.at(0).style, 16);
    QCOMPARE(desk.messages.at(0).title, QStringLiteral("Device didn't respond!"));
    // The drive box, the current directory and the tree have to agree after the fallback, so all
    // three are checked.
    QCOMPARE(g.Drive1->currentData().toString(), QStringLiteral("/"));
    QCOMPARE(g.currentDir(), QStringLiteral("/"));
    QCOMPARE(g.Dir1->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("/"));
}

QTEST_MAIN(TestGetFile)
#include "tst_getfile.moc"
