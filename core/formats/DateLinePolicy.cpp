/*
 * Turns a moment in seconds since 1970 into the date text of an export, with fixed English month
 * names and UTC so that the result does not depend on locale. BuildDateLine first asks for the
 * moment in SOURCE_DATE_EPOCH and falls back to the system clock. Both routes end in UtcDateLine,
 * so they share one form.
 */
#include "formats/DateLinePolicy.h"

#include "Errors.h"
#include "TextForms.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vexil {

std::string MakeDateLine(const std::string& date, const std::string& time, bool midnight)
{
    return midnight ? date : date + " " + time;
}

std::string UtcDateLine(std::int64_t secondsSince1970)
{
    using namespace std::chrono;
    static constexpr const char* Months[12]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const sys_seconds moment { seconds { secondsSince1970 } };
    // Rounds down to the start of the day; the remainder is the time of day. 1268671267 gives day
    // 14683 and 60067 seconds, shown as 15 Mar 2010 16:41:07 UTC.
    const sys_days day = floor<days>(moment);
    const year_month_day date { day };
    const hh_mm_ss clock { moment - day };

    char dateText[32];
    std::snprintf(dateText, sizeof dateText, "%u %s %04d", static_cast<unsigned>(date.day()),
        Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()));
    char timeText[32];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d UTC",
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()));
    return MakeDateLine(dateText, timeText, moment == day);
}

std::optional<std::int64_t> ParseSourceDateEpoch(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int64_t seconds = 0;
    // Checked before the conversion because from_chars would accept a leading minus sign.
    const bool digitsOnly
        = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        throw ConversionError(
            "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not " + QuoteText(text));
    }
    // Digits alone, too many for a number, are a moment too late as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // On overflow from_chars leaves seconds at 0, so the comparison with the limit alone would let
    // such text through.
    if (error != std::errc() || end != text.data() + text.size()
        || seconds > LatestDateLineSecond) {
        throw ConversionError("SOURCE_DATE_EPOCH " + QuoteText(text)
            + " is after the year 9999, the last that a date line shows");
    }
    return seconds;
}

std::optional<std::string> ReproducibleDateLine()
{
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // An unset variable yields a null pointer, which must not become a string_view; it is treated
    // as empty text.
    if (const auto seconds = ParseSourceDateEpoch(epoch ? epoch : ""))
        return UtcDateLine(*seconds);
    return std::nullopt;
}

std::string BuildDateLine()
{
    if (auto reproducible = ReproducibleDateLine())
        return std::move(*reproducible);
    using namespace std::chrono;
    return UtcDateLine(floor<seconds>(system_clock::now()).time_since_epoch().count());
}

} // namespace vexil
