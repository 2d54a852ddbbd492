// "vexilpad-cli check": what firmware engineers want to know before a build.

#include "CommandTable.h"

#include "Check.h"

#include <optional>
#include <string>

using namespace vexil;

int RunCheck(const CommandRun& run)
{
    const std::string input = OneInput(run.args);
    std::optional<CheckedAssignment> assignment;
    if (const auto sea = run.args.value("--assignment"))
        assignment = LoadAssignment(*sea);
    Charset charset;
    if (auto fault = ReadInput(input, charset))
        throw std::move(*fault);
    const auto findings = CheckCharset(charset, assignment);
    for (const std::string& finding : findings) {
        run.out.write(finding);
        run.out.write("\n");
    }
    run.out.finish();
    // Findings are the answer, not an error.
    return findings.empty() ? 0 : 1;
}
