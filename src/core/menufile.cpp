#include "core/menufile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace cv::core {

namespace {

constexpr char kReserved2[] = "Reserved";
constexpr char kReserved10[] = "Reserved";
constexpr char kReserved11[] = "Reserved";

bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }
bool fitsInt32(double v) { return v >= double(INT_MIN) && v <= double(INT_MAX); }

// Half-to-even rounding (the default rounding mode).
double roundEven(double v) { return std::nearbyint(v); }

// The blanks a number line may have around it: the ASCII ones and the
// no-break space.
bool isBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The lines of the file one after the other.
class LineReader {
public:
    explicit LineReader(std::string_view data) : m_data(data) {}
    bool atEnd() const { return m_pos >= m_data.size(); }
    bool next(std::string_view *out)
    {
        if (!nextLine(m_data, m_pos, out)) {
            m_ranOut = true;
            return false;
        }
        ++m_count;
        return true;
    }
    int lineNo() const { return m_count; } // number of the line read last
    bool ranOut() const { return m_ranOut; } // a read found the end of the data

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    int m_count = 0;
    bool m_ranOut = false;
};

// The number when the line is a plain whole number of at most 15 digits.
bool plainInteger(std::string_view line, double *out)
{
    const std::string_view t = trimmed(line);
    std::size_t i = 0;
    const bool neg = t.size() > 1 && t.front() == '-';
    if (neg)
        i = 1;
    const std::size_t digits = t.size() - i;
    if (digits == 0 || digits > 15)
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = neg ? -double(v) : double(v);
    return true;
}

// A number in the format's own terms: sign, digits with at most one
// decimal separator, exponent.
bool ownNumber(std::string_view line, const std::string &point, double *out)
{
    const std::string_view t = trimmed(line);
    std::string plain;
    plain.reserve(t.size());
    std::size_t i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        neg = t[i++] == '-';
    int digits = 0;
    bool fraction = false;
    while (i < t.size()) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
            ++i;
        } else if (!fraction && !point.empty() && t.substr(i, point.size()) == point) {
            plain += '.';
            fraction = true;
            i += point.size();
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            plain += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            plain += t[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    double v = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size())
        return false;
    *out = neg ? -v : v;
    return true;
}

} // namespace

std::string buttonImageNotFound(int n) { return "Button " + std::to_string(n) + " image not found!"; }

int byteOf1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int k = 0; k < 32; ++k) {
        if (k1252High[k] == c)
            return 0x80 + k;
    }
    return -1;
}

std::string encodeMultiline(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            out += kParagraphMark;
        else if (c != '\n')
            out += c;
    }
    return out;
}

void decodeMultiline(std::string_view text, std::string *out)
{
    out->clear();
    for (char c : text) {
        if (c == kParagraphMark)
            *out += "\r\n";
        else
            *out += c;
    }
}

std::string decodeMultiline(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    decodeMultiline(text, &out);
    return out;
}

bool nextLine(std::string_view data, std::size_t &pos, std::string_view *line)
{
    const std::size_t n = data.size();
    if (pos >= n)
        return false;
    std::size_t i = pos;
    while (i < n && data[i] != '\r' && data[i] != '\n')
        ++i;
    *line = data.substr(pos, i - pos);
    if (i < n && data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
        ++i;
    pos = i + 1;
    return true;
}

std::string menuHeaderLine()
{
    return std::string(kAppTitle) + " Menu Definition File. Version: " + std::to_string(kVerMajor) + "."
        + std::to_string(kVerMinor) + "." + std::to_string(kVerRevision);
}

bool isMenuHeader(std::string_view head)
{
    // A line break ends the first line before the mark could be complete,
    // so the start of the file is tested as it is.
    return head.substr(0, sizeof kMenuHeaderMark - 1) == kMenuHeaderMark;
}

bool parseNumber(std::string_view line, const NumberFormat &fmt, double *out)
{
    double v = 0;
    // Asking a host format for a number can cost more than the rest of a
    // line; plain whole numbers, most lines of a menu, read alike in every
    // format that writes digits and minus plainly.
    if (fmt.plainIntegers && plainInteger(line, &v)) {
        *out = v;
        return true;
    }
    if (fmt.parse) {
        if (trimmed(line).empty() || !fmt.parse(line, v))
            return false;
    } else if (!ownNumber(line, fmt.decimalPoint, &v)) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}

std::string formatNumber(double v, const NumberFormat &fmt)
{
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    std::string out;
    for (const char *p = buf; p != r.ptr; ++p) {
        if (*p == '.')
            out += fmt.decimalPoint;
        else
            out += *p;
    }
    return out;
}

ReadResult readMenu(Menu &m, std::string_view data, int twipp, const NumberFormat &fmt)
{
    ReadResult res;
    m.clearRecords();
    LineReader in(data);
    std::string_view line;
    double v = 0;

    auto stop = [&]() {
        res.complete = false;
        res.stopLine = in.lineNo();
        // The line read last was taken unless it is the one that failed.
        const int taken = in.ranOut() ? in.lineNo() : in.lineNo() - 1;
        res.fixedTaken = std::clamp(taken, 0, kFixedLines);
        return res;
    };
    auto num = [&]() { return in.next(&line) && parseNumber(line, fmt, &v); };
    // A number multiplied by twipp and rounded, into int twips.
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
    // The whole part of a number, a 16-bit value within lo..hi.
    auto floored16 = [&](int *dst, int lo, int hi) {
        if (!num())
            return false;
        const double f = std::floor(v);
        if (!fitsInt16(f) || f < lo || f > hi)
            return false;
        *dst = int(f);
        return true;
    };
    // The whole part of a number times twipp.
    auto flooredTwips = [&](int *dst) {
        if (!num())
            return false;
        const double t = std::floor(v) * twipp;
        if (!fitsInt32(t))
            return false;
        *dst = int(t);
        return true;
    };
    auto style = [&](bool *dst) {
        if (!in.next(&line))
            return false;
        const std::string_view t = trimmed(line);
        if (equalsNoCase(t, "True")) {
            *dst = true;
            return true;
        }
        if (equalsNoCase(t, "False")) {
            *dst = false;
            return true;
        }
        if (!parseNumber(line, fmt, &v))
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
    // 4: background, as read.
    if (!in.next(&line))
        return stop();
    m.background = line;
    // 5: screen position, 6: gap.
    if (!floored16(&m.position, 0, 4) || !floored16(&m.gap, 0, 100))
        return stop();
    // 7, 8: anchor top and left.
    if (!flooredTwips(&m.anchorTop) || !flooredTwips(&m.anchorLeft))
        return stop();
    // 9: orientation.
    if (!floored16(&m.AlignVal, -32768, 32767))
        return stop();
    // 10, 11: reserved.
    if (!in.next(&line) || !in.next(&line))
        return stop();
    // 12..15: control area.
    if (!twips(&m.MNX1) || !twips(&m.MNY1) || !twips(&m.MNX2) || !twips(&m.MNY2))
        return stop();
    // 16: default text.
    if (!in.next(&line))
        return stop();
    decodeMultiline(line, &m.DefTextStr);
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
    res.fixedTaken = kFixedLines;

    // Button records.
    int n = 0;
    for (;;) {
        if (in.atEnd())
            break;
        in.next(&line);
        if (line.empty())
            break;
        if (n >= kMaxButtons)
            return stop(); // more records than the menu can show
        Button &b = m.buttons[std::size_t(n)];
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
        decodeMultiline(line, &b.ButtDesc);
        ++n;
        res.buttonsRead = n;
    }
    if (n == 0)
        return stop(); // a list without records leaves the button count as it was
    m.buttonCount = n;
    return res;
}

std::string buildMenuText(const Menu &m, int twipp, const NumberFormat &fmt)
{
    const double tp = twipp > 0 ? twipp : 15;
    std::string out;
    out.reserve(1024 + 64 * std::size_t(std::max(m.buttonCount, 0)));
    auto put = [&](std::string_view s) {
        // A value never holds a line break: one would shift every later line.
        for (char c : s) {
            if (c != '\r' && c != '\n')
                out += c;
        }
        out += "\r\n";
    };
    auto putNum = [&](double v) { put(formatNumber(v, fmt)); };
    auto putTw = [&](int tw) { putNum(std::floor(tw / tp)); };
    auto putBool = [&](bool b) { put(b ? "True" : "False"); };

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
        const Button &b = m.buttons[std::size_t(i)];
        put(b.ButtImage);
        put(b.ButtCmd);
        putNum(b.ButtExit);
        put(b.ButtArg);
        put(encodeMultiline(b.ButtDesc));
    }
    out += "\r\n"; // the empty line
    out += "\r\n"; // and one further CR LF
    return out;
}

} // namespace cv::core
