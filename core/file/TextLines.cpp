#include "file/TextLines.h"

#include "Errors.h"

#include <algorithm>

namespace vexil {

void ReadSignature(LineReader& reader, std::string_view signature)
{
    LineMatch match(signature);
    const auto wrong = [] { throw FormatError("Wrong file format"); };
    reader.readLine([&](std::string_view piece) {
        match.feed(piece);
        if (match.differs())
            wrong();
    });
    if (!match.matches())
        wrong();
}

void FieldStart::feed(std::string_view piece)
{
    const auto inside = [](char c) { return !IsControlOrBlank(c); };
    if (m_length == QuoteSourceBytes)
        return;
    if (m_kept.empty()) {
        const auto first = std::find_if(piece.begin(), piece.end(), inside);
        piece.remove_prefix(static_cast<std::size_t>(first - piece.begin()));
    }
    const std::string_view kept = piece.substr(0, QuoteSourceBytes - m_kept.size());
    const auto last = std::find_if(kept.rbegin(), kept.rend(), inside);
    if (last != kept.rend())
        m_length = m_kept.size() + static_cast<std::size_t>(kept.rend() - last);
    m_kept += kept;
    // Beyond the kept bytes only whether those are all inside the field matters.
    const std::string_view rest = piece.substr(kept.size());
    if (std::any_of(rest.begin(), rest.end(), inside))
        m_length = m_kept.size();
}

std::int32_t IntegerField::value() const
{
    if (const auto value = m_parser.value())
        return *value;
    ThrowConversionError(m_start.text());
}

} // namespace vexil
