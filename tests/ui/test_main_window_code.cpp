// The code fields: the hexadecimal field leads, the decimal and ASCII fields
// follow it, and the spin button steps it.

#include "test_main_window.h"

#include <QToolButton>

using CodeFields = MainWindowTest;

namespace {

// Open touches nothing and so checks the start state. Leave needs the hexadecimal field to hold
// the focus already, so in the table it follows a TypeHex row.
enum class Act { Open, TypeHex, Leave, TypeAscii, EraseAscii, SpinUp, SpinDown };

// One action and the texts the three fields must show after it. The typed text is used by TypeHex
// and TypeAscii; the other actions pass it only to the failure trace.
struct Step {
    Act act;
    const char* typed;
    const char* hex;
    const char* dec;
    const char* ascii;
};

} // namespace

TEST_F(CodeFields, EveryRowOfTheFieldTable)
{
    // The rows run in order on one window, so each starts from what the row before left, and
    // inserting or moving a row can change the ones after it. The ASCII field follows the low byte
    // of the code: 321 is 0x141, whose low byte 0x41 gives "A", and -191 is 0xFFFFFF41 as 32 bits,
    // which gives "A" too. -1 ends in 0xFF, and for that the field stays empty.
    const Step steps[] = {
        { Act::Open, "", "0x00", "0", "" },
        { Act::TypeHex, "$41", "$41", "65", "A" },
        { Act::Leave, "", "0x41", "65", "A" },
        { Act::TypeHex, "65", "65", "65", "A" },
        { Act::Leave, "", "0x41", "65", "A" },
        { Act::TypeHex, "0x141", "0x141", "321", "A" },
        { Act::Leave, "", "0x141", "321", "A" },
        { Act::TypeHex, "-191", "-191", "-191", "A" },
        { Act::TypeHex, "-1", "-1", "-1", "" },
        { Act::Leave, "", "0xFFFFFFFF", "-1", "" },
        { Act::TypeHex, "zz", "zz", "", "" },
        { Act::Leave, "", "zz", "", "" },
        { Act::TypeHex, "", "", "", "" },
        { Act::TypeAscii, "B", "0x42", "66", "B" },
        { Act::EraseAscii, "", "0x42", "66", "" },
        { Act::TypeAscii, " ", "0x20", "32", "" },
        { Act::TypeAscii, "§", "0xA7", "167", "§" },
        { Act::EraseAscii, "", "0xA7", "167", "" },
        { Act::TypeAscii, "ä", "0xE4", "228", "" },
        // Windows-1252, not Latin-1: the euro sign is 0x80.
        { Act::TypeAscii, "€", "0x80", "128", "" },
        { Act::TypeAscii, "°", "0xB0", "176", "°" },
        { Act::EraseAscii, "", "0xB0", "176", "" },
        { Act::TypeAscii, "´", "0xB4", "180", "´" },
        { Act::EraseAscii, "", "0xB4", "180", "" },
        // A character the 8-bit set lacks is refused.
        { Act::TypeAscii, "Ω", "0xB4", "180", "" },
        { Act::TypeHex, "0x41", "0x41", "65", "A" },
        { Act::SpinUp, "", "0x42", "66", "B" },
        { Act::TypeHex, "0xFE", "0xFE", "254", "" },
        { Act::SpinUp, "", "0xFF", "255", "" },
        { Act::SpinUp, "", "0xFF", "255", "" },
        { Act::TypeHex, "0x00", "0x00", "0", "" },
        { Act::SpinDown, "", "0x00", "0", "" },
        { Act::TypeHex, "0x141", "0x141", "321", "A" },
        { Act::SpinUp, "", "0xFF", "255", "" },
        { Act::TypeHex, "0x141", "0x141", "321", "A" },
        { Act::SpinDown, "", "0xFF", "255", "" },
        { Act::TypeHex, "-5", "-5", "-5", "" },
        { Act::SpinUp, "", "0x00", "0", "" },
        { Act::TypeHex, "-5", "-5", "-5", "" },
        { Act::SpinDown, "", "0x00", "0", "" },
        { Act::TypeHex, "2147483647", "2147483647", "2147483647", "" },
        { Act::SpinUp, "", "0xFF", "255", "" },
        { Act::TypeHex, "zz", "zz", "", "" },
        { Act::SpinUp, "", "zz", "", "" },
        { Act::SpinDown, "", "zz", "", "" },
    };
    int row = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "row " << row++ << ": " << step.typed);
        const QString typed = QString::fromUtf8(step.typed);
        switch (step.act) {
        case Act::Open:
            break;
        case Act::TypeHex:
            typeInto("labed_codeHex", typed);
            break;
        case Act::Leave:
            ASSERT_TRUE(edit("labed_codeHex")->hasFocus());
            pressTab();
            ASSERT_FALSE(edit("labed_codeHex")->hasFocus());
            break;
        case Act::TypeAscii:
            // Emptying the field leaves the code as it was, which makes a refused character
            // visible: after "Ω" the ASCII field is empty while the code still reads 0xB4 from the
            // rows before.
            typeInto("labed_codeAscii", "");
            typeCharacters(edit("labed_codeAscii"), typed);
            break;
        case Act::EraseAscii:
            typeInto("labed_codeAscii", "");
            break;
        // A step ends within 0 to 255 whatever it starts from. From 0x141 both directions give
        // 0xFF, from -5 both give 0x00, and at either end a further step changes nothing. Text
        // that is no number, such as "zz", stays as it is.
        case Act::SpinUp:
            QTest::mouseClick(find("spbtn_codeUp"), Qt::LeftButton);
            break;
        case Act::SpinDown:
            QTest::mouseClick(find("spbtn_codeDown"), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(text("labed_codeHex"), QString::fromUtf8(step.hex));
        EXPECT_EQ(text("labed_codeDec"), QString::fromUtf8(step.dec));
        EXPECT_EQ(text("labed_codeAscii"), QString::fromUtf8(step.ascii));
    }
}

TEST_F(CodeFields, EveryKeystrokeRunsTheChangeRule)
{
    typeInto("labed_codeHex", "");
    QStringList decimals;
    for (QChar key : QString("0x141")) {
        QTest::keyClick(edit("labed_codeHex"), key.toLatin1());
        decimals << text("labed_codeDec");
    }
    // The prefixes read are "0", "0x", "0x1", "0x14" and "0x141". The second is not yet a number,
    // so the decimal field goes empty for that keystroke and recovers with the next.
    EXPECT_EQ(decimals, QStringList({ "0", "", "1", "20", "321" }));
}

TEST_F(CodeFields, ALongerPasteKeepsItsFirstCharacter)
{
    typeInto("labed_codeAscii", "");
    QLineEdit* ascii = edit("labed_codeAscii");
    // insert() hands over the three characters in one go, as a paste does, so the length limit of
    // the field does the cutting instead of a check per keystroke.
    ascii->insert("XYZ");
    EXPECT_EQ(text("labed_codeAscii"), "X");
    EXPECT_EQ(text("labed_codeHex"), "0x58");
}

// The exit rule runs when the focus moves to another control of the window, and
// neither when the window loses the focus nor when the spin button is clicked.
TEST_F(CodeFields, OnlyMovingToAnotherControlLeavesTheField)
{
    // A plain decimal shows whether the exit rule ran: it would turn "65" into "0x41".
    typeInto("labed_codeHex", "65");

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(text("labed_codeHex"), "65");

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(edit("labed_codeHex")->hasFocus());
    // The click steps 65 to 66 and writes it as 0x42, yet the focus stays in the field, so this
    // rewriting comes from the step and not from leaving.
    QTest::mouseClick(find("spbtn_codeUp"), Qt::LeftButton);
    EXPECT_TRUE(edit("labed_codeHex")->hasFocus());
    EXPECT_EQ(text("labed_codeHex"), "0x42");

    typeInto("labed_codeHex", "67");
    QTest::mouseClick(edit("labed_codeAscii"), Qt::LeftButton);
    EXPECT_EQ(text("labed_codeHex"), "0x43");
}

TEST_F(CodeFields, SpinButtonRepeatsWhileHeld)
{
    for (const char* name : { "spbtn_codeUp", "spbtn_codeDown" }) {
        auto* half = find<QToolButton>(name);
        EXPECT_TRUE(half->autoRepeat()) << name;
        EXPECT_EQ(half->autoRepeatDelay(), 400) << name;
        EXPECT_EQ(half->autoRepeatInterval(), 100) << name;
        EXPECT_EQ(half->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(find("spbtn_code")->focusPolicy(), Qt::NoFocus);
    }
    // Held for 950 ms: repeats at 400, 500, ... 900 ms at most, then the release.
    auto* up = find<QToolButton>("spbtn_codeUp");
    QTest::mousePress(up, Qt::LeftButton);
    QTest::qWait(950);
    QTest::mouseRelease(up, Qt::LeftButton);
    bool ok = false;
    const int value = text("labed_codeHex").mid(2).toInt(&ok, 16);
    ASSERT_TRUE(ok);
    // The code starts at 0. The release counts as one click and each repeat as another: six
    // repeats and the release make 7 at most, and a slow machine must still manage one repeat and
    // the release.
    EXPECT_GE(value, 2);
    EXPECT_LE(value, 7);
}

TEST_F(CodeFields, TheDecimalFieldShowsTheBeginningOfALongNumber)
{
    typeInto("labed_codeHex", "-2147483648");
    QLineEdit* dec = edit("labed_codeDec");
    EXPECT_EQ(dec->text(), "-2147483648");
    EXPECT_EQ(dec->cursorPosition(), 0);
    const QImage shown = dec->grab().toImage();
    // The cursor position alone does not prove what is visible. Moving the cursor to the end has
    // to change the picture; if it did not, the end was already showing.
    dec->setCursorPosition(dec->text().size());
    EXPECT_NE(dec->grab().toImage(), shown) << "the field was scrolled to the end";
}

// Once left, the code field shows the start of what it holds, rewritten or not.
TEST_F(CodeFields, TheCodeFieldShowsTheBeginningOfALongValueWhenLeft)
{
    // The first two are numbers, which leaving rewrites, so that the short "-1" grows to
    // 0xFFFFFFFF; the last is no number and stays as typed.
    for (const char* typed : { "-2147483648", "-1", "zzzzzzzzzzzz" }) {
        SCOPED_TRACE(typed);
        typeInto("labed_codeHex", typed);
        QLineEdit* hex = edit("labed_codeHex");
        pressTab();
        // The exit rule depends on the focus having moved, so the checks below mean nothing
        // without this.
        ASSERT_NE(QApplication::focusWidget(), hex);
        EXPECT_EQ(hex->cursorPosition(), 0);
        const QImage shown = hex->grab().toImage();
        hex->setCursorPosition(hex->text().size());
        EXPECT_NE(hex->grab().toImage(), shown) << "the field was scrolled to the end";
    }
}
