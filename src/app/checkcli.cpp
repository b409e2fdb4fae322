#include "checkcli.h"

#include "app/cli.h"
#include "model/doctor.h"

#include <QDir>

#include <cstdio>

namespace cv {

namespace {

// The file as the person who typed the command can open it: relative to
// the current directory when it lies below it, absolute otherwise.
QString shownPath(const QDir &current, const QString &dir, const QString &file)
{
    const QString abs = QDir(dir).absoluteFilePath(file);
    const QString rel = current.relativeFilePath(abs);
    return rel.startsWith(QLatin1String("..")) ? abs : rel;
}

} // namespace

int runCheck(const QString &programDir, const QString &cdRootTyped)
{
    const QString cdRoot = cdRootTyped.isEmpty() ? QString() : QDir(cdRootTyped).absolutePath();
    if (!isDirectoryOrSay(DirectoryRole::Program, programDir)
        || (!cdRoot.isEmpty() && !isDirectoryOrSay(DirectoryRole::CdRoot, cdRoot)))
        return 2;
    const QDir current = QDir::current();
    // A bare name's path is the directory's path and the name: the
    // directory is worked out once, not for each of many menus.
    const QString probe = QStringLiteral("f");
    const QString absDir = QDir(programDir).absoluteFilePath(probe).chopped(probe.size());
    const QString relDir = current.relativeFilePath(absDir + probe).chopped(probe.size());
    const auto shown = [&](const QString &file) {
        if (file.contains(QLatin1Char('/')) || file == QLatin1String(".") || file == QLatin1String(".."))
            return shownPath(current, programDir, file);
        const QString rel = relDir + file;
        return rel.startsWith(QLatin1String("..")) ? absDir + file : rel;
    };
    // The findings stay in English whatever the desktop's language: scripts
    // read them (and the test run and the player say the same words). The
    // command line's own messages around them are translated.
    const bool errors = printFindings(
        programDir, cdRoot, shown,
        [](std::string_view lines) { std::fwrite(lines.data(), 1, lines.size(), stdout); });
    std::fflush(stdout);
    return errors ? 1 : 0;
}

} // namespace cv
