#include "engine/system/time_zone.h"

#include "foundation/bytes.h"
#include "foundation/system/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the C library looks for zone files.
constexpr const char* kSystemZoneFile = "/etc/localtime";
constexpr const char* kZoneFolder = "/usr/share/zoneinfo";
constexpr const char* kEmptyZoneName = "Universal";

// No zone has so many; a file that claims more is not one to trust.
constexpr uint32_t kMostTransitions = 1 << 16;
constexpr uint32_t kMostTypes = 256;
// A zone file is a few kilobytes.
constexpr off_t kLargestZoneFile = 1 << 20;

constexpr std::string_view kZoneMagic = "TZif";
constexpr size_t kHeaderLength = 44;
constexpr size_t kTypeLength = 6;

int64_t askLibrary(int64_t moment)
{
    const std::time_t time = moment;
    std::tm local;
    return localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
}

struct Counts {
    uint32_t utcIndicators, standardIndicators, leaps, transitions, types, characters;
};

Counts readCounts(VxByteReader& reader)
{
    Counts counts;
    for (uint32_t* count : {&counts.utcIndicators, &counts.standardIndicators, &counts.leaps, &counts.transitions,
                            &counts.types, &counts.characters})
        *count = reader.read<uint32_t>();
    return counts;
}

// The header's version, or nothing for a file that is not a zone file.
std::optional<uint8_t> readHeader(VxByteReader& reader, Counts& counts)
{
    const VxBytes magic = reader.take(kZoneMagic.size());
    const auto version = reader.read<uint8_t>();
    reader.skip(kHeaderLength - kZoneMagic.size() - 1 - sizeof(Counts));
    counts = readCounts(reader);
    if (!reader.ok() || VxTextOf(magic) != kZoneMagic || counts.transitions > kMostTransitions || counts.types == 0 ||
        counts.types > kMostTypes || counts.standardIndicators > counts.types || counts.utcIndicators > counts.types)
        return std::nullopt;
    return version;
}

size_t bodyLength(const Counts& counts, size_t timeWidth)
{
    return counts.transitions * (timeWidth + 1) + size_t{counts.types} * kTypeLength + counts.characters +
           counts.leaps * (timeWidth + 4) + counts.standardIndicators + counts.utcIndicators;
}

// The table of the body that the reader is at.
std::optional<VxZoneTable> readBody(VxByteReader& reader, const Counts& counts, size_t timeWidth)
{
    VxZoneTable table;
    table.starts.reserve(counts.transitions);
    for (uint32_t index = 0; index < counts.transitions; ++index)
        table.starts.push_back(timeWidth == 8 ? reader.read<int64_t>() : reader.read<int32_t>());
    const VxBytes typeOfTransition = reader.take(counts.transitions);

    struct Type {
        int64_t offset;
        bool isDaylight;
    };
    std::vector<Type> types;
    for (uint32_t index = 0; index < counts.types; ++index) {
        const auto offset = reader.read<int32_t>();
        const auto isDaylight = reader.read<uint8_t>();
        const auto nameIndex = reader.read<uint8_t>();
        if (isDaylight > 1 || nameIndex > counts.characters)
            return std::nullopt;
        types.push_back({offset, isDaylight != 0});
    }
    reader.skip(bodyLength(counts, timeWidth) - counts.transitions * (timeWidth + 1) - types.size() * kTypeLength);
    if (!reader.ok() || !std::is_sorted(table.starts.begin(), table.starts.end()) ||
        std::adjacent_find(table.starts.begin(), table.starts.end()) != table.starts.end())
        return std::nullopt;

    for (const uint8_t type : typeOfTransition) {
        if (type >= types.size())
            return std::nullopt;
        table.offsets.push_back(types[type].offset);
    }
    // Before the first transition, and in a zone without any, the first type of standard time holds.
    const auto standard = std::find_if(types.begin(), types.end(), [](const Type& type) { return !type.isDaylight; });
    table.offsetBefore = (standard != types.end() ? *standard : types.front()).offset;
    return table;
}

// Letters, or anything between "<" and ">".
bool skipZoneName(std::string_view& rule)
{
    size_t length = 0;
    if (rule.starts_with('<')) {
        length = rule.find('>');
        if (length == rule.npos)
            return false;
        ++length;
    } else {
        while (length < rule.size() && ((rule[length] | 0x20) >= 'a' && (rule[length] | 0x20) <= 'z'))
            ++length;
    }
    rule.remove_prefix(length);
    return length > 0;
}

// The rule after the table, written between two line ends.
std::string_view readRuleText(VxByteReader& reader)
{
    const std::string_view rest = VxTextOf(reader.take(reader.remaining()));
    if (!rest.starts_with('\n'))
        return {};
    return rest.substr(1, rest.find('\n', 1) - 1);
}

// A name and an offset alone is a fixed rule.
VxZoneRule kindOfRule(std::string_view rule)
{
    if (rule.empty())
        return VxZoneRule::None;
    if (!skipZoneName(rule))
        return VxZoneRule::Changing;
    const bool offsetOnly = !rule.empty() && rule.find_first_not_of("+-0123456789:") == rule.npos;
    return offsetOnly ? VxZoneRule::Fixed : VxZoneRule::Changing;
}

bool accept(std::string_view& text, char character)
{
    const bool found = text.starts_with(character);
    text.remove_prefix(found);
    return found;
}

// At most a few digits: no part of a rule is larger.
bool readDigits(std::string_view& text, int64_t& value)
{
    constexpr size_t kMostDigits = 6;
    size_t length = 0;
    value = 0;
    for (; length < std::min(text.size(), kMostDigits) && text[length] >= '0' && text[length] <= '9'; ++length)
        value = value * 10 + (text[length] - '0');
    text.remove_prefix(length);
    return length > 0;
}

// Hours, and minutes and seconds after colons, with a sign before them, in seconds.
bool readClock(std::string_view& text, int64_t& seconds)
{
    const int64_t sign = accept(text, '-') ? -1 : (accept(text, '+'), 1);
    int64_t hours, minutes = 0, rest = 0;
    if (!readDigits(text, hours) ||
        (accept(text, ':') && (!readDigits(text, minutes) || (accept(text, ':') && !readDigits(text, rest)))))
        return false;
    seconds = sign * (hours * 3600 + minutes * 60 + rest);
    return true;
}

// A comma, the day, and a time after "/" where it is not two o'clock.
bool readChange(std::string_view& text, VxZoneChange& change)
{
    using enum VxZoneChange::Day;
    constexpr int64_t kMonths = 12, kWeeks = 5, kWeekdays = 7, kLastDay = 365;
    if (!accept(text, ','))
        return false;
    int64_t number, week = 1, month = 1;
    VxZoneChange::Day day = OfYear;
    if (accept(text, 'M')) {
        day = OfMonth;
        if (!readDigits(text, month) || !accept(text, '.') || !readDigits(text, week) || !accept(text, '.') ||
            !readDigits(text, number) || month < 1 || month > kMonths || week < 1 || week > kWeeks ||
            number >= kWeekdays)
            return false;
    } else {
        if (accept(text, 'J'))
            day = OfYearWithoutLeapDay;
        if (!readDigits(text, number) || number > kLastDay || (day == OfYearWithoutLeapDay && number == 0))
            return false;
    }
    change = {.day = day,
              .number = static_cast<int32_t>(number),
              .week = static_cast<int32_t>(week),
              .month = static_cast<int32_t>(month)};
    return !accept(text, '/') || readClock(text, change.time);
}

// The C library works out the changes of the years before 1971 as those of 1970, whatever the rule.
constexpr int64_t kFirstYearOfRule = 1971;
constexpr int64_t kSecondsInDay = 86400;
constexpr int64_t kSecondsInYear = 31556952; // On average.

bool isLeapYear(int64_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from the epoch to the first of January of a year after 1970.
int64_t firstDayOfYear(int64_t year)
{
    const int64_t before = year - 1;
    return (year - 1970) * 365 + (before / 4 - 1970 / 4) - (before / 100 - 1970 / 100) + (before / 400 - 1970 / 400);
}

// The year of a moment from 1971 on.
int64_t yearOf(int64_t moment)
{
    int64_t year = std::max(kFirstYearOfRule, 1970 + moment / kSecondsInYear);
    while (year > kFirstYearOfRule && firstDayOfYear(year) * kSecondsInDay > moment)
        --year;
    while (firstDayOfYear(year + 1) * kSecondsInDay <= moment)
        ++year;
    return year;
}

// When the change comes in a year, for the offset in force before it.
int64_t changeMoment(const VxZoneChange& change, int64_t year, int64_t offset)
{
    constexpr int32_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    constexpr int64_t kEpochWeekday = 4;
    const bool isLeap = isLeapYear(year);
    int64_t day = firstDayOfYear(year);
    switch (change.day) {
    case VxZoneChange::Day::OfYear: day += change.number; break;
    case VxZoneChange::Day::OfYearWithoutLeapDay: day += change.number - 1 + (change.number >= 60 && isLeap); break;
    case VxZoneChange::Day::OfMonth: {
        day += kDaysBeforeMonth[change.month - 1] + (change.month > 2 && isLeap);
        const int64_t length =
            kDaysBeforeMonth[change.month] - kDaysBeforeMonth[change.month - 1] + (change.month == 2 && isLeap);
        int64_t date = (change.number - (day + kEpochWeekday) % 7 + 7) % 7;
        for (int32_t week = 1; week < change.week && date + 7 < length; ++week)
            date += 7;
        day += date;
        break;
    }
    }
    return day * kSecondsInDay - offset + change.time;
}

// The span of the rule around a moment, within its year as the C library takes each year alone.
VxZoneSpan ruleSpanAt(const VxZoneDaylightRule& rule, int64_t moment)
{
    const int64_t year = yearOf(moment);
    const int64_t start = changeMoment(rule.start, year, rule.standardOffset);
    const int64_t end = changeMoment(rule.end, year, rule.daylightOffset);
    const bool isDaylight = start > end ? moment < end || moment >= start : moment >= start && moment < end;
    VxZoneSpan span{.start = firstDayOfYear(year) * kSecondsInDay,
                    .end = firstDayOfYear(year + 1) * kSecondsInDay,
                    .offset = isDaylight ? rule.daylightOffset : rule.standardOffset};
    for (const int64_t change : {start, end}) {
        if (change <= moment)
            span.start = std::max(span.start, change);
        else
            span.end = std::min(span.end, change);
    }
    return span;
}

// The file that the C library reads for the zone in force.
std::string zoneFilePath()
{
    const char* name = std::getenv("TZ");
    if (name == nullptr)
        return kSystemZoneFile;
    if (*name == '\0')
        name = kEmptyZoneName;
    if (*name == ':')
        ++name;
    if (*name == '/')
        return name;
    const char* folder = std::getenv("TZDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : kZoneFolder) + '/' + name;
}

// Empty when the file cannot be read, or is too long to be a zone file.
std::vector<uint8_t> readZoneFile(const std::string& path)
{
    const VxDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestZoneFile)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = read(file.get(), bytes.data() + done, bytes.size() - done);
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    bytes.resize(done);
    return bytes;
}

// Whether the table gives what the C library gives, on both sides of each transition and at a few moments besides,
// and so does its rule over the years after the table and a few far ones.
bool agreesWithLibrary(const VxZoneTable& table)
{
    const auto agreesAt = [&](int64_t moment) {
        return !table.knows(moment) || table.spanAt(moment).offset == askLibrary(moment);
    };
    const auto agreesAround = [&](int64_t moment) { return agreesAt(moment - 1) && agreesAt(moment); };
    for (const int64_t start : table.starts) {
        if (!agreesAt(std::max(start, -VxZoneTable::kLargestMoment) - 1) || !agreesAt(start))
            return false;
    }
    if (const std::optional<VxZoneDaylightRule>& rule = table.daylight) {
        const auto agreesInYear = [&](int64_t year) {
            return agreesAround(changeMoment(rule->start, year, rule->standardOffset)) &&
                   agreesAround(changeMoment(rule->end, year, rule->daylightOffset)) &&
                   agreesAround(firstDayOfYear(year) * kSecondsInDay);
        };
        constexpr int64_t kYearsChecked = 8;
        const int64_t first = yearOf(std::max(table.knownUntil, int64_t{0}));
        for (int64_t year = first; year <= first + kYearsChecked; ++year) {
            if (!agreesInYear(year))
                return false;
        }
        if (!std::ranges::all_of(std::initializer_list<int64_t>{2100, 2400, 2401, 10000}, agreesInYear))
            return false;
    }
    constexpr int64_t kYear = kSecondsInYear;
    return std::ranges::all_of(std::initializer_list<int64_t>{0, 56 * kYear, 130 * kYear, -70 * kYear, 1000 * kYear},
                               agreesAt);
}

const std::optional<VxZoneTable>& processZone()
{
    static const std::optional<VxZoneTable> zone = [] {
        tzset();
        return VxSystemLoadZoneTable();
    }();
    return zone;
}

} // namespace

bool VxZoneTable::knows(int64_t moment) const
{
    if (moment < -kLargestMoment || moment >= kLargestMoment)
        return false;
    return moment < knownUntil || (daylight && moment >= firstDayOfYear(kFirstYearOfRule) * kSecondsInDay);
}

VxZoneSpan VxZoneTable::spanAt(int64_t moment) const
{
    if (moment >= knownUntil) {
        VxZoneSpan span = ruleSpanAt(*daylight, moment);
        span.start = std::max(span.start, knownUntil);
        span.end = std::min(span.end, kLargestMoment);
        return span;
    }
    const auto next = std::upper_bound(starts.begin(), starts.end(), moment);
    const auto index = next - starts.begin();
    return {.start = index == 0 ? -kLargestMoment : *(next - 1),
            .end = next == starts.end() ? knownUntil : std::min(*next, knownUntil),
            .offset = index == 0 ? offsetBefore : offsets[index - 1]};
}

std::optional<VxZoneFile> VxSystemReadZoneFile(std::span<const uint8_t> bytes)
{
    VxByteReader reader(bytes, std::endian::big);
    Counts counts;
    const std::optional<uint8_t> version = readHeader(reader, counts);
    if (!version)
        return std::nullopt;
    // A file of the first version has times of 32 bits alone; a later one has them again with 64 bits, and a rule.
    if (*version == 0) {
        std::optional<VxZoneTable> table = readBody(reader, counts, 4);
        return table ? std::optional<VxZoneFile>({std::move(*table), VxZoneRule::None}) : std::nullopt;
    }
    reader.skip(bodyLength(counts, 4));
    if (!readHeader(reader, counts))
        return std::nullopt;
    std::optional<VxZoneTable> table = readBody(reader, counts, 8);
    if (!table)
        return std::nullopt;
    const std::string_view ruleText = readRuleText(reader);
    const VxZoneRule rule = table->starts.empty() ? VxZoneRule::None : kindOfRule(ruleText);
    return VxZoneFile{std::move(*table), rule,
                      rule == VxZoneRule::Changing ? VxSystemReadDaylightRule(ruleText) : std::nullopt};
}

// The zone that TZ writes as a rule, as the C library reads it where no file has the name: a fixed offset, or daylight
// time from 1971 on, before which the C library works out the changes otherwise and answers alone.
std::optional<VxZoneTable> zoneOfRule()
{
    const char* name = std::getenv("TZ");
    if (name == nullptr)
        return std::nullopt;
    std::string_view rule = name;
    accept(rule, ':');
    VxZoneTable table;
    if ((table.daylight = VxSystemReadDaylightRule(rule))) {
        table.knownUntil = -VxZoneTable::kLargestMoment;
        return table;
    }
    int64_t offset;
    if (!skipZoneName(rule) || !readClock(rule, offset) || !rule.empty())
        return std::nullopt;
    table.offsetBefore = -offset;
    return table;
}

std::optional<VxZoneTable> VxSystemLoadZoneTable()
{
    std::optional<VxZoneFile> file = VxSystemReadZoneFile(readZoneFile(zoneFilePath()));
    if (!file) {
        std::optional<VxZoneTable> table = zoneOfRule();
        return table && agreesWithLibrary(*table) ? std::move(table) : std::nullopt;
    }
    VxZoneTable& table = file->table;
    switch (file->rule) {
    case VxZoneRule::None: break;
    case VxZoneRule::Fixed: table.offsets.back() = askLibrary(table.starts.back()); break;
    case VxZoneRule::Changing:
        table.knownUntil = table.starts.back();
        table.daylight = file->daylight;
        break;
    }
    if (agreesWithLibrary(table))
        return std::move(table);
    // Where the rule is read otherwise than the C library reads it, the C library answers past the table.
    if (!table.daylight)
        return std::nullopt;
    table.daylight.reset();
    return agreesWithLibrary(table) ? std::optional<VxZoneTable>(std::move(table)) : std::nullopt;
}

std::optional<VxZoneDaylightRule> VxSystemReadDaylightRule(std::string_view rule)
{
    int64_t standard, daylight;
    if (!skipZoneName(rule) || !readClock(rule, standard) || !skipZoneName(rule))
        return std::nullopt;
    // Daylight time is an hour ahead where the rule does not say.
    if (rule.starts_with(','))
        daylight = standard - 3600;
    else if (!readClock(rule, daylight))
        return std::nullopt;
    // The offsets are written as time behind UTC.
    VxZoneDaylightRule result{.standardOffset = -standard, .daylightOffset = -daylight};
    if (!readChange(rule, result.start) || !readChange(rule, result.end) || !rule.empty())
        return std::nullopt;
    return result;
}

int64_t VxSystemGetZoneOffset(int64_t moment)
{
    const std::optional<VxZoneSpan> span = VxSystemGetZoneSpan(moment);
    return span ? span->offset : askLibrary(moment);
}

std::optional<VxZoneSpan> VxSystemGetZoneSpan(int64_t moment)
{
    const std::optional<VxZoneTable>& zone = processZone();
    if (!zone || !zone->knows(moment))
        return std::nullopt;
    // Moments asked one after another mostly fall in one span, and every moment of a span finds that same span.
    thread_local VxZoneSpan last;
    if (moment < last.start || moment >= last.end)
        last = zone->spanAt(moment);
    return last;
}
