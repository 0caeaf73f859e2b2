#include "engine/exec/date_time/calendar.h"

#include "engine/system/system.h"
#include "engine/system/time_zone.h"
#include "foundation/numeric.h"

#include <limits>
#include <utility>

namespace {

constexpr int64_t kSecondsInMinute = 60;
constexpr int64_t kHoursInDay = 24;
constexpr int64_t kSecondsInHour = kSecondsInMinute * kVxMinutesInHour;
constexpr int64_t kSecondsInDay = kSecondsInHour * kHoursInDay;

// The calendar repeats itself after this time.
constexpr int64_t kYearsInCycle = 400;
constexpr int64_t kDaysInCycle = 146097;

// Days are numbered from the epoch. A year that begins in March has its leap day last, and its months' lengths follow
// one formula; this many such days passed from the first of March of the year 0 to the epoch.
constexpr int64_t kDaysBeforeEpoch = 719468;
constexpr int64_t kEpochYear = 1970;
constexpr int64_t kEpochWeekday = 4;

constexpr int64_t floorDivide(int64_t dividend, int64_t divisor)
{
    return dividend / divisor - (dividend % divisor < 0);
}

constexpr int64_t floorRemainder(int64_t dividend, int64_t divisor)
{
    return dividend - floorDivide(dividend, divisor) * divisor;
}

bool isLeapYear(int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % kYearsInCycle == 0);
}

int32_t daysInMonth(int64_t year, int32_t month)
{
    constexpr int32_t kDays[kVxMonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && isLeapYear(year));
}

// Days before a year of the cycle, and before a month of the year, both counted from March.
constexpr uint64_t daysBeforeYearOfCycle(uint64_t year)
{
    return year * 365 + year / 4 - year / 100;
}

constexpr uint64_t daysBeforeMonthFromMarch(uint64_t month)
{
    return (153 * month + 2) / 5;
}

// Days and years are counted from this many cycles before the year 0, which puts every day whose year fits its field
// past zero and lets the arithmetic divide without a sign. Day numbers further out than the limit have no such year.
constexpr int64_t kCyclesBeforeYearZero = int64_t{1} << 23;
constexpr int64_t kYearsBeforeYearZero = kCyclesBeforeYearZero * kYearsInCycle;
constexpr int64_t kDaysBeforeYearZero = kCyclesBeforeYearZero * kDaysInCycle;
constexpr int64_t kLargestDayNumber = int64_t{1} << 40;
constexpr auto kUnsignedYearsInCycle = static_cast<uint64_t>(kYearsInCycle);
constexpr auto kUnsignedDaysInCycle = static_cast<uint64_t>(kDaysInCycle);
static_assert(kDaysBeforeYearZero > kLargestDayNumber + kDaysBeforeEpoch &&
              kLargestDayNumber / 366 > std::numeric_limits<int32_t>::max());

constexpr int64_t dayNumberOf(const VxDateTime& date)
{
    int64_t year = date.year;
    int64_t month = date.month;
    if (month < 1 || month > kVxMonthsInYear) {
        const int64_t monthsPassed = month - 1;
        year += floorDivide(monthsPassed, kVxMonthsInYear);
        month = floorRemainder(monthsPassed, kVxMonthsInYear) + 1;
    }
    // The leap day of a year counted from March is its last, so a cycle's days are those of its years.
    const auto yearFromMarch = static_cast<uint64_t>(year - (month <= 2) + kYearsBeforeYearZero);
    const auto monthFromMarch = static_cast<uint64_t>(month > 2 ? month - 3 : month + 9);
    const uint64_t days = daysBeforeYearOfCycle(yearFromMarch) + yearFromMarch / kUnsignedYearsInCycle +
                          daysBeforeMonthFromMarch(monthFromMarch);
    return static_cast<int64_t>(days) - kDaysBeforeYearZero - kDaysBeforeEpoch + date.day - 1;
}

// The first and the last moment whose year fits its field, which are the seconds that VxDateFromSeconds takes.
constexpr int64_t kFirstMoment =
    dayNumberOf({.year = std::numeric_limits<int32_t>::min(), .month = 1, .day = 1}) * kSecondsInDay;
constexpr int64_t kLastMoment =
    (dayNumberOf({.year = std::numeric_limits<int32_t>::max(), .month = 12, .day = 31}) + 1) * kSecondsInDay - 1;
static_assert(-kFirstMoment / kSecondsInDay < kLargestDayNumber && kLastMoment / kSecondsInDay < kLargestDayNumber);

} // namespace

bool VxDateIsValid(const VxDateTime& date)
{
    const auto isBelow = [](int32_t field, int64_t limit) { return field >= 0 && field < limit; };
    return date.month >= 1 && date.month <= kVxMonthsInYear && date.day >= 1 &&
           date.day <= daysInMonth(date.year, date.month) && isBelow(date.hour, kHoursInDay) &&
           isBelow(date.minute, kVxMinutesInHour) && isBelow(date.second, kSecondsInMinute);
}

int32_t VxDateGetWeekday(const VxDateTime& date)
{
    return static_cast<int32_t>(floorRemainder(dayNumberOf(date) + kEpochWeekday, kVxDaysInWeek));
}

int64_t VxDateToSeconds(const VxDateTime& date)
{
    return dayNumberOf(date) * kSecondsInDay + date.hour * kSecondsInHour + date.minute * kSecondsInMinute +
           date.second;
}

bool VxDateFromSeconds(int64_t seconds, VxDateTime& date)
{
    const int64_t dayNumber = floorDivide(seconds, kSecondsInDay);
    if (dayNumber > kLargestDayNumber || dayNumber < -kLargestDayNumber)
        return false;
    const auto dayFromMarch = static_cast<uint64_t>(dayNumber + kDaysBeforeEpoch + kDaysBeforeYearZero);
    const uint64_t cycle = dayFromMarch / kUnsignedDaysInCycle;
    const uint64_t dayOfCycle = dayFromMarch - cycle * kUnsignedDaysInCycle;
    // Each fourth year of the cycle is a day longer, but for each hundredth, and the last day of the cycle is the
    // leap day of its fourhundredth.
    const uint64_t yearOfCycle =
        (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / (kUnsignedDaysInCycle - 1)) / 365;
    const uint64_t dayOfYear = dayOfCycle - daysBeforeYearOfCycle(yearOfCycle);
    const uint64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const uint64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year =
        static_cast<int64_t>(cycle * kUnsignedYearsInCycle + yearOfCycle + (month <= 2)) - kYearsBeforeYearZero;
    if (!std::in_range<int32_t>(year))
        return false;

    const auto time = static_cast<uint32_t>(seconds - dayNumber * kSecondsInDay);
    constexpr auto kHour = static_cast<uint32_t>(kSecondsInHour);
    constexpr auto kMinute = static_cast<uint32_t>(kSecondsInMinute);
    date = {.year = static_cast<int32_t>(year),
            .month = static_cast<int32_t>(month),
            .day = static_cast<int32_t>(dayOfYear - daysBeforeMonthFromMarch(monthFromMarch)) + 1,
            .hour = static_cast<int32_t>(time / kHour),
            .minute = static_cast<int32_t>(time % kHour / kMinute),
            .second = static_cast<int32_t>(time % kMinute)};
    return true;
}

bool VxDateNormalize(VxDateTime& date)
{
    return VxDateFromSeconds(VxDateToSeconds(date) - date.offset * kSecondsInMinute, date);
}

VxDateTime VxDateGetLocalNow()
{
    VxDateTime now;
    if (VxDateFromSeconds(VxTruncate<int64_t>(VxSystemGetCurrentTime()), now) && VxDateUniversalToLocal(now))
        return now;
    return {.year = kEpochYear, .month = 1, .day = 1};
}

bool VxDateSecondsFit(int64_t seconds)
{
    return seconds >= kFirstMoment && seconds <= kLastMoment;
}

bool VxDateLocalToSeconds(const VxDateTime& date, int64_t& moment)
{
    const int64_t local = VxDateToSeconds(date);
    int64_t offset;
    // Mostly the offset holds for a day on either side, and the moment follows from it alone.
    if (const std::optional<VxZoneSpan> span = VxSystemGetZoneSpan(local - kSecondsInDay);
        span && local + kSecondsInDay < span->end) {
        offset = span->offset;
    } else {
        const int64_t earlier = VxSystemGetZoneOffset(local - kSecondsInDay);
        const int64_t later = VxSystemGetZoneOffset(local + kSecondsInDay);
        const auto holds = [&](int64_t candidate) { return VxSystemGetZoneOffset(local - candidate) == candidate; };
        offset = earlier == later || holds(earlier) || !holds(later) ? earlier : later;
    }
    moment = local - offset;
    return VxDateSecondsFit(moment);
}

bool VxDateSecondsToLocal(int64_t moment, VxDateTime& date)
{
    const int64_t offset = VxSystemGetZoneOffset(moment);
    if (!VxDateFromSeconds(moment + offset, date))
        return false;
    date.offset = static_cast<int32_t>(offset / kSecondsInMinute);
    return true;
}

bool VxDateLocalToUniversal(VxDateTime& date)
{
    int64_t moment;
    return VxDateLocalToSeconds(date, moment) && VxDateFromSeconds(moment, date);
}

bool VxDateUniversalToLocal(VxDateTime& date)
{
    return VxDateSecondsToLocal(VxDateToSeconds(date), date);
}
