// Macro expansion as C does it: arguments expanded before they are
// substituted except next to '#' and '##', the result rescanned with the
// macro's name painted inside it, a function-like macro's name without '('
// left alone.

#include "Errors.h"
#include "Utilities.h"
#include "cimport/PreprocessorState.h"

#include <utility>

namespace vexil::cimport {

namespace {

    // '#x': the argument's spelling as a string literal.
    Token Stringized(const std::vector<Token>& argument, const Token& hash, const Token& use)
    {
        Token token;
        token.kind = TokenKind::String;
        token.spelled = hash.spelled;
        token.at = use.at;
        token.spaceBefore = hash.spaceBefore;
        token.text = "\"";
        bool first = true;
        for (const Token& t : argument) {
            // The cap is tested before each token, so the text can pass MaxTokenBytes by the last
            // token added, and the closing quote is still written.
            if (token.text.size() >= MaxTokenBytes)
                break;
            // Space before the first token is dropped, and however much stood between two others
            // becomes one space.
            if (!first && t.spaceBefore)
                token.text += ' ';
            first = false;
            if (t.kind == TokenKind::String || t.kind == TokenKind::CharConstant
                || (t.kind == TokenKind::BadNumber && t.text.find('\'') != std::string::npos)) {
                // Only quotes and backslashes inside literals are escaped, so that the result
                // reads back as the argument's spelling: the argument "a\n" becomes "\"a\\n\"". A
                // backslash elsewhere is copied as it is.
                for (const char c : t.text) {
                    if (c == '"' || c == '\\')
                        token.text += '\\';
                    token.text += c;
                }
            } else {
                token.text += t.text;
            }
        }
        token.text += '"';
        return token;
    }

} // namespace

Token Preprocessor::State::nextRaw()
{
    Token token;
    nextRaw(token);
    return token;
}

// Sources are tried from the innermost out: the expansions in progress, then the token
// nextIsOpenParen() read ahead, then the files. The order matters, as an expansion pushed after a
// lookahead stands before that token in the text.
void Preprocessor::State::nextRawSlow(Token& token)
{
    while (!contexts.empty()) {
        Context& context = contexts.back();
        if (context.position != context.end) {
            // Copied, not moved: the token may belong to a macro's body, which the next use reads
            // again.
            token = *context.position++;
            // Body tokens carry the place of the definition. Those that substitute() built already
            // have the place of the use, so push() leaves retarget unset.
            if (context.retarget)
                token.at = context.use;
            return;
        }
        // The barrier stays on the stack, so further reads give End again until expandList()
        // removes it. Popping it here would let a list being expanded run on into the tokens
        // around it.
        if (context.barrier) {
            token = Token();
            return;
        }
        popContext();
    }
    if (lookahead) {
        token = std::move(*lookahead);
        lookahead.reset();
        // The conditional is the one noted when the token was read ahead, not the one current now.
        // Comparing first avoids a reference count update for each token.
        if (returned.get() != lookaheadConditional.get())
            returned = lookaheadConditional;
        return;
    }
    if (ended) {
        token = Token();
        return;
    }
    fileToken(token);
    if (returned.get() != conditionalTop.get())
        returned = conditionalTop;
}

// A plain flag is enough for disabled: expand() refuses a macro that is disabled, so no macro has
// two contexts on the stack at once.
void Preprocessor::State::popContext()
{
    if (contexts.back().macro)
        contexts.back().macro->disabled = false;
    contexts.pop_back();
}

// Peeks without consuming, so a false answer loses no token. Finished expansions are popped on the
// way, which enables their macros again: a name that ends one expansion may find its '(' in the
// text after it.
bool Preprocessor::State::nextIsOpenParen()
{
    while (!contexts.empty()) {
        const Context& context = contexts.back();
        if (context.position != context.end)
            return context.position->is(Punct::LParen);
        // A name at the end of an argument does not take a '(' that follows outside that argument.
        if (context.barrier)
            return false;
        popContext();
    }
    if (!lookahead) {
        if (ended)
            return false;
        lookahead.emplace();
        // This may run directives and so change conditionalTop, hence the conditional is kept with
        // the token for when nextRaw() hands it out.
        fileToken(*lookahead);
        lookaheadConditional = conditionalTop;
    }
    return lookahead->is(Punct::LParen);
}

// True means the name is used up and the caller must read on, from the pushed context if there is
// one. False means token itself is the result, perhaps rewritten in place or painted.
bool Preprocessor::State::expand(Token& token)
{
    if (token.painted)
        return false;
    const MacroPtr* found = macros.find(token.text);
    if (!found)
        return builtin(token);
    const MacroPtr& macro = *found;
    if (macro->disabled) {
        // The paint stays with the token, so the name is left alone even when it is read again
        // after the macro's own expansion has ended.
        token.painted = true;
        return false;
    }
    if (!macro->functionLike && !macro->substituted && macro->body.size() == 1
        && macro->body[0].kind != TokenKind::Identifier) {
        // One token that no rescanning changes: "#define SEG_A 0x01".
        capped(++expansionTokens, settings.limits.expansionTokens, token.at,
            "Too many tokens from macro expansions", "a read makes");
        // Field by field into the token's own buffers: its place and
        // spacing stay those of the use.
        const Token& body = macro->body[0];
        token.kind = body.kind;
        token.punct = body.punct;
        token.painted = body.painted;
        token.value = body.value;
        token.text = body.text;
        // Almost always both empty: no call to copy nothing.
        if (!body.problem.empty() || !token.problem.empty())
            token.problem = body.problem;
        token.spelled = body.spelled;
        return false;
    }
    if (!macro->functionLike && !macro->substituted) {
        // The count runs across expansions, not within one: a chain of short macros that each name
        // the one before twice doubles at every step while each body stays small.
        expansionTokens += macro->body.size();
        capped(expansionTokens, settings.limits.expansionTokens, token.at,
            "Too many tokens from macro expansions", "a read makes");
        Context context;
        // The context shares ownership of the macro, so position and end stay valid if the macro
        // is undefined while its body is being read.
        context.macro = macro;
        context.position = macro->body.data();
        context.end = context.position + macro->body.size();
        context.use = token.at;
        context.retarget = true;
        macro->disabled = true;
        contexts.push_back(std::move(context));
        return true;
    }
    // Its own: a directive among the arguments may redefine it.
    const MacroPtr keep = macro;
    std::vector<std::vector<Token>> args;
    if (keep->functionLike) {
        if (!nextIsOpenParen())
            return false;
        args = arguments(*keep, token);
    }
    // substitute() finishes before push() disables the macro, so the arguments may use the macro
    // themselves: in F(F(1)) the inner call is expanded too.
    push(keep, substitute(*keep, args, token), token.at);
    return true;
}

void Preprocessor::State::push(
    const MacroPtr& macro, std::vector<Token> tokens, const SourceLocation& use)
{
    expansionTokens += tokens.size();
    capped(expansionTokens, settings.limits.expansionTokens, use,
        "Too many tokens from macro expansions", "a read makes");
    Context context;
    context.macro = macro;
    // Tokens are moved in before the pointers are taken. Moving the context onto the stack then
    // keeps the vector's buffer, and with it position and end.
    context.owned = std::move(tokens);
    context.position = context.owned.data();
    context.end = context.position + context.owned.size();
    context.use = use;
    macro->disabled = true;
    contexts.push_back(std::move(context));
}

// Collects the arguments unexpanded, as substitute() needs them raw next to '#' and '##'. Call it
// only once nextIsOpenParen() has said yes, since the first token is dropped unchecked.
std::vector<std::vector<Token>> Preprocessor::State::arguments(const Macro& macro, const Token& use)
{
    nextRaw(); // the '('
    std::vector<std::vector<Token>> args(1);
    std::size_t depth = 0;
    std::size_t total = 0;
    for (;;) {
        Token token = nextRaw();
        if (token.kind == TokenKind::End)
            fail(use, "The arguments of " + QuoteText(macro.name) + " have no ')'");
        // Painted now because reading on to the ')' may leave the expansion that disabled the
        // macro. By the time the argument is expanded the flag could be clear, and the name would
        // expand again.
        if (token.kind == TokenKind::Identifier && !token.painted) {
            const MacroPtr* found = macros.find(token.text);
            if (found && (*found)->disabled)
                token.painted = true;
        }
        if (token.is(Punct::LParen)) {
            ++depth;
        } else if (token.is(Punct::RParen)) {
            if (depth == 0)
                break;
            // Commas within inner parentheses, or within the variable argument, belong to the
            // argument. With parameters (a, ...), the call F(1, 2, 3) gives two arguments: "1" and
            // "2, 3".
            --depth;
        } else if (token.is(Punct::Comma) && depth == 0
            && !(macro.variadic && args.size() == macro.parameters.size())) {
            args.emplace_back();
            continue;
        }
        if (++total > settings.limits.macroTokens)
            capMet(settings.limits.macroTokens, use.at,
                "Too many tokens in the arguments of " + QuoteText(macro.name),
                "a macro call holds");
        args.back().push_back(std::move(token));
    }
    // Splitting always yields at least one argument, so F() gives one that is empty. That is right
    // for a macro of one parameter, but one of none must have no arguments.
    if (macro.parameters.empty() && args.size() == 1 && args[0].empty())
        args.clear();
    // The variable argument may be left out with its comma: F(1) for parameters (a, ...) gets an
    // empty second argument, so that args matches parameters index for index.
    if (macro.variadic && args.size() + 1 == macro.parameters.size())
        args.emplace_back();
    if (args.size() != macro.parameters.size()) {
        fail(use,
            "The macro " + QuoteText(macro.name) + " takes "
                + std::to_string(macro.parameters.size()) + " arguments, not "
                + std::to_string(args.size()));
    }
    return args;
}

std::vector<Token> Preprocessor::State::substitute(
    const Macro& macro, std::vector<std::vector<Token>>& args, const Token& use)
{
    std::vector<Token> out;
    // Filled on first need: an argument is expanded at most once however often the body names it,
    // and not at all if it stands only beside '#' or '##'.
    std::vector<std::optional<std::vector<Token>>> expanded(args.size());
    const std::vector<Token>& body = macro.body;
    const int variable = macro.variadic ? static_cast<int>(args.size()) - 1 : -1;
    std::vector<std::size_t> optionEnds; // the ')' of each __VA_OPT__( open
    bool pasting = false;
    // Whether the last operand gave no tokens. While it is false, out is not empty, which the uses
    // of out.back() below rely on.
    bool lastEmpty = true;
    std::vector<Token> single;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Token& b = body[i];
        if (!optionEnds.empty() && i == optionEnds.back()) {
            optionEnds.pop_back();
            continue;
        }
        if (variable >= 0 && b.isIdentifier("__VA_OPT__")) {
            std::size_t end = i + 1;
            if (end >= body.size() || !body[end].is(Punct::LParen))
                fail(b, "'__VA_OPT__' is not followed by '('");
            // Counts parentheses from the '(' itself, so end stops at the one that matches it and
            // not at an inner ')'.
            for (std::size_t depth = 0; end < body.size(); ++end) {
                if (body[end].is(Punct::LParen))
                    ++depth;
                else if (body[end].is(Punct::RParen) && --depth == 0)
                    break;
            }
            if (end >= body.size())
                fail(b, "'__VA_OPT__(' has no ')'");
            // With no variable arguments, i jumps to the ')' and the whole group is skipped.
            // Otherwise only the '(' is passed over, the contents go through the loop like the
            // rest of the body, and the ')' is dropped when i reaches it.
            if (args[static_cast<std::size_t>(variable)].empty())
                i = end;
            else
                optionEnds.push_back(end), ++i;
            continue;
        }
        if (b.is(Punct::HashHash)) {
            pasting = true;
            continue;
        }
        const int p = macro.parameterOf[i];
        const std::vector<Token>* operand = &single;
        single.clear();
        // In an object-like macro '#' is an ordinary token and falls through to the last branch.
        if (b.is(Punct::Hash) && macro.functionLike && i + 1 < body.size()
            && macro.parameterOf[i + 1] >= 0) {
            single.push_back(
                Stringized(args[static_cast<std::size_t>(macro.parameterOf[i + 1])], b, use));
            ++i;
        } else if (p >= 0) {
            const auto index = static_cast<std::size_t>(p);
            // An operand on either side of '##' is taken as written. Expanding it first would
            // paste the argument's value instead of its name.
            if (pasting || (i + 1 < body.size() && body[i + 1].is(Punct::HashHash))) {
                operand = &args[index];
            } else {
                if (!expanded[index])
                    expanded[index] = expandList(args[index], use.at);
                operand = &*expanded[index];
            }
        } else {
            single.push_back(b);
        }
        std::size_t k = 0;
        bool empty = operand->empty();
        if (pasting) {
            pasting = false;
            if (p >= 0 && p == variable && !lastEmpty && out.back().is(Punct::Comma)) {
                // ", ## __VA_ARGS__" drops the comma when there are no
                // variable arguments, and pastes nothing when there are.
                if (empty) {
                    out.pop_back();
                    lastEmpty = true;
                    continue;
                }
            } else if (!lastEmpty && !empty) {
                // Only the tokens that touch are joined: with x as "a b" and y as "c d", x##y
                // gives "a", "bc", "d". Hence k starts at 1 for the rest.
                out.back() = paste(out.back(), (*operand)[0], use);
                k = 1;
            }
            // A paste is empty only if both sides are. In x##y##z with x as "a", y empty and z as
            // "1", the "a" still counts as the left side and the result is a1.
            empty = empty && lastEmpty;
        }
        for (; k < operand->size(); ++k) {
            out.push_back((*operand)[k]);
            out.back().at = use.at;
            if (out.size() > settings.limits.macroTokens)
                capMet(settings.limits.macroTokens, use.at,
                    "Too many tokens in the expansion of " + QuoteText(macro.name),
                    "an expansion holds");
        }
        lastEmpty = empty;
    }
    // The expansion takes the spacing of the name it replaces, which '#' may later turn into a
    // space.
    if (!out.empty())
        out.front().spaceBefore = use.spaceBefore;
    return out;
}

// The joined text is lexed afresh and must give exactly one token: "SEG" and "_A" give SEG_A,
// while "(" and "x" give two and fail.
Token Preprocessor::State::paste(const Token& left, const Token& right, const Token& use)
{
    const std::string text = left.text + right.text;
    Lexer lexer(text, left.spelled.file, files[left.spelled.file]);
    Token pasted = lexer.next();
    if (pasted.kind == TokenKind::End || pasted.kind == TokenKind::Other
        || lexer.next().kind != TokenKind::End) {
        fail(use,
            "Pasting " + QuoteText(left.text) + " and " + QuoteText(right.text)
                + " does not give one token");
    }
    pasted.spelled = left.spelled;
    pasted.at = left.at;
    pasted.spaceBefore = left.spaceBefore;
    return pasted;
}

std::vector<Token> Preprocessor::State::expandList(
    std::vector<Token> tokens, const SourceLocation& at)
{
    // Expanding an argument can call expand(), substitute() and this method again, so the limit
    // also bounds the depth of the C++ stack.
    capped(++listDepth, settings.limits.nesting, at, "Macro arguments nested too deeply",
        "a read nests");
    Context context;
    context.owned = std::move(tokens);
    context.position = context.owned.data();
    context.end = context.position + context.owned.size();
    context.barrier = true;
    contexts.push_back(std::move(context));
    std::vector<Token> out;
    Token token;
    for (;;) {
        nextRaw(token);
        if (token.kind == TokenKind::End)
            break;
        if (inCondition && token.isIdentifier("defined")) {
            // Its operand is a name, not expanded.
            out.push_back(std::move(token));
            // Read without expand(), so that in "defined X" or "defined(X)" the name X reaches the
            // evaluator even when X is a macro. The token read last is added below.
            nextRaw(token);
            if (token.is(Punct::LParen)) {
                out.push_back(std::move(token));
                nextRaw(token);
            }
            if (token.kind == TokenKind::End)
                break;
        } else if (token.kind == TokenKind::Identifier && expand(token)) {
            continue;
        }
        out.push_back(std::move(token));
        capped(out.size(), settings.limits.macroTokens, at, "Too many tokens in an expansion",
            "an expansion holds");
    }
    // Reading stopped at the barrier, so the expansions above it are already popped and this
    // removes the list's own context, which has no macro to enable.
    contexts.pop_back();
    --listDepth;
    return out;
}

bool Preprocessor::State::builtin(Token& token)
{
    // A quick way out for ordinary names: __LINE__ and __FILE__ have 8 characters. _Pragma has 7,
    // so it is handled in here.
    if (token.text.size() < 8 || token.text[0] != '_' || token.text[1] != '_') {
        if (token.text != "_Pragma" || !nextIsOpenParen())
            return false;
        // _Pragma("..."): passed over.
        nextRaw();
        for (std::size_t depth = 1; depth > 0;) {
            const Token t = nextRaw();
            if (t.kind == TokenKind::End)
                fail(token, "'_Pragma(' has no ')'");
            if (t.is(Punct::LParen))
                ++depth;
            else if (t.is(Punct::RParen))
                --depth;
        }
        return true;
    }
    if (token.text == "__LINE__") {
        token.kind = TokenKind::Number;
        // Tokens from a macro's body have been given the place of the use, so __LINE__ in a body
        // gives the line where the macro is used, not where it is defined.
        token.value = token.at.line;
        token.text = std::to_string(token.at.line);
    } else if (token.text == "__FILE__") {
        token.kind = TokenKind::String;
        token.text = "\"" + (token.at.file < files.size() ? files[token.at.file] : "") + "\"";
    }
    // False even after a rewrite: the token is now a literal and is itself the result, with
    // nothing to rescan.
    return false;
}

} // namespace vexil::cimport
