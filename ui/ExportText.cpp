#include "ExportText.h"

#include "Utilities.h"

#include <QList>

std::string ExportTextBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\n') {
            bytes += "\r\n";
        } else if (const auto code = vexil::UnicodeToCp1252(character)) {
            bytes += static_cast<char>(*code);
        } else {
            bytes += '?';
        }
    }
    return bytes;
}

QString ErrorMessageText(std::string_view bytes)
{
    return QString::fromStdString(vexil::MessageTextUtf8(bytes));
}

QString Cp1252Text(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const char32_t character = vexil::Cp1252ToUnicode(static_cast<std::uint8_t>(byte));
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}
