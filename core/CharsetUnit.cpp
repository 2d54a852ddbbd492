/*
 * Edits the list of entries in place and looks up what a display shows for a text. Calls that add
 * an entry pass through reserveOneMore, so the MaxEntries limit is checked before the vector
 * changes. For lookups, FirstEntryOfEachCode condenses the list into a table, which both
 * TextDigits overloads index with the codes of the text's characters.
 */
#include "CharsetUnit.h"

#include "SegmentsUnit.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>
#include <stdexcept>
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

// Doubles as push_back would, so that appends one by one stay cheap.
void Charset::growCapacity()
{
    // The floor of 16 starts an empty list, since doubling 0 stays 0. The cap still leaves room
    // for one more, because reserveOneMore has already refused a full list.
    m_entries.reserve(std::min(MaxEntries, std::max<std::size_t>(16, 2 * m_entries.size())));
}

void Charset::insert(std::size_t position, TCharEntry entry)
{
    if (position > m_entries.size())
        throw std::out_of_range("Charset::insert");
    reserveOneMore();
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), entry);
}

void Charset::overwrite(std::size_t position, TCharEntry entry)
{
    m_entries.at(position) = entry;
}

void Charset::remove(std::size_t position)
{
    // A position out of range is ignored here, whereas overwrite throws std::out_of_range through
    // at().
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

EntryOfCode FirstEntryOfEachCode(const Charset& charset)
{
    EntryOfCode first;
    // Counts the codes still without an entry, from 256 down.
    std::size_t missing = first.size();
    for (const TCharEntry& entry : charset.entries()) {
        if (!first[entry.Code]) {
            first[entry.Code] = entry;
            // Once every code has its entry, the rest of a large charset changes nothing.
            if (--missing == 0)
                break;
        }
    }
    return first;
}

std::vector<std::optional<TCharEntry>> TextDigits(const EntryOfCode& entries, std::string_view utf8)
{
    std::vector<std::optional<TCharEntry>> digits;
    for (const std::optional<std::uint8_t> code : Cp1252CodesOfUtf8(utf8))
        digits.push_back(code ? entries[*code] : std::nullopt);
    return digits;
}

std::vector<std::optional<TCharEntry>> TextDigits(
    const EntryOfCode& entries, std::string_view utf8, DotPlacement dots)
{
    if (dots == DotPlacement::OwnDigit)
        return TextDigits(entries, utf8);
    std::vector<std::optional<TCharEntry>> digits;
    bool joined = false; // the digit before took a dot already
    bool any = false;
    for (const std::optional<std::uint8_t> code : Cp1252CodesOfUtf8(utf8)) {
        // An empty optional equals neither character, so a character without a code gives -1 and
        // takes the ordinary path below.
        const int mark = code == '.' ? 0 : code == ',' ? 1 : -1;
        // With "1...", the first dot joins the 1, the second gets its own digit because joined is
        // set, and the third joins that second digit.
        if (mark >= 0 && any && !joined) {
            auto& last = digits.back();
            if (!last)
                last = TCharEntry {};
            last->Data = static_cast<SegmentWord>(last->Data | MarkMasks[mark]);
            joined = true;
            continue;
        }
        digits.push_back(code ? entries[*code] : std::nullopt);
        any = true;
        joined = false;
    }
    return digits;
}

} // namespace vexil
