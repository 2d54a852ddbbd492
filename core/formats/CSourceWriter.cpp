#include "formats/CSourceWriter.h"

#include "Errors.h"
#include "Utilities.h"
#include "file/LargeBuffer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexil {

namespace {

    // String views: the writer appends them a million times, without strlen.
    using namespace std::string_view_literals;

    constexpr std::string_view Rule = "// ---------------------------------";
    constexpr std::string_view Indent = "    ";
    constexpr std::string_view CommentStart = "          // '";

    char* Put(char* at, std::string_view text)
    {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    char* PutHexDigits(char* at, std::uint8_t value)
    {
        std::memcpy(at, HexPairs[value].data(), 2);
        return at + 2;
    }

    char* PutByte(char* at, std::uint8_t value)
    {
        at[0] = '0';
        at[1] = 'x';
        return PutHexDigits(at + 2, value);
    }

    // The pair of data bytes in the chosen order; "0x" before each, or one "0x"
    // for a 16-bit value.
    char* PutWord(char* at, std::uint16_t mapped, bool highFirst, bool asOneValue)
    {
        const DataBytePair pair = DataBytesInOrder(mapped, highFirst);
        at = PutByte(at, pair.first);
        if (!asOneValue)
            at = PutByte(Put(at, ", "sv), pair.second);
        else
            at = PutHexDigits(at, pair.second);
        return at;
    }

    char* PutEntryEnd(char* at, bool last)
    {
        *at++ = last ? ' ' : ',';
        return Put(at, "\r\n"sv);
    }

    // The size of the comment after an entry of each code: the character in
    // quotes for a printable code, nothing otherwise.
    using CommentSizes = std::array<std::uint8_t, 256>;
    CommentSizes MakeCommentSizes()
    {
        CommentSizes sizes {};
        for (std::size_t code = 0; code < sizes.size(); ++code) {
            if (IsPrintableChar(static_cast<std::uint8_t>(code)))
                sizes[code] = static_cast<std::uint8_t>(CommentStart.size() + 2);
        }
        return sizes;
    }

    char* PutEntryEndWithComment(char* at, bool last, std::uint8_t code, const CommentSizes& sizes)
    {
        *at++ = last ? ' ' : ',';
        // Always written and kept only for a printable code: mixed codes would
        // otherwise make the branch a guess each time.
        char* comment = Put(at, CommentStart);
        comment[0] = static_cast<char>(code);
        comment[1] = '\'';
        at += sizes[code];
        return Put(at, "\r\n"sv);
    }

    // The width of a column's text on an entry line.
    constexpr std::size_t ColumnWidth(Column column)
    {
        switch (column) {
        case Column::Code:
            return 4;
        case Column::DataBytes:
            return 10;
        case Column::DataWord:
            return 6;
        }
        return 0;
    }

    // Indent, columns, separators, the list's ',' or ' ', comment, CR LF.
    constexpr std::size_t LongestEntry(const TableLayout& table)
    {
        std::size_t size = Indent.size() + 2 * (table.columnCount - 1) + 1 + 2;
        for (std::size_t i = 0; i < table.columnCount; ++i)
            size += ColumnWidth(table.columns[i]);
        return size + (table.codeComment ? CommentStart.size() + 2 : 0);
    }

    constexpr std::size_t LongestEntries(const ExportLayout& layout)
    {
        std::size_t size = 0;
        for (std::size_t t = 0; t < layout.tableCount; ++t)
            size += LongestEntry(layout.tables[t]);
        return size;
    }

    constexpr std::size_t LongestAnyEntry = [] {
        std::size_t longest = 0;
        for (const ExportLayout& layout : Layouts) {
            for (std::size_t t = 0; t < layout.tableCount; ++t)
                longest = std::max(longest, LongestEntry(layout.tables[t]));
        }
        return longest;
    }();

    // Puts the text together in a buffer. With a sink the buffer is handed on in
    // pieces whenever it has grown past a piece and is reused, so a large
    // charset never needs its whole text in memory; without one it holds all.
    class Writer {
    public:
        Writer(std::size_t expected, const CSourceSink* sink)
            : m_sink(sink)
        {
            m_text.reserve(sink ? PieceSize + BlockSlack : expected);
            PreferHugePages(m_text.data(), m_text.capacity());
        }

        void line(std::string_view text = {})
        {
            m_text += text;
            m_text += "\r\n"sv;
        }

        // A code text as typed, its own lines ended by CR LF, and one CR LF after it.
        void codeText(std::string_view code)
        {
            for (std::size_t i = 0; i < code.size(); ++i) {
                if (code[i] == '\n' && (i == 0 || code[i - 1] != '\r'))
                    m_text += '\r';
                m_text += code[i];
            }
            m_text += "\r\n"sv;
            handOn(PieceSize);
        }

        // Entry lines, put together in place: the text grows by a block that
        // holds lines of up to `longest` bytes, which put(at, index) fills
        // through a pointer, and is cut back to what was written. Writing past
        // size() stays within capacity(), where ASan cannot see it: debug
        // builds check each line against its bound instead.
        template <typename PutEntry>
        void entries(std::size_t count, std::size_t longest, PutEntry put)
        {
            assert(longest <= LongestAnyEntry);
            for (std::size_t first = 0; first < count; first += EntryBlock) {
                const std::size_t end = std::min(count, first + EntryBlock);
                const std::size_t start = m_text.size();
                m_text.resize(start + (end - first) * longest);
                char* at = m_text.data() + start;
                for (std::size_t i = first; i < end; ++i) {
                    char* const next = put(at, i);
                    assert(next >= at && static_cast<std::size_t>(next - at) <= longest);
                    at = next;
                }
                m_text.resize(static_cast<std::size_t>(at - m_text.data()));
                handOn(PieceSize);
            }
        }

        // The rest of the text: handed on, or returned when there is no sink.
        std::string finish()
        {
            handOn(0);
            return std::move(m_text);
        }

        // Room the last block may take beyond the written text.
        static constexpr std::size_t EntryBlock = 1024;
        static constexpr std::size_t BlockSlack = EntryBlock * LongestAnyEntry;

    private:
        static constexpr std::size_t PieceSize = 1 << 17;

        void handOn(std::size_t atLeast)
        {
            if (m_sink && m_text.size() >= atLeast && !m_text.empty()) {
                (*m_sink)(m_text);
                m_text.clear();
            }
        }

        const CSourceSink* m_sink;
        std::string m_text;
    };

    // The "// Format:" lines of a table holding data; none for codes alone.
    void WriteFormatComment(Writer& out, const TableLayout& table, bool highFirst)
    {
        const Column data = table.columns[table.columnCount - 1];
        if (data == Column::Code)
            return;
        out.line("// Format:");
        if (data == Column::DataWord) {
            out.line(highFirst ? "//   16 bit values with high-byte first"
                               : "//   16 bit values with low-byte first");
            return;
        }
        out.line(std::string("//   ") + (table.columns[0] == Column::Code ? "code, " : "") + "data "
            + (highFirst ? "high-byte, data low-byte" : "low-byte, data high-byte"));
    }

    constexpr std::string_view Exported = "// Exported charset from \"Vexilpad\"";

    // The four lines that open the source and its header.
    void WriteBanner(Writer& out, const std::string& dateLine)
    {
        out.line(Rule);
        out.line(Exported);
        out.line(Rule);
        out.line("// " + dateLine);
    }

    bool IsAsciiLetterOrDigit(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }

    char AsciiUpper(char c)
    {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    // "font-table.h": FONT_TABLE_H. Runs of other characters become one '_' and
    // none leads or trails, so that the guard is no name reserved to the
    // compiler; one that would begin with a digit gets a prefix.
    std::string IncludeGuard(std::string_view fileName)
    {
        std::string guard;
        for (const char c : fileName) {
            if (IsAsciiLetterOrDigit(c))
                guard += AsciiUpper(c);
            else if (!guard.empty() && guard.back() != '_')
                guard += '_';
        }
        while (!guard.empty() && guard.back() == '_')
            guard.pop_back();
        if (guard.empty() || (guard.front() >= '0' && guard.front() <= '9'))
            guard.insert(0, guard.empty() ? "VEXILPAD_H" : "VEXILPAD_");
        return guard;
    }

    std::string WriteCSource(
        const Charset& charset, const CSourceSettings& settings, const CSourceSink* sink)
    {
        const auto& entries = charset.entries();
        const bool highFirst = settings.highByteFirst;
        const std::string& name = settings.arrayName;
        const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(settings.format));
        // Enough for the whole text, so that it is never copied while it grows.
        Writer out(1024 + settings.dateLine.size() + 4 * name.size()
                + 4 * (settings.precedingCode.size() + settings.succeedingCode.size())
                + entries.size() * LongestEntries(layout) + Writer::BlockSlack,
            sink);

        WriteBanner(out, settings.dateLine);
        if (!settings.headerName.empty()) {
            out.line();
            out.line("#include \"" + settings.headerName + '"');
        }
        out.line();
        out.line();
        out.line();

        const SegmentWordMapper map(settings.assignment);
        const CommentSizes commentSizes = MakeCommentSizes();
        const std::size_t count = entries.size();
        for (std::size_t t = 0; t < layout.tableCount; ++t) {
            const TableLayout& table = layout.tables[t];
            if (t > 0) {
                out.line();
                out.line();
            }
            if (!table.part.empty())
                out.line("// " + std::string(table.part) + " part of charset '" + name + "'");
            WriteFormatComment(out, table, highFirst);
            out.codeText(settings.precedingCode);
            out.line("const " + std::string(table.type) + " " + name + std::string(table.suffix)
                + "[] =");
            out.line("{");
            // Copies the loop can keep in registers: the bytes it writes could
            // otherwise alias the table.
            const std::array<Column, 2> columns = table.columns;
            const std::size_t columnCount = table.columnCount;
            const bool codeComment = table.codeComment;
            out.entries(count, LongestEntry(table),
                [&, columns, columnCount, codeComment](char* at, std::size_t i) {
                    const TCharEntry entry = entries[i];
                    at = Put(at, Indent);
                    for (std::size_t c = 0; c < columnCount; ++c) {
                        if (c > 0)
                            at = Put(at, ", "sv);
                        if (columns[c] == Column::Code)
                            at = PutByte(at, entry.Code);
                        else
                            at = PutWord(
                                at, map(entry.Data), highFirst, columns[c] == Column::DataWord);
                    }
                    const bool last = i + 1 == count;
                    return codeComment ? PutEntryEndWithComment(at, last, entry.Code, commentSizes)
                                       : PutEntryEnd(at, last);
                });
            out.line("};");
            out.codeText(settings.succeedingCode);
        }

        out.line();
        out.line();
        out.line();
        return out.finish();
    }

    // C's keywords up to C23, which cannot name an array.
    constexpr std::string_view CKeywords[] = { "auto", "break", "case", "char", "const", "continue",
        "default", "do", "double", "else", "enum", "extern", "float", "for", "goto", "if", "inline",
        "int", "long", "register", "restrict", "return", "short", "signed", "sizeof", "static",
        "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "alignas",
        "alignof", "bool", "constexpr", "false", "nullptr", "static_assert", "thread_local", "true",
        "typeof", "typeof_unqual", "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool",
        "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic", "_Imaginary",
        "_Noreturn", "_Static_assert", "_Thread_local" };

} // namespace

std::optional<std::string> ArrayNameProblem(std::string_view name)
{
    const auto letter
        = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const bool valid = !name.empty() && letter(name.front())
        && std::all_of(
            name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); })
        && std::find(std::begin(CKeywords), std::end(CKeywords), name) == std::end(CKeywords);
    if (valid)
        return std::nullopt;
    return "the array name " + QuoteText(name) + " is not a C identifier";
}

std::string WriteCSource(const Charset& charset, const CSourceSettings& settings)
{
    return WriteCSource(charset, settings, nullptr);
}

void WriteCSource(const Charset& charset, const CSourceSettings& settings, const CSourceSink& sink)
{
    WriteCSource(charset, settings, &sink);
}

void WriteCSourceFile(
    const std::filesystem::path& path, const Charset& charset, const CSourceSettings& settings)
{
    FileOps ops;
    WriteCSourceFile(path, charset, settings, ops);
}

void WriteCSourceFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops)
{
    AtomicFileWriter file(path, ops);
    WriteCSource(charset, settings, [&](std::string_view piece) { file.write(piece); });
    file.commit();
}

std::string HeaderIncludeName(const std::filesystem::path& header)
{
    const std::u8string utf8 = header.filename().u8string();
    const std::string name(utf8.begin(), utf8.end());
    const bool fits = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
    });
    if (!fits) {
        throw ConversionError("the header's file name " + QuoteText(name)
            + " cannot stand in an #include line (printable ASCII without \" and \\ only)");
    }
    return name;
}

std::string WriteCHeader(const Charset& charset, const CSourceSettings& settings)
{
    const std::size_t count = charset.entries().size();
    if (count == 0)
        throw VexilError(std::string(EmptyCharsetHeaderMessage));
    const std::string& name = settings.arrayName;
    const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(settings.format));
    std::string countMacro;
    for (const char c : name)
        countMacro += AsciiUpper(c);
    countMacro += "_COUNT";
    // A guard that named the count or an array would empty it out.
    std::string guard = IncludeGuard(settings.headerName);
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        if (guard == countMacro || guard == name + std::string(layout.tables[t].suffix))
            guard += "_INCLUDED";
    }

    Writer out(1024 + settings.dateLine.size() + 8 * name.size(), nullptr);
    WriteBanner(out, settings.dateLine);
    out.line();
    out.line("#ifndef " + guard);
    out.line("#define " + guard);
    out.line();
    out.line("#ifdef __cplusplus");
    out.line("extern \"C\" {");
    out.line("#endif");
    out.line();
    out.line("// The number of entries of charset '" + name + "'");
    out.line("#define " + countMacro + " " + std::to_string(count));
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        const TableLayout& table = layout.tables[t];
        out.line();
        if (!table.part.empty())
            out.line("// " + std::string(table.part) + " part of charset '" + name + "'");
        WriteFormatComment(out, table, settings.highByteFirst);
        std::size_t perEntry = 0;
        for (std::size_t c = 0; c < table.columnCount; ++c)
            perEntry += ColumnValues(table.columns[c]);
        out.line("extern const " + std::string(table.type) + " " + name + std::string(table.suffix)
            + "[" + countMacro + (perEntry > 1 ? " * " + std::to_string(perEntry) : "") + "];");
    }
    out.line();
    out.line("#ifdef __cplusplus");
    out.line("}");
    out.line("#endif");
    out.line();
    out.line("#endif");
    return out.finish();
}

bool BeginsWithExportBanner(std::string_view bytes)
{
    const std::string banner
        = std::string(Rule) + "\r\n" + std::string(Exported) + "\r\n" + std::string(Rule) + "\r\n";
    return bytes.starts_with(banner);
}

void WriteCHeaderFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops)
{
    WriteFileAtomically(path, WriteCHeader(charset, settings), ops);
}

void WriteCSourceFiles(const std::filesystem::path& source, const std::filesystem::path& header,
    const Charset& charset, const CSourceSettings& settings, FileOps& ops)
{
    const std::string headerText = WriteCHeader(charset, settings);
    AtomicFileWriter headerFile(header, ops);
    headerFile.write(headerText);
    AtomicFileWriter sourceFile(source, ops);
    WriteCSource(charset, settings, [&](std::string_view piece) { sourceFile.write(piece); });
    // The header first: a source that includes it finds the declarations
    // that match its arrays.
    headerFile.commit();
    sourceFile.commit();
}

std::string MakeDateLine(const std::string& date, const std::string& time, bool midnight)
{
    return midnight ? date : date + " " + time;
}

std::string UtcDateLine(std::int64_t secondsSince1970)
{
    using namespace std::chrono;
    static constexpr const char* Months[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const sys_seconds moment { seconds { secondsSince1970 } };
    const sys_days day = floor<days>(moment);
    const year_month_day date { day };
    const hh_mm_ss clock { moment - day };

    char dateText[32];
    std::snprintf(dateText, sizeof dateText, "%u %s %04d", static_cast<unsigned>(date.day()),
        Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()));
    char timeText[32];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d UTC",
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()));
    return MakeDateLine(dateText, timeText, moment == day);
}

std::optional<std::int64_t> ParseSourceDateEpoch(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t seconds = 0;
    const bool digitsOnly
        = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        throw ConversionError(
            "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not " + QuoteText(text));
    }
    // Digits alone, too many for a number, are a moment too late as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size()
        || seconds > LatestDateLineSecond) {
        throw ConversionError("SOURCE_DATE_EPOCH " + QuoteText(text)
            + " is after the year 9999, the last that a date line shows");
    }
    return seconds;
}

std::optional<std::string> ReproducibleDateLine()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (const auto seconds = ParseSourceDateEpoch(epoch ? epoch : ""))
        return UtcDateLine(*seconds);
    return std::nullopt;
}

std::string BuildDateLine()
{
    if (auto reproducible = ReproducibleDateLine())
        return std::move(*reproducible);
    using namespace std::chrono;
    return UtcDateLine(floor<seconds>(system_clock::now()).time_since_epoch().count());
}

} // namespace vexil
