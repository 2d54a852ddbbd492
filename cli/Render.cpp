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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace cli;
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

std::string_view Bytes(const QByteArray& bytes)
{
    return { bytes.constData(), static_cast<std::size_t>(bytes.size()) };
}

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
QByteArray RenderSvg(const std::vector<SheetCell>& cells, SheetLayout layout, int scale)
{
    layout.scale = 1.0;
    const QSize viewBox = SheetSize(cells.size(), layout);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    generator.setSize(viewBox * scale);
    generator.setViewBox(QRect(QPoint(0, 0), viewBox));
    generator.setTitle(QStringLiteral("Charset"));
    QPainter painter(&generator);
    painter.fillRect(QRect(QPoint(0, 0), viewBox), Qt::white);
    PaintSheet(painter, cells, layout);
    painter.end();
    return WithPixelSize(bytes, viewBox * scale);
}

QByteArray RenderPng(const std::vector<SheetCell>& cells, SheetLayout layout, int scale)
{
    layout.scale = scale;
    const QSize size = SheetSize(cells.size(), layout);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        throw VexilError("Cannot make a picture of " + std::to_string(size.width()) + " x "
            + std::to_string(size.height()) + " pixels: Not enough memory");
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Antialiased pixels have their centres at half coordinates: without the
        // half-pixel shift every straight 1-pixel outline would smear over two rows.
        painter.translate(0.5, 0.5);
        PaintSheet(painter, cells, layout);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw VexilError("Cannot encode the picture as PNG");
    return bytes;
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
    std::vector<SheetCell> cells;
    if (const auto text = args.value("--text")) {
        cells = TextSheet(charset, QString::fromLocal8Bit(text->c_str()));
        layout.columns = std::max<int>(1, static_cast<int>(cells.size()));
        layout.captions = false;
    } else {
        cells = CharsetSheet(charset);
        layout.columns = 16;
    }

    try {
        const QByteArray bytes
            = svg ? RenderSvg(cells, layout, scale) : RenderPng(cells, layout, scale);
        InterruptibleFileOps ops;
        WriteFileAtomically(*output, Bytes(bytes), ops);
    } catch (const VexilError& error) {
        return Fail(error);
    }
    return 0;
}
