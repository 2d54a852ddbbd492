// The table reader: numbers into entries for each layout's table, the limits
// of its columns and codes, an initializer's separators, and the plain list,
// which keeps its first error for the end.

#include "../../PieceSource.h"
#include "Errors.h"
#include "cimport/InitializerWalker.h"
#include "cimport/Lexer.h"
#include "cimport/TableReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

// The value is typed as 64 bits unsigned, so its type does not narrow it before the reader's own
// limits apply. The text is decimal, which is why errors for 0x100 quote '256'.
TableValue Number(std::uint64_t value, std::size_t column = 1)
{
    return { { value, { 64, false } }, { 1, column }, std::to_string(value) };
}

TableReadSettings Settings(bool highFirst = true, std::uint32_t firstCode = 0)
{
    return { highFirst, firstCode };
}

const ExportLayout& LayoutOf(TExportFormat format)
{
    // The enum value is the index, so Layouts must keep the order of TExportFormat.
    return Layouts[static_cast<std::size_t>(format)];
}

// Reads the numbers into the layout's table t.
TableEntries Read(TExportFormat format, std::size_t t, const std::vector<std::uint64_t>& numbers,
    const TableReadSettings& settings = Settings())
{
    TableEntries into;
    const ExportLayout& layout = LayoutOf(format);
    TableReader table(layout.tables[t], LayoutHasCodes(layout), settings, into);
    // A number's column is its position in the list counted from 1, so an expected column of 3 in
    // an error means the third number.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        table.add(Number(numbers[i], i + 1));
    table.finish({ 2, 1 });
    return into;
}

// conversion is compared both ways: a ConversionError where a plain error is expected fails just
// as the reverse does.
void ExpectError(const std::function<void()>& read, const std::string& message, std::size_t line,
    std::size_t column, bool conversion = false)
{
    try {
        read();
        ADD_FAILURE() << "no error";
    } catch (const VexilError& error) {
        EXPECT_EQ(std::string(error.what()), message);
        EXPECT_EQ(error.line, line);
        EXPECT_EQ(error.column, column);
        EXPECT_EQ(dynamic_cast<const ConversionError*>(&error) != nullptr, conversion);
    }
}

} // namespace

TEST(TableReader, GathersEntriesAsEachTableIsLaidOut)
{
    using Entries = std::vector<TCharEntry>;
    // The high byte comes first, so 0x04, 0x77 become 0x0477, and the codes count up from the
    // first code, here 0.
    EXPECT_EQ(Read(efByteArray, 0, { 0x04, 0x77, 0x00, 0x3F }).entries.entries(),
        (Entries { { 0, 0x0477 }, { 1, 0x003F } }));
    // With the low byte first, 0x77, 0x04 make the same 0x0477, now at the first code 0x41.
    EXPECT_EQ(Read(efByteArray, 0, { 0x77, 0x04 }, Settings(false, 0x41)).entries.entries(),
        (Entries { { 0x41, 0x0477 } }));
    // Each entry brings its own code here, so the first code 0x30 must leave no mark on the
    // result.
    EXPECT_EQ(Read(efByteArrayWithCode, 0, { 'A', 0x04, 0x77, 'B', 0, 1 }, Settings(true, 0x30))
                  .entries.entries(),
        (Entries { { 'A', 0x0477 }, { 'B', 1 } }));
    // Starting at 0xFE, the second entry takes 0xFF, the last code there is.
    EXPECT_EQ(Read(efWordArray, 0, { 0x0477, 0xFFFF }, Settings(true, 0xFE)).entries.entries(),
        (Entries { { 0xFE, 0x0477 }, { 0xFF, 0xFFFF } }));
    // A word holds its two bytes in the table's order too.
    EXPECT_EQ(Read(efWordArray, 0, { 0x7704 }, Settings(false)).entries.entries(),
        (Entries { { 0, 0x0477 } }));

    // The codes of the code-and-data layout stand apart, its data take no code.
    const TableEntries codes = Read(efCodeAndDataArrays, 0, { 'A', 0xFF });
    EXPECT_EQ(codes.codes, (std::vector<std::uint8_t> { 'A', 0xFF }));
    EXPECT_EQ(codes.entries.size(), 0u);
    // The first code 0x20 is passed on purpose and must not show: the entry's code stays 0. The
    // byte order still applies and turns 0x7704 into 0x0477.
    const TableEntries data = Read(efCodeAndDataArrays, 1, { 0x7704 }, Settings(false, 0x20));
    EXPECT_EQ(data.entries.entries(), (Entries { { 0, 0x0477 } }));
    // The place given to finish is kept as the table's end.
    EXPECT_EQ(data.end.line, 2u);
}

TEST(TableReader, NumbersPastTheirColumnOrCode)
{
    const std::string byte = "' is too large for a byte, which holds up to 0xFF";
    ExpectError([] { Read(efByteArray, 0, { 1, 0x100 }); }, "'256" + byte, 1, 2);
    // The code column is a byte as well and has the same limit and message as the data.
    ExpectError([] { Read(efByteArrayWithCode, 0, { 0x100 }); }, "'256" + byte, 1, 1);
    ExpectError([] { Read(efCodeAndDataArrays, 0, { 0, 0x100 }); }, "'256" + byte, 1, 2);
    ExpectError([] { Read(efWordArray, 0, { 0x10000 }); },
        "'65536' is too large for 16 bits, which hold up to 0xFFFF", 1, 1);
    // Entries 0 and 1 take 0xFE and 0xFF, so the third number is the first without a code. Entries
    // are numbered from 0 in the message.
    ExpectError(
        [] {
            Read(efWordArray, 0, { 1, 2, 3 }, Settings(true, 0xFE));
        },
        "Entry 2 would get the code 0x100, past 0xFF", 1, 3);
    // Within an entry, only its first number takes the code.
    ExpectError(
        [] {
            Read(efByteArray, 0, { 1, 2, 3 }, Settings(true, 0xFF));
        },
        "Entry 1 would get the code 0x100, past 0xFF", 1, 3);
    // Whether the last entry is whole is known only at the end, so this error comes from finish
    // and has its place.
    ExpectError(
        [] {
            Read(efByteArray, 0, { 1, 2, 3 });
        },
        "3 numbers do not divide into entries of 2", 2, 1);
    ExpectError(
        [] {
            Read(efByteArrayWithCode, 0, { 1, 2, 3, 4 });
        },
        "4 numbers do not divide into entries of 3", 2, 1);
}

namespace {

// The initializer of "t" that follows its '{' in the text.
TableEntries ReadInitializerOf(const std::string& text, TExportFormat format = efWordArray)
{
    PieceSource source(text, 2);
    cimport::Preprocessor preprocessor(source, {}, {}, {});
    ReadPlaces places(preprocessor);
    ArrayShapeReader shapes;
    shapes.start(ArrayDeclaration {});
    InitializerWalker walker(preprocessor, places, shapes);
    TableEntries into;
    const ExportLayout& layout = LayoutOf(format);
    TableReader table(layout.tables[0], LayoutHasCodes(layout), Settings(), into);
    // The { 1, 1 } is the place of the array itself, which an initializer without its '}' is
    // reported at.
    walker.readValues(NameTable {}, table, "t", { 1, 1 }, 0);
    return into;
}

} // namespace

TEST(TableReader, AnInitializerIsNumbersBetweenCommas)
{
    // A comma before the closing brace adds no entry, as in C.
    EXPECT_EQ(ReadInitializerOf(" 1, 2, }").entries.size(), 2u);
    // An empty initializer is accepted and gives an empty table.
    EXPECT_EQ(ReadInitializerOf("\n}").entries.size(), 0u);
    // Reading stops at the '}' in column 18, so the text after it raises no error.
    const TableEntries read = ReadInitializerOf(" 'A', 0x04, 0x77 } junk", efByteArrayWithCode);
    EXPECT_EQ(read.entries.entries(), (std::vector<TCharEntry> { { 'A', 0x0477 } }));
    EXPECT_EQ(read.end.column, 18u);

    // Runs of numbers and expressions among them, each where it stands.
    EXPECT_EQ(ReadInitializerOf(" 1, 2 + 3, 4, (5), 6 | 1, 7 }").entries.entries(),
        (std::vector<TCharEntry> { { 0, 1 }, { 1, 5 }, { 2, 4 }, { 3, 5 }, { 4, 7 }, { 5, 7 } }));
    // A constant too large for the lexer is a ConversionError, unlike a number that merely does
    // not fit its column.
    ExpectError([] { ReadInitializerOf(" 1, 2, 0x100000000 }"); },
        "'0x100000000' is too large: constants here go up to 0xFFFFFFFF", 1, 8, true);
    ExpectError([] { ReadInitializerOf(" 1,, 2 }"); }, "A number is missing before ','", 1, 4);
    ExpectError([] { ReadInitializerOf(" , 2 }"); }, "A number is missing before ','", 1, 2);
    // A missing comma shows only when the next number arrives, so the error stands at that number,
    // in column 4.
    ExpectError([] { ReadInitializerOf(" 1 2 }"); }, "A ',' is missing before '2'", 1, 4);
    ExpectError([] { ReadInitializerOf(" 1, ; }"); }, "Unexpected ';' in array 't'", 1, 5);
    ExpectError([] { ReadInitializerOf(" 1 ; }"); }, "Unexpected ';' in array 't'", 1, 4);
    // The same holds after an expression: 1 + 2 is complete when the 3 turns up.
    ExpectError([] { ReadInitializerOf(" 1 + 2 3 }"); }, "A ',' is missing before '3'", 1, 8);
    ExpectError([] { ReadInitializerOf(" 1, \"a\" }"); }, "Unexpected '\"' in array 't'", 1, 5);
    ExpectError(
        [] { ReadInitializerOf(" 1, 0x }"); }, "'0x' is not an integer constant", 1, 5, true);
    // A conditional inside the array is C's: the branch it takes is read.
    EXPECT_EQ(ReadInitializerOf("\n#if 0\n 1, 2\n#else\n 3\n#endif\n }").entries.size(), 1u);
    // The '}' in the skipped branch does not count, so the array runs to the end of the text. The
    // error goes back to the array's place and not to the last line.
    ExpectError(
        [] { ReadInitializerOf("\n#if 0\n 1 }\n#endif\n"); }, "Array 't' has no closing '}'", 1, 1);
    ExpectError([] { ReadInitializerOf(" 1, 2"); }, "Array 't' has no closing '}'", 1, 1);
}

namespace {

// The whole text read as a list, as the file's tokens arrive before any brace.
TableEntries ReadList(const std::string& text, TExportFormat format = efWordArray)
{
    // The tokens come straight from the lexer, with no preprocessor between, and codes start at
    // 0x30.
    PieceSource source(text, 2);
    cimport::Lexer lexer(source);
    TableEntries into;
    PlainListReader list(LayoutOf(format), Settings(true, 0x30), into);
    cimport::Token token;
    // The End token is not added; finish is given the lexer's final location in its place.
    for (lexer.next(token); token.kind != cimport::TokenKind::End; lexer.next(token))
        list.add(token);
    list.finish(LocalPlace(lexer.location()));
    return into;
}

} // namespace

TEST(PlainListReader, NumbersSeparatedByCommasOrBlanks)
{
    // Commas, blanks and line breaks separate alike and can be mixed, and a comma at the end adds
    // nothing.
    EXPECT_EQ(ReadList("1 2,3,\n4,").entries.entries(),
        (std::vector<TCharEntry> { { 0x30, 1 }, { 0x31, 2 }, { 0x32, 3 }, { 0x33, 4 } }));
    // Three numbers make an entry whatever stands between them: 65, 4, 119 give the code 65 with
    // 0x0477.
    EXPECT_EQ(ReadList("65 4 119, 66, 0, 1", efByteArrayWithCode).entries.entries(),
        (std::vector<TCharEntry> { { 65, 0x0477 }, { 66, 1 } }));
    EXPECT_EQ(ReadList("").entries.size(), 0u);
    // Whole entries are counted up to the end of the file.
    ExpectError([] { ReadList("1 2\n 3", efByteArray); },
        "3 numbers do not divide into entries of 2", 2, 3);
}

TEST(PlainListReader, StopsAtTheFirstError)
{
    TableEntries into;
    PlainListReader list(LayoutOf(efWordArray), Settings(), into);
    cimport::Token token;
    token.kind = cimport::TokenKind::Number;
    token.value = 1;
    token.text = "1";
    token.at = { 0, 1, 1 };
    list.add(token);
    token.kind = cimport::TokenKind::Identifier;
    token.text = "x";
    token.at = { 0, 1, 3 };
    // The error is thrown by the very add that receives the token, without waiting for finish.
    ExpectError([&] { list.add(token); }, "Unexpected 'x' in a list of numbers", 1, 3);

    // A comma needs a number before it, so both a leading comma and a second one in a row are
    // refused at their own column.
    ExpectError([] { ReadList(", 1"); }, "Unexpected ',' in a list of numbers", 1, 1);
    ExpectError([] { ReadList("1,, 2"); }, "Unexpected ',' in a list of numbers", 1, 3);
    // Both this list and the next hold two bad numbers, in opposite order. The earlier one is
    // reported each time, whether it is malformed or too large.
    ExpectError(
        [] { ReadList("1 0x1G 0x10000"); }, "'0x1G' is not an integer constant", 1, 3, true);
    ExpectError([] { ReadList("1 0x10000 0x1G"); },
        "'0x10000' is too large for 16 bits, which hold up to 0xFFFF", 1, 3);
}

TEST(TableReader, TooManyEntriesNamesTheirPlace)
{
    const std::string message
        = "Too many entries: a charset holds at most " + std::to_string(Charset::MaxEntries);
    TableEntries codes;
    // The container is filled directly to exactly the maximum, so the next number is the first one
    // too many.
    codes.codes.assign(Charset::MaxEntries, 0x41);
    const ExportLayout& pair = LayoutOf(efCodeAndDataArrays);
    TableReader codeTable(pair.tables[0], true, Settings(), codes);
    ExpectError([&] { codeTable.add(Number(0x42, 7)); }, message, 1, 7);

    TableEntries entries;
    entries.entries.reserve(Charset::MaxEntries);
    for (std::size_t i = 0; i < Charset::MaxEntries; ++i)
        entries.entries.append({ 0x41, 1 });
    const ExportLayout& byteCode = LayoutOf(efByteArrayWithCode);
    TableReader table(byteCode.tables[0], true, Settings(), entries);
    // The code and the high byte are accepted although the table is full, because an entry is
    // stored once its last number arrives. The error therefore has the place of the third number,
    // column 5.
    table.add(Number('B', 1));
    table.add(Number(0, 3));
    ExpectError([&] { table.add(Number(1, 5)); }, message, 1, 5);
}

// A value is taken as it is when its column and its element type both hold
// it; at each edge the conversion decides, as C stores it.
TEST(TableReader, TheElementTypeBoundsItsColumn)
{
    struct Case {
        const char* name;
        TExportFormat format;
        IntegerType element;
        IntegerValue value;
        std::optional<std::uint16_t> word; // the entry's word; none: an error
    };
    // All 64 bits are set and the type is int, which is how -1 is held. A signed byte element
    // stores it as 0xFF and not 0xFFFF, since only the element's own 8 bits reach the word. As an
    // int element it fits no word column and is an error.
    const IntegerValue minusOne { ~std::uint64_t { 0 }, IntType };
    const Case cases[] = {
        { "a byte element's largest in a word column", efWordArray, { 8, false }, { 0xFF, IntType },
            0xFF },
        { "past a byte element in a word column", efWordArray, { 8, false }, { 0x100, IntType },
            std::nullopt },
        { "-1 of a signed byte element", efWordArray, { 8, true }, minusOne, 0xFF },
        { "-1 of a signed word element", efWordArray, { 16, true }, minusOne, 0xFFFF },
        { "-1 of an int element", efWordArray, IntType, minusOne, std::nullopt },
        { "a word column's largest", efWordArray, IntType, { 0xFFFF, IntType }, 0xFFFF },
        { "past a word column", efWordArray, { 32, false }, { 0x10000, cimport::UnsignedType },
            std::nullopt },
        { "an unsigned value past int", efWordArray, { 32, false },
            { 0xFFFFFFFF, cimport::UnsignedType }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableEntries into;
        const ExportLayout& layout = LayoutOf(c.format);
        TableReader table(layout.tables[0], LayoutHasCodes(layout), Settings(), into, c.element);
        const TableValue value { c.value, { 1, 1 }, "v" };
        // A value that does not fit has to fail in add, so there is no table to finish in these
        // cases.
        if (!c.word) {
            EXPECT_THROW(table.add(value), FormatError);
            continue;
        }
        table.add(value);
        table.finish({ 1, 2 });
        ASSERT_EQ(into.entries.size(), 1u);
        EXPECT_EQ(into.entries.entries()[0].Data, *c.word);
    }
}
