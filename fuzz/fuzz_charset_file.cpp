// Fuzz target for the charset file reader. Reading the bytes in small pieces, as
// files are read, must give the same entries and the same error as reading them
// at once. A file that was read completely must
// survive a round trip: written and read again it gives the same entries, and
// writing those gives the same bytes. Comments, blank lines, text outside the
// markers, other line ends and other spellings of numbers are not kept, so the
// comparison is on entries, not on the input bytes. Padding the numbers of the
// written lines with blanks, NULs and leading zeros gives the same entries.

#include "../tests/PieceSource.h"
#include "Errors.h"
#include "FuzzCheck.h"
#include "Utilities.h"
#include "formats/CharsetFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vexil::test::PieceSource;

// Reads the charset and returns the error message, empty when the read was complete.
template <class Read> std::string ReadInto(vexil::Charset& charset, Read read)
{
    charset.append({ 0x41, 0x0C37 }); // must be gone after any read
    std::string error;
    try {
        read();
    } catch (const vexil::VexilError& e) {
        error = e.what();
        Check(!error.empty(), "error without a message");
    }
    return error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    vexil::Charset charset;
    const std::string error = ReadInto(charset, [&] { vexil::ParseCharsetFile(bytes, charset); });

    vexil::Charset pieces;
    const std::string piecesError = ReadInto(pieces, [&] {
        PieceSource source(bytes, 1 + size % 17);
        vexil::LineReader reader(source, 1 + size % 5);
        vexil::ReadCharset(reader, size, pieces);
    });
    Check(piecesError == error, "reading in pieces gives another error");
    Check(pieces.entries() == charset.entries(), "reading in pieces gives other entries");
    if (!error.empty())
        return 0;

    const std::string written = vexil::FormatCharsetFile(charset);
    Check(written.size() == 39 + 14 * charset.size(), "written file has the wrong length");

    vexil::Charset again;
    try {
        vexil::ParseCharsetFile(written, again);
    } catch (const vexil::VexilError& error) {
        std::fprintf(stderr, "written file does not read back: %s\n", error.what());
        std::abort();
    }
    Check(again.entries() == charset.entries(), "entries differ after the round trip");
    Check(vexil::FormatCharsetFile(again) == written, "second write gives other bytes");

    // Blanks, NULs and leading zeros around the numbers change nothing, however
    // many; the written lines are padded to leave the fast path for the general one.
    if (charset.size() > 64)
        return 0;
    const std::size_t pad = 1 + size % 1000;
    std::string padded = "VexilCharsetFile_V1.0\r\n[START]\r\n";
    for (const vexil::TCharEntry& entry : charset.entries()) {
        padded.append(pad, ' ');
        padded += "0x";
        padded.append(pad, '0');
        vexil::AppendHex(padded, entry.Code, 2);
        padded.append(pad, '\0');
        padded += ",$";
        padded.append(pad, '0');
        vexil::AppendHex(padded, entry.Data, 4);
        padded.append(pad, '\t');
        padded += "\r\n";
    }
    padded += "[END]\r\n";
    vexil::Charset paddedCharset;
    try {
        vexil::ParseCharsetFile(padded, paddedCharset);
    } catch (const vexil::VexilError& error) {
        std::fprintf(stderr, "padded file does not read: %s\n", error.what());
        std::abort();
    }
    Check(paddedCharset.entries() == charset.entries(), "padding changes the entries");
    return 0;
}
