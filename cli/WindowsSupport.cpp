/*
 * Turns the wide command line into UTF-8 strings and an argv-style pointer list.
 */
#include "WindowsSupport.h"

#include "file/WideText.h"

#include <windows.h>

#include <shellapi.h>

Utf8Arguments::Utf8Arguments()
{
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            m_values.push_back(vexil::Utf8FromWide(wide[i]));
        ::LocalFree(wide);
    }
    // Taken only once m_values has stopped growing, since growth can move the strings.
    for (std::string& value : m_values)
        m_pointers.push_back(value.data());
    m_pointers.push_back(nullptr);
}
