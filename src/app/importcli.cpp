/*
 * Checks the matte, the file list and the directory before importing anything, then passes the
 * files one by one to importPicture, so a refused picture does not stop the later ones.
 */
#include "importcli.h"

#include "app/cli.h"
#include "model/pictureimport.h"


#include <cstdio>

namespace cv {

int runImport(const QString &programDir, const QStringList &files, const QString &matte, bool force)
{
    ImportOptions opt;
    opt.force = force;
    // An empty matte skips the parse and keeps the default of ImportOptions.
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
    for (const QString &f : files) {
        const ImportResult r = importPicture(f, programDir, opt);
        if (r.ok()) {
            std::fprintf(stdout, "%s\n", r.written.toLocal8Bit().constData());
            // Puts the name ahead of its note on stderr even when stdout is a buffered pipe.
            std::fflush(stdout);
            if (!r.message.isEmpty())
                std::fprintf(stderr, "cvmenued: %s\n", r.message.toLocal8Bit().constData());
        } else {
            std::fprintf(stderr, "cvmenued: %s\n", r.message.toLocal8Bit().constData());
            // Not reset by a later success: if only the second of three files fails, the result is
            // still 1.
            rc = 1;
        }
    }
    return rc;
}

} // namespace cv
