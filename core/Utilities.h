#pragma once

// Character codes: the printable test and the other character rules of the
// files: the blanks around fields, ASCII case, line ends. The integer text syntax, the text forms
// of codes and Windows-1252 have units of their own, included here so that one include brings the
// whole of the codes.

#include "IntegerSyntax.h"
#include "TextForms.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexil {

// True for 33..126 and for 167, 176 and 180 (the section sign, the degree sign
// and the acute accent).
bool IsPrintableChar(std::uint8_t code);

// Codes 0..32, which fields of the files may have around their text.
inline bool IsControlOrBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Removes characters with codes 0..32 at both ends.
std::string_view TrimControl(std::string_view text);

// ASCII case: the letters a..z and A..Z alone; every other byte stays, since
// names and messages follow no locale.
constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool AsciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// The end of every line of every file the system writes.
inline constexpr std::string_view LineEnd = "\r\n";

// Appends a line: the text and LineEnd.
inline void AppendLine(std::string& out, std::string_view text = {})
{
    out += text;
    out += LineEnd;
}

// Appends c to text written with CR LF line breaks: an LF that follows no CR
// gets one before it, so that LF and CR LF alike end up as CR LF.
inline void AppendWithCrLf(std::string& out, char c)
{
    if (c == '\n' && (out.empty() || out.back() != '\r'))
        out += '\r';
    out += c;
}

} // namespace vexil
