/*
 * Checks the bytes the charset writer produces and what the readers make of good, broken, long and
 * endless input. One table of cases, with the bytes, the entries left afterwards and the expected
 * error, goes through parsing in memory, reading from disk and a line reader fed in small pieces,
 * so the three ways must agree. Each such read starts on a charset that already holds entries, to
 * show that a failed read replaces them too. The later tests cover an endless source, a sparse
 * file, a missing file, the entry limit, a round trip and saves that fail.
 */
#include "../../FaultyFileOps.h"
#include "../../PieceSource.h"
#include "Errors.h"
#include "TestCharset.h"
#include "TestFiles.h"
#include "file/FileAccess.h"
#include "formats/CharsetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace vexil;
using namespace vexil::test;

namespace {

using Entries = std::vector<TCharEntry>;

const std::string Sig = "VexilCharsetFile_V1.0\r\n";
const std::string Head = Sig + "[START]\r\n";

// A row for a successful read stops after its entries, as the last two fields default to no
// failure and no message. A failing row lists the entries of the lines before the bad one, which
// stay.
struct ReadCase {
    const char* name;
    std::string bytes;
    Entries entries; // what the charset holds afterwards, also after a failure
    Fails fails = Fails::No;
    std::string message = {};
};

// The text has to be passed the way the reader quotes it: trimmed, a NUL written as \x00,
// Windows-1252 turned into UTF-8, and cut after 40 characters with an ellipsis.
std::string Conv(const std::string& text)
{
    return "'" + text + "' is not a valid integer value";
}

// One entry in many spellings: "65, 1", "$41,$1" and "0x141, 0x10001" all come out as this, since
// the code keeps its low 8 bits and the data its low 16.
const TCharEntry A1 { 0x41, 0x0001 };

// Longer than any piece the readers take at once, short enough for reading a
// byte at a time.
constexpr std::size_t LongLine = 100000;
const std::string Ellipsis = "\xE2\x80\xA6";

std::string Repeat(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// The rows fix the order of the checks. The first line must be the signature; then lines are
// passed over, bad ones too, up to [START]; from there empty lines and those beginning with a
// semicolon are skipped and others split at the first comma, until [END]. "[END] " with a blank is
// no end marker, so it counts as an entry without a comma and fails with an empty quoted text.
std::vector<ReadCase> ReadCases()
{
    // Literals are split after an escape when a hex digit follows, because "\xB01" would be read
    // as one longer escape. The row with a NUL inside a number gives its length, since a
    // conversion from const char* would stop at the NUL. Quoted texts are cut by the characters of
    // the input, not by what is shown: a 1 and 39 NULs make 40, though each NUL is written as four
    // characters.
    return {
        // What the writer produces, and the wider forms the reader accepts.
        { "crlf", Head + "0x41, 0x0C37\r\n0x01, 0x0440\r\n[END]\r\n",
            { { 0x41, 0x0C37 }, { 0x01, 0x0440 } } },
        { "lf only", "VexilCharsetFile_V1.0\n[START]\n0x41, 0x0C37\n0x01, 0x0440\n[END]\n",
            { { 0x41, 0x0C37 }, { 0x01, 0x0440 } } },
        { "end marker without line break", Head + "0x41, 0x0001\r\n[END]", { A1 } },
        { "no entries", Head + "[END]\r\n", {} },
        { "number forms and trimming",
            Head + "65, 1\r\n$41,$1\r\n0x41 , 0x0001\r\n\t0x41\t,\t1 \x01\r\n[END]\r\n",
            { A1, A1, A1, A1 } },
        { "low bits kept", Head + "0x141, 0x10001\r\n-1, -1\r\n0xC000FF, 0xFFFFC001\r\n[END]\r\n",
            { A1, { 0xFF, 0xFFFF }, { 0xFF, 0xC001 } } },
        { "duplicates in file order", Head + "0x41, 2\r\n0x20, 0\r\n0x41, 1\r\n[END]\r\n",
            { { 0x41, 2 }, { 0x20, 0 }, { 0x41, 1 } } },
        { "comments", Head + ";note\r\n;0x41, zz\r\n;\r\n0x41, 1\r\n;[END]\r\n[END]\r\n", { A1 } },
        { "empty lines skipped", Head + "\r\n0x41, 1\r\n\n\r\n[END]\r\n", { A1 } },
        { "text before start and after end",
            Sig + "garbage\r\n0x41, zz\r\n[start]\r\n[START]\r\n0x41, 1\r\n[END]\r\nzz, zz\r\n[END",
            { A1 } },
        { "lone CR dropped from the line", Sig + "[STA\rRT]\r\n0x4\r1, 0x0\r001\r\n[END]\r\r\n",
            { A1 } },
        { "very long comment", Head + ";" + std::string(100000, 'x') + "\r\n0x41, 1\r\n[END]\r\n",
            { A1 } },
        { "0x1A inside a line is a byte like others", Head + "0x41, 1\x1A\r\n[END]\r\n", { A1 } },
        // Lines of the written length that are read by the general rule.
        { "written form in lower case", Head + "0x4a, 0x0c3f\r\n0X4A, 0X0C3F\r\n[END]\r\n",
            { { 0x4A, 0x0C3F }, { 0x4A, 0x0C3F } } },
        { "written length, other layout", Head + "0x41,  0x001\r\n  65,      1\r\n[END]\r\n",
            { A1, A1 } },

        // Failures, with what stays in the charset.
        { "empty file", "", {}, Fails::Format, "Wrong file format" },
        { "signature with trailing blank", "VexilCharsetFile_V1.0 \r\n[START]\r\n[END]\r\n", {},
            Fails::Format, "Wrong file format" },
        { "signature after byte-order mark", "\xEF\xBB\xBF" + Head + "[END]\r\n", {}, Fails::Format,
            "Wrong file format" },
        { "signature in other case", "vexilcharsetfile_v1.0\r\n[START]\r\n[END]\r\n", {},
            Fails::Format, "Wrong file format" },
        { "signature on line 2", "\r\n" + Head + "[END]\r\n", {}, Fails::Format,
            "Wrong file format" },
        { "0x1A before the signature", "\x1A" + Head + "[END]\r\n", {}, Fails::Format,
            "Wrong file format" },
        { "signature only", "VexilCharsetFile_V1.0", {}, Fails::Format, "Unexpected end of file" },
        { "start marker in lower case", Sig + "[start]\r\n0x41, 1\r\n[END]\r\n", {}, Fails::Format,
            "Unexpected end of file" },
        { "start marker is the last line", Sig + "[START]", {}, Fails::Format,
            "Unexpected end of file" },
        { "start marker is the last line, with line end", Head, {}, Fails::Format,
            "Unexpected end of file" },
        { "0x1A where the start marker should be", Sig + "\x1A[START]\r\n[END]\r\n", {},
            Fails::Format, "Unexpected end of file" },
        { "two entries, then the end", Head + "0x41, 1\r\n0x42, 2\r\n", { A1, { 0x42, 2 } },
            Fails::Format, "Unexpected end of file" },
        { "0x1A where the end marker should be", Head + "0x41, 1\r\n\x1A[END]\r\n", { A1 },
            Fails::Format, "Unexpected end of file" },
        { "end marker with trailing blank", Head + "0x41, 1\r\n[END] \r\n", { A1 },
            Fails::Conversion, Conv("") },
        { "code without comma", Head + "0x41, 1\r\n0x41\r\n[END]\r\n", { A1 }, Fails::Conversion,
            Conv("") },
        { "blank before the semicolon", Head + " ;note\r\n[END]\r\n", {}, Fails::Conversion,
            Conv("") },
        { "note after the data", Head + "0x41, 0x0001 ;note\r\n[END]\r\n", {}, Fails::Conversion,
            Conv("0x0001 ;note") },
        { "bad code after a good line", Head + "0x41, 1\r\nzz, 1\r\n0x43, 3\r\n[END]\r\n", { A1 },
            Fails::Conversion, Conv("zz") },
        { "further commas belong to the data", Head + "0x41,1,2\r\n[END]\r\n", {},
            Fails::Conversion, Conv("1,2") },
        { "comma only", Head + ",\r\n[END]\r\n", {}, Fails::Conversion, Conv("") },
        { "empty data", Head + "0x41,\t\r\n[END]\r\n", {}, Fails::Conversion, Conv("") },
        { "bad digit in a written code", Head + "0x41, 0x0001\r\n0x4G, 0x0001\r\n[END]\r\n", { A1 },
            Fails::Conversion, Conv("0x4G") },
        { "bad digit in a written word", Head + "0x41, 0x000G\r\n[END]\r\n", {}, Fails::Conversion,
            Conv("0x000G") },
        { "sign in a written word", Head + "0x41, 0x-001\r\n[END]\r\n", {}, Fails::Conversion,
            Conv("0x-001") },
        { "message quotes the trimmed text", Head + "  1 2 ,3\r\n[END]\r\n", {}, Fails::Conversion,
            Conv("1 2") },

        // Long lines: read with bounded memory, with the results of short ones.
        { "long line before the start marker",
            Sig + "[START]" + std::string(LongLine, 'x') + "\r\n[START]\r\n0x41, 1\r\n[END]\r\n",
            { A1 } },
        { "blanks and NULs before the numbers",
            Head + std::string(LongLine, ' ') + "65," + std::string(LongLine, '\0')
                + "1\r\n[END]\r\n",
            { A1 } },
        { "controls after the numbers",
            Head + "65" + std::string(LongLine, '\t') + ", 1" + std::string(LongLine, '\0')
                + "\r\n[END]\r\n",
            { A1 } },
        { "hex with many leading zeros",
            Head + "0x" + std::string(LongLine, '0') + "41, $" + std::string(LongLine, '0')
                + "1\r\n[END]\r\n",
            { A1 } },
        { "NUL comment line", Head + ";" + std::string(LongLine, '\0') + "\r\n0x41, 1\r\n[END]\r\n",
            { A1 } },
        { "long line that begins as the end marker",
            Head + "0x41, 1\r\n[END]" + std::string(LongLine, ' ') + "\r\n[END]\r\n", { A1 },
            Fails::Conversion, Conv("") },
        { "long bad code quoted in part", Head + std::string(LongLine, '9') + ", 1\r\n[END]\r\n",
            {}, Fails::Conversion, Conv(std::string(40, '9') + Ellipsis) },
        { "inner controls end the trimmed text",
            Head + "0x41, 1" + std::string(LongLine, '\0') + "x\r\n[END]\r\n", {},
            Fails::Conversion, Conv("1" + Repeat("\\x00", 39) + Ellipsis) },
        { "NUL inside a number",
            Head
                + std::string("0x4\0"
                              "1, 1\r\n[END]\r\n",
                    16),
            {}, Fails::Conversion, Conv("0x4\\x001") },
        { "Windows-1252 in a number",
            Head
                + "0x41, \xB0"
                  "1\r\n[END]\r\n",
            {}, Fails::Conversion,
            Conv("\xC2\xB0"
                 "1") },
        { "long first line",
            "VexilCharsetFile_V1.0" + std::string(LongLine, ' ') + "\r\n[START]\r\n[END]\r\n", {},
            Fails::Format, "Wrong file format" },
    };
}

// Runs one read through the given call and checks entries and error.
template <typename Read> void CheckRead(const ReadCase& c, Read read)
{
    SCOPED_TRACE(c.name);
    // A previous charset: the read replaces it in every case.
    Charset charset = MakeCharset({ { 0x99, 0x9999 }, { 0x98, 0x9898 } });
    ExpectOutcome(c.fails, c.message, [&] { read(charset); });
    // Compared after a failure as well: in "bad code after a good line" the entry before zz is
    // kept, and the 0x43 line after it is not reached.
    EXPECT_EQ(charset.entries(), c.entries);
}

} // namespace

TEST(CharsetFile, WriterBytes)
{
    const std::string single = Sig + "[START]\r\n0x41, 0x0C37\r\n[END]\r\n";
    EXPECT_EQ(FormatCharsetFile(MakeCharset({ { 0x41, 0x0C37 } })), single);
    // 23 bytes of signature line, 9 of start marker, 14 for the entry and 7 for the end marker.
    EXPECT_EQ(single.size(), 53u);

    // An empty charset still gets its three lines, 23 + 9 + 7 = 39 bytes.
    EXPECT_EQ(FormatCharsetFile(Charset {}), "VexilCharsetFile_V1.0\r\n[START]\r\n[END]\r\n");
    EXPECT_EQ(FormatCharsetFile(Charset {}).size(), 39u);

    // Numbers are padded with zeros and written in upper case, so an entry takes 14 bytes whatever
    // its values; data bits 14 and 15 are kept.
    const Charset wide = MakeCharset({ { 0x00, 0x0000 }, { 0xFF, 0xC000 }, { 0x0A, 0xABCD } });
    EXPECT_EQ(FormatCharsetFile(wide),
        Head + "0x00, 0x0000\r\n0xFF, 0xC000\r\n0x0A, 0xABCD\r\n[END]\r\n");
    EXPECT_EQ(FormatCharsetFile(wide).size(), 39u + 14u * 3);
}

TEST(CharsetFile, ParseCases)
{
    for (const ReadCase& c : ReadCases())
        CheckRead(c, [&](Charset& charset) { ParseCharsetFile(c.bytes, charset); });
}

TEST(CharsetFile, ReadFileCases)
{
    TempDir dir;
    for (const ReadCase& c : ReadCases()) {
        // One path serves all rows, so each write has to replace the whole earlier file: the empty
        // row follows longer ones, and a leftover tail would change its result.
        const auto path = dir / "case.chs";
        WriteBytes(path, c.bytes);
        CheckRead(c, [&](Charset& charset) { ReadCharsetFile(path, charset); });
    }
}

TEST(CharsetFile, ReadInPiecesCases)
{
    // No cut may change an entry or a message. A piece of 1 puts a cut between any two bytes, CR
    // and LF included; a piece of 13 moves it by one byte from one 14-byte entry line to the next.
    for (const std::size_t piece : { 1, 2, 3, 5, 13, 64 }) {
        // Reader buffers smaller than, larger than and equal to the piece; neither size may be
        // taken for granted.
        for (const std::size_t buffer : { std::size_t { 1 }, std::size_t { 7 }, piece }) {
            SCOPED_TRACE("piece " + std::to_string(piece) + ", buffer " + std::to_string(buffer));
            for (const ReadCase& c : ReadCases()) {
                CheckRead(c, [&](Charset& charset) {
                    PieceSource source(c.bytes, piece);
                    LineReader reader(source, buffer);
                    ReadCharset(reader, c.bytes.size(), charset);
                });
            }
        }
    }
}

namespace {

// Bytes without end after a beginning, as from /dev/zero or a pipe; refuses to
// go on beyond a megabyte, so that a reader that does not stop fails.
class EndlessSource : public ByteSource {
public:
    EndlessSource(std::string beginning, char fill)
        : m_beginning(std::move(beginning))
        , m_fill(fill)
    {
    }
    // Fills each request completely, so the reader meets no short read and no end; only the limit
    // below stops it.
    std::size_t read(char* buffer, std::size_t size) override
    {
        // Tested before filling, so the last permitted call may go past 1048576 bytes by its own
        // size; the next one throws.
        if (m_read > (1u << 20))
            throw std::runtime_error("read on without end");
        // m_read runs on across calls and is also the position in the beginning. With "Vexil" and
        // fill x, bytes 0 to 4 come from the text and byte 5 onwards is x.
        for (std::size_t i = 0; i < size; ++i, ++m_read)
            buffer[i] = m_read < m_beginning.size() ? m_beginning[m_read] : m_fill;
        return size;
    }
    std::size_t bytesRead() const { return m_read; }

private:
    std::string m_beginning;
    char m_fill;
    std::size_t m_read = 0;
};

} // namespace

// The four beginnings: no signature at all, blanks after the full one, CRs after it, and a wrong
// sixth byte.
TEST(CharsetFile, AFirstLineThatCannotBeTheSignatureEndsTheReadAtOnce)
{
    const std::pair<std::string, char> cases[] = { { "", '\0' }, { "VexilCharsetFile_V1.0", ' ' },
        { "VexilCharsetFile_V1.0", '\r' }, { "Vexil", 'x' } };
    for (const auto& [beginning, fill] : cases) {
        SCOPED_TRACE(beginning + " then byte " + std::to_string(fill));
        EndlessSource source(beginning, fill);
        LineReader reader(source);
        Charset charset;
        if (fill == '\r') {
            // CRs are left out of lines, so this line may still be the signature:
            // it is read on, piece by piece, without being kept.
            try {
                ReadCharset(reader, 0, charset);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "read on without end");
            }
            continue;
        }
        try {
            ReadCharset(reader, 0, charset);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), "Wrong file format");
        }
        // Leaves room for read-ahead, but the verdict must come within 65536 bytes, a sixteenth of
        // the source's own limit.
        EXPECT_LE(source.bytesRead(), std::size_t { 1 } << 16);
    }
}

TEST(CharsetFile, EndlessAndSparseFiles)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no endless device, and makes no sparse file by growing one";
#endif
    Charset charset;
    try {
        // NULs without a line end can never become the signature, so the read has to fail within a
        // bounded part of the first line.
        ReadCharsetFile("/dev/zero", charset);
        ADD_FAILURE() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "Wrong file format");
    }

    // A file far larger than its entries: its size may not decide the memory.
    TempDir dir;
    const auto path = dir / "sparse.chs";
    WriteBytes(path, Head + "0x41, 0x0001\r\n0x42, 0x0002\r\n[END]\r\n");
    // Growing the file adds zeros, which a file system with sparse files does not store. The read
    // ends at [END] and never gets to them, but a buffer sized by the file's length would take 200
    // GB.
    std::filesystem::resize_file(path, std::uintmax_t { 200'000'000'000 });
    ReadCharsetFile(path, charset);
    EXPECT_EQ(charset.entries(), (Entries { A1, { 0x42, 0x0002 } }));
}

TEST(CharsetFile, ReadingAMissingFileEmptiesTheCharsetAndNamesTheFile)
{
    TempDir dir;
    const auto path = dir / "missing.chs";
    Charset charset = MakeCharset({ A1 });
    ExpectMissingFileError(path, [&] { ReadCharsetFile(path, charset); });
    EXPECT_TRUE(charset.empty());
}

// A file of one entry more than the limit fails with the limit's message and
// keeps the entries read, as any failed read does.
TEST(CharsetFile, ReadingStopsAtTheEntryLimit)
{
    TempDir dir;
    std::string bytes = std::string(CharsetSignature) + "\r\n[START]\r\n";
    // 14 bytes for each line, the surplus one included, and 7 for the end marker: about 235
    // million bytes, reserved once so that the appends need not move the text.
    bytes.reserve(bytes.size() + 14 * (Charset::MaxEntries + 1) + 7);
    for (std::size_t i = 0; i < Charset::MaxEntries; ++i)
        bytes += "0x41, 0x0C37\r\n";
    // The surplus entry differs from the others, so the last entry checked below shows whether it
    // was stored.
    bytes += "0x42, 0x0001\r\n[END]\r\n";
    WriteBytes(dir / "over.chs", bytes);
    bytes = std::string();

    Charset charset = MakeCharset({});
    try {
        ReadCharsetFile(dir / "over.chs", charset);
        ADD_FAILURE() << "read past the limit";
    } catch (const VexilError& error) {
        EXPECT_EQ(std::string(error.what()), "Too many entries: a charset holds at most 16777216");
    }
    // Has to end the test on failure, since the next line reads the entry at MaxEntries - 1.
    ASSERT_EQ(charset.size(), Charset::MaxEntries);
    EXPECT_EQ(charset[Charset::MaxEntries - 1], (TCharEntry { 0x41, 0x0C37 }));
}

TEST(CharsetFile, RoundTripKeepsOrderAndDuplicates)
{
    TempDir dir;
    const auto path = dir / "round.chs";
    // Code 0x41 comes three times, twice with the same data, so sorting or dropping duplicates
    // would show.
    const Entries entries = { { 0x41, 0x0C37 }, { 0x00, 0xFFFF }, { 0x41, 0x8001 },
        { 0xFF, 0x0000 }, { 0x41, 0x0C37 } };
    Charset charset = MakeCharset(entries);
    WriteCharsetFile(path, charset);
    EXPECT_EQ(charset.entries(), entries);
    // The file holds the same bytes as the text made in memory, 39 + 14 * 5 = 109 of them.
    EXPECT_EQ(ReadBytes(path), FormatCharsetFile(charset));
    EXPECT_EQ(ReadBytes(path).size(), 39u + 14u * entries.size());

    Charset back = MakeCharset({ { 0x99, 0x9999 } });
    ReadCharsetFile(path, back);
    EXPECT_EQ(back.entries(), entries);
}

// Each failed save must raise IoError, leave what stood at the target and drop its temporary file.
TEST(CharsetFile, AFailedSaveKeepsTheOldFile)
{
    TempDir dir;
    Charset charset = MakeCharset({ A1 });

    // A folder that does not exist (its message is the file layer's, tested there).
    const auto nowhere = dir / "no-such-folder" / "a.chs";
    EXPECT_THROW(WriteCharsetFile(nowhere, charset), IoError);

    // An existing file whose temporary companion cannot be made.
    const auto existing = dir / "a.chs";
    const std::string oldBytes = Head + "0x42, 0x0002\r\n[END]\r\n";
    WriteBytes(existing, oldBytes);
    FaultyFileOps refusing;
    refusing.failCall("create", 1, SystemError::AccessDenied);
    EXPECT_THROW(WriteCharsetFile(existing, charset, refusing), IoError);
    EXPECT_EQ(ReadBytes(existing), oldBytes);
    // Just a.chs: nothing temporary is left beside it.
    EXPECT_EQ(dir.list().size(), 1u);

    // A target that is a folder cannot be replaced.
    std::filesystem::create_directory(dir / "folder.chs");
    EXPECT_THROW(WriteCharsetFile(dir / "folder.chs", charset), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.chs"));
    EXPECT_EQ(dir.list().size(), 2u);
}
