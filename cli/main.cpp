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
#include "Sheet.h"
#include "Utilities.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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
         each segment on its own bit). -o - writes to standard output. The date line
         comes from SOURCE_DATE_EPOCH when it is set.
render   draws every entry with its code, or with --text the text as a row of digits.
check    reports duplicate codes, printable ASCII codes without an entry, segment
         words with bit 14 or 15 set and, with an assignment, segments sharing a bit.

Exit status: 0 success (check: no findings), 1 a file failed (check: findings),
2 usage error.
)";

struct UsageError {
    std::string message;
};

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

Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions)
{
    Arguments args;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool isValue
            = std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end();
        const bool isFlag
            = std::find(flagOptions.begin(), flagOptions.end(), arg) != flagOptions.end();
        if (isValue) {
            if (i + 1 >= argc)
                throw UsageError { "option " + arg + " needs a value" };
            if (args.values.count(arg))
                throw UsageError { "option " + arg + " given twice" };
            args.values[arg] = argv[++i];
        } else if (isFlag) {
            args.flags.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError { "unknown option " + arg };
        } else {
            args.positional.push_back(arg);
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

int Fail(const std::exception& error)
{
    std::fflush(stdout);
    const std::string message = UserMessage(error.what()) + "\n";
    WriteOut(stderr, message);
    return 1;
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

    std::string out;
    out.reserve(charset.size() * 24);
    std::string index;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        out += std::to_string(i);
        out += '\t';
        out += CodeCellText(charset[i].Code);
        out += '\t';
        out += SegmentWordHex(charset[i].Data);
        out += '\n';
        if (out.size() > (1 << 20)) {
            WriteOut(stdout, out);
            out.clear();
        }
    }
    WriteOut(stdout, out);
    if (error)
        return Fail(*error);
    return std::fflush(stdout) == 0 ? 0 : 1;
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
        return given ? ExportTextBytes(QString::fromLocal8Bit(given->c_str())) : fallback;
    };
    settings.arrayName = text("--name", "charset");
    settings.precedingCode = text("--preceding", "");
    settings.succeedingCode = text("--succeeding", "");

    try {
        if (const auto sea = args.value("--assignment"))
            settings.assignment = LoadAssignment(*sea);
        Charset charset;
        ReadCharsetFile(input, charset);
        settings.dateLine = CurrentExportDateLine();
        const std::string source = WriteCSource(charset, settings);
        if (*output == "-") {
            WriteOut(stdout, source);
            return std::fflush(stdout) == 0 ? 0 : 1;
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
    double scale = 1.0;
    if (const auto given = args.value("--scale")) {
        char* end = nullptr;
        scale = std::strtod(given->c_str(), &end);
        if (end == given->c_str() || *end != '\0' || !(scale >= 0.1 && scale <= 32))
            throw UsageError { "the scale must be a number from 0.1 to 32" };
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
    layout.scale = scale;
    std::vector<SheetCell> cells;
    if (const auto text = args.value("--text")) {
        cells = TextSheet(charset, QString::fromLocal8Bit(text->c_str()));
        layout.columns = std::max<int>(1, static_cast<int>(cells.size()));
        layout.captions = false;
    } else {
        cells = CharsetSheet(charset);
        layout.columns = 16;
    }
    const QSize size = SheetSize(cells.size(), layout);

    try {
        if (svg) {
            QByteArray bytes;
            {
                QBuffer buffer(&bytes);
                QSvgGenerator generator;
                generator.setOutputDevice(&buffer);
                generator.setSize(size);
                generator.setResolution(96);
                generator.setViewBox(QRect(QPoint(0, 0), size));
                generator.setTitle(QStringLiteral("Charset"));
                QPainter painter(&generator);
                painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
                PaintSheet(painter, cells, layout);
            }
            WriteFileAtomically(*output, std::string_view(bytes.constData(), bytes.size()));
        } else {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                PaintSheet(painter, cells, layout);
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            WriteFileAtomically(*output, std::string_view(bytes.constData(), bytes.size()));
        }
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
    return findings.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "--help" || command == "-h" || command == "help") {
            WriteOut(stdout, Usage);
            return 0;
        }
        if (command == "--version") {
            WriteOut(stdout, "vexilpad-cli " VEXIL_VERSION "\n");
            return 0;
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
    } catch (const UsageError& error) {
        WriteOut(stderr, "vexilpad-cli: " + error.message + "\n");
        WriteOut(stderr, "Try 'vexilpad-cli --help' for more information.\n");
        return 2;
    } catch (const std::exception& error) {
        return Fail(error);
    }
}
