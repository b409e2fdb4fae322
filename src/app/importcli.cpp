/*
 * Checks the arguments of an import, hands the files to importPictures as one batch and turns what
 * comes back into messages and an exit code. The matte, the file list and the directory are
 * checked in that order, and a bad one returns 2 before any picture is read.
 */
#include "importcli.h"

#include "app/cli.h"
#include "model/pictureimport.h"
#include "model/wholefile.h"

#include <QDir>

#include <cstdio>

namespace cv {

int runImport(const QString &programDir, const QStringList &files, const QString &matte, bool force, int workers)
{
    ImportOptions opt;
    opt.force = force;
    if (!matte.isEmpty() && !parseMatte(matte, &opt.matte)) {
        complain(QCoreApplication::translate("cv::CommandLine", "--matte takes a colour as #RRGGBB, not \"%1\"").arg(matte));
        return 2;
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("cv::CommandLine",
                                                            "usage: cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]")));
        return 2;
    }
    if (!isDirectoryOrSay(DirectoryRole::Program, programDir))
        return 2;
    int rc = 0;
    // Holds rc by reference: one failed picture makes the run return 1, while a message on a
    // successful one is printed and leaves the code alone.
    const auto say = [&rc](qsizetype, const ImportResult &r) {
        if (r.ok()) {
            std::fprintf(stdout, "%s\n", r.written.toLocal8Bit().constData());
            std::fflush(stdout);
            if (!r.message.isEmpty())
                complain(r.message);
        } else {
            complain(r.message);
            rc = 1;
        }
    };
    int err = 0;
    // A false return concerns the batch, not one picture, so names may already have been printed
    // when the run still ends with 1.
    if (!importPictures(files, programDir, opt, workers, say, &err)) {
        const QString why = writeFailureReason(err);
        const QString shown = QDir::toNativeSeparators(programDir);
        complain(why.isEmpty()
                     ? QCoreApplication::translate("cv::CommandLine", "%1: the names of the bitmaps written cannot be brought to the disk").arg(shown)
                     : QCoreApplication::translate("cv::CommandLine", "%1: the names of the bitmaps written cannot be brought to the disk: %2")
                           .arg(shown, why));
        rc = 1;
    }
    return rc;
}

} // namespace cv
