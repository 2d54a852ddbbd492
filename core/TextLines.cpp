/*
 * Checks the signature line of a file and keeps just enough of a field to quote it in an error.
 */
#include "TextLines.h"

#include "Errors.h"

namespace vexil {

void ReadSignature(LineReader& reader, std::string_view signature)
{
    LineMatch match(signature);
    const auto wrong = [] { throw FormatError("Wrong file format"); };
    reader.readLine([&](std::string_view piece) {
        match.feed(piece);
        // Throwing from inside the callback ends the reading of a wrong line at the first
        // differing piece.
        if (match.differs())
            wrong();
    });
    if (!match.matches())
        wrong();
}

void FieldStart::feed(std::string_view piece)
{
    if (m_length == QuoteSourceBytes)
        return;
    for (const char c : piece) {
        const bool control = static_cast<unsigned char>(c) <= 32;
        if (m_kept.empty() && control)
            continue;
        if (m_kept.size() == QuoteSourceBytes) {
            // Full: only whether the kept bytes are all inside the field can change.
            if (!control) {
                // The length reaches only to the last byte above 32, so blanks kept at the end
                // count once more text follows them.
                m_length = m_kept.size();
                return;
            }
            continue;
        }
        m_kept += c;
        if (!control)
            m_length = m_kept.size();
    }
}

std::int32_t IntegerField::value() const
{
    if (const auto value = m_parser.value())
        return *value;
    // Reached only when the parser has no value; the error quotes the field's start.
    ThrowConversionError(m_start.text());
}

} // namespace vexil
