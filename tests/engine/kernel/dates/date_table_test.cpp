/*
 * Checks that date formats expand to the expected text, and that a date and time written with a
 * locale's table scans back to the same second. The scan uses up its input, so the date must be
 * read before the time.
 */
#include "engine/kernel/dates/date_text.h"

#include <gtest/gtest.h>

namespace {

// The offset counts minutes: -330 is five and a half hours, written as -0530.
constexpr VxDateTime kMoment{
    .year = 2021, .month = 11, .day = 5, .hour = 12, .minute = 30, .second = 7, .offset = -330};

TEST(DateFormats, WriteEveryDirective)
{
    EXPECT_EQ(
        VxDateFormat(u"!%a %A %b %B %d %#d %m %y %Y %w|%H %I %J %#J %M %S %p %z %%%q%", VxEnglishDateTable(), kMoment),
        u"Fri Friday Nov November 05 5 11 21 2021 6|12 12 00 0 30 07 PM -0530 %");
}

TEST(DateFormats, LocalesReadBackWhatTheyWrite)
{
    for (const char* locale :
         {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "fi_FI", "ru_RU", "zh_TW", "ko_KR", "ar_EG"}) {
        SCOPED_TRACE(locale);
        const std::optional<VxDateTable> table = VxDateTableForLocale(locale);
        ASSERT_TRUE(table);
        for (const std::u16string& format : {table->shortDate, table->longDate}) {
            const std::u16string text =
                VxDateFormat(format, *table, kMoment) + u' ' + VxDateFormat(table->longTime12, *table, kMoment);
            VxDateScanState state{.input = text, .centuryCutOff = 35};
            EXPECT_TRUE(VxDateScan(state, *table, format) && VxDateScanTime(state, *table) && state.input.empty());
            EXPECT_EQ(VxDateToSeconds(state.date), VxDateToSeconds(kMoment));
        }
    }
}

TEST(DateFormats, HaveOnlyPlainSpacesAndOnlyOneCalendar)
{
    EXPECT_EQ(VxDateTableForLocale("en_US").value().shortTime12, u"!%#I:%M %p");
    EXPECT_FALSE(VxDateTableForLocale("th_TH"));
}

} // namespace
