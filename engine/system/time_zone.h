// The offset of the process's time zone from UTC at a moment, as the C library's local time gives it.
//
// Asking the C library costs a lock and a whole broken-down time for each answer, and converting a local time asks it
// up to four times. So the zone's transitions are read once, on first use, from the zone file that the C library
// reads, and checked against the C library's own answers on both sides of every transition; when they do not agree,
// and for moments past what the file gives as a table, the C library is asked. As in the C library, whose local time
// does not look at TZ again once it has read it, the zone is the one in force at that first use.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

// What a zone file says as a table: the moments of the transitions and the offset that each brings, the offset
// before the first, and the moment from which the table no longer answers.
struct VxZoneTable {
    // Moments further from 1970 than this are left to the C library, which fails for some of them.
    static constexpr int64_t kLargestMoment = int64_t{1} << 50;

    std::vector<int64_t> starts; // Ascending.
    std::vector<int64_t> offsets;
    int64_t offsetBefore = 0;
    int64_t knownUntil = kLargestMoment;

    bool knows(int64_t moment) const { return moment >= -kLargestMoment && moment < knownUntil; }
    // The moment must be known.
    VxZoneSpan spanAt(int64_t moment) const;
};

// How a zone file goes on after its table: as the last transition left it, by a fixed offset that it writes (which
// the C library then gives from the last transition on), or by rules of daylight time.
enum class VxZoneRule : uint8_t { None = 0, Fixed = 1, Changing = 2 };

struct VxZoneFile {
    VxZoneTable table;
    VxZoneRule rule = VxZoneRule::None;
};

// Reads a zone file as the C library does. Nothing for a file that it would not read.
std::optional<VxZoneFile> VxSystemReadZoneFile(std::span<const uint8_t> bytes);

// The zone that TZ names now (or the system's), its fixed rule worked out and the whole checked against the C
// library, which must have read the same zone. Nothing when the zone is not a file or the check fails.
std::optional<VxZoneTable> VxSystemLoadZoneTable();
