#include "CharsetFile.h"

#include "Errors.h"
#include "FileAccess.h"
#include "LargeBuffer.h"
#include "TextLines.h"
#include "Utilities.h"

namespace vexil {

namespace {

    constexpr std::string_view StartMarker = "[START]";
    constexpr std::string_view EndMarker = "[END]";
    constexpr std::string_view LineEnd = "\r\n";
    // The form of every entry line the writer makes: H stands for a hex digit.
    constexpr std::string_view WrittenEntryLine = "0xHH, 0xHHHH";

    // Clears the changed flag however the read ends.
    struct ChangedFlagReset {
        Charset& charset;
        ~ChangedFlagReset() { charset.setCharsetChanged(false); }
    };

    // "0xHH, 0xHHHH" exactly, as the writer makes it: the bytes that the general
    // rule below would read to the same values, taken without trimming or
    // splitting. Almost every line of a large file has this form.
    bool ParseWrittenEntryLine(std::string_view line, TCharEntry& entry)
    {
        if (line.size() != WrittenEntryLine.size() || line[0] != '0' || line[1] != 'x'
            || line[4] != ',' || line[5] != ' ' || line[6] != '0' || line[7] != 'x')
            return false;
        int digits[6];
        constexpr int at[6] = { 2, 3, 8, 9, 10, 11 };
        int invalid = 0;
        for (int i = 0; i < 6; ++i) {
            digits[i] = HexDigitValue(line[static_cast<std::size_t>(at[i])]);
            invalid |= digits[i];
        }
        if (invalid < 0)
            return false;
        entry.Code = static_cast<std::uint8_t>(digits[0] << 4 | digits[1]);
        entry.Data = static_cast<std::uint16_t>(
            digits[2] << 12 | digits[3] << 8 | digits[4] << 4 | digits[5]);
        return true;
    }

    TCharEntry ParseEntryLine(std::string_view line)
    {
        if (TCharEntry entry; ParseWrittenEntryLine(line, entry))
            return entry;
        // Without a comma the code text is empty and the data text the whole line.
        const std::size_t comma = line.find(',');
        const std::string_view codeText
            = comma == std::string_view::npos ? std::string_view() : line.substr(0, comma);
        const std::string_view dataText
            = comma == std::string_view::npos ? line : line.substr(comma + 1);
        const std::int32_t code = ParseInteger(TrimControl(codeText));
        const std::int32_t data = ParseInteger(TrimControl(dataText));
        return { static_cast<std::uint8_t>(code & 0xFF),
            static_cast<std::uint16_t>(data & 0xFFFF) };
    }

} // namespace

std::string FormatCharsetFile(const Charset& charset)
{
    std::string bytes;
    bytes.reserve(39 + 14 * charset.size());
    PreferHugePages(bytes.data(), bytes.capacity());
    bytes += CharsetSignature;
    bytes += LineEnd;
    bytes += StartMarker;
    bytes += LineEnd;
    for (const TCharEntry& entry : charset.entries()) {
        bytes += "0x";
        AppendHex(bytes, entry.Code, 2);
        bytes += ", 0x";
        AppendHex(bytes, entry.Data, 4);
        bytes += LineEnd;
    }
    bytes += EndMarker;
    bytes += LineEnd;
    return bytes;
}

void ReadCharset(LineReader& reader, std::size_t sizeHint, Charset& charset)
{
    ChangedFlagReset reset { charset };
    ClearCharset(charset);
    std::string scratch;
    if (reader.next(scratch) != CharsetSignature)
        throw FormatError("Wrong file format");

    for (;;) {
        if (reader.atEnd())
            throw FormatError("Unexpected end of file");
        if (reader.next(scratch) == StartMarker)
            break;
    }

    // A well-formed file has 14 bytes per entry line.
    charset.reserve(sizeHint / 14);
    PreferHugePages(charset.entries().data(), sizeHint / 14 * sizeof(TCharEntry));
    for (;;) {
        // A line as the writer makes it, CR LF included, is taken at once; every
        // other line goes through the general rules, which read it the same way.
        const std::string_view ahead = reader.peek(WrittenEntryLine.size() + LineEnd.size());
        if (TCharEntry entry; ahead.size() == WrittenEntryLine.size() + LineEnd.size()
            && ahead.substr(WrittenEntryLine.size()) == LineEnd
            && ParseWrittenEntryLine(ahead.substr(0, WrittenEntryLine.size()), entry)) {
            charset.append(entry);
            reader.skip(ahead.size());
            continue;
        }
        if (reader.atEnd())
            throw FormatError("Unexpected end of file");
        const std::string_view line = reader.next(scratch);
        if (line == EndMarker)
            break;
        if (line.empty() || line.front() == ';')
            continue;
        charset.append(ParseEntryLine(line));
    }
}

void ParseCharsetFile(std::string_view bytes, Charset& charset)
{
    LineReader reader(bytes);
    ReadCharset(reader, bytes.size(), charset);
}

void ReadCharsetFile(const std::filesystem::path& path, Charset& charset)
{
    ChangedFlagReset reset { charset };
    ClearCharset(charset);
    // Read piece by piece, not mapped: a file that another program cuts short
    // while it is mapped would crash the reader.
    FileReader file(path);
    LineReader reader(file);
    ReadCharset(reader, file.size(), charset);
}

void WriteCharsetFile(const std::filesystem::path& path, Charset& charset)
{
    FileOps ops;
    WriteCharsetFile(path, charset, ops);
}

void WriteCharsetFile(const std::filesystem::path& path, Charset& charset, FileOps& ops)
{
    WriteFileAtomically(path, FormatCharsetFile(charset), ops);
    // Only a file that is completely in place counts as saved.
    charset.setCharsetChanged(false);
}

} // namespace vexil
