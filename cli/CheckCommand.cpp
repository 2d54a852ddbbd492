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
    Charset charset;
    // A build gate tells trouble from findings, as grep and diff do.
    try {
        if (const auto sea = run.args.value("--assignment"))
            assignment = LoadAssignment(*sea);
        if (auto fault = ReadInput(input, charset))
            throw std::move(*fault);
    } catch (const FileFault& fault) {
        ReportFailure(fault.what());
        return 2;
    }
    const auto findings = CheckCharset(charset, assignment, run.args.flag("--ascii"));
    for (const std::string& finding : findings) {
        run.out.write(finding);
        run.out.write("\n");
    }
    run.out.finish();
    // Findings are the answer, not an error.
    return findings.empty() ? 0 : 1;
}
