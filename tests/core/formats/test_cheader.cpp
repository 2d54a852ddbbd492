/*
 * Tests the export of a charset as a C header, and of source and header as a pair. The text tests
 * build headers in memory and look at the include guard, the name for the #include line, the
 * refusal of an empty charset and the banner that marks exported files. The file tests write the
 * pair through file operations that can be made to fail and that record their calls: either both
 * files are brought up to date or neither is touched, and a file whose bytes would not change is
 * left alone.
 */
#include "../../FaultyFileOps.h"
#include "CSourceTestSupport.h"
#include "Errors.h"
#include "TestCharset.h"
#include "TestFiles.h"
#include "formats/CSourceWriter.h"

#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

// The guard comes from the header's file name: letters and digits in upper
// case, one '_' for each run of anything else, never a leading digit or '_'.
TEST(CHeaderWriter, IncludeGuardFromTheFileName)
{
    // Each row is file name, array name, guard. In "_my..font.hpp" the leading '_' goes and the
    // two dots become one '_'; a leading digit gets a prefix, and "-.-", which leaves nothing,
    // becomes the prefix and H. "charset_count" would give CHARSET_COUNT, the macro for the count
    // of the array charset, so _INCLUDED is added.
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
    // The folder part is dropped before the check, so "dir/" below leaves an empty name and is
    // refused.
    EXPECT_EQ(HeaderIncludeName("build/gen/font-14 (v2).h"), "font-14 (v2).h");
    for (const char* refused : { "a\"b.h", "tab\t.h", "f\xc3\xb6nt.h", "dir/" }) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(HeaderIncludeName(refused), ConversionError);
    }
#ifdef _WIN32
    // There the backslash parts folders.
    EXPECT_EQ(HeaderIncludeName("gen\\font.h"), "font.h");
#else
    // Elsewhere a backslash is part of the name, and the name is refused for it.
    EXPECT_THROW(HeaderIncludeName("a\\b.h"), ConversionError);
#endif
    try {
        // The loop above has shown that this name throws; here the whole message counts, with the
        // name quoted.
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
    // The banner has to be recognised with either line end.
    settings.lfLineEnds = true;
    EXPECT_TRUE(BeginsWithExportBanner(WriteCHeader(charset, settings)));
    EXPECT_FALSE(BeginsWithExportBanner("#ifndef FONT_H\n"));
    EXPECT_FALSE(BeginsWithExportBanner(""));
}

// The pair as one: a fault at any step, the second rename's too, leaves both
// old files (or none where there were none), and nothing else beside them.
TEST(CHeaderWriter, FailedStepsLeaveTheOldSourceAndHeader)
{
    const Charset charset = MakeCharset({ { 0x41, 0x0477 }, { 0x01, 0x0440 } });
    CSourceSettings settings = Settings(efByteArrayWithCode, true);
    settings.headerName = "font.h";
    for (const bool oldFiles : { true, false }) {
        SCOPED_TRACE(oldFiles ? "old files" : "new files");
        const TempDir dir;
        FaultyFileOps ops;
        bool failed = true;
        int renameFaults = 0;
        // Fails file operation 0, then 1, and so on, until a run meets no fault; so each step is
        // covered without the test knowing how many there are.
        for (int step = 0; failed; ++step) {
            SCOPED_TRACE(step);
            // A step must not start from the files of the one before.
            std::filesystem::remove(dir / "font.c");
            std::filesystem::remove(dir / "font.h");
            if (oldFiles) {
                WriteBytes(dir / "font.c", "old source");
                WriteBytes(dir / "font.h", "old header");
            }
            ops.reset(step);
            try {
                WriteCSourceFiles(dir / "font.c", dir / "font.h", charset, settings, ops);
                failed = false;
            } catch (const IoError&) {
                // Adds 1 if the failed call was a rename, so that the count at the end proves both
                // renames were hit.
                renameFaults += ops.failedKind == "rename";
            }
            if (!failed) {
                EXPECT_EQ(dir.list(), (std::vector<std::string> { "font.c", "font.h" }));
                EXPECT_EQ(ReadBytes(dir / "font.c"), WriteCSource(charset, settings));
                EXPECT_EQ(ReadBytes(dir / "font.h"), WriteCHeader(charset, settings));
                continue;
            }
            if (!oldFiles) {
                // Holds also when the header's rename had succeeded and the source's failed: the
                // new header has to be taken away again.
                EXPECT_EQ(dir.list(), std::vector<std::string> {});
                continue;
            }
            EXPECT_EQ(dir.list(), (std::vector<std::string> { "font.c", "font.h" }));
            EXPECT_EQ(ReadBytes(dir / "font.c"), "old source");
            EXPECT_EQ(ReadBytes(dir / "font.h"), "old header");
        }
        // The header's rename and the source's, after the header's stood.
        EXPECT_EQ(renameFaults, 2);
    }
}

// Bytes equal to the old file's leave it untouched, its time too; the other
// file of the pair is still replaced.
TEST(CHeaderWriter, UnchangedFilesAreLeftAsTheyWere)
{
    const TempDir dir;
    const Charset charset = MakeCharset({ { 0x41, 0x0477 } });
    CSourceSettings settings = Settings(efWordArray, true);
    settings.headerName = "font.h";
    // The header already has the bytes the export will give; the source does not.
    WriteBytes(dir / "font.h", WriteCHeader(charset, settings));
    WriteBytes(dir / "font.c", "old source");
    // A day back, so that a rewrite shows in the time even where the file system keeps it in
    // coarse steps.
    const auto dayAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(dir / "font.h", dayAgo);
    std::filesystem::last_write_time(dir / "font.c", dayAgo);
    // As the file system keeps it (Windows in coarser steps).
    const auto longAgo = std::filesystem::last_write_time(dir / "font.h");
    FaultyFileOps ops;
    // With -1 no call fails; the object only records them.
    ops.reset(-1);
    WriteCSourceFiles(dir / "font.c", dir / "font.h", charset, settings, ops);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "font.h"), longAgo);
    EXPECT_NE(std::filesystem::last_write_time(dir / "font.c"), longAgo);
    EXPECT_EQ(ReadBytes(dir / "font.c"), WriteCSource(charset, settings));
    // The one rename is the source's; the header needed none.
    EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "rename"), 1);

    // Again: now neither changes. A longer old file is no match.
    std::filesystem::last_write_time(dir / "font.c", longAgo);
    WriteCSourceFiles(dir / "font.c", dir / "font.h", charset, settings, ops);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "font.c"), longAgo);
    // Begins with all the right bytes but is one longer, so a comparison up to the new length
    // alone would leave it as it is.
    WriteBytes(dir / "font.c", WriteCSource(charset, settings) + "x");
    WriteCSourceFile(dir / "font.c", charset, settings, ops);
    EXPECT_EQ(ReadBytes(dir / "font.c"), WriteCSource(charset, settings));
    EXPECT_EQ(dir.list(), (std::vector<std::string> { "font.c", "font.h" }));
}
