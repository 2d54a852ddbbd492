// The import dialog's list of arrays and the import itself follow one rule:
// for every layout, each name the list offers imports by that name, a file
// with one offered name imports without a name, and a file with several
// names them all, and only them, as its candidates.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/CArrayList.h"
#include "cimport/CTableImport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

using Names = std::vector<std::string>;

// Gathers the names in the order the list gives them. That order matters to the caller: it is
// compared with the fixture's list as it stands, and the import's message about several tables
// must quote the names in the same order.
Names Offered(const std::string& text, TExportFormat format)
{
    PieceSource source(text, 7);
    const CArrayList list = ListCArrays(source);
    Names names;
    for (std::size_t i = 0; i < list.choiceCount(format); ++i)
        names.emplace_back(list.choice(format, i));
    return names;
}

// Runs one import with exactly one array request. An empty name is passed on as the request for an
// import without a name, so the same helper serves both halves of the rule. Refusals are not
// caught here: they reach the caller as exceptions.
CTableImport Import(const std::string& text, TExportFormat format, const std::string& name)
{
    CTableSettings settings;
    settings.format = format;
    settings.arrays = { { name, std::nullopt } };
    PieceSource source(text, 5);
    return ImportCTable(source, settings);
}

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string Quoted(const Names& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before every name but the first. With three names, index 1 gets a
        // comma and index 2, the last, gets " and "; with two names index 1 is already the last,
        // so no comma appears. No names give an empty string.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += "'" + names[i] + "'";
    }
    return text;
}

// One C text judged under all four layouts, with the exact names each layout is to offer. A name
// may stand under several layouts, or under none when no layout can take the array.
struct Fixture {
    const char* name;
    std::string text;
    // The names offered for byte, byte with code, word, code and data.
    std::array<Names, 4> offered;
};

} // namespace

TEST(ListAndImportAgree, EveryOfferedNameImportsAndOnlyTheyAreCandidates)
{
    // Lists left out at the end of a fixture are empty, so they state that the layout offers
    // nothing. In the first fixture six bytes divide by 2 and by 3, so 'f' is offered as three
    // pairs and as two triples. In the fixture of pairs, seg_code and seg_data have two entries
    // each and are offered together as 'seg'; short_code has two and short_data one, so they are
    // offered only singly, and the one byte of lone_code fits nowhere.
    const Fixture fixtures[] = {
        { "flat bytes: pairs or triples",
            "const uint8_t f[] = { 0x41, 0x04, 0x77, 0x42, 0x12, 0x8F };",
            { { { "f" }, { "f" } } } },
        { "byte pairs in braces and without",
            "const uint8_t p[][2] = { { 0x04, 0x77 }, { 0x12, 0x8F } };\n"
            "const uint8_t q[2][2] = { 0x04, 0x77, 0x12, 0x8F };",
            { { { "p", "q" } } } },
        { "triples in braces and without",
            "const uint8_t t[][3] = { { 'A', 0x04, 0x77 } };\n"
            "const uint8_t u[2][3] = { 'A', 0x04, 0x77, 'B', 0x12, 0x8F };",
            { { {}, { "t", "u" }, {}, { "t", "u" } } } },
        { "code and word rows, with braces and without",
            "const uint16_t cw[][2] = { { 'A', 0x0477 }, { 'B', 0x128F } };\n"
            "const uint16_t flat[2][2] = { 'A', 0x0477, 'B', 0x128F };",
            { { {}, { "cw", "flat" }, {}, { "cw", "flat" } } } },
        { "sizes by enum members and constants",
            "enum { PAIR = 2, N_LETTERS = 2, N_DIGITS = 1 };\nstatic const int FONT_SIZE = 2;\n"
            "const uint8_t q[FONT_SIZE][PAIR] = { 0x04, 0x77, 0x12, 0x8F };\n"
            "const uint8_t u[2][N_LETTERS + N_DIGITS] = { 'A', 0x04, 0x77, 'B', 0x12, 0x8F };",
            { { { "q" }, { "u" }, {}, { "u" } } } },
        { "a single code and word array is the code-and-data table",
            "const uint16_t font[][2] = { { 'A', 0x0477 } };",
            { { {}, { "font" }, {}, { "font" } } } },
        { "structs of two and of three values",
            "struct two { char c; uint8_t w; };\nconst struct two s[] = { { 'A', 0x77 } };\n"
            "typedef struct { char c; uint8_t hi, lo; } three_t;\n"
            "const three_t t[] = { { 'A', 0x04, 0x77 } };",
            { { { "s" }, { "s", "t" }, {}, { "s", "t" } } } },
        { "designated words, byte pairs and rows",
            "const uint16_t d[128] = { ['A'] = 0x0477, ['B'] = 0x128F };\n"
            "const uint8_t dp[] = { [2] = 0x04, 0x77 };\n"
            "const uint8_t dr[][2] = { [1] = { 0x04, 0x77 } };\n"
            "const uint8_t odd[] = { [1] = 0x04, 0x77 };\n"
            "const uint8_t coded[] = { ['A'] = 0x41, 0x04, 0x77 };",
            { { { "dp", "dr" }, {}, { "d" } } } },
        { "a code and data pair among single arrays",
            "const uint8_t seg_code[] = { 'A', 'B' };\n"
            "const uint16_t seg_data[] = { 0x0477, 0x128F };\n"
            "const uint8_t lone_code[] = { 'C' };\n"
            "const uint8_t short_code[] = { 'A', 'B' };\n"
            "const uint16_t short_data[] = { 0x0477 };\n",
            { { { "seg_code", "short_code" }, {}, { "seg_data", "short_data" }, { "seg" } } } },
        { "floats, pointers and cubes beside a word table",
            "const float k[] = { 1.5 };\nconst char *names[] = { \"a\", \"b\" };\n"
            "const uint8_t cube[2][2][2] = { 0 };\nconst uint16_t w[] = { 0x0477 };",
            { { {}, {}, { "w" } } } },
        { "arrays in conditional branches",
            "#if 0\nconst uint16_t a[] = { 1 };\n#else\nconst uint16_t a[] = { 2 };\n#endif\n"
            "#ifndef F_H\n#define F_H\nconst uint16_t b[] = { 3 };\n#endif\n",
            { { {}, {}, { "a", "b" } } } },
        { "only in branches: the one C takes",
            "#ifdef WIDE\nconst uint16_t font[] = { 1 };\n#else\nconst uint8_t font[] = { 1, 2 };\n"
            "#endif\n",
            { { { "font" }, {}, {} } } },
        { "a name again, in another namespace",
            "namespace a { const uint16_t font[] = { 1 }; }\n"
            "namespace b { const uint16_t font[] = { 2, 3 }; }",
            { { {}, {}, { "font" } } } },
        { "words and bytes by their types",
            "const int w[] = { 0x0477 };\nconst unsigned char b[] = { 0x04, 0x77 };\n"
            "const font_t t[] = { 0x04, 0x77 };",
            { { { "b", "t" }, {}, { "w", "t" } } } },
        { "an empty array, one that breaks off, one with a branch inside",
            "const uint16_t e[] = { };\nconst uint8_t odd[] = { 1, 2, 3 };\n"
            "const uint16_t pp[] = {\n#if 1\n1,\n#endif\n};\n",
            { { {}, { "odd" }, { "e", "pp" } } } },
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        // The number is used three ways: as the layout's enum value, as the index into Layouts and
        // as the index into the fixture's lists. All three must keep the same order, or a layout
        // would be checked against another's names.
        for (int f = 0; f < 4; ++f) {
            const auto format = static_cast<TExportFormat>(f);
            SCOPED_TRACE(Layouts[static_cast<std::size_t>(f)].caption);
            const Names offered = Offered(fixture.text, format);
            // A mismatch here does not stop the test. The checks below work from the names really
            // offered, so they still tell whether the list and the import agree with each other.
            EXPECT_EQ(offered, fixture.offered[static_cast<std::size_t>(f)]);
            for (const std::string& name : offered) {
                // Each name has its own try block, so one refused name is reported with its reason
                // and the names after it are still imported.
                try {
                    Import(fixture.text, format, name);
                } catch (const VexilError& error) {
                    ADD_FAILURE() << name << ": " << error.what();
                }
            }
            // Both outcomes of the import without a name are checked. Success is right only with
            // one offered name, refusal only with none or several.
            try {
                const CTableImport unnamed = Import(fixture.text, format, {});
                // This has to be an ASSERT: it leaves the test when the count is wrong, and
                // offered.front() below must not be called on an empty vector.
                ASSERT_EQ(offered.size(), 1u) << "imported without a name";
                // Importing without a name must pick the same table as importing by the one
                // offered name, so the two charsets are compared entry by entry.
                EXPECT_EQ(unnamed.charset.entries(),
                    Import(fixture.text, format, offered.front()).charset.entries());
            } catch (const VexilError& error) {
                EXPECT_NE(offered.size(), 1u) << error.what();
                // With several names the message is fixed but for the names, such as 'p' and 'q'
                // for the byte pairs, and it must hold all of them and no others. With none the
                // reason depends on the file, and the next test checks such messages.
                if (offered.size() > 1) {
                    EXPECT_EQ(std::string(error.what()),
                        "The file holds several tables for the layout: " + Quoted(offered)
                            + "; choose one with --name");
                }
            }
        }
    }
}

// A file with no table of the layout says why: in the words of the one array
// that came near, or by what the layout looks for; a name that does not fit
// says why it does not.
TEST(ListAndImportAgree, WithoutAFitTheErrorSaysWhy)
{
    // The first two cases give one file with and without a name: unnamed, the error tells what the
    // layout looks for; named, it tells what is wrong with 'w'. In the designator case entries are
    // pairs starting at indices 0, 2, 4, so index 1 is the second half of an entry. In the last
    // case 4 numbers make one row of 3 with one left over.
    const struct {
        const char* name;
        std::string text;
        TExportFormat format;
        // Empty where the import is to find the table by itself.
        std::string arrayName;
        std::string message;
    } cases[] = {
        { "words for a byte layout", "const uint16_t w[] = { 1, 2 };", efByteArray, "",
            "No table found: no array of integers or of entries in braces, nor a list of numbers, "
            "for the layout 'Byte array without code'" },
        { "named words for a byte layout", "const uint16_t w[] = { 1, 2 };", efByteArray, "w",
            "Array 'w' does not fit the layout 'Byte array without code': its elements are wider "
            "than bytes, and the layout takes bytes" },
        { "a pair of two lengths",
            "const uint8_t f_code[] = { 1, 2 };\nconst uint16_t f_data[] = { 1 };",
            efCodeAndDataArrays, "", "Arrays 'f_code' and 'f_data' hold 2 and 1 entries" },
        { "half a pair by its own name", "const uint8_t f_code[] = { 1 };\n", efCodeAndDataArrays,
            "f_code", "Array 'f_code' is one of the pair 'f': name the pair 'f'" },
        { "a flat array for the code-and-data layout", "const uint16_t f[] = { 'A', 1 };",
            efCodeAndDataArrays, "f",
            "Array 'f' does not fit the layout '2 arrays: code = byte[]; data = word[]': the "
            "layout "
            "takes NAME_code and NAME_data, or one array of entries in braces" },
        { "an odd designator", "const uint8_t f[] = { [1] = 4, 0x77 };", efByteArray, "",
            "The index '1' falls inside an entry of 2 values" },
        { "a row broken off", "const uint8_t f[2][3] = { 'A', 4, 0x77, 'B' };", efByteArrayWithCode,
            "", "4 numbers do not divide into entries of 3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Import(c.text, c.format, c.arrayName);
            // Reached only when the import accepts the text, which is a failure for every case in
            // the table.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            // The whole message is compared, so a change to any wording, array name or count in it
            // shows up here.
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}
