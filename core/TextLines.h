#pragma once

// Line reading shared by the file readers: a line ends at LF or CR LF, a lone
// CR is dropped from the line, a byte 0x1A where a line would begin ends the
// file, and reading past the end gives an empty line.

#include <string>
#include <string_view>

namespace vexil {

class LineReader {
public:
    explicit LineReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    std::size_t remaining() const { return m_bytes.size() - m_pos; }

    bool atEnd() const { return m_pos >= m_bytes.size() || m_bytes[m_pos] == '\x1A'; }

    // The next line; scratch holds it when lone CRs had to be removed.
    std::string_view next(std::string& scratch)
    {
        if (atEnd())
            return {};
        const std::size_t lf = m_bytes.find('\n', m_pos);
        const std::size_t end = lf == std::string_view::npos ? m_bytes.size() : lf;
        std::string_view line = m_bytes.substr(m_pos, end - m_pos);
        m_pos = lf == std::string_view::npos ? m_bytes.size() : lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') == std::string_view::npos)
            return line;
        scratch.clear();
        for (char c : line) {
            if (c != '\r')
                scratch += c;
        }
        return scratch;
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

} // namespace vexil
