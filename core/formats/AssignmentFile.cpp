#include "formats/AssignmentFile.h"

#include "Errors.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/TextLines.h"

#include <algorithm>
#include <bit>

namespace vexil {

// A part's index is its bit in the segment word: the marks follow the letters.
static_assert(PointBit == SegmentCount && CommaBit == SegmentCount + 1);

std::uint16_t MapSegmentWord(std::uint16_t word, const Assignment& assignment)
{
    std::uint16_t result = 0;
    for (int i = 0; i < SegmentCount; ++i) {
        if ((word & SegmentMasks[i]) == SegmentMasks[i])
            result |= static_cast<std::uint16_t>(1u << (assignment[i] & 0x0F));
    }
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if ((word & MarkMasks[m]) && IsExportedBit(assignment.mark(m)))
            result |= static_cast<std::uint16_t>(1u << assignment.mark(m));
    }
    return result;
}

SegmentWordMapper::SegmentWordMapper(const Assignment& assignment)
{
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
        const std::uint8_t bit = assignment[segment];
        if (bit < m_segmentsOfBit.size())
            m_segmentsOfBit[bit] |= SegmentMasks[segment];
    }
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if (IsExportedBit(assignment.mark(m)))
            m_segmentsOfBit[assignment.mark(m)] |= MarkMasks[m];
    }
    for (std::size_t bit = 0; bit < m_segmentsOfBit.size(); ++bit) {
        if (m_segmentsOfBit[bit] == 0)
            m_unused |= static_cast<std::uint16_t>(1u << bit);
    }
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
    for (std::size_t m = 0; m < MarkCount; ++m) {
        if (!IsExportedBit(assignment.mark(m)))
            continue;
        bytes += MarkNames[m];
        bytes += '=';
        AppendLine(bytes, std::to_string(assignment.mark(m)));
    }
    return bytes;
}

std::uint8_t& BitOfPart(Assignment& assignment, int part)
{
    return part < SegmentCount ? assignment[static_cast<std::size_t>(part)]
                               : assignment.mark(static_cast<std::size_t>(part - SegmentCount));
}

std::uint8_t BitOfPart(const Assignment& assignment, int part)
{
    return part < SegmentCount ? assignment[static_cast<std::size_t>(part)]
                               : assignment.mark(static_cast<std::size_t>(part - SegmentCount));
}

std::string AssignmentPartName(int part)
{
    if (part < SegmentCount)
        return std::string(1, SegmentLetters[static_cast<std::size_t>(part)]);
    return std::string(MarkNames[static_cast<std::size_t>(part - SegmentCount)]);
}

namespace {

    // The part a name stands for: a segment's letter (0..13) or a mark's name
    // (SegmentCount + its index), in either case; -1 for none.
    int PartOfName(std::string_view name)
    {
        if (name.size() == 1) {
            const char letter = AsciiLower(name[0]);
            const auto found = std::find(SegmentLetters.begin(), SegmentLetters.end(), letter);
            if (found != SegmentLetters.end())
                return static_cast<int>(found - SegmentLetters.begin());
        }
        for (std::size_t m = 0; m < MarkCount; ++m) {
            if (AsciiEqualIgnoringCase(name, MarkNames[m]))
                return SegmentCount + static_cast<int>(m);
        }
        return -1;
    }

    // One line taken in pieces: the name before the first "=", the value after it.
    class AssignmentLine {
    public:
        void feed(std::string_view piece) { m_fields.feed(piece); }
        bool hasEquals() const { return m_fields.separated(); }
        // The value is read before the name is looked at. Returns the value as
        // the file gives it; it is applied limited to 0..15.
        std::int32_t applyTo(Assignment& values, int& part) const
        {
            const std::int32_t value = m_fields.second().value();
            const std::string_view name = m_fields.first().text();
            part = PartOfName(name);
            if (part < 0)
                throw FormatError("Unknown segment " + QuoteText(name));
            BitOfPart(values, part) = static_cast<std::uint8_t>(std::clamp(value, 0, 15));
            return value;
        }

    private:
        SplitFields<FieldStart, IntegerField> m_fields { '=' };
    };

    void ApplyAssignment(
        LineReader& reader, Assignment& values, std::vector<ClampedBit>* clamped = nullptr)
    {
        ReadSignature(reader, AssignmentSignature);
        // A board file without a mark's line has no bit for it.
        values.point = NotExported;
        values.comma = NotExported;
        while (!reader.atEnd()) {
            AssignmentLine line;
            reader.readLine([&line](std::string_view piece) { line.feed(piece); });
            if (!line.hasEquals())
                continue;
            int part = -1;
            const std::int32_t value = AtLine(reader, [&] { return line.applyTo(values, part); });
            if (clamped && value != BitOfPart(values, part))
                clamped->push_back({ part, value, reader.lineNumber() });
        }
    }

} // namespace

std::string AssignmentBoardName(std::string_view bytes)
{
    constexpr std::string_view Label = "Board:";
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        if (line.starts_with(Label))
            return std::string(TrimControl(line.substr(Label.size())));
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
    LineReader reader(file);
    ApplyAssignment(reader, values);
}

void ReadAssignmentFile(
    const std::filesystem::path& path, Assignment& values, std::vector<ClampedBit>& clamped)
{
    FileReader file(path);
    LineReader reader(file);
    ApplyAssignment(reader, values, &clamped);
}

} // namespace vexil
