#include "SheetSvg.h"

#include "SegmentsUnit.h"

#include <cstdio>
#include <string>

using namespace vexil;

namespace {

// What is written at once: large enough that the file layer sees few writes.
constexpr std::size_t PieceSize = 64 * 1024;

void AppendInteger(std::string& out, long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters and a terminating zero, so it
    // fits.
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", value);
    out.append(digits, static_cast<std::size_t>(length));
}

// "fill" and "stroke" of a grey level.
std::string GreyStyle(int fill, int line)
{
    // Each level becomes two hex digits per channel: 232 gives e8 and 208 gives d0. Levels must
    // stay within 0 to 255, since a larger one would need a third digit.
    char style[64];
    std::snprintf(style, sizeof style, "fill=\"#%02x%02x%02x\" stroke=\"#%02x%02x%02x\"", fill,
        fill, fill, line, line, line);
    return style;
}

// The lit segments and marks of data as one path; nothing when none is lit.
void AppendSegments(std::string& out, SegmentWord data, const CellPlace& place, double scale,
    const std::string& style)
{
    bool first = true;
    ForEachLitPart(data, true, place.digitX, place.digitY, scale, [&](const TPointArray& points) {
        if (first) {
            out += "<path ";
            out += style;
            out += " d=\"";
        }
        first = false;
        char command = 'M';
        for (const TPoint& point : points) {
            out += command;
            AppendInteger(out, point.X);
            out += ' ';
            AppendInteger(out, point.Y);
            command = 'L';
        }
        out += 'Z';
    });
    if (!first)
        out += "\"/>\n";
}

void AppendEscaped(std::string& out, std::string_view text)
{
    // These three are enough for text between tags; an attribute value would also need its quotes
    // escaped.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

void WriteSheetSvg(const std::vector<SheetCell>& cells, const SheetLayout& layout,
    const std::function<void(std::string_view)>& write)
{
    const SheetExtent size = SheetSize(cells.size(), layout);

    std::string out;
    out.reserve(PieceSize + 4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendInteger(out, size.width);
    out += "\" height=\"";
    AppendInteger(out, size.height);
    out += "\" viewBox=\"0 0 ";
    AppendInteger(out, size.width);
    out += ' ';
    AppendInteger(out, size.height);
    out += "\">\n<title>Charset</title>\n<rect width=\"";
    AppendInteger(out, size.width);
    out += "\" height=\"";
    AppendInteger(out, size.height);
    // Outlines of one pixel on whole coordinates fall on pixel centres, as in
    // the PNG, whose painter is shifted by half a pixel for the same reason;
    // the joins are those of Qt's default pen.
    out += "\" fill=\"#ffffff\"/>\n<g transform=\"translate(0.5 0.5)\" stroke-width=\"1\" "
           "stroke-linejoin=\"bevel\" font-family=\"";
    out += CaptionFontFamily;
    out += "\" font-size=\"";
    AppendInteger(out, SheetCaptionPixels(layout));
    out += "\" text-anchor=\"middle\">\n";

    const std::string unlit = GreyStyle(UnlitFillGrey, UnlitLineGrey);
    const std::string lit = GreyStyle(0, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPlace place = SheetCellPlace(i, layout);
        // All segments are drawn unlit first and the lit ones after them, since in SVG later
        // elements cover earlier ones.
        AppendSegments(out, AllSegments, place, layout.scale, unlit);
        if (cells[i].entry)
            AppendSegments(out, cells[i].entry->Data, place, layout.scale, lit);
        if (layout.captions && !cells[i].caption.empty()) {
            out += "<text x=\"";
            AppendInteger(out, place.captionX);
            out += "\" y=\"";
            AppendInteger(out, place.captionBaseline);
            out += "\">";
            AppendEscaped(out, cells[i].caption);
            out += "</text>\n";
        }
        // Checked only between cells, so a piece can exceed PieceSize by what one cell adds. The
        // view passed to write holds only during the call, because the buffer is then cleared and
        // refilled.
        if (out.size() >= PieceSize) {
            write(out);
            out.clear();
        }
    }
    out += "</g>\n</svg>\n";
    write(out);
}
