/*
 * Resolves the file index of a token's place to a name held in m_names, and copies names from the
 * preprocessor's list only when an index lies past those held. Index 0 is the file being read and
 * gets no name.
 */
#include "cimport/Place.h"

#include "Errors.h"
#include "TextForms.h"
#include "cimport/Preprocessor.h"

namespace vexil {

void ThrowTooLarge(const Location& at, const std::string& constant)
{
    ThrowAt<ConversionError>(
        at, QuoteText(constant) + " is too large: constants here go up to 0xFFFFFFFF");
}

Location ReadPlaces::locationOf(const cimport::SourceLocation& at)
{
    Location location = LocalPlace(at);
    if (at.file != 0) {
        if (at.file >= m_names.size()) {
            const std::vector<std::string>& files = m_preprocessor.files();
            // Adding at the end of a deque leaves its strings where they are, so pointers in
            // earlier Locations stay valid.
            while (m_names.size() < files.size())
                m_names.push_back(files[m_names.size()]);
        }
        if (at.file < m_names.size())
            location.file = &m_names[at.file];
    }
    return location;
}

Location ReadPlaces::placeInFiles(
    const cimport::SourceLocation& where, const cimport::SourceLocation& spelled)
{
    Location at = locationOf(where);
    // A macro written in the file being read adds no second place.
    if (!(spelled == where) && spelled.file != 0) {
        const Location defined = locationOf(spelled);
        at.definedFile = defined.file;
        at.definedLine = defined.line;
        at.definedColumn = defined.column;
    }
    return at;
}

} // namespace vexil
