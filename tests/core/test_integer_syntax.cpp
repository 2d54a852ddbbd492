/*
 * Runs one table of texts and values through TryParseInteger, ParseInteger, IsIntegerStart and the
 * piecewise IntegerParser, so that they are held to the same syntax. A text added to the table is
 * therefore checked whole, by its error and in pieces of each size. Texts that only begin a number
 * and texts of a million characters have lists of their own.
 */
#include "Errors.h"
#include "IntegerSyntax.h"
#include "Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace vexil;

namespace {

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value; // nullopt: invalid
};

// Leading blanks are accepted, but no tab and nothing after the digits. Hexadecimal starts with $,
// x or 0x, takes no sign and fills all 32 bits, so $FFFFFFFF is -1, while decimal stops at
// 2147483647. Leading zeros do not count towards the size. The text with a zero byte passes its
// length, 3, because the string would otherwise end at that byte.
const IntegerCase IntegerCases[] = {
    { "65", 65 },
    { "  65", 65 },
    { "65 ", std::nullopt },
    { "\t65", std::nullopt },
    { "$41", 65 },
    { "0x41", 65 },
    { "0X41", 65 },
    { "x41", 65 },
    { "X41", 65 },
    { "$0041", 65 },
    { "  0x41", 65 },
    { "0xff", 255 },
    { "$Ff", 255 },
    { "0x141", 321 },
    { "0", 0 },
    { "007", 7 },
    { "00x10", std::nullopt },
    { "-5", -5 },
    { "+5", 5 },
    { "-0", 0 },
    { "-$5", std::nullopt },
    { "-0x5", std::nullopt },
    { "- 5", std::nullopt },
    { "+-5", std::nullopt },
    { "--5", std::nullopt },
    { "$-5", std::nullopt },
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "-", std::nullopt },
    { "+", std::nullopt },
    { "$", std::nullopt },
    { "0x", std::nullopt },
    { "x", std::nullopt },
    { "$ 1", std::nullopt },
    { "1.0", std::nullopt },
    { "12h", std::nullopt },
    { "zz", std::nullopt },
    { "0xG1", std::nullopt },
    { "6 5", std::nullopt },
    { std::string("6\0"
                  "5",
          3),
        std::nullopt },
    { "2147483647", 2147483647 },
    { "2147483648", std::nullopt },
    { "99999999999999999999", std::nullopt },
    { "-2147483648", INT32_MIN },
    { "-2147483649", std::nullopt },
    { "0002147483647", 2147483647 },
    { "$FFFFFFFF", -1 },
    { "0x80000000", INT32_MIN },
    { "0x7FFFFFFF", INT32_MAX },
    { "$000000001", 1 },
    { "$100000000", std::nullopt },
    { "0x000000000000FFFFFFFF", -1 },
};

} // namespace

TEST(IntegerSyntax, TryParseInteger)
{
    for (const IntegerCase& c : IntegerCases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << "text '" << c.text << "'";
    }
}

// What a field may hold while a number is typed into it: every number, and
// every text that more characters can still make one.
TEST(IntegerSyntax, IsIntegerStartTakesEveryBeginningOfANumber)
{
    // Only the valid texts are tested here, because an invalid one may still be a good beginning:
    // "-" and "0x" are no numbers yet.
    for (const IntegerCase& c : IntegerCases) {
        if (c.value) {
            EXPECT_TRUE(IsIntegerStart(c.text)) << "text '" << c.text << "'";
        }
    }
    // False means that no further character can help: a blank after a digit, a sign before $, a
    // ninth significant hexadecimal digit or a decimal value already out of range. "$00000000000F"
    // passes, as its zeros are not significant.
    const struct {
        const char* text;
        bool start;
    } cases[] = { { "", true }, { "  ", true }, { "-", true }, { "+", true }, { "$", true },
        { "x", true }, { "0", true }, { "0x", true }, { " 0X", true }, { "0x0", true },
        { "$00000000000F", true }, { "-$", false }, { "0xG", false }, { "1x", false },
        { "00x", false }, { "15 ", false }, { "$123456789", false }, { "2147483648", false },
        { "--", false }, { "q", false } };
    for (const auto& c : cases)
        EXPECT_EQ(IsIntegerStart(c.text), c.start) << "text '" << c.text << "'";
}

TEST(IntegerSyntax, ParseIntegerAgreesAndQuotesTheTextAsPassed)
{
    for (const IntegerCase& c : IntegerCases) {
        if (c.value) {
            EXPECT_EQ(ParseInteger(c.text), *c.value) << "text '" << c.text << "'";
            continue;
        }
        // The message shows control characters escaped, so the comparison with the raw text below
        // would fail for them; here only the type of the error is checked.
        if (std::any_of(c.text.begin(), c.text.end(), [](char b) { return b < ' '; })) {
            // Quoted with escapes, see QuoteCases in test_text_forms.cpp.
            EXPECT_THROW(ParseInteger(c.text), ConversionError);
            continue;
        }
        try {
            // The quote holds the text untrimmed: "65 " is reported as '65 ' with its blank, which
            // shows the user what is wrong.
            ParseInteger(c.text);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const ConversionError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid integer value");
        }
    }
}

TEST(IntegerSyntax, PiecesOfAnySizeReadAsTheWholeText)
{
    // A prefix, a sign or a run of blanks may be split between two calls of feed: pieces of 1 cut
    // "0x41" between the 0 and the x. The empty text has no piece size and is passed over by this
    // loop.
    for (const IntegerCase& c : IntegerCases) {
        for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
            for (const bool trim : { false, true }) {
                // A parser carries its state from one feed to the next, so each way of cutting
                // needs a new one. With trim it must give what TrimControl followed by
                // TryParseInteger gives: "\t65" is invalid without it and 65 with it.
                IntegerParser parser(trim);
                for (std::size_t at = 0; at < c.text.size(); at += piece)
                    parser.feed(std::string_view(c.text).substr(at, piece));
                EXPECT_EQ(parser.value(), TryParseInteger(trim ? TrimControl(c.text) : c.text))
                    << "text '" << c.text << "', pieces of " << piece << ", trim " << trim;
            }
        }
    }
}

TEST(IntegerSyntax, LongTexts)
{
    // 1 << 20 is 1048576 characters. Length alone must not make a number invalid: after that many
    // zeros "FFFFFFFF" still fits, while "100000000" has one significant digit too many.
    const std::string zeros(1 << 20, '0');
    const std::string blanks(1 << 20, ' ');
    // Zero bytes are below the blank, so a trimming parser drops them at both ends.
    const std::string controls(1 << 20, '\0');
    const IntegerCase cases[] = {
        { "0x" + zeros + "41", 65 },
        { "$" + zeros + "FFFFFFFF", -1 },
        { "0x" + zeros + "100000000", std::nullopt },
        { zeros + "65", 65 },
        { "-" + zeros + "2147483648", INT32_MIN },
        { blanks + "65", 65 },
        { blanks + "65" + blanks, std::nullopt },
        { std::string(1 << 20, '9'), std::nullopt },
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(TryParseInteger(c.text), c.value) << c.text.size();
        // The controls come in feeds of their own, so the parser must drop them before the number
        // starts and again after it has ended. The blanks around "65" go the same way: that text
        // is invalid as it stands but 65 when trimmed.
        IntegerParser trimmed(true);
        trimmed.feed(controls);
        trimmed.feed(c.text);
        trimmed.feed(controls);
        EXPECT_EQ(trimmed.value(), TryParseInteger(TrimControl(c.text))) << c.text.size();
    }
}
