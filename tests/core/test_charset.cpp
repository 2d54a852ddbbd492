#include "CharsetUnit.h"
#include "Errors.h"
#include "TestCharset.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::test;

TEST(Charset, KeepsDuplicateCodesInAppendOrder)
{
    // Both entries share the code 0x41 and differ only in the word, so merging or replacing by
    // code would leave one entry and stop the test here.
    Charset charset = MakeCharset({ { 0x41, 0x0001 }, { 0x41, 0x0002 } });
    ASSERT_EQ(charset.size(), 2u);
    EXPECT_EQ(charset[0], (TCharEntry { 0x41, 0x0001 }));
    EXPECT_EQ(charset[1], (TCharEntry { 0x41, 0x0002 }));
}

TEST(Charset, MovesExchangeNeighbours)
{
    const TCharEntry a { 1, 0x1 }, b { 2, 0x2 }, c { 3, 0x3 };
    Charset charset = MakeCharset({ a, b, c });
    // Positions count from 0 and refer to the list as the previous move left it: a, b, c becomes
    // b, a, c, then b, c, a, then c, b, a.
    charset.moveDown(0);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { b, a, c }));
    charset.moveUp(2);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { b, c, a }));
    charset.moveUp(1);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { c, b, a }));
}

// An undone Delete puts its entry back in one step, wherever it stood.
TEST(Charset, InsertPutsTheEntryBeforeThePosition)
{
    const TCharEntry a { 1, 0x1 }, b { 2, 0x2 }, x { 0x58, 0x3FFF };
    // Position 2 equals the size of the two-entry list and is still valid: it appends. Position 3
    // below is the first one refused, and the list must be unchanged after the throw.
    const struct {
        std::size_t position;
        std::vector<TCharEntry> after;
    } cases[] = { { 0, { x, a, b } }, { 1, { a, x, b } }, { 2, { a, b, x } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Charset charset = MakeCharset({ a, b });
        charset.insert(c.position, x);
        EXPECT_EQ(charset.entries(), c.after);
    }
    Charset charset = MakeCharset({ a, b });
    EXPECT_THROW(charset.insert(3, x), std::out_of_range);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { a, b }));
    Charset empty;
    empty.insert(0, x);
    EXPECT_EQ(empty.entries(), (std::vector<TCharEntry> { x }));
}

TEST(Charset, OverwriteAndRemoveClosesTheGap)
{
    Charset charset = MakeCharset({ { 1, 0x1 }, { 2, 0x2 }, { 3, 0x3 } });
    charset.overwrite(1, { 0x20, 0xC000 });
    charset.remove(0);
    EXPECT_EQ(charset.entries(), (std::vector<TCharEntry> { { 0x20, 0xC000 }, { 3, 0x3 } }));
    // The later entry goes first, so that position 0 is still valid for the second call.
    charset.remove(1);
    charset.remove(0);
    EXPECT_TRUE(charset.empty());
}

TEST(Charset, ClearCharsetEmptiesTheList)
{
    Charset charset;
    ClearCharset(charset); // empty list: nothing happens
    EXPECT_TRUE(charset.empty());

    charset = MakeCharset({ { 1, 0x1 }, { 2, 0x2 } });
    ClearCharset(charset);
    EXPECT_TRUE(charset.empty());
}

// Past the limit an entry, appended or inserted, is refused with the message the user sees, and the
// entries stay as they were; a removal makes room again.
TEST(Charset, AppendStopsAtTheLimit)
{
    Charset charset;
    // Capped at the limit, so even this reserves no more than the limit needs.
    charset.reserve(std::numeric_limits<std::size_t>::max());
    // The casts keep the low bits, so the last index, 16777215 or 0xFFFFFF, gives the entry 0xFF,
    // 0xFFFF. It differs from the refused entry 0x41, 0x0001, which therefore cannot be mistaken
    // for it below.
    for (std::size_t i = 0; i < Charset::MaxEntries; ++i)
        charset.append({ static_cast<std::uint8_t>(i), static_cast<std::uint16_t>(i) });
    ASSERT_EQ(charset.size(), std::size_t { 16777216 });
    const TCharEntry last = charset[Charset::MaxEntries - 1];

    // The first round appends and the second inserts at the front. An insert that shifted entries
    // before it was refused would change the last entry.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                charset.append({ 0x41, 0x0001 });
            else
                charset.insert(0, { 0x41, 0x0001 });
            ADD_FAILURE() << "grew past the limit";
        } catch (const VexilError& error) {
            EXPECT_EQ(
                std::string(error.what()), "Too many entries: a charset holds at most 16777216");
        }
        EXPECT_EQ(charset.size(), Charset::MaxEntries);
        EXPECT_EQ(charset[Charset::MaxEntries - 1], last);
    }

    // Removing the first entry moves the others down by one, so the appended entry takes the last
    // position again.
    charset.remove(0);
    charset.append({ 0x41, 0x0001 });
    EXPECT_EQ(charset[Charset::MaxEntries - 1], (TCharEntry { 0x41, 0x0001 }));
}

// What a display shows for a text: the first entry of each code, an unlit digit
// where there is none.
TEST(Charset, TextDigitsTakeTheFirstEntryOfEachCode)
{
    Charset charset = MakeCharset({ { 0x41, 0x0001 }, { 0x80, 0x0002 }, { 0x41, 0x0004 } });
    const EntryOfCode entries = FirstEntryOfEachCode(charset);
    const TCharEntry a { 0x41, 0x0001 }, euro { 0x80, 0x0002 };
    const struct {
        const char* text;
        std::vector<std::optional<TCharEntry>> digits;
    } cases[] = {
        { "", {} },
        { "AA", { a, a } },
        // The euro sign is 0x80 in Windows-1252; B has no entry.
        { "\xE2\x82\xAC"
          "B",
            { euro, std::nullopt } },
        // A character without a Windows-1252 code, and a byte that is no UTF-8.
        { "\xC4\x80\xFF"
          "A",
            { std::nullopt, std::nullopt, a } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextDigits(entries, c.text), c.digits);
    }
}

// A dot right after a character lights that digit's point (a comma its
// comma), whatever the charset's entry for the dot; at the start or after a
// joined dot it keeps a digit of its own.
TEST(Charset, TextDigitsJoinDotsToTheDigitBefore)
{
    const Charset charset = MakeCharset({ { '1', 0x0006 }, { '3', 0x008F }, { '4', 0x00E6 },
        { '.', 0x1000 }, { ',', 0x2000 }, { 'a', 0x0477 } });
    const EntryOfCode entries = FirstEntryOfEachCode(charset);
    const auto digit = [](char code, std::uint16_t data) {
        return std::optional(TCharEntry { static_cast<std::uint8_t>(code), data });
    };
    const auto one = digit('1', 0x0006), dot = digit('.', 0x1000);
    const struct {
        const char* text;
        std::vector<std::optional<TCharEntry>> joined;
    } cases[] = {
        { "3.14", { digit('3', 0x408F), one, digit('4', 0x00E6) } },
        { ".5", { dot, std::nullopt } },
        { "1..2", { digit('1', 0x4006), dot, std::nullopt } },
        { "1.,", { digit('1', 0x4006), digit(',', 0x2000) } },
        { "a,", { digit('a', 0x8477) } },
        // A character without an entry shows the mark alone.
        { "x.", { digit(0, 0x4000) } },
        { "\xC4\x80,", { digit(0, 0x8000) } },
        { "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextDigits(entries, c.text, DotPlacement::JoinPrevious), c.joined);
        EXPECT_EQ(TextDigits(entries, c.text, DotPlacement::OwnDigit), TextDigits(entries, c.text));
    }
}

TEST(Charset, FirstEntryOfEachCodeStaysFirstOnceEveryCodeIsFound)
{
    Charset charset;
    for (int code = 0; code < 256; ++code)
        charset.append({ static_cast<std::uint8_t>(code), static_cast<std::uint16_t>(code) });
    charset.append({ 0x41, 0x3FFF });
    charset.insert(0, { 0xFF, 0x0100 });
    const EntryOfCode entries = FirstEntryOfEachCode(charset);
    EXPECT_EQ(entries[0x41], (TCharEntry { 0x41, 0x41 }));
    EXPECT_EQ(entries[0xFF], (TCharEntry { 0xFF, 0x0100 }));
    EXPECT_EQ(entries[0x00], (TCharEntry { 0x00, 0x00 }));
}
