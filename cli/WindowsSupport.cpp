/*
 * Converts wide text from Windows to UTF-8 for the argument list, and on to Windows-1252 for the
 * date line.
 */
#include "WindowsSupport.h"

#include "CSourceWriter.h"
#include "Utilities.h"

#include <windows.h>

#include <shellapi.h>

namespace {

std::string Utf8FromWide(const wchar_t* text)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the terminating zero: 1 means empty text and 0 a failed conversion.
    if (bytes <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero
    return utf8;
}

} // namespace

Utf8Arguments::Utf8Arguments()
{
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            m_values.push_back(Utf8FromWide(wide[i]));
        ::LocalFree(wide);
    }
    // Pointers are taken only once m_values is complete, since a later push_back could move the
    // strings.
    for (std::string& value : m_values)
        m_pointers.push_back(value.data());
    // The closing null follows the convention of argv; count() leaves it out.
    m_pointers.push_back(nullptr);
}

std::string WindowsDateLine()
{
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 128, nullptr);
    ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, time, 128);
    const bool midnight = now.wHour == 0 && now.wMinute == 0 && now.wSecond == 0;
    return vexil::MakeDateLine(vexil::Cp1252FromUtf8(Utf8FromWide(date)),
        vexil::Cp1252FromUtf8(Utf8FromWide(time)), midnight);
}
