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

// The date line for an export started now: the fixed form of SOURCE_DATE_EPOCH's
// moment when the variable is set, as the command line writes it, otherwise the
// current time in the system's formats. Throws ConversionError for a value that
// is no number of seconds.
std::string CurrentExportDateLine();
