/*
 * Lets the user pick a directory and a file name, and leaves the answer in static fields that
 * outlive the dialog. setDirectory is the hub: the start directory, a drive change and an opened
 * tree row go through it, and it brings m_dir, m_volume, the drive box, the tree and the file list
 * into line. Merely moving to another tree row changes m_dir and the file list alone. The widgets
 * signal while they are being filled, so m_filling or blocked signals keep those changes from
 * being taken for the user's.
 */
#include "getfile.h"
#include "ui/windows.h"

#include "platform/desktop.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>

#include <algorithm>

namespace cv {

// Shared by every GetFile and overwritten by the next answer. Cancel leaves the two strings as
// they were, so Cancelled has to be read before them.
bool GetFile::Cancelled = false;
QString GetFile::ChosenDir;
QString GetFile::ChosenFile;

namespace {
// A tree item keeps its full path under this role; the role after it holds the flag that its
// subdirectories have been read.
constexpr int kPathRole = Qt::UserRole;
const QString kRoot = QStringLiteral("/");

// Makes a path absolute and removes "..", doubled and trailing slashes: "/a/../b/" becomes "/b".
// The tree and volume code compares paths as plain strings and relies on this form.
QString cleanDir(const QString &p)
{
    return QDir::cleanPath(QDir(p).absolutePath());
}
} // namespace

GetFile::GetFile(Desktop &d, const QString &startDir, QWidget *parent)
    : QDialog(parent), desk(d)
{
    // tw() divides by this, so it is set before the first rectangle is worked out.
    m_twipp = core::usableTwipp(desk.twipsPerPixel());
    setWindowTitle(tr("File Location..."));
    makeDialog(this);
    setFont(windowFont());
    setFixedSize(tw(0, 0, 5895, 5535).size());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(tw(120, 120, 5535, 615));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(tw(120, 960, 2775, 315));
    Text1->setAccessibleName(tr("File name"));

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    // Lined up with the directory tree beside it.
    File1->setGeometry(tw(120, 1320, 2775, 3630));
    File1->setAccessibleName(tr("Files"));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(tw(3000, 960, 2775, 315));
    Drive1->setAccessibleName(tr("Drive"));

    Dir1 = new QTreeWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(true);
    Dir1->setIndentation(12);
    Dir1->setGeometry(tw(3000, 1320, 2775, 3630));
    Dir1->setAccessibleName(tr("Folders"));

    Command1 = new QPushButton(tr("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(2760, 5040, 1455, 375));
    Command1->setDefault(true);
    Command2 = new QPushButton(tr("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(tw(4320, 5040, 1455, 375));

    setTabOrder(Text1, File1);
    setTabOrder(File1, Drive1);
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Command1);
    setTabOrder(Command1, Command2);
    // Return in the directory tree opens the directory; it does not also
    // press OK.
    Dir1->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &GetFile::okClicked);
    connect(Command2, &QPushButton::clicked, this, &GetFile::cancelClicked);
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        if (it)
            Text1->setText(it->text());
    });
    // Moving through the list with the keys picks the file; the list taking
    // the focus (which makes its first file current without selecting it)
    // leaves a typed name alone.
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *it) {
        if (it && !m_filling && File1->hasFocus() && it->isSelected())
            Text1->setText(it->text());
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        if (!it)
            return;
        Text1->setText(it->text());
        okClicked();
    });
    // Subdirectories are read only when a row is opened, so a deep tree costs nothing up front.
    connect(Dir1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *it) { fillChildren(it); });
    connect(Dir1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *it) {
        if (m_filling || !it)
            return;
        // Only the file list is refilled here. Calling setDirectory would rebuild the tree under
        // the user's cursor and close the other branches opened so far.
        const QString p = it->data(0, kPathRole).toString();
        if (p.isEmpty() || p == m_dir)
            return;
        m_dir = p;
        fillFiles();
    });
    connect(Dir1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *it) {
        if (it)
            setDirectory(it->data(0, kPathRole).toString());
    });
    connect(Drive1, &QComboBox::currentIndexChanged, this, &GetFile::driveChanged);

    // m_volume has to be known before setVolumes, which adds it to the drive box if need be and
    // selects it. The tree and file list are filled last, by setDirectory.
    const QString start = startDir.isEmpty() ? QDir::homePath() : cleanDir(startDir);
    m_volume = volumeOf(start);
    m_dir = start;
    setVolumes(machineVolumes());
    setDirectory(start);

    // Centred on the screen, frame and title bar included.
    placeWindow(this, [this](QSize outer) {
        const QSize scr = desk.screenPixels();
        return QPoint((scr.width() - outer.width()) / 2, (scr.height() - outer.height()) / 2);
    });
}

GetFile::~GetFile() = default;

// Twips to whole pixels, each value cut down by integer division: at 15 twips a pixel, (120, 960,
// 2775, 315) becomes (8, 64, 185, 21).
QRect GetFile::tw(int left, int top, int width, int height) const
{
    return QRect(left / m_twipp, top / m_twipp, width / m_twipp, height / m_twipp);
}

QStringList GetFile::machineVolumes()
{
    QStringList roots;
    const QList<QStorageInfo> vols = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &v : vols) {
        if (!v.isValid())
            continue;
        const QString root = v.rootPath();
        // Files mounted over files (as containers do) are no volumes to browse.
        if (!QFileInfo(root).isDir() || roots.contains(root))
            continue;
        roots << root;
    }
    if (!roots.contains(kRoot))
        roots << kRoot;
    std::sort(roots.begin(), roots.end());
    return roots;
}

// Falls back to the root when the storage query gives no valid volume, so the result is never
// empty.
QString GetFile::volumeOf(const QString &path)
{
    const QStorageInfo s(path);
    if (s.isValid() && !s.rootPath().isEmpty())
        return s.rootPath();
    return kRoot;
}

// Readiness counts only when the path is itself a mount point; for a plain directory the query
// answers for the volume that holds it.
bool GetFile::volumeReadable(const QString &mountPoint)
{
    const QFileInfo fi(mountPoint);
    if (!fi.exists() || !fi.isDir() || !fi.isReadable())
        return false;
    const QStorageInfo s(mountPoint);
    if (s.isValid() && s.rootPath() == QDir::cleanPath(mountPoint) && !s.isReady())
        return false;
    return true;
}

// The list always ends up holding m_volume and the root, whatever was passed in: setDirectory
// selects the one and driveChanged falls back to the other.
void GetFile::setVolumes(const QStringList &mountPoints)
{
    QStringList roots = mountPoints;
    if (!roots.contains(m_volume))
        roots << m_volume;
    if (!roots.contains(kRoot))
        roots.prepend(kRoot);
    // The first item added to an empty combo box becomes current and signals it; unblocked, that
    // would run driveChanged and move to that volume.
    const bool old = Drive1->blockSignals(true);
    Drive1->clear();
    for (const QString &r : roots) {
        QString label = r;
        const QStorageInfo s(r);
        // The volume's name goes into the label only. The item's data stays the bare mount point,
        // which findData looks for.
        if (s.isValid() && s.rootPath() == r && !s.name().isEmpty() && s.name() != r)
            label += QStringLiteral("  [%1]").arg(s.name());
        Drive1->addItem(label, r);
    }
    Drive1->setCurrentIndex(std::max(0, Drive1->findData(m_volume)));
    Drive1->blockSignals(old);
}

// Acts as if the user had picked the volume: the index change runs driveChanged. An unlisted mount
// point, or the one already current, changes nothing.
void GetFile::chooseVolume(const QString &mountPoint)
{
    const int i = Drive1->findData(mountPoint);
    if (i >= 0)
        Drive1->setCurrentIndex(i);
}

// A readable volume opens at its mount point. Otherwise the user is told and the box moves to the
// root, which calls this handler again from within; m_inDriveChange marks that inner call, so a
// second failure ends there.
void GetFile::driveChanged(int index)
{
    const QString root = Drive1->itemData(index).toString();
    if (root.isEmpty())
        return;
    if (volumeReadable(root)) {
        m_volume = root;
        setDirectory(root);
        return;
    }
    desk.messageBox(this, tr("Device unavailable."), MsgCritical,
                    tr("Device didn't respond!"));
    if (m_inDriveChange)
        return; // the root volume itself cannot be read: stay where we are
    m_inDriveChange = true;
    const int rootIndex = Drive1->findData(kRoot);
    if (rootIndex >= 0 && rootIndex != index)
        Drive1->setCurrentIndex(rootIndex); // runs this handler for the root volume
    m_inDriveChange = false;
}

void GetFile::setDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return;
    m_dir = cleanDir(dir);
    // The added slash keeps "/mnt/ab" from passing as part of "/mnt/a". The root is left out
    // because each absolute path starts with it, which would hide a volume mounted further down;
    // volumeOf is asked instead.
    const bool onVolume = m_volume != kRoot && (m_dir == m_volume || m_dir.startsWith(m_volume + QLatin1Char('/')));
    if (!onVolume)
        m_volume = volumeOf(m_dir);
    // Unblocked, selecting the volume would run driveChanged, which would jump from the wanted
    // directory to the mount point.
    const bool old = Drive1->blockSignals(true);
    if (Drive1->findData(m_volume) < 0)
        Drive1->addItem(m_volume, m_volume);
    Drive1->setCurrentIndex(Drive1->findData(m_volume));
    Drive1->blockSignals(old);
    fillTree();
    fillFiles();
}

void GetFile::fillTree()
{
    m_filling = true;
    Dir1->clear();
    // The chain from the volume's mount point down to the directory, each
    // level open with its subdirectories.
    QStringList chain;
    // Walks upwards and prepends: for volume "/mnt/usb" and directory "/mnt/usb/a/b" the chain is
    // "/mnt/usb", "/mnt/usb/a", "/mnt/usb/a/b". The root and the unchanged-parent test end the
    // walk if the mount point is never met.
    QString p = m_dir;
    while (true) {
        chain.prepend(p);
        if (p == m_volume || p == kRoot)
            break;
        const QString up = QFileInfo(p).path();
        if (up == p || up.isEmpty())
            break;
        p = up;
    }
    QTreeWidgetItem *parent = nullptr;
    QTreeWidgetItem *current = nullptr;
    for (const QString &level : chain) {
        QTreeWidgetItem *item = nullptr;
        if (!parent) {
            item = new QTreeWidgetItem(Dir1, QStringList{level});
            item->setData(0, kPathRole, level);
        } else {
            // The parent's children must exist before this level is looked for among them.
            fillChildren(parent);
            for (int i = 0; i < parent->childCount(); ++i) {
                if (parent->child(i)->data(0, kPathRole).toString() == level) {
                    item = parent->child(i);
                    break;
                }
            }
            if (!item) { // a hidden or unlisted directory on the way
                // The parent is already marked as read, so opening it later does not throw this
                // extra row away.
                item = new QTreeWidgetItem(parent, QStringList{QFileInfo(level).fileName()});
                item->setData(0, kPathRole, level);
            }
        }
        parent = item;
        current = item;
    }
    if (current) {
        // Read before it is expanded; the itemExpanded signals that follow then find the levels
        // already filled and do nothing.
        fillChildren(current);
        QTreeWidgetItem *up = current;
        while (up) {
            up->setExpanded(true);
            up = up->parent();
        }
        Dir1->setCurrentItem(current);
        Dir1->scrollToItem(current);
    }
    m_filling = false;
}

// Reads a directory's subdirectories once. The flag makes later calls return at once, so a
// directory created meanwhile appears only after fillTree has rebuilt the tree.
void GetFile::fillChildren(QTreeWidgetItem *item)
{
    if (!item || item->data(0, kPathRole + 1).toBool())
        return;
    // fillTree calls this with m_filling already set and needs it to stay set, so the old value is
    // put back rather than false.
    const bool wasFilling = m_filling;
    m_filling = true;
    qDeleteAll(item->takeChildren());
    const QString path = item->data(0, kPathRole).toString();
    const QDir dir(path);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : subs) {
        auto *child = new QTreeWidgetItem(item, QStringList{s});
        // Under the root a separator would give "//usr", which would not match the "/usr" that
        // fillTree looks for.
        const QString childPath = path == kRoot ? kRoot + s : path + QLatin1Char('/') + s;
        child->setData(0, kPathRole, childPath);
        // Shown as expandable without looking inside, which saves a directory read for each row;
        // the mark goes once the row is opened and found empty.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    item->setChildIndicatorPolicy(subs.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                 : QTreeWidgetItem::ShowIndicator);
    item->setData(0, kPathRole + 1, true);
    m_filling = wasFilling;
}

// Text1 is left alone, so a typed name survives a change of directory. Hidden files are not
// listed.
void GetFile::fillFiles()
{
    m_filling = true;
    File1->clear();
    const QStringList files = QDir(m_dir).entryList(QDir::Files | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    File1->addItems(files);
    m_filling = false;
}

bool GetFile::eventFilter(QObject *o, QEvent *e)
{
    if (o == Dir1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (QTreeWidgetItem *it = Dir1->currentItem())
                setDirectory(it->data(0, kPathRole).toString());
            // Swallowing the key also keeps the tree from reporting the row as activated, which is
            // why the directory is opened right here.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void GetFile::keyPressEvent(QKeyEvent *e)
{
    // Escape is Cancel.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cancelClicked();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The name is taken as typed: it may be empty or belong to no existing file. The directory and the
// name stay separate, for the caller to join.
void GetFile::okClicked()
{
    Cancelled = false;
    ChosenDir = m_dir;
    ChosenFile = Text1->text();
    accept();
}

void GetFile::cancelClicked()
{
    Cancelled = true;
    reject();
}

} // namespace cv
