/*
 * Runs the read: a stack of open files, each with its own lexer, yields raw tokens, and the
 * State's next() passes every name through expand() before a token goes out. fileTokenRead() sits
 * beneath that, carrying out directives, dropping skipped branches and popping a file at its end,
 * so that its includer goes on where it stopped. The Preprocessor's next(Token&) has a short path
 * for plain tokens, which must keep the same books as the general one: anyLine, the pending guard
 * and the returned conditionals. Byte caps and the progress callback act inside the lexers' reads
 * and end the read by throwing.
 */
#include "cimport/Preprocessor.h"

#include "Errors.h"
#include "Utilities.h"
#include "cimport/PreprocessorState.h"
#include "file/FileAccess.h"

#include <algorithm>
#include <utility>

namespace vexil::cimport {

namespace {

    // Counts the bytes a file gives, for the caps and the progress callback.
    class CountingSource : public ByteSource {
    public:
        CountingSource(ByteSource& source, std::function<void(std::size_t)> counted)
            : m_source(source)
            , m_counted(std::move(counted))
        {
        }
        std::size_t read(char* buffer, std::size_t size) override
        {
            const std::size_t count = m_source.read(buffer, size);
            // Runs before the bytes are handed on: when it throws, for a cap met or a cancelled
            // read, the lexer never gets them.
            m_counted(count);
            return count;
        }

    private:
        ByteSource& m_source;
        std::function<void(std::size_t)> m_counted;
    };

} // namespace

Preprocessor::State::State(
    ByteSource& source, std::string name, std::filesystem::path path, PreprocessorSettings s)
    : settings(std::move(s))
{
    std::filesystem::path folder = path.parent_path();
    // Must be opened first: it takes index 0 in files, and it lies at the bottom of the stack, so
    // its end is the end of the read.
    openFile(nullptr, &source, std::move(name), folder.empty() ? "." : folder, false);
    if (!settings.macros.empty()) {
        // Definitions from options get a file entry of their own for messages. applyOption() takes
        // the last entry of files, so nothing may be added between this line and the loop.
        files.push_back("<command line>");
        for (const MacroOption& option : settings.macros)
            applyOption(option);
    }
    // The first forced include is read first.
    for (auto p = settings.forcedIncludes.rbegin(); p != settings.forcedIncludes.rend(); ++p) {
        std::filesystem::path forcedFolder = p->parent_path();
        // Given a.h and b.h, b.h is pushed first and a.h on top of it, so the read takes a.h, then
        // b.h, then the imported file.
        openFile(std::make_unique<FileReader>(*p), nullptr, DisplayPath(*p),
            forcedFolder.empty() ? "." : forcedFolder, true);
    }
}

void Preprocessor::State::openFile(std::unique_ptr<ByteSource> file, ByteSource* external,
    std::string name, std::filesystem::path folder, bool header)
{
    // The imported file counts as one level: with a limit of 200, at most 199 files can be open
    // above it.
    if (open.size() >= settings.limits.nesting)
        fail(here(),
            "Includes nested too deeply: a read nests at most "
                + std::to_string(settings.limits.nesting));
    OpenFile entry;
    // A file opened again under the same name keeps its first index, so files grows by names, not
    // by inclusions.
    const auto known = fileIndex.find(name);
    if (known != fileIndex.end()) {
        entry.index = known->second;
    } else {
        entry.index = static_cast<std::uint32_t>(files.size());
        files.push_back(name);
        fileIndex.emplace(name, entry.index);
    }
    entry.file = std::move(file);
    // The counter refers to the source and the lexer to the counter. Both are on the heap, so
    // these references stay valid when the entry is moved into open or the vector grows.
    entry.counter = std::make_unique<CountingSource>(entry.file ? *entry.file : *external,
        [this, header](std::size_t bytes) { counted(bytes, header); });
    entry.lexer = std::make_unique<Lexer>(
        *entry.counter, entry.index, entry.index == 0 ? std::string() : files[entry.index]);
    entry.folder = std::move(folder);
    // The floor for this file: conditionals below it belong to the files that include it. An #else
    // or #endif here may not touch them, and at this file's end the count must be back at this
    // number.
    entry.conditionals = conditionals.size();
    entry.header = header;
    open.push_back(std::move(entry));
}

void Preprocessor::State::counted(std::size_t bytes, bool header)
{
    // Headers and the imported file have separate totals. A header included twice is counted
    // twice, and a total equal to the limit still passes.
    std::uint64_t& total = header ? headerBytes : sourceBytes;
    total += bytes;
    const std::uint64_t limit = header ? settings.limits.headerBytes : settings.limits.sourceBytes;
    if (total > limit) {
        fail(here(),
            header ? "Too many bytes in headers: a read takes at most " + std::to_string(limit)
                    + " from included files"
                   : "The file is too large: a read takes at most " + std::to_string(limit)
                    + " bytes of it");
    }
    if (settings.progress && !settings.progress(headerBytes + sourceBytes))
        throw ImportCancelled();
}

SourceLocation Preprocessor::State::here() const
{
    if (open.empty())
        return {};
    return open.back().lexer->location();
}

void Preprocessor::State::fail(const SourceLocation& at, const std::string& message) const
{
    ThrowLocated<FormatError>(at, files, message);
}

void Preprocessor::State::fail(const Token& token, const std::string& message) const
{
    ThrowLocated<FormatError>(token, files, message);
}

void Preprocessor::State::capMet(
    std::size_t limit, const SourceLocation& at, const std::string& what, const char* holds) const
{
    fail(at, what + ": " + holds + " at most " + std::to_string(limit));
}

// The next token of the files that is read, directives done.
void Preprocessor::State::fileTokenRead(Token& token)
{
    // Comes in with a token already read. Each turn either returns it or deals with it and reads
    // the next one at the bottom, from whichever file is then on top.
    for (;;) {
        OpenFile& file = open.back();
        if (token.kind == TokenKind::End) {
            if (conditionals.size() > file.conditionals) {
                const Conditional& c = conditionals.back();
                fail(c.at, QuoteText(c.directive) + " has no #endif");
            }
            if (open.size() == 1) {
                ended = true;
                return;
            }
            // Ends the life of what file refers to. A directive can also push a file and move the
            // entries, so the code below asks for open.back() anew.
            open.pop_back();
        } else if (token.is(Punct::Hash) && file.lexer->atLineStart()) {
            directive(*file.lexer, token);
        } else if (skipping == 0) {
            if (!file.guardName.empty()) {
                // A token between the guard's #ifndef and its #define: no guard.
                file.guard->guard = false;
                file.guardName.clear();
            }
            file.anyLine = true;
            return;
        }
        if (open.empty()) {
            token = Token();
            return;
        }
        open.back().lexer->next(token);
    }
}

void Preprocessor::State::next(Token& token)
{
    for (;;) {
        nextRaw(token);
        if (token.kind == TokenKind::Identifier && expand(token))
            continue;
        // Such a token fails only when it is about to be returned; in a skipped branch
        // fileTokenRead() drops it without a message.
        if (token.kind == TokenKind::Other)
            fail(token, token.problem);
        return;
    }
}

void Preprocessor::State::afterFileToken(Token& token)
{
    fileTokenAfterRead(token);
    // Kept apart from conditionalTop, which moves on as later directives are read. It is set
    // before expand(), so that it belongs to this token; the comparison spares a shared pointer's
    // copy for nearly every token.
    if (returned.get() != conditionalTop.get())
        returned = conditionalTop;
    if (token.kind == TokenKind::Identifier && expand(token)) {
        next(token);
        return;
    }
    if (token.kind == TokenKind::Other)
        fail(token, token.problem);
}

Preprocessor::Preprocessor(
    ByteSource& source, std::string name, std::filesystem::path path, PreprocessorSettings settings)
    : m_state(
        std::make_unique<State>(source, std::move(name), std::move(path), std::move(settings)))
{
}

Preprocessor::~Preprocessor() = default;

Token Preprocessor::next()
{
    Token token;
    m_state->next(token);
    return token;
}

void Preprocessor::next(Token& token)
{
    State& s = *m_state;
    // A file's own token, with no expansion, lookahead, skipped branch or
    // include guard in question, as nearly all of a table is: one call, the
    // lexer's; a number or a punctuator is given as it is read, and a name
    // goes to expand() without the general path's frame.
    if (s.contexts.empty() && !s.lookahead && !s.ended && s.skipping == 0 && !s.open.empty())
        [[likely]] {
        OpenFile& file = s.open.back();
        // A pending guard needs the general path, where a token before the guard's #define cancels
        // it.
        if (file.guardName.empty()) [[likely]] {
            file.lexer->next(token);
            if (token.kind == TokenKind::Number
                || (token.kind == TokenKind::Punctuator && token.punct != Punct::Hash)) [[likely]] {
                file.anyLine = true;
                if (s.returned.get() != s.conditionalTop.get())
                    s.returned = s.conditionalTop;
                return;
            }
            if (token.kind == TokenKind::Identifier) {
                file.anyLine = true;
                if (s.returned.get() != s.conditionalTop.get())
                    s.returned = s.conditionalTop;
                if (s.expand(token))
                    s.next(token);
                else if (token.kind == TokenKind::Other)
                    s.fail(token, token.problem);
                return;
            }
            // Strings, a possible directive's '#', the file's end and the rest: the token is
            // already read, so it is handed on rather than read again.
            s.afterFileToken(token);
            return;
        }
    }
    s.next(token);
}

const std::vector<std::string>& Preprocessor::files() const
{
    return m_state->files;
}

std::vector<OpenConditional> Preprocessor::openConditionals() const
{
    std::vector<OpenConditional> open;
    // Walks from the innermost conditional outwards, hence the reversal below. The nodes are
    // shared, so an #endif read since does not take them away.
    for (const ConditionalNode* node = m_state->returned.get(); node; node = node->parent.get()) {
        if (!node->guard)
            open.push_back(node->open);
    }
    std::reverse(open.begin(), open.end());
    return open;
}

const std::vector<PreprocessorNote>& Preprocessor::notes() const
{
    return m_state->notes;
}

const std::vector<Token>* Preprocessor::objectMacro(std::string_view name) const
{
    const MacroPtr* found = m_state->macros.find(name);
    if (!found || (*found)->functionLike)
        return nullptr;
    // Points into the macro itself: an #undef or a new definition met by further reading can end
    // its life, so it should not be kept across next().
    return &(*found)->body;
}

std::string Spelling(const std::vector<Token>& tokens, std::size_t limit)
{
    std::string text;
    for (const Token& token : tokens) {
        // Tested before each token, and tokens are added whole, so the result can pass limit by
        // one token: with a limit of 10 and 9 bytes so far, a token of 5 still goes in.
        if (text.size() >= limit)
            break;
        if (!text.empty() && token.spaceBefore)
            text += ' ';
        text += token.text;
    }
    return text;
}

} // namespace vexil::cimport
