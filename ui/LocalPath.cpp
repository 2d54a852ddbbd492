#include "LocalPath.h"

#include <QDir>
#include <QFile>

// Windows names files in UTF-16, as Qt does: no code page in between, which
// would lose what it cannot write. Qt's names have forward slashes, the
// system's backslashes: each side gets its own.
std::filesystem::path LocalPath(const QString& fileName)
{
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString()).make_preferred();
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

QString PathText(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QDir::fromNativeSeparators(QString::fromStdWString(path.native()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}
