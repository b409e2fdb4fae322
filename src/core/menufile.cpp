#include "core/menufile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace cv::core {

namespace {

// What the writer puts on a reserved line.
constexpr char kReserved[] = "Reserved";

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

std::string menuNotFound(std::string_view name)
{
    return std::string(kMenuNotFound) + " The menu \"" + std::string(name) + "\" " + kNotInProgramDir;
}

std::string targetNotFound(std::string_view path, std::string_view missingFolder)
{
    std::string s = "\"" + std::string(path) + "\" cannot be started: ";
    if (missingFolder.empty())
        return s + "it is not on the disc";
    return s + "the folder \"" + std::string(missingFolder) + "\" is not on the disc";
}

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

namespace {

// Takes a line's value into its member, as the line's rule reads it; false
// when the line does not hold such a value.
class FieldReader {
public:
    FieldReader(int twipp, const NumberFormat &fmt) : m_twipp(twipp), m_fmt(fmt) {}

    bool take(const FieldRule &, std::string_view, NoValue &) const { return true; }

    bool take(const FieldRule &r, std::string_view line, std::string &dst) const
    {
        if (r.kind == FieldKind::MultiText)
            decodeMultiline(line, &dst);
        else
            dst = line;
        return true;
    }

    bool take(const FieldRule &r, std::string_view line, int &dst) const
    {
        double v = 0;
        if (!parseNumber(line, m_fmt, &v))
            return false;
        double t = 0;
        switch (r.kind) {
        case FieldKind::Whole: t = std::floor(v); break;
        case FieldKind::Rounded: t = roundEven(v); break;
        case FieldKind::PixelsWhole: t = std::floor(v) * m_twipp; break;
        case FieldKind::PixelsRounded: t = roundEven(v * m_twipp); break;
        default: return false;
        }
        if (t < r.lo || t > r.hi)
            return false;
        dst = int(t);
        return true;
    }

    bool take(const FieldRule &r, std::string_view line, double &dst) const
    {
        double v = 0;
        if (!parseNumber(line, m_fmt, &v) || v <= r.lo || v > r.hi)
            return false;
        dst = v;
        return true;
    }

    bool take(const FieldRule &, std::string_view line, bool &dst) const
    {
        const std::string_view t = trimmed(line);
        if (equalsNoCase(t, "True")) {
            dst = true;
            return true;
        }
        if (equalsNoCase(t, "False")) {
            dst = false;
            return true;
        }
        double v = 0;
        if (!parseNumber(line, m_fmt, &v))
            return false;
        dst = v != 0.0;
        return true;
    }

private:
    int m_twipp;
    const NumberFormat &m_fmt;
};

// Writes a value as its line's rule writes it.
class FieldWriter {
public:
    FieldWriter(std::string &out, int twipp, const NumberFormat &fmt)
        : m_out(out), m_tp(usableTwipp(twipp)), m_fmt(fmt)
    {
    }

    void put(const FieldRule &r, NoValue) { line(r.kind == FieldKind::Header ? menuHeaderLine() : kReserved); }
    void put(const FieldRule &r, const std::string &s)
    {
        line(r.kind == FieldKind::MultiText ? encodeMultiline(s) : s);
    }
    void put(const FieldRule &r, int v)
    {
        switch (r.kind) {
        case FieldKind::PixelsWhole: number(v / m_tp); break;
        case FieldKind::PixelsRounded: number(std::floor(v / m_tp)); break;
        default: number(v); break;
        }
    }
    void put(const FieldRule &, double v) { number(v); }
    void put(const FieldRule &, bool b) { line(b ? "True" : "False"); }

private:
    void line(std::string_view s)
    {
        // A value never holds a line break: one would shift every later line.
        for (char c : s) {
            if (c != '\r' && c != '\n')
                m_out += c;
        }
        m_out += "\r\n";
    }
    void number(double v) { line(formatNumber(v, m_fmt)); }

    std::string &m_out;
    double m_tp;
    const NumberFormat &m_fmt;
};

} // namespace

ReadResult readMenu(Menu &m, std::string_view data, int twipp, const NumberFormat &fmt)
{
    ReadResult res;
    m.clearRecords();
    LineReader in(data);
    const FieldReader fields(twipp, fmt);
    std::string_view line;

    auto stop = [&]() {
        res.complete = false;
        res.stopLine = in.lineNo();
        // The line read last was taken unless it is the one that failed.
        const int taken = in.ranOut() ? in.lineNo() : in.lineNo() - 1;
        res.fixedTaken = std::clamp(taken, 0, kFixedLines);
        return res;
    };

    const bool fixed = visitFixedFields(
        [&](const FieldRule &r, auto &dst) { return in.next(&line) && fields.take(r, line, dst); }, m);
    if (!fixed)
        return stop();
    res.fixedTaken = kFixedLines;

    // Button records: each begins with its image line; an empty line, or
    // the end of the data, ends the list.
    int n = 0;
    for (;;) {
        if (in.atEnd())
            break;
        in.next(&line);
        if (line.empty())
            break;
        if (n >= kMaxButtons)
            return stop(); // more records than the menu can show
        const bool record = visitRecordFields(
            [&](const FieldRule &r, auto &dst) {
                return (r.line == 1 || in.next(&line)) && fields.take(r, line, dst);
            },
            m.buttons[std::size_t(n)]);
        if (!record)
            return stop();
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
    std::string out;
    out.reserve(1024 + 64 * std::size_t(std::max(m.buttonCount, 0)));
    FieldWriter w(out, twipp, fmt);
    const auto put = [&w](const FieldRule &r, const auto &v) {
        w.put(r, v);
        return true;
    };
    visitFixedFields(put, m);
    const int n = std::clamp(m.buttonCount, 0, kMaxButtons);
    for (int i = 0; i < n; ++i)
        visitRecordFields(put, m.buttons[std::size_t(i)]);
    out += "\r\n"; // the empty line
    out += "\r\n"; // and one further CR LF
    return out;
}

} // namespace cv::core
