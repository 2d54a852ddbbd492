#include "formats/CharsetFile.h"

#include "Errors.h"
#include "SegmentsUnit.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/LargeBuffer.h"
#include "file/TextLines.h"

#include <algorithm>

namespace vexil {

namespace {

    constexpr std::string_view StartMarker = "[START]";
    constexpr std::string_view EndMarker = "[END]";
    // The form of every entry line the writer makes: H stands for a hex digit.
    constexpr std::string_view WrittenEntryLine = "0xHH, 0xHHHH";

    // The entry of "0xHH, 0xHHHH" exactly, as the writer makes it, at p, with
    // the 12 bytes of that form and the line end given; -1 for anything else.
    // These are the bytes that the general rule below reads to the same values,
    // taken without trimming or splitting. Almost every line of a large file has
    // this form, so the checks are combined rather than branched on one by one.
    inline std::int32_t WrittenEntryAt(const char* p, std::string_view lineEnd)
    {
        int form = (p[0] ^ '0') | (p[1] ^ 'x') | (p[4] ^ ',') | (p[5] ^ ' ') | (p[6] ^ '0')
            | (p[7] ^ 'x');
        for (std::size_t i = 0; i < lineEnd.size(); ++i)
            form |= p[12 + i] ^ lineEnd[i];
        const int d0 = HexDigitValue(p[2]), d1 = HexDigitValue(p[3]);
        const int d2 = HexDigitValue(p[8]), d3 = HexDigitValue(p[9]);
        const int d4 = HexDigitValue(p[10]), d5 = HexDigitValue(p[11]);
        if (form != 0 || (d0 | d1 | d2 | d3 | d4 | d5) < 0)
            return -1;
        return d0 << 20 | d1 << 16 | d2 << 12 | d3 << 8 | d4 << 4 | d5;
    }

    TCharEntry EntryOf(std::int32_t packed)
    {
        return { static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint16_t>(packed) };
    }

    // Reserving from the file's size saves copying and page faults for large
    // files: listing a million entries took 1.7 times as long when the room grew
    // step by step from 65,536 entries. The cap keeps a file of another size
    // than its content (a sparse or growing one) from taking more than these
    // 4 MiB of address space that its entries never need; untouched, they cost
    // no memory.
    constexpr std::size_t ReserveLimit = std::size_t { 1 } << 20;

    // One line of the entry block, taken in pieces: the end marker, a line that
    // is skipped, or an entry. Without a comma the code text is empty and the
    // data text the whole line; further commas belong to the data.
    class EntryLine {
    public:
        void feed(std::string_view piece)
        {
            if (m_empty) {
                m_empty = false;
                m_comment = piece.front() == ';';
            }
            if (m_comment)
                return;
            m_end.feed(piece);
            m_fields.feed(piece);
        }
        bool isEnd() const { return m_end.matches(); }
        bool isSkipped() const { return m_empty || m_comment; }
        TCharEntry entry() const
        {
            if (!m_fields.separated())
                ThrowConversionError({});
            const std::int32_t code = m_fields.first().value();
            const std::int32_t data = m_fields.second().value();
            return { static_cast<std::uint8_t>(code & 0xFF),
                static_cast<std::uint16_t>(data & 0xFFFF) };
        }

    private:
        LineMatch m_end { EndMarker };
        bool m_empty = true;
        bool m_comment = false;
        SplitFields<IntegerField, IntegerField> m_fields { ',' };
    };

    // A line of the entry block in any form other than the written one: appends
    // its entry, if it has one; false at the end marker.
    bool ReadOtherLine(LineReader& reader, Charset& charset)
    {
        // The written form with an LF alone, as files that passed through tools
        // of other systems have it.
        const std::string_view ahead = reader.peek(WrittenEntryLine.size() + 1);
        if (ahead.size() == WrittenEntryLine.size() + 1) {
            if (const std::int32_t packed = WrittenEntryAt(ahead.data(), "\n"); packed >= 0) {
                charset.append(EntryOf(packed));
                reader.skipLine(ahead.size());
                return true;
            }
        }
        if (reader.atEnd())
            throw FormatError("Unexpected end of file");
        EntryLine line;
        reader.readLine([&line](std::string_view piece) { line.feed(piece); });
        if (line.isEnd())
            return false;
        if (!line.isSkipped())
            charset.append(AtLine(reader, [&line] { return line.entry(); }));
        return true;
    }

} // namespace

std::string FormatCharsetFile(const Charset& charset)
{
    std::string bytes;
    bytes.reserve(39 + 14 * charset.size());
    PreferHugePages(bytes.data(), bytes.capacity());
    AppendLine(bytes, CharsetSignature);
    AppendLine(bytes, StartMarker);
    for (const TCharEntry& entry : charset.entries()) {
        bytes += "0x";
        AppendHex(bytes, entry.Code, 2);
        bytes += ", ";
        AppendSegmentWordHex(bytes, entry.Data);
        bytes += LineEnd;
    }
    AppendLine(bytes, EndMarker);
    return bytes;
}

void ReadCharset(LineReader& reader, std::size_t sizeHint, Charset& charset)
{
    ClearCharset(charset);
    ReadSignature(reader, CharsetSignature);

    for (;;) {
        if (reader.atEnd())
            throw FormatError("Unexpected end of file");
        if (reader.nextLineIs(StartMarker))
            break;
    }

    // A well-formed file has 14 bytes per entry line.
    const std::size_t reserved = std::min(sizeHint / 14, ReserveLimit);
    charset.reserve(reserved);
    PreferHugePages(charset.entries().data(), reserved * sizeof(TCharEntry));
    for (;;) {
        // A line as the writer makes it, CR LF included, is taken at once; every
        // other line goes through the general rules, which read it the same way.
        constexpr std::size_t WrittenLineSize = WrittenEntryLine.size() + LineEnd.size();
        const std::string_view ahead = reader.peek(WrittenLineSize);
        if (ahead.size() == WrittenLineSize) {
            if (const std::int32_t packed = WrittenEntryAt(ahead.data(), LineEnd); packed >= 0) {
                charset.append(EntryOf(packed));
                reader.skipLine(WrittenLineSize);
                continue;
            }
        }
        if (!ReadOtherLine(reader, charset))
            break;
    }
}

void ParseCharsetFile(std::string_view bytes, Charset& charset)
{
    LineReader reader(bytes);
    ReadCharset(reader, bytes.size(), charset);
}

void ReadCharsetFile(const std::filesystem::path& path, Charset& charset)
{
    ClearCharset(charset);
    // Read piece by piece, not mapped: a file that another program cuts short
    // while it is mapped would crash the reader.
    FileReader file(path);
    LineReader reader(file);
    ReadCharset(reader, file.size(), charset);
}

void WriteCharsetFile(const std::filesystem::path& path, const Charset& charset)
{
    FileOps ops;
    WriteCharsetFile(path, charset, ops);
}

void WriteCharsetFile(const std::filesystem::path& path, const Charset& charset, FileOps& ops)
{
    WriteFileAtomically(path, FormatCharsetFile(charset), ops);
}

} // namespace vexil
