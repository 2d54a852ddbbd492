/*
 * Formats a moment's date and time as separate texts, converts each to Windows-1252 and has them
 * joined; a reproducible line, when there is one, is returned before the clock is read.
 */
#include "DateLine.h"

#include "Utilities.h"
#include "formats/CSourceWriter.h"

#include <utility>

std::string ExportDateLine(const QDateTime& moment, const QLocale& locale)
{
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    // The long format may name the time zone, which only the QDateTime knows.
    const QString time = locale.toString(moment, locale.timeFormat(QLocale::LongFormat));
    const QTime clock = moment.time();
    // Milliseconds are not looked at, so 00:00:00.500 still counts as midnight.
    const bool midnight = clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0;
    return vexil::MakeDateLine(vexil::Cp1252FromUtf8(date.toStdString()),
        vexil::Cp1252FromUtf8(time.toStdString()), midnight);
}

std::string CurrentExportDateLine()
{
    if (auto reproducible = vexil::ReproducibleDateLine())
        return std::move(*reproducible);
    return ExportDateLine(QDateTime::currentDateTime(), QLocale::system());
}
