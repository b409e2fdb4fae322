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
    if (!isDirectoryOrSay("program directory", programDir)
        || (!cdRoot.isEmpty() && !isDirectoryOrSay("CD root", cdRoot)))
        return 2;
    const QDir current = QDir::current();
    const bool errors = printFindings(
        programDir, cdRoot, [&](const QString &file) { return shownPath(current, programDir, file); },
        [](std::string_view lines) { std::fwrite(lines.data(), 1, lines.size(), stdout); });
    std::fflush(stdout);
    return errors ? 1 : 0;
}

} // namespace cv
