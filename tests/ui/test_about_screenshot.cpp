// The About box's picture for the documentation; see Screenshot.h.

#include "AboutDlgUnit.h"
#include "Screenshot.h"
#include "test_main_window.h"

using Screenshot = MainWindowTest;

TEST_F(Screenshot, DISABLED_About)
{
    Tdlg_About dialog(dialogs, window.get());
    SaveScreenshot(dialog, "about");
}
