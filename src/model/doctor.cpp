/*
 * Two front ends over the same check: each builds a temporary check::Doctor and runs it at once,
 * one copying the result into a list of Finding, the other passing it straight on to the text
 * writer.
 */
#include "doctor.h"

#include "model/check/doctorrun.h"

namespace cv {

QList<Finding> checkMenus(const QString &programDir, const QString &cdRoot, const QLocale &loc)
{
    const check::FindingList all = check::Doctor(programDir, cdRoot, loc).run();
    QList<Finding> out;
    out.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const std::string_view t = all.text(i);
        // The text is a view that need not end in NUL, so its length goes along.
        out.append(Finding{all.file(i), all.line(i), all.severity(i),
                           QString::fromUtf8(t.data(), qsizetype(t.size()))});
    }
    return out;
}

bool printFindings(const QString &programDir, const QString &cdRoot,
                   const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out, const QLocale &loc)
{
    return check::writeFindings(check::Doctor(programDir, cdRoot, loc).run(), shownFile, out);
}

} // namespace cv
