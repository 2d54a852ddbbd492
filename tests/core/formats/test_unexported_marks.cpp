// What an export says of the decimal points and commas its assignment drops.

#include "TestCharset.h"
#include "formats/UnexportedMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// Starts from the default assignment, which exports neither mark in the cases below, so that the
// decimal point alone becomes exported, on the output bit given.
Assignment WithPoint(std::uint8_t bit)
{
    Assignment assignment = DefaultAssignment;
    assignment.point = bit;
    return assignment;
}

// count entries of code 0x41 + i, each with the word given, after one without marks.
Charset Entries(std::size_t count, SegmentWord word)
{
    // The unmarked entry in front takes index 0, so the first marked one is entry 1. A message
    // that numbered only the marked entries would then differ from the expected text.
    std::vector<TCharEntry> entries { { 0x20, 0x0001 } };
    // The cast keeps the low 8 bits, so codes wrap and repeat in a long charset: i = 190 gives
    // 0xFF and i = 191 gives 0x00.
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back({ static_cast<std::uint8_t>(0x41 + i), word });
    return MakeCharset(entries);
}

} // namespace

// In an entry's word 0x4000 is the decimal point and 0x8000 the comma; the other 14 bits, 0x3FFF
// together, give no message. Entries are numbered from 0 in charset order.
TEST(UnexportedMarks, OneLineNamesTheEntriesAndTheMarksDropped)
{
    const std::string tail = " that the assignment does not export";
    // The mark is named for all entries together: one with a point and one with a comma read "a
    // decimal point or comma". A mark that is exported is left out, so 0xC000 counts as a comma
    // only once the point has a bit. Up to UnexportedMarkEntries::Listed entries, 20 here, are
    // listed one by one; the case of 1000 gives the count and the first entry instead.
    const struct {
        const char* name;
        Charset charset;
        Assignment assignment;
        std::string message;
    } cases[] = {
        { "nothing set", MakeCharset({ { 0x41, 0x3FFF } }), DefaultAssignment, "" },
        { "an empty charset", Charset {}, DefaultAssignment, "" },
        { "one point", MakeCharset({ { 0x20, 0 }, { 0x2E, 0x4000 } }), DefaultAssignment,
            "Entry 1 (code 0x2E) has a decimal point" + tail },
        { "commas", Entries(3, 0x8001), DefaultAssignment,
            "Entries 1, 2 and 3 (codes 0x41, 0x42 and 0x43) have a comma" + tail },
        { "a point and a comma", MakeCharset({ { 0x31, 0x4006 }, { 0x2C, 0x8000 } }),
            DefaultAssignment,
            "Entries 0 and 1 (codes 0x31 and 0x2C) have a decimal point or comma" + tail },
        // A board with the point exports it: only the comma is dropped.
        { "the point exported", MakeCharset({ { 0x2E, 0x4000 }, { 0x3B, 0xC000 } }), WithPoint(14),
            "Entry 1 (code 0x3B) has a comma" + tail },
        { "both exported", Entries(3, 0xC000),
            [] {
                // The marks go to bits other than their own 14 and 15, and the comma to bit 0,
                // which must count as an output like the others and not as "not exported".
                Assignment both = WithPoint(7);
                both.comma = 0;
                return both;
            }(),
            "" },
        { "as many as are listed", Entries(UnexportedMarkEntries::Listed, 0x4000),
            DefaultAssignment,
            "Entries 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 and 20 "
            "(codes 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, "
            "0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53 and 0x54) have a decimal point"
                + tail },
        { "more than are listed", Entries(1000, 0x8000), DefaultAssignment,
            "1000 entries have a comma" + tail + ", the first entry 1 (code 0x41)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnexportedMarksMessage(c.charset, c.assignment), c.message);
    }
}
