#pragma once

// Runs the preprocessor on a text or a file and gives its tokens' spellings,
// for the tests of the preprocessor and the differential test against cpp.

#include "../../PieceSource.h"
#include "cimport/Lexer.h"
#include "cimport/Preprocessor.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vexil::test {

// The spellings of the tokens, one space between two.
inline std::string Joined(const std::vector<cimport::Token>& tokens)
{
    std::string text;
    for (const cimport::Token& token : tokens) {
        if (!text.empty())
            text += ' ';
        text += token.text;
    }
    return text;
}

inline std::vector<cimport::Token> Preprocessed(const std::string& text,
    cimport::PreprocessorSettings settings = {}, const std::filesystem::path& path = "font.c",
    std::size_t piece = 3)
{
    PieceSource source(text, piece);
    cimport::Preprocessor preprocessor(source, path.filename().string(), path, std::move(settings));
    std::vector<cimport::Token> tokens;
    for (cimport::Token token = preprocessor.next(); token.kind != cimport::TokenKind::End;
         token = preprocessor.next())
        tokens.push_back(std::move(token));
    return tokens;
}

inline std::string Expanded(const std::string& text, cimport::PreprocessorSettings settings = {})
{
    return Joined(Preprocessed(text, std::move(settings)));
}

// A new empty folder of the temporary folder.
inline std::filesystem::path TempFolder(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("vexil_pp_" + name + "_" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace vexil::test
