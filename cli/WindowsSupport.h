#pragma once

// What vexilpad-cli takes from Windows itself rather than from Qt: its
// arguments as UTF-8.

#include <string>
#include <vector>

// The program's arguments from the wide command line, in UTF-8, the encoding
// that the rest of the program takes names and texts in; the char arguments
// of main would be in the code page and lose what it cannot write.
class Utf8Arguments {
public:
    Utf8Arguments();
    int count() const { return static_cast<int>(m_pointers.size()) - 1; }
    char** values() { return m_pointers.data(); }

private:
    std::vector<std::string> m_values;
    std::vector<char*> m_pointers;
};
