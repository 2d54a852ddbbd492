// The starter charset in examples/: it reads without error, holds the
// printable ASCII characters in code order in the writer's exact form, and
// exports, checks and renders cleanly.

#include "CliFiles.h"
#include "RunCli.h"

#include "Errors.h"
#include "formats/CharsetFile.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString AsciiExample = QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs");

TEST(AsciiExample, HoldsThePrintableAsciiCharactersInCodeOrderInTheWritersForm)
{
    vexil::Charset charset;
    ASSERT_NO_THROW(vexil::ReadCharsetFile(AsciiExample.toStdString(), charset));
    ASSERT_EQ(charset.size(), 95u);
    for (std::size_t i = 0; i < charset.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(charset[i].Code, 0x20 + i);
        // Only segments, and every visible character lights at least one.
        EXPECT_EQ(charset[i].Data & 0xC000, 0);
        EXPECT_EQ(charset[i].Data == 0, charset[i].Code == 0x20);
    }
    EXPECT_EQ(vexil::FormatCharsetFile(charset), ReadBytes(AsciiExample));
}

TEST_F(CliTest, AsciiExampleExportsChecksAndRendersWithoutAFinding)
{
    const CliResult exported = RunCli({ "export", AsciiExample, "-o", Path("ascii.c") });
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, "");
    // Header, layout comment, declaration, 95 entries, closing lines.
    EXPECT_EQ(CrLfLines(ReadBytes(Path("ascii.c"))).size(), 19u + 93u);

    const CliResult checked = RunCli({ "check", AsciiExample });
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "");

    const CliResult rendered = RunCli({ "render", AsciiExample, "-o", Path("ascii.png") });
    EXPECT_EQ(rendered.status, 0);
    // Sixteen digits to a row, six rows.
    EXPECT_EQ(QImage(Path("ascii.png")).size(), QSize(16 * 90, 6 * 152));
}

} // namespace
