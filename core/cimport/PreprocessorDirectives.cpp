// The directives: #define and #undef, #include, the conditionals, #error, and
// those passed over.

#include "Errors.h"
#include "Utilities.h"
#include "cimport/ConstantExpression.h"
#include "cimport/PreprocessorState.h"
#include "file/FileAccess.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace vexil::cimport {

namespace {

    // Stands in for a "defined X" or "__has_include(...)" that has been answered. It takes the
    // operator's place, so a message about the expression still points into the source.
    Token Number(bool value, const Token& at)
    {
        Token token;
        token.kind = TokenKind::Number;
        token.text = value ? "1" : "0";
        token.value = value ? 1 : 0;
        token.spelled = at.spelled;
        token.at = at.at;
        token.spaceBefore = true;
        return token;
    }

    // The name that "#ifndef X", "#if !defined X" or "#if !defined(X)" asks
    // about; empty for any other condition.
    std::string GuardName(const std::string& directive, const std::vector<Token>& line)
    {
        // The name must be alone on the line: "#ifndef X" gives X, while a second token there
        // gives the empty name.
        if (directive == "ifndef")
            return line.size() == 1 && line[0].kind == TokenKind::Identifier ? line[0].text : "";
        if (directive != "if" || line.size() < 3 || !line[0].is(Punct::Bang)
            || !line[1].isIdentifier("defined"))
            return "";
        if (line.size() == 3 && line[2].kind == TokenKind::Identifier)
            return line[2].text;
        // "!defined(X)" is five tokens: '!', defined, '(', X, ')'. A longer condition such as
        // "!defined(X) && Y" matches neither size and is an ordinary conditional.
        if (line.size() == 5 && line[2].is(Punct::LParen) && line[3].kind == TokenKind::Identifier
            && line[4].is(Punct::RParen))
            return line[3].text;
        return "";
    }

} // namespace

// Reads what is left of a directive. The lexer must be in its directive mode, where End stands for
// the end of the line; the cap is tested per token, so an endless line stops early.
std::vector<Token> Preprocessor::State::lineTokens(Lexer& lexer)
{
    std::vector<Token> line;
    for (Token token = lexer.next(); token.kind != TokenKind::End; token = lexer.next()) {
        line.push_back(std::move(token));
        capped(line.size(), settings.limits.macroTokens, line.back().spelled,
            "Too many tokens on a line", "a directive holds");
    }
    return line;
}

void Preprocessor::State::directive(Lexer& lexer, const Token& hash)
{
    lexer.directive();
    const Token name = lexer.next();
    // A '#' alone on its line does nothing. It leaves before anyLine is set, so an include guard
    // can still follow it, or still be waiting for its #define.
    if (name.kind == TokenKind::End)
        return;
    OpenFile& file = open.back();
    // Has to be taken before anyLine is set below: only a file's first directive, with no token
    // before it, can open an include guard.
    const bool first = !file.anyLine;
    file.anyLine = true;
    // Any directive ends the wait for the guard's #define. The name is taken out here, and each
    // path below either confirms the guard or clears its mark.
    const std::string guardName = std::exchange(file.guardName, {});
    const std::string& n = name.text;
    // Handled even in a skipped branch, since nested conditionals must be counted there to find
    // the #endif that belongs to the branch.
    if (name.kind == TokenKind::Identifier
        && (n == "if" || n == "ifdef" || n == "ifndef" || n == "elif" || n == "else"
            || n == "endif")) {
        if (!guardName.empty())
            file.guard->guard = false;
        conditional(name, lexer, hash, first);
        return;
    }
    // Other directives in a skipped branch are dropped unread, so an #error or an unknown
    // directive there is no failure.
    if (skipping > 0) {
        lexer.skipLine();
        return;
    }
    if (n == "define") {
        const std::string defined = define(lexer);
        if (!guardName.empty()) {
            // "#ifndef A_H" followed by "#define A_H" stays a guard; a #define of another name
            // makes it an ordinary conditional that openConditionals() reports.
            if (defined != guardName)
                open.back().guard->guard = false;
            open.back().guard.reset();
        }
        return;
    }
    if (!guardName.empty())
        file.guard->guard = false;
    if (name.kind != TokenKind::Identifier) {
        // "# 12 "font.c"", as cpp marks lines.
        if (name.kind != TokenKind::Number)
            fail(name, "Unknown directive " + QuoteText("#" + n));
        lexer.skipLine();
    } else if (n == "undef") {
        const Token macro = lexer.next();
        if (macro.kind != TokenKind::Identifier)
            fail(macro.kind == TokenKind::End ? name : macro,
                "A macro name is missing after #undef");
        // macroTokens is the sum of the bodies now defined, so a body that goes must be taken off.
        // An #undef of a name that is not defined changes nothing.
        if (const MacroPtr removed = macros.erase(macro.text))
            macroTokens -= removed->body.size();
        lexer.skipLine();
    } else if (n == "include") {
        include(lexer, hash);
    } else if (n == "error") {
        const std::vector<Token> line = lineTokens(lexer);
        fail(hash, line.empty() ? "#error" : "#error " + Spelling(line, QuoteSourceBytes));
    } else if (n == "warning" || n == "pragma" || n == "line" || n == "ident" || n == "sccs"
        || n == "include_next" || n == "import" || n == "assert" || n == "unassert") {
        lexer.skipLine();
    } else {
        fail(name, "Unknown directive " + QuoteText("#" + n));
    }
}

// Reads a definition from the name on, for #define and for the command line alike. The macro is
// entered in the table only after every check, and its name is returned so that directive() can
// match it with a guard.
std::string Preprocessor::State::define(Lexer& lexer)
{
    const Token name = lexer.next();
    if (name.kind != TokenKind::Identifier)
        fail(name.kind == TokenKind::End ? here() : name.spelled,
            "A macro name is missing after #define");
    if (name.text == "defined")
        fail(name, "'defined' cannot be a macro's name");
    auto macro = std::make_shared<Macro>();
    macro->name = name.text;
    macro->at = name.spelled;
    Token token = lexer.next();
    // Only a '(' that touches the name opens a parameter list: "F(x) x" takes an argument, while
    // "F (x)" is an object-like macro whose body begins with '('.
    if (token.is(Punct::LParen) && !token.spaceBefore) {
        macro->functionLike = macro->substituted = true;
        // The first turn expects a parameter, later turns a comma and then a parameter. "F()"
        // never enters the loop and is function-like with no parameters; after "..." only ')' is
        // accepted.
        for (token = lexer.next(); !token.is(Punct::RParen); token = lexer.next()) {
            if (!macro->parameters.empty()) {
                if (!token.is(Punct::Comma) || macro->variadic)
                    fail(token.kind == TokenKind::End ? name : token,
                        "The parameters of " + QuoteText(name.text) + " are not a list of names");
                token = lexer.next();
            }
            if (token.is(Punct::Ellipsis)) {
                // Kept as a parameter of this name, so the search below finds __VA_ARGS__ in the
                // body like any other: in "F(a, ...)" a is 0 and __VA_ARGS__ is 1.
                macro->parameters.push_back("__VA_ARGS__");
                macro->variadic = true;
            } else if (token.kind == TokenKind::Identifier) {
                macro->parameters.push_back(token.text);
            } else {
                fail(token.kind == TokenKind::End ? name : token,
                    "The parameters of " + QuoteText(name.text) + " are not a list of names");
            }
            capped(macro->parameters.size(), 256, token.spelled, "Too many parameters",
                "a macro takes");
        }
        token = lexer.next();
    }
    for (; token.kind != TokenKind::End; token = lexer.next()) {
        // The space between the name and the body separates them and is no part of the body.
        if (macro->body.empty())
            token.spaceBefore = false;
        // parameterOf runs in step with body and holds a parameter's index or -1: "#define F(a,b)
        // b+a" gives 1, -1, 0. Each push to one needs a push to the other.
        int parameter = -1;
        if (macro->functionLike && token.kind == TokenKind::Identifier) {
            const auto found
                = std::find(macro->parameters.begin(), macro->parameters.end(), token.text);
            if (found != macro->parameters.end())
                parameter = static_cast<int>(found - macro->parameters.begin());
        }
        if (token.is(Punct::HashHash) || token.isIdentifier("__VA_OPT__"))
            macro->substituted = true;
        macro->body.push_back(std::move(token));
        macro->parameterOf.push_back(parameter);
        // Tested as each token comes in, so one huge definition stops at the cap. When a name is
        // defined anew, its old body still counts until the swap below.
        capped(macroTokens + macro->body.size(), settings.limits.macroTokens,
            macro->body.back().spelled, "Too many tokens in macro bodies", "a read holds");
    }
    const std::vector<Token>& body = macro->body;
    if (!body.empty() && (body.front().is(Punct::HashHash) || body.back().is(Punct::HashHash)))
        fail(body.front().is(Punct::HashHash) ? body.front() : body.back(),
            "'##' cannot be at either end of a macro's body");
    // Only a function-like macro gives '#' a meaning; in an object-like body it is an ordinary
    // token. The test for the last token comes first, which keeps parameterOf[i + 1] in range.
    if (macro->functionLike) {
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i].is(Punct::Hash) && (i + 1 == body.size() || macro->parameterOf[i + 1] < 0))
                fail(body[i], "'#' is not followed by a macro parameter");
        }
    }
    // A new definition replaces the old one without comparing them. The number of names stays the
    // same, so the cap on names is tested only for a new one.
    if (MacroPtr* found = macros.find(name.text)) {
        macroTokens -= (*found)->body.size();
        *found = macro;
    } else {
        capped(macros.size() + 1, settings.limits.macros, name.spelled, "Too many macro names",
            "a read holds");
        macros.insert(macro);
    }
    macroTokens += body.size();
    return name.text;
}

void Preprocessor::State::include(Lexer& lexer, const Token& hash)
{
    // Asks for a header name in particular, since read as ordinary tokens "<a.h>" would be '<',
    // names, a '.' and '>'.
    Token token = lexer.nextHeaderName();
    std::string name;
    bool angle = false;
    if (token.kind == TokenKind::HeaderName) {
        angle = true;
        // Takes off the delimiters: "<a.h>" has 5 characters, and the 3 from index 1 are "a.h".
        name = token.text.substr(1, token.text.size() - 2);
    } else if (token.kind == TokenKind::String && token.text.front() == '"') {
        name = token.text.substr(1, token.text.size() - 2);
    } else {
        // Neither form as written, so the line goes through the macros. The token already read has
        // to go back in front of the rest.
        std::vector<Token> line;
        if (token.kind != TokenKind::End)
            line.push_back(std::move(token));
        for (Token& t : lineTokens(lexer))
            line.push_back(std::move(t));
        const std::vector<Token> expanded = expandList(std::move(line), hash.spelled);
        if (expanded.size() == 1 && expanded[0].kind == TokenKind::String
            && expanded[0].text.front() == '"') {
            name = expanded[0].text.substr(1, expanded[0].text.size() - 2);
        } else if (expanded.size() >= 3 && expanded.front().is(Punct::Less)
            && expanded.back().is(Punct::Greater)) {
            // The name between '<' and '>' is put together from its tokens, with a space wherever
            // one was written or came from a macro.
            angle = true;
            name = Spelling(
                std::vector<Token>(expanded.begin() + 1, expanded.end() - 1), MaxTokenBytes);
        } else {
            fail(hash, "#include expects \"FILE\" or <FILE>");
        }
    }
    // Finish this line before a file is pushed: the next token then comes from the header, and
    // when it ends this lexer goes on with the line after the #include.
    lexer.skipLine();
    if (const std::optional<std::filesystem::path> path = findHeader(name, angle)) {
        std::filesystem::path folder = path->parent_path();
        openFile(std::make_unique<FileReader>(*path), nullptr, DisplayPath(*path),
            folder.empty() ? "." : folder, true);
        return;
    }
    // A header that is not found does not stop the read: it leaves a note, and reading goes on as
    // if the line were not there.
    notes.push_back({ hash.spelled,
        "The header " + (angle ? "<" + name + ">" : "\"" + name + "\"")
            + " was not found and was skipped" });
}

// Gives the first candidate that is a regular file. For "x.h" the folder of the file now on top
// comes first, then includeDirs in order; for <x.h> only includeDirs.
std::optional<std::filesystem::path> Preprocessor::State::findHeader(
    const std::string& name, bool angle) const
{
    if (name.empty())
        return std::nullopt;
    std::vector<std::filesystem::path> candidates;
    const std::filesystem::path relative = PathFromUtf8(name);
    if (!angle)
        candidates.push_back(open.back().folder / relative);
    for (const std::filesystem::path& folder : settings.includeDirs)
        candidates.push_back(folder / relative);
    for (const std::filesystem::path& candidate : candidates) {
        // With an error code, a candidate that cannot be examined counts as not found instead of
        // throwing, and the next one is tried.
        std::error_code error;
        // The normal form makes "a/../b.h" and "b.h" one name, so openFile() gives both the same
        // index.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.lexically_normal();
    }
    return std::nullopt;
}

// Replaces each __has_include(...) with 1 or 0 and moves the other tokens across unchanged. It
// only looks for the header: no file is opened and no note is left.
void Preprocessor::State::hasInclude(std::vector<Token>& tokens, const Token& hash)
{
    std::vector<Token> out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isIdentifier("__has_include")) {
            out.push_back(std::move(tokens[i]));
            continue;
        }
        const Token& name = tokens[i];
        const auto bad = [&] { fail(name, "'__has_include' expects (\"FILE\") or (<FILE>)"); };
        if (i + 1 >= tokens.size() || !tokens[i + 1].is(Punct::LParen))
            bad();
        // The operand, up to the ')' that closes it.
        std::size_t close = i + 2;
        // In "__has_include((X))" the scan starts at the inner '(', which makes depth 1. The first
        // ')' finds 1 and lowers it to 0; the second finds 0 and is the one that closes the
        // operand.
        for (int depth = 0; close < tokens.size(); ++close) {
            if (tokens[close].is(Punct::LParen))
                ++depth;
            else if (tokens[close].is(Punct::RParen) && depth-- == 0)
                break;
        }
        if (close >= tokens.size() || close == i + 2)
            bad();
        std::vector<Token> operand(std::make_move_iterator(tokens.begin() + i + 2),
            std::make_move_iterator(tokens.begin() + close));
        // A header name as written is taken as it is; any other operand
        // through the macros first, as #include takes its line.
        if (operand[0].kind != TokenKind::String && !operand[0].is(Punct::Less))
            operand = expandList(std::move(operand), hash.spelled);
        std::string header;
        bool angle = false;
        if (operand.size() == 1 && operand[0].kind == TokenKind::String
            && operand[0].text.front() == '"') {
            header = operand[0].text.substr(1, operand[0].text.size() - 2);
        } else if (operand.size() >= 3 && operand.front().is(Punct::Less)
            && operand.back().is(Punct::Greater)) {
            angle = true;
            header = Spelling(
                std::vector<Token>(operand.begin() + 1, operand.end() - 1), MaxTokenBytes);
        } else {
            bad();
        }
        out.push_back(Number(findHeader(header, angle).has_value(), name));
        // Stands on the closing ')', and the loop's own step moves past it.
        i = close;
    }
    tokens = std::move(out);
}

void Preprocessor::State::conditional(
    const Token& name, Lexer& lexer, const Token& hash, bool first)
{
    const std::string& n = name.text;
    // Read in a skipped branch too: it takes the lexer to the end of the line, and the text is
    // kept for messages and for openConditionals().
    std::vector<Token> line = lineTokens(lexer);
    std::string text = "#" + n;
    if (!line.empty())
        text += " " + Spelling(line, QuoteSourceBytes);
    if (n == "if" || n == "ifdef" || n == "ifndef") {
        capped(conditionals.size() + 1, settings.limits.nesting, hash.spelled,
            "Conditionals nested too deeply", "a read nests");
        Conditional c;
        c.at = hash.spelled;
        c.directive = text;
        // Has to be taken before this conditional adds to skipping. When it is false the condition
        // is not evaluated, so a faulty expression inside a skipped branch raises no error, and no
        // branch of this conditional is ever taken.
        c.outerActive = skipping == 0;
        if (c.outerActive) {
            if (n == "if") {
                c.taken = condition(line, hash);
            } else {
                if (line.empty() || line[0].kind != TokenKind::Identifier)
                    fail(line.empty() ? name : line[0],
                        "A macro name is missing after " + QuoteText("#" + n));
                c.taken = isDefined(line[0].text) == (n == "ifdef");
            }
        }
        c.anyTaken = c.taken;
        // skipping is the number of open conditionals whose current branch is not taken, and
        // tokens are read only while it is 0. Every change of taken below must therefore change it
        // by one.
        if (!c.taken)
            ++skipping;
        conditionals.push_back(std::move(c));
        auto node = std::make_shared<ConditionalNode>();
        node->open = { hash.spelled, text, hash.spelled, text };
        node->parent = conditionalTop;
        const std::string guardName = first ? GuardName(n, line) : "";
        if (!guardName.empty()) {
            node->guard = true;
            // Only a candidate so far: the next directive in this file has to define this name,
            // with no token before it, or the mark is cleared.
            open.back().guardName = guardName;
            open.back().guard = node;
        }
        conditionalTop = std::move(node);
        return;
    }
    // Conditionals at or below the file's floor were opened by an including file, and a header may
    // not continue or close them.
    if (conditionals.size() <= open.back().conditionals)
        fail(hash, QuoteText("#" + n) + " without #if");
    Conditional& c = conditionals.back();
    if (n == "endif") {
        if (!c.taken)
            --skipping;
        conditionals.pop_back();
        conditionalTop = conditionalTop->parent;
        return;
    }
    if (c.elseSeen)
        fail(hash, QuoteText("#" + n) + " after #else");
    c.elseSeen = n == "else";
    // Ends the taken branch; anyTaken stays true, so no later one is taken. For "#if 0", "#elif
    // 1", "#else", "#endif" at the outer level skipping goes 1, 0, 1, 0.
    if (c.taken) {
        c.taken = false;
        // The order of the tests matters: an #elif after a taken branch, or inside a skipped one,
        // never has its expression evaluated.
        ++skipping;
    } else if (c.outerActive && !c.anyTaken && (n == "else" || condition(line, hash))) {
        c.taken = c.anyTaken = true;
        --skipping;
    }
    // A copy, not a change in place: returned may still hold the old node for the last token given
    // out. The copy keeps the parent, so #endif still steps out to the right conditional.
    auto node = std::make_shared<ConditionalNode>(*conditionalTop);
    node->open.branchAt = hash.spelled;
    node->open.branch = text;
    node->guard = false;
    conditionalTop = std::move(node);
}

bool Preprocessor::State::condition(std::vector<Token> line, const Token& hash)
{
    if (line.empty())
        fail(hash, "#if with no expression");
    // 'defined X' and 'defined(X)', before and after the macros are expanded.
    const auto defined = [&](std::vector<Token>& tokens) {
        std::vector<Token> out;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (!tokens[i].isIdentifier("defined")) {
                out.push_back(std::move(tokens[i]));
                continue;
            }
            // For "defined(X)" at i = 0 the name is at 2, and i ends on the ')' at 3; for "defined
            // X" the name is at 1 and i ends there.
            const bool paren = i + 1 < tokens.size() && tokens[i + 1].is(Punct::LParen);
            const std::size_t at = i + (paren ? 2 : 1);
            if (at >= tokens.size() || tokens[at].kind != TokenKind::Identifier
                || (paren && (at + 1 >= tokens.size() || !tokens[at + 1].is(Punct::RParen))))
                fail(tokens[i], "'defined' is not followed by a macro name");
            out.push_back(Number(isDefined(tokens[at].text), tokens[i]));
            i = at + (paren ? 1 : 0);
        }
        tokens = std::move(out);
    };
    // Must come before the expansion, which would put X's body in place of the name asked about.
    // __has_include is answered here for the same reason, so that its header name is taken as
    // written.
    defined(line);
    hasInclude(line, hash);
    inCondition = true;
    std::vector<Token> expanded = expandList(std::move(line), hash.spelled);
    inCondition = false;
    // A second pass, for a "defined" that came out of a macro's body.
    defined(expanded);
    if (expanded.empty())
        fail(hash, "The condition is empty once its macros are expanded");
    return EvaluateCondition(expanded, files).raw != 0;
}

// Turns an option into the text of a #define line and lets define() read it: "N=3" becomes "N 3",
// "N" becomes "N 1" and "F(x)=x+1" becomes "F(x) x+1". Only the first '=' separates, so "A=b=c"
// gives A the body "b=c", and "N=" gives N an empty body.
void Preprocessor::State::applyOption(const MacroOption& option)
{
    if (option.undefine) {
        if (const MacroPtr removed = macros.erase(option.text))
            macroTokens -= removed->body.size();
        return;
    }
    const std::size_t equals = option.text.find('=');
    std::string line = option.text.substr(0, equals) + " ";
    line += equals == std::string::npos ? "1" : option.text.substr(equals + 1);
    // The last entry of files is the command line's, which the State's constructor adds just
    // before it calls this.
    Lexer lexer(line, static_cast<std::uint32_t>(files.size() - 1), files.back());
    lexer.directive();
    define(lexer);
}

} // namespace vexil::cimport
