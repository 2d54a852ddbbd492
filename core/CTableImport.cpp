#include "CTableImport.h"

#include "CLayouts.h"
#include "CLexer.h"
#include "DeclarationScanner.h"
#include "Errors.h"
#include "FileAccess.h"
#include "TableReader.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

namespace vexil {

namespace {

    // "a", "a and b", "a, b and c".
    std::string ListText(const std::vector<std::string>& items)
    {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                text += i + 1 == items.size() ? " and " : ", ";
            text += items[i];
        }
        return text;
    }

    // "Segments g and m share bit 6: both light where it is set", once per bit.
    void NoteSharedBits(const ReverseSegmentMapper& mapping, std::vector<std::string>& notes)
    {
        for (std::size_t bit = 0; bit < 16; ++bit) {
            std::vector<std::string> letters;
            for (std::size_t segment = 0; segment < SegmentMasks.size(); ++segment) {
                if (mapping.segmentsOfBit(bit) & SegmentMasks[segment])
                    letters.emplace_back(1, SegmentLetters[segment]);
            }
            if (letters.size() > 1) {
                notes.push_back("Segments " + ListText(letters) + " share bit "
                    + std::to_string(bit) + ": " + (letters.size() == 2 ? "both" : "all")
                    + " light where it is set");
            }
        }
    }

    // The notes about bits that lit no segment: one line per entry, or, when
    // many entries lost bits, one line per bit, so the output stays readable.
    class DroppedBits {
    public:
        void add(std::size_t index, std::uint8_t code, std::uint16_t dropped)
        {
            if (dropped == 0)
                return;
            if (m_lines.size() <= LinesPerEntryUpTo)
                m_lines.push_back("Entry " + std::to_string(index) + " (code " + CodeHexText(code)
                    + "): " + BitsText(dropped)
                    + (std::popcount(dropped) == 1 ? " lights" : " light") + " no segment and "
                    + (std::popcount(dropped) == 1 ? "was" : "were") + " dropped");
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if ((dropped & (1u << bit)) && m_count[bit]++ == 0)
                    m_first[bit] = { index, code };
            }
        }

        void appendTo(std::vector<std::string>& notes) const
        {
            if (m_lines.size() <= LinesPerEntryUpTo) {
                notes.insert(notes.end(), m_lines.begin(), m_lines.end());
                return;
            }
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if (m_count[bit] == 0)
                    continue;
                notes.push_back("Bit " + std::to_string(bit)
                    + " lights no segment and was dropped from " + std::to_string(m_count[bit])
                    + (m_count[bit] == 1 ? " entry" : " entries") + ", the first entry "
                    + std::to_string(m_first[bit].first) + " (code "
                    + CodeHexText(m_first[bit].second) + ")");
            }
        }

    private:
        static constexpr std::size_t LinesPerEntryUpTo = 20;

        static std::string BitsText(std::uint16_t bits)
        {
            std::vector<std::string> numbers;
            for (int bit = 0; bit < 16; ++bit) {
                if (bits & (1u << bit))
                    numbers.push_back(std::to_string(bit));
            }
            return (numbers.size() == 1 ? "bit " : "bits ") + ListText(numbers);
        }

        std::vector<std::string> m_lines;
        std::array<std::size_t, 16> m_count {};
        std::array<std::pair<std::size_t, std::uint8_t>, 16> m_first {};
    };

    // The tables of a layout from C source, or a plain list of numbers.
    class Importer {
    public:
        Importer(ByteSource& source, const CTableSettings& settings)
            : m_lexer(source)
            , m_scanner(m_lexer)
            , m_settings(settings)
            , m_layout(Layouts.at(static_cast<std::size_t>(settings.format)))
            , m_layoutHasCodes(LayoutHasCodes(m_layout))
            , m_base(settings.arrayName)
        {
        }

        CTableImport run()
        {
            // Until a '{' turns up, the file may be a plain list of numbers.
            TableEntries plain;
            std::optional<PlainListReader> list;
            if (m_settings.arrayName.empty() && m_layout.tableCount == 1)
                list.emplace(m_layout, m_settings, plain);
            for (Token token = m_scanner.next(); token.kind != TokenKind::End;
                 token = m_scanner.next()) {
                if (!m_scanner.sawBrace()) {
                    if (list)
                        list->add(token);
                } else if (token.is('{') && !array(m_scanner.arrayName(), token.at)) {
                    break;
                }
            }

            if (!m_scanner.sawBrace() && m_settings.arrayName.empty()) {
                if (!list)
                    throw FormatError(
                        "The code-and-data layout needs two arrays, and the file has none");
                list->finish(m_lexer.location());
                return finish(plain);
            }
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                if (!m_read[t]) {
                    if (m_base.empty())
                        throw FormatError("No array initializer in the file");
                    throw FormatError("No array " + QuoteText(tableName(t)) + " in the file");
                }
            }
            if (m_layout.tableCount > 1 && m_gathered.codes.size() != m_gathered.entries.size()) {
                ThrowAt<FormatError>(m_gathered.end,
                    "Arrays " + QuoteText(tableName(0)) + " and " + QuoteText(tableName(1))
                        + " hold " + std::to_string(m_gathered.codes.size()) + " and "
                        + std::to_string(m_gathered.entries.size()) + " entries");
            }
            return finish(m_gathered);
        }

    private:
        std::string tableName(std::size_t table) const
        {
            return m_base + std::string(m_layout.tables[table].suffix);
        }

        // An array initializer of the file, whose '{' was read last: read when
        // it is one of the layout's tables, passed over otherwise. False once
        // every table is read.
        bool array(const std::string& name, const Location& at)
        {
            if (m_base.empty()) {
                for (std::size_t t = 0; t < m_layout.tableCount && m_base.empty(); ++t) {
                    const std::string_view suffix = m_layout.tables[t].suffix;
                    if (name.size() > suffix.size() && name.ends_with(suffix))
                        m_base = name.substr(0, name.size() - suffix.size());
                }
                if (m_base.empty()) {
                    std::string names;
                    for (std::size_t t = 0; t < m_layout.tableCount; ++t)
                        names += std::string(t ? " or NAME" : "NAME")
                            + std::string(m_layout.tables[t].suffix);
                    ThrowAt<FormatError>(at,
                        "Array " + QuoteText(name) + " is not named " + names
                            + ", as this layout needs");
                }
            }
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                if (m_read[t] || name.size() > MaxNameBytes || name != tableName(t))
                    continue;
                TableReader table(m_layout.tables[t], m_layoutHasCodes, m_settings, m_gathered);
                ReadInitializer(m_lexer, table, name, at);
                m_read[t] = true;
                return !std::all_of(m_read.begin(),
                    m_read.begin() + static_cast<std::ptrdiff_t>(m_layout.tableCount),
                    [](bool read) { return read; });
            }
            m_scanner.skipBlock();
            return true;
        }

        // The entries with the assignment read back, and the notes of what it lost.
        CTableImport finish(const TableEntries& gathered) const
        {
            CTableImport result;
            const ReverseSegmentMapper mapping(m_settings.assignment);
            NoteSharedBits(mapping, result.notes);
            DroppedBits dropped;
            const auto& entries = gathered.entries.entries();
            result.charset.reserve(entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const std::uint8_t code
                    = gathered.codes.empty() ? entries[i].Code : gathered.codes[i];
                result.charset.append({ code, mapping(entries[i].Data) });
                dropped.add(i, code, entries[i].Data & mapping.unusedBits());
            }
            dropped.appendTo(result.notes);
            return result;
        }

        CLexer m_lexer;
        DeclarationScanner m_scanner;
        const CTableSettings& m_settings;
        const ExportLayout& m_layout;
        bool m_layoutHasCodes;
        std::string m_base; // the array name without the table's suffix
        std::array<bool, 2> m_read {};
        TableEntries m_gathered;
    };

} // namespace

std::vector<std::string> ListCArrays(ByteSource& source)
{
    CLexer lexer(source);
    DeclarationScanner scanner(lexer);
    std::vector<std::string> names;
    try {
        for (Token token = scanner.next(); token.kind != TokenKind::End; token = scanner.next()) {
            if (token.is('{')) {
                names.push_back(scanner.arrayName());
                scanner.skipBlock();
            }
        }
    } catch (const FormatError&) {
        // An unterminated comment ends the file; the arrays before it can
        // still be read.
    }
    return names;
}

std::vector<std::string> ListCArrays(const std::filesystem::path& path)
{
    FileReader file(path);
    return ListCArrays(file);
}

CTableImport ImportCTable(ByteSource& source, const CTableSettings& settings)
{
    return Importer(source, settings).run();
}

CTableImport ImportCTable(const std::filesystem::path& path, const CTableSettings& settings)
{
    FileReader file(path);
    return ImportCTable(file, settings);
}

std::uint32_t ParseFirstCode(std::string_view text)
{
    const auto value = TryParseInteger(text);
    if (!value || *value < 0 || *value > 0xFF)
        throw ConversionError(
            "The first code " + QuoteText(text) + " is not a code from 0 to 0xFF");
    return static_cast<std::uint32_t>(*value);
}

} // namespace vexil
