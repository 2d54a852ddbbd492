#pragma once

// The ordered list of characters the user builds. Whether it holds unsaved
// changes is the editor's business: no file and no command line needs to know.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vexil {

struct TCharEntry {
    std::uint8_t Code = 0; // character code under which the display stores the pattern
    std::uint16_t Data = 0; // segment word
    friend bool operator==(const TCharEntry&, const TCharEntry&) = default;
};

// Entries in the user's order; codes need not be unique and the list is never
// sorted.
class Charset {
public:
    // The most entries a charset holds: every row of the editor's grid, at its
    // fixed row height, must lie within the view's int pixel range.
    static constexpr std::size_t MaxEntries = std::size_t { 1 } << 24;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const TCharEntry& at(std::size_t position) const { return m_entries.at(position); }
    const TCharEntry& operator[](std::size_t position) const { return m_entries[position]; }
    const std::vector<TCharEntry>& entries() const { return m_entries; }

    // Makes room for one more entry, so that the next append or insert cannot
    // fail. Throws VexilError "Too many entries: ..." when the charset holds
    // MaxEntries, or bad_alloc; the entries stay as they were either way.
    void reserveOneMore()
    {
        if (m_entries.size() >= MaxEntries)
            ThrowTooManyEntries();
        if (m_entries.size() == m_entries.capacity())
            growCapacity();
    }
    // Throw as reserveOneMore does.
    void append(TCharEntry entry)
    {
        reserveOneMore();
        m_entries.push_back(entry);
    }
    // The entry goes before the one at position; position size() appends.
    void insert(std::size_t position, TCharEntry entry);
    // A hint; never more than MaxEntries.
    void reserve(std::size_t count);
    // Positions must be below size(); callers check them first.
    void overwrite(std::size_t position, TCharEntry entry);
    void remove(std::size_t position);
    // Exchanges the entry with its neighbour towards the start (position > 0)
    // or towards the end (position + 1 < size()).
    void moveUp(std::size_t position);
    void moveDown(std::size_t position);

    void clear() { m_entries.clear(); }

    // The error of one entry too many, for readers that gather entries elsewhere first.
    [[noreturn]] static void ThrowTooManyEntries();

private:
    void growCapacity();

    std::vector<TCharEntry> m_entries;
};

// Releases every entry.
void ClearCharset(Charset& charset);

// The entry a display shows for each 8-bit code: where entries share a code, the
// first in list order. No value for a code that no entry has.
using EntryOfCode = std::array<std::optional<TCharEntry>, 256>;
EntryOfCode FirstEntryOfEachCode(const Charset& charset);

// One digit per character of the UTF-8 text, in Windows-1252: the entry of its
// code, or no value (an unlit digit) where the character has no code there or
// no entry has the code. A byte that is no UTF-8 is a character of its own.
std::vector<std::optional<TCharEntry>> TextDigits(
    const EntryOfCode& entries, std::string_view utf8);

// How a text's dots are shown.
enum class DotPlacement {
    OwnDigit, // a '.' or ',' is a character like any other
    JoinPrevious, // a '.' (',') right after a character lights that digit's point (comma)
};

// TextDigits with the dots placed as asked. A joined dot sets its mark's bit in
// the previous digit, whatever the charset's entry for the dot holds; a digit
// without an entry then shows the mark alone (code 0 and the mark's bit). A dot
// at the start, or right after a dot that was joined, takes a digit of its own.
std::vector<std::optional<TCharEntry>> TextDigits(
    const EntryOfCode& entries, std::string_view utf8, DotPlacement dots);

} // namespace vexil
