// Tables as real libraries lay them out, each with the charset it must give:
// list-initialisation, the AVR split, a kernel-style map of rows through
// macros into a struct's member, a driver inside its configuration, letters
// and digits from their own first codes, and the kernel's own header where
// the machine has it.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/CArrayList.h"
#include "cimport/CTableImport.h"
#include "formats/AssignmentFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace vexil;

namespace {

const std::filesystem::path Data = std::filesystem::path(VEXIL_TEST_DATA_DIR) / "cimport";

using Entries = std::vector<TCharEntry>;

CTableSettings Words(std::vector<CTableArray> arrays = {})
{
    CTableSettings settings;
    settings.format = efWordArray;
    settings.arrays = std::move(arrays);
    return settings;
}

Assignment KernelOrder()
{
    Assignment assignment = DefaultAssignment;
    ReadAssignmentFile(Data / "linux-map-to-14segment.sea", assignment);
    return assignment;
}

std::vector<std::string> Offered(
    const std::filesystem::path& path, TExportFormat format, const CTableSettings& settings)
{
    const CArrayList list = ListCArrays(path, PreprocessorSettingsOf(settings));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.choiceCount(format); ++i)
        names.emplace_back(list.choice(format, i));
    return names;
}

} // namespace

TEST(CTableFixtures, ListInitialisationWithoutAnEqualsSign)
{
    const CTableImport result
        = ImportCTable(Data / "alphanumeric_listinit.h", Words({ { "", 0x20 } }));
    EXPECT_EQ(result.charset.entries(),
        (Entries { { 0x20, 0x0000 }, { 0x21, 0x0006 }, { 0x22, 0x0220 }, { 0x23, 0x12CE } }));
    EXPECT_EQ(Offered(Data / "alphanumeric_listinit.h", efWordArray, Words()),
        std::vector<std::string> { "alphanumeric_segs" });
}

TEST(CTableFixtures, TheAvrSplitReadsTheBodyOnceForEitherDeclaration)
{
    const Entries abc { { 0x41, 0x00F7 }, { 0x42, 0x128F }, { 0x43, 0x0039 } };
    const CTableImport plain = ImportCTable(Data / "avr_split.h", Words({ { "font", 0x41 } }));
    EXPECT_EQ(plain.charset.entries(), abc);
    EXPECT_EQ(plain.notes,
        std::vector<std::string> { "Array 'font' is read from the '#else' branch of '#if "
                                   "defined(__AVR__)' at line 5; --define __AVR__ reads another "
                                   "branch" });

    CTableSettings avr = Words({ { "", 0x41 } });
    avr.macros = { { "__AVR__" } };
    const CTableImport flash = ImportCTable(Data / "avr_split.h", avr);
    EXPECT_EQ(flash.charset.entries(), abc);
    EXPECT_EQ(flash.notes,
        std::vector<std::string> { "Array 'font' is read from the branch of '#if "
                                   "defined(__AVR__)' at line 5; --undefine __AVR__ reads another "
                                   "branch" });
    EXPECT_EQ(Offered(Data / "avr_split.h", efWordArray, avr), std::vector<std::string> { "font" });
}

TEST(CTableFixtures, KernelStyleRowsThroughMacrosIntoAStructMember)
{
    CTableSettings settings = Words({ { "digits_map", 0x30 } });
    settings.assignment = KernelOrder();
    const Entries digits { { 0x30, 0x223F }, { 0x31, 0x0206 }, { 0x32, 0x045B }, { 0x33, 0x040F } };
    EXPECT_EQ(ImportCTable(Data / "seg14_map.h", settings).charset.entries(), digits);
    settings.arrays = { { "digits_map.table", 0x30 } };
    EXPECT_EQ(ImportCTable(Data / "seg14_map.h", settings).charset.entries(), digits);
    settings.arrays = { { "", 0x30 } };
    EXPECT_EQ(ImportCTable(Data / "seg14_map.h", settings).charset.entries(), digits);
    EXPECT_EQ(Offered(Data / "seg14_map.h", efWordArray, settings),
        std::vector<std::string> { "digits_map.table" });
}

TEST(CTableFixtures, ADriverIsReadWhenItsConfigurationIsDefined)
{
    CTableSettings settings;
    settings.format = efByteArrayWithCode;
    EXPECT_THROW(ImportCTable(Data / "driver_config.c", settings), FormatError);
    EXPECT_TRUE(Offered(Data / "driver_config.c", efByteArrayWithCode, settings).empty());

    settings.macros = { { "CONFIG_DRIVER_SEG14=1" } };
    const CTableImport result = ImportCTable(Data / "driver_config.c", settings);
    EXPECT_EQ(result.charset.entries(), (Entries { { 'H', 0x00F6 }, { 'I', 0x1209 } }));
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0],
        "Array 'driver_font' is read from the branch of '#ifdef CONFIG_DRIVER_SEG14' at line 4; "
        "--undefine CONFIG_DRIVER_SEG14 reads another branch");
    EXPECT_EQ(Offered(Data / "driver_config.c", efByteArrayWithCode, settings),
        std::vector<std::string> { "driver_font" });
}

TEST(CTableFixtures, LettersAndDigitsBecomeOneCharset)
{
    const Entries expected { { 0x41, 0x0477 }, { 0x42, 0x0039 }, { 0x30, 0x003F },
        { 0x31, 0x0006 } };
    EXPECT_EQ(
        ImportCTable(Data / "letters_digits.c", Words({ { "letters", 0x41 }, { "digits", 0x30 } }))
            .charset.entries(),
        expected);
    // Without its own first code, an array follows the one before it.
    EXPECT_EQ(
        ImportCTable(Data / "letters_digits.c", Words({ { "digits", 0x30 }, { "letters", {} } }))
            .charset.entries(),
        (Entries { { 0x30, 0x003F }, { 0x31, 0x0006 }, { 0x32, 0x0477 }, { 0x33, 0x0039 } }));
    try {
        ImportCTable(Data / "letters_digits.c", Words({ { "letters", 0x41 }, { "", 0x30 } }));
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "Several arrays are read into one charset: name each one");
    }
}

// The kernel's header of 14-segment maps, as linux-libc-dev installs it: its
// rows name the segments a b c d e f g1 g2 h j k l m n, its bits follow
// BIT_SEG14_A to BIT_SEG14_M, which the .sea gives our letters.
TEST(CTableFixtures, TheKernelsOwnMapGivesTheCharsetItMeans)
{
    const std::filesystem::path header = "/usr/include/linux/map_to_14segment.h";
    if (!std::filesystem::exists(header))
        GTEST_SKIP() << header << " is not installed (Debian's linux-libc-dev has it)";
    const std::filesystem::path folder = testing::TempDir();
    const std::filesystem::path table = folder / "kernel_map.c";
    {
        std::FILE* file = std::fopen(table.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("static SEG14_DEFAULT_MAP(map_seg14);\n", file);
        std::fclose(file);
    }
    CTableSettings settings = Words({ { "map_seg14", 0 } });
    settings.includes = { header };
    settings.macros = { { "__cpu_to_be16(x)=(x)" } };
    settings.assignment = KernelOrder();
    const CTableImport result = ImportCTable(table, settings);
    std::filesystem::remove(table);
    ASSERT_EQ(result.charset.size(), 127u);
    const auto word
        = [&](char code) { return result.charset.entries().at(std::size_t(code)).Data; };
    for (std::size_t i = 0; i < result.charset.size(); ++i)
        EXPECT_EQ(result.charset.entries()[i].Code, i);
    EXPECT_EQ(word(' '), 0x0000);
    EXPECT_EQ(word('0'), 0x223F); // a b c d e f and the slash k r
    EXPECT_EQ(word('1'), 0x0206); // b c k
    EXPECT_EQ(word('A'), 0x0477); // a b c e f g m
    EXPECT_EQ(word('B'), 0x150F); // a b c d m j p
    EXPECT_EQ(word('*'), 0x3B80); // h j k n p r
    EXPECT_TRUE(result.notes.empty());
}

// The import says how far it has read, and stops when told to; the list of
// arrays too, with the same settings.
TEST(CTableFixtures, AProgressCallbackSeesTheBytesAndCancels)
{
    std::string text = "const uint16_t font[][2] = {\n";
    for (int i = 0; i < 20000; ++i)
        text += "    { " + std::to_string(i % 256) + ", 0x0477 },\n";
    text += "};\n";
    vexil::test::PieceSource whole(text, 4096);
    CTableSettings settings;
    std::vector<std::uint64_t> seen;
    settings.progress = [&](std::uint64_t bytes) {
        seen.push_back(bytes);
        return true;
    };
    EXPECT_EQ(ImportCTable(whole, settings).charset.size(), 20000u);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), text.size());

    settings.progress = [](std::uint64_t bytes) { return bytes < 100'000; };
    vexil::test::PieceSource again(text, 4096);
    EXPECT_THROW(ImportCTable(again, settings), cimport::ImportCancelled);
    vexil::test::PieceSource listed(text, 4096);
    EXPECT_THROW(ListCArrays(listed, PreprocessorSettingsOf(settings)), cimport::ImportCancelled);
}
