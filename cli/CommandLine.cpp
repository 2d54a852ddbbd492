// The command line read through the table of commands: help, version, the
// hand-over to a companion, the command, and the one place its errors end.

#include "CommandTable.h"

#include "Errors.h"
#include "SystemIo.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace vexil;

namespace {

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
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", mode);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
#endif
}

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
            sysio::WriteSome(sysio::StandardError, MessagePrefix.data(), MessagePrefix.size());
            sysio::WriteSome(sysio::StandardError, OutOfMemory.data(), OutOfMemory.size());
            sysio::WriteSome(sysio::StandardError, "\n", 1);
            std::_Exit(1);
        } catch (...) {
        }
    }
#ifdef __GLIBCXX__
    __gnu_cxx::__verbose_terminate_handler();
#endif
    std::abort();
}

// What of Qt the command needs that this program does not bring.
QtNeed MissingQt(const Command& command, const CommandHooks& hooks)
{
    return command.qt == QtNeed::Drawing && !hooks.render ? QtNeed::Drawing : QtNeed::None;
}

const Command& CommandNamed(std::string_view name)
{
    if (const Command* command = FindCommand(name))
        return *command;
    throw UsageError(name.empty() ? "no command given" : "unknown command " + std::string(name));
}

int Answer(StandardOutput& out, const std::string& text)
{
    out.write(text);
    out.finish();
    return 0;
}

int RunCommand(int argc, char** argv, const CommandHooks& hooks, StandardOutput& out)
{
    const std::string_view word = argc > 1 ? argv[1] : "";
    if (AsksForHelp(word) || word == "help")
        return Answer(
            out, argc > 2 && word == "help" ? CommandHelp(CommandNamed(argv[2])) : ProgramHelp());
    if (word == "--version")
        return Answer(out, "vexilpad-cli " VEXIL_VERSION "\n");
    const Command& command = CommandNamed(word);
    const Arguments args = ParseOptions(argc, argv, command.options);
    if (args.help)
        return Answer(out, CommandHelp(command));
    // The companion runs the whole command line itself, from the start.
    if (const QtNeed need = MissingQt(command, hooks); need != QtNeed::None) {
        if (!hooks.startCompanion)
            throw std::logic_error("this program cannot run " + std::string(command.name));
        hooks.startCompanion(need, argv);
    }
    return command.run({ args, argc, argv, hooks, out });
}

} // namespace

int RunCommandLine(int argc, char** argv, const CommandHooks& hooks)
{
    ReserveStandardDescriptors();
    std::set_terminate(TerminateOutOfMemory);
    StandardOutput out;
    try {
        return RunCommand(argc, argv, hooks, out);
    } catch (const UsageError& error) {
        PrintMessage(std::string(MessagePrefix) + error.what());
        PrintMessage("Try 'vexilpad-cli --help' for more information.");
        return 2;
    } catch (const std::bad_alloc&) {
        ReportFailure(std::string(OutOfMemory));
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    }
    return 1;
}
