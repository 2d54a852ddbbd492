/*
 * Converts segment words to and from the bit order of a board, and keeps that order in a small
 * text file of name=value lines. Writing builds the whole text in memory and passes it on to be
 * stored atomically; reading streams the lines through one shared routine, which checks the
 * signature, then applies each line to an Assignment the caller supplies. Segments that the file
 * leaves out therefore keep the caller's values, while marks are reset first.
 */
#include "formats/AssignmentFile.h"

#include "Errors.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/TextLines.h"

#include <algorithm>
#include <bit>

namespace vexil {

// Each lit segment or mark sets the output bit its assignment names: a segment assigned to 3 adds
// 1 << 3 = 8. Two that share a bit merge, since results are joined by OR.
std::uint16_t MapSegmentWord(std::uint16_t word, const Assignment& assignment)
{
    std::uint16_t result = 0;
    for (int i = 0; i < SegmentCount; ++i) {
        if ((word & SegmentMasks[i]) == SegmentMasks[i])
            result |= static_cast<std::uint16_t>(1u << (assignment[i] & 0x0F));
    }
    for (std::size_t m = 0; m < MarkCount; ++m) {
        // NotExported has to be tested before the masking with 0x0F, which would turn it into an
        // ordinary bit number.
        if ((word & MarkMasks[m]) && assignment.mark(m) != NotExported)
            result |= static_cast<std::uint16_t>(1u << (assignment.mark(m) & 0x0F));
    }
    return result;
}

SegmentWordMapper::SegmentWordMapper(const Assignment& assignment)
{
    // A mask with bits in both bytes would never match in either half alone. With single bits, the
    // word 0x1234 maps to m_low[0x34] | m_high[0x12].
    static_assert(std::all_of(SegmentMasks.begin(), SegmentMasks.end(),
                      [](std::uint16_t mask) { return std::has_single_bit(mask); }),
        "the byte tables need one bit per segment");
    for (std::uint16_t byte = 0; byte < 256; ++byte) {
        m_low[byte] = MapSegmentWord(byte, assignment);
        m_high[byte] = MapSegmentWord(static_cast<std::uint16_t>(byte << 8), assignment);
    }
}

ReverseSegmentMapper::ReverseSegmentMapper(const Assignment& assignment)
{
    for (std::size_t segment = 0; segment < SegmentMasks.size(); ++segment) {
        // Several segments may share a bit, so they are collected by OR; a bit number beyond the
        // table is ignored.
        const std::uint8_t bit = assignment[segment];
        if (bit < m_segmentsOfBit.size())
            m_segmentsOfBit[bit] |= SegmentMasks[segment];
    }
    for (std::size_t bit = 0; bit < m_segmentsOfBit.size(); ++bit) {
        // Marks are not looked at here, so a bit that only a mark uses counts as unused.
        if (m_segmentsOfBit[bit] == 0)
            m_unused |= static_cast<std::uint16_t>(1u << bit);
    }
    // Byte 0x05 collects the segments of bits 0 and 2 in m_low, and those of bits 8 and 10 in
    // m_high.
    for (std::size_t byte = 0; byte < 256; ++byte) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if (byte & (1u << bit)) {
                m_low[byte] |= m_segmentsOfBit[bit];
                m_high[byte] |= m_segmentsOfBit[bit + 8];
            }
        }
    }
}

std::string FormatAssignmentFile(const Assignment& assignment)
{
    std::string bytes;
    AppendLine(bytes, AssignmentSignature);
    for (int i = 0; i < SegmentCount; ++i) {
        bytes += SegmentLetters[i];
        bytes += '=';
        AppendLine(bytes, std::to_string(assignment[i]));
    }
    // Only an assigned mark has a line, so that a file without marks reads as before.
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if (assignment.mark(m) == NotExported)
            continue;
        bytes += MarkNames[m];
        bytes += '=';
        AppendLine(bytes, std::to_string(assignment.mark(m)));
    }
    return bytes;
}

namespace {

    // A mark's name in any case.
    bool IsMarkName(std::string_view name, std::string_view mark)
    {
        // Only the file's name is lowered, so the mark must be in lower case already. The size
        // check comes first because std::equal takes its length from name alone.
        return name.size() == mark.size()
            && std::equal(name.begin(), name.end(), mark.begin(),
                [](char a, char b) { return AsciiLower(a) == b; });
    }

    // One line taken in pieces: the name before the first "=", the value after it.
    class AssignmentLine {
    public:
        void feed(std::string_view piece) { m_fields.feed(piece); }
        bool hasEquals() const { return m_fields.separated(); }
        // The value is read before the name is looked at. Returns the value as
        // the file gives it; it is applied limited to 0..15.
        std::int32_t applyTo(Assignment& values, int& segment) const
        {
            // A line with both a bad number and an unknown name thus reports the number.
            const std::int32_t value = m_fields.second().value();
            const std::string_view name = m_fields.first().text();
            // Stays -1 for a mark, which tells the caller that no segment was set.
            segment = -1;
            if (name.size() == 1) {
                const char letter = AsciiLower(name[0]);
                const auto found = std::find(SegmentLetters.begin(), SegmentLetters.end(), letter);
                if (found != SegmentLetters.end())
                    segment = static_cast<int>(found - SegmentLetters.begin());
            }
            if (segment < 0) {
                for (std::size_t m = 0; m < MarkCount; ++m) {
                    if (IsMarkName(name, MarkNames[m])) {
                        values.mark(m) = static_cast<std::uint8_t>(std::clamp(value, 0, 15));
                        return value;
                    }
                }
                throw FormatError("Unknown segment " + QuoteText(name));
            }
            // For 20 this stores 15 but returns 20; the difference is how the caller notices the
            // clamping.
            values[segment] = static_cast<std::uint8_t>(std::clamp(value, 0, 15));
            return value;
        }

    private:
        SplitFields<FieldStart, IntegerField> m_fields { '=' };
    };

    void ApplyAssignment(
        LineReader& reader, Assignment& values, std::vector<ClampedBit>* clamped = nullptr)
    {
        // Checked before anything is changed, so a file of another kind leaves values untouched.
        // An error in a later line leaves the lines before it applied.
        ReadSignature(reader, AssignmentSignature);
        // The file describes a board: without a line for a mark, it has none.
        values.point = NotExported;
        values.comma = NotExported;
        while (!reader.atEnd()) {
            AssignmentLine line;
            reader.readLine([&line](std::string_view piece) { line.feed(piece); });
            if (!line.hasEquals())
                continue;
            int segment = -1;
            const std::int32_t value
                = AtLine(reader, [&] { return line.applyTo(values, segment); });
            // Only segments are reported; a clamped mark goes unrecorded.
            if (clamped && segment >= 0 && value != values[segment])
                clamped->push_back({ segment, value, reader.lineNumber() });
        }
    }

} // namespace

// The first line that starts with the label, in exactly this case, wins. Trimming also drops the
// CR of a CR LF end; without such a line the name is empty.
std::string AssignmentBoardName(std::string_view bytes)
{
    constexpr std::string_view Label = "Board:";
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (line.starts_with(Label))
            return std::string(TrimControl(line.substr(Label.size())));
        // A last line without LF must use up all bytes: npos + 1 wraps to 0, and the loop would
        // never end.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return {};
}

void ApplyAssignmentFile(std::string_view bytes, Assignment& values)
{
    LineReader reader(bytes);
    ApplyAssignment(reader, values);
}

void WriteAssignmentFile(const std::filesystem::path& path, const Assignment& assignment)
{
    FileOps ops;
    WriteAssignmentFile(path, assignment, ops);
}

void WriteAssignmentFile(
    const std::filesystem::path& path, const Assignment& assignment, FileOps& ops)
{
    WriteFileAtomically(path, FormatAssignmentFile(assignment), ops);
}

void ReadAssignmentFile(const std::filesystem::path& path, Assignment& values)
{
    FileReader file(path);
    // The reader keeps a pointer to file and fetches pieces on demand, so file must outlive it.
    LineReader reader(file);
    ApplyAssignment(reader, values);
}

void ReadAssignmentFile(
    const std::filesystem::path& path, Assignment& values, std::vector<ClampedBit>& clamped)
{
    FileReader file(path);
    LineReader reader(file);
    // Entries are appended; what clamped already holds stays.
    ApplyAssignment(reader, values, &clamped);
}

} // namespace vexil
