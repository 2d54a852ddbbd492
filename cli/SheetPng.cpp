// Render's PNG: the sheet drawn by the editor's own painter, with Qt's fonts.

#include "SheetPng.h"

#include "Errors.h"
#include "Messages.h"
#include "SegmentPainter.h"
#include "TextForms.h"
#include "file/FileAccess.h"
#include "file/InterruptibleFileOps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPluginLoader>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

using namespace vexil;

namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg)
        PrintMessage(message.toLocal8Bit().toStdString());
    if (type != QtFatalMsg)
        return;
    // Qt would abort next, which on Windows may wait for a box's OK, in a
    // build. One line and status 1; no file is open yet, draw() comes first.
    const QString line = message.section(QLatin1Char('\n'), 0, 0);
    if (QGuiApplication::platformName().isEmpty())
        ReportFailure("Cannot draw the picture: Qt could not start its platform "
            + QuoteText(qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()));
    else
        ReportFailure("Cannot draw the picture: " + line.toStdString());
    std::fflush(stderr);
    std::_Exit(1);
}

// The captions need fonts, and fonts a GUI application, but no display. Qt's
// headless platform has the system's fonts except on Windows, where the
// windows platform has them and draws into images without a desktop too; the
// minimal one, given the system's fonts, stands in where that cannot start.
// A user's QT_QPA_PLATFORM is taken there as by any Qt program.
QByteArray WantedPlatforms()
{
#ifdef _WIN32
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return qgetenv("QT_QPA_PLATFORM");
    return "windows;minimal:enable_fonts";
#else
    return "offscreen";
#endif
}

// The platforms linked into this program, lower case; none where Qt loads
// them from files.
QStringList LinkedPlatforms()
{
    QStringList keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject data = plugin.metaData();
        if (!data.value(QLatin1String("IID"))
                 .toString()
                 .contains(QLatin1String("QPA.QPlatformIntegrationFactoryInterface")))
            continue;
        for (const auto key :
            data.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            keys += key.toString().toLower();
    }
    return keys;
}

// Of the platforms wanted ("name:arguments;..."), those this program has.
// Asked for one it lacks, Qt ends the program, and on Windows without a
// console it first waits for the OK of a message box.
QByteArray UsablePlatforms(const QByteArray& wanted)
{
    const QStringList linked = LinkedPlatforms();
    if (linked.isEmpty())
        return wanted;
    QByteArrayList usable;
    for (const QByteArray& entry : wanted.split(';')) {
        const QString name = QString::fromUtf8(entry.split(':').front()).trimmed().toLower();
        if (linked.contains(name))
            usable += entry.trimmed();
    }
    if (usable.isEmpty())
        throw VexilError("Cannot draw the picture: no Qt platform "
            + QuoteText(wanted.toStdString()) + " in this program (it has "
            + linked.join(QLatin1String(", ")).toStdString() + ")");
    return usable.join(';');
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
            place.digitY, layout.scale, DigitMarks::Lit);
        if (layout.captions && !cells[i].caption.empty()) {
            const QString caption = QString::fromStdString(cells[i].caption);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(place.captionX - metrics.horizontalAdvance(caption) / 2,
                                 place.captionBaseline),
                caption);
        }
    }
}

class PngSheetPainter final : public SheetPainter {
public:
    explicit PngSheetPainter(char** argv)
        : m_argv(argv)
    {
    }

    void draw(
        const std::vector<SheetCell>& cells, const SheetLayout& layout, SheetExtent size) override
    {
        // Qt's own notices about the session would only clutter a build log.
        qputenv("QT_QPA_PLATFORM", UsablePlatforms(WantedPlatforms()));
        qInstallMessageHandler(QuietQtMessages);
        m_app.emplace(m_argc, m_argv);

        m_image = QImage(
            static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB32);
        if (m_image.isNull())
            throw VexilError("Cannot draw a picture of " + std::to_string(size.width) + " x "
                + std::to_string(size.height) + " pixels: Not enough memory");
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Antialiased pixels have their centres at half coordinates: without the
        // half-pixel shift every straight 1-pixel outline would smear over two rows.
        painter.translate(0.5, 0.5);
        PaintSheet(painter, cells, layout);
    }

    void write(AtomicFileWriter& file, InterruptibleFileOps& ops) override
    {
        AtomicFileDevice device(file, ops);
        QImageWriter writer(&device, "png");
        const bool saved = writer.write(m_image);
        device.rethrowFailure();
        if (!saved)
            throw VexilError(
                "Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    }

private:
    int m_argc = 1;
    char** m_argv;
    std::optional<QGuiApplication> m_app;
    QImage m_image;
};

} // namespace

std::unique_ptr<SheetPainter> MakePngSheetPainter(char** argv)
{
    return std::make_unique<PngSheetPainter>(argv);
}
