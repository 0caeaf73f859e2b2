#include "engine/exec/date_time/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr int64_t kSecondsInDay = 86400;
// The calendar repeats itself every 400 years, which are this many days.
constexpr int64_t kDaysInCycle = 146097;

int64_t floorDivide(int64_t value, int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// The seconds of a date as the standard library counts them, the fields carried as a person would carry them: any
// year, through the year of the same place in the cycle that the library knows.
int64_t expectedSeconds(const VxDateTime& date)
{
    using namespace std::chrono;
    const int64_t monthsPassed = int64_t{date.month} - 1;
    const int64_t year = date.year + floorDivide(monthsPassed, 12);
    const auto month = static_cast<unsigned>(monthsPassed - floorDivide(monthsPassed, 12) * 12 + 1);
    const int64_t cycles = floorDivide(year - 2000, 400);
    const int64_t nearYear = year - cycles * 400;
    const sys_days first{std::chrono::year{static_cast<int>(nearYear)} / std::chrono::month{month} / 1};
    const int64_t days = first.time_since_epoch().count() + cycles * kDaysInCycle + date.day - 1;
    return days * kSecondsInDay + int64_t{date.hour} * 3600 + int64_t{date.minute} * 60 + date.second;
}

VxDateTime fieldsOf(int64_t seconds)
{
    VxDateTime date;
    EXPECT_TRUE(VxDateFromSeconds(seconds, date)) << seconds;
    return date;
}

TEST(Calendar, AgreesWithTheStandardCalendarNearAndFar)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> near(-80'000 * kSecondsInDay, 80'000 * kSecondsInDay);
    std::uniform_int_distribution<int64_t> far(-(int64_t{1} << 55), int64_t{1} << 55);
    for (int round = 0; round < 20000; ++round) {
        const int64_t seconds = round % 4 == 0 ? far(random) : near(random);
        const VxDateTime date = fieldsOf(seconds);
        ASSERT_TRUE(VxDateIsValid(date)) << seconds;
        ASSERT_EQ(VxDateToSeconds(date), seconds);
        ASSERT_EQ(expectedSeconds(date), seconds);
        const auto days = floorDivide(seconds, kSecondsInDay);
        // The first of January 1970 was a Thursday.
        ASSERT_EQ(VxDateGetWeekday(date), (days % 7 + 7 + 4) % 7) << seconds;
    }
}

TEST(Calendar, CarriesFieldsOutsideTheirRanges)
{
    // Month 13 is January of the next year, month 0 December of the one before, day 0 the month's eve; and so on far
    // out in both directions, for the years at either end of what the field holds too.
    std::mt19937_64 random(13);
    std::uniform_int_distribution<int32_t> year(-40000, 40000);
    std::uniform_int_distribution<int32_t> month(-400, 400);
    std::uniform_int_distribution<int32_t> day(-2000, 2000);
    std::uniform_int_distribution<int32_t> clock(-200'000, 200'000);
    constexpr int32_t kYears[] = {std::numeric_limits<int32_t>::min() + 1000,
                                  std::numeric_limits<int32_t>::max() - 1000};
    for (int round = 0; round < 20000; ++round) {
        const VxDateTime date{.year = round % 10 == 0 ? kYears[round % 20 / 10] : year(random),
                              .month = month(random),
                              .day = day(random),
                              .hour = clock(random),
                              .minute = clock(random),
                              .second = clock(random)};
        ASSERT_EQ(VxDateToSeconds(date), expectedSeconds(date))
            << date.year << "," << date.month << "," << date.day << "," << date.hour;
        VxDateTime normal = date;
        ASSERT_TRUE(VxDateNormalize(normal));
        ASSERT_TRUE(VxDateIsValid(normal));
        ASSERT_EQ(VxDateToSeconds(normal), VxDateToSeconds(date));
    }
    const VxDateTime rolled{.year = 2020, .month = 13, .day = 0, .hour = 24, .minute = -1, .second = 60};
    VxDateTime normal = rolled;
    ASSERT_TRUE(VxDateNormalize(normal));
    // The thirty-first of December 2020, one minute before midnight, then a minute on: the new year's first moment.
    EXPECT_EQ(normal.year, 2021);
    EXPECT_EQ(normal.month, 1);
    EXPECT_EQ(normal.day, 1);
    EXPECT_EQ(normal.hour, 0);
    EXPECT_EQ(normal.minute, 0);
    EXPECT_EQ(normal.second, 0);
}

TEST(Calendar, ConvertsEveryYearTheFieldHoldsAndNoOther)
{
    constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
    constexpr int32_t kFirst = std::numeric_limits<int32_t>::min();
    const int64_t lastSecond =
        expectedSeconds({.year = kLast, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59});
    const int64_t firstSecond = expectedSeconds({.year = kFirst, .month = 1, .day = 1});
    EXPECT_EQ(fieldsOf(lastSecond).year, kLast);
    EXPECT_EQ(fieldsOf(lastSecond).second, 59);
    EXPECT_EQ(fieldsOf(firstSecond).year, kFirst);
    EXPECT_EQ(fieldsOf(firstSecond).day, 1);
    EXPECT_TRUE(VxDateSecondsFit(lastSecond));
    EXPECT_TRUE(VxDateSecondsFit(firstSecond));

    VxDateTime untouched{.year = 1, .month = 2, .day = 3};
    for (const int64_t seconds :
         {lastSecond + 1, firstSecond - 1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
          lastSecond + (int64_t{1} << 45), firstSecond - (int64_t{1} << 45)}) {
        EXPECT_FALSE(VxDateFromSeconds(seconds, untouched)) << seconds;
        EXPECT_FALSE(VxDateSecondsFit(seconds)) << seconds;
        EXPECT_EQ(untouched.year, 1);
        EXPECT_EQ(untouched.day, 3);
    }
}

TEST(Calendar, FindsTheMomentOfALocalTimeAsTheFieldsGiveIt)
{
    // The moment in seconds is the one whose fields the conversion of the fields gives, and it fails where that fails:
    // for years near either end of the field, where the zone's offset carries the moment past it.
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int32_t> year(1800, 2200);
    std::uniform_int_distribution<int32_t> month(-30, 30);
    std::uniform_int_distribution<int32_t> field(-100, 100);
    constexpr int32_t kEnds[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int round = 0; round < 20000; ++round) {
        VxDateTime local{.year = year(random),
                         .month = month(random),
                         .day = field(random),
                         .hour = field(random),
                         .minute = field(random),
                         .second = field(random)};
        if (round % 8 == 0) {
            local.year = kEnds[round % 16 / 8];
            local.month = round % 16 < 8 ? 1 : 12;
        }
        VxDateTime fields = local;
        int64_t moment = 0;
        const bool converted = VxDateLocalToUniversal(fields);
        ASSERT_EQ(VxDateLocalToSeconds(local, moment), converted) << local.year << "," << local.month;
        if (!converted)
            continue;
        ASSERT_EQ(moment, VxDateToSeconds(fields));
        VxDateTime back = fields, fromMoment;
        const bool convertedBack = VxDateUniversalToLocal(back);
        ASSERT_EQ(VxDateSecondsToLocal(moment, fromMoment), convertedBack);
        if (!convertedBack)
            continue;
        ASSERT_EQ(VxDateToSeconds(fromMoment), VxDateToSeconds(back));
        ASSERT_EQ(fromMoment.offset, back.offset);
    }
}

} // namespace
