/*
 * Turns message bytes into a QString by way of UTF-8.
 */
#include "ExportText.h"

#include "Utilities.h"

QString ErrorMessageText(std::string_view bytes)
{
    return QString::fromStdString(vexil::MessageTextUtf8(bytes));
}
