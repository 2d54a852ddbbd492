// "vexilpad-cli render": charset pictures as SVG, written by our own writer
// without Qt, or as PNG, drawn by the editor's own painter.

#include "Render.h"

#include "Commands.h"
#include "Errors.h"
#include "SegmentPainter.h"
#include "Sheet.h"
#include "SheetSvg.h"
#include "Utilities.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vexil;

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        PrintMessage(message.toLocal8Bit().toStdString());
}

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

// The picture's size in pixels, refused before anything is made when it is more
// than can be drawn.
QSize DrawableSize(SheetExtent size, bool raster)
{
    if (size.width > MaxPictureSide || size.height > MaxPictureSide)
        CannotDraw(size, "at most " + std::to_string(MaxPictureSide) + " pixels a side");
    if (raster && size.width * size.height > MaxRasterPixels)
        CannotDraw(size, "at most " + std::to_string(MaxRasterPixels) + " pixels");
    return { static_cast<int>(size.width), static_cast<int>(size.height) };
}

// Qt's image writers hand their bytes to a QIODevice; this one passes them
// straight on to the file. A failure to write is kept for rethrowFailure(), as
// an exception must not unwind through the C code of libpng. The bytes after a
// failure are taken and dropped: refused, libpng would print its own "libpng
// error" besides our message.
class AtomicFileDevice final : public QIODevice {
public:
    AtomicFileDevice(AtomicFileWriter& file, InterruptibleFileOps& ops)
        : m_file(file)
        , m_ops(ops)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    void rethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failure)
            return size;
        try {
            m_file.write({ data, static_cast<std::size_t>(size) });
        } catch (...) {
            m_failure = std::current_exception();
            // The temporary is gone: a signal that cancelled the write ends the
            // program now, not after the rest of the picture is encoded.
            m_ops.release();
        }
        return size;
    }

private:
    AtomicFileWriter& m_file;
    InterruptibleFileOps& m_ops;
    std::exception_ptr m_failure;
};

// Every cell where the sheet's layout puts it, with the painter's own fonts.
void PaintSheet(QPainter& painter, const std::vector<SheetCell>& cells, const SheetLayout& layout)
{
    QFont font { QString::fromLatin1(CaptionFontFamily) };
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(SheetCaptionPixels(layout));
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPlace place = SheetCellPlace(i, layout);
        const auto& entry = cells[i].entry;
        DrawDisplayDigit(painter, entry ? std::optional(entry->Data) : std::nullopt, place.digitX,
            place.digitY, layout.scale);
        if (layout.captions && !cells[i].caption.empty()) {
            const QString caption = QString::fromStdString(cells[i].caption);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(place.captionX - metrics.horizontalAdvance(caption) / 2,
                                 place.captionBaseline),
                caption);
        }
    }
}

QImage DrawPng(const std::vector<SheetCell>& cells, SheetLayout layout, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        CannotDraw({ size.width(), size.height() }, "Not enough memory");
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Antialiased pixels have their centres at half coordinates: without the
    // half-pixel shift every straight 1-pixel outline would smear over two rows.
    painter.translate(0.5, 0.5);
    PaintSheet(painter, cells, layout);
    return image;
}

void WritePng(const QImage& image, AtomicFileWriter& file, InterruptibleFileOps& ops)
{
    AtomicFileDevice device(file, ops);
    QImageWriter writer(&device, "png");
    const bool saved = writer.write(image);
    device.rethrowFailure();
    if (!saved)
        throw VexilError("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
}

} // namespace

int RunRender(int argc, char** argv)
{
    const Arguments args = ParseArguments(argc, argv, { "-o", "--text", "--scale" }, {});
    const std::string input = OneInput(args);
    const auto output = args.value("-o");
    if (!output)
        throw UsageError { "no output file given (-o OUT.svg or -o OUT.png)" };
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
    RefuseOutputOverInputs(*output, { { "input file", input } });

    // Read before Qt opens descriptors of its own: with standard input
    // closed, one of them would be descriptor 0.
    Charset charset;
    if (const auto error = ReadInput(input, charset))
        return Fail(*error);

    // The PNG's captions need fonts, and fonts a GUI application, but no
    // display. Qt's own notices about the session would only clutter a build
    // log. The SVG needs no Qt.
    int qtArgc = 1;
    std::optional<QGuiApplication> app;
    if (!svg) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQtMessages);
        app.emplace(qtArgc, argv);
    }

    SheetLayout layout;
    layout.scale = scale;
    std::vector<SheetCell> cells;
    std::size_t count = charset.size();
    const auto text = args.value("--text");
    if (text) {
        cells = TextSheet(charset, *text);
        count = cells.size();
        layout.columns = std::max<int>(1, static_cast<int>(count));
        layout.captions = false;
    } else {
        layout.columns = 16;
    }

    try {
        const QSize size = DrawableSize(SheetSize(count, layout), !svg);
        // Only now: a charset may hold millions of entries.
        if (!text)
            cells = CharsetSheet(charset);
        // Drawn before the file is made: until then a signal ends the program
        // at once, with nothing to remove. An SVG is drawn as it is written.
        const QImage image = svg ? QImage() : DrawPng(cells, layout, size);
        InterruptibleFileOps ops;
        AtomicFileWriter file(PathFromUtf8(*output), ops);
        if (svg)
            WriteSheetSvg(cells, layout, [&](std::string_view bytes) { file.write(bytes); });
        else
            WritePng(image, file, ops);
        file.commit();
    } catch (const VexilError& error) {
        return Fail(error);
    } catch (const std::bad_alloc&) {
        return Fail("Cannot draw the picture: Not enough memory");
    }
    return 0;
}
