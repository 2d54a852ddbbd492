#include "formats/CSourceWriter.h"

#include "CIdentifier.h"
#include "TextForms.h"
#include "Utilities.h"
#include "file/LargeBuffer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace vexil {

namespace {

    // String views: the writer appends them a million times, without strlen.
    using namespace std::string_view_literals;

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
        return Put(at, LineEnd);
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
        return Put(at, LineEnd);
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
        longest = std::max(longest, LongestEntry(IndexedLayout.tables[0]));
        return longest;
    }();

    // Puts the text together in a buffer. With a sink the buffer is handed on in
    // pieces whenever it has grown past a piece and is reused, so a large
    // charset never needs its whole text in memory; without one it holds all.
    class Writer {
    public:
        Writer(std::size_t expected, const CSourceSink* sink, bool lfLineEnds)
            : m_sink(sink)
            , m_lf(lfLineEnds)
        {
            m_text.reserve(sink ? PieceSize + BlockSlack : expected);
            PreferHugePages(m_text.data(), m_text.capacity());
        }

        // The text between the pieces handed on, for lines appended in full.
        std::string& buffer() { return m_text; }
        void line(std::string_view text = {}) { AppendLine(m_text, text); }

        // A code text as typed, its own lines ended by CR LF, and one CR LF after it.
        void codeText(std::string_view code)
        {
            for (const char c : code)
                AppendWithCrLf(m_text, c);
            m_text += LineEnd;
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
            if (m_lf)
                MakeLfLineEnds(m_text);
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
                // A piece ends with a whole line, so no CR LF is split.
                if (m_lf)
                    MakeLfLineEnds(m_text);
                (*m_sink)(m_text);
                m_text.clear();
            }
        }

        const CSourceSink* m_sink;
        bool m_lf;
        std::string m_text;
    };

    std::string WriteCSource(
        const Charset& charset, const CSourceSettings& settings, const CSourceSink* sink)
    {
        const bool indexed = settings.format == efIndexedWordArray;
        const std::vector<TCharEntry> byCode
            = indexed ? IndexedEntries(charset) : std::vector<TCharEntry> {};
        const std::vector<TCharEntry>& entries = indexed ? byCode : charset.entries();
        const bool highFirst = settings.highByteFirst;
        const std::string& name = settings.arrayName;
        const ExportLayout& layout = ExportLayoutOf(settings.format);
        // Enough for the whole text, so that it is never copied while it grows.
        Writer out(1024 + settings.dateLine.size() + 4 * name.size()
                + 4 * (settings.precedingCode.size() + settings.succeedingCode.size())
                + entries.size() * LongestEntries(layout) + Writer::BlockSlack,
            sink, settings.lfLineEnds);

        AppendExportBanner(out.buffer(), settings.dateLine);
        if (!settings.headerName.empty() || settings.stdintTypes)
            out.line();
        if (!settings.headerName.empty()) {
            out.line("#include \"" + settings.headerName + '"');
            // A header that is not this source's own stops the build here,
            // before its declarations meet arrays of another size.
            const std::string countMacro = CountMacro(name);
            const std::string countText = std::to_string(entries.size());
            out.line("#if " + countMacro + " != " + countText);
            out.line("#error \"" + settings.headerName + " is not the header of this source: "
                + countMacro + " is not " + countText + "\"");
            out.line("#endif");
        }
        if (settings.stdintTypes)
            out.line("#include <stdint.h>");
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
            AppendTableComment(out.buffer(), table, name, highFirst);
            if (indexed)
                AppendIndexComment(out.buffer(), CodesOf(charset));
            out.codeText(settings.precedingCode);
            out.line("const " + TableElementType(table, settings) + " " + name
                + std::string(table.suffix) + "[]" + AttributeSuffix(settings) + " =");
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

} // namespace

std::optional<std::string> ArrayNameProblem(std::string_view name, bool withHeader)
{
    if (!IsCIdentifierNotKeyword(name))
        return "the array name " + QuoteText(name) + " is not a C identifier";
    if (withHeader && IsCppKeyword(name))
        return "the array name " + QuoteText(name)
            + " is a C++ keyword, and the header is read by C++ too";
    return std::nullopt;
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
    file.leaveUnchanged();
    WriteCSource(charset, settings, [&](std::string_view piece) { file.write(piece); });
    file.commit();
}

std::optional<std::string> DroppedMarksMessage(const Charset& charset, const Assignment& assignment)
{
    std::uint16_t dropped = 0;
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if (assignment.mark(m) == NotExported)
            dropped |= MarkMasks[m];
    }
    // A long list would hide the sentence; the first few entries are named.
    constexpr std::size_t Named = 8;
    std::vector<std::string> entries;
    std::vector<std::string> codes;
    std::size_t count = 0;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        if ((charset[i].Data & dropped) == 0)
            continue;
        if (count++ < Named) {
            entries.push_back(std::to_string(i));
            codes.push_back(CodeHexText(charset[i].Code));
        }
    }
    if (count == 0)
        return std::nullopt;
    const auto list = [count](const std::vector<std::string>& items) {
        std::string text;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k > 0)
                text += k + 1 == items.size() && count == items.size() ? " and " : ", ";
            text += items[k];
        }
        if (count > items.size())
            text += " and " + std::to_string(count - items.size()) + " more";
        return text;
    };
    return std::string(count == 1 ? "Entry " : "Entries ") + list(entries)
        + (count == 1 ? " (code " : " (codes ") + list(codes) + ")"
        + (count == 1 ? " has" : " have")
        + " a decimal point or comma that the assignment does not export";
}

} // namespace vexil
