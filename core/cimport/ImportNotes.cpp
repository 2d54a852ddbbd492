/*
 * Turns the entries read from C tables into a character set, and words the notes and errors that
 * go with an import. Finish maps each entry's data through the segment assignment read in reverse,
 * with notes on shared bits first and notes on dropped bits last. BranchNote works on the text of
 * a preprocessor condition to suggest an option that would select another branch. ProblemOf and
 * Raise are a pair: one flattens a caught error into a value, the other throws it again by type.
 */
#include "cimport/ImportNotes.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace vexil::cimport {

namespace {

    // "Segments g and m share bit 6: both light where it is set", once per bit.
    void NoteSharedBits(const ReverseSegmentMapper& mapping, std::vector<std::string>& notes)
    {
        for (std::size_t bit = 0; bit < 16; ++bit) {
            std::vector<std::string> letters;
            for (int part = 0; part < SegmentCount + MarkCount; ++part) {
                // The mapper gives a mask with one bit per part, so a mask of 0x0041 for one data
                // bit names parts 0 and 6 and yields a "both" note.
                if (mapping.segmentsOfBit(bit) & (1u << part))
                    letters.push_back(AssignmentPartName(part));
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
            // Entries that lost nothing leave no trace, so BitsText gets at least one set bit.
            if (dropped == 0)
                return;
            // One line beyond the limit is stored, 21 at most. The extra line is never printed:
            // its presence is how appendTo knows to switch to the summary per bit.
            if (m_lines.size() <= LinesPerEntryUpTo)
                m_lines.push_back("Entry " + std::to_string(index) + " (code " + CodeHexText(code)
                    + "): " + BitsText(dropped)
                    + (std::popcount(dropped) == 1 ? " lights" : " light") + " no segment and "
                    + (std::popcount(dropped) == 1 ? "was" : "were") + " dropped");
            // The counts are kept from the first entry on, since which form is printed is known
            // only after the last one. With 25 entries that each lose bit 7, the lines stop at 21
            // while m_count[7] reaches 25.
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                // The count is raised only for a dropped bit, and its old value of 0 marks the
                // first entry to lose it.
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

        // Lists the set bits from lowest to highest: 0x0005 gives "bits 0 and 2".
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
        // Index and code of the first entry that lost each bit, meaningful only where m_count is
        // not 0.
        std::array<std::pair<std::size_t, std::uint8_t>, 16> m_first {};
    };

    // The names a condition tests: "#if defined(__AVR__)" gives __AVR__.
    std::vector<std::string> ConditionNames(std::string_view directive)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < directive.size();) {
            if (!IsCIdentifierStart(static_cast<unsigned char>(directive[i]))) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < directive.size()
                && IsCIdentifierChar(static_cast<unsigned char>(directive[end])))
                ++end;
            const std::string_view word = directive.substr(i, end - i);
            // Skips the directive's own word, which follows the '#', and the operator "defined". A
            // name tested twice is kept once, so that it still counts as a single name in
            // BranchNote.
            if (i > 0 && directive[i - 1] != '#' && word != "defined"
                && std::find(names.begin(), names.end(), word) == names.end())
                names.emplace_back(word);
            i = end;
        }
        return names;
    }

} // namespace

// "Array 'font' is read from the '#else' branch of '#if defined(__AVR__)'
// at line 3; --define __AVR__ reads the other".
std::string BranchNote(const std::string& array, const cimport::OpenConditional& open)
{
    // When the branch read is the opening directive itself, its test held and the note does not
    // name the branch separately.
    const bool taken = open.branch == open.directive;
    std::string text = "Array " + QuoteText(array) + " is read from the "
        + (taken ? "" : QuoteText(open.branch) + " ") + "branch of " + QuoteText(open.directive)
        + " at line " + std::to_string(open.at.line);
    const std::vector<std::string> names = ConditionNames(open.directive);
    // A condition without names, such as "#if 1", cannot be changed by a definition, so no option
    // is suggested.
    if (names.empty())
        return text;
    // With several names, no single option is sure to change the outcome, so the hint stays
    // general.
    if (names.size() > 1)
        return text + "; other definitions read another branch";
    const std::string_view directive = open.directive;
    const bool definedTest = directive.starts_with("#ifdef") || directive.starts_with("#ifndef")
        || directive.find("defined") != std::string_view::npos;
    const bool negated
        = directive.starts_with("#ifndef") || directive.find('!') != std::string_view::npos;
    // The #if branch was taken when its test held: the other needs it not to.
    const bool defineOther = taken == negated;
    // A test of a value needs a value to flip it: "#if FOO" suggests FOO=0 when it was taken and
    // FOO=1 when it was not.
    if (!definedTest)
        return text + "; --define " + names[0] + (taken ? "=0" : "=1") + " reads another branch";
    // For "#ifndef X" taken, both flags are true and --define X is suggested. For "#ifdef X" taken
    // they differ, which gives --undefine X.
    return text + "; " + (defineOther ? "--define " : "--undefine ") + names[0]
        + " reads another branch";
}

// The entries with the assignment read back, and the notes of what it lost.
CTableImport Finish(const std::vector<TableEntries>& tables, const CTableSettings& settings)
{
    CTableImport result;
    const ReverseSegmentMapper mapping(settings.assignment);
    NoteSharedBits(mapping, result.notes);
    // One collector serves all tables, so the limit on lines applies to the whole import, not to
    // each table.
    DroppedBits dropped;
    std::size_t index = 0;
    for (const TableEntries& gathered : tables) {
        const auto& entries = gathered.entries.entries();
        result.charset.reserve(result.charset.size() + entries.size());
        // i restarts with each table while index runs on, so the entry numbers in the notes match
        // positions in the joined result.
        for (std::size_t i = 0; i < entries.size(); ++i, ++index) {
            // When codes is not empty it replaces the entries' own codes and must hold one for
            // each entry, as it is indexed without a check.
            const std::uint8_t code = gathered.codes.empty() ? entries[i].Code : gathered.codes[i];
            result.charset.append({ code, mapping(entries[i].Data) });
            dropped.add(index, code, entries[i].Data & mapping.unusedBits());
        }
    }
    dropped.appendTo(result.notes);
    return result;
}

// What an import looks for in a file, for "No table found".
std::string LookedFor(TExportFormat format)
{
    // The format's numeric value is its position in Layouts, so the two must keep the same order.
    const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
    std::string text = format == efCodeAndDataArrays
        ? "no arrays NAME_code and NAME_data, nor an array of entries in braces"
        : format != efWordArray
        ? "no array of integers or of entries in braces, nor a list of numbers"
        : "no array of integers, nor a list of numbers";
    return text + ", for the layout " + QuoteText(layout.caption);
}

ReadProblem ProblemOf(const VexilError& error)
{
    // The message is copied, so the problem can outlive the caught error. Only the difference
    // between ConversionError and everything else is kept.
    return { dynamic_cast<const ConversionError*>(&error) != nullptr, error.what(), error.line,
        error.column, error.file };
}

ReadProblem ProblemAt(const Location& at, const std::string& message)
{
    return ProblemOf(ErrorAt<FormatError>(at, message));
}

namespace {

    // Throws the concrete type, so that handlers for that type catch it. The place is filled in
    // after construction, as the constructor is given only the message.
    template <class Error> [[noreturn]] void RaiseAs(const ReadProblem& problem)
    {
        Error error(problem.message);
        error.line = problem.line;
        error.column = problem.column;
        error.file = problem.file;
        throw error;
    }

} // namespace

void Raise(const ReadProblem& problem)
{
    if (problem.conversion)
        RaiseAs<ConversionError>(problem);
    RaiseAs<FormatError>(problem);
}

} // namespace vexil::cimport
