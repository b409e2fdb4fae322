#include "openmenu.h"

#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

namespace cv {

QStringList openWithoutFile(QStringList args)
{
    if (!args.isEmpty() && args.last() == QLatin1String("--open"))
        args.last() = QStringLiteral("--open=");
    return args;
}

int resolveOpen(const QString &value, bool headless, QString *dir, QString *menuName, QString *refusal)
{
    QString path = value;
    if (path.isEmpty()) {
        if (headless) {
            std::fprintf(stderr, "cvmenued: --open needs the menu file to open\n");
            return 2;
        }
        path = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open Menu - %1").arg(kAppTitle),
                                            QDir::currentPath(),
                                            QStringLiteral("Menu files (*.ini *.INI *.Ini);;All files (*)"));
        if (path.isEmpty())
            return 0;
    }
    const QFileInfo fi(path);
    if (fi.isDir()) {
        *dir = fi.absoluteFilePath();
        menuName->clear();
    } else {
        // A file that is there must be a menu: the editor would otherwise
        // show built-in values and a save would put a menu in its place.
        // One that is missing or cannot be read is the read's to report.
        SafeFile f;
        QByteArray head;
        const bool opened = f.open(fi.absoluteFilePath());
        if (opened && f.read(&head, 4096) && !isMenuHeader(head)) {
            if (refusal)
                *refusal = QStringLiteral("%1 is not a menu file: its first line does not begin with \"%2\".")
                               .arg(QDir::toNativeSeparators(fi.absoluteFilePath()), QLatin1String(kMenuHeaderMark));
            return 2;
        }
        // Something of that name that no read takes (a pipe, a device, a
        // link out of its directory or to nowhere) is no menu either; the
        // read would only call it "not found" and start on an empty menu.
        if (!opened && f.verdict() != SafeFile::Verdict::Missing && f.verdict() != SafeFile::Verdict::Unreadable
            && f.verdict() != SafeFile::Verdict::TooLarge) {
            if (refusal)
                *refusal = QStringLiteral("%1 is not a menu file: it %2.")
                               .arg(QDir::toNativeSeparators(fi.absoluteFilePath()), SafeFile::reason(f.verdict()));
            return 2;
        }
        *dir = fi.absolutePath();
        *menuName = fi.fileName();
    }
    return -1;
}

} // namespace cv
