#pragma once

// The preprocessor's state, shared by its files: the files being read, the
// conditionals, the macros and the expansions in progress.

#include "cimport/Lexer.h"
#include "cimport/Preprocessor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexil::cimport {

struct Macro {
    std::string name;
    SourceLocation at;
    bool functionLike = false;
    bool variadic = false; // its last parameter is __VA_ARGS__
    // The body has '#', '##', __VA_OPT__ or parameters: its expansion is
    // built, not just copied.
    bool substituted = false;
    std::vector<std::string> parameters;
    std::vector<Token> body;
    // For each token of body, the parameter it names, or -1.
    std::vector<int> parameterOf;
    // Inside its own expansion now: its name there is painted.
    bool disabled = false;
};

using MacroPtr = std::shared_ptr<Macro>;

// The tokens of an expansion being read, or of a list being expanded on its
// own (a macro's argument, an #if line): a barrier that reading stops at.
struct Context {
    MacroPtr macro;
    const Token* position = nullptr;
    const Token* end = nullptr;
    std::vector<Token> owned;
    SourceLocation use; // given to each token as its place, when retarget
    bool retarget = false;
    bool barrier = false;
};

// A conditional as openConditionals() reports it, shared by the tokens read
// inside it.
struct ConditionalNode {
    OpenConditional open;
    std::shared_ptr<const ConditionalNode> parent;
    // An include guard: not reported. Found out at the line after its start.
    mutable bool guard = false;
};

using ConditionalPtr = std::shared_ptr<const ConditionalNode>;

struct Conditional {
    bool taken = false; // the branch being read is taken
    bool anyTaken = false; // a branch so far was taken
    bool elseSeen = false;
    bool outerActive = true; // the lines around it are read
    SourceLocation at;
    std::string directive;
};

struct OpenFile {
    std::unique_ptr<ByteSource> file;
    std::unique_ptr<ByteSource> counter;
    std::unique_ptr<Lexer> lexer;
    std::uint32_t index = 0;
    std::filesystem::path folder;
    std::size_t conditionals = 0; // the conditionals open when it began
    bool header = false;
    bool anyLine = false; // a token or a directive was read
    // The candidate include guard's name, until the line after it says.
    std::string guardName;
    std::shared_ptr<const ConditionalNode> guard;
};

// The macros defined now, by name: open addressing, as every name read is
// looked up here.
class MacroTable {
public:
    MacroPtr* find(std::string_view name)
    {
        Slot* slot = slotOf(name);
        return slot ? &slot->macro : nullptr;
    }
    const MacroPtr* find(std::string_view name) const
    {
        return const_cast<MacroTable*>(this)->find(name);
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return m_size; }
    // A macro whose name is new.
    void insert(MacroPtr macro)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        place(std::move(macro));
        ++m_size;
        ++m_used;
    }
    // The macro removed, or nullptr.
    MacroPtr erase(std::string_view name)
    {
        Slot* slot = slotOf(name);
        if (!slot)
            return nullptr;
        slot->removed = true;
        --m_size;
        return std::move(slot->macro);
    }

private:
    // A name's hash and, for a name of up to 8 bytes, a word that equals
    // another name's word of the same length only when the names are equal:
    // the names of a table's macros (SEG_A) are found without a memcmp.
    struct Key {
        std::uint64_t hash = 0;
        std::uint64_t word = 0;
        std::size_t size = 0;
    };

    struct Slot {
        Key key;
        MacroPtr macro;
        bool removed = false; // a macro stood here: look further
    };

    // The bytes of a name of up to 8 bytes in one word, by loads of fixed
    // size (a memcpy of a length not known here is a call): two overlapping
    // 4-byte loads cover 4 to 8 bytes, three single bytes cover 1 to 3.
    static std::uint64_t Word(const char* p, std::size_t n)
    {
        if (n >= 4) {
            std::uint32_t low;
            std::uint32_t high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            return low | std::uint64_t { high } << 32;
        }
        if (n == 0)
            return 0;
        const auto byte
            = [&](std::size_t i) { return std::uint64_t { static_cast<unsigned char>(p[i]) }; };
        return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
    }

    // Eight bytes at a time: names are short, and every name read is hashed.
    static Key KeyOf(std::string_view name)
    {
        constexpr std::uint64_t K = 0x9E3779B97F4A7C15;
        Key key;
        key.size = name.size();
        std::uint64_t hash = name.size() * K;
        const char* p = name.data();
        std::size_t left = name.size();
        if (left <= 8) {
            key.word = Word(p, left);
            hash = (hash ^ key.word) * K;
        } else {
            for (; left >= 8; p += 8, left -= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                hash = (hash ^ word) * K;
                hash ^= hash >> 29;
            }
            if (left > 0)
                hash = (hash ^ Word(p, left)) * K;
        }
        // Names alike but for their last byte (SEG_A, SEG_B) spread over
        // the slots: every bit of the word reaches the low bits.
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCD;
        hash ^= hash >> 33;
        key.hash = hash;
        return key;
    }

    static bool Matches(const Slot& slot, const Key& key, std::string_view name)
    {
        return slot.key.hash == key.hash && slot.key.size == key.size
            && (key.size <= 8 ? slot.key.word == key.word : slot.macro->name == name);
    }

    Slot* slotOf(std::string_view name)
    {
        if (m_slots.empty())
            return nullptr;
        const Key key = KeyOf(name);
        for (std::size_t i = key.hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (!slot.macro && !slot.removed)
                return nullptr;
            if (slot.macro && Matches(slot, key, name))
                return &slot;
        }
    }

    void place(MacroPtr macro)
    {
        const Key key = KeyOf(macro->name);
        std::size_t i = key.hash & m_mask;
        while (m_slots[i].macro || m_slots[i].removed)
            i = (i + 1) & m_mask;
        m_slots[i] = { key, std::move(macro), false };
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        const std::size_t capacity = std::max<std::size_t>(64, m_size * 4);
        std::size_t size = 64;
        while (size < capacity)
            size *= 2;
        m_slots.assign(size, Slot {});
        m_mask = size - 1;
        m_used = m_size;
        for (Slot& slot : old)
            if (slot.macro)
                place(std::move(slot.macro));
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
    std::size_t m_used = 0; // slots with a macro or removed
};

struct Preprocessor::State {
    State(ByteSource& source, std::string name, std::filesystem::path path,
        PreprocessorSettings settings);

    PreprocessorSettings settings;
    std::vector<std::string> files;
    std::unordered_map<std::string, std::uint32_t> fileIndex;
    std::vector<OpenFile> open;
    std::vector<Conditional> conditionals;
    std::size_t skipping = 0; // conditionals around that are not taken, plus one
    ConditionalPtr conditionalTop;
    ConditionalPtr returned; // around the last token returned
    ConditionalPtr lookaheadConditional;
    std::vector<PreprocessorNote> notes;
    MacroTable macros;
    std::size_t macroTokens = 0;
    std::vector<Context> contexts;
    std::optional<Token> lookahead;
    std::uint64_t expansionTokens = 0;
    std::uint64_t sourceBytes = 0;
    std::uint64_t headerBytes = 0;
    std::size_t listDepth = 0;
    bool inCondition = false; // expanding an #if line: 'defined X' keeps its X
    bool ended = false;

    // Preprocessor.cpp: files and reading.
    void openFile(std::unique_ptr<ByteSource> file, ByteSource* external, std::string name,
        std::filesystem::path folder, bool header);
    void counted(std::size_t bytes, bool header);
    SourceLocation here() const;
    // The next token of the files, directives done: inline for a token that
    // is no directive, no end and not skipped.
    void fileToken(Token& token)
    {
        if (open.empty()) [[unlikely]] {
            token = Token();
            return;
        }
        open.back().lexer->next(token);
        fileTokenAfterRead(token);
    }
    // The rest of fileToken() once the last file's lexer has given token.
    void fileTokenAfterRead(Token& token)
    {
        OpenFile& file = open.back();
        if (token.kind != TokenKind::End && !token.is(Punct::Hash) && skipping == 0
            && file.guardName.empty()) [[likely]] {
            file.anyLine = true;
            return;
        }
        fileTokenRead(token);
    }
    // The rest of fileToken() for the token just read from the last file.
    void fileTokenRead(Token& token);
    void next(Token& token);
    // next() after Preprocessor::next() has read token from the last file
    // and found it no number, punctuator or name.
    void afterFileToken(Token& token);
    [[noreturn]] void fail(const SourceLocation& at, const std::string& message) const;
    [[noreturn]] void fail(const Token& token, const std::string& message) const;
    // A cap met: "WHAT: HOLDS at most LIMIT".
    void capped(std::size_t count, std::size_t limit, const SourceLocation& at, const char* what,
        const char* holds) const
    {
        if (count > limit) [[unlikely]]
            capMet(limit, at, what, holds);
    }
    [[noreturn]] void capMet(std::size_t limit, const SourceLocation& at, const std::string& what,
        const char* holds) const;

    // PreprocessorDirectives.cpp.
    void directive(Lexer& lexer, const Token& hash);
    std::string define(Lexer& lexer); // the macro's name
    void include(Lexer& lexer, const Token& hash);
    // Where #include finds the header name: "x" beside the including file,
    // then in each -I folder; <x> in the -I folders only.
    std::optional<std::filesystem::path> findHeader(const std::string& name, bool angle) const;
    // In an #if line: each __has_include("x") or __has_include(<x>) (its
    // operand also through macros) replaced by 1 or 0, as cpp does.
    void hasInclude(std::vector<Token>& tokens, const Token& hash);
    // #ifdef's question; __has_include counts as defined.
    bool isDefined(const std::string& name) const
    {
        return name == "__has_include" || macros.contains(name);
    }
    void conditional(const Token& name, Lexer& lexer, const Token& hash, bool first);
    bool condition(std::vector<Token> line, const Token& hash);
    void applyOption(const MacroOption& option);
    std::vector<Token> lineTokens(Lexer& lexer);

    // PreprocessorMacros.cpp.
    Token nextRaw();
    // Inline for a file's own token, the common case with no expansion, no
    // lookahead and not ended: none of the slow path's frame per token.
    void nextRaw(Token& token)
    {
        if (contexts.empty() && !lookahead && !ended) [[likely]] {
            fileToken(token);
            if (returned.get() != conditionalTop.get())
                returned = conditionalTop;
            return;
        }
        nextRawSlow(token);
    }
    void nextRawSlow(Token& token);
    bool expand(Token& token);
    bool nextIsOpenParen();
    void push(const MacroPtr& macro, std::vector<Token> tokens, const SourceLocation& use);
    void popContext();
    std::vector<Token> expandList(std::vector<Token> tokens, const SourceLocation& at);
    std::vector<std::vector<Token>> arguments(const Macro& macro, const Token& use);
    std::vector<Token> substitute(
        const Macro& macro, std::vector<std::vector<Token>>& arguments, const Token& use);
    Token paste(const Token& left, const Token& right, const Token& use);
    bool builtin(Token& token);
};

// The spelling of tokens as '#' gives them: one space where space was.
std::string Spelling(const std::vector<Token>& tokens, std::size_t limit);

} // namespace vexil::cimport
