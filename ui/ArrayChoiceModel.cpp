#include "ArrayChoiceModel.h"

namespace import_detail {

QString ArrayChoiceModel::EmptyText() const
{
    if (m_listing)
        return QStringLiteral("reading the file...");
    // Why nothing fits any layout: the file is no C that can be read.
    if (!m_readError.isEmpty())
        return m_readError;
    return plainList() ? QStringLiteral("plain list of numbers")
                       : QStringLiteral("no array fits this layout");
}

} // namespace import_detail
