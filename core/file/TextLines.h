#pragma once

// Line reading shared by the file readers: a line ends at LF or CR LF, a lone
// CR is dropped from the line, a byte 0x1A where a line would begin ends the
// file, and reading past the end gives an empty line. Lines are taken in pieces,
// so that no line is kept whole, however long it is; so are their fields.

#include "Errors.h"
#include "Utilities.h"

#include <cstddef>
#include <cstdint>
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

// The unread bytes of a source, in memory or taken piece by piece: the one
// buffer of every reader of text, so that none keeps a copy of a whole file.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes)
        : m_bytes(bytes)
    {
    }

    explicit ByteReader(ByteSource& source, std::size_t pieceSize = std::size_t { 1 } << 16)
        : m_source(&source)
        , m_buffer(pieceSize, '\0')
    {
    }

    // Up to count bytes ahead, fewer only at the end of the input; valid until
    // the next call that reads or skips.
    std::string_view peek(std::size_t count)
    {
        while (m_bytes.size() - m_pos < count && refill()) { }
        return m_bytes.substr(m_pos, count);
    }

    // The unread bytes held now, read from the source when none are: empty only
    // at the end of the input. Valid until the next call that reads or skips.
    std::string_view available()
    {
        if (m_pos >= m_bytes.size() && !refill())
            return {};
        return m_bytes.substr(m_pos);
    }

    // Passes over count bytes that peek() or available() returned.
    void skip(std::size_t count) { m_pos += count; }

private:
    // Keeps the unread bytes and appends the next piece of the source; the
    // buffer grows only for a peek further than it holds. False when nothing came.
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

class LineReader {
public:
    // Lines of bytes that are all in memory.
    explicit LineReader(std::string_view bytes)
        : m_in(bytes)
    {
    }

    // Lines of a source read piece by piece. A returned line stays valid until
    // the next call.
    explicit LineReader(ByteSource& source, std::size_t pieceSize = std::size_t { 1 } << 16)
        : m_in(source, pieceSize)
    {
    }

    bool atEnd()
    {
        const std::string_view next = m_in.peek(1);
        return next.empty() || next[0] == '\x1A';
    }

    // Up to count bytes ahead, fewer only at the end of the input; valid until
    // the next call. For readers that recognise a frequent line form at once.
    std::string_view peek(std::size_t count) { return m_in.peek(count); }

    // Passes over a whole line that peek() returned, its line end included.
    void skipLine(std::size_t count)
    {
        m_in.skip(count);
        ++m_line;
    }

    // The number of the line read last, counted from 1.
    std::size_t lineNumber() const { return m_line; }

    // Passes the next line to take(std::string_view) in pieces, none empty, with
    // every CR left out; nothing of the line is kept, however long it is. Past
    // the end the line is empty and take is not called. When take throws, the
    // rest of the line stays unread.
    template <class Take> void readLine(Take&& take)
    {
        if (atEnd())
            return;
        ++m_line;
        for (;;) {
            std::string_view piece = m_in.available();
            if (piece.empty())
                return;
            const std::size_t lf = piece.find('\n');
            const bool lineEnds = lf != std::string_view::npos;
            if (lineEnds)
                piece = piece.substr(0, lf);
            m_in.skip(piece.size() + (lineEnds ? 1 : 0));
            while (!piece.empty()) {
                const std::size_t cr = piece.find('\r');
                if (cr != 0)
                    take(piece.substr(0, cr));
                if (cr == std::string_view::npos)
                    break;
                piece.remove_prefix(cr + 1);
            }
            if (lineEnds)
                return;
        }
    }

    // Reads the next line; true when it is the given text.
    bool nextLineIs(std::string_view text);

private:
    ByteReader m_in;
    std::size_t m_line = 0;
};

// Whether a line that arrives in pieces is a given text, without keeping it.
class LineMatch {
public:
    explicit LineMatch(std::string_view text)
        : m_text(text)
    {
    }
    void feed(std::string_view piece)
    {
        m_differs = m_differs || piece.size() > m_text.size() - m_matched
            || piece != m_text.substr(m_matched, piece.size());
        if (!m_differs)
            m_matched += piece.size();
    }
    // The line so far is no beginning of the text.
    bool differs() const { return m_differs; }
    bool matches() const { return !m_differs && m_matched == m_text.size(); }

private:
    std::string_view m_text;
    std::size_t m_matched = 0;
    bool m_differs = false;
};

inline bool LineReader::nextLineIs(std::string_view text)
{
    LineMatch match(text);
    readLine([&match](std::string_view piece) { match.feed(piece); });
    return match.matches();
}

// Reads the first line of a file, which must be its signature; throws
// FormatError "Wrong file format" as soon as the line can no longer be it, so a
// file of another kind is not read any further.
void ReadSignature(LineReader& reader, std::string_view signature);

// Runs read(), which reads one line's content; an error it throws about that
// content carries the line's number.
template <class Read> decltype(auto) AtLine(const LineReader& reader, Read&& read)
{
    try {
        return read();
    } catch (VexilError& error) {
        error.line = reader.lineNumber();
        throw;
    }
}

// The first bytes of a field of a line that arrives in pieces, trimmed of codes
// 0..32 at both ends as TrimControl does: as many as a quote of the field needs.
class FieldStart {
public:
    void feed(std::string_view piece);
    // The first QuoteSourceBytes bytes of the trimmed field, or all of it.
    std::string_view text() const { return std::string_view(m_kept).substr(0, m_length); }

private:
    // The bytes after the leading codes 0..32, up to QuoteSourceBytes.
    std::string m_kept;
    // The kept bytes up to the last one above 32 so far.
    std::size_t m_length = 0;
};

// A field of a line that arrives in pieces, read as TryParseInteger reads it
// after TrimControl: memory stays small whatever the field's length.
class IntegerField {
public:
    void feed(std::string_view piece)
    {
        m_parser.feed(piece);
        m_start.feed(piece);
    }
    // The value; ConversionError quoting the trimmed field when it is no number.
    std::int32_t value() const;

private:
    IntegerParser m_parser { true };
    FieldStart m_start;
};

// Two fields of a line that arrives in pieces, split at the first separator:
// the bytes before it are fed to the first field, all after it (further
// separators too) to the second.
template <class First, class Second> class SplitFields {
public:
    explicit SplitFields(char separator)
        : m_separator(separator)
    {
    }
    void feed(std::string_view piece)
    {
        if (!m_separated) {
            const std::size_t at = piece.find(m_separator);
            if (at == std::string_view::npos) {
                m_first.feed(piece);
                return;
            }
            m_first.feed(piece.substr(0, at));
            piece.remove_prefix(at + 1);
            m_separated = true;
        }
        m_second.feed(piece);
    }
    bool separated() const { return m_separated; }
    const First& first() const { return m_first; }
    const Second& second() const { return m_second; }

private:
    char m_separator;
    bool m_separated = false;
    First m_first;
    Second m_second;
};

} // namespace vexil
