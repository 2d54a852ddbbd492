#pragma once

// Bytes handed to a reader a few at a time, so that lines, CR LF pairs and the
// 0x1A mark fall across the pieces. Shared by the core tests and the fuzz
// targets.

#include "file/TextLines.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vexil::test {

class PieceSource : public ByteSource {
public:
    PieceSource(std::string_view bytes, std::size_t piece)
        : m_bytes(bytes)
        , m_piece(piece)
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min({ size, m_piece, m_bytes.size() });
        std::copy_n(m_bytes.data(), count, buffer);
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
    std::size_t m_piece;
};

} // namespace vexil::test
