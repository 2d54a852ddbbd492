#include "formats/CExportComments.h"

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
    std::string head;
    AppendBannerHead(head);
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

} // namespace vexil
