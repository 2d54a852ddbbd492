/*
 * Builds the comment text that the header writer and the source writer put around their arrays,
 * appending to the caller's string so that both files carry the same wording. Lines are made with
 * CR LF, and MakeLfLineEnds converts finished text afterwards, so the append functions need no
 * line-end setting. AppendBannerHead supplies the fixed lines both for writing a banner and for
 * recognizing one, which keeps the two in step. AttributeProblem stands apart: it checks text
 * meant for the code and appends nothing.
 */
#include "formats/CExportComments.h"

#include "TextForms.h"
#include "Utilities.h"

namespace vexil {

namespace {

    constexpr std::string_view Rule = "// ---------------------------------";
    constexpr std::string_view Exported = "// Exported charset from \"Vexilpad\"";

    // The three lines of the banner that every export has alike.
    void AppendBannerHead(std::string& out)
    {
        AppendLine(out, Rule);
        AppendLine(out, Exported);
        AppendLine(out, Rule);
    }

    // The "// Format:" lines of a table holding data; none for codes alone.
    void AppendFormatComment(std::string& out, const TableLayout& table, bool highFirst)
    {
        // The data column comes last in a row: with Code and DataBytes this picks DataBytes, while
        // a table of codes alone yields Code and gets no format lines.
        const Column data = table.columns[table.columnCount - 1];
        if (data == Column::Code)
            return;
        AppendLine(out, "// Format:");
        if (data == Column::DataWord) {
            AppendLine(out,
                highFirst ? "//   16 bit values with high-byte first"
                          : "//   16 bit values with low-byte first");
            return;
        }
        AppendLine(out,
            std::string("//   ") + (table.columns[0] == Column::Code ? "code, " : "") + "data "
                + (highFirst ? "high-byte, data low-byte" : "low-byte, data high-byte"));
    }

} // namespace

void AppendExportBanner(std::string& out, std::string_view dateLine)
{
    AppendBannerHead(out);
    AppendLine(out, "// " + std::string(dateLine));
}

bool BeginsWithExportBanner(std::string_view bytes)
{
    // The date line is left out of the comparison because it differs between exports.
    std::string head;
    AppendBannerHead(head);
    if (bytes.starts_with(head))
        return true;
    MakeLfLineEnds(head); // written with --newline lf
    return bytes.starts_with(head);
}

void AppendTableComment(
    std::string& out, const TableLayout& table, std::string_view arrayName, bool highFirst)
{
    if (!table.part.empty()) {
        AppendLine(out,
            "// " + std::string(table.part) + " part of charset '" + std::string(arrayName) + "'");
    }
    AppendFormatComment(out, table, highFirst);
}

void AppendIndexComment(std::string& out, const CodeRange& range)
{
    if (range.empty) {
        AppendLine(out, "// Indexed by code: no codes");
        return;
    }
    const std::string first = CodeHexText(range.first);
    AppendLine(out,
        "// Indexed by code: entry c - " + first + " holds code c, from " + first + " to "
            + CodeHexText(range.last) + "; 0 for a code without an entry");
}

void MakeLfLineEnds(std::string& text)
{
    // Compacts in place: to never passes from, so no unread character is overwritten. CR CR LF
    // becomes CR LF, since only the CR directly before the LF is dropped.
    std::size_t to = 0;
    for (std::size_t from = 0; from < text.size(); ++from) {
        if (text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n')
            continue;
        text[to++] = text[from];
    }
    text.resize(to);
}

std::optional<std::string> AttributeProblem(std::string_view text)
{
    for (const char c : text) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
        // be refused as a control code.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "the attribute " + QuoteText(text) + " must be one line of printable characters";
    }
    return std::nullopt;
}

} // namespace vexil
