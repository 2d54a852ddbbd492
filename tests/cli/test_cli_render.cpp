// vexilpad-cli render: the sheet and the text row, as PNG and as SVG, looked at
// pixel by pixel.

#include "CliFiles.h"
#include "RunCli.h"
#include "SpawnCli.h"

#include "formats/CSourceWriter.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#if VEXIL_TEST_QT_SVG
#include <QSvgRenderer>
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

// A cell is 90 pixels wide; the sheet adds 18 pixels for the caption under each
// 134-pixel digit. The picture's origin lies 3 pixels left of the cell and 6 up.
constexpr int CellWidth = 90;
constexpr int DigitHeight = 134;
constexpr int SheetRowHeight = 152;

// A point of the reference picture in cell (column, row) of a picture at scale.
QPoint At(int column, int row, QPoint picture, int scale, int rowHeight = SheetRowHeight)
{
    return QPoint((column * CellWidth + picture.x() - 3) * scale,
        (row * rowHeight + picture.y() - 6) * scale);
}

// Middles of segment a (top bar) and segment d (bottom bar).
const QPoint SegmentA(54, 12);
const QPoint SegmentD(42, 127);

bool Lit(const QImage& image, QPoint point)
{
    return qGray(image.pixel(point)) < 64;
}
bool Unlit(const QImage& image, QPoint point)
{
    const int grey = qGray(image.pixel(point));
    return grey > 200 && grey < 250;
}
bool AnyInk(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

class CliRenderTest : public CliTest {
protected:
    // Segment a alone, every segment, and no segment.
    QString Charset()
    {
        return File(
            "three.chs", CharsetFileBytes({ { 0x41, 0x0001 }, { 0x42, 0x3FFF }, { 0x0A, 0 } }));
    }

    // Checks the sheet of Charset() at the scale.
    void ExpectSheet(const QImage& image, int scale)
    {
        ASSERT_EQ(image.size(), QSize(3 * CellWidth * scale, SheetRowHeight * scale));
        EXPECT_TRUE(Lit(image, At(0, 0, SegmentA, scale)));
        EXPECT_TRUE(Unlit(image, At(0, 0, SegmentD, scale)));
        EXPECT_TRUE(Lit(image, At(1, 0, SegmentA, scale)));
        EXPECT_TRUE(Lit(image, At(1, 0, SegmentD, scale)));
        EXPECT_TRUE(Unlit(image, At(2, 0, SegmentA, scale)));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        // Each code is written under its digit.
        for (int column = 0; column < 3; ++column) {
            EXPECT_TRUE(AnyInk(image,
                QRect(column * CellWidth * scale, DigitHeight * scale, CellWidth * scale,
                    (SheetRowHeight - DigitHeight) * scale)))
                << "caption " << column;
        }
    }
};

TEST_F(CliRenderTest, SheetAsPngDrawsEveryEntryWithItsCodeAtTheScale)
{
    for (const int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const QString png = Path(QStringLiteral("sheet%1.png").arg(scale));
        const CliResult result
            = RunCli({ "render", Charset(), "-o", png, "--scale", QString::number(scale) });
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        const QImage image(png, "PNG");
        ASSERT_FALSE(image.isNull());
        ExpectSheet(image, scale);
    }
}

// The SVG is our own plain writing: the same sheet gives the same bytes on every
// run, its outlines the core's, scaled as the PNG scales them.
TEST_F(CliRenderTest, SvgIsTheSameBytesOnEveryRun)
{
    const QString chs = Charset();
    std::string first;
    for (const char* name : { "a.svg", "b.svg" }) {
        const CliResult result = RunCli({ "render", chs, "-o", Path(name) });
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
        const std::string bytes = ReadBytes(Path(name));
        if (first.empty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                             "width=\"270\" height=\"152\" viewBox=\"0 0 270 152\">\n";
    ASSERT_EQ(first.substr(0, head.size()), head);
    // Segment a of the first digit, from the core's outline shifted into its cell.
    EXPECT_NE(first.find("M24 3L78 3L73 9L29 9Z"), std::string::npos);
    EXPECT_NE(first.find(">0x41 (A)</text>"), std::string::npos);

    const CliResult scaled = RunCli({ "render", chs, "-o", Path("c.svg"), "--scale", "3" });
    ASSERT_EQ(scaled.status, 0) << scaled.err;
    const std::string tripled = ReadBytes(Path("c.svg"));
    EXPECT_NE(
        tripled.find("width=\"810\" height=\"456\" viewBox=\"0 0 810 456\""), std::string::npos);
    EXPECT_NE(tripled.find("M72 9L234 9L219 27L87 27Z"), std::string::npos);
    EXPECT_NE(tripled.find("font-size=\"33\""), std::string::npos);

    // A caption is text, escaped where XML needs it.
    const CliResult escaped = RunCli(
        { "render", File("lt.chs", CharsetFileBytes({ { 0x3C, 0x0001 }, { 0x26, 0x0002 } })), "-o",
            Path("lt.svg") });
    ASSERT_EQ(escaped.status, 0) << escaped.err;
    const std::string lt = ReadBytes(Path("lt.svg"));
    EXPECT_NE(lt.find(">0x3C (&lt;)</text>"), std::string::npos);
    EXPECT_NE(lt.find(">0x26 (&amp;)</text>"), std::string::npos);
}

#if VEXIL_TEST_QT_SVG
QImage Rendered(const QString& svg, QSize size)
{
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// Qt's SVG renderer draws the SVG as the PNG is drawn: the same digits and
// captions in the same places, up to the smoothing of edges.
TEST_F(CliRenderTest, SheetAsSvgIsAVectorPictureOfThePngSheet)
{
    for (const int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const QString svg = Path(QStringLiteral("sheet%1.svg").arg(scale));
        const QString png = Path(QStringLiteral("sheet%1.png").arg(scale));
        for (const QString& out : { svg, png }) {
            const CliResult result
                = RunCli({ "render", Charset(), "-o", out, "--scale", QString::number(scale) });
            ASSERT_EQ(result.status, 0) << result.err;
        }
        const std::string bytes = ReadBytes(svg);
        EXPECT_NE(bytes.find("<path"), std::string::npos);
        EXPECT_EQ(bytes.find("<image"), std::string::npos);
        const QImage drawn(png, "PNG");
        ASSERT_EQ(drawn.size(), QSize(270 * scale, 152 * scale));
        const QImage image = Rendered(svg, drawn.size());
        ExpectSheet(image, scale);
        // Pixels that differ clearly lie only along edges.
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += std::abs(qGray(image.pixel(x, y)) - qGray(drawn.pixel(x, y))) > 96;
        EXPECT_LT(differing, image.width() * image.height() / 100) << differing;
    }
}
#endif

TEST_F(CliRenderTest, TextIsARowOfDigitsWithAnUnlitDigitWhereTheCharsetHasNone)
{
    const QString png = Path("text.png");
    // B has every segment, x no entry, A only segment a.
    const CliResult result = RunCli({ "render", Charset(), "-o", png, "--text", "BxA" });
    ASSERT_EQ(result.status, 0) << result.err;
    const QImage image(png, "PNG");
    ASSERT_EQ(image.size(), QSize(3 * CellWidth, DigitHeight));
    EXPECT_TRUE(Lit(image, At(0, 0, SegmentD, 1, DigitHeight)));
    EXPECT_FALSE(AnyInk(image, QRect(CellWidth, 0, CellWidth, DigitHeight)));
    EXPECT_TRUE(Unlit(image, At(1, 0, SegmentA, 1, DigitHeight)));
    EXPECT_TRUE(Lit(image, At(2, 0, SegmentA, 1, DigitHeight)));
    EXPECT_TRUE(Unlit(image, At(2, 0, SegmentD, 1, DigitHeight)));

    // The value of --text is text, even when it looks like an option.
    const CliResult dash = RunCli({ "render", Charset(), "-o", png, "--text", "-h" });
    ASSERT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, "");
    EXPECT_EQ(QImage(png, "PNG").size(), QSize(2 * CellWidth, DigitHeight));
}

TEST_F(CliRenderTest, ABrokenCharsetIsReportedAndNoPictureWritten)
{
    const QString chs = File("bad.chs", "not a charset\r\n");
    const CliResult result = RunCli({ "render", chs, "-o", Path("bad.png") });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vexilpad-cli: " + chs.toStdString() + ": Wrong file format.\n");
    EXPECT_FALSE(QFile::exists(Path("bad.png")));
}

// A picture that cannot be written says why once, in our words, whatever the
// encoder would have said about it.
TEST_F(CliRenderTest, AFailedWriteIsOneMessageOfOurOwn)
{
    const QString chs = File("font.chs", CharsetFileBytes({ { 0x41, 0x0477 }, { 0x42, 0x150F } }));
    for (const char* name : { "full.png", "full.svg" }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QFile::link("/dev/full", Path(name)));
        const CliResult result = RunCli({ "render", chs, "-o", Path(name) });
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
            "vexilpad-cli: Cannot write file \"" + Path(name).toStdString()
                + "\": No space left on device.\n");
    }
}

// With standard input closed, "-" is a closed descriptor, not one that Qt
// opened meanwhile for its own use.
TEST_F(CliRenderTest, AClosedStandardInputIsSaidToBeClosed)
{
    for (const char* picture : { "pic.png", "pic.svg" }) {
        SCOPED_TRACE(picture);
        const pid_t pid = StartCli(
            { "render", "-", "-o", Path(picture) }, Path("err.txt"), [] { ::close(STDIN_FILENO); });
        ASSERT_GT(pid, 0);
        const int status = WaitForCli(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
        EXPECT_EQ(ReadBytes(Path("err.txt")),
            "vexilpad-cli: Cannot read standard input: Bad file descriptor.\n");
        EXPECT_FALSE(QFile::exists(Path(picture)));
    }
}

// A charset of count entries whose odd entries have every segment lit and whose
// even entries only segment a.
std::string Alternating(int count)
{
    std::vector<std::pair<int, int>> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({ i & 0xFF, i % 2 ? 0x3FFF : 0x0001 });
    return CharsetFileBytes(entries);
}

#if VEXIL_TEST_QT_SVG
// A sheet of hundreds of cells is written as it goes; the file is one picture
// with every cell in its place.
TEST_F(CliRenderTest, ALargeSvgSheetIsOnePictureWithEveryCellInPlace)
{
    const QString chs = File("600.chs", Alternating(600));
    const QString svg = Path("600.svg");
    const CliResult result = RunCli({ "render", chs, "-o", svg });
    ASSERT_EQ(result.status, 0) << result.err;

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const int rows = (600 + 15) / 16;
    ASSERT_EQ(renderer.defaultSize(), QSize(16 * CellWidth, rows * SheetRowHeight));
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    for (const int entry : { 0, 1, 254, 255, 256, 257, 511, 512, 598, 599 }) {
        SCOPED_TRACE(entry);
        const int column = entry % 16;
        const int row = entry / 16;
        EXPECT_TRUE(Lit(image, At(column, row, SegmentA, 1)));
        EXPECT_EQ(Lit(image, At(column, row, SegmentD, 1)), entry % 2 == 1);
        EXPECT_TRUE(AnyInk(image,
            QRect(column * CellWidth, row * SheetRowHeight + DigitHeight, CellWidth,
                SheetRowHeight - DigitHeight)));
    }
    // Nothing is drawn after the last cell.
    EXPECT_FALSE(AnyInk(image, QRect(8 * CellWidth, (rows - 1) * SheetRowHeight, CellWidth, 10)));
}
#endif

// In little memory render either draws the picture or refuses it with a message
// naming its size; it never ends on a signal, and it leaves no file behind when
// it refuses. 256 MiB of address space is more than render needs for any SVG,
// and far less than one it kept whole in memory: one of 2,000 entries needed it
// all.
TEST_F(CliRenderTest, InLittleMemoryAPictureIsDrawnOrRefusedWithItsSize)
{
    if (VEXIL_UNDER_ASAN)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    constexpr rlim_t AddressSpace = rlim_t { 256 } << 20;

    const QString svg = Path("2000.svg");
    const CliResult drawn = RunCliInAddressSpace(
        { "render", File("2000.chs", Alternating(2000)), "-o", svg }, AddressSpace);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    const std::string bytes = ReadBytes(svg);
    EXPECT_NE(bytes.find("width=\"1440\" height=\"19000\" viewBox=\"0 0 1440 19000\""),
        std::string::npos);
    const std::string close = "</g>\n</svg>\n";
    ASSERT_GT(bytes.size(), close.size());
    EXPECT_EQ(bytes.substr(bytes.size() - close.size()), close);

    const QString many = File("100000.chs", Alternating(100000));
    const QString some = File("20000.chs", Alternating(20000));
    const struct {
        QStringList arguments;
        std::string error;
    } refused[] = {
        // 6,250 rows of 152 pixels: more pixels than a raster picture may hold.
        { { "render", many, "-o", Path("many.png") },
            "Cannot draw a picture of 1440 x 950000 pixels: at most 1073741824 pixels.\n" },
        { { "render", many, "-o", Path("many.png"), "--scale", "2" },
            "Cannot draw a picture of 2880 x 1900000 pixels: at most 1000000 pixels a side.\n" },
        // A row of 100,000 digits is wider than any picture, in either format.
        { { "render", some, "-o", Path("text.png"), "--text", QString(100000, QLatin1Char('A')) },
            "Cannot draw a picture of 9000000 x 134 pixels: at most 1000000 pixels a side.\n" },
        { { "render", some, "-o", Path("text.svg"), "--text", QString(100000, QLatin1Char('A')) },
            "Cannot draw a picture of 9000000 x 134 pixels: at most 1000000 pixels a side.\n" },
        // Within the limits, but more than this address space holds at 4 bytes a pixel.
        { { "render", some, "-o", Path("some.png") },
            "Cannot draw a picture of 1440 x 190000 pixels: Not enough memory.\n" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.last().left(20).toStdString());
        const CliResult result = RunCliInAddressSpace(c.arguments, AddressSpace);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "vexilpad-cli: " + c.error);
    }
    EXPECT_EQ(FolderContents(), QStringList({ "100000.chs", "2000.chs", "2000.svg", "20000.chs" }));
}

// Copied alone into an empty folder, the program lists and exports there,
// dated without SOURCE_DATE_EPOCH by the current time in the fixed UTC form,
// whatever the language and the time zone; render alone names the companion
// it could not run.
TEST_F(CliRenderTest, CopiedAloneOnlyRenderNeedsItsCompanion)
{
    const QString folder = Path("alone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString alone = Path("alone/vexilpad-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXIL_CLI_PATH), alone));
    ASSERT_TRUE(QFile::copy(
        File("one.chs", CharsetFileBytes({ { 0x41, 0x0477 } })), Path("alone/one.chs")));

    const CliResult listed = RunCli({ "list", "one.chs" }, {}, folder, alone);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "0\t0x41 (A)\t0x0477\n");

    const auto now = [] {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
            .time_since_epoch()
            .count();
    };
    const struct {
        const char* locale;
        const char* zone;
    } settings[] = { { "de_DE.UTF-8", "Pacific/Auckland" }, { "en_US.UTF-8", "America/New_York" },
        { "C", "UTC" } };
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.locale);
        const auto before = now();
        const CliResult dated = RunCli({ "export", "one.chs", "-o", "one.c" },
            { { "LC_ALL", setting.locale }, { "LANG", setting.locale }, { "TZ", setting.zone } },
            folder, alone);
        const auto after = now();
        EXPECT_EQ(dated.status, 0) << dated.err;
        const auto lines = CrLfLines(ReadBytes(Path("alone/one.c")));
        ASSERT_GT(lines.size(), 3u);
        std::vector<std::string> expected;
        for (auto second = before; second <= after; ++second)
            expected.push_back("// " + vexil::UtcDateLine(second));
        EXPECT_NE(std::find(expected.begin(), expected.end(), lines[3]), expected.end())
            << lines[3] << " / " << expected.front();
    }

    const CliResult pinned = RunCli(
        { "export", "one.chs", "-o", "-" }, { { "SOURCE_DATE_EPOCH", "86400" } }, folder, alone);
    EXPECT_EQ(pinned.status, 0) << pinned.err;
    ASSERT_GE(CrLfLines(pinned.out).size(), 4u);
    EXPECT_EQ(CrLfLines(pinned.out)[3], "// 2 Jan 1970");

    const CliResult badDate = RunCli(
        { "export", "one.chs", "-o", "-" }, { { "SOURCE_DATE_EPOCH", "soon" } }, folder, alone);
    EXPECT_EQ(badDate.status, 2);
    EXPECT_EQ(badDate.err.rfind("vexilpad-cli: SOURCE_DATE_EPOCH must be", 0), 0u) << badDate.err;

    const CliResult rendered = RunCli({ "render", "one.chs", "-o", "one.png" }, {}, folder, alone);
    EXPECT_EQ(rendered.status, 1);
    const std::string cannotRun = "vexilpad-cli: Cannot run \""
        + QDir(folder).filePath(QStringLiteral("vexilpad-cli-qt")).toStdString() + "\": ";
    EXPECT_EQ(rendered.err.rfind(cannotRun, 0), 0u) << rendered.err;
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files), QStringList({ "one.c", "one.chs", "vexilpad-cli" }));
}

// Where Qt cannot start its platform (here a qt.conf beside the programs
// points Qt at no plugins), render's PNG is one line and status 1 with nothing
// written, not Qt's abort after its advice to reinstall.
TEST_F(CliRenderTest, APlatformQtCannotStartIsOneLineAndStatusOne)
{
    const QDir folder(Path("no-plugins"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QDir built = QFileInfo(QStringLiteral(VEXIL_CLI_PATH)).dir();
    for (const char* program : { "vexilpad-cli", "vexilpad-cli-qt" })
        ASSERT_TRUE(QFile::copy(
            built.filePath(QLatin1String(program)), folder.filePath(QLatin1String(program))));
    WriteBytes(folder.filePath(QStringLiteral("qt.conf")),
        "[Paths]\nPrefix=/nonexistent\nPlugins=/nonexistent/plugins\n");
    WriteBytes(folder.filePath(QStringLiteral("one.chs")), CharsetFileBytes({ { 0x41, 0x0477 } }));

    const CliResult result = RunCli({ "render", "one.chs", "-o", "one.png" }, {}, folder.path(),
        folder.filePath(QStringLiteral("vexilpad-cli")));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
        "vexilpad-cli: Cannot draw the picture: Qt could not start its platform 'offscreen'\n");
    EXPECT_FALSE(folder.exists(QStringLiteral("one.png")));
}

} // namespace

namespace {

// Copied alone, the program writes the SVG itself, the same bytes as its
// companion writes, for a sheet and for a text.
TEST_F(CliRenderTest, AloneTheSvgIsTheCompanionsBytes)
{
    const QString folder = Path("alone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString alone = Path("alone/vexilpad-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXIL_CLI_PATH), alone));
    const QString companion = QFileInfo(QStringLiteral(VEXIL_CLI_PATH))
                                  .dir()
                                  .filePath(QStringLiteral("vexilpad-cli-qt"));
    const QString chs = QStringLiteral(VEXIL_EXAMPLES_DIR "/ascii.chs");
    const struct {
        const char* name;
        QStringList options;
    } cases[] = {
        { "sheet", {} },
        { "text", { "--text", "Hello, World 42!", "--scale", "2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fromAlone = Path(QStringLiteral("alone/%1.svg").arg(c.name));
        const QString fromCompanion = Path(QStringLiteral("%1.svg").arg(c.name));
        const CliResult own = RunCli(
            QStringList({ "render", chs, "-o", fromAlone }) + c.options, {}, folder, alone);
        ASSERT_EQ(own.status, 0) << own.err;
        EXPECT_EQ(own.err, "");
        const CliResult drawn = RunCli(
            QStringList({ "render", chs, "-o", fromCompanion }) + c.options, {}, {}, companion);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        const std::string bytes = ReadBytes(fromAlone);
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes, ReadBytes(fromCompanion));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        QStringList({ "sheet.svg", "text.svg", "vexilpad-cli" }));
}

} // namespace
