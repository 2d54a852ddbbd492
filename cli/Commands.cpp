// The commands of vexilpad-cli that need no Qt, and the parsing of the command
// line.

#include "Commands.h"

#include "AssignmentFile.h"
#include "CSourceWriter.h"
#include "CTableImport.h"
#include "CharsetFile.h"
#include "Check.h"
#include "Errors.h"
#include "FileAccess.h"
#include "InterruptibleFileOps.h"
#include "SegmentsUnit.h"
#include "StandardInput.h"
#include "SystemIo.h"
#include "Utilities.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace vexil;

namespace {

// RunCommand prints this text for a HelpRequest, whichever command raised it. The options and
// defaults are stated a second time here: the lists given to ParseArguments and the fallbacks in
// the Run functions decide what happens, so a change there has to be made here too.
constexpr const char* Usage = R"(Usage:
  vexilpad-cli list FILE.chs
  vexilpad-cli export FILE.chs -o OUT.c [--layout byte|byte-code|word|code-data]
               [--low-byte-first] [--name NAME] [--preceding TEXT] [--succeeding TEXT]
               [--assignment FILE.sea]
  vexilpad-cli import TABLE -o FILE.chs [--layout byte|byte-code|word|code-data]
               [--low-byte-first] [--name ARRAY] [--first-code N] [--assignment FILE.sea]
  vexilpad-cli render FILE.chs -o OUT.svg|OUT.png [--text TEXT] [--scale N]
  vexilpad-cli check FILE.chs [--assignment FILE.sea]
  vexilpad-cli --help | --version

FILE.chs and TABLE may be - for standard input.

list     prints one line per entry: index, code and segment word, separated by tabs.
export   writes the C source that the editor's export writes with the same settings;
         the defaults are the editor's (byte-code, high byte first, name "charset",
         empty texts, each segment on its own bit). -o - writes to standard output.
         NAME must be a C identifier; the texts must be writable in Windows-1252,
         the encoding of the file.
         The date line comes from SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it
         is set, in a format that does not depend on the language settings; otherwise
         from the current time in the system's formats, as the editor writes it.
import   reads a C table, or a plain list of numbers, back into a charset: the
         options say how export laid it out, with the same defaults. Without --name
         the first array initializer of the file is read (code-data: ARRAY_code and
         ARRAY_data). Without codes in the table, entries get the codes N, N+1, ...
         (N from 0 to 0xFF, default 0). Output bits that no segment takes are dropped
         and reported; -o - writes the charset to standard output.
render   draws every entry with its code, or with --text the text as a row of digits
         (an unlit digit where the charset has no entry). N is a whole number from 1
         to 16, the size of one digit in multiples of 90 x 134 pixels.
check    reports duplicate codes, printable ASCII codes without an entry, segment
         words with bit 14 or 15 set and, with an assignment, segments sharing a bit
         and bit numbers outside 0 to 15 (the reader takes the nearest of them).

Options may also be written --option=VALUE; "--" ends the options.

Exit status: 0 success (check: no findings), 1 a file failed (check: findings),
2 usage error.
)";

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A closed standard output or error would be the next file this program opens,
// so a message could land in a charset or a half-written export. Each is taken
// by /dev/null instead; standard output read-only, so writing it still fails
// with "Bad file descriptor" as it would have.
void ReserveStandardDescriptors()
{
#ifdef _WIN32
    // The C runtime gives a closed stream no descriptor that a file could take.
    sysio::PrepareStandardStreams();
#else
    for (const auto& [fd, mode] :
        { std::pair { STDOUT_FILENO, O_RDONLY }, std::pair { STDERR_FILENO, O_WRONLY } }) {
        // Only EBADF means that the descriptor is closed. One that is open, or that fcntl fails on
        // for another reason, is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", mode);
        // open takes the lowest free number. With only standard output closed that is 1 already;
        // with standard input closed too it is 0, which is copied to 1 and then released, so
        // standard input stays closed.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
#endif
}

constexpr std::string_view Prefix = "vexilpad-cli: ";
// As the editor says it.
constexpr std::string_view OutOfMemory = "Out of memory.";

// Qt's drawing code lets no exception through: memory running out inside it
// ends in std::terminate rather than in the catch of RunCommandLine. It still
// gets the editor's words instead of an abort, written without allocating.
[[noreturn]] void TerminateOutOfMemory()
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            // Three writes, as joining the parts could allocate. _Exit then ends the process with
            // the status of a failed file, without running destructors or atexit handlers.
            sysio::WriteSome(sysio::StandardError, Prefix.data(), Prefix.size());
            sysio::WriteSome(sysio::StandardError, OutOfMemory.data(), OutOfMemory.size());
            sysio::WriteSome(sysio::StandardError, "\n", 1);
            std::_Exit(1);
        } catch (...) {
        }
    }
#ifdef __GLIBCXX__
    // libstdc++ prints the type of the exception and aborts by itself; the abort below serves
    // other libraries.
    __gnu_cxx::__verbose_terminate_handler();
#endif
    std::abort();
}

} // namespace

// Sorts what follows the command word into values, flags and positional arguments, by the two
// lists of names the command takes. Names match whole, so an abbreviation is unknown. The first
// problem ends the parsing with a UsageError, unless --help came before it.
Arguments ParseArguments(int argc, char** argv, const std::vector<std::string>& valueOptions,
    const std::vector<std::string>& flagOptions)
{
    Arguments args;
    // Remembered for OneInput, which can then tell a forgotten -o from a surplus input file.
    args.takesOutput = Contains(valueOptions, "-o");
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" is shorter than two characters and so counts as a file, as does an empty
        // argument. After "--" everything does, even "-o".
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
        // Only long options split, at the first '=': "--preceding=a=b" gives "--preceding" and
        // "a=b", and "--name=" gives an empty value, which is not the same as none. "-o=x" stays
        // whole and is refused as unknown.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (Contains(valueOptions, arg)) {
            if (!attached && i + 1 >= argc)
                throw UsageError { "option " + arg + " needs a value" };
            // A second value is refused rather than letting one of the two win silently. A
            // repeated flag passes, since it is only added to the list again.
            if (args.values.count(arg))
                throw UsageError { "option " + arg + " given twice" };
            // A separate value is taken as it stands, even with a leading dash, so "-o -" works.
            // Stepping i keeps the value from being read as an argument of its own.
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

std::string OneInput(const Arguments& args, const std::string& what)
{
    // Two files and no -o look like "import table.c font.chs", so the message shows where -o
    // belongs. Commands that take no -o get the plain message below.
    if (args.takesOutput && !args.value("-o") && args.positional.size() == 2) {
        throw UsageError { "no output file given: write -o before '" + args.positional[1]
            + "' to write the result there" };
    }
    if (args.positional.size() != 1)
        throw UsageError { args.positional.empty() ? "no " + what + " given"
                                                   : "more than one " + what + " given" };
    return args.positional.front();
}

// Writes one line with its control characters made visible, so that a file name or quoted text
// does not break the line or reach the terminal as a control sequence. ESC becomes the four
// characters \x1B, and a line feed inside the text \x0A.
void PrintMessage(std::string_view line)
{
    std::string text;
    for (const char byte : MessageTextUtf8(line)) {
        const auto code = static_cast<unsigned char>(byte);
        // C1 controls arrive as the UTF-8 pairs C2 80 to C2 9F.
        const bool c1 = !text.empty() && static_cast<unsigned char>(text.back()) == 0xC2
            && code >= 0x80 && code <= 0x9F;
        if (code >= 0x20 && code != 0x7F && !c1) {
            text += byte;
            continue;
        }
        // The lead byte C2 has been appended already and must go: C2 85 comes out as \x85, not as
        // a stray C2 with the escape after it.
        if (c1)
            text.pop_back();
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        text += escaped;
    }
    text += '\n';
    sysio::WriteMessage(text);
}

int Fail(const std::exception& error)
{
    return Fail(std::string(error.what()));
}

namespace {

std::string InputName(const std::string& file)
{
    return file == "-" ? StandardInputName : DisplayPath(PathFromUtf8(file));
}

// Tells whether writing output would overwrite input. "-" on both sides means two different
// streams and passes. With "-" on one side the open stream is compared with the named file, which
// finds a standard input redirected from the very file that -o names.
bool OutputIsInput(const std::string& output, const std::string& input)
{
    if (input == "-")
        return output != "-" && SameFile(sysio::StandardInput, PathFromUtf8(output));
    return output == "-" ? SameFile(sysio::StandardOutput, PathFromUtf8(input))
                         : SameFile(PathFromUtf8(output), PathFromUtf8(input));
}

} // namespace

FileFault::FileFault(const std::string& file, const VexilError& error)
    : std::runtime_error(LocatedMessage(InputName(file), error))
{
}

// Throws for the first input that is also the output. It has to run before the output is opened,
// since opening it for writing could already lose the input.
void RefuseOutputOverInputs(const std::string& output, const std::vector<InputFile>& inputs)
{
    for (const InputFile& input : inputs) {
        const bool toStandardOutput = output == "-";
        if (!OutputIsInput(output, input.path))
            continue;
        std::string message = toStandardOutput
            ? std::string("Cannot write to standard output")
            : "Cannot write file \"" + DisplayPath(PathFromUtf8(output)) + '"';
        message += ": it is the ";
        message += input.role;
        message += " \"" + InputName(input.path) + "\".";
        throw IoError(message);
    }
}

// Hands a FileFault back as a value instead of letting it pass, so that RunList can still print
// the entries that charset holds at that point. Other exceptions go through.
std::optional<FileFault> ReadInput(const std::string& file, Charset& charset)
{
    try {
        ReadingFile(file, [&] {
            if (file != "-") {
                ReadCharsetFile(PathFromUtf8(file), charset);
                return;
            }
            StandardInput input;
            LineReader reader(input);
            ReadCharset(reader, 0, charset);
        });
    } catch (const FileFault& fault) {
        return fault;
    }
    return std::nullopt;
}

int Fail(const std::string& message)
{
    // The message as the editor's error box shows it, full stop included.
    PrintMessage(std::string(Prefix) + UserMessage(message));
    return 1;
}

namespace {

int RunList(int argc, char** argv, StandardOutput& out)
{
    const Arguments args = ParseArguments(argc, argv, {}, {});
    Charset charset;
    // A fault is kept until the entries have been written; its message and status 1 follow them.
    const auto error = ReadInput(OneInput(args), charset);

    // Each code's text once rather than once per entry, in slots of a fixed
    // size so that copying one is a single move; lines are put together in a
    // buffer that is written out in large pieces and reused.
    struct CodeText {
        std::array<char, 16> bytes {};
        std::size_t size = 0;
    };
    std::array<CodeText, 256> codeTexts;
    for (std::size_t code = 0; code < codeTexts.size(); ++code) {
        const std::string text = CodeCellText(static_cast<std::uint8_t>(code)) + '\t';
        assert(text.size() <= codeTexts[code].bytes.size());
        std::copy(text.begin(), text.end(), codeTexts[code].bytes.begin());
        codeTexts[code].size = text.size();
    }
    constexpr std::size_t FlushSize = 1 << 16;
    // The most that one line can touch: 24 bytes of high digits, 4 low digits, the tab, a 16-byte
    // code slot and 8 bytes of data. Whole blocks are copied while the position advances only by
    // the part in use, so the buffer needs this room past FlushSize.
    constexpr std::size_t LongestLine = 24 + 4 + 1 + 16 + 8;
    std::string lines(FlushSize + LongestLine, '\0');
    char* const begin = lines.data();
    char* at = begin;
    // Indexes from 10000 on are the text of i / 10000, converted once for every
    // 10000 entries, and four digits from a table.
    std::vector<std::array<char, 4>> fourDigits(10000);
    for (std::size_t n = 0; n < fourDigits.size(); ++n) {
        // For n = 2345 the digits are 2345 / 1000 = 2, 23 % 10 = 3, 234 % 10 = 4 and 2345 % 10 =
        // 5. Leading zeros stay, so 7 is 0007; that is why indexes below 10000 do not use the
        // table.
        fourDigits[n] = { static_cast<char>('0' + n / 1000), static_cast<char>('0' + n / 100 % 10),
            static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10) };
    }
    // high holds the text of i / 10000, highDigits its length (0 below 10000) and low the
    // remainder i % 10000, counted along instead of divided.
    char high[24] = {};
    std::size_t highDigits = 0;
    std::size_t low = 0;
    for (std::size_t i = 0; i < charset.size(); ++i) {
        // Each copy stays within LongestLine of the line's start, which is
        // before FlushSize: within capacity() ASan would not see it otherwise.
        [[maybe_unused]] const auto fits = [lineStart = at](const char* to, std::size_t size) {
            return to + size <= lineStart + LongestLine;
        };
        assert(at < begin + FlushSize);
        // At i = 10000 low has reached 10000: it starts again at 0 and high becomes "1", which
        // gives "1" and "0000". Entry 12345 is then "1" and "2345".
        if (low == fourDigits.size()) {
            low = 0;
            highDigits
                = static_cast<std::size_t>(std::to_chars(high, high + 20, i / 10000).ptr - high);
        }
        if (highDigits > 0) {
            assert(fits(at, sizeof high) && fits(at + highDigits, 4));
            std::memcpy(at, high, sizeof high);
            at += highDigits;
            std::memcpy(at, fourDigits[low].data(), 4);
            at += 4;
        } else {
            assert(fits(at, 20));
            at = std::to_chars(at, at + 20, i).ptr;
        }
        ++low;
        *at++ = '\t';
        const CodeText& code = codeTexts[charset[i].Code];
        assert(fits(at, code.bytes.size()) && fits(at + code.size, 8));
        std::memcpy(at, code.bytes.data(), code.bytes.size());
        at += code.size;
        const SegmentWord word = charset[i].Data;
        // Each half of the word picks two digits: 0x1206 takes the pairs for 0x12 and 0x06.
        const auto& wordHigh = HexPairs[word >> 8 & 0xFF];
        const auto& wordLow = HexPairs[word & 0xFF];
        // Seven characters and a zero that fills the array to eight, so the copy has a round fixed
        // size. The position advances by seven, and the next line overwrites the zero.
        const char data[8] = { '0', 'x', wordHigh[0], wordHigh[1], wordLow[0], wordLow[1], '\n' };
        std::memcpy(at, data, sizeof data);
        at += 7;
        // Checked only between lines, so a line may run past FlushSize into the spare room. Going
        // back to begin restores what the assertion at the top of the loop demands.
        if (static_cast<std::size_t>(at - begin) >= FlushSize) {
            out.write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
            at = begin;
        }
    }
    out.write(std::string_view(begin, static_cast<std::size_t>(at - begin)));
    out.finish();
    if (error)
        return Fail(*error);
    return 0;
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

// The assignment of --assignment, with the bit numbers its reader clamped.
CheckedAssignment LoadAssignment(const std::string& file)
{
    CheckedAssignment assignment;
    const auto path = PathFromUtf8(file);
    assignment.fileName = DisplayPath(path);
    ReadingFile(file, [&] { ReadAssignmentFile(path, assignment.bits, assignment.clamped); });
    return assignment;
}

// The assignment of a command that writes output from an input and an optional
// --assignment file (each segment on its own bit without one), once the output
// is known to be neither of them.
Assignment AssignmentForOutput(
    const std::string& output, const std::string& input, const std::optional<std::string>& sea)
{
    std::vector<InputFile> inputs { { "input file", input } };
    if (sea)
        inputs.push_back({ "assignment file", *sea });
    RefuseOutputOverInputs(output, inputs);
    // Only the bits go on from here. The clamped numbers are dropped; RunCheck is the one that
    // passes them on.
    return sea ? LoadAssignment(*sea).bits : DefaultAssignment;
}

// The array name goes into the C source as it is.
void RequireIdentifier(const std::string& name)
{
    if (const auto problem = ArrayNameProblem(name))
        throw UsageError { *problem };
}

// With SOURCE_DATE_EPOCH set the build wants the same file on every machine;
// without it the export is dated as the editor dates it.
std::string ExportDateLineForBuild(const CommandHooks& hooks)
{
    std::optional<std::string> reproducible;
    try {
        reproducible = ReproducibleDateLine();
    } catch (const ConversionError& error) {
        // A SOURCE_DATE_EPOCH that cannot be converted ends with status 2, not 1: the setting is
        // wrong, not a file.
        throw UsageError { error.what() };
    }
    if (reproducible)
        return *reproducible;
    assert(hooks.systemDateLine && "CommandNeedsQt sends this export to the companion");
    return hooks.systemDateLine();
}

// The options are checked and turned into settings before the first file is touched, so a wrong
// command line ends with status 2 and reads nothing. Then the output is compared with the inputs,
// the assignment and the charset are read, and only after that is the output written. RunImport
// keeps the same order.
int RunExport(int argc, char** argv, const CommandHooks& hooks, StandardOutput& out)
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
    // Arguments arrive in UTF-8; the file is Windows-1252, with CR LF line ends.
    // A character the file's encoding lacks would silently become '?'.
    auto text = [&](const char* option, const char* fallback) {
        const auto given = args.value(option);
        if (!given)
            return std::string(fallback);
        // The check has to see the UTF-8 text: after the conversion a lost character looks like
        // any other '?'.
        if (const auto outside = FirstCharOutsideCp1252(*given)) {
            throw UsageError { std::string(option) + ": " + QuoteText(*outside)
                + " cannot be written in Windows-1252, the encoding of the C source" };
        }
        return Cp1252FromUtf8(*given);
    };
    if (const auto name = args.value("--name"))
        RequireIdentifier(*name);
    settings.arrayName = text("--name", "charset");
    settings.precedingCode = text("--preceding", "");
    settings.succeedingCode = text("--succeeding", "");
    settings.dateLine = ExportDateLineForBuild(hooks);
    const auto sea = args.value("--assignment");

    try {
        settings.assignment = AssignmentForOutput(*output, input, sea);
        Charset charset;
        // Thrown to join the other faults in the handlers below. An input that fails leaves the
        // output file untouched, since writing starts only after this.
        if (auto fault = ReadInput(input, charset))
            throw std::move(*fault);
        if (*output == "-") {
            WriteCSource(
                charset, settings, [&out](std::string_view piece) { out.writeBytes(piece); });
            out.finish();
            return 0;
        }
        InterruptibleFileOps ops;
        WriteCSourceFile(PathFromUtf8(*output), charset, settings, ops);
    } catch (const VexilError& error) {
        return Fail(error);
    } catch (const FileFault& fault) {
        return Fail(fault);
    }
    return 0;
}

// --first-code: a wrong one is a wrong command line.
std::uint32_t FirstCodeFromText(const std::string& text)
{
    try {
        return ParseFirstCode(text);
    } catch (const ConversionError& error) {
        throw UsageError { error.what() };
    }
}

int RunImport(int argc, char** argv, StandardOutput& out)
{
    const Arguments args = ParseArguments(argc, argv,
        { "-o", "--layout", "--name", "--first-code", "--assignment" }, { "--low-byte-first" });
    const std::string input = OneInput(args, "table file");
    const auto output = args.value("-o");
    if (!output)
        throw UsageError { "no output file given (-o FONT.chs, or -o - for standard output)" };

    CTableSettings settings;
    settings.format = LayoutFromName(args.value("--layout").value_or("byte-code"));
    settings.highByteFirst = !args.flag("--low-byte-first");
    // Unlike export, there is no fallback to "charset" here: without --name, arrayName stays as
    // CTableSettings sets it up, and the help promises the first array of the file.
    if (const auto name = args.value("--name")) {
        RequireIdentifier(*name);
        settings.arrayName = *name;
    }
    settings.firstCode = FirstCodeFromText(args.value("--first-code").value_or("0"));
    const auto sea = args.value("--assignment");

    try {
        settings.assignment = AssignmentForOutput(*output, input, sea);
        CTableImport result;
        ReadingFile(input, [&] {
            if (input != "-") {
                result = ImportCTable(PathFromUtf8(input), settings);
                return;
            }
            StandardInput source;
            result = ImportCTable(source, settings);
        });
        if (*output == "-") {
            out.writeBytes(FormatCharsetFile(result.charset));
            out.finish();
        } else {
            InterruptibleFileOps ops;
            WriteCharsetFile(PathFromUtf8(*output), result.charset, ops);
        }
        // Notes come after the output has been written, so a failed write leaves only its own
        // error. The last line reads like "vexilpad-cli: table.c: read 1 entry".
        const std::string source = std::string(Prefix) + InputName(input) + ": ";
        for (const std::string& note : result.notes)
            PrintMessage(source + note);
        PrintMessage(source + "read " + std::to_string(result.charset.size())
            + (result.charset.size() == 1 ? " entry" : " entries"));
    } catch (const VexilError& error) {
        return Fail(error);
    } catch (const FileFault& fault) {
        return Fail(fault);
    }
    return 0;
}

int RunCheck(int argc, char** argv, StandardOutput& out)
{
    const Arguments args = ParseArguments(argc, argv, { "--assignment" }, {});
    const std::string input = OneInput(args);
    std::optional<CheckedAssignment> assignment;
    Charset charset;
    try {
        if (const auto sea = args.value("--assignment"))
            assignment = LoadAssignment(*sea);
    } catch (const FileFault& fault) {
        return Fail(fault);
    }
    if (const auto fault = ReadInput(input, charset))
        return Fail(*fault);
    const auto findings = CheckCharset(charset, assignment);
    for (const std::string& finding : findings) {
        out.write(finding);
        out.write("\n");
    }
    out.finish();
    // Findings and a failed file both give 1. They differ in where they go: findings through out,
    // a failure through PrintMessage.
    return findings.empty() ? 0 : 1;
}

// Picks the command by its first argument and serves help in one place: the HelpRequest may come
// from here or from ParseArguments inside a command, so "list --help" prints the same text with
// status 0. A UsageError passes on to RunCommandLine.
int RunCommand(int argc, char** argv, const CommandHooks& hooks, StandardOutput& out)
{
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "--help" || command == "-h" || command == "help")
            throw HelpRequest {};
        if (command == "--version") {
            out.write("vexilpad-cli " VEXIL_VERSION "\n");
            out.finish();
            return 0;
        }
        if (command == "list")
            return RunList(argc, argv, out);
        if (command == "export")
            return RunExport(argc, argv, hooks, out);
        if (command == "import")
            return RunImport(argc, argv, out);
        if (command == "render") {
            assert(hooks.render && "CommandNeedsQt sends render to the companion");
            return hooks.render(argc, argv);
        }
        if (command == "check")
            return RunCheck(argc, argv, out);
        throw UsageError { command.empty() ? "no command given" : "unknown command " + command };
    } catch (const HelpRequest&) {
        out.write(Usage);
        out.finish();
        return 0;
    }
}

} // namespace

// Judges by the command word and the environment alone, before any option is parsed. For an export
// it asks the same ReproducibleDateLine as ExportDateLineForBuild, and the two have to agree, or
// an export arrives there without the hook it needs.
QtNeed CommandNeedsQt(int argc, char** argv)
{
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "render")
        return QtNeed::Drawing;
    if (command != "export")
        return QtNeed::None;
    try {
        return ReproducibleDateLine() ? QtNeed::None : QtNeed::Core;
    } catch (const ConversionError&) {
        // A date that cannot be converted needs no Qt: the export ends in ExportDateLineForBuild
        // with a usage error, which plain C++ can report.
        return QtNeed::None;
    }
}

// The order matters: closed descriptors are taken before a command opens its files, and the
// terminate handler is in place before a hook can run drawing code.
int RunCommandLine(int argc, char** argv, const CommandHooks& hooks)
{
    ReserveStandardDescriptors();
    std::set_terminate(TerminateOutOfMemory);
    StandardOutput out;
    try {
        return RunCommand(argc, argv, hooks, out);
    } catch (const UsageError& error) {
        PrintMessage(std::string(Prefix) + error.message);
        PrintMessage("Try 'vexilpad-cli --help' for more information.");
        return 2;
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which bad_alloc derives, to show the editor's words
        // instead of the library's what().
        return Fail(std::string(OutOfMemory));
    } catch (const std::exception& error) {
        return Fail(error);
    }
}
