#include "menufile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cv {

namespace {

const QByteArray kCrLf("\r\n");
const QString kReserved2 = QStringLiteral("Reserved");
const QString kReserved10 = QStringLiteral("Reserved");
const QString kReserved11 = QStringLiteral("Reserved");
constexpr QChar kPilcrow(0x00B6);

bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }
bool fitsInt32(double v) { return v >= double(INT_MIN) && v <= double(INT_MAX); }

// Half-to-even rounding, as the toolkit's integer conversion does.
double roundEven(double v) { return std::nearbyint(v); }

QString decodeBytes(const char *p, qsizetype n);

// The lines of the file one after the other, as splitLines() cuts them,
// each decoded straight from the file's bytes (no copy of every line).
class LineReader {
public:
    explicit LineReader(const QByteArray &data) : m_data(data) {}
    bool atEnd() const { return m_pos >= m_data.size(); }
    // Reads the next line; false at the end of the file.
    bool next(QString *out)
    {
        if (atEnd())
            return false;
        const char *p = m_data.constData();
        const qsizetype n = m_data.size();
        qsizetype i = m_pos;
        while (i < n && p[i] != '\r' && p[i] != '\n')
            ++i;
        *out = decodeBytes(p + m_pos, i - m_pos);
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        m_pos = i + 1;
        ++m_count;
        return true;
    }
    int lineNo() const { return m_count; } // number of the line read last

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    int m_count = 0;
};

} // namespace

QString menuHeaderLine()
{
    return QStringLiteral("Corvela Graphic Menu Editor Menu Definition File. Version: %1.%2.%3")
        .arg(kVerMajor)
        .arg(kVerMinor)
        .arg(kVerRevision);
}

bool isMenuHeader(const QByteArray &head)
{
    // A line break ends the first line before the mark could be complete,
    // so the start of the file is tested as it is.
    return head.startsWith(kMenuHeaderMark);
}

QList<QByteArray> splitLines(const QByteArray &data)
{
    QList<QByteArray> out;
    const char *p = data.constData();
    const qsizetype n = data.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\r' || c == '\n') {
            out.append(data.mid(start, i - start));
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        out.append(data.mid(start));
    return out;
}

// Windows-1252 bytes 0x80 to 0x9F. The five that the code page leaves
// undefined stand for the C1 control of the same number (as the toolkit's
// codec has them), so that they come back out as the bytes they were.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

namespace {
QString decodeBytes(const char *p, qsizetype n)
{
    QString out(n, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(k1252High[b - 0x80]) : QChar(b);
    }
    return out;
}
} // namespace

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
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        int b = -1;
        for (int k = 0; k < 32; ++k) {
            if (k1252High[k] == u) {
                b = 0x80 + k;
                break;
            }
        }
        if (b < 0 && QChar::isHighSurrogate(u) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

bool holds1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    // The five bytes the code page leaves undefined are read as the C1
    // controls of their number and written back as those bytes.
    for (char16_t k : k1252High) {
        if (k == c)
            return true;
    }
    return false;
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

// The first character of a text the file cannot hold; empty when none.
QString firstUnstorable(const QString &t, bool singleLine, bool *lineBreak)
{
    TextRefusal r;
    if (!refuseUnstorable(t, singleLine, 0, &r))
        return QString();
    *lineBreak = r.lineBreak;
    return r.refused;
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
    const auto check = [&out](const QString &field, const QString &text, bool singleLine) {
        bool lineBreak = false;
        const QString c = firstUnstorable(text, singleLine, &lineBreak);
        if (!c.isEmpty())
            out << QStringLiteral("%1 holds %2.").arg(field, lineBreak ? QStringLiteral("a line break") : describeChar(c));
    };
    check(QStringLiteral("The menu caption"), m.caption, true);
    check(QStringLiteral("The background image name"), m.background, true);
    check(QStringLiteral("The default text"), m.DefTextStr, false);
    check(QStringLiteral("The rate"), m.rate, true);
    const int n = std::clamp(m.buttonCount, 0, kMaxButtons);
    for (int i = 0; i < n; ++i) {
        const ButtonRecord &b = m.buttons[i];
        const QString button = QStringLiteral("Button %1: the ").arg(i);
        check(button + QStringLiteral("image name"), b.ButtImage, true);
        check(button + QStringLiteral("command"), b.ButtCmd, true);
        check(button + QStringLiteral("argument"), b.ButtArg, true);
        check(button + QStringLiteral("descriptive text"), b.ButtDesc, false);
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

// parseNumber for the many numbers of one file. Asking a locale for a
// number costs more than the rest of a line (the system locale is asked
// for its symbols on every call), so plain whole numbers, the most lines
// of a menu, are read here when the locale writes digits as 0 to 9 and
// its minus as "-": every such locale reads them alike. Anything else
// goes to the locale.
class NumberReader {
public:
    explicit NumberReader(const QLocale &loc)
        : m_loc(loc), m_plainDigits(loc.zeroDigit() == QLatin1String("0")),
          m_plainMinus(loc.negativeSign() == QLatin1String("-"))
    {
    }

    bool read(const QString &line, double *out) const
    {
        if (m_plainDigits) {
            const QStringView t = QStringView(line).trimmed();
            qsizetype i = 0;
            const bool neg = m_plainMinus && t.size() > 1 && t.front() == QLatin1Char('-');
            if (neg)
                i = 1;
            const qsizetype digits = t.size() - i;
            if (digits > 0 && digits <= 15) {
                qint64 v = 0;
                for (; i < t.size(); ++i) {
                    const char16_t c = t.at(i).unicode();
                    if (c < u'0' || c > u'9')
                        break;
                    v = v * 10 + (c - u'0');
                }
                if (i == t.size()) {
                    *out = neg ? -double(v) : double(v);
                    return true;
                }
            }
        }
        return parseNumber(line, m_loc, out);
    }

private:
    const QLocale &m_loc;
    bool m_plainDigits;
    bool m_plainMinus;
};

} // namespace

QString formatNumber(double v, const QLocale &loc)
{
    // Digits 0 to 9 and "-" whatever the locale writes: some write a minus
    // sign (U+2212) or digits of their own, which the code page cannot
    // hold. Only the decimal separator is the user's.
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        return QString::number(qlonglong(v));
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), loc.decimalPoint());
    return s;
}

ReadResult parseMenu(Menu &m, const QByteArray &data, int twipp, const ReadHooks &hooks,
                     const QLocale &loc)
{
    ReadResult res;
    m.clearRecords();
    LineReader in(data);
    QString line;
    double v = 0;

    auto stop = [&]() {
        res.complete = false;
        res.stopLine = in.lineNo();
        return res;
    };
    const NumberReader numbers(loc);
    auto num = [&]() { return in.next(&line) && numbers.read(line, &v); };
    // A number multiplied by Twipp and rounded, into int twips.
    auto twips = [&](int *dst) {
        if (!num())
            return false;
        const double t = roundEven(v * twipp);
        if (!fitsInt32(t))
            return false;
        *dst = int(t);
        return true;
    };
    auto rounded16 = [&](int *dst, int lo, int hi) {
        if (!num())
            return false;
        const double r = roundEven(v);
        if (!fitsInt16(r) || r < lo || r > hi)
            return false;
        *dst = int(r);
        return true;
    };
    auto style = [&](bool *dst) {
        if (!in.next(&line))
            return false;
        const QString t = line.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            *dst = true;
            return true;
        }
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            *dst = false;
            return true;
        }
        if (!numbers.read(line, &v))
            return false;
        *dst = v != 0.0;
        return true;
    };

    // 1: header, 2: reserved.
    if (!in.next(&line) || !in.next(&line))
        return stop();
    // 3: caption.
    if (!in.next(&line))
        return stop();
    m.caption = line;
    // 4: background, matched against the bitmap list regardless of case.
    if (!in.next(&line))
        return stop();
    // A name that is not (yet) in the directory is kept as read, so that a
    // save writes it back; the background box then shows it as typed text
    // rather than as one of its entries.
    {
        const QString found = hooks.findBackground ? hooks.findBackground(line) : QString();
        m.background = found.isEmpty() ? line : found;
    }
    // 5: screen position.
    if (!num() || !fitsInt16(std::floor(v)) || std::floor(v) < 0 || std::floor(v) > 4)
        return stop();
    m.position = int(std::floor(v));
    // 6: gap.
    if (!num() || !fitsInt16(std::floor(v)) || std::floor(v) < 0 || std::floor(v) > 100)
        return stop();
    m.gap = int(std::floor(v));
    // 7, 8: anchor top and left.
    {
        if (!num() || !fitsInt32(std::floor(v) * twipp))
            return stop();
        m.anchorTop = int(std::floor(v) * twipp);
        if (!num() || !fitsInt32(std::floor(v) * twipp))
            return stop();
        m.anchorLeft = int(std::floor(v) * twipp);
    }
    // 9: orientation.
    if (!num() || !fitsInt16(std::floor(v)))
        return stop();
    m.AlignVal = int(std::floor(v));
    // 10, 11: reserved.
    if (!in.next(&line) || !in.next(&line))
        return stop();
    // 12..15: control area.
    if (!twips(&m.MNX1) || !twips(&m.MNY1) || !twips(&m.MNX2) || !twips(&m.MNY2))
        return stop();
    // 16: default text.
    if (!in.next(&line))
        return stop();
    m.DefTextStr = decodeMultiline(line);
    // 17: text size, points.
    if (!num() || v <= 0.0 || v > 2160.0)
        return stop();
    m.fontSize = v;
    // 18..20: styles.
    if (!style(&m.bold) || !style(&m.italic) || !style(&m.underline))
        return stop();
    // 21..23: colour.
    if (!rounded16(&m.MsgC_R, -32768, 32767) || !rounded16(&m.MsgC_G, -32768, 32767)
        || !rounded16(&m.MsgC_B, -32768, 32767))
        return stop();
    // 24..27: text area.
    if (!twips(&m.FTX1) || !twips(&m.FTY1) || !twips(&m.FTX2) || !twips(&m.FTY2))
        return stop();
    // 28, 29: animations.
    if (!rounded16(&m.entryAnim, 0, 14) || !rounded16(&m.imageAnim, 0, 5))
        return stop();
    // 30: rate, as text.
    if (!in.next(&line))
        return stop();
    m.rate = line;
    // 31: animate caption.
    if (!rounded16(&m.animateCaption, 0, 1))
        return stop();

    // Button records.
    int n = 0;
    for (;;) {
        if (in.atEnd())
            break;
        in.next(&line);
        if (line.isEmpty())
            break;
        if (n >= kMaxButtons)
            return stop(); // more records than the menu can show
        const QString onDisk = hooks.lookup ? hooks.lookup(line) : QString();
        if (!onDisk.isEmpty()) {
            if (hooks.loadButtonImage)
                hooks.loadButtonImage(n, onDisk);
        } else if (hooks.message) {
            hooks.message(QStringLiteral("Button %1 image not found!").arg(n));
        }
        ButtonRecord &b = m.buttons[n];
        b.ButtImage = line;
        if (!in.next(&line))
            return stop();
        b.ButtCmd = line;
        if (!rounded16(&b.ButtExit, -32768, 32767))
            return stop();
        if (!in.next(&line))
            return stop();
        b.ButtArg = line;
        if (!in.next(&line))
            return stop();
        b.ButtDesc = decodeMultiline(line);
        ++n;
        res.buttonsRead = n;
    }
    if (n == 0)
        return stop(); // a list without records leaves the button count as it was
    m.buttonCount = n;
    return res;
}

QByteArray buildMenuText(const Menu &m, int twipp, const QLocale &loc)
{
    const double tp = twipp > 0 ? twipp : 15;
    QByteArray out;
    out.reserve(1024 + 64 * m.buttonCount);
    auto put = [&](const QString &s) {
        // A value never holds a line break: one would shift every later line.
        if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'))) {
            QString t = s;
            t.remove(QLatin1Char('\r'));
            t.remove(QLatin1Char('\n'));
            out += encode1252(t);
        } else {
            out += encode1252(s);
        }
        out += kCrLf;
    };
    auto putNum = [&](double v) { put(formatNumber(v, loc)); };
    auto putTw = [&](int tw) { putNum(std::floor(tw / tp)); };
    auto putBool = [&](bool b) { put(b ? QStringLiteral("True") : QStringLiteral("False")); };

    put(menuHeaderLine());
    put(kReserved2);
    put(m.caption);
    put(m.background);
    putNum(m.position);
    putNum(m.gap);
    putNum(m.anchorTop / tp);
    putNum(m.anchorLeft / tp);
    putNum(m.AlignVal);
    put(kReserved10);
    put(kReserved11);
    putTw(m.MNX1);
    putTw(m.MNY1);
    putTw(m.MNX2);
    putTw(m.MNY2);
    put(encodeMultiline(m.DefTextStr));
    putNum(m.fontSize);
    putBool(m.bold);
    putBool(m.italic);
    putBool(m.underline);
    putNum(m.MsgC_R);
    putNum(m.MsgC_G);
    putNum(m.MsgC_B);
    putTw(m.FTX1);
    putTw(m.FTY1);
    putTw(m.FTX2);
    putTw(m.FTY2);
    putNum(m.entryAnim);
    putNum(m.imageAnim);
    put(m.rate);
    putNum(m.animateCaption);
    const int n = std::clamp(m.buttonCount, 0, kMaxButtons);
    for (int i = 0; i < n; ++i) {
        const ButtonRecord &b = m.buttons[i];
        put(b.ButtImage);
        put(b.ButtCmd);
        putNum(b.ButtExit);
        put(b.ButtArg);
        put(encodeMultiline(b.ButtDesc));
    }
    out += kCrLf; // the empty line
    out += kCrLf; // and one further CR LF
    return out;
}

} // namespace cv
