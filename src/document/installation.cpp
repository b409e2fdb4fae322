/*
 * Finds installed files relative to the executable's directory; of the manual's candidate paths,
 * the first existing file wins.
 */
#include "installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cv {

namespace {

QString installedPath(const QString &rel)
{
    // cleanPath folds the ".." as text: with the program in /usr/bin, share/cvmenued becomes
    // /usr/share/cvmenued.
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

} // namespace cv
