/*
 * Checks both directions of a date given in seconds since 1970: UtcDateLine writes seconds as a
 * date line, and ParseSourceDateEpoch reads a text into such seconds or refuses it with a
 * ConversionError. The two meet at LatestDateLineSecond, the last second of the year 9999, which
 * the one still writes and the other still accepts.
 */
#include "Errors.h"
#include "formats/DateLinePolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace vexil;

TEST(CSourceWriter, UtcDateLineForReproducibleBuilds)
{
    // A second that falls on midnight UTC gives the date alone, any other adds the time:
    // 1268611200 is 14683 whole days, and 1268671267 lies 60067 seconds later, which is 16:41:07.
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "1 Jan 1970" },
        { 1268671267, "15 Mar 2010 16:41:07 UTC" },
        { 1268611200, "15 Mar 2010" },
        { 951782399, "28 Feb 2000 23:59:59 UTC" },
        { 951782400, "29 Feb 2000" },
        { 2147483647, "19 Jan 2038 03:14:07 UTC" },
        { 2147483648, "19 Jan 2038 03:14:08 UTC" },
        { 4102444800 + 61, "1 Jan 2100 00:01:01 UTC" },
        { LatestDateLineSecond, "31 Dec 9999 23:59:59 UTC" },
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(UtcDateLine(seconds), expected) << seconds;
}

// Seconds as `date +%s` prints them, well past 2038; anything else is refused
// rather than read in another syntax or replaced by today.
TEST(CSourceWriter, SourceDateEpochIsDecimalSecondsOnly)
{
    // An empty text is no error but gives no value. 4294967296 is 2^32 and would come out as 0 if
    // cut to 32 bits; 00042 is decimal 42, not octal 34.
    const std::pair<const char*, std::optional<std::int64_t>> accepted[] = {
        { "", std::nullopt },
        { "0", 0 },
        { "1268671267", 1268671267 },
        { "2147483648", 2147483648 },
        { "4294967296", 4294967296 },
        { "00042", 42 },
        { "253402300799", LatestDateLineSecond },
    };
    for (const auto& [text, seconds] : accepted)
        EXPECT_EQ(ParseSourceDateEpoch(text), seconds) << text;

    for (const char* text : { "$10", "x10", "0x10", "-1", "+5", " 5", "5 ", "1e9", "10.5",
             "yesterday", "253402300800", "99999999999999999999999" }) {
        // Tells the two messages apart by the first character, which works because only the two
        // numbers past the limit begin with 2 or 9. Another refused text with such a beginning
        // needs a different test.
        const bool late = text[0] == '2' || text[0] == '9';
        try {
            ParseSourceDateEpoch(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()),
                late
                    ? std::string("SOURCE_DATE_EPOCH '") + text
                        + "' is after the year 9999, the last that a date line shows"
                    : std::string("SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '")
                        + text + "'");
        }
    }
    // A long value is quoted as every text from outside is: short, controls escaped.
    try {
        // The last byte is no digit, so the text is refused as no number rather than as too late.
        // The quote keeps 40 characters and ends in an ellipsis (E2 80 A6 in UTF-8), so the escape
        // byte is cut off with the rest.
        ParseSourceDateEpoch(std::string(100, '7') + "\x1B");
        ADD_FAILURE() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()),
            "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '" + std::string(40, '7')
                + "\xE2\x80\xA6'");
    }
}
