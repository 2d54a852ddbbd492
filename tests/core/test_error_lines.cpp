// The line of a file an error is about travels beside its text, so the
// editor's box keeps its words and the command line can say "FILE:LINE:".

#include "Check.h"
#include "Errors.h"
#include "TestFiles.h"
#include "formats/AssignmentFile.h"
#include "formats/CharsetFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexil;

namespace {

const std::string Head = "VexilCharsetFile_V1.0\r\n[START]\r\n";
const std::string SeaHead = "Vexil_SegmentAssignment_V1.0\r\n";

// One faulty file and the error expected from it. The message holds no line number, since that is
// compared on its own.
struct LineCase {
    const char* name;
    std::string bytes;
    std::size_t line; // 0: the error is about the file, not a line
    std::string message;
};

// Runs read on the bytes and expects a VexilError with the case's text and line. An exception of
// another type is not caught here and fails the whole test, so the cases after it do not run.
template <class Read> void ExpectLine(const LineCase& c, Read read)
{
    SCOPED_TRACE(c.name);
    try {
        read(c.bytes);
        ADD_FAILURE() << "no error";
    } catch (const VexilError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
        EXPECT_EQ(error.line, c.line);
    }
}

TEST(ErrorLines, ACharsetErrorCarriesTheNumberOfItsLine)
{
    const LineCase cases[] = {
        { "after written lines", Head + "0x41, 0x0001\r\n0x42, 0x0002\r\n0x4G, 1\r\n[END]\r\n", 5,
            "'0x4G' is not a valid integer value" },
        { "after LF lines", "VexilCharsetFile_V1.0\n[START]\n0x41, 0x0001\n0x42, 0x0002\nx, 1\n", 5,
            "'x' is not a valid integer value" },
        { "after skipped lines",
            "VexilCharsetFile_V1.0\r\nnote\r\n\r\n[START]\r\n;\r\n\r\n 65, 1\r\n"
            "66\r\n[END]\r\n",
            8, "'' is not a valid integer value" },
        { "a lone CR is no line end", Head + "0x41, 1\r\r\n0x42,\r2\r\n0x43, q\r\n", 5,
            "'q' is not a valid integer value" },
        { "the signature", "VexilCharsetFile_V2.0\r\n", 0, "Wrong file format" },
        { "the end missing", Head + "0x41, 1\r\n", 0, "Unexpected end of file" },
    };
    for (const LineCase& c : cases) {
        ExpectLine(c, [](const std::string& bytes) {
            Charset charset;
            ParseCharsetFile(bytes, charset);
        });
    }
}

TEST(ErrorLines, AnAssignmentErrorCarriesTheNumberOfItsLine)
{
    const LineCase cases[] = {
        { "bad value", SeaHead + "a=1\r\n\r\nno equals\r\nb=zz\r\n", 5,
            "'zz' is not a valid integer value" },
        { "unknown segment", SeaHead + "a=1\nx=2\n", 3, "Unknown segment 'x'" },
        { "the signature", "Vexil_SegmentAssignment\r\na=1\r\n", 0, "Wrong file format" },
    };
    for (const LineCase& c : cases) {
        ExpectLine(c, [](const std::string& bytes) {
            Assignment values = DefaultAssignment;
            ApplyAssignmentFile(bytes, values);
        });
    }
}

TEST(ErrorLines, CheckNamesEachClampedBitWithItsFileAndLine)
{
    const test::TempDir dir;
    test::WriteBytes(
        dir / "board.sea", SeaHead + "a=16\r\nb=-1\r\nc=2\r\nb=0x20\r\nb=1\r\ndp=40\r\n");
    // This name is what the messages begin with, so they show "board.sea" without the temporary
    // directory the file is read from.
    CheckedAssignment assignment;
    assignment.fileName = "board.sea";
    ReadAssignmentFile(dir / "board.sea", assignment.bits, assignment.clamped);
    // The file's last word holds: b is back on bit 1, yet each clamp is named.
    Assignment expected { 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    expected.point = 15;
    EXPECT_EQ(assignment.bits, expected);

    // One entry for each code from 0x21 to 0x7E. The expected list has no message about the
    // charset itself, so one caused by these entries would fail the comparison.
    Charset charset;
    for (int code = 0x21; code <= 0x7E; ++code)
        charset.append({ static_cast<std::uint8_t>(code), 1 });
    // The whole list is compared, order included: first the shared bit, then the clamps in file
    // order. The sharing comes from clamping, as 16 for a and 40 for dp both end on bit 15.
    EXPECT_EQ(CheckCharset(charset, assignment, true),
        (std::vector<std::string> {
            "segments a, dp share output bit 15",
            "board.sea:2: segment a has bit 16, outside 0 to 15, read as bit 15",
            "board.sea:3: segment b has bit -1, outside 0 to 15, read as bit 0",
            "board.sea:5: segment b has bit 32, outside 0 to 15, read as bit 15",
            "board.sea:7: dp has bit 40, outside 0 to 15, read as bit 15",
        }));

    // Read without asking for them, the file gives the same bits.
    Assignment plain = DefaultAssignment;
    // The same file through the call without the list of clamps: leaving it out must change
    // neither the clamping nor the resulting bits.
    ReadAssignmentFile(dir / "board.sea", plain);
    EXPECT_EQ(plain, assignment.bits);
}

} // namespace
