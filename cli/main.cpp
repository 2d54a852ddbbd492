// vexilpad-cli: lists, exports, renders and checks charset files without a
// window, so firmware builds can regenerate their tables.

#include "AssignmentFile.h"
#include "CSourceWriter.h"
#include "CharsetFile.h"
#include "Check.h"
#include "DateLine.h"
#include "Errors.h"
#include "ExportText.h"
#include "FileAccess.h"
#include "SegmentsUnit.h"
#include "Sheet.h"
#include "Utilities.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace vexil;

namespace {

constexpr const char* Usage = R"(Usage:
  vexilpad-cli list FILE.chs
  vexilpad-cli export FILE.chs -o OUT.c [--layout byte|byte-code|word|code-data]
               [--low-byte-first] [--name NAME] [--preceding TEXT] [--succeeding TEXT]
               [--assignment FILE.sea]
  vexilpad-cli render FILE.chs -o OUT.svg|OUT.png [--text TEXT] [--scale N]
  vexilpad-cli check FILE.chs [--assignment FILE.sea]
  vexilpad-cli --help | --version

list     prints one line per entry: index, code and segment word, separated by tabs.
export   writes the C source that the editor's export writes with the same settings;
         the defaults are the editor's (byte-code, high byte first, name "charset",
         empty texts, each segment on its own bit). -o - writes to standard output.
         The date line comes from SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it
         is set, in a format that does not depend on the language settings; otherwise
         from the current time in the system's formats, as the editor writes it.
render   draws every entry with its code, or with --text the text as a row of digits
         (an unlit digit where the charset has no entry). N is a whole number from 1
         to 16, the size of one digit in multiples of 90 x 134 pixels.
check    reports duplicate codes, printable ASCII codes without an entry, segment
         words with bit 14 or 15 set and, with an assignment, segments sharing a bit.

Options may also be written --option=VALUE; "--" ends the options.

Exit status: 0 success (check: no findings), 1 a file failed (check: findings),
2 usage error.
)";

struct UsageError {
    std::string message;
};

// "--help" among a command's options.
struct HelpRequest { };

// Options of the form --name VALUE, flags, and positional arguments.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;

    bool flag(const std::string& name) const
    {
        return std::find(flags.begin(), flags.end(), name) != flags.end();
    }
    std::optional<std::string> value(const std::string& name) const
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
};

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The arguments after the command. "--option VALUE" and "--option=VALUE" are the
// same; after "--" every argument is a file name, even one that begins with "-".
Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions)
{
    Arguments args;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            args.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            throw HelpRequest {};
        std::optional<std::string> attached;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (Contains(valueOptions, arg)) {
            if (!attached && i + 1 >= argc)
                throw UsageError { "option " + arg + " needs a value" };
            if (args.values.count(arg))
                throw UsageError { "option " + arg + " given twice" };
            args.values[arg] = attached ? *attached : argv[++i];
        } else if (Contains(flagOptions, arg)) {
            if (attached)
                throw UsageError { "option " + arg + " takes no value" };
            args.flags.push_back(arg);
        } else {
            throw UsageError { "unknown option " + arg };
        }
    }
    return args;
}

std::string OneInput(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw UsageError { args.positional.empty() ? "no charset file given"
                                                   : "more than one charset file given" };
    return args.positional.front();
}

void WriteOut(std::FILE* stream, std::string_view bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// The message as the editor's error box shows it, full stop included. A quoted
// text from a file may hold bytes that are no UTF-8; they are replaced the same
// way the box replaces them.
int Fail(const std::string& message)
{
    std::fflush(stdout);
    const QByteArray shown = ErrorMessageText(UserMessage(message)).toLocal8Bit();
    WriteOut(stderr, std::string_view(shown.constData(), static_cast<std::size_t>(shown.size())));
    WriteOut(stderr, "\n");
    return 1;
}

int Fail(const std::exception& error)
{
    return Fail(std::string(error.what()));
}

// Everything for standard output has been written; a full disk or a closed pipe
// is a failure of the command, not a success with a shortened result.
int FinishOutput()
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int error = errno ? errno : EIO;
    return Fail(std::string("Cannot write to standard output: ") + std::strerror(error));
}

// Reads the charset; on a failure the entries read before it stay and the error
// is returned for the caller to report after using them.
std::optional<VexilError> ReadInput(const std::string& file, Charset& charset)
{
    try {
        ReadCharsetFile(file, charset);
    } catch (const VexilError& error) {
        return error;
    }
    return std::nullopt;
}

int RunList(int argc, char** argv)
{
    const Arguments args = ParseArguments(argc, argv, {}, {});
    Charset charset;
    const auto error = ReadInput(OneInput(args), charset);

    // Each code's text once rather than once per entry; the buffer is written out
    // in large pieces and reused.
    std::array<std::string, 256> codeTexts;
    for (std::size_t code = 0; code < codeTexts.size(); ++code)
        codeTexts[code] = CodeCellText(static_cast<std::uint8_t>(code)) + '\t';
    constexpr std::size_t FlushSize = 1 << 20;
    std::string out;
    out.reserve(FlushSize + 64);
    for (std::size_t i = 0; i < charset.size(); ++i) {
        char number[24];
        char* numberEnd = std::to_chars(number, number + sizeof number, i).ptr;
        out.append(number, static_cast<std::size_t>(numberEnd - number));
        out += '\t';
        out += codeTexts[charset[i].Code];
        AppendSegmentWordHex(out, charset[i].Data);
        out += '\n';
        if (out.size() >= FlushSize) {
            WriteOut(stdout, out);
            out.clear();
        }
    }
    WriteOut(stdout, out);
    if (error)
        return Fail(*error);
    return FinishOutput();
}

TExportFormat LayoutFromName(const std::string& name)
{
    if (name == "byte")
        return efByteArray;
    if (name == "byte-code")
        return efByteArrayWithCode;
    if (name == "word")
        return efWordArray;
    if (name == "code-data")
        return efCodeAndDataArrays;
    throw UsageError { "unknown layout '" + name + "' (byte, byte-code, word or code-data)" };
}

Assignment LoadAssignment(const std::string& file)
{
    Assignment assignment = DefaultAssignment;
    ReadAssignmentFile(file, assignment);
    return assignment;
}

// With SOURCE_DATE_EPOCH set the build wants the same file on every machine, so
// the moment is formatted without regard to the language settings. A value that
// is no number of seconds would quietly give the current time instead; it is
// refused.
std::string ExportDateLineForBuild()
{
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return CurrentExportDateLine();
    const auto seconds = TryParseInteger(epoch.toStdString());
    if (!seconds || *seconds < 0) {
        throw UsageError { "SOURCE_DATE_EPOCH must be a number of seconds since 1970, not '"
            + epoch.toStdString() + "'" };
    }
    return ExportDateLine(QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc()), QLocale::c());
}

// A code text as the export dialog's memo holds it: its lines separated by LF,
// in the file's single-byte character set.
std::string CodeTextBytes(const std::string& argument)
{
    QString text = QString::fromLocal8Bit(argument.c_str());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return ExportTextBytes(text);
}

int RunExport(int argc, char** argv)
{
    const Arguments args = ParseArguments(argc, argv,
        { "-o", "--layout", "--name", "--preceding", "--succeeding", "--assignment" },
        { "--low-byte-first" });
    const std::string input = OneInput(args);
    const auto output = args.value("-o");
    if (!output)
        throw UsageError { "no output file given (-o OUT.c, or -o - for standard output)" };

    CSourceSettings settings;
    settings.format = LayoutFromName(args.value("--layout").value_or("byte-code"));
    settings.highByteFirst = !args.flag("--low-byte-first");
    // Arguments arrive in the locale's encoding; the file is Windows-1252.
    auto text = [&](const char* option, const char* fallback) {
        const auto given = args.value(option);
        return given ? CodeTextBytes(*given) : std::string(fallback);
    };
    settings.arrayName = text("--name", "charset");
    settings.precedingCode = text("--preceding", "");
    settings.succeedingCode = text("--succeeding", "");
    settings.dateLine = ExportDateLineForBuild();

    try {
        if (const auto sea = args.value("--assignment"))
            settings.assignment = LoadAssignment(*sea);
        Charset charset;
        ReadCharsetFile(input, charset);
        const std::string source = WriteCSource(charset, settings);
        if (*output == "-") {
            WriteOut(stdout, source);
            return FinishOutput();
        }
        WriteFileAtomically(*output, source);
    } catch (const VexilError& error) {
        return Fail(error);
    }
    return 0;
}

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        WriteOut(stderr, message.toLocal8Bit().toStdString() + "\n");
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
        WriteFileAtomically(*output, Bytes(bytes));
    } catch (const VexilError& error) {
        return Fail(error);
    }
    return 0;
}

int RunCheck(int argc, char** argv)
{
    const Arguments args = ParseArguments(argc, argv, { "--assignment" }, {});
    const std::string input = OneInput(args);
    std::optional<Assignment> assignment;
    Charset charset;
    try {
        if (const auto sea = args.value("--assignment"))
            assignment = LoadAssignment(*sea);
        ReadCharsetFile(input, charset);
    } catch (const VexilError& error) {
        return Fail(error);
    }
    const auto findings = CheckCharset(charset, assignment);
    std::string out;
    for (const std::string& finding : findings)
        out += finding + "\n";
    WriteOut(stdout, out);
    if (const int status = FinishOutput())
        return status;
    return findings.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "--help" || command == "-h" || command == "help") {
            WriteOut(stdout, Usage);
            return FinishOutput();
        }
        if (command == "--version") {
            WriteOut(stdout, "vexilpad-cli " VEXIL_VERSION "\n");
            return FinishOutput();
        }
        if (command == "list")
            return RunList(argc, argv);
        if (command == "export")
            return RunExport(argc, argv);
        if (command == "render")
            return RunRender(argc, argv);
        if (command == "check")
            return RunCheck(argc, argv);
        throw UsageError { command.empty() ? "no command given" : "unknown command " + command };
    } catch (const HelpRequest&) {
        WriteOut(stdout, Usage);
        return FinishOutput();
    } catch (const UsageError& error) {
        WriteOut(stderr, "vexilpad-cli: " + error.message + "\n");
        WriteOut(stderr, "Try 'vexilpad-cli --help' for more information.\n");
        return 2;
    } catch (const std::exception& error) {
        return Fail(error);
    }
}
