/*
 * Turns the text of the defines into macro options in two passes: SplitWords() cuts it into words
 * and resolves quotes and backslashes, then ParseDefines() takes a leading -D or -U off each word.
 */
#include "ImportDefines.h"

#include "Errors.h"
#include "Utilities.h"

#include <optional>

namespace {

// The words of the text as a POSIX shell splits them, quotes removed.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    // Empty between words, which keeps a quoted empty word apart from no word at all. A quote
    // opens only once a word has begun, so the quote branches may dereference it.
    std::optional<std::string> word;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                *word += c;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else if (c == '\\' && i + 1 < text.size()
                && (text[i + 1] == '"' || text[i + 1] == '\\'))
                *word += text[++i];
            else
                *word += c;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (word)
                words.push_back(std::move(*word));
            // Moving the string out leaves the optional engaged, so it must be reset or the next
            // blank would add another word.
            word.reset();
        } else {
            if (!word)
                word.emplace();
            if (c == '\'' || c == '"')
                quote = c;
            else if (c == '\\' && i + 1 < text.size())
                *word += text[++i];
            else
                *word += c;
        }
    }
    if (quote)
        throw vexil::ConversionError(
            "The defines have a quote that is not closed: " + vexil::QuoteText(text));
    if (word)
        words.push_back(std::move(*word));
    return words;
}

} // namespace

std::vector<vexil::cimport::MacroOption> ParseDefines(const QString& text)
{
    std::vector<vexil::cimport::MacroOption> macros;
    for (std::string& word : SplitWords(text.toStdString())) {
        vexil::cimport::MacroOption macro;
        if (word.starts_with("-U")) {
            macro.undefine = true;
            word.erase(0, 2);
        } else if (word.starts_with("-D")) {
            word.erase(0, 2);
        }
        // Nothing is left of '' or of a lone -D, so "-D A=1" gives just A=1.
        if (word.empty())
            continue;
        macro.text = std::move(word);
        macros.push_back(std::move(macro));
    }
    return macros;
}
