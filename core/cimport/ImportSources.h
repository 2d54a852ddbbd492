#pragma once

// The byte sources and token tees of the import: bytes read again, and the
// tokens of an initializer passed on to the shape reader as they go.

#include "cimport/CArrayList.h"
#include "cimport/DeclarationScanner.h"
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

// The tokens of an initializer for the table reader, passed on to the
// shape reader as they go, so both see the same tokens.
class ShapedTokens : public TokenSource {
public:
    ShapedTokens(SourceTokens& lexer, ArrayShapeReader& shapes)
        : m_lexer(lexer)
        , m_shapes(shapes)
    {
    }

    Token next() override
    {
        if (m_done)
            return Token { TokenKind::End, m_lastAt, 0, {}, {} };
        // Made in place, not assigned: a token's move copies its short texts.
        Token token = read();
        // Its kind and place kept, not a copy of it: this runs for every token.
        m_lastKind = token.kind;
        m_lastAt = token.at;
        if (token.kind == TokenKind::End) {
            m_shapes.unterminated();
            m_done = true;
        } else if (m_shapes.initializer(token)) {
            m_done = true;
        }
        return token;
    }

    Token read()
    {
        try {
            return m_lexer.next();
        } catch (const VexilError&) {
            m_lexerFailed = true;
            throw;
        }
    }

    // The rest of an initializer that the table reader stopped in.
    void drain()
    {
        if (m_lastKind == TokenKind::Directive)
            m_lexer.skipDirective();
        while (!m_done) {
            const Token token = m_lexer.next();
            if (token.kind == TokenKind::End) {
                m_shapes.unterminated();
                m_done = true;
            } else if (m_shapes.initializer(token)) {
                m_done = true;
            } else if (token.kind == TokenKind::Directive) {
                m_lexer.skipDirective();
            }
        }
    }

    // An error of the file itself, not of the array.
    bool lexerFailed() const { return m_lexerFailed; }

private:
    SourceTokens& m_lexer;
    ArrayShapeReader& m_shapes;
    TokenKind m_lastKind = TokenKind::End;
    Location m_lastAt;
    bool m_done = false;
    bool m_lexerFailed = false;
};

} // namespace vexil::tablesources
