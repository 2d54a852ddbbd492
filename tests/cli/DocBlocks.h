#pragma once

// The manual's command blocks, for the tests that run them. Every shell block of
// README.md and docs/*.md is listed below with the test that runs it; a test
// asks for its own blocks by its name, and a test of its own checks that no
// shell block is left out and that each listed test exists.

#include "CliFiles.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct DocBlock {
    std::string file; // from the top of the checkout: "docs/firmware.md"
    std::string language; // the word after the opening fence, "" when none
    std::string text; // its lines, the fence's indentation taken off
    int line = 0; // of the opening fence, from 1
};

// A block of a listed file whose first line begins with `first` is run by `test`.
struct DocumentedCommand {
    const char* file;
    const char* first;
    const char* test;
};

inline constexpr DocumentedCommand DocumentedCommands[] = {
    { "README.md", "scripts/run ", "RunScript.TheFrontPagesCommandsAreTheScripts" },
    { "docs/building.md", "cmake --preset dev",
        "DocCommands.TheBuildAndInstallLinesNamePresetsAndFilesThatExist" },
    { "docs/building.md", "# Either: install from the build folder",
        "DocCommands.TheBuildAndInstallLinesNamePresetsAndFilesThatExist" },
    { "docs/HACKING.md", "cmake --preset dev",
        "DocCommands.TheBuildAndInstallLinesNamePresetsAndFilesThatExist" },
    { "docs/building.md", "xargs -d", "DocCommands.TheUninstallLinesRemoveWhatTheInstallPut" },
    { "docs/command-line.md", "vexilpad-cli list font.chs",
        "DocCommands.TheCommandLineTourRunsAndGivesTheCharsetBack" },
    { "docs/command-line.md", "cd examples/import",
        "DocCommands.TheImportExampleRunsAndTheEditorOpensItsCharset" },
    { "docs/file-formats.md", "SOURCE_DATE_EPOCH=1268670067 vexilpad-cli export two.chs",
        "DocCommands.TheLayoutExamplesAreWhatExportWrites" },
    { "docs/firmware.md",
        "export PATH=", "DocCommands.ThePathLinesFindTheProgramAndItsCompletion" },
    { "docs/firmware.md", "cd examples/firmware",
        "FirmwareExample.TheManualsLinesRunAfterScriptsRunsBuildAlone" },
    // The example's script, shown as it is: the firmware tests run that file.
    { "docs/firmware.md", "#!/bin/sh", "FirmwareExampleDocs.TheRecipesAreTheExamplesFiles" },
};

// The languages of a fence that hold commands for a shell.
inline bool IsShellLanguage(std::string_view language)
{
    for (std::string_view shell : { "sh", "bash", "shell", "console", "zsh", "shell-session" }) {
        if (language == shell)
            return true;
    }
    return false;
}

// README.md and every docs/*.md, from the top of the checkout.
inline std::vector<std::string> ManualFiles()
{
    std::vector<std::string> files { "README.md" };
    const QDir docs(QStringLiteral(VEXIL_SOURCE_DIR "/docs"));
    for (const QString& name : docs.entryList({ "*.md" }, QDir::Files, QDir::Name))
        files.push_back("docs/" + name.toStdString());
    return files;
}

inline std::string ManualText(const std::string& file)
{
    return ReadBytes(QStringLiteral(VEXIL_SOURCE_DIR "/") + QString::fromStdString(file));
}

// The fenced blocks of a Markdown text, in order; a fence may be indented, as
// in a list item, and its lines lose that indentation.
inline std::vector<DocBlock> FencedBlocks(const std::string& file, const std::string& markdown)
{
    std::vector<DocBlock> blocks;
    std::istringstream lines(markdown);
    std::string line;
    int number = 0;
    DocBlock* open = nullptr;
    std::size_t indent = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t start = line.find_first_not_of(' ');
        const bool fence = start != std::string::npos && line.compare(start, 3, "```") == 0;
        if (open == nullptr) {
            if (fence) {
                blocks.push_back({ file, line.substr(start + 3), {}, number });
                open = &blocks.back();
                indent = start;
            }
        } else if (fence && line.find_first_not_of('`', start) == std::string::npos) {
            open = nullptr;
        } else {
            open->text
                += (line.compare(0, indent, std::string(indent, ' ')) == 0 ? line.substr(indent)
                                                                           : line)
                + '\n';
        }
    }
    return blocks;
}

inline bool Matches(const DocBlock& block, const DocumentedCommand& command)
{
    return block.file == command.file && IsShellLanguage(block.language)
        && block.text.rfind(command.first, 0) == 0;
}

// The shell blocks that the running test is listed for, in the order of the
// list and of their files.
inline std::vector<DocBlock> BlocksOfThisTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + '.' + info->name();
    std::vector<DocBlock> mine;
    for (const DocumentedCommand& command : DocumentedCommands) {
        if (name != command.test)
            continue;
        for (const DocBlock& block : FencedBlocks(command.file, ManualText(command.file))) {
            if (Matches(block, command))
                mine.push_back(block);
        }
    }
    return mine;
}

// The one shell block listed for the running test.
inline std::string TheBlockOfThisTest()
{
    const std::vector<DocBlock> mine = BlocksOfThisTest();
    EXPECT_EQ(mine.size(), 1u);
    return mine.empty() ? std::string() : mine.front().text;
}
