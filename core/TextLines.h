#pragma once

// Line reading shared by the file readers: a line ends at LF or CR LF, a lone
// CR is dropped from the line, a byte 0x1A where a line would begin ends the
// file, and reading past the end gives an empty line.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vexil {

// The bytes of a file in pieces, so that a reader needs no copy of the whole file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to size bytes and returns how many; 0 at the end. Errors throw.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

class LineReader {
public:
    // Lines of bytes that are all in memory.
    explicit LineReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    // Lines of a source read piece by piece. A returned line stays valid until
    // the next call.
    explicit LineReader(ByteSource& source, std::size_t pieceSize = std::size_t { 1 } << 16)
        : m_source(&source)
        , m_buffer(pieceSize, '\0')
    {
    }

    bool atEnd()
    {
        if (m_pos >= m_bytes.size() && !refill())
            return true;
        return m_bytes[m_pos] == '\x1A';
    }

    // Up to count bytes ahead, fewer only at the end of the input; valid until
    // the next call. For readers that recognise a frequent line form at once.
    std::string_view peek(std::size_t count)
    {
        while (m_bytes.size() - m_pos < count && refill()) { }
        return m_bytes.substr(m_pos, count);
    }

    // Passes over bytes that peek() returned.
    void skip(std::size_t count) { m_pos += count; }

    // The next line; scratch holds it when lone CRs had to be removed.
    std::string_view next(std::string& scratch)
    {
        if (atEnd())
            return {};
        std::size_t searched = m_pos;
        std::size_t lf;
        for (;;) {
            lf = m_bytes.find('\n', searched);
            if (lf != std::string_view::npos)
                break;
            const std::size_t unread = m_bytes.size() - m_pos;
            if (!refill())
                break;
            // refill() moved the unread bytes to the front.
            searched = unread;
        }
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
    // Keeps the unread bytes and appends the next piece of the source; the
    // buffer grows only for a line longer than it. False when nothing came.
    bool refill()
    {
        if (!m_source)
            return false;
        const std::size_t unread = m_bytes.size() - m_pos;
        if (unread > 0 && m_pos > 0)
            std::memmove(m_buffer.data(), m_bytes.data() + m_pos, unread);
        m_pos = 0;
        if (unread == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        const std::size_t count
            = m_source->read(m_buffer.data() + unread, m_buffer.size() - unread);
        m_bytes = std::string_view(m_buffer.data(), unread + count);
        if (count == 0)
            m_source = nullptr;
        return count > 0;
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    ByteSource* m_source = nullptr;
    std::string m_buffer;
};

} // namespace vexil
