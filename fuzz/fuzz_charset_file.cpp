// Fuzz target for the charset file reader. A file that was read completely must
// survive a round trip: written and read again it gives the same entries, and
// writing those gives the same bytes. Comments, blank lines, text outside the
// markers, other line ends and other spellings of numbers are not kept, so the
// comparison is on entries, not on the input bytes.

#include "CharsetFile.h"
#include "Errors.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    vexil::Charset charset;
    charset.append({ 0x41, 0x0C37 }); // must be gone after any read
    charset.setCharsetChanged(true);
    bool complete = true;
    try {
        vexil::ParseCharsetFile(bytes, charset);
    } catch (const vexil::VexilError&) {
        complete = false;
    }
    Check(!charset.charsetChanged(), "changed flag set after a read");
    if (!complete)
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
    return 0;
}
