#include "openmenu.h"

#include "model/menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

namespace cv {

namespace {

QString installedPath(const QString &rel)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + rel);
}

} // namespace

bool runsInstalled()
{
    return QFileInfo(installedPath(QStringLiteral("share/cvmenued"))).isDir();
}

QString installedManual()
{
    if (!runsInstalled())
        return QString();
    for (const char *rel : {"share/doc/cvmenued/CorvMn.html", "share/cvmenued/demo/CorvMn.html"}) {
        const QString p = installedPath(QString::fromLatin1(rel));
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}

QStringList openWithoutFile(QStringList args)
{
    if (!args.isEmpty() && args.last() == QLatin1String("--open"))
        args.last() = QStringLiteral("--open=");
    return args;
}

int resolveOpen(const QString &value, bool headless, QString *dir, QString *menuName)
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
        *dir = fi.absolutePath();
        *menuName = fi.fileName();
    }
    return -1;
}

} // namespace cv
