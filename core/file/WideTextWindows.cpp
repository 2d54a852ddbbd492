// The conversions between UTF-16 and UTF-8, by the system's own.

#include "file/WideText.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace vexil {

std::string Utf8FromWide(std::wstring_view wide)
{
    // The length goes in explicitly, so the input needs no terminating zero and none is counted in
    // the result.
    const int size = static_cast<int>(wide.size());
    // A call without an output buffer only measures; an empty text measures 0, skips the second
    // call and gives an empty string.
    const int bytes
        = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromUtf8(std::string_view utf8)
{
    std::wstring wide;
    while (!utf8.empty()) {
        // The system call takes its length as an int, so a longer text is converted in pieces,
        // each appended at the old end of the result.
        const int size = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX / 2));
        const int count = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        const std::size_t at = wide.size();
        wide.resize(at + static_cast<std::size_t>(std::max(count, 0)));
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data() + at, count);
        utf8.remove_prefix(static_cast<std::size_t>(size));
    }
    return wide;
}

} // namespace vexil
