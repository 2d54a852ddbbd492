// The bash completion as bash runs it: the completion file sourced, the words
// of a command line in COMP_WORDS, the function called, COMPREPLY read back. It
// offers the commands, each command's options exactly as the command table
// has them, the layout names, and for a file only those of the kind it takes.

#include "CliFiles.h"
#include "CommandTable.h"
#include "RunTool.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Completion : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // As bash-completion itself, the completion needs bash 4 (macOS has 3.2).
        const CliResult version
            = RunTool("bash", { "--norc", "-c", "echo ${BASH_VERSINFO[0]}" }, Path(""));
        if (std::atoi(version.out.c_str()) < 4)
            GTEST_SKIP() << "bash " << version.out;
        for (const char* name :
            { "a.chs", "B.CHS", "c.sea", "d.c", "e.h", "f.svg", "g.png", "h.txt" })
            File(name, "");
        ASSERT_TRUE(QDir().mkpath(Path("dir")));
    }
    // What the completion offers for the last word, sorted.
    std::vector<std::string> Offered(const QStringList& words)
    {
        const CliResult run = RunTool("bash",
            QStringList { "--norc", "--noprofile", "-c",
                "source \"$1\" && shift && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && "
                "_vexilpad_cli && printf '%s\\n' \"${COMPREPLY[@]}\"",
                "bash", VEXIL_CLI_COMPLETION }
                + words,
            Path(""));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> offered;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty())
                offered.push_back(line);
        }
        std::sort(offered.begin(), offered.end());
        return offered;
    }
};

using Words = std::vector<std::string>;

TEST_F(Completion, OffersCommandsLayoutsAndFilesOfTheKindEachPlaceTakes)
{
    const struct {
        QStringList line;
        Words offered;
    } cases[] = {
        { { "vexilpad-cli", "" }, { "check", "export", "help", "import", "list", "render" } },
        { { "vexilpad-cli", "-" }, { "--help", "--version" } },
        { { "vexilpad-cli", "ex" }, { "export" } },
        { { "vexilpad-cli", "help", "" }, { "check", "export", "import", "list", "render" } },
        // Charsets in either case, and folders to go into.
        { { "vexilpad-cli", "export", "" }, { "B.CHS", "a.chs", "dir" } },
        { { "vexilpad-cli", "list", "--", "" }, { "B.CHS", "a.chs", "dir" } },
        { { "vexilpad-cli", "export", "a.chs", "--layout", "" },
            { "byte", "byte-code", "code-data", "indexed", "word" } },
        { { "vexilpad-cli", "import", "t.h", "--layout", "" },
            { "byte", "byte-code", "code-data", "indexed", "word" } },
        { { "vexilpad-cli", "export", "a.chs", "--newline", "" }, { "crlf", "lf" } },
        { { "vexilpad-cli", "export", "a.chs", "--attribute", "" }, {} },
        // bash splits "--layout=by" at the "=".
        { { "vexilpad-cli", "export", "a.chs", "--layout", "=", "by" }, { "byte", "byte-code" } },
        { { "vexilpad-cli", "import", "t.h", "--layout", "w" }, { "word" } },
        { { "vexilpad-cli", "export", "a.chs", "-o", "" }, { "d.c", "dir" } },
        { { "vexilpad-cli", "export", "a.chs", "--header", "" }, { "dir", "e.h" } },
        { { "vexilpad-cli", "check", "a.chs", "--assignment", "" }, { "c.sea", "dir" } },
        { { "vexilpad-cli", "render", "a.chs", "-o", "" }, { "dir", "f.svg", "g.png" } },
        { { "vexilpad-cli", "import", "t.h", "-o", "" }, { "B.CHS", "a.chs", "dir" } },
        // A table may have any name; a name or a text has nothing to offer.
        { { "vexilpad-cli", "import", "" },
            { "B.CHS", "a.chs", "c.sea", "d.c", "dir", "e.h", "f.svg", "g.png", "h.txt" } },
        { { "vexilpad-cli", "export", "a.chs", "--name", "" }, {} },
        // An option's value is not the command.
        { { "vexilpad-cli", "--help", "export", "--layout", "word", "a.chs", "--low", "" },
            { "B.CHS", "a.chs", "dir" } },
        { { "vexilpad-cli", "export", "--name", "f", "a.chs", "--he" }, { "--header", "--help" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.join(' ').toStdString());
        EXPECT_EQ(Offered(c.line), c.offered);
    }
}

TEST_F(Completion, OffersTheCommandsAndTheirOptionsAsTheCommandTableHasThem)
{
    Words commands { "help" };
    for (const Command& command : CommandTable())
        commands.emplace_back(command.name);
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(Offered({ "vexilpad-cli", "" }), commands);
    for (const Command& command : CommandTable()) {
        SCOPED_TRACE(std::string(command.name));
        Words options { "--help" };
        for (const OptionSpec& option : command.options)
            options.emplace_back(option.name);
        std::sort(options.begin(), options.end());
        EXPECT_EQ(Offered({ "vexilpad-cli",
                      QString::fromUtf8(command.name.data(), command.name.size()), "-" }),
            options);
    }
}

TEST_F(Completion, IsRegisteredForTheProgram)
{
    const CliResult run = RunTool("bash",
        { "--norc", "--noprofile", "-c", "source \"$1\" && complete -p vexilpad-cli", "bash",
            VEXIL_CLI_COMPLETION },
        Path(""));
    EXPECT_EQ(run.out, "complete -F _vexilpad_cli vexilpad-cli\n");
}

} // namespace
