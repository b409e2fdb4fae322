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
        std::fprintf(stderr, "cvmenued: --matte takes a colour as #RRGGBB, not \"%s\"\n", qPrintable(matte));
        return 2;
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]\n");
        return 2;
    }
    if (!isDirectoryOrSay("program directory", programDir))
        return 2;
    int rc = 0;
    const auto say = [&rc](qsizetype, const ImportResult &r) {
        if (r.ok()) {
            std::fprintf(stdout, "%s\n", r.written.toLocal8Bit().constData());
            std::fflush(stdout);
            if (!r.message.isEmpty())
                std::fprintf(stderr, "cvmenued: %s\n", r.message.toLocal8Bit().constData());
        } else {
            std::fprintf(stderr, "cvmenued: %s\n", r.message.toLocal8Bit().constData());
            rc = 1;
        }
    };
    int err = 0;
    if (!importPictures(files, programDir, opt, workers, say, &err)) {
        const QString why = writeFailureReason(err);
        std::fprintf(stderr, "cvmenued: %s: the names of the bitmaps written cannot be brought to the disk%s\n",
                     QDir::toNativeSeparators(programDir).toLocal8Bit().constData(),
                     why.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + why));
        rc = 1;
    }
    return rc;
}

} // namespace cv
