/*
 * Reads a menu's bytes with the core reader and, when the read ends early, builds one error
 * finding from the line and words that core::readStop gives for the same bytes and number format.
 */
#include "readstop.h"

#include "model/check/common.h"
#include "model/menufile/menufile.h"

namespace cv {

namespace check {

Finding stopFinding(const QString &file, std::string_view data, const core::ReadResult &r,
                    const core::NumberFormat &fmt)
{
    const core::ReadStop s = core::readStop(data, r, kTw, fmt);
    // The words are handed over with their length, so they need no terminating zero, and are
    // decoded from code page 1252. The text is still unescaped here; readProblem escapes it
    // afterwards.
    return Finding{file, s.line, Finding::Severity::Error,
                   decode1252(QByteArray(s.words.data(), qsizetype(s.words.size())))};
}

} // namespace check

std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc)
{
    const std::string_view bytes(data.constData(), size_t(data.size()));
    const core::NumberFormat fmt = numberFormatOf(loc);
    core::Menu m;
    const core::ReadResult r = core::readMenu(m, bytes, check::kTw, fmt);
    if (r.complete)
        return std::nullopt;
    Finding f = check::stopFinding(file, bytes, r, fmt);
    f.text = escapedText(f.text);
    return f;
}

} // namespace cv
