// Writing a date by one format, and reading it back.

#pragma once

#include "engine/exec/date_time/date_table.h"
#include "foundation/unicode/text_view.h"

std::u16string_view VxDateFormatWithoutMark(std::u16string_view format);

// The date must be valid.
std::u16string VxDateFormat(std::u16string_view format, const VxDateTable& table, const VxDateTime& date);

// What VxDateFormat writes with the date items' format, in room of the caller's.
using VxDateItemsText = std::array<char, 7 * 12>;
std::string_view VxDateFormatItems(const VxDateTime& date, VxDateItemsText& room);

// A text that is being read, and what has been found in it so far.
struct VxDateScanState {
    static constexpr uint8_t kYear = 1 << 0;
    static constexpr uint8_t kMonth = 1 << 1;
    static constexpr uint8_t kDay = 1 << 2;
    static constexpr uint8_t kHour = 1 << 3;
    static constexpr uint8_t kMinute = 1 << 4;
    static constexpr uint8_t kSecond = 1 << 5;

    std::u16string_view input; // What is left to read.
    int32_t centuryCutOff = 0; // A year of two digits below this lies after 2000.
    VxDateTime date{};
    uint8_t found = 0;
};

// These read from the front of the input. They do not check ranges, and a failure leaves the state as it was.
[[nodiscard]] bool VxDateScan(VxDateScanState& state, const VxDateTable& table, std::u16string_view format);
// Any of the table's time formats, or of the English ones.
[[nodiscard]] bool VxDateScanTime(VxDateScanState& state, const VxDateTable& table);

// What VxDateScan reads of a text with the date items' format, which scripts convert most: the fields, in local time.
// What follows the items is left.
[[nodiscard]] bool VxDateScanItems(VxStringRef input, int32_t centuryCutOff, VxDateTime& date);
