// vexilpad-cli import with several arrays, macros from the command line, and
// the count of entries it reports.

#include "CliFiles.h"
#include "RunCli.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Letters and digits as a sketch keeps them, in two arrays of words.
const std::string LettersAndDigits = "#define SEG_A 0x0001\n"
                                     "static const uint16_t letters[] = { SEG_A, 0x0002 };\n"
                                     "static const uint16_t digits[] { 0x003F, 0x0006, DP };\n";

// The table uses DP without defining it, so its value has to come from the command line:
// -DDP=0x0100 makes the last digit 0x0100. A --first-code belongs to the --name before it, so
// letters run from 0x41 and digits from 0x30. The entries keep the order of the arrays, although
// 0x30 is the lower code.
TEST_F(CliTest, ImportReadsSeveralArraysEachFromItsFirstCode)
{
    const QString table = File("font.h", LettersAndDigits);
    // With -o - the charset itself goes to standard output, which is why the count is looked for
    // in the error stream.
    const CliResult result = RunCli({ "import", table, "-o", "-", "--layout", "word", "-DDP=0x0100",
        "--name", "letters", "--first-code", "0x41", "--name", "digits", "--first-code", "0x30" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
        CharsetFileBytes({ { 0x41, 0x0001 }, { 0x42, 0x0002 }, { 0x30, 0x003F }, { 0x31, 0x0006 },
            { 0x32, 0x0100 } }));
    // Two letters and three digits make 5. Only the end of the message is compared.
    EXPECT_TRUE(result.err.ends_with(": read 5 entries\n")) << result.err;

    // Without its own first code, an array follows the one before it; a
    // first code before the first --name is that array's.
    const CliResult following = RunCli({ "import", table, "-o", "-", "--layout", "word",
        "--first-code", "0x61", "--define", "DP", "--name", "letters", "--name", "digits" });
    EXPECT_EQ(following.status, 0) << following.err;
    // The letters take 0x61 and 0x62, so the digits go on at 0x63. --define DP without a value
    // makes it 1, hence 0x0001 in the last entry.
    EXPECT_EQ(following.out,
        CharsetFileBytes({ { 0x61, 0x0001 }, { 0x62, 0x0002 }, { 0x63, 0x003F }, { 0x64, 0x0006 },
            { 0x65, 0x0001 } }));
}

TEST_F(CliTest, ImportMacrosComeAndGoInTheOrderGiven)
{
    const QString plain = File("two.c", "const uint8_t font[] = { TWO, 0x12 };\n");
    // The later option wins: -U after -D leaves TWO undefined. The import then fails with 1, for a
    // fault in the table, not with the 2 of a refused command line.
    const CliResult undefined
        = RunCli({ "import", plain, "-o", "-", "--layout", "byte", "-DTWO=2", "-UTWO" });
    EXPECT_EQ(undefined.status, 1);
    EXPECT_NE(undefined.err.find("'TWO' is not defined"), std::string::npos) << undefined.err;
    const CliResult defined
        = RunCli({ "import", plain, "-o", "-", "--layout", "byte", "-UTWO", "-DTWO=2" });
    EXPECT_EQ(defined.status, 0) << defined.err;
    // Two bytes make one word, the first one high: 2 and 0x12 give 0x0212. Without --first-code
    // the codes start at 0x00.
    EXPECT_EQ(defined.out, CharsetFileBytes({ { 0x00, 0x0212 } }));
    // One entry is counted in the singular.
    EXPECT_TRUE(defined.err.ends_with(": read 1 entry\n")) << defined.err;
}

TEST_F(CliTest, ImportSaysWhichTwoSegmentsShareABit)
{
    // m and n on bit 5: a word with bit 5 lights both.
    const QString sea = File("shared.sea", vexil::test::SharedBitAssignmentText);
    const QString table = File("one.c", "const uint16_t font[] = { 0x0020 };\n");
    const CliResult result = RunCli({ "import", table, "-o", "-", "--layout", "word",
        "--first-code", "0x41", "--assignment", sea });
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string name = table.toStdString();
    // The whole error stream is compared, so the notice must come before the count. Sharing a bit
    // is no failure: the status stays 0.
    EXPECT_EQ(result.err,
        "vexilpad-cli: " + name + ": Segments m and n share bit 5: both light where it is set\n"
            + "vexilpad-cli: " + name + ": read 1 entry\n");
    // 0x0020 is bit 5 alone and comes back as 0x0C00, bits 10 and 11, one for each of the two
    // segments.
    EXPECT_EQ(result.out, CharsetFileBytes({ { 0x41, 0x0C00 } }));
}

TEST_F(CliTest, ImportRefusesAWrongArrayListOrMacro)
{
    const QString table = File("font.h", LettersAndDigits);
    // An empty error leaves only the program's name to be checked. A macro given with -D is
    // reported under the long name --define.
    const struct {
        QStringList arguments;
        std::string error;
    } cases[] = {
        { { "--name", "a", "--first-code", "1", "--first-code", "2" },
            "option --first-code given twice for the array a" },
        { { "--first-code", "1", "--first-code", "2" }, "option --first-code given twice" },
        { { "--name", "a", "--name", "a" }, "option --name names the array a twice" },
        { { "--name", "a-b" }, "" },
        { { "-D", "=1" }, "option --define needs a macro name, not '=1'" },
        { { "--undefine", "A=1" }, "option --undefine needs a macro name, not 'A=1'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result
            = RunCli(QStringList { "import", table, "-o", "-", "--layout", "word" } + c.arguments);
        // Status 2 marks a refused command line, and no part of a charset may reach standard
        // output before the refusal.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("vexilpad-cli: " + c.error)) << result.err;
    }
}

} // namespace

namespace {

// An error inside a header's macro names the use and the header's place.
TEST_F(CliTest, ImportNamesTheHeadersDefinitionOfAnError)
{
    const QString header
        = File("hdr.h", "/* segments */\n#define SEG_BAD (1 / 0)\n#define SEG_OK 1\n");
    const QString table
        = File("u.c", "#include \"hdr.h\"\nconst uint16_t font[] = { SEG_OK,\n  SEG_BAD };\n");
    // The header is reached in two ways: by the #include in u.c, and by --include for a source
    // that does not mention it. The message must give the same path for it both times.
    for (const QStringList& how : { QStringList {}, QStringList { "--include", header } }) {
        const QString file = how.isEmpty()
            ? table
            : File("v.c", "const uint16_t font[] = { SEG_OK,\n  SEG_BAD };\n");
        const CliResult result
            = RunCli(QStringList { "import", file, "-o", "-", "--layout", "word" } + how);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
            "vexilpad-cli: " + file.toStdString() + ":" + (how.isEmpty() ? "3" : "2")
                + ":3: Division by zero (inside the definition at " + header.toStdString()
                + ":2:20)\n");
    }
}

} // namespace
