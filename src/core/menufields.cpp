#include "core/menufields.h"

namespace cv::core {

namespace {

constexpr bool linesInOrder()
{
    for (int i = 0; i < kFixedLines; ++i) {
        if (kFixedFields[i].line != i + 1)
            return false;
    }
    for (int i = 0; i < kRecordLines; ++i) {
        if (kRecordFields[i].line != i + 1)
            return false;
    }
    return true;
}
static_assert(linesInOrder(), "every row of the field tables stands at its own line");

// The reader keeps whole numbers in 16 bits and twips in an int.
constexpr bool rangesHeld(const FieldRule &r)
{
    if (r.kind == FieldKind::Whole || r.kind == FieldKind::Rounded)
        return r.lo >= kInt16Lo && r.hi <= kInt16Hi && r.lo <= r.hi;
    if (inTwips(r.kind))
        return r.lo >= kTwipsLo && r.hi <= kTwipsHi && r.lo <= r.hi;
    return true;
}
constexpr bool allRangesHeld()
{
    for (const FieldRule &r : kFixedFields) {
        if (!rangesHeld(r))
            return false;
    }
    for (const FieldRule &r : kRecordFields) {
        if (!rangesHeld(r))
            return false;
    }
    return true;
}
static_assert(allRangesHeld(), "a range the reader's values can hold");

std::string withButton(const char *meaning, int n)
{
    std::string s = meaning;
    const std::size_t at = s.find("%1");
    if (at != std::string::npos)
        s.replace(at, 2, std::to_string(n));
    return s;
}

} // namespace

std::string lineMeaning(int line)
{
    if (line >= 1 && line <= kFixedLines)
        return fixedField(line).meaning;
    // Counted from the first record as the reader counts; a line before the
    // file's first (0 for an empty file) falls to the last field.
    const int n = (line - kFirstRecordLine) / kRecordLines;
    const int field = (line - kFirstRecordLine) % kRecordLines;
    return withButton(kRecordFields[field >= 0 ? field : kRecordLines - 1].meaning, n);
}

} // namespace cv::core
