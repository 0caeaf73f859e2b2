#include "engine/exec/date_time/date_text.h"

#include <gtest/gtest.h>

namespace {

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
    // Some names begin with others: Monday and Sunday in Turkish, December and January in Vietnamese.
    constexpr VxDateTime kMonday{.year = 2026, .month = 12, .day = 28, .hour = 17, .minute = 5, .second = 0};
    for (const char* locale :
         {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "fi_FI", "ru_RU", "zh_TW", "ko_KR", "ar_EG", "tr_TR", "vi_VN"}) {
        SCOPED_TRACE(locale);
        const std::optional<VxDateTable> table = VxDateTableForLocale(locale);
        ASSERT_TRUE(table);
        for (const VxDateTime& moment : {kMoment, kMonday}) {
            for (const std::u16string& format : {table->shortDate, table->longDate}) {
                const std::u16string text =
                    VxDateFormat(format, *table, moment) + u' ' + VxDateFormat(table->longTime12, *table, moment);
                VxDateScanState state{.input = text, .centuryCutOff = 35};
                EXPECT_TRUE(VxDateScan(state, *table, format) && VxDateScanTime(state, *table) && state.input.empty());
                EXPECT_EQ(VxDateToSeconds(state.date), VxDateToSeconds(moment));
            }
        }
    }
}

TEST(DateFormats, HaveOnlyPlainSpacesAndOnlyOneCalendar)
{
    EXPECT_EQ(VxDateTableForLocale("en_US").value().shortTime12, u"!%#I:%M %p");
    EXPECT_FALSE(VxDateTableForLocale("th_TH"));
}

} // namespace
