// Fuzz target for the assignment file reader. Whatever a file applies, every
// bit number stays in 0..15, a mark's also not exported. A file that was applied
// completely to the initial assignment must survive a round trip: written and
// applied again to the initial assignment it gives the same values. The order of lines,
// repeated letters, blanks, letter case and number forms are not kept.

#include "Errors.h"
#include "FuzzCheck.h"
#include "formats/AssignmentFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool InRange(const vexil::Assignment& values)
{
    for (const std::uint8_t bit : values) {
        if (bit > 15)
            return false;
    }
    for (std::size_t m = 0; m < vexil::MarkCount; ++m) {
        if (!vexil::IsExportedBit(values.mark(m)) && values.mark(m) != vexil::NotExported)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    vexil::Assignment values = vexil::DefaultAssignment;
    bool complete = true;
    try {
        vexil::ApplyAssignmentFile(bytes, values);
    } catch (const vexil::VexilError&) {
        complete = false;
    }
    Check(InRange(values), "bit number outside 0..15");
    if (!complete)
        return 0;

    const std::string written = vexil::FormatAssignmentFile(values);
    vexil::Assignment again = vexil::DefaultAssignment;
    try {
        vexil::ApplyAssignmentFile(written, again);
    } catch (const vexil::VexilError& error) {
        std::fprintf(stderr, "written file does not read back: %s\n", error.what());
        std::abort();
    }
    Check(again == values, "assignment differs after the round trip");
    Check(vexil::FormatAssignmentFile(again) == written, "second write gives other bytes");
    return 0;
}
