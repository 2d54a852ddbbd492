// The date line of an export: the locale's short date and long time formats,
// no time at midnight, Windows-1252 bytes, and SOURCE_DATE_EPOCH when set.

#include "DateLine.h"
#include "Errors.h"
#include "ExportText.h"
#include "Utilities.h"
#include "formats/CSourceWriter.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <random>

namespace {

const QDateTime Afternoon(QDate(2010, 3, 15), QTime(16, 41, 7), QTimeZone::utc());

TEST(ExportDateLine, LocaleFormatsAndMidnight)
{
    struct Case {
        const char* locale;
        QDateTime moment;
        std::string expected;
    };
    const Case cases[] = {
        { "de_DE", Afternoon, "15.03.10 16:41:07 UTC" },
        { "en_US", Afternoon, "3/15/10 4:41:07 PM UTC" },
        { "de_DE", QDateTime(QDate(2010, 3, 15), QTime(0, 0, 0), QTimeZone::utc()), "15.03.10" },
        { "de_DE", QDateTime(QDate(2010, 3, 15), QTime(0, 0, 1), QTimeZone::utc()),
            "15.03.10 00:00:01 UTC" },
        // The C locale's short date names the month.
        { "C", Afternoon, "15 Mar 2010 16:41:07 UTC" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportDateLine(c.moment, QLocale(c.locale)), c.expected) << c.locale;
}

TEST(ExportDateLine, CharactersBeyondWindows1252BecomeQuestionMarks)
{
    // Korean marks the afternoon with Hangul, which Windows-1252 lacks.
    const std::string line = ExportDateLine(Afternoon, QLocale("ko_KR"));
    EXPECT_NE(line.find('?'), std::string::npos) << line;
    for (const char byte : line)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << line;
}

// The command line writes a pinned moment without Qt; its line must be the one
// the editor writes in the C locale.
TEST(ExportDateLine, UtcLineOfTheCommandLineMatchesTheEditorsInTheCLocale)
{
    std::vector<std::int64_t> moments = { 0, 1, 59, 86399, 86400, 951782400 /* 2000-02-29 */,
        1268671267, 1706778300, 4102444799 /* 2099-12-31 23:59:59 */, -1, -86400 };
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> anyMoment(-2208988800, 4102444800); // 1900..2100
    for (int i = 0; i < 2000; ++i) {
        // Every eighth a midnight, where the time is left out.
        const std::int64_t moment = anyMoment(random);
        moments.push_back(i % 8 == 0 ? moment - ((moment % 86400) + 86400) % 86400 : moment);
    }
    for (const std::int64_t seconds : moments) {
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
        ASSERT_EQ(vexil::UtcDateLine(seconds), ExportDateLine(moment, QLocale::c())) << seconds;
    }
}

class SourceDateEpoch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_had = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
        m_old = qgetenv("SOURCE_DATE_EPOCH");
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("SOURCE_DATE_EPOCH", m_old);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
    }
    bool m_had = false;
    QByteArray m_old;
};

TEST_F(SourceDateEpoch, SetGivesTheCommandLinesFixedFormInEveryLocale)
{
    qputenv("SOURCE_DATE_EPOCH", "1268671267");
    EXPECT_EQ(CurrentExportDateLine(), "15 Mar 2010 16:41:07 UTC");
    qputenv("SOURCE_DATE_EPOCH", "2147483648");
    EXPECT_EQ(CurrentExportDateLine(), "19 Jan 2038 03:14:08 UTC");
}

TEST_F(SourceDateEpoch, NotANumberIsRefused)
{
    qputenv("SOURCE_DATE_EPOCH", "$10");
    EXPECT_THROW(CurrentExportDateLine(), vexil::ConversionError);
}

TEST_F(SourceDateEpoch, UnsetOrEmptyGivesTheLocalTimeNow)
{
    for (bool empty : { false, true }) {
        if (empty)
            qputenv("SOURCE_DATE_EPOCH", "");
        else
            qunsetenv("SOURCE_DATE_EPOCH");
        const std::string before = ExportDateLine(QDateTime::currentDateTime(), QLocale::system());
        const std::string line = CurrentExportDateLine();
        const std::string after = ExportDateLine(QDateTime::currentDateTime(), QLocale::system());
        EXPECT_TRUE(line == before || line == after) << line;
    }
}

} // namespace
