#include "menufile.h"

#include "core/menufile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

namespace cv {

namespace {

const QChar kPilcrow = QChar(uchar(core::kParagraphMark));

QString decodeBytes(const char *p, qsizetype n)
{
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = QChar(core::charOf1252(static_cast<unsigned char>(p[i])));
    return out;
}

QString decode(const std::string &s) { return decodeBytes(s.data(), qsizetype(s.size())); }
std::string encode(const QString &s) { return encode1252(s).toStdString(); }
std::string_view view(const QByteArray &b) { return std::string_view(b.constData(), size_t(b.size())); }

} // namespace

QString menuHeaderLine()
{
    return QString::fromLatin1(core::menuHeaderLine());
}

bool isMenuHeader(const QByteArray &head)
{
    return core::isMenuHeader(view(head));
}

QList<QByteArray> splitLines(const QByteArray &data)
{
    QList<QByteArray> out;
    const std::string_view all = view(data);
    std::size_t pos = 0;
    std::string_view line;
    while (core::nextLine(all, pos, &line))
        out.append(QByteArray(line.data(), qsizetype(line.size())));
    return out;
}

QString decode1252(const QByteArray &bytes)
{
    return decodeBytes(bytes.constData(), bytes.size());
}

// Each character becomes its own byte; one the code page cannot hold
// becomes "?". (A codec's replacement byte would be confused with a real
// 0x1A in the same text.)
QByteArray encode1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const int b = core::byteOf1252(u);
        if (b < 0 && QChar::isHighSurrogate(u) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

bool holds1252(char32_t c)
{
    return core::byteOf1252(c) >= 0;
}

namespace {

// The character at i (a surrogate pair counts as one) and its length.
char32_t charAt(const QString &t, qsizetype i, int *len)
{
    const char16_t u = t.at(i).unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
        *len = 2;
        return QChar::surrogateToUcs4(u, t.at(i + 1).unicode());
    }
    *len = 1;
    return u;
}

bool isBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// How a character is named in a message: itself in quotes, and its code.
QString describeChar(const QString &c)
{
    const char32_t u = c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode();
    const QString code = QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
    if (QChar::category(u) == QChar::Other_Control || QChar::category(u) == QChar::Other_NotAssigned
        || QChar::category(u) == QChar::Other_Surrogate)
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(c, code);
}

const QString kHolds = QStringLiteral("the menu file holds only Western European (Windows-1252) text");

} // namespace

bool refuseUnstorable(const QString &text, bool singleLine, int cursor, TextRefusal *out)
{
    TextRefusal r;
    r.clean.reserve(text.size());
    int kept = 0;
    for (qsizetype i = 0; i < text.size();) {
        int len = 1;
        const char32_t c = charAt(text, i, &len);
        const bool refuse = isBreak(c) ? singleLine : !holds1252(c);
        if (refuse) {
            if (r.refused.isEmpty()) {
                r.refused = text.mid(i, len);
                r.lineBreak = isBreak(c);
            }
            r.cuts.append({int(i), len});
        } else {
            r.clean += text.mid(i, len);
            if (i < cursor)
                kept += len;
        }
        i += len;
    }
    if (r.refused.isEmpty())
        return false;
    r.cursor = kept;
    *out = r;
    return true;
}

QString refusalMessage(const TextRefusal &r)
{
    if (r.lineBreak)
        return QStringLiteral("This box holds one line: the line break was removed, because the menu file "
                              "keeps this value on one line.");
    return QStringLiteral("The character %1 was removed: %2.").arg(describeChar(r.refused), kHolds);
}

namespace {

// The first character of a text the file cannot hold, as refuseUnstorable
// finds it; empty when none. Nothing is copied on the way: a save asks this
// of every field.
QString firstUnstorable(const QString &t, bool singleLine, bool *lineBreak)
{
    for (qsizetype i = 0; i < t.size();) {
        int len = 1;
        const char32_t c = charAt(t, i, &len);
        if (isBreak(c) ? singleLine : !holds1252(c)) {
            *lineBreak = isBreak(c);
            return t.mid(i, len);
        }
        i += len;
    }
    return QString();
}

} // namespace

QString unstorableBitmapName(const QString &name)
{
    bool lineBreak = false;
    const QString c = firstUnstorable(name, true, &lineBreak);
    if (c.isEmpty())
        return QString();
    return QStringLiteral("The bitmap \"%1\" cannot be used: its name holds %2, and %3.\r"
                          "Please rename the file, then pick it again.")
        .arg(name, lineBreak ? QStringLiteral("a line break") : describeChar(c), kHolds);
}

QStringList unstorableFields(const Menu &m)
{
    QStringList out;
    // The field's name is made only for a field that needs the line.
    const auto check = [&out](const auto &field, const QString &text, bool singleLine) {
        bool lineBreak = false;
        const QString c = firstUnstorable(text, singleLine, &lineBreak);
        if (!c.isEmpty())
            out << QStringLiteral("%1 holds %2.").arg(field(), lineBreak ? QStringLiteral("a line break") : describeChar(c));
    };
    core::visitFixedFields(
        [&check](const core::FieldRule &r, const auto &value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                check([&r] { return QString::fromLatin1(r.label); }, value, r.kind == core::FieldKind::Text);
            return true;
        },
        m);
    const int n = std::clamp(m.buttonCount, 0, kMaxButtons);
    for (int i = 0; i < n; ++i) {
        core::visitRecordFields(
            [&check, i](const core::FieldRule &r, const auto &value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>) {
                    check([i, &r] { return QStringLiteral("Button %1: the ").arg(i) + QLatin1String(r.label); },
                          value, r.kind == core::FieldKind::Text);
                }
                return true;
            },
            m.buttons[size_t(i)]);
    }
    return out;
}

QString encodeMultiline(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            out.append(kPilcrow);
        else if (c != QLatin1Char('\n'))
            out.append(c);
    }
    return out;
}

QString decodeMultiline(const QString &text)
{
    if (!text.contains(kPilcrow))
        return text;
    QString out = text;
    out.replace(kPilcrow, QStringLiteral("\r\n"));
    return out;
}

bool parseNumber(const QString &line, const QLocale &loc, double *out)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = loc.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

namespace {

// The locale as a format for reading: the locale itself reads what is not
// a plain whole number. Asking a locale for anything costs more than the
// rest of a line (the system locale is asked for its symbols on every
// call), so it is asked only whether it writes digits as 0 to 9 and its
// minus as "-", when the core reads plain whole numbers itself.
core::NumberFormat readingFormatOf(const QLocale &loc)
{
    core::NumberFormat f;
    f.plainIntegers = loc.zeroDigit() == QLatin1String("0") && loc.negativeSign() == QLatin1String("-");
    f.parse = [loc](std::string_view line, double &out) {
        return parseNumber(decodeBytes(line.data(), qsizetype(line.size())), loc, &out);
    };
    return f;
}

} // namespace

core::NumberFormat numberFormatOf(const QLocale &loc)
{
    core::NumberFormat f = readingFormatOf(loc);
    f.decimalPoint = encode(loc.decimalPoint());
    return f;
}

QString formatNumber(double v, const QLocale &loc)
{
    // Digits 0 to 9 and "-" whatever the locale writes: some write a minus
    // sign (U+2212) or digits of their own, which the code page cannot
    // hold. Only the decimal separator is the user's.
    QString s = QString::fromStdString(core::formatNumber(v, core::NumberFormat()));
    s.replace(QLatin1Char('.'), loc.decimalPoint());
    return s;
}

namespace {

// The values of the fixed block and the button count, from the editor's
// menu to the shared one (which the reader keeps when it stops before
// their line) and back: the two have the same field names. Numbers are
// copied as they are; each text goes through text(rule, from, to).
template <class From, class To, class Text>
void copyFixed(const From &from, To &to, Text text)
{
    core::visitFixedFields(
        [&text](const core::FieldRule &r, const auto &src, auto &dst) {
            using T = std::decay_t<decltype(src)>;
            if constexpr (std::is_arithmetic_v<T>)
                dst = src;
            else if constexpr (!std::is_same_v<T, core::NoValue>)
                text(r, src, dst);
            return true;
        },
        from, to);
    to.buttonCount = from.buttonCount;
}

// A button record's texts, decoded from the file's bytes or encoded into
// them, and its numbers as they are.
template <class From, class To, class Convert>
void copyRecord(const From &from, To &to, Convert convert)
{
    core::visitRecordFields(
        [&convert](const core::FieldRule &, const auto &src, auto &dst) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(src)>>)
                dst = src;
            else
                dst = convert(src);
            return true;
        },
        from, to);
}

} // namespace

core::Menu numbersOf(const Menu &m)
{
    core::Menu cm;
    copyFixed(m, cm, [](const core::FieldRule &, const QString &, std::string &) {});
    for (int i = 0; i < kButtonRecords; ++i)
        copyRecord(m.buttons[size_t(i)], cm.buttons[size_t(i)], [](const QString &) { return std::string(); });
    return cm;
}

ReadResult parseMenu(Menu &m, const QByteArray &data, int twipp, const ReadHooks &hooks,
                     const QLocale &loc)
{
    core::Menu cm;
    copyFixed(m, cm, [](const core::FieldRule &, const QString &, std::string &) {});
    const core::ReadResult r = core::readMenu(cm, view(data), twipp, readingFormatOf(loc));
    // The texts of the lines read; the others keep what they held.
    copyFixed(cm, m, [&r](const core::FieldRule &f, const std::string &from, QString &to) {
        if (r.took(f.line))
            to = decode(from);
    });
    if (r.took(core::kLineBackground)) {
        // Matched against the bitmap list regardless of case. A name that
        // is not (yet) in the directory is kept as read, so that a save
        // writes it back; the background box then shows it as typed text
        // rather than as one of its entries.
        const QString found = hooks.findBackground ? hooks.findBackground(m.background) : QString();
        if (!found.isEmpty())
            m.background = found;
    }

    // The records: all cleared, then those begun (every one with an image
    // name) taken in, their pictures loaded in order.
    m.clearRecords();
    for (int n = 0; n < kButtonRecords; ++n) {
        const core::Button &cb = cm.buttons[size_t(n)];
        if (cb.ButtImage.empty())
            break;
        ButtonRecord &b = m.buttons[size_t(n)];
        b.ButtImage = decode(cb.ButtImage); // its picture is looked for before the rest is taken
        const QString onDisk = hooks.lookup ? hooks.lookup(b.ButtImage) : QString();
        if (!onDisk.isEmpty()) {
            if (hooks.loadButtonImage)
                hooks.loadButtonImage(n, onDisk);
        } else if (hooks.message) {
            const QString refused = hooks.refusedImage ? hooks.refusedImage(b.ButtImage) : QString();
            hooks.message(refused.isEmpty() ? QString::fromLatin1(core::buttonImageNotFound(n)) : refused);
        }
        copyRecord(cb, b, decode);
    }

    ReadResult res;
    res.complete = r.complete;
    res.stopLine = r.stopLine;
    res.buttonsRead = r.buttonsRead;
    return res;
}

QByteArray buildMenuText(const Menu &m, int twipp, const QLocale &loc)
{
    core::Menu cm;
    copyFixed(m, cm, [](const core::FieldRule &, const QString &from, std::string &to) { to = encode(from); });
    const int n = std::clamp(m.buttonCount, 0, kMaxButtons);
    for (int i = 0; i < n; ++i) {
        copyRecord(m.buttons[size_t(i)], cm.buttons[size_t(i)], encode);
    }
    core::NumberFormat f;
    f.decimalPoint = encode(loc.decimalPoint());
    return QByteArray::fromStdString(core::buildMenuText(cm, twipp, f));
}

} // namespace cv
