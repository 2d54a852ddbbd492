// The text preview's picture for the manual: the starter charset and a text
// with a character it has no entry for.

#include "Screenshot.h"
#include "TextPreviewWindow.h"
#include "test_main_window.h"

#include <QCheckBox>
#include <QLineEdit>

using Screenshot = MainWindowTest;

TEST_F(Screenshot, DISABLED_TextPreview)
{
    open(QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs"));
    ASSERT_TRUE(dialogs.errors.isEmpty());
    action("act_charPreviewText")->trigger();
    auto* preview = window->findChild<TTextPreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    auto* field = preview->findChild<QLineEdit*>("labed_previewText");
    field->setFocus();
    typeCharacters(field, QString::fromUtf8("Vexil 25\u00B0C"));
    SaveScreenshot(*preview, "text-preview");
}

// Dots joined to the digit before: "3.14" on three digits.
TEST_F(Screenshot, DISABLED_TextPreviewDots)
{
    open(QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs"));
    ASSERT_TRUE(dialogs.errors.isEmpty());
    action("act_charPreviewText")->trigger();
    auto* preview = window->findChild<TTextPreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    preview->findChild<QCheckBox*>("chbx_joinDots")->setChecked(true);
    auto* field = preview->findChild<QLineEdit*>("labed_previewText");
    field->setFocus();
    typeCharacters(field, QStringLiteral("U=3.14 V, 12.5 A"));
    SaveScreenshot(*preview, "text-preview-dots");
}
