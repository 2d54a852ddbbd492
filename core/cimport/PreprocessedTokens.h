#pragma once

// The preprocessor's tokens as the table readers take them: macros expanded,
// conditionals decided and headers read, so no preprocessor line comes. Each
// token keeps the file it was written in, for messages.

#include "cimport/CLexer.h"
#include "cimport/Preprocessor.h"
#include "cimport/Token.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vexil {

class PreprocessedTokens : public SourceTokens {
public:
    // next gives the tokens; files names the files of their locations, as
    // Preprocessor::files() does (it may grow as headers are read).
    PreprocessedTokens(std::function<cimport::Token()> next,
        std::function<const std::vector<std::string>&()> files);
    // The preprocessor's tokens straight, into one token used again.
    explicit PreprocessedTokens(cimport::Preprocessor& preprocessor)
        : m_preprocessor(&preprocessor)
    {
    }

    Token next() override;
    Token nextInDirective() override;
    void skipDirective() override { }
    const Location& location() const override { return m_at; }

    // The token that next() returned last, as it came, its text aside.
    const cimport::Token& last() const { return m_last; }

    // A place of the read as the readers' messages name it.
    Location locationOf(const cimport::SourceLocation& at);
    // Where a token stands as the readers' messages name it: in a header's
    // macro, with the place of the definition.
    Location placeOf(const cimport::Token& token) { return placeOf(token.at, token.spelled); }
    Location placeOf(const cimport::SourceLocation& at, const cimport::SourceLocation& spelled);

private:
    cimport::Preprocessor* m_preprocessor = nullptr;
    std::function<cimport::Token()> m_next;
    std::function<const std::vector<std::string>&()> m_files;
    // The names of the files, where the locations can point at them.
    std::deque<std::string> m_names;
    cimport::Token m_last;
    Location m_at;
};

// A punctuator as C spells it ("<<=", "::"); digraphs spelled as their tokens.
std::string_view PunctText(cimport::Punct punct);
// The punctuator spelled text; None for text that spells none.
cimport::Punct PunctOf(std::string_view text);

} // namespace vexil
