#pragma once

// The system's cpp run on a file, and its output read by our lexer: what the
// differential test and the preprocessor's fuzz target compare with.

#include "cimport/Lexer.h"
#include "cimport/Preprocessor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace vexil::test {

struct CppResult {
    bool accepted = false; // cpp ran and reported no error
    std::string output;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// cpp -P -undef -nostdinc with the options (-I folders relative to folder).
inline CppResult RunCpp(const std::filesystem::path& file, const std::vector<std::string>& options,
    const std::filesystem::path& folder)
{
    CppResult result;
#ifndef _WIN32
    // cpp has no cap on expansions: an exponential macro would never end.
    std::string command = "timeout 10 cpp -P -undef -nostdinc";
    for (const std::string& option : options)
        command += " "
            + ShellQuoted(
                option.starts_with("-I") ? "-I" + (folder / option.substr(2)).string() : option);
    command += " " + ShellQuoted(file.string()) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.accepted = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    (void)file;
    (void)options;
    (void)folder;
#endif
    return result;
}

inline bool CppAvailable()
{
#ifndef _WIN32
    static const bool available = std::system("cpp --version >/dev/null 2>&1") == 0;
    return available;
#else
    return false;
#endif
}

inline std::vector<std::string> SplitOptions(const std::string& text)
{
    std::vector<std::string> options;
    std::string option;
    for (const char c : text + " ") {
        if (c != ' ') {
            option += c;
        } else if (!option.empty()) {
            options.push_back(option);
            option.clear();
        }
    }
    return options;
}

// Our settings for the same options: -D, -U and -I in their order.
inline cimport::PreprocessorSettings SettingsOf(
    const std::vector<std::string>& options, const std::filesystem::path& folder)
{
    cimport::PreprocessorSettings settings;
    for (const std::string& option : options) {
        if (option.starts_with("-D"))
            settings.macros.push_back({ option.substr(2) });
        else if (option.starts_with("-U"))
            settings.macros.push_back({ option.substr(2), true });
        else if (option.starts_with("-I"))
            settings.includeDirs.push_back(folder / option.substr(2));
    }
    return settings;
}

inline std::vector<cimport::Token> LexAll(const std::string& text)
{
    cimport::Lexer lexer(text);
    std::vector<cimport::Token> tokens;
    for (cimport::Token token = lexer.next(); token.kind != cimport::TokenKind::End;
         token = lexer.next())
        tokens.push_back(token);
    return tokens;
}

} // namespace vexil::test
