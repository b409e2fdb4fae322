/*
 * Converts texts between Windows-1252, UTF-8 and UTF-16. Windows-1252 goes through the core's own
 * table byte by byte, so the machine's code page has no say.
 */
#include "wintext.h"

#include "core/menufile.h"

#include <windows.h>

namespace corvplay {

std::wstring wideOf1252(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out += wchar_t(cv::core::charOf1252(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8Of1252(std::string_view bytes)
{
    return utf8Of(wideOf1252(bytes));
}

std::wstring wideOf(std::string_view utf8)
{
    if (utf8.empty())
        return std::wstring();
    // The first call only measures. The length is passed explicitly, so n counts no terminating
    // zero, and a failed call (0) ends as an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string utf8Of(std::wstring_view wide)
{
    if (wide.empty())
        return std::string();
    // Measured first and then filled, as in wideOf.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace corvplay
