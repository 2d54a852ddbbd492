#pragma once

// The date line of an export, the fourth line of its banner: which moment it
// shows and in which form, so that a build can make the same file every time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexil {

// The fourth header line's text from the pieces the caller formats with its
// locale: "date time", or "date" alone when hours, minutes and seconds are zero.
std::string MakeDateLine(const std::string& date, const std::string& time, bool midnight);

// The date line of a moment given in seconds since 1970 (0 or more), in UTC and
// in a form that no language setting changes: "15 Mar 2010 16:41:07 UTC", or
// "15 Mar 2010" at midnight. Builds that set SOURCE_DATE_EPOCH get the same file
// on every machine.
std::string UtcDateLine(std::int64_t secondsSince1970);

// The latest moment a date line can show: the last second of the year 9999.
inline constexpr std::int64_t LatestDateLineSecond = 253402300799;

// SOURCE_DATE_EPOCH as reproducible builds set it: nothing when the text is
// empty, otherwise a decimal number of seconds since 1970, digits only, up to
// LatestDateLineSecond. Anything else throws ConversionError
// "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not 'TEXT'", or
// for a later moment "SOURCE_DATE_EPOCH 'TEXT' is after the year 9999, the last
// that a date line shows" (the text quoted by QuoteText): a
// build that set it wants its moment, not quietly the current one.
std::optional<std::int64_t> ParseSourceDateEpoch(std::string_view text);

// The date line of a build that sets SOURCE_DATE_EPOCH (UtcDateLine of its
// moment), or nothing when the variable is unset or empty, in which case the
// caller writes the current time in the system's formats. Throws as
// ParseSourceDateEpoch.
std::optional<std::string> ReproducibleDateLine();

// The date line of a build: ReproducibleDateLine when SOURCE_DATE_EPOCH is
// set, otherwise the current time in the same fixed form, so that no language
// setting reaches the file. Throws as ParseSourceDateEpoch.
std::string BuildDateLine();

} // namespace vexil
