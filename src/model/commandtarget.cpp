#include "commandtarget.h"

#include "core/command.h"

#include "model/menufile/menufile.h"
#include "model/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace cv {

namespace {

bool looksLikeProgram(const QFileInfo &fi)
{
    return core::hasProgramExtension(encode1252(fi.fileName()).toStdString()) || fi.isExecutable();
}

QString withoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace

QString notAMenu()
{
    return QStringLiteral("is not a menu file (its first line does not begin with \"Corvela Graphic\")");
}

QByteArray canonicalPath(const QString &dir)
{
    char buf[PATH_MAX];
    return ::realpath(QFile::encodeName(dir).constData(), buf) ? QByteArray(buf) : QByteArray();
}

QString targetProblem(const QString &path, const QByteArray &root, bool here)
{
    char buf[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buf))
        return SafeFile::reason(SafeFile::Verdict::LinkBroken);
    const QByteArray real(buf);
    if (root.isEmpty() || (real != root && !real.startsWith(root + '/'))) {
        return here ? SafeFile::reason(SafeFile::Verdict::LinkOut)
                    : QStringLiteral("is a link that leads out of the CD root");
    }
    struct stat st;
    if (::stat(buf, &st) != 0)
        return SafeFile::reason(SafeFile::Verdict::LinkBroken);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return SafeFile::reason(SafeFile::Verdict::Special);
    return QString();
}

QString menuFileProblemIn(DirListings &dirs, const QString &dir, const QString &name)
{
    if (!isBareName(name))
        return QStringLiteral("must be a bare file name, without a path");
    const QString disk = dirs.find(dir, name);
    if (disk.isEmpty())
        return kMenuNotInProgramDir;
    SafeFile f;
    if (!f.open(dir + QLatin1Char('/') + disk))
        return SafeFile::reason(f.verdict());
    QByteArray head;
    if (!f.read(&head, 64) || !isMenuHeader(head))
        return notAMenu();
    return QString();
}

QString menuFileProblem(const QString &programDir, const QString &name)
{
    DirListings dirs;
    return menuFileProblemIn(dirs, withoutTrailingSlash(programDir), name);
}

CommandTarget resolveCommand(const QString &command, const QString &programDir, const QString &cdRoot)
{
    using K = CommandTarget::Kind;
    CommandTarget t;
    const QString dir = withoutTrailingSlash(programDir);
    const QString cd = cdRoot.isEmpty() ? dir : withoutTrailingSlash(cdRoot);
    DirListings dirs;
    // What the command stands for is the shared rule; where that is on this
    // machine is decided here.
    const core::CommandForm form = core::commandForm(encode1252(command).toStdString());
    using F = core::CommandForm::Kind;
    if (form.kind == F::Exit) {
        t.kind = K::Exit;
        return t;
    }
    if (form.kind == F::Address) {
        t.kind = K::Address;
        t.path = command;
        return t;
    }
    if (form.kind == F::SubMenu) {
        t.kind = K::SubMenu;
        if (!form.bare) {
            t.path = command;
            t.reason = QStringLiteral("must be a bare file name, without a path");
            return t;
        }
        const QString disk = dirs.find(dir, command);
        t.path = dir + QLatin1Char('/') + (disk.isEmpty() ? command : disk);
        t.reason = menuFileProblemIn(dirs, dir, disk.isEmpty() ? command : disk);
        t.found = t.reason.isEmpty();
        return t;
    }
    QString root;
    // The rest as the author wrote it (the prefixes are ASCII, so the
    // form's byte offset is the character offset).
    const QString rest = command.mid(qsizetype(form.restAt));
    switch (form.kind) {
    case F::OnCd:
        t.kind = K::OnCd;
        root = cd;
        break;
    case F::InProgramDir:
        t.kind = K::InProgramDir;
        root = dir;
        break;
    case F::FixedPath:
        t.kind = K::FixedPath;
        if (form.drive != 'C' && form.drive != 'c') {
            // Only the system drive has a counterpart here.
            t.path = command;
            return t;
        }
        root = QStringLiteral("/");
        break;
    case F::Network:
        // A share of the network: nothing here stands for it.
        t.kind = K::FixedPath;
        t.path = command;
        return t;
    default:
        t.kind = K::Plain;
        root = dir;
        break;
    }
    const QString fixedRest = form.kind == F::FixedPath ? command.mid(2) : rest;
    QString disk;
    t.found = findBelow(dirs, root, fixedRest, &t.path, &disk);
    if ((t.kind == K::OnCd || t.kind == K::InProgramDir) && !disk.isEmpty()) {
        // The check's rule for what is there: a pipe or a link that leads
        // away is not opened.
        t.reason = targetProblem(disk, canonicalPath(root), t.kind == K::InProgramDir);
        if (!t.reason.isEmpty()) {
            t.found = false;
            t.path = disk;
            return t;
        }
    }
    if (t.found) {
        // What is there is named as it is on disk: that is what opens.
        t.path = disk;
        if (rest.endsWith(QLatin1Char('\\')) || rest.endsWith(QLatin1Char('/')))
            t.path.append(QLatin1Char('/'));
        const QFileInfo fi(disk);
        t.isDir = fi.isDir();
        t.program = !t.isDir && looksLikeProgram(fi);
    }
    return t;
}

QString argumentOnThisMachine(const QString &argument, const QString &cdRoot)
{
    const QString cd = withoutTrailingSlash(cdRoot);
    // The shared rule cuts the argument's bytes into pieces; each piece is
    // taken from the argument as written (a character outside the code page,
    // a surrogate pair among them, is one byte there).
    std::vector<qsizetype> at; // where the character of each byte begins
    at.reserve(size_t(argument.size()) + 1);
    for (qsizetype i = 0; i < argument.size(); ++i) {
        at.push_back(i);
        if (argument.at(i).isHighSurrogate() && i + 1 < argument.size() && argument.at(i + 1).isLowSurrogate())
            ++i;
    }
    at.push_back(argument.size());
    QString out;
    size_t byte = 0;
    const auto take = [&](size_t bytes) {
        const QString piece = argument.mid(at[byte], at[byte + bytes] - at[byte]);
        byte += bytes;
        return piece;
    };
    using P = core::ArgumentPart::Kind;
    for (const core::ArgumentPart &p : core::argumentParts(encode1252(argument).toStdString())) {
        if (p.kind == P::Text) {
            out += take(p.text.size());
        } else if (p.kind == P::CdDrive) {
            // A bare %CD% is the CD's drive letter, which names the CD's
            // root: here, the directory that stands for it.
            take(4);
            out += cd;
        } else {
            take(5);
            QString path = take(p.text.size());
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (!path.startsWith(QLatin1Char('/')) && !path.isEmpty())
                path.prepend(QLatin1Char('/'));
            out += (cd == QLatin1String("/") && path.startsWith(QLatin1Char('/'))) ? path : cd + path;
        }
    }
    return out;
}

} // namespace cv
