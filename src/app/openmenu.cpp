#include "openmenu.h"

#include "app/cli.h"
#include "app/newmenu.h"
#include "document/editor.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"
#include "model/safefile.h"
#include "platform/qtdesktop.h"
#include "ui/accessibility.h"
#include "ui/filechooser/startchooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace cv {

QStringList openWithoutFile(QStringList args)
{
    if (!args.isEmpty() && args.last() == QLatin1String("--open"))
        args.last() = QStringLiteral("--open=");
    return args;
}

int chooseAtStart(QString *path, QString *newFolder)
{
    QString start = QDir::currentPath();
    for (;;) {
        // Before the dialog makes its controls, which assistive technology
        // asks about as they are made.
        installAccessibility();
        StartChooser chooser(start);
        chooser.exec();
        start = chooser.directory().absolutePath();
        if (chooser.choice() == StartChooser::MenuFile) {
            *path = chooser.menuFile();
            return -1;
        }
        if (chooser.choice() != StartChooser::NewFolder)
            return 0;
        const QString folder = StartChooser::askNewFolder(start);
        if (folder.isEmpty())
            continue; // back to the chooser
        QString why;
        if (makeStarterMenu(folder, manualForNewFolders(), &why) == 0) {
            *newFolder = QDir(folder).absolutePath();
            return -1;
        }
        // Refused or not written: said, and the chooser comes back.
        QtDesktop desk;
        desk.messageBox(nullptr, why, MsgCritical, QString());
    }
}

int resolveOpen(const QString &value, bool headless, QString *dir, QString *menuName, QString *refusal)
{
    QString path = value;
    if (path.isEmpty()) {
        if (headless) {
            complain(QCoreApplication::translate("cv::CommandLine", "--open needs the menu file to open"));
            return 2;
        }
        QString folder;
        if (const int rc = chooseAtStart(&path, &folder); rc >= 0)
            return rc;
        if (!folder.isEmpty()) {
            *dir = folder;
            *menuName = kStartMenu;
            return -1;
        }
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
                *refusal = QCoreApplication::translate("cv::OpenMenu", "%1 is not a menu file: its first line does not begin with \"%2\".")
                               .arg(QDir::toNativeSeparators(fi.absoluteFilePath()), QLatin1String(kMenuHeaderMark));
            return 2;
        }
        // Something of that name that no read takes (a pipe, a device, a
        // link out of its directory or to nowhere) is no menu either; the
        // read would only call it "not found" and start on an empty menu.
        if (!opened && f.verdict() != SafeFile::Verdict::Missing && f.verdict() != SafeFile::Verdict::Unreadable
            && f.verdict() != SafeFile::Verdict::TooLarge) {
            if (refusal)
                *refusal = QCoreApplication::translate("cv::OpenMenu", "%1 is not a menu file: it %2.")
                               .arg(QDir::toNativeSeparators(fi.absoluteFilePath()), SafeFile::reason(f.verdict()));
            return 2;
        }
        *dir = fi.absolutePath();
        *menuName = fi.fileName();
    }
    return -1;
}

} // namespace cv
