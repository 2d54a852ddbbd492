// vexilpad-cli-date: an export of vexilpad-cli dated in the system's formats.
// vexilpad-cli starts it with its own arguments when SOURCE_DATE_EPOCH is not
// set. It loads Qt Core alone, for QLocale and QDateTime: no drawing or window
// library, so such an export starts almost as quickly as one with a fixed date.

#include "Commands.h"
#include "DateLine.h"

int main(int argc, char** argv)
{
    CommandHooks hooks;
    hooks.systemDateLine = CurrentExportDateLine;
    return RunCommandLine(argc, argv, hooks);
}
