#include "recovery.h"

#include "document/editor.h"
#include "document/history.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "model/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace cv {

namespace {

// The first line of every recovery file; then the program directory and
// the menu's name (percent-encoded: any byte of a name stays on its line),
// the time in ISO form (UTC), and the menu file text.
constexpr char kMagic[] = "cvmenued recovery 1";

bool parseCopy(const QString &path, Recovery::Copy *out)
{
    SafeFile f;
    if (!f.open(path, kMaxMenuFileBytes + 4096))
        return false;
    QByteArray data;
    if (!f.read(&data))
        return false;
    QList<QByteArray> head;
    qsizetype at = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype nl = data.indexOf('\n', at);
        if (nl < 0)
            return false;
        head << data.mid(at, nl - at);
        at = nl + 1;
    }
    if (head[0] != kMagic)
        return false;
    out->path = path;
    out->programDir = QString::fromUtf8(QByteArray::fromPercentEncoding(head[1]));
    out->menu = QString::fromUtf8(QByteArray::fromPercentEncoding(head[2]));
    out->when = QDateTime::fromString(QString::fromLatin1(head[3]), Qt::ISODate);
    out->text = data.mid(at);
    return !out->menu.isEmpty() && out->when.isValid();
}

} // namespace

Recovery::Recovery(Editor &e) : ed(e)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { keepNow(); });
}

Recovery::~Recovery()
{
    // Changes neither saved nor given up stay in their copy (the menu as it
    // is at the end); of an editor that keeps no copies nothing is left.
    if (m_timer.isActive())
        keepNow();
    else
        discard();
}

void Recovery::start() { m_timer.start(); }

QString Recovery::directory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/recovery");
}

QString Recovery::resolved(const QString &dir)
{
    const QString c = QFileInfo(dir).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(dir).absoluteFilePath() : c;
}

QString Recovery::pathFor(const QString &menu) const
{
    const QString dir = directory();
    if (dir.isEmpty())
        return QString();
    // One copy for each program directory and menu name; the name of the
    // file says nothing of either, so any name of theirs is fine.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QFile::encodeName(resolved(ed.desk.programDir())));
    h.addData(QByteArrayView("\n", 1));
    h.addData(menu.toCaseFolded().toUtf8());
    return dir + QLatin1Char('/') + QString::fromLatin1(h.result().toHex().left(32)) + QStringLiteral(".recover");
}

void Recovery::keepNow()
{
    if (!ed.unsavedChanges()) {
        discard();
        return;
    }
    // A menu read only in part is not the author's menu: a copy of it would
    // offer the cut file later as if it were whole.
    if (ed.doc.partial || ed.doc.INIFile.isEmpty())
        return;
    const QString path = pathFor(ed.doc.INIFile);
    if (path.isEmpty())
        return;
    const QByteArray menuText = buildMenuText(ed.menu, ed.doc.Twipp);
    if (path == m_kept && menuText == m_keptText)
        return;
    if (!m_givenUp.isNull() && menuText == m_givenUp)
        return;
    QByteArray data = kMagic;
    data += '\n' + QFile::encodeName(resolved(ed.desk.programDir())).toPercentEncoding() + '\n';
    data += ed.doc.INIFile.toUtf8().toPercentEncoding() + '\n';
    data += QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n';
    data += menuText;
    if (!QDir().mkpath(directory()))
        return;
    QFile::setPermissions(directory(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!writeWholeFile(path, data))
        return; // the next look tries again
    if (!m_kept.isEmpty() && m_kept != path)
        QFile::remove(m_kept); // the menu has another name now
    m_kept = path;
    m_keptText = menuText;
}

void Recovery::giveUp()
{
    discard();
    m_givenUp = buildMenuText(ed.menu, ed.doc.Twipp);
}

void Recovery::discard()
{
    if (m_kept.isEmpty())
        return;
    QFile::remove(m_kept);
    m_kept.clear();
    m_keptText.clear();
}

QList<Recovery::Copy> Recovery::copiesFor(const QString &programDir)
{
    QList<Copy> out;
    const QString dir = directory();
    if (dir.isEmpty())
        return out;
    const QString mine = resolved(programDir);
    // Picked out by hand, not by a name filter: a filter is matched through
    // a regular expression, and this runs at every start, where nothing
    // else needs the regular-expression library's code.
    for (const QString &n : QDir(dir).entryList(QDir::Files)) {
        if (!n.endsWith(QLatin1String(".recover"), Qt::CaseInsensitive))
            continue;
        Copy c;
        if (parseCopy(dir + QLatin1Char('/') + n, &c) && c.programDir == mine)
            out << c;
    }
    std::sort(out.begin(), out.end(), [](const Copy &a, const Copy &b) { return a.when > b.when; });
    return out;
}

bool Recovery::offerCopies()
{
    for (const Copy &c : copiesFor(ed.desk.programDir())) {
        const QString date = QLocale().toString(c.when.toLocalTime(), QLocale::ShortFormat);
        const int a = ed.message(
            tr("Unsaved changes to %1 from %2 were recovered. Restore them?").arg(c.menu, date),
            MsgYesNoQuestion | MsgEscapeAnswersYes); // only a No the author chose deletes it
        if (a != AnsYes) {
            QFile::remove(c.path);
            continue;
        }
        // The menu as the file now holds it first (what a later save
        // compares the file with), then the changes over it.
        ed.doc.INIFile = c.menu;
        if (!ed.desk.lookup(c.menu).isEmpty()) {
            ed.readMenuFile();
        } else {
            ed.doc.lastFile = c.menu;
            ed.doc.diskText.clear();
            ed.doc.partial = false;
            if (ed.views.showMenuFile)
                ed.views.showMenuFile(c.menu);
        }
        parseMenu(ed.menu, c.text, ed.doc.Twipp, ed.readHooks(true));
        ed.doc.busy = false;
        ed.doc.NoImage = true;
        ed.history->reset();
        if (ed.views.syncSettings)
            ed.views.syncSettings();
        if (ed.views.layOut)
            ed.views.layOut();
        ed.doc.Dirty = true;
        // This editor keeps the copy from here on.
        m_kept = c.path;
        m_keptText = c.text;
        return true;
    }
    return false;
}

} // namespace cv
