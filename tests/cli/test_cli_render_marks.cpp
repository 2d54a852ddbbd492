// vexilpad-cli render and the marks: bits 14 and 15 drawn as the decimal point
// and the comma, and --join-dots putting a text's dots on the digit before.

#include "CliFiles.h"
#include "RunCli.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int CellWidth = 90;
constexpr int DigitHeight = 134;

// The point's middle on the reference picture, and a cell's shift from it:
// the picture's origin lies 3 pixels left of the cell and 6 up.
const QPoint PointMiddle(81, 127);
const QPoint CommaMiddle(79, 136);
QPoint InCell(int column, QPoint picture)
{
    return { column * CellWidth + picture.x() - 3, picture.y() - 6 };
}

bool Lit(const QImage& image, QPoint point)
{
    return qGray(image.pixel(point)) < 64;
}
bool White(const QImage& image, QPoint point)
{
    return image.pixel(point) == qRgb(255, 255, 255);
}

// The point's outline in the first cell, as the SVG writes it.
const std::string FirstPoint = "M75 118L81 118L81 124L75 124Z";

class CliRenderMarksTest : public CliTest {
protected:
    // Digits with the segments the drivers give them, and a '.' of its own (p).
    QString Digits()
    {
        return File("digits.chs",
            CharsetFileBytes(
                { { '1', 0x0406 }, { '3', 0x008F }, { '4', 0x00E6 }, { '.', 0x1000 } }));
    }
};

TEST_F(CliRenderMarksTest, JoinedDotsLightThePointOfTheDigitBefore)
{
    const CliResult svg
        = RunCli({ "render", Digits(), "-o", Path("pi.svg"), "--text", "3.14", "--join-dots" });
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.err, "");
    const std::string bytes = ReadBytes(Path("pi.svg"));
    EXPECT_NE(bytes.find("width=\"270\" height=\"134\""), std::string::npos) << bytes;
    // The 3's lit path ends with the point; no other digit has one.
    EXPECT_NE(bytes.find(FirstPoint + "\"/>"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("M165 118L171 118"), std::string::npos);
    EXPECT_EQ(bytes.find("M255 118L261 118"), std::string::npos);

    const CliResult png
        = RunCli({ "render", Digits(), "-o", Path("pi.png"), "--text", "3.14", "--join-dots" });
    ASSERT_EQ(png.status, 0) << png.err;
    const QImage image(Path("pi.png"), "PNG");
    ASSERT_EQ(image.size(), QSize(3 * CellWidth, DigitHeight));
    EXPECT_TRUE(Lit(image, InCell(0, PointMiddle)));
    EXPECT_TRUE(White(image, InCell(1, PointMiddle)));
    EXPECT_TRUE(White(image, InCell(2, PointMiddle)));
    EXPECT_TRUE(White(image, InCell(0, CommaMiddle)));

    // Without the option the dot is a digit of its own, its entry's segments.
    const CliResult own = RunCli({ "render", Digits(), "-o", Path("own.svg"), "--text", "3.14" });
    ASSERT_EQ(own.status, 0) << own.err;
    const std::string four = ReadBytes(Path("own.svg"));
    EXPECT_NE(four.find("width=\"360\" height=\"134\""), std::string::npos);
    EXPECT_EQ(four.find(FirstPoint), std::string::npos);
}

// A sheet shows what the words hold: the point and the comma where they are
// set, nothing of them where they are not.
TEST_F(CliRenderMarksTest, ASheetDrawsBitsFourteenAndFifteen)
{
    const QString chs = File(
        "marks.chs", CharsetFileBytes({ { 0x2E, 0x4000 }, { 0x2C, 0x8000 }, { 0x41, 0x0477 } }));
    const CliResult result = RunCli({ "render", chs, "-o", Path("marks.png") });
    ASSERT_EQ(result.status, 0) << result.err;
    const QImage image(Path("marks.png"), "PNG");
    EXPECT_TRUE(Lit(image, InCell(0, PointMiddle)));
    EXPECT_TRUE(White(image, InCell(0, CommaMiddle)));
    EXPECT_TRUE(White(image, InCell(1, PointMiddle)));
    EXPECT_TRUE(Lit(image, InCell(1, CommaMiddle)));
    EXPECT_TRUE(White(image, InCell(2, PointMiddle)));
    EXPECT_TRUE(White(image, InCell(2, CommaMiddle)));

    const CliResult svg = RunCli({ "render", chs, "-o", Path("marks.svg") });
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(ReadBytes(Path("marks.svg"))
                  .find("<path fill=\"#000000\" stroke=\"#000000\" d=\"" + FirstPoint + "\"/>"),
        std::string::npos);
}

TEST_F(CliRenderMarksTest, JoinDotsWithoutATextIsAUsageError)
{
    const CliResult result = RunCli({ "render", Digits(), "-o", Path("x.svg"), "--join-dots" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("vexilpad-cli: --join-dots joins the dots of a --text\n", 0), 0u)
        << result.err;
    EXPECT_FALSE(QFileInfo::exists(Path("x.svg")));
}

} // namespace
