// Moments as calendar fields, and their arithmetic: the Gregorian calendar at every date, in UTC or in the time zone of
// the process. A conversion fails, and changes nothing, when the year would not fit its field.

#pragma once

#include <cstdint>

struct VxDateTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t offset = 0; // Minutes ahead of UTC.
};

constexpr int32_t kVxMonthsInYear = 12;
constexpr int32_t kVxDaysInWeek = 7;
constexpr int32_t kVxHoursInHalfDay = 12;
constexpr int32_t kVxMinutesInHour = 60;

// Every field lies within its range.
bool VxDateIsValid(const VxDateTime& date);

// 0 for Sunday.
int32_t VxDateGetWeekday(const VxDateTime& date);

// Seconds count from the start of 1970, and the fields are UTC. They may lie outside their ranges.
int64_t VxDateToSeconds(const VxDateTime& date);
[[nodiscard]] bool VxDateFromSeconds(int64_t seconds, VxDateTime& date);

// Carries fields that lie outside their ranges into the next larger, and takes the offset out.
[[nodiscard]] bool VxDateNormalize(VxDateTime& date);

VxDateTime VxDateGetLocalNow();

// Whether the moment's year fits its field, which is when VxDateFromSeconds takes it.
bool VxDateSecondsFit(int64_t seconds);

// A local time that occurs twice means the earlier moment; one that the clocks skip lands after the gap.
[[nodiscard]] bool VxDateLocalToUniversal(VxDateTime& date);
[[nodiscard]] bool VxDateUniversalToLocal(VxDateTime& date);
// The same, with the moment in seconds, for a conversion that needs no fields on one side. A moment whose year would
// not fit its field fails, as the fields would.
[[nodiscard]] bool VxDateLocalToSeconds(const VxDateTime& date, int64_t& moment);
[[nodiscard]] bool VxDateSecondsToLocal(int64_t moment, VxDateTime& date);
