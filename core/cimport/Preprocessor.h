#pragma once

// C's preprocessor, as the table import needs it and bounded: object-like and
// function-like macros with C's expansion rules (arguments, '#' and '##',
// rescanning, no macro expanded inside itself), #undef, the conditionals
// evaluated with `defined` and 0 for a name not defined, #include followed,
// #error in a branch taken an error, #warning, #pragma and #line passed over.
// Its output is the token stream that `cpp -P` prints.

#include "cimport/Token.h"
#include "file/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexil::cimport {

// A command-line definition, in the order given: "NAME", "NAME=BODY",
// "NAME(ARGS)=BODY" (as -D gives them; "NAME" alone is 1), or, with
// undefine, a NAME to forget (-U).
struct MacroOption {
    std::string text;
    bool undefine = false;
};

// The caps that keep a read bounded whatever its input: each ends the read at
// once with a located FormatError that says which cap it met.
struct PreprocessorLimits {
    std::size_t macros = 100'000; // names defined at one time
    std::size_t expansionTokens = 16'000'000; // tokens made by expansions in one read
    std::size_t nesting = 200; // nested #include, conditionals, macro arguments
    std::uint64_t headerBytes = 64ull << 20; // bytes read from all included files together
    std::uint64_t sourceBytes = 1ull << 30; // bytes read from the imported file
    // Tokens held at one time in all macro bodies, in one macro call's
    // arguments, and in one expansion: what keeps memory small.
    std::size_t macroTokens = 500'000;
};

struct PreprocessorSettings {
    std::vector<MacroOption> macros;
    // Folders searched for #include "x" after the including file's own, and
    // the only ones for #include <x>.
    std::vector<std::filesystem::path> includeDirs;
    // Files read before the imported file, as if it began by including them
    // (each --include FILE).
    std::vector<std::filesystem::path> forcedIncludes;
    PreprocessorLimits limits;
    // Called as bytes are read (at least every 64 KiB) with the total read so
    // far; false stops the read with ImportCancelled.
    std::function<bool(std::uint64_t bytesRead)> progress;
};

// A read stopped by its progress callback.
class ImportCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The import was cancelled"; }
};

// A conditional that a token stands in: include guards are none.
struct OpenConditional {
    SourceLocation at; // the #if, #ifdef or #ifndef line
    std::string directive; // as written, "#if defined(__AVR__)"
    SourceLocation branchAt; // the directive of the branch taken: the same, an #elif or #else
    std::string branch; // as written, "#else"
};

// Something the read passed over that the user should hear of.
struct PreprocessorNote {
    SourceLocation at;
    std::string text; // "The header <avr/pgmspace.h> was not found and was skipped"
};

class Preprocessor {
public:
    // The imported file's bytes come from source; name is how messages name
    // it, and path's folder is where its quoted includes are looked up first
    // (empty: the current folder).
    Preprocessor(ByteSource& source, std::string name, std::filesystem::path path,
        PreprocessorSettings settings);
    ~Preprocessor();

    // The next token after preprocessing; End at the end of the imported
    // file. Errors are FormatError (a syntax error, #error, a cap met) and
    // IoError (a header that cannot be read), located by file, line and
    // column; an error in a macro's body names the body's place and the use.
    Token next();
    // The same into token, whose buffers are used again: the way to read a
    // long table.
    void next(Token& token);

    // The files of this read by index: 0 the imported file, then each file
    // as it was first read, as messages name them (UTF-8).
    const std::vector<std::string>& files() const;

    // The conditionals open around the last token returned, outermost first.
    std::vector<OpenConditional> openConditionals() const;

    // What was passed over so far.
    const std::vector<PreprocessorNote>& notes() const;

    // The body of an object-like macro defined now, for messages; nullptr
    // when name is none.
    const std::vector<Token>* objectMacro(std::string_view name) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vexil::cimport
