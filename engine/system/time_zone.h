// The offset of the process's time zone from UTC at a moment, as the C library's local time gives it.
//
// Asking the C library costs a lock and a whole broken-down time for each answer, and converting a local time asks it
// up to four times. So the zone's transitions are read once, on first use, from the zone file that the C library
// reads, with the rule of daylight time that the file writes for the years after its table, and checked against the
// C library's own answers on both sides of every transition; when they do not agree, the C library is asked. The zone
// is the one in force at that first use, for every moment that the table or its rule answers: the C library may read
// TZ again when something else asks it to, and its answers would then mix two zones.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Seconds ahead of UTC.
int64_t VxSystemGetZoneOffset(int64_t moment);

// A run of moments over which the offset does not change: from `start` (included) to `end` (excluded).
struct VxZoneSpan {
    int64_t start = 0;
    int64_t end = 0;
    int64_t offset = 0;
};

// The span around a moment where the table knows it; nothing where only the C library can answer.
std::optional<VxZoneSpan> VxSystemGetZoneSpan(int64_t moment);

// How daylight time comes and goes each year, as the rule after a zone file's table writes it: the day (a day of the
// year counted from 0, one counted from 1 that never counts the 29th of February, or a weekday of a week of a month,
// the fifth being the last) and the time of local time at which it changes.
struct VxZoneChange {
    enum class Day : uint8_t { OfYear, OfYearWithoutLeapDay, OfMonth };
    Day day = Day::OfMonth;
    int32_t number = 0; // The day of the year, or the weekday (0 for Sunday).
    int32_t week = 1;
    int32_t month = 1;
    int64_t time = 2 * 3600;
};

struct VxZoneDaylightRule {
    int64_t standardOffset = 0;
    int64_t daylightOffset = 0;
    VxZoneChange start, end;
};

// What a zone file says as a table: the moments of the transitions and the offset that each brings, the offset
// before the first, and the moment from which the table no longer answers, but for its rule of daylight time.
struct VxZoneTable {
    // Moments further from 1970 than this are left to the C library, which fails for some of them.
    static constexpr int64_t kLargestMoment = int64_t{1} << 50;

    std::vector<int64_t> starts; // Ascending.
    std::vector<int64_t> offsets;
    int64_t offsetBefore = 0;
    int64_t knownUntil = kLargestMoment;
    std::optional<VxZoneDaylightRule> daylight; // For the moments from `knownUntil` on.

    bool knows(int64_t moment) const;
    // The moment must be known.
    VxZoneSpan spanAt(int64_t moment) const;
};

// How a zone file goes on after its table: as the last transition left it, by a fixed offset that it writes (which
// the C library then gives from the last transition on), or by rules of daylight time.
enum class VxZoneRule : uint8_t { None = 0, Fixed = 1, Changing = 2 };

struct VxZoneFile {
    VxZoneTable table;
    VxZoneRule rule = VxZoneRule::None;
    std::optional<VxZoneDaylightRule> daylight; // A changing rule, where it is written in full.
};

// A rule of daylight time as the C library reads it after a zone's name and offset, or nothing.
std::optional<VxZoneDaylightRule> VxSystemReadDaylightRule(std::string_view rule);

// Reads a zone file as the C library does. Nothing for a file that it would not read.
std::optional<VxZoneFile> VxSystemReadZoneFile(std::span<const uint8_t> bytes);

// The zone that TZ names now (or the system's), its fixed rule worked out and the whole checked against the C
// library, which must have read the same zone; or the zone that TZ writes as a rule, where no file has its name.
// Nothing when the zone is neither or the check fails.
std::optional<VxZoneTable> VxSystemLoadZoneTable();
