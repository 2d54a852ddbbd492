#include "cimport/CTableImport.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "Utilities.h"
#include "cimport/CArrayList.h"
#include "cimport/CLexer.h"
#include "cimport/DeclarationScanner.h"
#include "cimport/PreprocessedTokens.h"
#include "cimport/Preprocessor.h"
#include "cimport/TableReader.h"
#include "file/FileAccess.h"
#include "formats/CLayouts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <exception>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vexil {

namespace {

    // "a", "a and b", "a, b and c".
    std::string ListText(const std::vector<std::string>& items)
    {
        std::string text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                text += i + 1 == items.size() ? " and " : ", ";
            text += items[i];
        }
        return text;
    }

    // "Segments g and m share bit 6: both light where it is set", once per bit.
    void NoteSharedBits(const ReverseSegmentMapper& mapping, std::vector<std::string>& notes)
    {
        for (std::size_t bit = 0; bit < 16; ++bit) {
            std::vector<std::string> letters;
            for (std::size_t segment = 0; segment < SegmentMasks.size(); ++segment) {
                if (mapping.segmentsOfBit(bit) & SegmentMasks[segment])
                    letters.emplace_back(1, SegmentLetters[segment]);
            }
            if (letters.size() > 1) {
                notes.push_back("Segments " + ListText(letters) + " share bit "
                    + std::to_string(bit) + ": " + (letters.size() == 2 ? "both" : "all")
                    + " light where it is set");
            }
        }
    }

    // The notes about bits that lit no segment: one line per entry, or, when
    // many entries lost bits, one line per bit, so the output stays readable.
    class DroppedBits {
    public:
        void add(std::size_t index, std::uint8_t code, std::uint16_t dropped)
        {
            if (dropped == 0)
                return;
            if (m_lines.size() <= LinesPerEntryUpTo)
                m_lines.push_back("Entry " + std::to_string(index) + " (code " + CodeHexText(code)
                    + "): " + BitsText(dropped)
                    + (std::popcount(dropped) == 1 ? " lights" : " light") + " no segment and "
                    + (std::popcount(dropped) == 1 ? "was" : "were") + " dropped");
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if ((dropped & (1u << bit)) && m_count[bit]++ == 0)
                    m_first[bit] = { index, code };
            }
        }

        void appendTo(std::vector<std::string>& notes) const
        {
            if (m_lines.size() <= LinesPerEntryUpTo) {
                notes.insert(notes.end(), m_lines.begin(), m_lines.end());
                return;
            }
            for (std::size_t bit = 0; bit < m_count.size(); ++bit) {
                if (m_count[bit] == 0)
                    continue;
                notes.push_back("Bit " + std::to_string(bit)
                    + " lights no segment and was dropped from " + std::to_string(m_count[bit])
                    + (m_count[bit] == 1 ? " entry" : " entries") + ", the first entry "
                    + std::to_string(m_first[bit].first) + " (code "
                    + CodeHexText(m_first[bit].second) + ")");
            }
        }

    private:
        static constexpr std::size_t LinesPerEntryUpTo = 20;

        static std::string BitsText(std::uint16_t bits)
        {
            std::vector<std::string> numbers;
            for (int bit = 0; bit < 16; ++bit) {
                if (bits & (1u << bit))
                    numbers.push_back(std::to_string(bit));
            }
            return (numbers.size() == 1 ? "bit " : "bits ") + ListText(numbers);
        }

        std::vector<std::string> m_lines;
        std::array<std::size_t, 16> m_count {};
        std::array<std::pair<std::size_t, std::uint8_t>, 16> m_first {};
    };

    // How many candidate tables a message lists by name.
    constexpr std::size_t ListedNames = 10;

    // What an import looks for in a file, for "No table found".
    std::string LookedFor(TExportFormat format)
    {
        const ExportLayout& layout = Layouts.at(static_cast<std::size_t>(format));
        std::string text = format == efCodeAndDataArrays
            ? "no arrays NAME_code and NAME_data, nor an array of entries in braces"
            : format != efWordArray
            ? "no array of integers or of entries in braces, nor a list of numbers"
            : "no array of integers, nor a list of numbers";
        return text + ", for the layout " + QuoteText(layout.caption);
    }

    // The tokens of an initializer for the table reader, passed on to the
    // shape reader as they go, so both see the same tokens.
    class ShapedTokens : public TokenSource {
    public:
        ShapedTokens(SourceTokens& lexer, ArrayShapeReader& shapes)
            : m_lexer(lexer)
            , m_shapes(shapes)
        {
        }

        Token next() override
        {
            if (m_done)
                return Token { TokenKind::End, m_last.at, 0, {}, {} };
            try {
                m_last = m_lexer.next();
            } catch (const VexilError&) {
                m_lexerFailed = true;
                throw;
            }
            if (m_last.kind == TokenKind::End) {
                m_shapes.unterminated();
                m_done = true;
            } else if (m_shapes.initializer(m_last)) {
                m_done = true;
            }
            return m_last;
        }

        // The rest of an initializer that the table reader stopped in.
        void drain()
        {
            if (m_last.kind == TokenKind::Directive)
                m_lexer.skipDirective();
            while (!m_done) {
                const Token token = m_lexer.next();
                if (token.kind == TokenKind::End) {
                    m_shapes.unterminated();
                    m_done = true;
                } else if (m_shapes.initializer(token)) {
                    m_done = true;
                } else if (token.kind == TokenKind::Directive) {
                    m_lexer.skipDirective();
                }
            }
        }

        // An error of the file itself, not of the array.
        bool lexerFailed() const { return m_lexerFailed; }

    private:
        SourceTokens& m_lexer;
        ArrayShapeReader& m_shapes;
        Token m_last;
        bool m_done = false;
        bool m_lexerFailed = false;
    };

    // One array read as a table, with its shape and the error reading it.
    struct ReadArray {
        std::string name;
        Location at; // its '{'
        TableEntries entries;
        std::exception_ptr error;
        CArrayInfo shape;
        std::vector<cimport::OpenConditional> conditionals; // around its '{'
    };

    // What one array of the settings gave.
    struct ReadTables {
        TableEntries entries;
        std::vector<std::string> names; // of the tables read
        std::vector<std::string> notes;
    };

    // The names a condition tests: "#if defined(__AVR__)" gives __AVR__.
    std::vector<std::string> ConditionNames(std::string_view directive)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < directive.size();) {
            if (!IsCIdentifierStart(static_cast<unsigned char>(directive[i]))) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < directive.size()
                && IsCIdentifierChar(static_cast<unsigned char>(directive[end])))
                ++end;
            const std::string_view word = directive.substr(i, end - i);
            if (i > 0 && directive[i - 1] != '#' && word != "defined"
                && std::find(names.begin(), names.end(), word) == names.end())
                names.emplace_back(word);
            i = end;
        }
        return names;
    }

    // "Array 'font' is read from the '#else' branch of '#if defined(__AVR__)'
    // at line 3; --define __AVR__ reads the other".
    std::string BranchNote(const std::string& array, const cimport::OpenConditional& open)
    {
        const bool taken = open.branch == open.directive;
        std::string text = "Array " + QuoteText(array) + " is read from the "
            + (taken ? "" : QuoteText(open.branch) + " ") + "branch of " + QuoteText(open.directive)
            + " at line " + std::to_string(open.at.line);
        const std::vector<std::string> names = ConditionNames(open.directive);
        if (names.empty())
            return text;
        if (names.size() > 1)
            return text + "; other definitions read another branch";
        const std::string_view directive = open.directive;
        const bool definedTest = directive.starts_with("#ifdef") || directive.starts_with("#ifndef")
            || directive.find("defined") != std::string_view::npos;
        const bool negated
            = directive.starts_with("#ifndef") || directive.find('!') != std::string_view::npos;
        // The #if branch was taken when its test held: the other needs it not to.
        const bool defineOther = taken == negated;
        if (!definedTest)
            return text + "; --define " + names[0] + (taken ? "=0" : "=1")
                + " reads another branch";
        return text + "; " + (defineOther ? "--define " : "--undefine ") + names[0]
            + " reads another branch";
    }

    // The misfits of an array that is the layout's table in all but a detail
    // the user can mend: told as they are when no other array fits.
    bool NearlyFits(Misfit misfit)
    {
        switch (misfit) {
        case Misfit::InBranch:
        case Misfit::Incomplete:
        case Misfit::NotWholeEntries:
        case Misfit::DesignatedWithCodes:
        case Misfit::DesignatedInEntry:
        case Misfit::DesignatedRows:
            return true;
        default:
            return false;
        }
    }

    // A source in memory, read again for each array.
    class StringSource : public ByteSource {
    public:
        explicit StringSource(const std::string& bytes)
            : m_bytes(bytes)
        {
        }

        std::size_t read(char* buffer, std::size_t size) override
        {
            const std::size_t count = std::min(size, m_bytes.size() - m_at);
            std::copy_n(m_bytes.data() + m_at, count, buffer);
            m_at += count;
            return count;
        }

    private:
        const std::string& m_bytes;
        std::size_t m_at = 0;
    };

    // Keeps the bytes read from a source, to be read again.
    class RecordingSource : public ByteSource {
    public:
        explicit RecordingSource(ByteSource& source)
            : m_source(source)
        {
        }
        std::size_t read(char* buffer, std::size_t size) override
        {
            const std::size_t got = m_source.read(buffer, size);
            m_bytes.append(buffer, got);
            return got;
        }
        std::string take() { return std::move(m_bytes); }

    private:
        ByteSource& m_source;
        std::string m_bytes;
    };

    // Bytes read before, then the rest of their source.
    class ReplaySource : public ByteSource {
    public:
        ReplaySource(std::string bytes, ByteSource& rest)
            : m_bytes(std::move(bytes))
            , m_rest(rest)
        {
        }
        std::size_t read(char* buffer, std::size_t size) override
        {
            if (m_at == m_bytes.size())
                return m_rest.read(buffer, size);
            const std::size_t count = std::min(size, m_bytes.size() - m_at);
            std::copy_n(m_bytes.data() + m_at, count, buffer);
            m_at += count;
            return count;
        }

    private:
        std::string m_bytes;
        std::size_t m_at = 0;
        ByteSource& m_rest;
    };

    // The tables of a layout from C source, or a plain list of numbers.
    class Importer {
    public:
        // Reads the array name of the settings, its first code firstCode.
        // path: the file's own, for its quoted includes; empty for a stream.
        Importer(ByteSource& source, const CTableSettings& settings, std::string name,
            std::uint32_t firstCode, const std::filesystem::path& path)
            : m_source(source)
            , m_path(path)
            , m_settings(settings)
            , m_name(std::move(name))
            , m_read { settings.highByteFirst, firstCode }
            , m_layout(Layouts.at(static_cast<std::size_t>(settings.format)))
            , m_layoutHasCodes(LayoutHasCodes(m_layout))
        {
        }

        // The entries of the array, and the names of the tables read.
        ReadTables run()
        {
            // A file whose first token is a number is a plain list, whose
            // lines may start with '#': read before C's preprocessor sees it.
            RecordingSource recorded(m_source);
            if (m_name.empty()) {
                CLexer lexer(recorded);
                Token first = lexer.next();
                while (first.kind == TokenKind::Directive) {
                    lexer.skipDirective();
                    first = lexer.next();
                }
                if (first.kind == TokenKind::Number || first.kind == TokenKind::BadNumber) {
                    if (m_layout.tableCount != 1)
                        throw FormatError(
                            "The code-and-data layout needs two arrays, and the file has none");
                    return { plainList(lexer, first), {}, {} };
                }
            }
            ReplaySource replay(recorded.take(), m_source);
            cimport::Preprocessor preprocessor(
                replay, {}, m_path, PreprocessorSettingsOf(m_settings));
            PreprocessedTokens tokens([&] { return preprocessor.next(); },
                [&]() -> const std::vector<std::string>& { return preprocessor.files(); });
            DeclarationScanner scanner(tokens, &m_names, {}, &m_types);
            m_preprocessor = &preprocessor;
            m_lexer = &tokens;
            m_scanner = &scanner;
            for (Token token = scanner.next(); token.kind != TokenKind::End;
                 token = scanner.next()) {
                // A header's arrays are none of the file's: it gives names.
                if (token.is('{') && tokens.last().at.file != 0) {
                    scanner.skipBlock();
                    continue;
                }
                // The declaration may stand in a branch and its body after it.
                if (token.is('['))
                    m_declared = preprocessor.openConditionals();
                else if (token.is(';'))
                    m_declared.clear();
                if (token.is('{') && !array(scanner.array()))
                    break;
            }
            ReadTables tables;
            tables.entries = checked();
            tables.names = std::move(m_tableNames);
            for (const auto& table : m_tables) {
                if (table && !table->conditionals.empty())
                    tables.notes.push_back(BranchNote(table->name, table->conditionals.back()));
            }
            return tables;
        }

    private:
        TableEntries plainList(CLexer& lexer, const Token& first)
        {
            TableEntries plain;
            PlainListReader list(m_layout, m_read, plain);
            for (Token token = first; token.kind != TokenKind::End; token = lexer.next()) {
                if (token.kind == TokenKind::Directive) {
                    lexer.skipDirective();
                    continue;
                }
                list.add(token);
            }
            list.finish(lexer.location());
            return plain;
        }

        // Without evaluate, its shape alone: once two tables fit, the file
        // holds several, and the values of the rest are of no use.
        ReadArray read(const ArrayDeclaration& declaration, std::size_t table, bool evaluate)
        {
            // One array of whole entries in the code-and-data layout: a code
            // and a word each.
            static constexpr TableLayout CodeAndWord { "", "", "",
                { Column::Code, Column::DataWord }, 2, false };
            ReadArray result;
            result.name = declaration.name;
            result.at = declaration.at;
            result.conditionals = m_preprocessor->openConditionals();
            if (result.conditionals.empty())
                result.conditionals = m_declared;
            const CArrayInfo& declared = m_shapes.shape();
            const std::size_t rowValues = declared.dimensions == 2 && declared.lastDimension >= 2
                    && declared.lastDimension <= 3
                ? declared.lastDimension
                : 0;
            ShapedTokens tokens(*m_lexer, m_shapes);
            if (!evaluate) {
                tokens.drain();
                result.shape = m_shapes.take();
                return result;
            }
            try {
                TableReader reader(table == WholeEntries ? CodeAndWord : m_layout.tables[table],
                    m_layoutHasCodes, m_read, result.entries,
                    declaration.structType ? std::nullopt : declaration.elementType);
                ReadInitializer(
                    tokens, m_names, reader, declaration.name, declaration.at, rowValues);
            } catch (const VexilError&) {
                if (tokens.lexerFailed())
                    throw;
                result.error = std::current_exception();
                tokens.drain();
            }
            result.shape = m_shapes.take();
            return result;
        }

        // Why the array read is not the table: its branch, then what reading
        // it found, then its shape; null when it is the table.
        std::exception_ptr problem(const ReadArray& array, Misfit misfit, bool named) const
        {
            try {
                if (misfit == Misfit::InBranch) {
                    ThrowAt<FormatError>(array.at,
                        "Array " + QuoteText(array.name) + " is inside the " + array.shape.branch
                            + ", which the compiler may skip"
                            + (named ? "" : "; name an array outside it with --name"));
                }
                if (array.error)
                    return array.error;
                if (misfit != Misfit::None) {
                    ThrowAt<FormatError>(array.at,
                        "Array " + QuoteText(array.name) + " does not fit the layout "
                            + QuoteText(m_layout.caption) + ": "
                            + MisfitText(misfit, array.shape, m_settings.format));
                }
            } catch (const VexilError&) {
                return std::current_exception();
            }
            return nullptr;
        }

        // An array initializer of the file, whose '{' was read last: read when
        // it can be the table, passed over otherwise. False once the named
        // table is read and nothing else of the file is needed.
        bool array(const ArrayDeclaration& declaration)
        {
            m_shapes.start(declaration);
            // --name Font::data names the array data defined out of its class.
            if (!declaration.qualifiedName.empty() && declaration.qualifiedName == m_name)
                m_name = declaration.name;
            // --name m names the array of m's initializer: m.table.
            if (!declaration.variable.empty() && declaration.variable == m_name)
                m_name = declaration.name;
            const CArrayInfo& declared = m_shapes.shape();
            const ArrayRole role = RoleOf(declared, m_settings.format);
            const std::string base(role.base);
            const bool named = !m_name.empty();
            if (named && declaration.name == m_name && base != declaration.name)
                m_namedHalfOf = base;
            // A name that comes again is judged by its first array.
            const bool first = m_seenNames.insert(declaration.name).second;
            if (!first || (named && base != m_name)
                || (!named && declared.element == ElementType::Other)) {
                m_scanner->skipBlock();
                return true;
            }
            ReadArray table = read(declaration, role.table, named || m_candidateCount < 2);
            const Misfit misfit = FitOf(table.shape, m_settings.format, role.table);
            if (named) {
                if (const std::exception_ptr error = problem(table, misfit, true))
                    std::rethrow_exception(error);
                const std::size_t slot = role.table == WholeEntries ? 0 : role.table;
                m_whole = role.table == WholeEntries;
                m_tables[slot] = std::move(table);
                return !m_whole && m_layout.tableCount > 1 && !(m_tables[0] && m_tables[1]);
            }
            if (misfit != Misfit::None) {
                if (NearlyFits(misfit))
                    nearMiss(base, problem(table, misfit, false));
                return true;
            }
            if (m_layout.tableCount == 1 || role.table == WholeEntries) {
                if (candidate(base)) {
                    m_whole = role.table == WholeEntries;
                    m_tables[0] = std::move(table);
                }
                return true;
            }
            auto& halves = m_halves[base];
            halves[role.table] = std::move(table);
            if (!halves[0] || !halves[1])
                return true;
            if (FitsPair(halves[0]->shape, halves[1]->shape)) {
                if (candidate(base)) {
                    m_tables[0] = std::move(halves[0]);
                    m_tables[1] = std::move(halves[1]);
                }
            } else {
                nearMiss(base, lengthsProblem(*halves[0], *halves[1]));
            }
            m_halves.erase(base);
            return true;
        }

        // Another array that fits; true for the first, which is the table
        // unless another one fits too.
        bool candidate(const std::string& base)
        {
            ++m_candidateCount;
            if (m_candidates.size() < ListedNames)
                m_candidates.push_back(base);
            return m_candidateCount == 1;
        }

        void nearMiss(const std::string& base, std::exception_ptr error)
        {
            if (m_nearMisses.insert(base).second && !m_nearProblem)
                m_nearProblem = std::move(error);
        }

        std::exception_ptr lengthsProblem(const ReadArray& code, const ReadArray& data) const
        {
            const ReadArray& last = code.entries.end.line > data.entries.end.line
                    || (code.entries.end.line == data.entries.end.line
                        && code.entries.end.column > data.entries.end.column)
                ? code
                : data;
            try {
                ThrowAt<FormatError>(last.entries.end,
                    "Arrays " + QuoteText(code.name) + " and " + QuoteText(data.name) + " hold "
                        + std::to_string(code.entries.codes.size()) + " and "
                        + std::to_string(data.entries.entries.size()) + " entries");
            } catch (const VexilError&) {
                return std::current_exception();
            }
        }

        std::string tableName(const std::string& base, std::size_t table) const
        {
            return base + std::string(m_layout.tables[table].suffix);
        }

        TableEntries checked()
        {
            const bool named = !m_name.empty();
            if (!named && m_candidateCount > 1) {
                std::vector<std::string> names;
                for (const std::string& name : m_candidates)
                    names.push_back(QuoteText(name));
                const std::size_t more = m_candidateCount - names.size();
                if (more > 0)
                    names.push_back(std::to_string(more) + " more");
                throw FormatError("The file holds several tables for the layout: " + ListText(names)
                    + "; choose one with --name");
            }
            if (!named && m_candidateCount == 0) {
                // Half a pair: the other half is missing.
                for (const auto& [base, halves] : m_halves) {
                    const std::size_t missing = halves[0] ? 1 : 0;
                    try {
                        throw FormatError(
                            "No array " + QuoteText(tableName(base, missing)) + " in the file");
                    } catch (const VexilError&) {
                        nearMiss(base, std::current_exception());
                    }
                }
                if (m_nearMisses.size() == 1)
                    std::rethrow_exception(m_nearProblem);
                throw FormatError("No table found: " + LookedFor(m_settings.format));
            }
            const std::string base = named ? m_name : m_candidates.front();
            if (!m_tables[0] && !m_tables[1]) {
                if (!m_namedHalfOf.empty()) {
                    throw FormatError("Array " + QuoteText(m_name) + " is one of the pair "
                        + QuoteText(m_namedHalfOf) + ": name the pair " + QuoteText(m_namedHalfOf));
                }
                throw FormatError("No array " + QuoteText(base) + " in the file");
            }
            if (m_whole || m_layout.tableCount == 1) {
                if (m_tables[0]->error)
                    std::rethrow_exception(m_tables[0]->error);
                m_tableNames.push_back(m_tables[0]->name);
                return std::move(m_tables[0]->entries);
            }
            for (std::size_t t = 0; t < 2; ++t) {
                if (!m_tables[t])
                    throw FormatError("No array " + QuoteText(tableName(base, t)) + " in the file");
            }
            for (std::size_t t = 0; t < 2; ++t) {
                if (m_tables[t]->error)
                    std::rethrow_exception(m_tables[t]->error);
            }
            if (!FitsPair(m_tables[0]->shape, m_tables[1]->shape))
                std::rethrow_exception(lengthsProblem(*m_tables[0], *m_tables[1]));
            TableEntries gathered;
            gathered.codes = std::move(m_tables[0]->entries.codes);
            gathered.entries = std::move(m_tables[1]->entries.entries);
            gathered.end = m_tables[1]->entries.end;
            m_tableNames = { m_tables[0]->name, m_tables[1]->name };
            return gathered;
        }

        NameTable m_names;
        cimport::CTypes m_types; // the typedefs of the headers and the file
        ByteSource& m_source;
        std::filesystem::path m_path;
        // The read under way, while run() reads the tables.
        cimport::Preprocessor* m_preprocessor = nullptr;
        SourceTokens* m_lexer = nullptr;
        DeclarationScanner* m_scanner = nullptr;
        // The conditionals around the last '[' of a declaration.
        std::vector<cimport::OpenConditional> m_declared;
        ArrayShapeReader m_shapes;
        const CTableSettings& m_settings;
        std::string m_name;
        TableReadSettings m_read;
        const ExportLayout& m_layout;
        bool m_layoutHasCodes;
        // The table read: the one array, or NAME_code and NAME_data.
        std::array<std::optional<ReadArray>, 2> m_tables;
        bool m_whole = false; // one array of whole entries in the code-and-data layout
        std::vector<std::string> m_tableNames;
        std::unordered_set<std::string> m_seenNames;
        // Halves of pairs that fit, until the other half comes.
        std::unordered_map<std::string, std::array<std::optional<ReadArray>, 2>> m_halves;
        std::vector<std::string> m_candidates; // the first of them
        std::size_t m_candidateCount = 0;
        std::unordered_set<std::string> m_nearMisses;
        std::exception_ptr m_nearProblem; // of the first near miss
        std::string m_namedHalfOf; // the pair whose half the name names
    };

    // The code after an array's last entry, for the array that follows it.
    std::uint32_t NextCode(const TableEntries& entries, std::uint32_t firstCode)
    {
        if (!entries.codes.empty())
            return firstCode;
        std::uint32_t next = firstCode;
        for (const TCharEntry& entry : entries.entries.entries())
            next = std::max<std::uint32_t>(next, std::uint32_t { entry.Code } + 1);
        return next;
    }

    // The entries with the assignment read back, and the notes of what it lost.
    CTableImport Finish(const std::vector<TableEntries>& tables, const CTableSettings& settings)
    {
        CTableImport result;
        const ReverseSegmentMapper mapping(settings.assignment);
        NoteSharedBits(mapping, result.notes);
        DroppedBits dropped;
        std::size_t index = 0;
        for (const TableEntries& gathered : tables) {
            const auto& entries = gathered.entries.entries();
            result.charset.reserve(result.charset.size() + entries.size());
            for (std::size_t i = 0; i < entries.size(); ++i, ++index) {
                const std::uint8_t code
                    = gathered.codes.empty() ? entries[i].Code : gathered.codes[i];
                result.charset.append({ code, mapping(entries[i].Data) });
                dropped.add(index, code, entries[i].Data & mapping.unusedBits());
            }
        }
        dropped.appendTo(result.notes);
        return result;
    }

    // Each array of the settings from a source that can be read again.
    template <typename Open> CTableImport ImportArrays(const CTableSettings& settings, Open open)
    {
        std::vector<CTableArray> arrays = settings.arrays;
        if (arrays.empty())
            arrays.push_back({});
        if (arrays.size() > 1) {
            for (const CTableArray& array : arrays) {
                if (array.name.empty())
                    throw FormatError("Several arrays are read into one charset: name each one");
            }
        }
        std::vector<TableEntries> tables;
        std::vector<std::string> names;
        std::vector<std::string> notes;
        std::uint32_t next = 0;
        for (const CTableArray& array : arrays) {
            const std::uint32_t first = array.firstCode.value_or(next);
            ReadTables read = open([&](ByteSource& source, const std::filesystem::path& path) {
                return Importer(source, settings, array.name, first, path).run();
            });
            next = NextCode(read.entries, first);
            tables.push_back(std::move(read.entries));
            names.insert(names.end(), read.names.begin(), read.names.end());
            notes.insert(notes.end(), read.notes.begin(), read.notes.end());
        }
        CTableImport result = Finish(tables, settings);
        result.notes.insert(result.notes.begin(), notes.begin(), notes.end());
        if (result.charset.empty() && !names.empty()) {
            std::vector<std::string> quoted;
            for (const std::string& name : names)
                quoted.push_back(QuoteText(name));
            result.notes.push_back((quoted.size() == 1 ? "Array " : "Arrays ") + ListText(quoted)
                + (quoted.size() == 1 ? " holds" : " hold") + " no entries");
        }
        return result;
    }

} // namespace

CTableImport ImportCTable(ByteSource& source, const CTableSettings& settings)
{
    if (settings.arrays.size() <= 1)
        return ImportArrays(settings, [&](auto read) { return read(source, {}); });
    // A stream is read once: kept for the arrays after the first.
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = source.read(buffer, sizeof buffer))
        bytes.append(buffer, got);
    return ImportArrays(settings, [&](auto read) {
        StringSource again(bytes);
        return read(again, {});
    });
}

CTableImport ImportCTable(const std::filesystem::path& path, const CTableSettings& settings)
{
    return ImportArrays(settings, [&](auto read) {
        FileReader file(path);
        return read(file, path);
    });
}

cimport::PreprocessorSettings PreprocessorSettingsOf(const CTableSettings& settings)
{
    cimport::PreprocessorSettings preprocessor;
    preprocessor.macros = settings.macros;
    preprocessor.includeDirs = settings.includeDirs;
    preprocessor.forcedIncludes = settings.includes;
    preprocessor.limits = settings.limits;
    preprocessor.progress = settings.progress;
    return preprocessor;
}

std::uint32_t ParseFirstCode(std::string_view text)
{
    const auto value = TryParseInteger(text);
    if (!value || *value < 0 || *value > 0xFF)
        throw ConversionError(
            "The first code " + QuoteText(text) + " is not a code from 0 to 0xFF");
    return static_cast<std::uint32_t>(*value);
}

} // namespace vexil
