#include "cimport/CTableImport.h"

#include "Errors.h"
#include "Utilities.h"
#include "cimport/CArrayList.h"
#include "cimport/DeclarationScanner.h"
#include "cimport/ImportNotes.h"
#include "cimport/ImportSources.h"
#include "cimport/InitializerWalker.h"
#include "cimport/Lexer.h"
#include "cimport/Place.h"
#include "cimport/Preprocessor.h"
#include "cimport/TableReader.h"
#include "file/FileAccess.h"
#include "formats/CLayouts.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vexil {

namespace {

    using cimport::BranchNote;
    using cimport::Punct;
    using Kind = cimport::TokenKind;
    using cimport::Finish;
    using cimport::ListText;
    using cimport::LookedFor;
    using tablesources::RecordingSource;
    using tablesources::ReplaySource;
    using tablesources::StringSource;

    // How many candidate tables a message lists by name.
    constexpr std::size_t ListedNames = 10;

    // One array read as a table, with its shape and the error reading it.
    struct ReadArray {
        std::string name;
        Location at; // its '{'
        TableEntries entries;
        std::optional<cimport::ReadProblem> error;
        CArrayInfo shape;
        std::vector<cimport::OpenConditional> conditionals; // around its '{'
    };

    // What one array of the settings gave.
    struct ReadTables {
        TableEntries entries;
        std::vector<std::string> names; // of the tables read
        std::vector<std::string> notes;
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
                cimport::Lexer lexer(recorded);
                cimport::Token first;
                nextOfList(lexer, first);
                if (first.kind == Kind::Number || first.kind == Kind::CharConstant
                    || first.kind == Kind::BadNumber) {
                    if (m_layout.tableCount != 1)
                        throw FormatError(
                            "The code-and-data layout needs two arrays, and the file has none");
                    return { plainList(lexer, first), {}, {} };
                }
            }
            ReplaySource replay(recorded.take(), m_source);
            cimport::Preprocessor preprocessor(
                replay, {}, m_path, PreprocessorSettingsOf(m_settings));
            ReadPlaces places(preprocessor);
            DeclarationScanner scanner(preprocessor, places, &m_names, &m_types);
            m_preprocessor = &preprocessor;
            m_places = &places;
            m_scanner = &scanner;
            for (const cimport::Token* token = &scanner.next(); token->kind != Kind::End;
                 token = &scanner.next()) {
                const bool brace = token->is(Punct::LBrace);
                // A header's arrays are none of the file's: it gives names.
                if (brace && token->at.file != 0) {
                    scanner.skipBlock();
                    continue;
                }
                // The declaration may stand in a branch and its body after it.
                if (token->is(Punct::LBracket))
                    m_declared = preprocessor.openConditionals();
                else if (token->is(Punct::Semicolon))
                    m_declared.clear();
                if (brace && !array(scanner.array()))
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
        // The next token of a plain list, whose lines that start with '#'
        // are passed over as comments.
        static void nextOfList(cimport::Lexer& lexer, cimport::Token& token)
        {
            for (lexer.next(token); token.is(Punct::Hash) && lexer.atLineStart();
                 lexer.next(token)) {
                lexer.directive();
                lexer.skipLine();
            }
        }

        TableEntries plainList(cimport::Lexer& lexer, cimport::Token& token)
        {
            TableEntries plain;
            PlainListReader list(m_layout, m_read, plain);
            for (; token.kind != Kind::End; nextOfList(lexer, token))
                list.add(token);
            list.finish(LocalPlace(lexer.location()));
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
            InitializerWalker walker(*m_preprocessor, *m_places, m_shapes);
            if (!evaluate) {
                walker.drain();
                result.shape = m_shapes.take();
                return result;
            }
            try {
                TableReader reader(table == WholeEntries ? CodeAndWord : m_layout.tables[table],
                    m_layoutHasCodes, m_read, result.entries,
                    declaration.structType ? std::nullopt : declaration.elementType);
                walker.readValues(m_names, reader, declaration.name, declaration.at, rowValues,
                    m_settings.undefinedNameHint);
            } catch (const VexilError& error) {
                if (walker.readFailed())
                    throw;
                result.error = cimport::ProblemOf(error);
                walker.drain();
            }
            result.shape = m_shapes.take();
            return result;
        }

        // Why the array read is not the table: more initializers than its
        // size, then what reading it found, then its shape; none when it is
        // the table.
        std::optional<cimport::ReadProblem> problem(const ReadArray& array, Misfit misfit) const
        {
            if (misfit == Misfit::TooManyInitializers) {
                return cimport::ProblemAt(array.shape.excessAt,
                    "Array " + QuoteText(array.name) + " holds more initializers than its size "
                        + std::to_string(array.shape.declaredSize));
            }
            if (array.error)
                return array.error;
            if (misfit != Misfit::None) {
                return cimport::ProblemAt(array.at,
                    "Array " + QuoteText(array.name) + " does not fit the layout "
                        + QuoteText(m_layout.caption) + ": "
                        + MisfitText(misfit, array.shape, m_settings.format));
            }
            return std::nullopt;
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
                if (const auto error = problem(table, misfit))
                    cimport::Raise(*error);
                const std::size_t slot = role.table == WholeEntries ? 0 : role.table;
                m_whole = role.table == WholeEntries;
                m_tables[slot] = std::move(table);
                return !m_whole && m_layout.tableCount > 1 && !(m_tables[0] && m_tables[1]);
            }
            if (misfit != Misfit::None) {
                if (NearlyFits(misfit))
                    nearMiss(base, *problem(table, misfit));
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

        void nearMiss(const std::string& base, cimport::ReadProblem error)
        {
            if (m_nearMisses.insert(base).second && !m_nearProblem)
                m_nearProblem = std::move(error);
        }

        cimport::ReadProblem lengthsProblem(const ReadArray& code, const ReadArray& data) const
        {
            const ReadArray& last = code.entries.end.line > data.entries.end.line
                    || (code.entries.end.line == data.entries.end.line
                        && code.entries.end.column > data.entries.end.column)
                ? code
                : data;
            return cimport::ProblemAt(last.entries.end,
                "Arrays " + QuoteText(code.name) + " and " + QuoteText(data.name) + " hold "
                    + std::to_string(code.entries.codes.size()) + " and "
                    + std::to_string(data.entries.entries.size()) + " entries");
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
                    nearMiss(base,
                        { false, "No array " + QuoteText(tableName(base, missing)) + " in the file",
                            0, 0, {} });
                }
                if (m_nearMisses.size() == 1)
                    cimport::Raise(*m_nearProblem);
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
                    cimport::Raise(*m_tables[0]->error);
                m_tableNames.push_back(m_tables[0]->name);
                return std::move(m_tables[0]->entries);
            }
            for (std::size_t t = 0; t < 2; ++t) {
                if (!m_tables[t])
                    throw FormatError("No array " + QuoteText(tableName(base, t)) + " in the file");
            }
            for (std::size_t t = 0; t < 2; ++t) {
                if (m_tables[t]->error)
                    cimport::Raise(*m_tables[t]->error);
            }
            if (!FitsPair(m_tables[0]->shape, m_tables[1]->shape))
                cimport::Raise(lengthsProblem(*m_tables[0], *m_tables[1]));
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
        ReadPlaces* m_places = nullptr;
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
        std::optional<cimport::ReadProblem> m_nearProblem; // of the first near miss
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
