#include "finding.h"

#include "core/refusal.h"

#include <algorithm>

namespace cv {

namespace {

void appendHex(uint byte, QString *out)
{
    out->append(QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')));
}

// c as escapedText and escapedName write it (the core's escapes); false
// for a character that is written as it is. A C1 character comes out as
// the bytes it is stored as: in a menu file, one byte of the code page
// (the core's rule); in a name, two of UTF-8.
bool appendEscape(char16_t c, bool utf8, QString *out)
{
    if (utf8 && c >= 0x80 && c <= 0x9f) {
        appendHex(0xc0 | (c >> 6), out);
        appendHex(0x80 | (c & 0x3f), out);
        return true;
    }
    std::string e;
    if (!core::appendControlEscape(c, &e))
        return false;
    out->append(QLatin1String(e.data(), qsizetype(e.size())));
    return true;
}

} // namespace

QString escapedText(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isControlChar))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!appendEscape(c.unicode(), false, &out))
            out += c;
    }
    return out;
}

QString escapedName(const QByteArray &raw)
{
    const QString decoded = QString::fromUtf8(raw);
    QString out;
    if (decoded.toUtf8() == raw) {
        for (QChar c : decoded) {
            if (c == QLatin1Char('\\'))
                out += QLatin1String("\\\\");
            else if (!appendEscape(c.unicode(), true, &out))
                out += c;
        }
        return out;
    }
    for (const char ch : raw) {
        const uchar b = uchar(ch);
        if (b == '\\')
            out += QLatin1String("\\\\");
        else if (b >= 0x20 && b < 0x7f)
            out += QLatin1Char(char(b));
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

bool hasErrors(const QList<Finding> &findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const Finding &f) { return f.isError(); });
}

QString formatFinding(const Finding &f, const QString &fileShown)
{
    // Put together piece by piece: a file name may hold "%1" itself.
    return fileShown + QLatin1Char(':') + QString::number(f.line)
        + (f.isError() ? QLatin1String(": error: ") : QLatin1String(": warning: ")) + f.text;
}

namespace check {

bool writeFindings(const FindingList &all, const std::function<QString(const QString &)> &shownFile,
                   const std::function<void(std::string_view)> &out)
{
    // Each file's path is worked out once; the lines go out in pieces of
    // a size that a write takes whole.
    std::vector<QByteArray> shown(size_t(all.fileCount()));
    std::vector<bool> known(size_t(all.fileCount()));
    std::string buf;
    constexpr size_t kPiece = 256 * 1024;
    buf.reserve(kPiece + 4096);
    bool errors = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qsizetype id = all.fileId(i);
        if (!known[size_t(id)]) {
            shown[size_t(id)] = shownFile(all.file(i)).toUtf8();
            known[size_t(id)] = true;
        }
        const QByteArray &name = shown[size_t(id)];
        buf.append(name.constData(), size_t(name.size()));
        buf += ':';
        buf += std::to_string(all.line(i));
        const bool error = all.severity(i) == Finding::Severity::Error;
        errors = errors || error;
        buf += error ? ": error: " : ": warning: ";
        buf += all.text(i);
        buf += '\n';
        if (buf.size() >= kPiece) {
            out(buf);
            buf.clear();
        }
    }
    if (!buf.empty())
        out(buf);
    return errors;
}

} // namespace check
} // namespace cv
