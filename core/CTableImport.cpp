/*
 * Reads a charset back from C source or from a bare list of numbers. The headers come first and
 * fill a table of names; then the scanner walks the source, and at each opening brace the importer
 * decides from the declaration whether to read the initializer or skip it. The values read gather
 * in one TableEntries, which is checked for completeness and ambiguity before its words are mapped
 * back to segments. Bits that are shared or light nothing become notes, while a missing, ambiguous
 * or mismatched table is an exception. An Importer serves one run, as its state is never reset.
 */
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
#include <filesystem>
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
            // A bit with one segment or none is the plain case and needs no note.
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
            // One line more than the limit is kept: the 21st is never shown and only tells
            // appendTo that there were too many. Lines after it are not even built.
            if (m_lines.size() <= LinesPerEntryUpTo)
                m_lines.push_back("Entry " + std::to_string(index) + " (code " + CodeHexText(code)
                    + "): " + BitsText(dropped)
                    + (std::popcount(dropped) == 1 ? " lights" : " light") + " no segment and "
                    + (std::popcount(dropped) == 1 ? "was" : "were") + " dropped");
            // The counts run from the first entry on, because only the end shows which of the two
            // forms is needed. The post-increment yields 0 just once per bit, so m_first keeps the
            // earliest entry.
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
            // 0x8001 becomes "bits 0 and 15", 0x0004 becomes "bit 2".
            return (numbers.size() == 1 ? "bit " : "bits ") + ListText(numbers);
        }

        std::vector<std::string> m_lines;
        std::array<std::size_t, 16> m_count {};
        std::array<std::pair<std::size_t, std::uint8_t>, 16> m_first {};
    };

    // How many candidate tables a message lists by name.
    constexpr std::size_t ListedNames = 10;

    // What an import looks for in a file, for "No table found".
    std::string LookedFor(TExportFormat format)
    {
        // The format's number is the index, so Layouts must keep the order of the enumerators;
        // at() throws for a number beyond its end.
        const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
        std::string text = format == efCodeAndDataArrays
            ? "no arrays NAME_code and NAME_data, nor an array of entries in braces"
            : LayoutTakesGroupsOf(format, 2) || LayoutTakesGroupsOf(format, 3)
            ? "no array of integers or of entries in braces, nor a list of numbers"
            : "no array of integers, nor a list of numbers";
        return text + ", for the layout " + QuoteText(layout.caption);
    }

    // The tables of a layout from C source, or a plain list of numbers.
    class Importer {
    public:
        Importer(ByteSource& source, const CTableSettings& settings)
            : m_lexer(source)
            , m_scanner(m_lexer, &m_names)
            , m_settings(settings)
            , m_layout(Layouts.at(static_cast<std::size_t>(settings.format)))
            , m_layoutHasCodes(LayoutHasCodes(m_layout))
        {
        }

        CTableImport run()
        {
            // All headers share m_names with the source and are read before it, so their names are
            // there when an initializer is read. They are read in the order given.
            for (const std::filesystem::path& header : m_settings.includes)
                readHeader(header);
            Token token = m_scanner.next();
            // A number before any brace means a bare list, unless an array was asked for by name.
            // A malformed number counts too; otherwise the loop below would pass over it in
            // silence.
            if (!m_scanner.sawBrace() && m_settings.arrayName.empty()
                && (token.kind == TokenKind::Number || token.kind == TokenKind::BadNumber)) {
                if (m_layout.tableCount != 1)
                    throw FormatError(
                        "The code-and-data layout needs two arrays, and the file has none");
                return finish(plainList(token));
            }
            // array() takes each block whole, by reading or skipping it, so the next token comes
            // after its closing brace.
            for (; token.kind != TokenKind::End; token = m_scanner.next()) {
                if (token.is('{') && !array(m_scanner.array()))
                    break;
            }
            // checked() throws unless one complete table was read, so finish() never maps part of
            // one.
            CTableImport result = finish(checked());
            if (result.charset.empty()) {
                std::vector<std::string> names;
                for (const std::string& name : m_tableNames)
                    names.push_back(QuoteText(name));
                result.notes.push_back((names.size() == 1 ? "Array " : "Arrays ") + ListText(names)
                    + (names.size() == 1 ? " holds" : " hold") + " no entries");
            }
            return result;
        }

    private:
        void readHeader(const std::filesystem::path& path)
        {
            const std::string name = DisplayPath(path);
            try {
                FileReader file(path);
                CLexer lexer(file);
                DeclarationScanner scanner(lexer, &m_names, name);
                for (Token token = scanner.next(); token.kind != TokenKind::End;
                     token = scanner.next()) {
                    // Nothing in a header's braces is a table to import, so the block is passed
                    // over.
                    if (token.is('{'))
                        scanner.skipBlock();
                }
            } catch (VexilError& error) {
                // An error with a line but no file would seem to lie in the table's source. Caught
                // by reference, the same object goes on with the header's name added; a file
                // already set is kept.
                if (error.line != 0 && error.file.empty())
                    error.file = name;
                throw;
            }
        }

        TableEntries plainList(const Token& first)
        {
            TableEntries plain;
            PlainListReader list(m_layout, m_settings, plain);
            // The first token was already taken by run(), so the loop starts with it. The rest
            // comes straight from the lexer, as a bare list has no declarations to scan.
            for (Token token = first; token.kind != TokenKind::End; token = m_lexer.next()) {
                if (token.kind == TokenKind::Directive) {
                    m_lexer.skipDirective();
                    continue;
                }
                list.add(token);
            }
            list.finish(m_lexer.location());
            return plain;
        }

        // Which of the layout's tables an array is: 0 or 1 for NAME_code and
        // NAME_data, Both for one array of whole entries; with the name of the
        // table it belongs to. Nothing when it is no candidate.
        static constexpr std::size_t Both = 2;
        struct Role {
            std::string base;
            std::size_t table;
        };

        std::optional<Role> roleOf(const ArrayDeclaration& array) const
        {
            // With a single table any array qualifies here; whether its shape fits is decided in
            // array().
            if (m_layout.tableCount == 1)
                return Role { array.name, 0 };
            // Rows and structs are whole entries, and so is an array of a
            // type of its own not named as one of the two.
            if (array.dimensions == 2 || array.structType)
                return Role { array.name, Both };
            for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                const std::string_view suffix = m_layout.tables[t].suffix;
                // "font_code" gives base "font" and table 0, "font_data" the same base and table
                // 1. The size must be larger than the suffix, or the base would be empty.
                if (array.name.size() > suffix.size() && array.name.ends_with(suffix))
                    return Role { array.name.substr(0, array.name.size() - suffix.size()), t };
            }
            if (!array.elementType)
                return Role { array.name, Both };
            // In a two-table layout, a plain array of a known type without either suffix is no
            // candidate.
            return std::nullopt;
        }

        // An array initializer of the file, whose '{' was read last: read when
        // it is the table, passed over otherwise. False once the table is read
        // and nothing else of the file is needed.
        bool array(const ArrayDeclaration& array)
        {
            std::optional<Role> role = roleOf(array);
            const bool named = !m_settings.arrayName.empty();
            if (named) {
                // The name "font" accepts an array "font" as whole entries as well as "font_code"
                // and "font_data" by their base. A named array is not tested for its fit, so a
                // wrong shape reaches the reader instead of being skipped.
                if (m_layout.tableCount > 1 && array.name == m_settings.arrayName)
                    role = Role { array.name, Both };
                else if (role && role->base != m_settings.arrayName)
                    role.reset();
            } else if (role && !ArrayFitsLayout(array, m_settings.format)) {
                role.reset();
            }
            if (!role) {
                m_scanner.skipBlock();
                return true;
            }
            // Taken before this array is noted or read, so it tells of earlier arrays only. A
            // single array of whole entries needs both places free, so any earlier read blocks it.
            const bool started = m_readBoth || m_read[0] || m_read[1];
            const bool read = role->table == Both ? started : m_readBoth || m_read[role->table];
            // Noted even when it is skipped below, because checked() has to know of every rival
            // table. A named import has no rivals to count.
            if (!named)
                note(*role);
            // Skips a table that is already read, one of another base than the table begun, and
            // all others once the choice is ambiguous, since checked() will then throw anyway.
            // With a name, the first match therefore wins.
            if (read || (started && role->base != m_base) || m_candidates.size() > 1) {
                m_scanner.skipBlock();
                return true;
            }
            // Tested only after the skips, so an array that would not be read cannot stop the
            // import by standing in a conditional branch.
            if (!array.branch.empty()) {
                ThrowAt<FormatError>(array.at,
                    "Array " + QuoteText(array.name) + " is inside the " + array.branch
                        + ", which the compiler may skip"
                        + (named ? "" : "; name an array outside it with --name"));
            }
            m_base = role->base;
            // One array of whole entries in the code-and-data layout: a code
            // and a word each.
            static constexpr TableLayout CodeAndWord { "", "", "",
                { Column::Code, Column::DataWord }, 2, false };
            const bool both = role->table == Both;
            const TableLayout& table = both ? CodeAndWord : m_layout.tables[role->table];
            // Both halves of a code-and-data table go through readers that fill the same
            // m_gathered, in whichever order the file has them.
            TableReader reader(table, m_layoutHasCodes, m_settings, m_gathered,
                array.structType ? std::nullopt : array.elementType);
            ReadInitializer(m_lexer, m_names, reader, array.name, array.at);
            m_readBoth = both;
            if (!both)
                m_read[role->table] = true;
            // Kept for the note about a table without entries, which names the arrays as the file
            // does.
            m_tableNames.push_back(array.name);
            // With a name, nothing after the table is read; without, the rest
            // of the file could hold another table.
            return !named
                || !(m_readBoth || (m_read[0] && (m_layout.tableCount == 1 || m_read[1])));
        }

        // A candidate table: a new name, or one of the file's tables again
        // (the same name in another namespace).
        void note(const Role& role)
        {
            // Eleven names are kept, one more than is listed, and further candidates are only
            // counted. This bounds both lists in a file with very many arrays.
            if (m_candidates.size() > ListedNames) {
                ++m_moreCandidates;
                return;
            }
            // Base and table both have to match: "font_code" and "font_data" are one candidate,
            // but a second "font_code" adds "font" again and so makes the choice ambiguous.
            const bool again = std::any_of(m_seen.begin(), m_seen.end(), [&](const Role& seen) {
                return seen.base == role.base && seen.table == role.table;
            });
            m_seen.push_back(role);
            if (again
                || std::find(m_candidates.begin(), m_candidates.end(), role.base)
                    == m_candidates.end())
                m_candidates.push_back(role.base);
        }

        std::string tableName(std::size_t table) const
        {
            return m_base + std::string(m_layout.tables[table].suffix);
        }

        const TableEntries& checked() const
        {
            // Comes before the test for missing tables: reading stops at the second candidate, so
            // a half read by then may be absent only for that reason.
            if (m_candidates.size() > 1) {
                std::vector<std::string> names;
                for (std::size_t i = 0; i < m_candidates.size() && i < ListedNames; ++i)
                    names.push_back(QuoteText(m_candidates[i]));
                // With 11 names kept and 3 counted beyond them, 10 are listed and 11 - 10 + 3 = 4
                // more are reported.
                const std::size_t more = m_candidates.size() - names.size() + m_moreCandidates;
                if (more > 0)
                    names.push_back(std::to_string(more) + " more");
                throw FormatError("The file holds several tables for the layout: " + ListText(names)
                    + "; choose one with --name");
            }
            if (!m_readBoth) {
                for (std::size_t t = 0; t < m_layout.tableCount; ++t) {
                    if (m_read[t])
                        continue;
                    // Once one half is read, the message names the other, such as "font_data". If
                    // nothing was read it gives the name asked for, and without a name it tells
                    // what was looked for.
                    if (!m_settings.arrayName.empty() || !m_base.empty()) {
                        throw FormatError("No array "
                            + QuoteText(m_base.empty() ? m_settings.arrayName : tableName(t))
                            + " in the file");
                    }
                    throw FormatError("No table found: " + LookedFor(m_settings.format));
                }
            }
            // Codes and words from two arrays are paired by index, so their counts must agree. An
            // array of whole entries has no second count to compare.
            if (!m_readBoth && m_layout.tableCount > 1
                && m_gathered.codes.size() != m_gathered.entries.size()) {
                ThrowAt<FormatError>(m_gathered.end,
                    "Arrays " + QuoteText(tableName(0)) + " and " + QuoteText(tableName(1))
                        + " hold " + std::to_string(m_gathered.codes.size()) + " and "
                        + std::to_string(m_gathered.entries.size()) + " entries");
            }
            return m_gathered;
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
                // Without a separate list of codes the entry carries its own. For two arrays
                // checked() has made the counts equal, so the index is in range.
                const std::uint8_t code
                    = gathered.codes.empty() ? entries[i].Code : gathered.codes[i];
                result.charset.append({ code, mapping(entries[i].Data) });
                // Tests the word as it stood in the file, since the mapped segments no longer show
                // the bits that were lost.
                dropped.add(i, code, entries[i].Data & mapping.unusedBits());
            }
            dropped.appendTo(result.notes);
            return result;
        }

        // Members are initialized in this order: the lexer and the names must precede the scanner
        // that uses them, and m_layout must precede m_layoutHasCodes. The settings are held by
        // reference and have to outlive the importer.
        NameTable m_names;
        CLexer m_lexer;
        DeclarationScanner m_scanner;
        const CTableSettings& m_settings;
        const ExportLayout& m_layout;
        bool m_layoutHasCodes;
        std::string m_base; // the table's name without the suffix of NAME_code, NAME_data
        std::array<bool, 2> m_read {};
        bool m_readBoth = false; // one array of whole entries
        std::vector<std::string> m_tableNames;
        std::vector<std::string> m_candidates;
        // Names and tables of the noted candidates, so that note() can tell a repeat from the
        // other half of a pair.
        std::vector<Role> m_seen;
        std::size_t m_moreCandidates = 0;
        TableEntries m_gathered;
    };

} // namespace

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
    // The range is tested before the cast, which would turn a negative number into a large code.
    // 0xFF passes; 256 and text that is no number are refused with the same message.
    const auto value = TryParseInteger(text);
    if (!value || *value < 0 || *value > 0xFF)
        throw ConversionError(
            "The first code " + QuoteText(text) + " is not a code from 0 to 0xFF");
    return static_cast<std::uint32_t>(*value);
}

} // namespace vexil
