// The caps that keep a read bounded, the progress callback, and the memory an
// endless input takes.

#include "Errors.h"
#include "PreprocessorTestFiles.h"
#include "cimport/Preprocessor.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// The sanitizer's shadow memory and quarantine take their own share.
#if defined(__SANITIZE_ADDRESS__)
constexpr long PeakKiB = 400 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The __has_feature call sits in its own nested #if because a preprocessor without that operator
// could not parse it, even behind a defined() test in the same condition.
constexpr long PeakKiB = 400 * 1024;
#else
constexpr long PeakKiB = 100 * 1024;
#endif
#else
constexpr long PeakKiB = 100 * 1024;
#endif

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace vexil;
using namespace vexil::cimport;
using namespace vexil::test;

namespace {

// A source that never ends: start, then item(n) for n = 0, 1, 2, ...
class Generated : public ByteSource {
public:
    Generated(std::string start, std::function<std::string(std::uint64_t)> item)
        : m_pending(std::move(start))
        , m_item(std::move(item))
    {
    }
    // Fills the whole buffer each time and never reports an end, so a reader stops only by
    // throwing. An item that returned an empty string would keep the loop from finishing.
    std::size_t read(char* buffer, std::size_t size) override
    {
        while (m_pending.size() - m_at < size) {
            m_pending.erase(0, m_at);
            m_at = 0;
            m_pending += m_item(m_count++);
        }
        std::copy_n(m_pending.data() + m_at, size, buffer);
        m_at += size;
        m_read += size;
        return size;
    }
    std::uint64_t bytesRead() const { return m_read; }

private:
    std::string m_pending;
    std::size_t m_at = 0;
    std::function<std::string(std::uint64_t)> m_item;
    std::uint64_t m_count = 0;
    std::uint64_t m_read = 0;
};

// The message of the FormatError that reading all of source ends with.
std::string ErrorOf(ByteSource& source, PreprocessorSettings settings = {},
    const std::filesystem::path& path = "font.c", VexilError* where = nullptr)
{
    // The preprocessor is built inside the try block, so a FormatError from its constructor counts
    // as well. Exceptions of unrelated types pass through to the test.
    try {
        Preprocessor preprocessor(source, path.filename().string(), path, std::move(settings));
        // Tokens are dropped as they come, so nothing here grows with the length of the input.
        while (preprocessor.next().kind != TokenKind::End) { }
    } catch (const FormatError& error) {
        // The assignment keeps just the VexilError part, which has the file, line and column that
        // the tests look at.
        if (where)
            *where = error;
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(PreprocessorCaps, EachCapEndsTheReadAtOnce)
{
    struct Case {
        const char* name;
        std::string start;
        std::function<std::string(std::uint64_t)> item;
        std::function<void(PreprocessorLimits&)> limit;
        std::string message;
    };
    // Cases with an empty limit function pin the default caps by the numbers in their messages.
    // The others lower a cap so that the read ends sooner; 1 << 20 is the 1048576 of the comment
    // case.
    const Case cases[] = {
        { "new macros", "",
            [](std::uint64_t n) { return "#define M" + std::to_string(n) + " 1\n"; },
            [](PreprocessorLimits&) {}, "Too many macro names: a read holds at most 100000" },
        { "one endless #define", "#define A \\\n", [](std::uint64_t) { return "1 + \\\n"; },
            [](PreprocessorLimits&) {},
            "Too many tokens in macro bodies: a read holds at most 500000" },
        { "an endless macro call", "#define F(x) x\nF(", [](std::uint64_t) { return "1 + "; },
            [](PreprocessorLimits& l) { l.macroTokens = 10'000; },
            "Too many tokens in the arguments of 'F': a macro call holds at most 10000" },
        { "an endless comment", "/*", [](std::uint64_t) { return "comment "; },
            [](PreprocessorLimits& l) { l.sourceBytes = 1 << 20; },
            "The file is too large: a read takes at most 1048576 bytes of it" },
        { "conditionals", "", [](std::uint64_t) { return "#if 1\n"; }, [](PreprocessorLimits&) {},
            "Conditionals nested too deeply: a read nests at most 200" },
        { "an endless directive line", "#if 1 \\\n", [](std::uint64_t) { return "+ 1 \\\n"; },
            [](PreprocessorLimits& l) { l.macroTokens = 10'000; },
            "Too many tokens on a line: a directive holds at most 10000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Source and settings are made anew for each case, so a lowered cap does not carry over
        // into the next one.
        Generated source(c.start, c.item);
        PreprocessorSettings settings;
        c.limit(settings.limits);
        VexilError where("");
        EXPECT_EQ(ErrorOf(source, settings, "font.c", &where), c.message);
        EXPECT_GT(where.line, 0u);
        EXPECT_GT(where.column, 0u);
    }
}

TEST(PreprocessorCaps, AnExponentialMacroEndsAtTheExpansionCap)
{
    // Each macro names the one before it twice, so A1 gives 2 tokens, A2 gives 4 and A40 would
    // give 2^40. The cap of a million is passed at about the twentieth doubling.
    std::string text = "#define A0 x\n";
    for (int i = 1; i <= 40; ++i)
        text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A"
            + std::to_string(i - 1) + "\n";
    text += "#define F(x) x x\n\n  A40 ";
    PreprocessorSettings settings;
    settings.limits.expansionTokens = 1'000'000;
    try {
        Preprocessed(text, settings);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
        EXPECT_EQ(std::string(error.what()),
            "Too many tokens from macro expansions: a read makes at most 1000000");
        EXPECT_EQ(error.line, 44u);
        EXPECT_EQ(error.column, 3u);
    }
    // Function-like ones too.
    std::string nested = "#define F(x) x x\n";
    // Builds F(F(...1...)) 30 deep. Each level doubles its argument, which would make 2^30 tokens
    // under the same cap of a million.
    for (int i = 0; i < 30; ++i)
        nested += "F(";
    nested += "1" + std::string(30, ')');
    EXPECT_THROW(Preprocessed(nested, settings), FormatError);
}

TEST(PreprocessorCaps, IncludesAndHeaders)
{
    const std::filesystem::path folder = TempFolder("caps");
    WriteFile(folder / "self.h", "\n#include \"self.h\"\n");
    WriteFile(folder / "big.h", "#define BIG\n" + std::string(5000, ' ') + "x\n");
    {
        PieceSource source("#include \"self.h\"\n", 4);
        VexilError where("");
        // font.c is not written to the folder: its text comes from the source, and the path tells
        // where a quoted include is looked up.
        EXPECT_EQ(ErrorOf(source, {}, folder / "font.c", &where),
            "Includes nested too deeply: a read nests at most 200");
        EXPECT_EQ(where.file, DisplayPath(folder / "self.h"));
        EXPECT_EQ(where.line, 2u);
    }
    {
        PieceSource source("#include \"big.h\"\n", 4);
        PreprocessorSettings settings;
        settings.limits.headerBytes = 1000;
        EXPECT_EQ(ErrorOf(source, settings, folder / "font.c"),
            "Too many bytes in headers: a read takes at most 1000 from included files");
    }
    // The checks above are EXPECTs, which do not return, so the folder is removed after a failed
    // one too.
    std::filesystem::remove_all(folder);
}

TEST(PreprocessorCaps, ProgressAtLeastEvery64KiB)
{
    const std::string text(1 << 20, ' ');
    std::vector<std::uint64_t> calls;
    PreprocessorSettings settings;
    settings.progress = [&](std::uint64_t bytes) {
        calls.push_back(bytes);
        return true;
    };
    EXPECT_TRUE(Preprocessed(text + "x", settings, "font.c", 1 << 20).size() == 1);
    // Has to be an ASSERT, since back() on an empty vector below is undefined.
    ASSERT_FALSE(calls.empty());
    std::uint64_t previous = 0;
    for (const std::uint64_t bytes : calls) {
        // The subtraction is unsigned, so a count that went backwards would wrap to a huge value
        // and fail here too. Steps of at most 65536 bytes need 17 calls or more to reach the
        // 1048577 bytes.
        EXPECT_LE(bytes - previous, 64u << 10);
        previous = bytes;
    }
    EXPECT_EQ(calls.back(), text.size() + 1);
    // False stops the read.
    std::size_t count = 0;
    settings.progress = [&](std::uint64_t) { return ++count < 3; };
    EXPECT_THROW(Preprocessed(text, settings, "font.c", 1 << 20), ImportCancelled);
    // The callback returns true twice and false the third time. A count still at 3 shows that it
    // was not called again after refusing.
    EXPECT_EQ(count, 3u);
}

#ifndef _WIN32
// A line of /proc/self/status in KiB: "VmRSS", "VmHWM".
long StatusKiB(const std::string& field)
{
    // A line looks like "VmRSS:     1234 kB"; stol skips the blanks after the colon and stops
    // before the unit. The result is -1 when the file or the field is not there.
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

TEST(PreprocessorCaps, EndlessDefinesStayUnder100MB)
{
    // In a child, so that its peak is its own: what it grows by over what
    // it shares with this process.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        const long start = StatusKiB("VmRSS");
        Generated source("", [](std::uint64_t n) {
            return "#define SEGMENT_NAME_NUMBER_" + std::to_string(n) + " 0x40\n";
        });
        const std::string message = ErrorOf(source);
        const long grown = StatusKiB("VmHWM") - start;
        if (write(report[1], &grown, sizeof grown) != sizeof grown)
            _exit(2);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be printed twice. The child reports by exit code because a failed
        // EXPECT would be recorded in its own copy of the test: 0 is the right message, 1 another
        // one, 2 a failed write to the pipe.
        _exit(message == "Too many macro names: a read holds at most 100000" ? 0 : 1);
    }
    // While the parent held this end open, read would wait forever for a child that died without
    // writing; with it closed, read returns 0.
    close(report[1]);
    long grown = -1;
    const bool reported = read(report[0], &grown, sizeof grown) == sizeof grown;
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal fails here, before its missing report is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(reported);
    // If neither field could be read, both would be -1 and the difference 0, which must not pass
    // as a small growth.
    EXPECT_GT(grown, 0);
    EXPECT_LT(grown, PeakKiB);
    RecordProperty("grown_kib", static_cast<int>(grown));
}
#endif
