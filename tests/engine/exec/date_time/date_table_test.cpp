/*
 * Checks that dates are written as text and read back without loss. Moments are formatted with a
 * table of names and formats and compared with fixed text, or scanned again with the same table
 * and compared in seconds. The reader and writer for the seven comma-separated items are held
 * against the general scanner and formatter, which serve as the reference. Scanning works through
 * a state that holds the remaining input, the cut-off for centuries and the date found so far.
 */
#include "engine/exec/date_time/date_text.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

constexpr VxDateTime kMoment{
    .year = 2021, .month = 11, .day = 5, .hour = 12, .minute = 30, .second = 7, .offset = -330};

TEST(DateFormats, WriteEveryDirective)
{
    EXPECT_EQ(
        VxDateFormat(u"!%a %A %b %B %d %#d %m %y %Y %w|%H %I %J %#J %M %S %p %z %%%q%", VxEnglishDateTable(), kMoment),
        u"Fri Friday Nov November 05 5 11 21 2021 6|12 12 00 0 30 07 PM -0530 %");
    // Numbers are padded to their width with zeros, and the offset always has its sign.
    const struct {
        VxDateTime moment;
        const char16_t* text;
    } kPadded[] = {
        {{.year = 987, .month = 1, .day = 9, .hour = 0, .minute = 0, .second = 0, .offset = 0},
         u"0987 87 01 09 1 9 +0000"},
        {{.year = 12345, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 59, .offset = 60},
         u"12345 45 12 31 12 31 +0100"},
        {{.year = 2005, .month = 3, .day = 10, .hour = 9, .minute = 5, .second = 0, .offset = -600},
         u"2005 05 03 10 3 10 -1000"},
        {{.year = -44, .month = 3, .day = 15, .hour = 1, .minute = 2, .second = 3, .offset = -45},
         u"-044 -44 03 15 3 15 -0045"},
    };
    // A minus sign takes one place of the width, so year -44 is -044 in four places. %y keeps the
    // sign and the last two digits: 12345 gives 45.
    for (const auto& [moment, text] : kPadded)
        EXPECT_EQ(VxDateFormat(u"%Y %y %m %d %#m %#d %z", VxEnglishDateTable(), moment), text);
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
                // The order matters: the date is taken off the front of the input, the time is
                // read from what is left, and nothing may remain after it.
                EXPECT_TRUE(VxDateScan(state, *table, format) && VxDateScanTime(state, *table) && state.input.empty());
                EXPECT_EQ(VxDateToSeconds(state.date), VxDateToSeconds(moment));
            }
        }
    }
}

// Stricter than comparing seconds, where month 13 of 2020 and month 1 of 2021 would count as
// equal.
bool sameFields(const VxDateTime& first, const VxDateTime& second)
{
    return first.year == second.year && first.month == second.month && first.day == second.day &&
           first.hour == second.hour && first.minute == second.minute && first.second == second.second &&
           first.offset == second.offset;
}

// The items have a reader and a writer of their own, which must do what the general ones do with their format.
TEST(DateFormats, ItemsAreReadAndWrittenAsTheirFormatWouldBe)
{
    // Mostly seven numbers and commas, with now and then something else in the place of one of them.
    const std::u16string_view numbers[] = {u"2021",       u"7",           u"-3",   u"+12", u"00", u"99",
                                           u"5",          u"2147483647",  u"0034", u"-5",  u"+5", u" 5",
                                           u"2147483648", u"-2147483648", u"  12", u"-",   u"+",  u"1e3"};
    // The empty string drops a number or a comma, so that two commas meet or two numbers run
    // together.
    const std::u16string_view others[] = {u",", u" ", u"\t", u"x", u"\u00e9", u"\u4e00", u";", u""};
    std::mt19937 random(11);
    int scanned = 0, unicodeForms = 0;
    for (int round = 0; round < 100000; ++round) {
        std::u16string text;
        for (int item = 0; item < 7; ++item) {
            if (item > 0)
                text += random() % 20 != 0 ? u"," : others[random() % std::size(others)];
            text += random() % 20 != 0 ? numbers[random() % std::size(numbers)] : others[random() % std::size(others)];
        }
        if (random() % 4 == 0)
            text += others[random() % std::size(others)];
        for (const int32_t cutOff : {35, 0, 100}) {
            VxDateScanState state{.input = text, .centuryCutOff = cutOff};
            const bool isScanned = VxDateScan(state, VxEnglishDateTable(), kVxDateItemsFormat);
            // Both forms of storage: the units as they are, and native characters where the text has only those.
            VxOwnedString units, native;
            ASSERT_TRUE(VxStringCreateWithChars(text.data(), static_cast<uint32_t>(text.size()), units.out()));
            unicodeForms += !VxStringIsNative(units);
            VxDateTime read{};
            ASSERT_EQ(VxDateScanItems(units, cutOff, read), isScanned) << text.size();
            // The fields are compared only after a successful scan; on failure the two readers
            // need only agree that they failed.
            ASSERT_TRUE(!isScanned || sameFields(read, state.date));
            scanned += isScanned;
            // Below 0x80 a unit and its native character have the same number, so the narrowing
            // copy loses nothing. Text with é is left out here, though it may have a native form.
            if (std::ranges::all_of(text, [](char16_t unit) { return unit < 0x80; })) {
                const std::string chars(text.begin(), text.end());
                ASSERT_TRUE(
                    VxStringCreateWithNativeChars(chars.data(), static_cast<uint32_t>(chars.size()), native.out()));
                VxDateTime readNatively{};
                ASSERT_EQ(VxDateScanItems(native, cutOff, readNatively), isScanned);
                ASSERT_TRUE(!isScanned || sameFields(readNatively, state.date));
            }
        }
    }

    // Without these two counts the loop could pass emptily, with both readers refusing every text
    // or no string stored as units. A text counts up to three times, once for each cut-off.
    EXPECT_GT(scanned, 10000);
    EXPECT_GT(unicodeForms, 1000);

    // The lowest year cannot be negated in 32 bits and, with its sign, has the longest text a year
    // can have.
    for (const VxDateTime& moment : {kMoment, VxDateTime{.year = -44, .month = 3, .day = 15},
                                     VxDateTime{.year = INT32_MIN, .month = 12, .day = 31, .hour = 23, .minute = 59},
                                     VxDateTime{.year = INT32_MAX, .month = 1, .day = 1, .second = 59}}) {
        VxDateItemsText room;
        const std::string_view items = VxDateFormatItems(moment, room);
        EXPECT_EQ(std::u16string(items.begin(), items.end()),
                  VxDateFormat(kVxDateItemsFormat, VxEnglishDateTable(), moment));
    }
}

TEST(DateFormats, HaveOnlyPlainSpacesAndOnlyOneCalendar)
{
    // The space before %p is the plain one, U+0020; a no-break space looks the same but would fail
    // the comparison.
    EXPECT_EQ(VxDateTableForLocale("en_US").value().shortTime12, u"!%#I:%M %p");
    EXPECT_FALSE(VxDateTableForLocale("th_TH"));
}

} // namespace
