// Each board preset against a table written in its driver library's style:
// imported through the preset, the characters are the designs the table
// draws, and exported through it again, the numbers are the table's own, the
// decimal point's included where the board has one.

#include "CliFiles.h"
#include "RunCli.h"

#include "SegmentsUnit.h"
#include "formats/CharsetFile.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const QString Boards = QStringLiteral(VEXIL_EXAMPLES_DIR "/boards");
const QString Tables = QStringLiteral(VEXIL_TEST_DATA_DIR "/boards");
constexpr int FirstCode = 0x2F;
// A board with a decimal point lists '.' before '/', the point alone.
constexpr int PointCode = '.';

// The characters '/' to '?' of every table, by the letters of their lit
// segments. Each segment is in one, and each pair of segments is told apart
// by one: '>' and '/' share r alone, '3' has m without g.
const char* const Designs[] = { "kr", "abcdefkr", "bck", "abdegm", "abcdm", "bcfgm", "adfgn",
    "acdefgm", "akp", "abcdefgm", "abcdfgm", "jp", "jr", "kn", "dgm", "hr", "abmp" };

std::uint16_t Word(const std::string& letters)
{
    const std::string order = "abcdefghjkmnpr";
    std::uint16_t word = 0;
    for (const char letter : letters)
        word |= static_cast<std::uint16_t>(1u << order.find(letter));
    return word;
}

// The values of the table's initializer: binary and hexadecimal numbers, or
// names of the header's NAME = (1 << BIT) joined by |.
std::vector<std::uint32_t> TableValues(const QString& table, const QString& header)
{
    std::map<QString, std::uint32_t> names;
    if (!header.isEmpty()) {
        const QRegularExpression name(QStringLiteral("(\\w+) = \\(1\\s*<<\\s*(\\d+)\\);"));
        const QString text = QString::fromStdString(ReadBytes(header));
        for (auto match = name.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            names[found.captured(1)] = 1u << found.captured(2).toUInt();
        }
    }
    QString text = QString::fromStdString(ReadBytes(table));
    text.remove(QRegularExpression(
        QStringLiteral("//[^\n]*|/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    const qsizetype open = text.indexOf(QStringLiteral("= {")) + 3;
    const QString body = text.mid(open, text.indexOf(QStringLiteral("};")) - open);
    std::vector<std::uint32_t> values;
    for (const QString& item : body.split(',', Qt::SkipEmptyParts)) {
        const QString value = item.trimmed();
        if (value.isEmpty())
            continue;
        if (value.startsWith(QStringLiteral("0b")))
            values.push_back(value.mid(2).toUInt(nullptr, 2));
        else if (value.startsWith(QStringLiteral("0x")))
            values.push_back(value.mid(2).toUInt(nullptr, 16));
        else {
            std::uint32_t sum = 0;
            for (const QString& part : value.split('|')) {
                const auto found = names.find(part.trimmed());
                EXPECT_TRUE(found != names.end()) << part.toStdString();
                if (found != names.end())
                    sum |= found->second;
            }
            values.push_back(sum);
        }
    }
    return values;
}

// The numbers of a word-layout export, in order.
std::vector<std::uint32_t> ExportedWords(const std::string& source)
{
    std::vector<std::uint32_t> words;
    const QRegularExpression entry(
        QStringLiteral("^    0x([0-9A-F]{4})[, ]"), QRegularExpression::MultilineOption);
    for (auto match = entry.globalMatch(QString::fromStdString(source)); match.hasNext();)
        words.push_back(match.next().captured(1).toUInt(nullptr, 16));
    return words;
}

TEST_F(CliTest, EachPresetReadsItsLibrarysTableAndWritesItsNumbersBack)
{
    const struct {
        const char* preset;
        const char* table;
        const char* header; // the names the table uses, or none
        bool point; // the table starts with '.', the decimal point
    } cases[] = {
        { "ht16k33-backpack.sea", "ht16k33-backpack.h", nullptr, true },
        { "sparkfun-qwiic-alphanumeric.sea", "sparkfun-alphanumeric.h", nullptr, false },
        { "seeed-grove-alphanumeric.sea", "seeed-grove-alphanumeric.h", nullptr, false },
        { "tm16xx-15-segment.sea", "tm16xx-15seg.h", nullptr, true },
        { "linux-map-to-14segment.sea", "linux-seg14.h", nullptr, false },
        { "led-segment-ascii.sea", "led-segment-ascii.h", nullptr, true },
        { "noiasca-ht16k33.sea", "noiasca-font14.h", "noiasca-segments.h", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        const QString preset = Boards + '/' + c.preset;
        const QString table = Tables + '/' + c.table;
        const QString header = c.header ? Tables + '/' + c.header : QString();
        std::vector<std::uint16_t> words;
        if (c.point)
            words.push_back(vexil::MarkMasks[0]);
        for (const char* design : Designs)
            words.push_back(Word(design));
        const int firstCode = c.point ? PointCode : FirstCode;
        QStringList arguments { "import", table, "-o", Path("font.chs"), "--layout", "word",
            "--first-code", QString::number(firstCode), "--assignment", preset };
        if (c.header)
            arguments << "--include" << header;
        const CliResult imported = RunCli(arguments);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // No bit was dropped: every bit of the table is a segment or the point.
        EXPECT_EQ(imported.err,
            "vexilpad-cli: " + table.toStdString() + ": read " + std::to_string(words.size())
                + " entries\n");

        vexil::Charset charset;
        ASSERT_NO_THROW(vexil::ReadCharsetFile(Path("font.chs").toStdString(), charset));
        ASSERT_EQ(charset.size(), words.size());
        for (std::size_t i = 0; i < charset.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(charset[i].Code, firstCode + i);
            EXPECT_EQ(charset[i].Data, words[i]);
        }

        const CliResult exported = RunCli(
            { "export", Path("font.chs"), "-o", "-", "--layout", "word", "--assignment", preset });
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::vector<std::uint32_t> written = ExportedWords(exported.out);
        EXPECT_EQ(written, TableValues(table, header)) << exported.out;
    }
}

// A whole library font with the point on bit 14, through the backpack's
// preset and back: '.' is the point alone, letters keep theirs, and the export
// writes the library's own 128 numbers.
TEST_F(CliTest, ALibraryFontWithItsPointsComesBackThroughItsPreset)
{
    const QString preset = Boards + "/ht16k33-backpack.sea";
    const QString table = Tables + "/ht16k33-library-font.h";
    const CliResult imported = RunCli({ "import", table, "-o", Path("font.chs"), "--layout", "word",
        "--first-code", "0", "--assignment", preset });
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "vexilpad-cli: " + table.toStdString() + ": read 128 entries\n");

    vexil::Charset charset;
    ASSERT_NO_THROW(vexil::ReadCharsetFile(Path("font.chs").toStdString(), charset));
    ASSERT_EQ(charset.size(), 128u);
    const std::uint16_t point = vexil::MarkMasks[0];
    EXPECT_EQ(charset['.'].Data, point);
    EXPECT_EQ(charset['!'].Data, point | Word("bc"));
    EXPECT_EQ(charset['?'].Data, point | Word("abmp"));
    EXPECT_EQ(charset['A'].Data, Word("abcefgm"));
    EXPECT_EQ(charset[0x7F].Data, point | vexil::AllSegments);

    const CliResult exported = RunCli(
        { "export", Path("font.chs"), "-o", "-", "--layout", "word", "--assignment", preset });
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const std::vector<std::uint32_t> written = ExportedWords(exported.out);
    EXPECT_EQ(written, TableValues(table, {}));
    EXPECT_EQ(written.at('.'), 0x4000u);
}

} // namespace
