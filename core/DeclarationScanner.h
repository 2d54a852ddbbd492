#pragma once

// The declarations of C source at the file's level, read for their array
// initializers: "= {" in a declaration that has a '[', named by the identifier
// before its first '['. Every other block is passed over, except those after
// extern "C" and namespace NAME, which hold declarations of the file's level.

#include "CLexer.h"

#include <string>

namespace vexil {

class DeclarationScanner {
public:
    explicit DeclarationScanner(CLexer& lexer)
        : m_lexer(lexer)
    {
    }

    // The next token of the file's level, with preprocessor lines and the
    // blocks of code passed over; End at the end of the file. A '{' comes only
    // where an array initializer opens: arrayName() names the array, and the
    // caller reads the initializer up to its '}' or passes over it with
    // skipBlock(). Errors are the lexer's.
    Token next();

    // The array whose initializer's '{' next() returned last.
    const std::string& arrayName() const { return m_arrayName; }

    // Passes over a block whose '{' was read last, up to its '}'.
    void skipBlock();

    // Whether a '{' has been read: until then, the file may be a list of numbers.
    bool sawBrace() const { return m_sawBrace; }

private:
    // The next token of the lexer with preprocessor lines passed over.
    Token read();
    // Ends the declaration read so far.
    void endDeclaration();

    CLexer& m_lexer;
    bool m_sawBrace = false;
    std::string m_arrayName;

    // The declaration being read.
    Token m_previous;
    bool m_bracket = false; // a '[' was read
    std::string m_name; // the identifier before its first '['
    int m_parens = 0;
    // After extern "C" or namespace NAME: the block that follows holds
    // declarations of the file's level, not code.
    bool m_opensDeclarations = false;
};

} // namespace vexil
