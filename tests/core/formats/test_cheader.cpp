#include "../../FaultyFileOps.h"
#include "CSourceTestSupport.h"
#include "Errors.h"
#include "TestCharset.h"
#include "TestFiles.h"
#include "formats/CSourceWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

// The guard comes from the header's file name: letters and digits in upper
// case, one '_' for each run of anything else, never a leading digit or '_'.
TEST(CHeaderWriter, IncludeGuardFromTheFileName)
{
    const struct {
        const char* file;
        const char* name;
        const char* guard;
    } cases[] = {
        { "font.h", "charset", "FONT_H" },
        { "font-table.h", "charset", "FONT_TABLE_H" },
        { "_my..font.hpp", "charset", "MY_FONT_HPP" },
        { "7seg.h", "charset", "VEXILPAD_7SEG_H" },
        { "-.-", "charset", "VEXILPAD_H" },
        // Never the name of the count or of an array, which it would empty.
        { "charset_count", "charset", "CHARSET_COUNT_INCLUDED" },
        { "font.h", "FONT_H", "FONT_H_INCLUDED" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CSourceSettings settings = Settings(efWordArray, true);
        settings.headerName = c.file;
        settings.arrayName = c.name;
        const std::vector<std::string> lines
            = Lines(WriteCHeader(MakeCharset({ { 0x41, 0x0477 } }), settings));
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[5], std::string("#ifndef ") + c.guard);
        EXPECT_EQ(lines[6], std::string("#define ") + c.guard);
        EXPECT_EQ(lines.back(), "#endif");
    }
}

TEST(CHeaderWriter, IncludeNameIsTheFileNameInPrintableAscii)
{
    EXPECT_EQ(HeaderIncludeName("build/gen/font-14 (v2).h"), "font-14 (v2).h");
    for (const char* refused : { "a\"b.h", "tab\t.h", "f\xc3\xb6nt.h", "dir/" }) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(HeaderIncludeName(refused), ConversionError);
    }
#ifdef _WIN32
    // There the backslash parts folders.
    EXPECT_EQ(HeaderIncludeName("gen\\font.h"), "font.h");
#else
    EXPECT_THROW(HeaderIncludeName("a\\b.h"), ConversionError);
#endif
    try {
        HeaderIncludeName("a\"b.h");
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(),
            "the header's file name 'a\"b.h' cannot stand in an #include line (printable ASCII "
            "without \" and \\ only)");
    }
}

TEST(CHeaderWriter, EmptyCharsetHasNoHeader)
{
    try {
        WriteCHeader(Charset {}, Settings(efByteArray, true));
        ADD_FAILURE() << "a header of arrays without entries";
    } catch (const VexilError& error) {
        EXPECT_EQ(error.what(), std::string(EmptyCharsetHeaderMessage));
    }
}

TEST(CHeaderWriter, BannerTellsAnExportsFilesFromOthers)
{
    CSourceSettings settings = Settings(efByteArray, true);
    settings.headerName = "font.h";
    const Charset charset = MakeCharset({ { 0x41, 0x0477 } });
    EXPECT_TRUE(BeginsWithExportBanner(WriteCHeader(charset, settings)));
    EXPECT_TRUE(BeginsWithExportBanner(WriteCSource(charset, settings)));
    EXPECT_FALSE(BeginsWithExportBanner("#ifndef FONT_H\n"));
    EXPECT_FALSE(BeginsWithExportBanner(""));
}

// Every step of writing the pair failing in turn: until the header has taken
// its place both old files stay; after it, in the source's last steps, the new
// header stands beside the old source (whose arrays then no longer match its
// declarations, which a compiler reports).
TEST(CHeaderWriter, FailedStepsLeaveTheOldSourceAndHeader)
{
    const TempDir dir;
    const Charset charset = MakeCharset({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });
    CSourceSettings settings = Settings(efByteArrayWithCode, true);
    settings.headerName = "font.h";
    FaultyFileOps ops;
    bool failed = true;
    for (int step = 0; failed; ++step) {
        SCOPED_TRACE(step);
        WriteBytes(dir / "font.c", "old source");
        WriteBytes(dir / "font.h", "old header");
        ops.reset(step);
        try {
            WriteCSourceFiles(dir / "font.c", dir / "font.h", charset, settings, ops);
            failed = false;
        } catch (const IoError&) {
        }
        EXPECT_EQ(dir.list(), (std::vector<std::string> { "font.c", "font.h" }));
        if (!failed) {
            EXPECT_EQ(ReadBytes(dir / "font.c"), WriteCSource(charset, settings));
            EXPECT_EQ(ReadBytes(dir / "font.h"), WriteCHeader(charset, settings));
            continue;
        }
        EXPECT_EQ(ReadBytes(dir / "font.c"), "old source");
        const auto renames = std::count(ops.calls.begin(), ops.calls.end(), "rename");
        const bool headerReplaced = renames == 2 || (renames == 1 && ops.failedKind != "rename");
        EXPECT_EQ(ReadBytes(dir / "font.h"),
            headerReplaced ? WriteCHeader(charset, settings) : "old header");
    }
}
