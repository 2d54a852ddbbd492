#include "ArrayChoiceModel.h"

namespace import_detail {

QString ArrayChoiceModel::EmptyText() const
{
    if (m_listing)
        return QStringLiteral("reading the file...");
    return plainList() ? QStringLiteral("plain list of numbers")
                       : QStringLiteral("no array fits this layout");
}

} // namespace import_detail
