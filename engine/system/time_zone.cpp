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

// The rule after the table, written between two line ends: a name and an offset alone is a fixed one.
VxZoneRule readRule(VxByteReader& reader)
{
    const std::string_view rest = VxTextOf(reader.take(reader.remaining()));
    if (!rest.starts_with('\n'))
        return VxZoneRule::None;
    std::string_view rule = rest.substr(1, rest.find('\n', 1) - 1);
    if (rule.empty())
        return VxZoneRule::None;
    if (!skipZoneName(rule))
        return VxZoneRule::Changing;
    const bool offsetOnly = !rule.empty() && rule.find_first_not_of("+-0123456789:") == rule.npos;
    return offsetOnly ? VxZoneRule::Fixed : VxZoneRule::Changing;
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

// Whether the table gives what the C library gives, on both sides of each transition and at a few moments besides.
bool agreesWithLibrary(const VxZoneTable& table)
{
    const auto agreesAt = [&](int64_t moment) {
        return !table.knows(moment) || table.spanAt(moment).offset == askLibrary(moment);
    };
    for (const int64_t start : table.starts) {
        if (!agreesAt(std::max(start, -VxZoneTable::kLargestMoment) - 1) || !agreesAt(start))
            return false;
    }
    constexpr int64_t kYear = 31556952;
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

VxZoneSpan VxZoneTable::spanAt(int64_t moment) const
{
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
    const VxZoneRule rule = table->starts.empty() ? VxZoneRule::None : readRule(reader);
    return VxZoneFile{std::move(*table), rule};
}

std::optional<VxZoneTable> VxSystemLoadZoneTable()
{
    std::optional<VxZoneFile> file = VxSystemReadZoneFile(readZoneFile(zoneFilePath()));
    if (!file)
        return std::nullopt;
    VxZoneTable& table = file->table;
    switch (file->rule) {
    case VxZoneRule::None: break;
    case VxZoneRule::Fixed: table.offsets.back() = askLibrary(table.starts.back()); break;
    case VxZoneRule::Changing: table.knownUntil = table.starts.back(); break;
    }
    if (!agreesWithLibrary(table))
        return std::nullopt;
    return std::move(table);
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
    return zone->spanAt(moment);
}
