// Fuzz target for the C table import. The first two bytes choose the settings
// (layout, byte order, assignment, first code, the size of the pieces the file
// arrives in); the rest is the file. Reading in small pieces must give the
// same result as reading at once, and every error carries a message and, when
// it is about the text, a place in it. A charset that was read must survive a
// round trip in every layout and byte order: written by the C writer and read
// again under the same settings, it gives the same entries. A layout without
// codes carries the codes only when they count up from the first; otherwise
// the segment words are compared.

#include "../tests/PieceSource.h"
#include "Errors.h"
#include "FuzzCheck.h"
#include "cimport/CArrayList.h"
#include "cimport/CTableImport.h"
#include "formats/CSourceWriter.h"
#include "formats/UnexportedMarks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vexil::test::PieceSource;

// One that shares bits, one that puts the point and the comma on bits 0 and 1,
// the default and the HT16K33 backpack's, its point on bit 14.
constexpr vexil::Assignment Assignments[4] = {
    { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 6, 6 } },
    { { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 }, 0, 1 },
    vexil::DefaultAssignment,
    { { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 }, 14 },
};

struct Outcome {
    vexil::CTableImport result;
    std::string error;
    std::size_t line = 0;
    std::size_t column = 0;
};

Outcome Import(std::string_view text, const vexil::CTableSettings& settings, std::size_t piece)
{
    Outcome outcome;
    PieceSource source(text, piece);
    try {
        outcome.result = vexil::ImportCTable(source, settings);
    } catch (const vexil::VexilError& error) {
        outcome.error = error.what();
        outcome.line = error.line;
        outcome.column = error.column;
        Check(!outcome.error.empty(), "error without a message");
        Check((outcome.line == 0) == (outcome.column == 0), "a line without a column");
    }
    return outcome;
}

bool HasCodes(vexil::TExportFormat format)
{
    return format == vexil::efByteArrayWithCode || format == vexil::efCodeAndDataArrays;
}

void CheckRoundTrip(const vexil::Charset& charset, const vexil::Assignment& assignment)
{
    const auto& entries = charset.entries();
    bool codesInARow = true;
    for (std::size_t i = 1; i < entries.size() && codesInARow; ++i)
        codesInARow = entries[i].Code == entries[0].Code + i;
    const std::uint32_t firstCode = entries.empty() ? 0 : entries[0].Code;
    // The marks that the assignment exports come back; the others are dropped.
    const auto kept = static_cast<vexil::SegmentWord>(vexil::AllSegments
        | (vexil::AllMarks & ~vexil::UnexportedMarks(vexil::AllMarks, assignment)));
    for (int layout = 0; layout < 4; ++layout) {
        const auto format = static_cast<vexil::TExportFormat>(layout);
        // Codes past 0xFF cannot count on from the first.
        if (!HasCodes(format) && firstCode + entries.size() > 256)
            continue;
        for (const bool highFirst : { true, false }) {
            vexil::CSourceSettings write;
            write.format = format;
            write.highByteFirst = highFirst;
            write.arrayName = "font";
            write.assignment = assignment;
            const std::string text = vexil::WriteCSource(charset, write);

            vexil::CTableSettings read;
            read.format = format;
            read.highByteFirst = highFirst;
            read.arrays = { { "", firstCode } };
            read.assignment = assignment;
            const Outcome again = Import(text, read, 4096);
            if (!again.error.empty()) {
                std::fprintf(stderr, "the export does not read back: %s\n", again.error.c_str());
                std::abort();
            }
            const auto& back = again.result.charset.entries();
            Check(back.size() == entries.size(), "other number of entries after the round trip");
            for (std::size_t i = 0; i < entries.size(); ++i) {
                Check(back[i].Data == (entries[i].Data & kept),
                    "other segment word after the round trip");
                Check(back[i].Code == entries[i].Code || (!HasCodes(format) && !codesInARow),
                    "other code after the round trip");
            }
            Check(again.result.notes.empty() == !entries.empty(),
                "notes on an export read back, or none on an empty one");
        }
    }
}

// The names of bits 0 to 15, each defined in another way, and the table of
// the charset's entries as structs of code and OR-ed names.
std::string NamedTable(const vexil::Charset& charset)
{
    std::string text = "#ifndef FONT_H\n#define FONT_H\n";
    for (int bit = 0; bit < 5; ++bit)
        text += "#define SEG_" + std::to_string(bit) + " (1u << " + std::to_string(bit) + ")\n";
    text += "static const uint16_t SEG_5 = (1 << 5);\nconst uint16_t SEG_6 = 0x40;\n"
            "constexpr auto SEG_7 = 0x80u;\nconst unsigned int SEG_8 = 0400;\n"
            "constexpr uint16_t SEG_9 = 0b10'0000'0000;\n";
    text += "enum class Upper : uint16_t { SEG_10 = 1 << 10, SEG_11 = SEG_10 * 2 };\n"
            "enum { SEG_12 = 0x1000, SEG_12_NEXT, SEG_13 = (SEG_12_NEXT - 1) << 1 };\n"
            "#define SEG_14 ((uint16_t)~0xBFFF)\n#define SEG_15 (B10000000 << 8)\n"
            "struct glyph { uint8_t code; uint16_t segments; };\n"
            "const struct glyph font[] PROGMEM = {\n";
    for (const vexil::TCharEntry& entry : charset.entries()) {
        text += "    { " + std::to_string(entry.Code) + ", ";
        std::string word;
        for (int bit = 0; bit < 16; ++bit) {
            if (!(entry.Data & (1u << bit)))
                continue;
            if (!word.empty())
                word += " | ";
            const std::string name = "SEG_" + std::to_string(bit);
            word += bit == 10 || bit == 11 ? "static_cast<uint16_t>(Upper::" + name + ")" : name;
        }
        text += (word.empty() ? "0" : word) + " },\n";
    }
    return text + "};\n#endif\n";
}

void CheckNamedTable(const vexil::Charset& charset)
{
    vexil::CTableSettings read;
    read.format = vexil::efByteArrayWithCode;
    const Outcome again = Import(NamedTable(charset), read, 4096);
    if (!again.error.empty()) {
        std::fprintf(stderr, "the named table does not read back: %zu:%zu: %s\n", again.line,
            again.column, again.error.c_str());
        std::abort();
    }
    const auto& back = again.result.charset.entries();
    Check(back.size() == charset.size(), "other number of entries from the named table");
    for (std::size_t i = 0; i < back.size(); ++i) {
        Check(back[i].Code == charset[i].Code, "other code from the named table");
        Check(back[i].Data == (charset[i].Data & vexil::AllSegments),
            "other segment word from the named table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    vexil::CTableSettings settings;
    settings.format = static_cast<vexil::TExportFormat>(data[0] & 3);
    settings.highByteFirst = (data[0] & 4) == 0;
    settings.assignment = Assignments[(data[0] >> 3) & 3];
    settings.arrays = { { (data[0] & 0x20) ? "font" : "", data[1] } };
    const std::size_t piece = 1 + (data[0] >> 6) * 3;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const Outcome whole = Import(text, settings, text.size() + 1);
    const Outcome pieces = Import(text, settings, piece);
    Check(whole.error == pieces.error && whole.line == pieces.line && whole.column == pieces.column,
        "pieces give another error than the whole");
    Check(whole.result.charset.entries() == pieces.result.charset.entries()
            && whole.result.notes == pieces.result.notes,
        "pieces give other entries than the whole");

    // Listing the arrays throws nothing, whatever the text.
    PieceSource source(text, piece);
    vexil::ListCArrays(source);
    if (!whole.error.empty())
        return 0;
    for (const vexil::TCharEntry& entry : whole.result.charset.entries())
        Check((entry.Data & ~vexil::AllSegments) == 0, "a bit of no segment kept");
    // The round trip needs an assignment in which no two segments share a bit.
    CheckRoundTrip(whole.result.charset, Assignments[1 + ((data[0] >> 3) & 1)]);
    CheckNamedTable(whole.result.charset);
    return 0;
}
