// The command line's output layer: what goes to a file or pipe as bytes, what
// a console gets as characters, and the cause a failed write names.

#include "SystemIo.h"
#include "file/FileAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

using sysio::Output;
using sysio::OutputKind;

namespace {

// "0xA7 (§)" as list prints it, and a line of the C source in Windows-1252.
const std::string ListLine = "5\t0xA7 (\xC2\xA7)\t0x0477\n";
const std::string SourceBytes = "  0xA7, /* \xA7 */\r\n";

class TempFile {
public:
    TempFile()
        : m_path(std::filesystem::temp_directory_path()
            / ("vexil-io-" + std::to_string(std::random_device {}()) + ".txt"))
    {
#ifdef _WIN32
        m_fd = ::_wopen(m_path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, 0600);
#else
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
#endif
    }
    ~TempFile()
    {
        close();
        std::filesystem::remove(m_path);
    }
    int fd() const
    {
        return m_fd;
    }
    std::string bytes()
    {
        close();
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    void close()
    {
        if (m_fd >= 0)
#ifdef _WIN32
            ::_close(m_fd);
#else
            ::close(m_fd);
#endif
        m_fd = -1;
    }
    std::filesystem::path m_path;
    int m_fd = -1;
};

TEST(OutputLayer, AFileGetsTextAndBytesAsTheyAre)
{
    TempFile file;
    ASSERT_GE(file.fd(), 0);
    const Output output(file.fd());
    EXPECT_FALSE(output.console());
    EXPECT_EQ(output.write(ListLine, OutputKind::Text), 0);
    EXPECT_EQ(output.write(SourceBytes, OutputKind::Bytes), 0);
    EXPECT_EQ(file.bytes(), ListLine + SourceBytes);
}

// The reading end gone: the system's own words for it, not the C runtime's
// "Invalid argument".
TEST(OutputLayer, AClosedPipeIsNamedAsSuch)
{
#ifdef _WIN32
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
    ::CloseHandle(reader);
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY);
    ASSERT_GE(fd, 0);
    const int expected = ERROR_NO_DATA;
#else
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const int fd = ends[1];
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const int expected = EPIPE;
#endif
    const Output output(fd);
    EXPECT_FALSE(output.console());
    const int error = output.write(ListLine, OutputKind::Text);
    EXPECT_EQ(error, expected) << vexil::SystemErrorText(error);
    EXPECT_NE(vexil::SystemErrorText(error), "Invalid argument");
#ifdef _WIN32
    ::_close(fd);
#else
    std::signal(SIGPIPE, previous);
    ::close(fd);
#endif
}

#ifdef _WIN32

TEST(OutputLayer, ADeviceIsNoConsole)
{
    const int null = ::_wopen(L"NUL", _O_WRONLY | _O_BINARY);
    ASSERT_GE(null, 0);
    EXPECT_FALSE(Output(null).console());
    EXPECT_EQ(Output(null).write(ListLine, OutputKind::Text), 0);
    ::_close(null);
}

// Where the system offers one: not Wine without a terminal.
TEST(OutputLayer, AConsoleIsOne)
{
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no console to open";
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(Output(fd).console());
    ::_close(fd);
}

// A console that records the characters it is given, at most `most` at once,
// and the bytes written past it.
class RecordingConsole : public Output {
public:
    explicit RecordingConsole(std::size_t most = 1 << 20)
        : Output(-1, true)
        , m_most(most)
    {
    }
    mutable std::wstring characters;
    mutable std::string bytes;
    mutable std::size_t calls = 0;
    mutable bool splitPair = false; // a piece offered ended inside a pair

protected:
    int writeBytes(const char* data, std::size_t size, std::size_t& written) const override
    {
        bytes.append(data, size);
        written = size;
        return 0;
    }
    int writeCharacters(const wchar_t* text, std::size_t size, std::size_t& written) const override
    {
        ++calls;
        if (size > 0 && text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
            splitPair = true;
        written = std::min(size, m_most);
        characters.append(text, written);
        return 0;
    }

private:
    std::size_t m_most;
};

TEST(OutputLayer, TextOnAConsoleGoesAsCharacters)
{
    const struct {
        const char* name;
        std::string utf8;
        std::wstring shown;
    } cases[] = {
        { "list line", ListLine, L"5\t0xA7 (\u00A7)\t0x0477\n" },
        { "outside the BMP", "\xE2\x82\xAC \xF0\x9D\x84\x9E", L"\u20AC \U0001D11E" },
        { "no UTF-8", "a\xA7z", L"a\uFFFDz" },
        { "cut sequence", "x\xE2\x82", L"x\uFFFD" },
        { "empty", "", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordingConsole console;
        EXPECT_EQ(console.write(c.utf8, OutputKind::Text), 0);
        EXPECT_EQ(console.characters, c.shown);
        EXPECT_TRUE(console.bytes.empty());
    }
}

TEST(OutputLayer, BytesOnAConsoleStayBytes)
{
    const RecordingConsole console;
    EXPECT_EQ(console.write(SourceBytes, OutputKind::Bytes), 0);
    EXPECT_EQ(console.bytes, SourceBytes);
    EXPECT_TRUE(console.characters.empty());
}

// A long text in pieces, however few characters the console takes at once,
// without cutting a surrogate pair in two.
TEST(OutputLayer, LongTextReachesTheConsoleWhole)
{
    std::string utf8;
    std::wstring shown;
    for (int i = 0; i < 20000; ++i) {
        utf8 += i % 3 ? "\xF0\x9D\x84\x9E" : "a";
        shown += i % 3 ? L"\U0001D11E" : L"a";
    }
    for (std::size_t most : { std::size_t { 1 } << 20, std::size_t { 7 } }) {
        SCOPED_TRACE(most);
        const RecordingConsole console(most);
        EXPECT_EQ(console.write(utf8, OutputKind::Text), 0);
        EXPECT_EQ(console.characters, shown);
        EXPECT_GT(console.calls, 1u);
        EXPECT_FALSE(console.splitPair);
    }
}

#endif

} // namespace
