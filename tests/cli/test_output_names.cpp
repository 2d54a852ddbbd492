// The command line's refusals of outputs that are one file with another
// output or an input, as the system compares names: in the process, so that
// it runs under Wine too.

#include "Commands.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define close _close
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
constexpr bool CaseBlind = true;
#else
constexpr bool CaseBlind = false;
#endif

class Folder {
public:
    Folder()
        : m_path(std::filesystem::temp_directory_path()
            / ("vexil-names-" + std::to_string(std::random_device {}())))
    {
        std::filesystem::create_directory(m_path);
    }
    ~Folder() { std::filesystem::remove_all(m_path); }
    // With forward slashes, as a build system may give them on Windows too.
    std::string operator/(const std::string& name) const
    {
        const std::u8string utf8 = (m_path / vexil::PathFromUtf8(name)).generic_u8string();
        return std::string(utf8.begin(), utf8.end());
    }
    std::vector<std::string> list() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(vexil::DisplayPath(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

struct Outcome {
    int status;
    std::string message;
};

// The command line run here, its standard error caught in a file.
Outcome RunHere(const Folder& folder, std::vector<std::string> arguments)
{
    const std::string caught = folder / "stderr.txt";
    std::FILE* file = std::fopen(caught.c_str(), "wb");
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(file), 2);
    arguments.insert(arguments.begin(), "vexilpad-cli");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status = RunCommandLine(static_cast<int>(arguments.size()), argv.data(), {});
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    std::string message;
    {
        std::ifstream in(vexil::PathFromUtf8(caught), std::ios::binary);
        message.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(vexil::PathFromUtf8(caught));
    return { status, message };
}

TEST(OutputNames, OutputsDifferingInCaseAreOneFileWhereTheSystemIgnoresCase)
{
    Folder folder;
    const std::string input = folder / "font.chs";
    std::ofstream(vexil::PathFromUtf8(input), std::ios::binary)
        << "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n[END]\r\n";
    // Names that differ in case are refused as equal names are, where the
    // system takes them for one file.
    const struct {
        std::string source;
        std::string header;
        bool oneFile;
    } pairs[] = {
        { "font.h", "font.h", true },
        { "font.H", "font.h", CaseBlind },
        { "FONT.C", "font.c", CaseBlind },
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.source + " " + pair.header);
        const std::string source = folder / pair.source;
        const Outcome outcome
            = RunHere(folder, { "export", input, "-o", source, "--header", folder / pair.header });
        if (pair.oneFile) {
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.message.rfind(
                          "vexilpad-cli: --header and -o name the same file '" + source + "'\n", 0),
                0u)
                << outcome.message;
            EXPECT_EQ(folder.list(), std::vector<std::string> { "font.chs" });
        } else {
            EXPECT_EQ(outcome.status, 0) << outcome.message;
            std::filesystem::remove(vexil::PathFromUtf8(source));
            std::filesystem::remove(vexil::PathFromUtf8(folder / pair.header));
        }
    }

    // The input under another case, as the output and as the header.
    const std::string upper = folder / "FONT.CHS";
    for (const auto& arguments : { std::vector<std::string> { "export", input, "-o", upper },
             std::vector<std::string> {
                 "export", input, "-o", folder / "out.c", "--header", upper } }) {
        const Outcome outcome = RunHere(folder, arguments);
        if (CaseBlind) {
            EXPECT_EQ(outcome.status, 1);
            // The names in the system's form, backslashes only.
            EXPECT_EQ(outcome.message,
                "vexilpad-cli: Cannot write file \""
                    + vexil::DisplayPath(vexil::PathFromUtf8(upper)) + "\": it is the input file \""
                    + vexil::DisplayPath(vexil::PathFromUtf8(input)) + "\".\n");
            EXPECT_EQ(outcome.message.find('/'), std::string::npos);
            EXPECT_EQ(folder.list(), std::vector<std::string> { "font.chs" });
        } else {
            EXPECT_EQ(outcome.status, 0) << outcome.message;
        }
    }
}

} // namespace
