#include "CharsetUnit.h"

#include "Errors.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vexil {

void Charset::ThrowTooManyEntries()
{
    throw VexilError("Too many entries: a charset holds at most " + std::to_string(MaxEntries));
}

void Charset::reserve(std::size_t count)
{
    m_entries.reserve(std::min(count, MaxEntries));
}

void Charset::overwrite(std::size_t position, TCharEntry entry)
{
    m_entries.at(position) = entry;
}

void Charset::remove(std::size_t position)
{
    if (position < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
}

void Charset::moveUp(std::size_t position)
{
    if (position > 0 && position < m_entries.size())
        std::swap(m_entries[position - 1], m_entries[position]);
}

void Charset::moveDown(std::size_t position)
{
    if (position + 1 < m_entries.size())
        std::swap(m_entries[position], m_entries[position + 1]);
}

void ClearCharset(Charset& charset)
{
    charset.clear();
}

} // namespace vexil
