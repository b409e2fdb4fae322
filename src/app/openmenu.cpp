#include "openmenu.h"

#include "model/menu.h"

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
