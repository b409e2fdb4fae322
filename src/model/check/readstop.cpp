#include "readstop.h"

#include "model/check/common.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <algorithm>

namespace cv {

namespace check {

QString lineMeaning(int line)
{
    static const char *const kFixed[31] = {
        "the header line",
        "a reserved line",
        "the window caption",
        "the background bitmap",
        "the screen position, a whole number from 0 to 4",
        "the gap between buttons, a number of pixels from 0 to 100",
        "the anchor top, a number of pixels",
        "the anchor left, a number of pixels",
        "the orientation, 0 (vertical) or 1 (horizontal)",
        "a reserved line",
        "a reserved line",
        "the left edge of the control area, a number of pixels",
        "the top edge of the control area, a number of pixels",
        "the right edge of the control area, a number of pixels",
        "the bottom edge of the control area, a number of pixels",
        "the default text",
        "the text size, a number of points above 0",
        "bold: True, False or a number",
        "italic: True, False or a number",
        "underline: True, False or a number",
        "the red part of the text colour, a number",
        "the green part of the text colour, a number",
        "the blue part of the text colour, a number",
        "the left edge of the text area, a number of pixels",
        "the top edge of the text area, a number of pixels",
        "the right edge of the text area, a number of pixels",
        "the bottom edge of the text area, a number of pixels",
        "the button entry animation, a whole number from 0 to 14",
        "the button image animation, a whole number from 0 to 5",
        "the image animation rate",
        "animate caption, 0 or 1",
    };
    if (line >= 1 && line <= 31)
        return QString::fromLatin1(kFixed[line - 1]);
    const int i = (line - kFirstRecordLine) / kRecordLines;
    switch ((line - kFirstRecordLine) % kRecordLines) {
    case 0: return QStringLiteral("the image name of button %1").arg(i);
    case 1: return QStringLiteral("the command of button %1").arg(i);
    case 2: return QStringLiteral("the exit flag of button %1, 0 or 1").arg(i);
    case 3: return QStringLiteral("the command-line argument of button %1").arg(i);
    default: return QStringLiteral("the descriptive text of button %1").arg(i);
    }
}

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
    if (line == kFirstRecordLine && res.buttonsRead == 0 && text.isEmpty())
        return error(line, QStringLiteral("the button list is empty: a menu needs at least one button record here"));
    if (line == kFirstRecordLine + kRecordLines * kMaxButtons && res.buttonsRead == kMaxButtons) {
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
