#pragma once

// Small helpers for the core tests: a temporary folder removed at the end of
// the test, raw byte reading and writing that bypass the code under test, and
// the expected end of a read.

#include "Errors.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexil::test {

// Runs a read of a file that does not exist and expects an IoError whose message
// names the file and the cause.
template <class Read> void ExpectMissingFileError(const std::filesystem::path& missing, Read read)
{
    try {
        read();
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + DisplayPath(missing)
                      + "\": " + SystemErrorText(SystemError::NotFound)),
            std::string::npos)
            << message;
    }
}

// How a read is expected to end.
enum class Fails { No, Format, Conversion };

// Runs the read and expects it to end as said: without an error, or with an
// error of that kind and that message.
template <class Read> void ExpectOutcome(Fails fails, const std::string& message, Read read)
{
    try {
        read();
        EXPECT_EQ(fails, Fails::No) << "no error, expected: " << message;
    } catch (const ConversionError& e) {
        EXPECT_EQ(fails, Fails::Conversion);
        EXPECT_EQ(std::string(e.what()), message);
    } catch (const FormatError& e) {
        EXPECT_EQ(fails, Fails::Format);
        EXPECT_EQ(std::string(e.what()), message);
    }
}

class TempDir {
public:
    TempDir()
    {
#ifndef _WIN32
        std::string templ = (std::filesystem::temp_directory_path() / "vexil-test-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = templ;
#else
        // create_directory fails on a name that exists: no one else's folder
        // is taken.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            const auto name = std::filesystem::temp_directory_path()
                / ("vexil-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(name, error))
                m_path = name;
        }
        if (m_path.empty())
            throw std::runtime_error("cannot make a temporary folder");
#endif
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const
    {
        return m_path;
    }
    std::filesystem::path operator/(const std::string& name) const
    {
        return m_path / name;
    }

    // Names of everything in the folder, sorted.
    std::vector<std::string> list() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(DisplayPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

} // namespace vexil::test
