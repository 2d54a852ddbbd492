#pragma once

// What the tests of the source, the header and the pair share.

#include "formats/CSourceWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexil::test {

inline CSourceSettings Settings(TExportFormat format, bool highByteFirst)
{
    CSourceSettings s;
    s.format = format;
    s.highByteFirst = highByteFirst;
    s.dateLine = "15.03.2010 16:41:07";
    return s;
}

// The lines of a text, each of which must end with CR LF.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

} // namespace vexil::test
