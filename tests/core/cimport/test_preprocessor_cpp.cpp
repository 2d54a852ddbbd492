// The preprocessor against the system's cpp: for each macro file of the
// corpus, our tokens' spellings in order equal the tokens of
// `cpp -P -undef -nostdinc` (read by our own lexer), white space aside.
// A file's first line may give cpp's options: "// cpp: -DX=1 -UY -Iinclude".

#include "CppOutput.h"
#include "PreprocessorTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vexil;
using namespace vexil::cimport;
using namespace vexil::test;

namespace {

const std::filesystem::path Corpus = std::filesystem::path(VEXIL_TEST_DATA_DIR) / "cimport/macros";

std::string FirstLine(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

TEST(PreprocessorAgainstCpp, TheCorpusGivesCppsTokens)
{
    if (!CppAvailable())
        GTEST_SKIP() << "no cpp on this system";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Corpus))
        if (entry.path().extension() == ".c")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string first = FirstLine(file);
        const std::vector<std::string> options = first.starts_with("// cpp: ")
            ? SplitOptions(first.substr(8))
            : std::vector<std::string> {};
        PreprocessorSettings settings = SettingsOf(options, Corpus);
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string ours = Joined(Preprocessed(text, settings, file, 7));
        const CppResult cpp = RunCpp(file, options, Corpus);
        ASSERT_TRUE(cpp.accepted) << cpp.output;
        EXPECT_EQ(ours, Joined(LexAll(cpp.output)));
        EXPECT_FALSE(ours.empty());
    }
}
