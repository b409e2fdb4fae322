#include "readstop.h"

#include "model/check/common.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <algorithm>

namespace cv {

namespace check {

namespace {

// What a line of the menu file holds, in the words of the file's table.
QString lineMeaning(int line)
{
    const std::string words = core::lineMeaning(line);
    return QString::fromLatin1(words.data(), qsizetype(words.size()));
}

} // namespace

Finding stopFinding(const QString &file, const QByteArray &data, const QList<QByteArray> &lines,
                    const ReadResult &res, const QLocale &loc)
{
    const auto error = [&file](int line, const QString &text) {
        return Finding{file, std::max(1, line), Finding::Severity::Error, text};
    };
    const int total = int(lines.size());
    bool endsEarly = false;
    if (res.stopLine >= total) {
        // The reader stopped at the last line: because that line is
        // wrong, or because it needed one more. One more line that
        // every value accepts tells which.
        QByteArray more = data;
        if (!more.isEmpty() && !more.endsWith('\n') && !more.endsWith('\r'))
            more += "\r\n";
        more += "1\r\n";
        Menu scratch;
        const ReadResult again = parseMenu(scratch, more, kTw, ReadHooks(), loc);
        endsEarly = again.complete || again.stopLine != res.stopLine;
    }
    const int line = res.stopLine;
    if (endsEarly) {
        return error(total,
                     QStringLiteral("the file ends too early: line %1 (%2) is missing; the menu is read only up to here")
                         .arg(line + 1)
                         .arg(lineMeaning(line + 1)));
    }
    const QString text = line >= 1 && line <= total ? decode1252(lines.at(line - 1)) : QString();
    if (line == core::kFirstRecordLine && res.buttonsRead == 0 && text.isEmpty())
        return error(line, QStringLiteral("the button list is empty: a menu needs at least one button record here"));
    if (line == core::recordLine(kMaxButtons) && res.buttonsRead == kMaxButtons) {
        return error(line, QStringLiteral("a menu holds at most %1 buttons; reading stops at this record and "
                                          "everything after it is not read")
                               .arg(kMaxButtons));
    }
    return error(line, QStringLiteral("reading stops here: expected %1, found %2; this line and everything after it "
                                      "are not read")
                           .arg(lineMeaning(line), quoted(text)));
}

} // namespace check

std::optional<Finding> readProblem(const QString &file, const QByteArray &data, const QLocale &loc)
{
    Menu m;
    const ReadResult res = parseMenu(m, data, check::kTw, ReadHooks(), loc);
    if (res.complete)
        return std::nullopt;
    Finding f = check::stopFinding(file, data, splitLines(data), res, loc);
    f.text = escapedText(f.text);
    return f;
}

} // namespace cv
