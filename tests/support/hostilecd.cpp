/*
 * Builds a small CD tree with two linked menus, then spoils one file in it to see how a check of
 * the tree reports that. A test constructs a HostileCd, calls replace() with the kind and role of
 * a row from hostileRows(), runs the check, and gives the findings to unexpected(). The line
 * numbers and file names expected in the rows depend on the menus the constructor writes, so the
 * two must change together.
 */
#include "hostilecd.h"

#include "fixtures.h"
#include "model/bitmapprobe.h"
#include "model/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cvtest {

namespace {

const char *const kStart = cv::core::kStartMenu; // the menu the check starts from
const char *const kSub = "corv_01.ini";

QByteArray menuText(const QStringList &buttons)
{
    QStringList lines = fixedLines();
    for (const QString &cmd : buttons)
        lines += record(QStringLiteral("butt.bmp"), cmd);
    lines += QString();
    return crlf(lines);
}

} // namespace

HostileCd::HostileCd()
{
    root = tmp.path() + QStringLiteral("/cd");
    dir = root + QStringLiteral("/menu");
    outside = tmp.path() + QStringLiteral("/outside");
    QDir().mkpath(dir);
    QDir().mkpath(root + QStringLiteral("/docs"));
    QDir().mkpath(outside);
    // Traversable by the unprivileged user the unreadable rows run as.
    for (const QString &d : {tmp.path(), root, dir, outside, root + QStringLiteral("/docs")})
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                     | QFileDevice::ExeGroup);
    writeFile(root + QStringLiteral("/docs"), QStringLiteral("readme.txt"), "read me");
    writeBitmap(dir, QStringLiteral("back.bmp"), 640, 480);
    writeBitmap(dir, QStringLiteral("butt.bmp"), 100, 40);
    // Button 0 leads to the sub-menu and button 1 to a file addressed from the CD root, not from
    // the menu directory. The sub-menu has one button without a command, so the chain ends there.
    writeFile(dir, QString::fromLatin1(kStart),
              menuText({QString::fromLatin1(kSub), QStringLiteral("\\docs\\readme.txt")}));
    writeFile(dir, QString::fromLatin1(kSub), menuText({QString()}));
}

// Swaps the file that plays the given role for one of the hostile kind. Meant for a freshly built
// tree: the old content is read first, and reading a path that is already a named pipe would block
// until something writes to it.
void HostileCd::replace(Hostile kind, Role role)
{
    QString path;
    QByteArray content;
    qint64 sparse = 0;
    switch (role) {
    case Role::StartMenu:
    case Role::SubMenu:
        path = dir + QLatin1Char('/') + QString::fromLatin1(role == Role::StartMenu ? kStart : kSub);
        content = readAll(path);
        // Just past the limit, so that the size alone is at fault; the real content still stands
        // at the start of the file.
        sparse = cv::kMaxMenuFileBytes + 4096;
        break;
    case Role::Background:
    case Role::ButtonBitmap:
        path = dir + (role == Role::Background ? QStringLiteral("/back.bmp") : QStringLiteral("/butt.bmp"));
        content = readAll(path);
        sparse = cv::kMaxBitmapFileBytes + 4096;
        break;
    case Role::CdTarget:
        path = root + QStringLiteral("/docs/readme.txt");
        content = readAll(path);
        // 30 GiB. The cast comes before the shift because the value does not fit in 32 bits.
        sparse = qint64(30) << 30;
        break;
    }
    // The name must be free, as making a pipe, a directory or a link fails where a file exists.
    QFile::remove(path);
    const QString base = QFileInfo(path).fileName();
    switch (kind) {
    case Hostile::Fifo:
        makeFifo(path);
        break;
    case Hostile::Directory:
        QDir().mkpath(path);
        break;
    case Hostile::LinkOut:
        // The copy outside is valid and has the same name, so following the link would find
        // nothing wrong; only the place it leads to is the fault.
        writeFile(outside, base, content);
        QFile::link(outside + QLatin1Char('/') + base, path);
        break;
    case Hostile::LinkLoop:
        // Two links that point at each other, so resolving either one never reaches a file.
        QFile::link(path + QStringLiteral(".2"), path);
        QFile::link(path, path + QStringLiteral(".2"));
        break;
    case Hostile::Unreadable:
        // Written anew with access for its owner alone. Root can still read it, so this kind shows
        // its effect only when the check runs as another user.
        writeFile(QFileInfo(path).absolutePath(), base, content);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        break;
    case Hostile::Sparse:
        makeSparse(path, sparse, content);
        break;
    }
}

// Returns an empty string when the findings fit the row, otherwise a text for the failure message.
// The expected finding must match where exactly and contain says. Further errors pass only if they
// contain says too, since one spoiled file may be reported from both menus. Findings that are not
// errors never fail a row.
QString unexpected(const QList<QPair<QString, QString>> &findings, const HostileRow &row)
{
    bool seen = false;
    QStringList all;
    for (const auto &f : findings) {
        all << f.first + QStringLiteral(": ") + f.second;
        // The first part of a finding holds place and severity together, as in "CorvMn.ini:4:
        // error".
        const bool isError = f.first.endsWith(QLatin1String(": error"));
        if (f.first == row.where && f.second.contains(row.says))
            seen = true;
        else if (isError && (row.says.isEmpty() || !f.second.contains(row.says)))
            return QStringLiteral("another error: ") + all.last();
    }
    // A row with an empty where expects no error at all; the loop has already returned if there
    // was one.
    if (!row.where.isEmpty() && !seen)
        return QStringLiteral("no \"%1 ... %2\" among: %3").arg(row.where, row.says, all.join(QStringLiteral(" | ")));
    return QString();
}

QList<HostileRow> hostileRows()
{
    struct K {
        Hostile kind;
        const char *name;
        const char *says;   // for a menu or a bitmap
        const char *onCd;   // for a CD target; null when it is no fault there
    };
    // Each text is the part of a message that follows the file's name, and may stop before its
    // end, as "is larger than the" does before the limit.
    const K kinds[] = {
        {Hostile::Fifo, "fifo", "is a named pipe, device or socket, not a file", "is a named pipe, device or socket"},
        {Hostile::Directory, "directory", "is a directory, not a file", nullptr},
        {Hostile::LinkOut, "link out", "is a link that leads out of the program directory",
         "is a link that leads out of the CD root"},
        {Hostile::LinkLoop, "link loop", "is a link that leads nowhere", "is a link that leads nowhere"},
        // The CD is read by everyone; what this machine's permissions say of
        // a target is not what the player meets.
        {Hostile::Unreadable, "unreadable", "cannot be read", nullptr},
        // A target is only looked for, never read.
        {Hostile::Sparse, "sparse beyond the bound", "is larger than the", nullptr},
    };
    QList<HostileRow> rows;
    for (const K &k : kinds) {
        const QString says = QString::fromLatin1(k.says);
        const QString name = QString::fromLatin1(k.name);
        const bool bigMenu = k.kind == Hostile::Sparse;
        rows << HostileRow{name + QStringLiteral(" as start menu"), k.kind, Role::StartMenu,
                           QStringLiteral("CorvMn.ini:1: error"),
                           bigMenu ? QStringLiteral("the menu file is larger than the 64 MiB")
                                   : QStringLiteral("the start menu \"CorvMn.ini\" ") + says};
        rows << HostileRow{name + QStringLiteral(" as sub-menu"), k.kind, Role::SubMenu,
                           bigMenu ? QStringLiteral("corv_01.ini:1: error") : QStringLiteral("CorvMn.ini:33: error"),
                           bigMenu ? QStringLiteral("the menu file is larger than the 64 MiB")
                                   : QStringLiteral("button 0: the sub-menu \"corv_01.ini\" ") + says};
        // Both menus use the background and the button bitmap.
        rows << HostileRow{name + QStringLiteral(" as background"), k.kind, Role::Background,
                           QStringLiteral("CorvMn.ini:4: error"), QStringLiteral("the background bitmap \"back.bmp\" ") + says};
        rows << HostileRow{name + QStringLiteral(" as button bitmap"), k.kind, Role::ButtonBitmap,
                           QStringLiteral("CorvMn.ini:32: error"), QStringLiteral("\"butt.bmp\" ") + says};
        rows << HostileRow{name + QStringLiteral(" as CD target"), k.kind, Role::CdTarget,
                           k.onCd ? QStringLiteral("CorvMn.ini:38: error") : QString(),
                           k.onCd ? QString::fromLatin1(k.onCd) : QString()};
    }
    return rows;
}

} // namespace cvtest
