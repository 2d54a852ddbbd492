#pragma once

// Files for the command-line tests: raw bytes in and out of a temporary folder,
// bypassing the code under test, and the split of a C source into its lines.

#include "../SampleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Readable names in the messages of failed checks.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

inline void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
}

// A charset file as the editor writes it.
// A PATH without the folders that hold a vexilpad-cli.
inline QString PathWithoutTheProgram()
{
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(':')) {
        if (!QFileInfo::exists(folder + "/vexilpad-cli"))
            folders.append(folder);
    }
    return folders.join(':');
}

inline std::string CharsetFileBytes(const std::vector<std::pair<int, int>>& entries)
{
    std::string bytes = "VexilCharsetFile_V1.0\r\n[START]\r\n";
    for (const auto& [code, data] : entries) {
        char line[32];
        std::snprintf(line, sizeof line, "0x%.2X, 0x%.4X\r\n", code, data);
        bytes += line;
    }
    return bytes + "[END]\r\n";
}

inline std::vector<std::string> CrLfLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// The fourth line holds the moment of the export; everything else must match.
inline std::vector<std::string> LinesWithoutDate(const std::string& bytes)
{
    std::vector<std::string> lines = CrLfLines(bytes);
    if (lines.size() > 3)
        lines[3] = "// <date>";
    return lines;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Writes the bytes to a file of the folder and returns its full name.
    QString File(const QString& name, const std::string& bytes)
    {
        const QString path = Path(name);
        WriteBytes(path, bytes);
        return path;
    }
    QStringList FolderContents() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};
