// The date line of an export: the locale's short date and long time formats,
// no time at midnight, Windows-1252 bytes, and SOURCE_DATE_EPOCH when set.

#include "DateLine.h"

#include <QTimeZone>
#include <gtest/gtest.h>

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

TEST_F(SourceDateEpoch, SetToSecondsPinsTheMomentInUtc)
{
    qputenv("SOURCE_DATE_EPOCH", "1268671267");
    EXPECT_EQ(ExportMoment(), Afternoon);
    EXPECT_EQ(ExportMoment().offsetFromUtc(), 0);
    EXPECT_EQ(CurrentExportDateLine(), ExportDateLine(Afternoon, QLocale::system()));
}

TEST_F(SourceDateEpoch, UnsetOrNotANumberGivesTheLocalTimeNow)
{
    for (const char* value : { "", "yesterday" }) {
        if (*value)
            qputenv("SOURCE_DATE_EPOCH", value);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const QDateTime moment = ExportMoment();
        EXPECT_EQ(moment.timeSpec(), Qt::LocalTime) << value;
        EXPECT_GE(moment, before) << value;
        EXPECT_LE(moment, QDateTime::currentDateTime()) << value;
    }
}

} // namespace
