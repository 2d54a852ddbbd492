// "vexilpad-cli render": charset pictures as SVG, written by our own writer
// without Qt, or as PNG, drawn by the painter that the program brings.

#include "Render.h"

#include "Commands.h"
#include "Errors.h"
#include "SheetSvg.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vexil;

namespace {

bool EndsWith(const std::string& text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

constexpr int MaxScale = 16;

// libpng refuses a side longer than this unless told otherwise; an SVG states
// its size in the same pixels, for viewers that draw it at that size.
constexpr std::int64_t MaxPictureSide = 1'000'000;
// 4 GiB at 4 bytes a pixel: room for a sheet of 19 rows of 16 entries, more than
// a full code page, at the largest scale.
constexpr std::int64_t MaxRasterPixels = std::int64_t { 1 } << 30;

[[noreturn]] void CannotDraw(SheetExtent size, const std::string& reason)
{
    throw VexilError("Cannot draw a picture of " + std::to_string(size.width) + " x "
        + std::to_string(size.height) + " pixels: " + reason);
}

// Refuses the picture before anything is made when it is more than can be
// drawn.
void CheckDrawable(SheetExtent size, bool raster)
{
    if (size.width > MaxPictureSide || size.height > MaxPictureSide)
        CannotDraw(size, "at most " + std::to_string(MaxPictureSide) + " pixels a side");
    if (raster && size.width * size.height > MaxRasterPixels)
        CannotDraw(size, "at most " + std::to_string(MaxRasterPixels) + " pixels");
}

} // namespace

int RunRender(int argc, char** argv, const PngPainterSource& png)
{
    const Arguments args
        = ParseArguments(argc, argv, { "-o", "--text", "--scale" }, { "--join-dots" });
    const std::string input = OneInput(args);
    const auto output = args.value("-o");
    if (!output)
        throw UsageError { "no output file given (-o OUT.svg or -o OUT.png)" };
    const auto text = args.value("--text");
    if (args.flag("--join-dots") && !text)
        throw UsageError { "--join-dots joins the dots of a --text" };
    const bool svg = EndsWith(*output, ".svg");
    if (!svg && !EndsWith(*output, ".png"))
        throw UsageError { "the output file must end in .svg or .png" };
    // Whole multiples keep every corner of the outlines on a pixel.
    int scale = 1;
    if (const auto given = args.value("--scale")) {
        const auto value = TryParseInteger(*given);
        if (!value || *value < 1 || *value > MaxScale)
            throw UsageError { "the scale must be a whole number from 1 to "
                + std::to_string(MaxScale) + ", not '" + *given + "'" };
        scale = *value;
    }
    // Without Qt of its own the program hands over here, before it reads or
    // writes anything.
    const std::unique_ptr<SheetPainter> painter = svg ? nullptr : png(argv);
    RefuseOutputOverInputs(*output, { { "input file", input } });

    // Read before the painter opens descriptors of its own: with standard
    // input closed, one of them would be descriptor 0.
    Charset charset;
    if (const auto error = ReadInput(input, charset))
        return Fail(*error);

    SheetLayout layout;
    layout.scale = scale;
    std::vector<SheetCell> cells;
    std::size_t count = charset.size();
    if (text) {
        cells = TextSheet(charset, *text,
            args.flag("--join-dots") ? DotPlacement::JoinPrevious : DotPlacement::OwnDigit);
        count = cells.size();
        layout.columns = std::max<int>(1, static_cast<int>(count));
        layout.captions = false;
    } else {
        layout.columns = 16;
    }

    try {
        const SheetExtent size = SheetSize(count, layout);
        CheckDrawable(size, !svg);
        // Only now: a charset may hold millions of entries.
        if (!text)
            cells = CharsetSheet(charset);
        // An SVG is drawn as it is written.
        if (painter)
            painter->draw(cells, layout, size);
        InterruptibleFileOps ops;
        AtomicFileWriter file(PathFromUtf8(*output), ops);
        if (painter)
            painter->write(file, ops);
        else
            WriteSheetSvg(cells, layout, [&](std::string_view bytes) { file.write(bytes); });
        file.commit();
    } catch (const VexilError& error) {
        return Fail(error);
    } catch (const std::bad_alloc&) {
        return Fail("Cannot draw the picture: Not enough memory");
    }
    return 0;
}
