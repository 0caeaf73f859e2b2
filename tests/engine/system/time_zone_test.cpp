#include <gtest/gtest.h>

#include "engine/system/time_zone.h"
#include "foundation/bytes.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>

namespace {

int64_t libraryOffset(int64_t moment)
{
    const std::time_t time = moment;
    std::tm local;
    return localtime_r(&time, &local) != nullptr ? local.tm_gmtoff : 0;
}

// Sets TZ for the C library for as long as it lives; a null name unsets it.
class ZoneInForce {
public:
    explicit ZoneInForce(const char* name)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        set(name);
    }
    ~ZoneInForce() { set(m_old ? m_old->c_str() : nullptr); }

private:
    static void set(const char* name)
    {
        if (name != nullptr)
            setenv("TZ", name, 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::optional<std::string> m_old;
};

constexpr int64_t kYear = 31556952;
constexpr int64_t k2026 = 56 * kYear;

TEST(TimeZone, TableGivesWhatTheLibraryGives)
{
    // Daylight time of half an hour, offsets of odd minutes and of seconds, a day skipped, daylight time in winter,
    // rules that run on past the table, a fixed offset after it, and zones named in the other ways.
    for (const char* name : {"UTC", "America/New_York", "Europe/London", "Australia/Lord_Howe", "Asia/Kolkata",
                             "Europe/Dublin", "Pacific/Apia", "Africa/Casablanca", "America/St_Johns", "Asia/Kathmandu",
                             "Antarctica/Troll", "Etc/GMT+5", ":Europe/Paris", ""}) {
        SCOPED_TRACE(name);
        const ZoneInForce zone(name);
        const std::optional<VxZoneTable> table = VxSystemLoadZoneTable();
        ASSERT_TRUE(table.has_value());
        // Past the table too, by the rule that the file writes after it.
        EXPECT_TRUE(table->knows(k2026) && table->knows(130 * kYear) && table->knows(5000 * kYear));

        const auto expectSame = [&](int64_t moment) {
            if (table->knows(moment)) {
                ASSERT_EQ(table->spanAt(moment).offset, libraryOffset(moment)) << "at " << moment;
            }
        };
        for (const int64_t start : table->starts) {
            for (int64_t step = -2; step <= 1; ++step)
                expectSame(start + step);
        }
        for (int64_t moment = -70 * kYear; moment < 70 * kYear; moment += 6 * 3600 + 7)
            expectSame(moment);
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int64_t> anywhere(-(int64_t{1} << 42), int64_t{1} << 42);
        for (int round = 0; round < 20000; ++round)
            expectSame(anywhere(random));
    }
}

TEST(TimeZone, SpansEndWhereTheOffsetChanges)
{
    const ZoneInForce zone("America/New_York");
    const std::optional<VxZoneTable> table = VxSystemLoadZoneTable();
    ASSERT_TRUE(table.has_value());
    // Daylight time began at 2026-03-08 07:00 UTC.
    constexpr int64_t kSpringForward = 1772953200;
    const VxZoneSpan winter = table->spanAt(kSpringForward - 1);
    EXPECT_EQ(winter.end, kSpringForward);
    EXPECT_EQ(winter.offset, -5 * 3600);
    const VxZoneSpan summer = table->spanAt(kSpringForward);
    EXPECT_EQ(summer.start, kSpringForward);
    EXPECT_EQ(summer.offset, -4 * 3600);
}

TEST(TimeZone, ProcessZoneGivesTheSpanOfEachMomentAskedInTurn)
{
    // The zone in force for the process; asked back and forth across its transitions, near and far.
    const std::optional<VxZoneTable> table = VxSystemLoadZoneTable();
    ASSERT_TRUE(table.has_value());
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int64_t> step(-3 * 3600, 3 * 3600);
    std::uniform_int_distribution<int64_t> anywhere(-(int64_t{1} << 40), int64_t{1} << 40);
    int64_t moment = k2026;
    for (int round = 0; round < 20000; ++round) {
        moment = round % 50 == 0 ? anywhere(random) : moment + step(random) * (round % 3 == 0 ? 200 : 1);
        const std::optional<VxZoneSpan> span = VxSystemGetZoneSpan(moment);
        ASSERT_EQ(span.has_value(), table->knows(moment)) << "at " << moment;
        if (!span)
            continue;
        const VxZoneSpan expected = table->spanAt(moment);
        ASSERT_EQ(span->start, expected.start) << "at " << moment;
        ASSERT_EQ(span->end, expected.end) << "at " << moment;
        ASSERT_EQ(span->offset, expected.offset) << "at " << moment;
        ASSERT_EQ(VxSystemGetZoneOffset(moment), libraryOffset(moment)) << "at " << moment;
    }
}

// Rules of daylight time that the C library reads as the whole of TZ, for the years from 1971 on: each kind of day,
// times past midnight and before it, daylight time in the southern winter, all year long, and less than an hour.
TEST(TimeZone, RulesGiveWhatTheLibraryGives)
{
    for (const char* name : {"EST5EDT,M3.2.0,M11.1.0", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "AAA3BBB,J60/1,300/25",
                             "AAA-1BBB-2:30,59/-1,M12.5.6/26", "XXX3YYY,0/0,J365/25", "AAA+4:15:30BBB,M2.5.0,M2.4.1",
                             "AAA-14BBB,J1/0,J59/167"}) {
        SCOPED_TRACE(name);
        const std::optional<VxZoneDaylightRule> rule = VxSystemReadDaylightRule(name);
        ASSERT_TRUE(rule.has_value());
        const ZoneInForce zone(name);
        VxZoneTable table;
        table.knownUntil = 1 * kYear;
        table.daylight = rule;
        int64_t changes = 0;
        for (int64_t moment = 2 * kYear; moment < 600 * kYear; moment += 3600 * 5 + 11) {
            ASSERT_TRUE(table.knows(moment));
            const VxZoneSpan span = table.spanAt(moment);
            ASSERT_EQ(span.offset, libraryOffset(moment)) << "at " << moment;
            ASSERT_TRUE(span.start <= moment && moment < span.end);
            // Each side of where the offset changes.
            ASSERT_EQ(table.spanAt(span.end).offset, libraryOffset(span.end)) << "at " << span.end;
            ASSERT_EQ(span.offset, libraryOffset(span.end - 1)) << "at " << span.end - 1;
            changes += span.offset != table.spanAt(span.end).offset;
            moment = std::max(moment, span.end - 1);
        }
        EXPECT_GT(changes, 0);
    }
    for (const char* name : {"EST5EDT", "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                             "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,J0,J365", "EST5EDT,366,J1", "EST5EDT,M3.2.0,M11.1.0x",
                             "EST5EDT,M3.2.0/,M11.1.0", "5EDT,M3.2.0,M11.1.0", "EST,M3.2.0,M11.1.0"})
        EXPECT_FALSE(VxSystemReadDaylightRule(name).has_value()) << name;
}

TEST(TimeZone, ZonesWrittenAsRulesAreReadFrom1971)
{
    for (const char* name : {"CET-1CEST,M3.5.0,M10.5.0/3", ":<+0330>-3:30", "EST5"}) {
        SCOPED_TRACE(name);
        const ZoneInForce zone(name);
        const std::optional<VxZoneTable> table = VxSystemLoadZoneTable();
        ASSERT_TRUE(table.has_value());
        for (int64_t moment = 0; moment < 100 * kYear; moment += 86400 * 3 + 7) {
            if (moment >= kYear) {
                ASSERT_TRUE(table->knows(moment));
            }
            if (table->knows(moment)) {
                ASSERT_EQ(table->spanAt(moment).offset, libraryOffset(moment)) << "at " << moment;
            }
        }
    }
    for (const char* name : {"No/Such_Zone", "/", "EST5EDT4,M3.2.0"}) {
        const ZoneInForce zone(name);
        EXPECT_FALSE(VxSystemLoadZoneTable().has_value()) << name;
    }
}

// A zone file of the second version whose 64-bit part has these transitions, each to the type of its index.
std::vector<uint8_t> zoneFile(const std::vector<int64_t>& starts, const std::vector<std::pair<int32_t, bool>>& types,
                              std::string_view rule, size_t cutBy = 0)
{
    std::vector<uint8_t> bytes;
    VxByteWriter writer(bytes, std::endian::big);
    const auto header = [&] {
        writer.append(VxBytesOf("TZif2"));
        writer.append(std::vector<uint8_t>(15, 0));
        for (const size_t count : {size_t{0}, size_t{0}, size_t{0}, starts.size(), types.size(), size_t{4}})
            writer.write<uint32_t>(static_cast<uint32_t>(count));
    };
    const auto body = [&](bool isWide) {
        for (const int64_t start : starts)
            isWide ? writer.write<int64_t>(start) : writer.write<int32_t>(static_cast<int32_t>(start));
        for (size_t index = 0; index < starts.size(); ++index)
            writer.write<uint8_t>(static_cast<uint8_t>(index % types.size()));
        for (const auto& [offset, isDaylight] : types) {
            writer.write<int32_t>(offset);
            writer.write<uint8_t>(isDaylight);
            writer.write<uint8_t>(0);
        }
        writer.append(VxBytesOf("ZZZ"));
        writer.write<uint8_t>(0);
    };
    header();
    body(false);
    header();
    body(true);
    writer.append(VxBytesOf("\n" + std::string(rule) + "\n"));
    bytes.resize(bytes.size() - cutBy);
    return bytes;
}

TEST(TimeZone, ReadsZoneFiles)
{
    const auto file = VxSystemReadZoneFile(zoneFile({100, 200}, {{3600, true}, {7200, false}}, "AB-2"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->rule, VxZoneRule::Fixed);
    EXPECT_EQ(file->table.starts, (std::vector<int64_t>{100, 200}));
    EXPECT_EQ(file->table.offsets, (std::vector<int64_t>{3600, 7200}));
    // Before the first transition the first type of standard time holds, not the first type.
    EXPECT_EQ(file->table.offsetBefore, 7200);

    const struct {
        std::string_view rule;
        VxZoneRule expected;
    } rules[] = {{"", VxZoneRule::None},
                 {"<+0530>-5:30", VxZoneRule::Fixed},
                 {"EST5EDT,M3.2.0,M11.1.0", VxZoneRule::Changing},
                 {"EST5EDT", VxZoneRule::Changing},
                 {"5", VxZoneRule::Changing}};
    for (const auto& [rule, expected] : rules) {
        const auto withRule = VxSystemReadZoneFile(zoneFile({100}, {{0, false}}, rule));
        ASSERT_TRUE(withRule.has_value());
        EXPECT_EQ(withRule->rule, expected) << rule;
    }
    // Without transitions the first type holds at every moment, whatever the rule says.
    const auto constant = VxSystemReadZoneFile(zoneFile({}, {{-3600, false}}, "EST5EDT,M3.2.0,M11.1.0"));
    ASSERT_TRUE(constant.has_value());
    EXPECT_EQ(constant->rule, VxZoneRule::None);
    EXPECT_EQ(constant->table.spanAt(0).offset, -3600);
}

TEST(TimeZone, RefusesDamagedZoneFiles)
{
    EXPECT_FALSE(VxSystemReadZoneFile({}).has_value());
    EXPECT_FALSE(VxSystemReadZoneFile(VxBytesOf("TZif2 and nothing more")).has_value());
    // Cut inside the 64-bit transitions.
    EXPECT_FALSE(VxSystemReadZoneFile(zoneFile({100, 200}, {{0, false}}, "", 30)).has_value());
    // Transitions out of order.
    EXPECT_FALSE(VxSystemReadZoneFile(zoneFile({200, 100}, {{0, false}}, "")).has_value());
    // A transition to a type that does not exist.
    std::vector<uint8_t> bytes = zoneFile({100}, {{0, false}}, "");
    bytes[44 + 4 + 1 + 6 + 4 + 44 + 8] = 5;
    EXPECT_FALSE(VxSystemReadZoneFile(bytes).has_value());
}

} // namespace
