/*
 * Formats a moment as an export's date line; ExportDateLine works from its arguments alone, and
 * CurrentExportDateLine feeds it the chosen moment and the system's locale.
 */
#include "DateLine.h"

#include "CSourceWriter.h"
#include "ExportText.h"
#include "Utilities.h"

#include <QTimeZone>

std::string ExportDateLine(const QDateTime& moment, const QLocale& locale)
{
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    // The long format may name the time zone, which only the QDateTime knows.
    const QString time = locale.toString(moment, locale.timeFormat(QLocale::LongFormat));
    const QTime clock = moment.time();
    // Milliseconds do not count: half a second past 00:00:00 is still midnight.
    const bool midnight = clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0;
    return vexil::MakeDateLine(ExportTextBytes(date), ExportTextBytes(time), midnight);
}

QDateTime ExportMoment()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (!epoch.isEmpty()) {
        // The moment stays in UTC, so the line does not depend on the machine's time zone. Text
        // that is no integer falls through to the clock.
        if (const auto seconds = vexil::TryParseInteger(epoch.toStdString()))
            return QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc());
    }
    return QDateTime::currentDateTime();
}

std::string CurrentExportDateLine()
{
    return ExportDateLine(ExportMoment(), QLocale::system());
}
