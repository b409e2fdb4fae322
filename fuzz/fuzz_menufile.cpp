// libFuzzer target for the menu file reader.
//
// Each input is taken as the bytes of a menu definition file and read by
// the shared reader on its own (the player's way: its own number format,
// with a point and 1 twip a pixel, with a comma and 15), then by the
// editor's, under the C number format with 15 twips per pixel and under
// the German one (decimal comma) with 12. Beyond "no crash, no hang, no leak,
// no sanitizer report", every read must keep the menu inside the ranges the
// rest of the editor relies on, and writing what was read, reading that
// back and writing it again must give the same bytes, and every byte of a
// line must come back out of the code page as it went in.

#include "core/menufile.h"
#include "model/menu.h"
#include "model/menufile/menufile.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "menufile fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// Deterministic hooks: a name "exists" when its length is even, so both the
// found and the "image not found" paths run.
cv::ReadHooks hooks(int *loads, int *messages)
{
    cv::ReadHooks h;
    h.lookup = [](const QString &n) { return n.size() % 2 == 0 ? n : QString(); };
    h.findBackground = [](const QString &n) { return n; };
    h.loadButtonImage = [loads](int n, const QString &) {
        check(n >= 0 && n < cv::kMaxButtons, "picture index outside the canvas");
        ++*loads;
    };
    h.message = [messages](const QString &) { ++*messages; };
    return h;
}

bool blank(const QString &s) { return s.isEmpty(); }
bool blank(const std::string &s) { return s.empty(); }

// The ranges the windows and the player rely on, those of the file's
// table, for the editor's menu and the shared one alike (their fields have
// the same names).
template <class M, class R>
void checkRanges(const M &m, const R &r)
{
    using namespace cv::core;
    visitFixedFields(
        [](const FieldRule &f, const auto &v) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) {
                if (hasRange(f.kind)) {
                    const double d = v;
                    check(f.kind == FieldKind::Points ? d > f.lo && d <= f.hi : d >= f.lo && d <= f.hi,
                          f.name);
                }
            }
            return true;
        },
        m);
    check(m.buttonCount >= cv::kMinButtons && m.buttonCount <= cv::kMaxButtons, "button count outside 1..20");
    check(r.buttonsRead >= 0 && r.buttonsRead <= cv::kMaxButtons, "records read outside 0..20");
    if (r.complete)
        check(m.buttonCount == r.buttonsRead, "complete read without its button count");
    check(blank(m.buttons[cv::kMaxButtons].ButtImage), "record 20 was filled");
}

void readOnce(const QByteArray &data, int twipp, const QLocale &loc)
{
    int loads = 0, messages = 0;
    const cv::ReadHooks h = hooks(&loads, &messages);

    cv::Menu m;
    const cv::ReadResult r = cv::parseMenu(m, data, twipp, h, loc);
    checkRanges(m, r);
    // Each record that was started is looked up once: the ones read whole,
    // and at most one more that the read stopped inside.
    const int started = loads + messages;
    check(started == r.buttonsRead || (!r.complete && started == r.buttonsRead + 1),
          "records looked up do not match records read");

    // Write, read back into a copy, write again.
    const QByteArray first = cv::buildMenuText(m, twipp, loc);
    cv::Menu again = m;
    const cv::ReadResult r2 = cv::parseMenu(again, first, twipp, h, loc);
    checkRanges(again, r2);
    if (r.complete)
        check(r2.complete && r2.buttonsRead == r.buttonsRead, "a complete read did not survive a save");
    const QByteArray second = cv::buildMenuText(again, twipp, loc);
    check(first == second, "write, read, write changed the file");
}

void checkCoreRanges(const cv::core::Menu &m, const cv::core::ReadResult &r)
{
    checkRanges(m, r);
    check(r.fixedTaken >= 0 && r.fixedTaken <= cv::core::kFixedLines, "core: fixed lines taken outside 0..31");
    if (r.complete)
        check(r.fixedTaken == cv::core::kFixedLines, "core: complete read without its fixed lines");
    else
        check(r.fixedTaken <= r.stopLine, "core: lines taken beyond the line the read stopped at");
    // The records begun are those with an image name, one after the other.
    int begun = 0;
    while (begun < cv::core::kButtonRecords && !m.buttons[size_t(begun)].ButtImage.empty())
        ++begun;
    check(begun == r.buttonsRead || (!r.complete && begun == r.buttonsRead + 1),
          "core: records begun do not match records read");
    for (int i = begun; i < cv::core::kButtonRecords; ++i)
        check(m.buttons[size_t(i)].ButtImage.empty() && m.buttons[size_t(i)].ButtCmd.empty(),
              "core: a record after the last one begun holds something");
    for (const std::string *t : {&m.caption, &m.background, &m.rate})
        check(t->find_first_of("\r\n") == std::string::npos, "core: a one-line text holds a line break");
}

// The shared reader alone: in ranges, and write, read, write gives the
// same bytes.
void readCore(const QByteArray &data, int twipp, const char *point)
{
    cv::core::NumberFormat f;
    f.decimalPoint = point;
    const std::string_view bytes(data.constData(), size_t(data.size()));
    cv::core::Menu m;
    const cv::core::ReadResult r = cv::core::readMenu(m, bytes, twipp, f);
    checkCoreRanges(m, r);
    const std::string first = cv::core::buildMenuText(m, twipp, f);
    cv::core::Menu again = m;
    const cv::core::ReadResult r2 = cv::core::readMenu(again, first, twipp, f);
    checkCoreRanges(again, r2);
    if (r.complete)
        check(r2.complete && r2.buttonsRead == r.buttonsRead, "core: a complete read did not survive a save");
    check(cv::core::buildMenuText(again, twipp, f) == first, "core: write, read, write changed the file");
}

// Every byte of a line comes back out of the code page as it went in.
void checkCodePage(const QByteArray &data)
{
    for (const QByteArray &line : cv::splitLines(data)) {
        check(!line.contains('\r') && !line.contains('\n'), "a line holds a line break");
        check(cv::encode1252(cv::decode1252(line)) == line, "a byte did not survive the code page");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    checkCodePage(bytes);
    readCore(bytes, 1, ".");
    readCore(bytes, 15, ",");
    static const QLocale c = QLocale::c();
    static const QLocale german(QLocale::German, QLocale::Germany);
    readOnce(bytes, 15, c);
    readOnce(bytes, 12, german);
    return 0;
}
