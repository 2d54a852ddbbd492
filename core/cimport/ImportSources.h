#pragma once

// The byte sources of the import: bytes read again.

#include "file/TextLines.h"

#include <algorithm>
#include <string>

namespace vexil::tablesources {

// A source in memory, read again for each array.
class StringSource : public ByteSource {
public:
    explicit StringSource(const std::string& bytes)
        : m_bytes(bytes)
    {
    }

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min(size, m_bytes.size() - m_at);
        std::copy_n(m_bytes.data() + m_at, count, buffer);
        m_at += count;
        return count;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

// Keeps the bytes read from a source, to be read again.
class RecordingSource : public ByteSource {
public:
    explicit RecordingSource(ByteSource& source)
        : m_source(source)
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t got = m_source.read(buffer, size);
        m_bytes.append(buffer, got);
        return got;
    }
    std::string take() { return std::move(m_bytes); }

private:
    ByteSource& m_source;
    std::string m_bytes;
};

// Bytes read before, then the rest of their source.
class ReplaySource : public ByteSource {
public:
    ReplaySource(std::string bytes, ByteSource& rest)
        : m_bytes(std::move(bytes))
        , m_rest(rest)
    {
    }
    std::size_t read(char* buffer, std::size_t size) override
    {
        if (m_at == m_bytes.size())
            return m_rest.read(buffer, size);
        const std::size_t count = std::min(size, m_bytes.size() - m_at);
        std::copy_n(m_bytes.data() + m_at, count, buffer);
        m_at += count;
        return count;
    }

private:
    std::string m_bytes;
    std::size_t m_at = 0;
    ByteSource& m_rest;
};

} // namespace vexil::tablesources
