#include "core/dirname.h"

namespace cv::core {

char16_t foldNameUnit(char16_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? char16_t(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ, not ×
        return char16_t(c + 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A: capital and small side by side, the capital
        // first, except where a letter without a pair shifts them.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c; // İ, ı, ĸ, ŉ, ſ
        if (c == 0x178)
            return 0xFF; // Ÿ
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? char16_t(c + 1) : c;
        return (c & 1) ? c : char16_t(c + 1);
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) // Α..Ϋ
        return char16_t(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) // А..Я
        return char16_t(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) // Ѐ..Џ
        return char16_t(c + 0x50);
    return c;
}

bool namesMatch(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && foldNameUnit(a[i]) != foldNameUnit(b[i]))
            return false;
    }
    return true;
}

bool betterMatch(std::u16string_view wanted, std::u16string_view candidate, std::u16string_view best)
{
    if (best == wanted)
        return false;
    return candidate == wanted || candidate < best;
}

} // namespace cv::core
