// The main window's picture for the manual: a small charset open and a new
// character being composed.

#include "Screenshot.h"
#include "test_main_window.h"

using Screenshot = MainWindowTest;

TEST_F(Screenshot, DISABLED_MainWindow)
{
    open(writeFile("small.chs",
        "VexilCharsetFile_V1.0\r\n[START]\r\n0x41, 0x0477\r\n0x42, 0x150F\r\n0x43, 0x0039\r\n"
        "0x30, 0x223F\r\n0x31, 0x0206\r\n0xB0, 0x0463\r\n[END]\r\n"));
    ASSERT_TRUE(dialogs.errors.isEmpty());
    // H: b, c, e, f, g and m.
    addCharacter("0x48", 0x0476);
    clickCell(1, 1);
    SaveScreenshot(*window, "main-window");
}

// With Character > Decimal point and comma: a digit with its point being composed.
TEST_F(Screenshot, DISABLED_MainWindowMarks)
{
    open(writeFile("digits.chs",
        "VexilCharsetFile_V1.0\r\n[START]\r\n0x30, 0x223F\r\n0x31, 0x0206\r\n0x32, 0x045B\r\n"
        "0x33, 0x040F\r\n0x2E, 0x4000\r\n0x2C, 0x8000\r\n[END]\r\n"));
    ASSERT_TRUE(dialogs.errors.isEmpty());
    action("act_charDecimalPoint")->trigger();
    // 3 with its point: a, b, c, d, g and m, and bit 14.
    addCharacter("0x33", 0x044F);
    clickPicture({ 81, 127 });
    clickCell(2, 1);
    SaveScreenshot(*window, "main-window-marks");
}
