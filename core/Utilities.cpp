/*
 * Tests codes for being printable and trims fields; a trimmed view points into the caller's text,
 * and is empty when only codes 0..32 are there.
 */
#include "Utilities.h"

namespace vexil {

bool IsPrintableChar(std::uint8_t code)
{
    return (code >= 33 && code <= 126) || code == 167 || code == 176 || code == 180;
}

std::string_view TrimControl(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrBlank(text[begin]))
        ++begin;
    while (end > begin && IsControlOrBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace vexil
