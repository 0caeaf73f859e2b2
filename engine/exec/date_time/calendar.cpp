#include "engine/exec/date_time/calendar.h"

#include "engine/system/system.h"
#include "engine/system/time_zone.h"
#include "foundation/numeric.h"

#include <utility>

namespace {

constexpr int64_t kSecondsInMinute = 60;
constexpr int64_t kHoursInDay = 24;
constexpr int64_t kSecondsInHour = kSecondsInMinute * kVxMinutesInHour;
constexpr int64_t kSecondsInDay = kSecondsInHour * kHoursInDay;

// The calendar repeats itself after this time.
constexpr int64_t kYearsInCycle = 400;
constexpr int64_t kDaysInCycle = 146097;

constexpr int64_t kEpochYear = 1970;
constexpr int64_t kEpochWeekday = 4;

int64_t floorDivide(int64_t dividend, int64_t divisor)
{
    return dividend / divisor - (dividend % divisor < 0);
}

int64_t floorRemainder(int64_t dividend, int64_t divisor)
{
    return dividend - floorDivide(dividend, divisor) * divisor;
}

int64_t leapYearsThrough(int64_t year)
{
    return floorDivide(year, 4) - floorDivide(year, 100) + floorDivide(year, kYearsInCycle);
}

int32_t daysInMonth(int64_t year, int32_t month)
{
    constexpr int32_t kDays[kVxMonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && leapYearsThrough(year) != leapYearsThrough(year - 1));
}

// Days are numbered from the epoch.
int64_t firstDayOfYear(int64_t year)
{
    return (year - kEpochYear) * 365 + leapYearsThrough(year - 1) - leapYearsThrough(kEpochYear - 1);
}

int64_t dayNumberOf(const VxDateTime& date)
{
    const int64_t monthsPassed = int64_t{date.month} - 1;
    const int64_t year = date.year + floorDivide(monthsPassed, kVxMonthsInYear);
    int64_t day = firstDayOfYear(year) + date.day - 1;
    for (int32_t month = 1; month <= floorRemainder(monthsPassed, kVxMonthsInYear); ++month)
        day += daysInMonth(year, month);
    return day;
}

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
    int64_t year = kEpochYear + floorDivide(dayNumber * kYearsInCycle, kDaysInCycle) + 1; // At most two too many.
    while (firstDayOfYear(year) > dayNumber)
        --year;
    if (!std::in_range<int32_t>(year))
        return false;

    const int64_t time = floorRemainder(seconds, kSecondsInDay);
    date = {.year = static_cast<int32_t>(year),
            .month = 1,
            .day = static_cast<int32_t>(dayNumber - firstDayOfYear(year)) + 1,
            .hour = static_cast<int32_t>(time / kSecondsInHour),
            .minute = static_cast<int32_t>(time % kSecondsInHour / kSecondsInMinute),
            .second = static_cast<int32_t>(time % kSecondsInMinute)};
    while (date.day > daysInMonth(year, date.month))
        date.day -= daysInMonth(year, date.month++);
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

bool VxDateLocalToUniversal(VxDateTime& date)
{
    const int64_t local = VxDateToSeconds(date);
    // Mostly the offset holds for a day on either side, and the moment follows from it alone.
    if (const std::optional<VxZoneSpan> span = VxSystemGetZoneSpan(local - kSecondsInDay);
        span && local + kSecondsInDay < span->end)
        return VxDateFromSeconds(local - span->offset, date);
    const int64_t earlier = VxSystemGetZoneOffset(local - kSecondsInDay);
    const int64_t later = VxSystemGetZoneOffset(local + kSecondsInDay);
    const auto holds = [&](int64_t offset) { return VxSystemGetZoneOffset(local - offset) == offset; };
    return VxDateFromSeconds(local - (earlier == later || holds(earlier) || !holds(later) ? earlier : later), date);
}

bool VxDateUniversalToLocal(VxDateTime& date)
{
    const int64_t moment = VxDateToSeconds(date);
    const int64_t offset = VxSystemGetZoneOffset(moment);
    if (!VxDateFromSeconds(moment + offset, date))
        return false;
    date.offset = static_cast<int32_t>(offset / kSecondsInMinute);
    return true;
}
