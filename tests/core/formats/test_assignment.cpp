#include "../../SampleFiles.h"
#include "Errors.h"
#include "TestFiles.h"
#include "file/FileAccess.h"
#include "formats/AssignmentFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace vexil;
using namespace vexil::test;

namespace {

const std::string Header = "Vexil_SegmentAssignment_V1.0\r\n";

const std::string& DefaultFile = DefaultAssignmentText;

// Values to start from that differ from the default in every place.
// Longer than any piece the reader takes at once.
constexpr std::size_t LongLine = 100000;
const std::string Ellipsis = "\xE2\x80\xA6";

constexpr Assignment Start = { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 };

constexpr Assignment Reversed = { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 };

Assignment With(Assignment values, int segment, int bit)
{
    values[segment] = static_cast<std::uint8_t>(bit);
    return values;
}

Assignment WithMarks(Assignment values, std::uint8_t point, std::uint8_t comma)
{
    values.point = point;
    values.comma = comma;
    return values;
}

// The HT16K33 backpack's wiring, its decimal point on bit 14.
const Assignment Backpack
    = WithMarks({ 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 13, 12, 11 }, 14, NotExported);
// A board with the point among the segments' bits and the comma on the top bit.
const Assignment PointInside = WithMarks({ 0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 8, 12, 13, 14 }, 7, 15);

struct ApplyCase {
    const char* name;
    std::string bytes;
    Assignment expected; // also after a failure
    Fails fails = Fails::No;
    std::string message = {};
};

} // namespace

TEST(Assignment, MapSegmentWord)
{
    struct Case {
        Assignment assignment;
        std::uint16_t word;
        std::uint16_t mapped;
    };
    Assignment allOnZero {};
    Assignment allOnFifteen {};
    allOnFifteen.fill(15);
    const Assignment shared = With(With(DefaultAssignment, 10, 6), 11, 6); // m, n on g's bit

    const Case cases[] = {
        { DefaultAssignment, 0x0477, 0x0477 },
        { DefaultAssignment, 0x3FFF, 0x3FFF },
        { DefaultAssignment, 0xC001, 0x0001 }, // bits 14 and 15 dropped
        { DefaultAssignment, 0xC000, 0x0000 },
        { Reversed, 0x0477, 0xEE20 },
        { Reversed, 0x3FFF, 0xFFFC },
        { allOnZero, 0x0000, 0x0000 },
        { allOnZero, 0x2000, 0x0001 },
        { allOnZero, 0x3FFF, 0x0001 },
        { allOnZero, 0x8000, 0x0000 },
        { allOnFifteen, 0x0010, 0x8000 },
        { shared, 0x0400, 0x0040 },
        { shared, 0x0C40, 0x0040 },
        { shared, 0x0C00 | 0x0001, 0x0041 },
        // A mark with a bit sets it; one without is dropped.
        { Backpack, 0x4000, 0x4000 },
        { Backpack, 0xC000, 0x4000 },
        { Backpack, 0x4400, 0x4080 },
        { PointInside, 0x4000, 0x0080 },
        { PointInside, 0x8001, 0x8001 },
        { PointInside, 0xFFFF, 0xFFFF },
        { WithMarks(DefaultAssignment, 0, 0), 0xC000, 0x0001 }, // both on a's bit
        { WithMarks(DefaultAssignment, NotExported, 3), 0xC000, 0x0008 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapSegmentWord(c.word, c.assignment), c.mapped) << std::hex << c.word;
}

// The writer's byte tables must give MapSegmentWord's result for every word.
TEST(Assignment, SegmentWordMapperAgreesForEveryWord)
{
    Assignment allOnFifteen {};
    allOnFifteen.fill(15);
    const Assignment shared = With(With(DefaultAssignment, 10, 6), 11, 6);
    for (const Assignment& assignment :
        { DefaultAssignment, Reversed, allOnFifteen, shared, Backpack, PointInside }) {
        const SegmentWordMapper map(assignment);
        for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
            const auto w = static_cast<std::uint16_t>(word);
            ASSERT_EQ(map(w), MapSegmentWord(w, assignment)) << std::hex << word;
        }
    }
}

// Reading an output word back: each bit lights every segment that takes it.
TEST(Assignment, ReverseSegmentMapperUndoesTheMapping)
{
    // Without shared bits the way back is exact for every segment word, and
    // for the marks that are exported.
    const struct {
        Assignment assignment;
        std::uint16_t exact; // the bits that come back
        std::uint16_t unused;
    } exact[] = {
        { DefaultAssignment, 0x3FFF, 0xC000 },
        { Reversed, 0x3FFF, 0x0003 },
        { Backpack, 0x7FFF, 0x8000 },
        { PointInside, 0xFFFF, 0x0000 },
    };
    for (const auto& c : exact) {
        const SegmentWordMapper forward(c.assignment);
        const ReverseSegmentMapper back(c.assignment);
        for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
            const auto w = static_cast<std::uint16_t>(word & c.exact);
            ASSERT_EQ(back(forward(w)), w) << std::hex << word;
        }
        EXPECT_EQ(back.unusedBits(), c.unused);
    }
    // The point on bit 7 comes back as bit 14; the table's bit 14 is r's.
    EXPECT_EQ(ReverseSegmentMapper(PointInside)(0x0080), 0x4000);
    EXPECT_EQ(ReverseSegmentMapper(PointInside)(0x4000), 0x2000);
    // A mark sharing a segment's bit lights with it.
    EXPECT_EQ(ReverseSegmentMapper(WithMarks(DefaultAssignment, 0, NotExported))(0x0001), 0x4001);

    // m and n on g's bit: bit 6 lights all three, bits 10 and 11 nothing.
    const ReverseSegmentMapper shared(With(With(DefaultAssignment, 10, 6), 11, 6));
    EXPECT_EQ(shared.segmentsOfBit(6), 0x0C40);
    EXPECT_EQ(shared.segmentsOfBit(0), 0x0001);
    EXPECT_EQ(shared.segmentsOfBit(10), 0);
    EXPECT_EQ(shared.unusedBits(), 0xCC00);
    EXPECT_EQ(shared(0x0040), 0x0C40);
    EXPECT_EQ(shared(0x0C01), 0x0001);
    EXPECT_EQ(shared(0x8041), 0x0C41);
    // High byte and low byte are looked up apart: a bit of each at once.
    EXPECT_EQ(ReverseSegmentMapper(Reversed)(0x8004), 0x2001);
}

TEST(Assignment, FormatsTheDefaultAsFifteenLines)
{
    EXPECT_EQ(FormatAssignmentFile(DefaultAssignment), DefaultFile);
    EXPECT_EQ(FormatAssignmentFile(Reversed),
        Header
            + "a=15\r\nb=14\r\nc=13\r\nd=12\r\ne=11\r\nf=10\r\ng=9\r\nh=8\r\nj=7\r\nk=6\r\nm=5\r\n"
              "n=4\r\np=3\r\nr=2\r\n");
    // The marks' lines follow the letters, each only where it is exported.
    EXPECT_EQ(FormatAssignmentFile(WithMarks(DefaultAssignment, 14, NotExported)),
        DefaultFile + "dp=14\r\n");
    EXPECT_EQ(FormatAssignmentFile(WithMarks(DefaultAssignment, NotExported, 0)),
        DefaultFile + "comma=0\r\n");
    EXPECT_TRUE(FormatAssignmentFile(PointInside).ends_with("\r\nr=14\r\ndp=7\r\ncomma=15\r\n"));
}

TEST(Assignment, ApplyCases)
{
    const ApplyCase cases[] = {
        { "the writer's own file", DefaultFile, DefaultAssignment },
        { "header only", Header, Start },
        { "header only, without line end", "Vexil_SegmentAssignment_V1.0", Start },
        { "reverse order, blanks around =, LF line ends",
            "Vexil_SegmentAssignment_V1.0\nr = 13\np = 12\nn = 11\nm = 10\nk = 9\nj = 8\n"
            "h = 7\ng = 6\nf = 5\ne = 4\nd = 3\nc = 2\nb = 1\na = 0\n",
            DefaultAssignment },
        { "upper-case names and tabs", Header + "A=3\r\n\tR\t=\t4\t\r\n",
            With(With(Start, 0, 3), 13, 4) },
        { "A = 0x0F", Header + "A = 0x0F\r\n", With(Start, 0, 15) },
        { "a=$F", Header + "a=$F\r\n", With(Start, 0, 15) },
        { "a=15", Header + "a=15\r\n", With(Start, 0, 15) },
        { "a=20 is limited", Header + "a=20\r\n", With(Start, 0, 15) },
        { "a=-3 is limited", Header + "a=-3\r\n", With(Start, 0, 0) },
        { "a=$FFFFFFFF is -1", Header + "a=$FFFFFFFF\r\n", With(Start, 0, 0) },
        { "the later line wins", Header + "a=3\r\nb=7\r\na=9\r\n", With(With(Start, 0, 9), 1, 7) },
        { "marks by name", Header + "dp=14\r\ncomma=3\r\n", WithMarks(Start, 14, 3) },
        { "marks in either case, blanks around", Header + " DP = 0x7\r\n\tComma\t=\t$F\r\n",
            WithMarks(Start, 7, 15) },
        { "a mark's bit is limited", Header + "dp=20\r\ncomma=-1\r\n", WithMarks(Start, 15, 0) },
        { "a mark's name and no more", Header + "dp2=1\r\n", Start, Fails::Format,
            "Unknown segment 'dp2'" },
        { "bad mark value after good lines", Header + "dp=14\r\ncomma=x\r\n",
            WithMarks(Start, 14, NotExported), Fails::Conversion,
            "'x' is not a valid integer value" },
        { "lines without = are skipped", Header + "garbage\r\n\r\n; a note\r\nk=1\r\n",
            With(Start, 9, 1) },
        { "header with trailing blank", "Vexil_SegmentAssignment_V1.0 \r\na=1\r\n", Start,
            Fails::Format, "Wrong file format" },
        { "header in other case", "VEXIL_SEGMENTASSIGNMENT_V1.0\r\na=1\r\n", Start, Fails::Format,
            "Wrong file format" },
        { "empty file", "", Start, Fails::Format, "Wrong file format" },
        { "unknown name", Header + "a=3\r\n x =1\r\nb=4\r\n", With(Start, 0, 3), Fails::Format,
            "Unknown segment 'x'" },
        { "unused letter i in upper case", Header + "I=1\r\n", Start, Fails::Format,
            "Unknown segment 'I'" },
        { "empty name", Header + "=1\r\n", Start, Fails::Format, "Unknown segment ''" },
        { "bad value after good lines", Header + "a=3\r\nb=4\r\nc=zz\r\nd=6\r\n",
            With(With(Start, 0, 3), 1, 4), Fails::Conversion, "'zz' is not a valid integer value" },
        { "value split at the first =", Header + "a==3\r\n", Start, Fails::Conversion,
            "'=3' is not a valid integer value" },
        { "empty value", Header + "a=\r\n", Start, Fails::Conversion,
            "'' is not a valid integer value" },
        { "value read before the name", Header + "zz=abc\r\n", Start, Fails::Conversion,
            "'abc' is not a valid integer value" },

        // Long lines: read with bounded memory, with the results of short ones.
        { "long line without =", Header + std::string(LongLine, 'g') + "\r\nk=1\r\n",
            With(Start, 9, 1) },
        { "blanks and NULs around name and value",
            Header + std::string(LongLine, ' ') + "k" + std::string(LongLine, '\0') + "="
                + std::string(LongLine, '\t') + "0x" + std::string(LongLine, '0') + "1"
                + std::string(LongLine, '\0') + "\r\n",
            With(Start, 9, 1) },
        { "long bad value quoted in part", Header + "a=" + std::string(LongLine, '7') + "x\r\n",
            Start, Fails::Conversion,
            "'" + std::string(40, '7') + Ellipsis + "' is not a valid integer value" },
        { "long name quoted in part", Header + std::string(LongLine, 'n') + "=1\r\n", Start,
            Fails::Format, "Unknown segment '" + std::string(40, 'n') + Ellipsis + "'" },
        { "control characters in the name escaped", Header + std::string("a\0b=1\r\n", 7), Start,
            Fails::Format, "Unknown segment 'a\\x00b'" },
        { "Windows-1252 name", Header + "\xE4=1\r\n", Start, Fails::Format,
            "Unknown segment '\xC3\xA4'" },
        { "UTF-8 name", Header + "\xC3\xA4=1\r\n", Start, Fails::Format,
            "Unknown segment '\xC3\xA4'" },
        { "long first line", "Vexil_SegmentAssignment_V1.0" + std::string(LongLine, 'x'), Start,
            Fails::Format, "Wrong file format" },
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Assignment values = Start;
        ExpectOutcome(c.fails, c.message, [&] { ApplyAssignmentFile(c.bytes, values); });
        EXPECT_EQ(values, c.expected);
    }
}

// A file describes a board: without a mark's line the board has no bit for
// it, whatever the values held before. A file that is none changes nothing.
TEST(Assignment, AFileWithoutAMarksLineLeavesItNotExported)
{
    Assignment values = WithMarks(Start, 3, 4);
    ApplyAssignmentFile(Header + "a=1\r\ndp=9\r\n", values);
    EXPECT_EQ(values, WithMarks(With(Start, 0, 1), 9, NotExported));

    values = WithMarks(Start, 3, 4);
    EXPECT_THROW(ApplyAssignmentFile("a=1\r\n", values), FormatError);
    EXPECT_EQ(values, WithMarks(Start, 3, 4));

    // The writer's form reads back as it was, with and without marks.
    for (const Assignment& written : { DefaultAssignment, Backpack, PointInside }) {
        Assignment read = WithMarks(Start, 1, 2);
        ApplyAssignmentFile(FormatAssignmentFile(written), read);
        EXPECT_EQ(read, written);
    }
}

TEST(Assignment, FileRoundTripInTheWritersForm)
{
    TempDir dir;
    const auto path = dir / "a.sea";
    WriteBytes(path, Header + "R = 2\r\nA=0x0F\r\nb=$e\r\n");
    Assignment values = Reversed;
    values[0] = 0;
    values[1] = 0;
    values[13] = 0;
    ReadAssignmentFile(path, values);
    EXPECT_EQ(values, Reversed);

    WriteAssignmentFile(path, values);
    EXPECT_EQ(ReadBytes(path), FormatAssignmentFile(Reversed));

    const auto missing = dir / "missing.sea";
    ExpectMissingFileError(missing, [&] { ReadAssignmentFile(missing, values); });
    EXPECT_EQ(values, Reversed);
}

// A preset names its board on a line that every reader skips.
TEST(Assignment, BoardNameOfAPreset)
{
    const struct {
        std::string bytes;
        std::string name;
    } cases[] = {
        { Header + "Board: HT16K33 backpack\r\na=3\r\n", "HT16K33 backpack" },
        { Header + "a=3\nBoard:\tWide  name \t\nBoard: second\n", "Wide  name" },
        { Header + "a=3\r\n", "" },
        { Header + "board: lower case\r\n", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssignmentBoardName(c.bytes), c.name) << c.bytes;
    Assignment named = DefaultAssignment;
    ApplyAssignmentFile(Header + "Board: x\r\na=3\r\n", named);
    Assignment plain = DefaultAssignment;
    ApplyAssignmentFile(Header + "a=3\r\n", plain);
    EXPECT_EQ(named, plain);
}

TEST(Assignment, EndlessAndLongFiles)
{
    Assignment values = Start;
    try {
        ReadAssignmentFile("/dev/zero", values);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "Wrong file format");
    }
    EXPECT_EQ(values, Start);

    // Read as a stream, with lines across its pieces.
    TempDir dir;
    const auto path = dir / "long.sea";
    WriteBytes(path,
        Header + ";" + std::string(3 * LongLine, 'x') + "\r\nb =" + std::string(LongLine, ' ')
            + "0x" + std::string(LongLine, '0') + "7\r\n");
    ReadAssignmentFile(path, values);
    EXPECT_EQ(values, With(Start, 1, 7));
}
