// "vexilpad-cli render": charset pictures as SVG or PNG, drawn by the editor's
// own painter.

#include "Render.h"

#include "Commands.h"
#include "Errors.h"
#include "FileAccess.h"
#include "InterruptibleFileOps.h"
#include "Sheet.h"
#include "Utilities.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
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
// QSvgGenerator keeps its whole document in memory until the painter ends, and
// needs about five bytes for each byte it writes: some 16 KB for each cell. A
// band of 256 cells keeps that near 20 MB, whatever the size of the sheet.
constexpr std::size_t SvgBandCells = 256;

std::string_view Bytes(const QByteArray& bytes)
{
    return { bytes.constData(), static_cast<std::size_t>(bytes.size()) };
}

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
// an exception must not unwind through the C code of libpng.
class AtomicFileDevice final : public QIODevice {
public:
    explicit AtomicFileDevice(AtomicFileWriter& file)
        : m_file(file)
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
            return -1;
        try {
            m_file.write({ data, static_cast<std::size_t>(size) });
        } catch (...) {
            m_failure = std::current_exception();
            return -1;
        }
        return size;
    }

private:
    AtomicFileWriter& m_file;
    std::exception_ptr m_failure;
};

// QSvgGenerator gives the size in millimetres, which viewers turn into pixels
// at different resolutions; pixels are what the user asked for.
QByteArray WithPixelSize(QByteArray svg, QSize size)
{
    const qsizetype root = svg.indexOf("<svg");
    if (root < 0)
        return svg;
    for (const auto& [name, value] :
        { std::pair { "width", size.width() }, std::pair { "height", size.height() } }) {
        const qsizetype rootEnd = svg.indexOf('>', root);
        const QByteArray key = QByteArray(" ") + name + "=\"";
        const qsizetype at = svg.indexOf(key, root);
        if (at < 0 || at > rootEnd)
            continue;
        const qsizetype start = at + key.size();
        svg.replace(start, svg.indexOf('"', start) - start, QByteArray::number(value));
    }
    return svg;
}

// Vector drawing at the picture's own size; the scale only sets the size at
// which a viewer shows it, so every outline keeps the table's exact corners.
// Each band of cells is drawn by a generator of its own for the whole sheet;
// every such document has the same head and close around its body, so the file
// is the head once, the bands' bodies and the close: the document a single
// generator would write.
void RenderSvg(
    const std::vector<SheetCell>& cells, SheetLayout layout, QSize size, AtomicFileWriter& file)
{
    layout.scale = 1.0;
    const SheetExtent extent = SheetSize(cells.size(), layout);
    const QRect viewBox(0, 0, static_cast<int>(extent.width), static_cast<int>(extent.height));
    const auto document = [&](const auto& paint) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(96);
        generator.setSize(size);
        generator.setViewBox(viewBox);
        generator.setTitle(QStringLiteral("Charset"));
        QPainter painter(&generator);
        paint(painter);
        painter.end();
        return bytes;
    };

    const QByteArray close = "</g>\n</svg>\n";
    const VexilError unknownOutput("Cannot write the picture as SVG: unknown generator output");
    const QByteArray empty = document([](QPainter&) {});
    if (!empty.endsWith(close))
        throw unknownOutput;
    const QByteArray head = empty.chopped(close.size());
    file.write(Bytes(WithPixelSize(head, size)));
    for (std::size_t first = 0; first == 0 || first < cells.size(); first += SvgBandCells) {
        const QByteArray band = document([&](QPainter& painter) {
            if (first == 0)
                painter.fillRect(viewBox, Qt::white);
            PaintSheet(painter, cells, layout, first, SvgBandCells);
        });
        if (!band.startsWith(head) || !band.endsWith(close))
            throw unknownOutput;
        file.write(Bytes(band).substr(static_cast<std::size_t>(head.size()),
            static_cast<std::size_t>(band.size() - head.size() - close.size())));
    }
    file.write(Bytes(close));
}

void RenderPng(
    const std::vector<SheetCell>& cells, SheetLayout layout, QSize size, AtomicFileWriter& file)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        CannotDraw({ size.width(), size.height() }, "Not enough memory");
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Antialiased pixels have their centres at half coordinates: without the
        // half-pixel shift every straight 1-pixel outline would smear over two rows.
        painter.translate(0.5, 0.5);
        PaintSheet(painter, cells, layout, 0, cells.size());
    }
    AtomicFileDevice device(file);
    const bool saved = image.save(&device, "PNG");
    device.rethrowFailure();
    if (!saved)
        throw VexilError("Cannot encode the picture as PNG");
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

    // Fonts for the captions need a GUI application, but no display. Qt's own
    // notices about the session would only clutter a build log.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    Charset charset;
    if (const auto error = ReadInput(input, charset))
        return Fail(*error);

    SheetLayout layout;
    layout.scale = scale;
    std::vector<SheetCell> cells;
    std::size_t count = charset.size();
    const auto text = args.value("--text");
    if (text) {
        cells = TextSheet(charset, QString::fromLocal8Bit(text->c_str()));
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
        InterruptibleFileOps ops;
        AtomicFileWriter file(PathFromUtf8(*output), ops);
        if (svg)
            RenderSvg(cells, layout, size, file);
        else
            RenderPng(cells, layout, size, file);
        file.commit();
    } catch (const VexilError& error) {
        return Fail(error);
    } catch (const std::bad_alloc&) {
        return Fail("Cannot draw the picture: Not enough memory");
    }
    return 0;
}
