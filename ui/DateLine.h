#pragma once

// The date line of an exported C file, made from the system's date and time
// formats, or from SOURCE_DATE_EPOCH so that builds can reproduce a file.

#include <QDateTime>
#include <QLocale>

#include <string>

// The moment in the locale's short date format, a blank and the locale's long
// time format; the blank and the time are left out when the time is 00:00:00.
// The text is in Windows-1252, as the exported file is.
std::string ExportDateLine(const QDateTime& moment, const QLocale& locale);

// SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when it holds an integer,
// otherwise the current local time.
QDateTime ExportMoment();

// The date line for an export started now, in the system's formats.
std::string CurrentExportDateLine();
