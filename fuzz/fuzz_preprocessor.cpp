// Fuzz target for the preprocessor against the system's cpp. Each byte of the
// input picks a piece of a macro file (a directive's start, a name, a
// parameter list, '#', '##', a number, a line end, ...), so that nearly every
// input is a macro file; the first byte chooses instead to take the input as
// text when it is odd. Our preprocessor must end with tokens or a located
// error, never a crash or a hang; on a file that cpp accepts and we read, the
// tokens' spellings in order are cpp's (`cpp -P -undef -nostdinc`, read by our
// lexer). Where no cpp runs, only the first half is checked.

#include "../tests/PieceSource.h"
#include "../tests/core/cimport/CppOutput.h"
#include "Errors.h"
#include "FuzzCheck.h"
#include "cimport/Preprocessor.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace vexil;
using namespace vexil::cimport;

constexpr std::array<std::string_view, 64> Pieces = {
    "\n#define ",
    "\n#define ",
    "\n#undef ",
    "\n#if ",
    "\n#ifdef ",
    "\n#ifndef ",
    "\n#elif ",
    "\n#else\n",
    "\n#endif\n",
    "\n",
    "\n",
    " ",
    "A",
    "B",
    "C",
    "F",
    "G",
    "x",
    "y",
    "F(",
    "G(",
    "(x)",
    "(x, y)",
    "(...)",
    "(x, ...)",
    "()",
    "(",
    ")",
    ",",
    "#",
    "##",
    "#x",
    "x ## y",
    "__VA_ARGS__",
    "__VA_OPT__(",
    "defined",
    "defined(A)",
    "0",
    "1",
    "2",
    "0x1F",
    "'a'",
    "\"s\"",
    "+",
    "-",
    "*",
    "/",
    "%",
    "<<",
    ">>",
    "<",
    "==",
    "!",
    "&&",
    "||",
    "?",
    ":",
    "|",
    "&",
    "~",
    "[",
    "]",
    "{",
    "}",
};

// The source as the input builds it.
std::string MacroFile(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && (data[0] & 1))
        return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    for (std::size_t i = 1; i < size; ++i)
        text += Pieces[data[i] % Pieces.size()];
    return text + "\n";
}

// What cpp prints that we read otherwise on purpose: builtin names, pragmas,
// '$' in names, bytes outside ASCII.
bool Comparable(std::string_view text)
{
    for (const std::string_view word : { "__FILE__", "__LINE__", "__DATE__", "__TIME__",
             "__COUNTER__", "__STDC", "__has_", "_Pragma", "pragma", "__INCLUDE_LEVEL__",
             "__BASE_FILE__", "__TIMESTAMP__", "include", "line" })
        if (text.find(word) != std::string_view::npos)
            return false;
    // A digit separator: C23's, which gcc's C17 has not.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '\'' && std::isalnum(static_cast<unsigned char>(text[i - 1])))
            return false;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '$' || b == '@' || b == '`' || b == '\\' || b >= 0x7F
            || (b < 0x20 && b != '\n' && b != '\t'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 2048)
        return 0;
    const std::string text = MacroFile(data, size);
    PreprocessorSettings settings;
    settings.limits.expansionTokens = 20'000;
    settings.limits.macroTokens = 5'000;
    settings.limits.nesting = 64;
    std::string ours;
    bool read = false;
    bool bad = false;
    try {
        vexil::test::PieceSource source(text, 1 + size % 7);
        Preprocessor preprocessor(source, "fuzz.c", "fuzz.c", settings);
        for (Token token = preprocessor.next(); token.kind != TokenKind::End;
             token = preprocessor.next()) {
            if (!ours.empty())
                ours += ' ';
            ours += token.text;
            // Not C: an error where the table is read; cpp passes it on.
            bad = bad || token.kind == TokenKind::BadNumber;
        }
        read = true;
    } catch (const VexilError& error) {
        Check(error.what()[0] != '\0', "error without a message");
        Check(error.line > 0 && error.column > 0, "an error without a place");
    }
    if (!read || bad || !Comparable(text) || !vexil::test::CppAvailable())
        return 0;
    // Once per process: a file of our own.
    static const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("vexil_fuzz_pp_" + std::to_string(reinterpret_cast<std::uintptr_t>(&file)) + ".c");
    std::ofstream(file, std::ios::binary) << text;
    const vexil::test::CppResult cpp = vexil::test::RunCpp(file, {}, {});
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (!cpp.accepted)
        return 0;
    std::string theirs;
    for (const Token& token : vexil::test::LexAll(cpp.output)) {
        if (!theirs.empty())
            theirs += ' ';
        theirs += token.text;
    }
    if (ours != theirs) {
        std::fprintf(stderr, "ours:   %s\ncpp's:  %s\n", ours.c_str(), theirs.c_str());
        Check(false, "the tokens differ from cpp's");
    }
    return 0;
}
