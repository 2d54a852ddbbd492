#pragma once

// Windows only: its UTF-16 texts (names, arguments, the system's messages) to
// and from UTF-8, the encoding the rest of the system takes texts in. What is
// no UTF-16 or no UTF-8 becomes U+FFFD, as everywhere else on Windows.

#include <string>
#include <string_view>

namespace vexil {

std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

} // namespace vexil
