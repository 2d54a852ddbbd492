/*
 * Builds the text of a C header in memory from the charset and settings that the source is made
 * from, and writes it atomically. WriteCHeader first settles the entry count, the macro names and
 * the guard, then appends the lines in file order, taking comments and element types from helpers
 * that the source writer uses too. CountMacro is shared in the same way: the source tests that
 * macro in an #if, so both sides must count entries alike. HeaderIncludeName turns a path into the
 * form that settings.headerName expects, and the guard is derived from that setting.
 */
#include "formats/CHeaderWriter.h"

#include "CIdentifier.h"
#include "Errors.h"
#include "TextForms.h"
#include "Utilities.h"
#include "formats/CExportComments.h"

#include <algorithm>
#include <cassert>

namespace vexil {

namespace {

    // "font-table.h": FONT_TABLE_H. Runs of characters other than letters and
    // digits ('_' among them) become one '_' and none leads or trails, so that
    // the guard is no name reserved to the compiler; one that would begin with
    // a digit gets a prefix.
    std::string IncludeGuard(std::string_view fileName)
    {
        std::string guard;
        for (const char c : fileName) {
            if (c != '_' && IsCIdentifierChar(static_cast<unsigned char>(c)))
                guard += AsciiUpper(c);
            else if (!guard.empty() && guard.back() != '_')
                guard += '_';
        }
        while (!guard.empty() && guard.back() == '_')
            guard.pop_back();
        // "7seg--v2.h" arrives here as 7SEG_V2_H and leaves as VEXILPAD_7SEG_V2_H; a name without
        // ASCII letters or digits arrives empty and becomes VEXILPAD_H.
        if (guard.empty() || !IsCIdentifierStart(static_cast<unsigned char>(guard.front())))
            guard.insert(0, guard.empty() ? "VEXILPAD_H" : "VEXILPAD_");
        assert(IsCIdentifier(guard));
        return guard;
    }

} // namespace

std::string HeaderIncludeName(const std::filesystem::path& header)
{
    const std::u8string utf8 = header.filename().u8string();
    const std::string name(utf8.begin(), utf8.end());
    // all_of is true for an empty range, so emptiness needs its own test. Bytes from 0x80 up fail
    // either way: below 0x20 where char is signed, above 0x7E where it is not.
    const bool fits = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
    });
    if (!fits) {
        throw ConversionError("the header's file name " + QuoteText(name)
            + " cannot stand in an #include line (printable ASCII without \" and \\ only)");
    }
    return name;
}

std::string CountMacro(std::string_view arrayName)
{
    std::string macro;
    for (const char c : arrayName)
        macro += AsciiUpper(c);
    return macro + "_COUNT";
}

std::string WriteCHeader(const Charset& charset, const CSourceSettings& settings)
{
    const bool indexed = settings.format == efIndexedWordArray;
    const CodeRange codes = CodesOf(charset);
    // Codes from 0x20 to 0x7E give 0x7E - 0x20 + 1 = 95 entries, gaps included, which is the size
    // of the list IndexedEntries returns. In the other formats entries that repeat a code count
    // too.
    const std::size_t count
        = indexed ? (codes.empty ? 0 : codes.last - codes.first + 1u) : charset.entries().size();
    if (count == 0)
        throw VexilError(std::string(EmptyCharsetHeaderMessage));
    const std::string& name = settings.arrayName;
    const ExportLayout& layout = ExportLayoutOf(settings.format);
    const std::string countMacro = CountMacro(name);
    // A guard that named the count or an array would empty it out.
    std::string guard = IncludeGuard(settings.headerName);
    // An array FONT_H declared in font.h has the guard FONT_H, which becomes FONT_H_INCLUDED. The
    // 5 characters cut off are "COUNT", leaving "NAME_" as the start of the FIRST and LAST macros.
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        const std::string upper = countMacro.substr(0, countMacro.size() - 5);
        if (guard == countMacro || guard == name + std::string(layout.tables[t].suffix)
            || (indexed && (guard == upper + "FIRST" || guard == upper + "LAST")))
            guard += "_INCLUDED";
    }

    std::string out;
    out.reserve(1024 + settings.dateLine.size() + 8 * name.size());
    AppendExportBanner(out, settings.dateLine);
    AppendLine(out);
    AppendLine(out, "#ifndef " + guard);
    AppendLine(out, "#define " + guard);
    AppendLine(out);
    if (settings.stdintTypes) {
        AppendLine(out, "#include <stdint.h>");
        AppendLine(out);
    }
    AppendLine(out, "#ifdef __cplusplus");
    AppendLine(out, "extern \"C\" {");
    AppendLine(out, "#endif");
    AppendLine(out);
    AppendLine(out, "// The number of entries of charset '" + name + "'");
    AppendLine(out, "#define " + countMacro + " " + std::to_string(count));
    if (indexed) {
        const std::string upper = countMacro.substr(0, countMacro.size() - 5);
        AppendLine(
            out, "// Its lowest and its highest code: entry c - " + upper + "FIRST holds code c");
        AppendLine(out, "#define " + upper + "FIRST " + CodeHexText(codes.first));
        AppendLine(out, "#define " + upper + "LAST " + CodeHexText(codes.last));
    }
    for (std::size_t t = 0; t < layout.tableCount; ++t) {
        const TableLayout& table = layout.tables[t];
        AppendLine(out);
        AppendTableComment(out, table, name, settings.highByteFirst);
        if (indexed)
            AppendIndexComment(out, codes);
        // The numbers each entry takes: Code and DataBytes make 1 + 2 = 3, so the size reads
        // [NAME_COUNT * 3]; a single value needs no factor.
        std::size_t perEntry = 0;
        for (std::size_t c = 0; c < table.columnCount; ++c)
            perEntry += ColumnValues(table.columns[c]);
        AppendLine(out,
            "extern const " + TableElementType(table, settings) + " " + name
                + std::string(table.suffix) + "[" + countMacro
                + (perEntry > 1 ? " * " + std::to_string(perEntry) : "") + "]"
                + AttributeSuffix(settings) + ";");
    }
    AppendLine(out);
    AppendLine(out, "#ifdef __cplusplus");
    AppendLine(out, "}");
    AppendLine(out, "#endif");
    AppendLine(out);
    AppendLine(out, "#endif");
    // Done last and on the whole text, because the shared comment lines come with CR LF whatever
    // the setting.
    if (settings.lfLineEnds)
        MakeLfLineEnds(out);
    return out;
}

void WriteCHeaderFile(const std::filesystem::path& path, const Charset& charset,
    const CSourceSettings& settings, FileOps& ops)
{
    // The text is complete before the writer exists, so an empty charset throws before the file is
    // involved.
    const std::string text = WriteCHeader(charset, settings);
    AtomicFileWriter file(path, ops);
    file.leaveUnchanged();
    file.write(text);
    file.commit();
}

} // namespace vexil
