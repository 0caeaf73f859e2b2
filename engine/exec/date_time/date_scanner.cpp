#include "engine/core/util/c_strings.h"
#include "engine/exec/date_time/date_text.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "foundation/unicode/text_compare.h"

#include <array>
#include <cstring>
#include <span>
#include <string>

namespace {

using State = VxDateScanState;

void skipSpaces(std::u16string_view& text)
{
    while (!text.empty() && VxCharIsSpace(text.front()))
        text.remove_prefix(1);
}

bool accept(std::u16string_view& text, char16_t unit)
{
    const bool found = text.starts_with(unit);
    text.remove_prefix(found);
    return found;
}

bool VxDateScanInteger(std::u16string_view& input, int32_t& value)
{
    std::u16string_view rest = input;
    const bool negative = accept(rest, u'-');
    if (!negative)
        accept(rest, u'+');
    if (rest.empty() || !VxCharIsDigit(rest.front()))
        return false;

    int32_t magnitude = 0;
    for (; !rest.empty() && VxCharIsDigit(rest.front()); rest.remove_prefix(1)) {
        if (!VxCheckedAdd(int64_t{magnitude} * 10, rest.front() - u'0', magnitude))
            return false;
    }
    value = negative ? -magnitude : magnitude;
    input = rest;
    return true;
}

class Scanner {
public:
    Scanner(const State& state, const VxDateTable& table, std::u16string_view format)
        : m_table(table),
          m_format(VxDateFormatWithoutMark(format)),
          m_input(state.input),
          m_date(state.date),
          m_centuryCutOff(state.centuryCutOff),
          m_allowsFallbacks(!format.starts_with(kVxExactDateFormatMark)),
          m_skipsLiterals(m_format.size() == format.size())
    {
        m_date.offset = 0;
    }

    bool scanInto(State& state)
    {
        while (!m_format.empty()) {
            if (!(accept(m_format, u'%') ? scanDirective() : scanLiteral()))
                return false;
        }
        if (!fieldsBelongTogether() || (m_isAfternoon && !VxCheckedAdd(m_date.hour, kVxHoursInHalfDay, m_date.hour)))
            return false;
        state.input = m_input;
        state.date = m_date;
        state.found |= m_found;
        return true;
    }

private:
    bool has(uint8_t field) const { return (m_found & field) != 0; }

    bool fieldsBelongTogether() const
    {
        return (has(State::kMonth) || !has(State::kYear)) && has(State::kMonth) == has(State::kDay) &&
               (has(State::kMinute) || !has(State::kSecond)) && has(State::kHour) == has(State::kMinute);
    }

    void skipToDirective()
    {
        m_format.remove_prefix(std::min(m_format.find(u'%'), m_format.size()));
        skipSpaces(m_input);
    }

    bool scanLiteral()
    {
        if (VxCharIsSpace(m_format.front())) {
            skipSpaces(m_format);
            skipSpaces(m_input);
            return true;
        }
        if (accept(m_input, m_format.front())) {
            m_format.remove_prefix(1);
            return true;
        }
        skipToDirective();
        const size_t directiveLength = m_format.starts_with(u"%#") ? 3 : 2;
        return m_skipsLiterals || (m_allowsFallbacks && m_format.size() <= directiveLength);
    }

    bool scanDirective()
    {
        accept(m_format, u'#');
        if (m_format.empty())
            return false;
        const char16_t letter = m_format.front();
        m_format.remove_prefix(1);

        const size_t leftAtStart = m_input.size();
        while (accept(m_input, u' ')) {
        }

        int32_t ignored;
        switch (letter) {
        case u'A': return scanName(m_table.weekdays, m_table.abbreviatedWeekdays, ignored);
        case u'a': return scanName(m_table.abbreviatedWeekdays, m_table.weekdays, ignored);
        case u'B': return note(State::kMonth, scanName(m_table.months, m_table.abbreviatedMonths, m_date.month));
        case u'b': return note(State::kMonth, scanName(m_table.abbreviatedMonths, m_table.months, m_date.month));
        case u'd': return note(State::kDay, VxDateScanInteger(m_input, m_date.day));
        case u'm': return note(State::kMonth, VxDateScanInteger(m_input, m_date.month));
        case u'H':
        case u'J': return note(State::kHour, VxDateScanInteger(m_input, m_date.hour));
        case u'I': return note(State::kHour, scanClockHour());
        case u'M': return note(State::kMinute, VxDateScanInteger(m_input, m_date.minute));
        case u'S': return note(State::kSecond, VxDateScanInteger(m_input, m_date.second));
        case u'w': return VxDateScanInteger(m_input, ignored);
        case u'z': return scanOffset();
        case u'Y':
        case u'y': return scanYear(leftAtStart);
        case u'p': return scanDayPeriod();
        default: return false;
        }
    }

    bool note(uint8_t field, bool wasRead)
    {
        m_found |= field;
        return wasRead;
    }

    // How many units of the input the word takes, or 0 when the input does not begin with it. Case is folded one
    // character at a time, and a character of ASCII folds only to a small letter of ASCII or to itself: so where both
    // are ASCII, as most names and dates are, they are compared as they stand.
    uint32_t measureWord(std::u16string_view word) const
    {
        const auto folded = [](char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; };
        for (size_t index = 0; index < word.size(); ++index) {
            if (index == m_input.size())
                return 0;
            if (m_input[index] >= kVxFirstNonAscii || word[index] >= kVxFirstNonAscii)
                return measureFoldedWord(word);
            if (folded(m_input[index]) != folded(word[index]))
                return 0;
        }
        return static_cast<uint32_t>(word.size());
    }

    uint32_t measureFoldedWord(std::u16string_view word) const
    {
        uint32_t inputUnits, wordUnits;
        if (!VxUnicodeSharedPrefix(VxTextView(m_input), VxTextView(word), VxStringOptions::Caseless, inputUnits,
                                   wordUnits))
            return 0;
        return inputUnits;
    }

    bool acceptWord(std::u16string_view word)
    {
        const uint32_t units = measureWord(word);
        m_input.remove_prefix(units);
        return units > 0;
    }

    // The number counts from 1. The longest name that the input begins with is taken, since in some languages one name
    // begins another ("Pazar" and "Pazartesi", "tháng 1" and "tháng 12").
    bool acceptName(std::span<const std::u16string> names, int32_t& number)
    {
        uint32_t longest = 0;
        for (int32_t index = 0; index < std::ssize(names); ++index) {
            if (const uint32_t units = measureWord(names[index]); units > longest) {
                longest = units;
                number = index + 1;
            }
        }
        m_input.remove_prefix(longest);
        return longest > 0;
    }

    bool scanName(std::span<const std::u16string> names, std::span<const std::u16string> otherForms, int32_t& number)
    {
        return acceptName(names, number) || (m_allowsFallbacks && acceptName(otherForms, number));
    }

    bool scanClockHour()
    {
        if (!VxDateScanInteger(m_input, m_date.hour))
            return false;
        if (m_date.hour == kVxHoursInHalfDay)
            m_date.hour = 0;
        return true;
    }

    bool scanOffset()
    {
        int32_t hoursAndMinutes;
        if (!VxDateScanInteger(m_input, hoursAndMinutes))
            return false;
        m_date.offset = hoursAndMinutes / 100 * kVxMinutesInHour + hoursAndMinutes % 100;
        return true;
    }

    bool scanYear(size_t leftAtStart)
    {
        if (!VxDateScanInteger(m_input, m_date.year)) {
            skipToDirective();
            return m_allowsFallbacks;
        }
        if (leftAtStart - m_input.size() <= 2)
            m_date.year += m_date.year < m_centuryCutOff ? 2000 : 1900;
        m_found |= State::kYear;
        return true;
    }

    bool scanDayPeriod()
    {
        m_isAfternoon = acceptWord(m_table.afternoon);
        return m_isAfternoon || m_table.morning.empty() || acceptWord(m_table.morning);
    }

    const VxDateTable& m_table;
    std::u16string_view m_format;
    std::u16string_view m_input;
    VxDateTime m_date;
    int32_t m_centuryCutOff;
    bool m_allowsFallbacks; // The other form of a name, and no year.
    bool m_skipsLiterals;
    bool m_isAfternoon = false;
    uint8_t m_found = 0;
};

// Each form is tried in English and then in the given table before the next, so that an English 24-hour form cannot
// take the digits of a time whose day period only the given table names ("4:57 PM" in Arabic).
bool scanTimeWith(State& state, const VxDateTable& english, const VxDateTable& table)
{
    for (std::u16string VxDateTable::*form :
         {&VxDateTable::longTime12, &VxDateTable::shortTime12, &VxDateTable::longTime24, &VxDateTable::shortTime24}) {
        if (VxDateScan(state, english, english.*form) || (&table != &english && VxDateScan(state, table, table.*form)))
            return true;
    }
    return false;
}

// What the scanner reads of the date items with their exact format, without reading the format. Only digits, commas,
// signs and spaces are read, and the first other character ends the reading: so the text is taken with a zero after it,
// and a character that is none of these, a zero or a unit beyond native text, stands for any other.
class ItemsReader {
public:
    explicit ItemsReader(const char* text) : m_next(text) {}

    bool read(int32_t centuryCutOff, VxDateTime& date)
    {
        const char* const yearStart = m_next;
        if (!readNumber(date.year))
            return false;
        if (m_next - yearStart <= 2)
            date.year += date.year < centuryCutOff ? 2000 : 1900;
        int32_t weekday;
        if (!readItem(date.month) || !readItem(date.day) || !readItem(date.hour) || !readItem(date.minute) ||
            !readItem(date.second) || !readItem(weekday))
            return false;
        date.offset = 0;
        return true;
    }

private:
    bool readItem(int32_t& value) { return *m_next++ == ',' && readNumber(value); }

    // Spaces, a sign and digits, as VxDateScanInteger reads them after a directive.
    bool readNumber(int32_t& value)
    {
        while (*m_next == ' ')
            ++m_next;
        const bool negative = *m_next == '-';
        m_next += negative || *m_next == '+';
        const char* const digits = m_next;
        uint64_t magnitude = 0;
        // Each character is read once: its distance from "0", taken without a sign, is below 10 for a digit alone.
        for (uint32_t digit; (digit = static_cast<uint8_t>(*m_next) - uint32_t{'0'}) < 10; ++m_next) {
            magnitude = magnitude * 10 + digit;
            if (magnitude > INT32_MAX)
                return false;
        }
        value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
        return m_next != digits;
    }

    const char* m_next;
};

// Text that is not native is taken in room of the caller's when it is short; native text always has its zero.
const char* itemsText(VxStringRef input, std::array<char, 64>& shortText, std::string& longText)
{
    if (const VxNativeChar* native = VxStringGetNativeCharPtr(input))
        return reinterpret_cast<const char*>(native);
    const VxTextView units = VxStringGetView(input);
    char* const text =
        units.length() < shortText.size() ? shortText.data() : (longText.resize(units.length()), longText.data());
    for (uint32_t index = 0; index < units.length(); ++index)
        text[index] = units.units()[index] < kVxFirstNonAscii ? static_cast<char>(units.units()[index]) : '\0';
    text[units.length()] = '\0';
    return text;
}

} // namespace

bool VxDateScanItems(VxStringRef input, int32_t centuryCutOff, VxDateTime& date)
{
    std::array<char, 64> shortText;
    std::string longText;
    VxDateTime read;
    if (!ItemsReader(itemsText(input, shortText, longText)).read(centuryCutOff, read))
        return false;
    date = read;
    return true;
}

bool VxDateScan(VxDateScanState& state, const VxDateTable& table, std::u16string_view format)
{
    return Scanner(state, table, format).scanInto(state);
}

bool VxDateScanTime(VxDateScanState& state, const VxDateTable& table)
{
    return scanTimeWith(state, VxEnglishDateTable(), table);
}
