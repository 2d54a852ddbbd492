// Cross builds for two microcontrollers, with toolchain files as firmware
// projects write them (every find confined to the target's root): the package
// is found through vexilpad-cli on the PATH, CMAKE_PREFIX_PATH or VEXILPAD_CLI,
// examples/firmware and a small consumer build, the table lies in flash, and
// the programs run in an emulator and print the words vexilpad-cli list prints.

#include "CliFiles.h"
#include "RunCli.h"
#include "RunTool.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString CrossData = QStringLiteral(VEXIL_TEST_DATA_DIR "/cross");
const QString Example = QStringLiteral(VEXIL_EXAMPLES_DIR "/firmware");
const QString StrictC = QStringLiteral("-std=c99 -Wall -Wextra -Wpedantic -Werror");
constexpr int BuildLimitMs = 120000;
constexpr int RunLimitMs = 20000;

struct Target {
    const char* name;
    const char* toolchain; // in tests/data/cross
    const char* packages; // Debian's, which scripts/setup installs
    QStringList tools; // the compiler, nm and the emulator
    QStringList emulator; // the emulator and its arguments before the program
    bool printsOnStderr; // simavr prints the UART's lines on standard error
    // Where the table lies: its section in the object file and in the program,
    // and the first address of RAM, which a table in flash lies below.
    const char* objectSection;
    const char* programSection;
    unsigned long ramStart;
};

const Target Targets[] = {
    { "ArmCortexM3", "arm-none-eabi.cmake",
        "gcc-arm-none-eabi, libnewlib-arm-none-eabi and qemu-system-arm",
        { "arm-none-eabi-gcc", "arm-none-eabi-nm", "qemu-system-arm" },
        { "qemu-system-arm", "-M", "mps2-an385", "-nographic", "-monitor", "none", "-serial",
            "none", "-semihosting-config", "enable=on,target=native", "-kernel" },
        false, ".rodata", ".rodata", 0x20000000 },
    // avr-gcc's linker script puts .progmem.data into the program's .text:
    // the flash, read with pgm_read_byte.
    { "AvrAtmega328p", "avr-atmega328p.cmake", "gcc-avr, binutils-avr, avr-libc and simavr",
        { "avr-gcc", "avr-nm", "simavr" }, { "simavr", "-m", "atmega328p", "-f", "16000000" }, true,
        ".progmem.data", ".text", 0x800000 },
};

void PrintTo(const Target& target, std::ostream* out)
{
    *out << target.name;
}

QString ProgramFolder()
{
    return QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).path();
}

// The lines the program printed: simavr writes each line of the UART in
// colour, its line break as a full stop.
std::vector<std::string> Printed(const CliResult& run, bool onStderr)
{
    QString text = QString::fromStdString(onStderr ? run.err : run.out);
    if (onStderr)
        text.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
    std::vector<std::string> lines;
    for (QString line : text.split('\n', Qt::SkipEmptyParts)) {
        if (onStderr && line.endsWith('.'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

class CrossFirmware : public CliTest, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        for (const QString& tool : GetParam().tools) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool.toStdString() << " is not installed: scripts/setup installs "
                             << GetParam().packages;
        }
    }

    // Configures the project in build/NAME for the target; the remaining
    // arguments and the PATH say where the package is.
    CliResult Configure(
        const QString& project, const QString& name, const QStringList& extra, const QString& path)
    {
        return RunTool(QStringLiteral(VEXIL_CMAKE_COMMAND),
            QStringList { "-S", project, "-B", project + "/build/" + name, "-G",
                VEXIL_CMAKE_GENERATOR,
                "-DCMAKE_TOOLCHAIN_FILE=" + CrossData + '/' + GetParam().toolchain }
                + extra,
            project, { { "PATH", path }, { "CFLAGS", StrictC } }, BuildLimitMs);
    }
    CliResult Build(const QString& folder)
    {
        return RunTool(QStringLiteral(VEXIL_CMAKE_COMMAND), { "--build", folder }, folder,
            { { "SOURCE_DATE_EPOCH", "1268670067" } }, BuildLimitMs);
    }
    CliResult Emulate(const QString& program)
    {
        const QStringList emulator = GetParam().emulator;
        return RunTool(emulator.first(), emulator.mid(1) + QStringList { program },
            QFileInfo(program).path(), {}, RunLimitMs);
    }

    // The symbol's section and address in an object file or a program, by the
    // target's nm.
    std::pair<std::string, unsigned long> Placement(const QString& file, const std::string& symbol)
    {
        const CliResult nm = RunTool(GetParam().tools[1], { "-f", "sysv", file }, Path(""));
        EXPECT_EQ(nm.status, 0) << nm.err;
        for (const QString& line : QString::fromStdString(nm.out).split('\n')) {
            const QStringList fields = line.split('|');
            if (fields.size() == 7 && fields[0].trimmed().toStdString() == symbol)
                return { fields[6].trimmed().toStdString(), fields[1].toULong(nullptr, 16) };
        }
        ADD_FAILURE() << symbol << " is not in " << file.toStdString() << '\n' << nm.out;
        return {};
    }
    // The table's symbols lie in flash, in the object file and in the program.
    void ExpectInFlash(const QString& build, const QString& stem, const QString& target,
        const std::vector<std::string>& symbols)
    {
        const QString stemObject
            = build + "/CMakeFiles/" + target + ".dir/vexilpad_charsets/" + target + '/' + stem;
        const QString object = QFileInfo::exists(stemObject + ".c.obj") ? stemObject + ".c.obj"
                                                                        : stemObject + ".c.o";
        for (const std::string& symbol : symbols) {
            SCOPED_TRACE(symbol);
            EXPECT_EQ(Placement(object, symbol).first, GetParam().objectSection);
            const auto [section, address] = Placement(build + '/' + target, symbol);
            EXPECT_EQ(section, GetParam().programSection);
            EXPECT_LT(address, GetParam().ramStart);
        }
    }
};

TEST_P(CrossFirmware, TheExampleFindsThePackageEachWayBuildsWithTheTableInFlashAndRuns)
{
    const QString project = Path("firmware");
    ASSERT_TRUE(QDir().mkpath(project + "/font"));
    for (const char* name :
        { "font/display.chs", "font/board.sea", "font.h", "main.c", "CMakeLists.txt" })
        ASSERT_TRUE(QFile::copy(Example + '/' + name, project + '/' + name)) << name;

    const QString bare = PathWithoutTheProgram();
    const struct {
        const char* way;
        QStringList arguments;
        QString path;
    } ways[] = {
        { "path", {}, ProgramFolder() + ':' + bare },
        { "prefix", { "-DCMAKE_PREFIX_PATH=" + ProgramFolder() }, bare },
        { "variable", { "-DVEXILPAD_CLI=" VEXIL_CLI_PATH }, bare },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const CliResult configure = Configure(project, way.way, way.arguments, way.path);
        ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
    }
    const QString build = project + "/build/path";
    const CliResult built = Build(build);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    ExpectInFlash(build, "display", "firmware", { "font14" });

    // The program of a semihosting target prints what the host's prints.
    if (GetParam().printsOnStderr)
        return;
    const QString host = project + "/build/host";
    const CliResult configureHost = RunTool(QStringLiteral(VEXIL_CMAKE_COMMAND),
        { "-S", project, "-B", host, "-G", VEXIL_CMAKE_GENERATOR,
            "-DVEXILPAD_CLI=" VEXIL_CLI_PATH },
        project, { { "CFLAGS", StrictC } }, BuildLimitMs);
    ASSERT_EQ(configureHost.status, 0) << configureHost.out << configureHost.err;
    ASSERT_EQ(Build(host).status, 0);
    const CliResult expected = RunTool(host + "/firmware", {}, host);
    ASSERT_EQ(expected.out.rfind("95 characters in the font\n'V' 0x3088\n", 0), 0u) << expected.out;
    const CliResult run = Emulate(build + "/firmware");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected.out);
}

TEST_P(CrossFirmware, AConsumersTableLiesInFlashAndPrintsTheWordsThatListPrints)
{
    const QString project = Path("consumer");
    ASSERT_TRUE(QDir().mkpath(project));
    for (const char* name : { "CMakeLists.txt", "main.c" })
        ASSERT_TRUE(QFile::copy(CrossData + "/consumer/" + name, project + '/' + name)) << name;
    const QString charset = project + "/display.chs";
    ASSERT_TRUE(QFile::copy(Example + "/font/display.chs", charset));

    const CliResult configure
        = Configure(project, "cross", {}, ProgramFolder() + ':' + PathWithoutTheProgram());
    ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
    const QString build = project + "/build/cross";
    const CliResult built = Build(build);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    ExpectInFlash(build, "display", "words", { "font14_code", "font14_data" });

    // list's code (without its character) and word, one entry a line.
    const CliResult list = RunTool(QStringLiteral(VEXIL_CLI_PATH), { "list", charset }, project);
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> expected;
    for (const QString& line : QString::fromStdString(list.out).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 3) << line.toStdString();
        expected.push_back((fields[1].left(4) + ' ' + fields[2]).toStdString());
    }
    ASSERT_EQ(expected.size(), 95u);

    const CliResult run = Emulate(build + "/words");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Printed(run, GetParam().printsOnStderr), expected) << run.out << run.err;
}

// The Arduino way: the words as uint16_t in flash by PROGMEM, declared so in
// the header, read from another file with pgm_read_word. PROGMEM is a macro
// of <avr/pgmspace.h>, which every unit reads first (-include).
TEST_P(CrossFirmware, AStdintProgmemTableIsReadFromAnotherFile)
{
    if (std::string(GetParam().name) != "AvrAtmega328p")
        GTEST_SKIP() << "PROGMEM is AVR's";
    const QString charset = Path("display.chs");
    ASSERT_TRUE(QFile::copy(Example + "/font/display.chs", charset));
    const CliResult exported = RunTool(QStringLiteral(VEXIL_CLI_PATH),
        { "export", charset, "-o", Path("font.c"), "--header", Path("font.h"), "--layout", "word",
            "--name", "font", "--stdint", "--attribute", "PROGMEM" },
        Path(""));
    ASSERT_EQ(exported.status, 0) << exported.err;
    WriteBytes(Path("main.c"), R"(#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>
#include "font.h"

static void put(char c)
{
    loop_until_bit_is_set(UCSR0A, UDRE0);
    UDR0 = c;
}

int main(void)
{
    unsigned int i;
    int digit;
    UCSR0B = 1 << TXEN0;
    for (i = 0; i < FONT_COUNT; ++i) {
        const uint16_t word = pgm_read_word(&font[i]);
        put('0');
        put('x');
        for (digit = 3; digit >= 0; --digit)
            put("0123456789ABCDEF"[word >> (4 * digit) & 0xFu]);
        put('\n');
    }
    loop_until_bit_is_set(UCSR0A, TXC0);
    cli();
    sleep_cpu();
    return 0;
}
)");
    const CliResult built = RunTool(GetParam().tools[0],
        StrictC.split(' ')
            + QStringList { "-mmcu=atmega328p", "-Os", "-include", "avr/pgmspace.h", "font.c",
                "main.c", "-o", "words.elf" },
        Path(""), {}, BuildLimitMs);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    const auto [section, address] = Placement(Path("words.elf"), "font");
    EXPECT_EQ(section, ".text");
    EXPECT_LT(address, GetParam().ramStart);

    const CliResult list = RunTool(QStringLiteral(VEXIL_CLI_PATH), { "list", charset }, Path(""));
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> expected;
    for (const QString& line : QString::fromStdString(list.out).split('\n', Qt::SkipEmptyParts))
        expected.push_back(line.split('\t').value(2).toStdString());
    ASSERT_EQ(expected.size(), 95u);
    const CliResult run = Emulate(Path("words.elf"));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(Printed(run, true), expected) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Targets, CrossFirmware, ::testing::ValuesIn(Targets),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
