/*
 * Derives a table of date names and formats from ICU. For a locale, ICU's own patterns for four
 * styles are translated letter by letter into percent directives, and the names come from
 * formatting sample dates. A pattern that can't be translated gives up the whole table, and the
 * system table then falls back to the English one, which is written out by hand. The system and
 * English tables live in function statics, so callers get references that stay valid while the
 * program runs.
 */
#include "engine/exec/date_time/date_table.h"

#include "engine/core/util/c_strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unicode/udat.h>

namespace {

// What a run of one, two, three, and four or more of a pattern letter becomes.
struct PatternLetter {
    // Each character here is a pattern letter of its own; they share the row, not a sequence.
    std::u16string_view letters;
    // Indexed by the length of the run less one, with longer runs using the last entry.
    std::array<std::u16string_view, 4> directives;
};

// A letter with no row makes the conversion fail. The last row differs: its directives are empty
// views, so its letters are accepted and write nothing.
constexpr PatternLetter kPatternLetters[] = {
    {u"Ec", {u"%a", u"%a", u"%a", u"%A"}},
    {u"ML", {u"%#m", u"%m", u"%b", u"%B"}},
    {u"d", {u"%#d", u"%d", u"%d", u"%d"}},
    {u"H", {u"%#H", u"%H", u"%H", u"%H"}},
    {u"K", {u"%#J", u"%J", u"%J", u"%J"}},
    {u"h", {u"%#I", u"%I", u"%I", u"%I"}},
    {u"m", {u"%#M", u"%M", u"%M", u"%M"}},
    {u"s", {u"%#S", u"%S", u"%S", u"%S"}},
    {u"y", {u"%Y", u"%y", u"%Y", u"%Y"}},
    {u"aB", {u"%p", u"%p", u"%p", u"%p"}},
    {u"GZ", {}},
};

// Stands before the day period in many patterns, but nobody types it.
constexpr char16_t kNarrowNoBreakSpace = 0x202F;

// In UTF-16 units. ICU reports an overflow for anything longer, which the callers treat as
// failure; a text of exactly this length still succeeds, since its returned length is used rather
// than a terminator.
constexpr int32_t kLongestText = 128;

using Formatter = std::unique_ptr<UDateFormat, decltype(&udat_close)>;

// ICU takes the time style before the date style, the reverse of the order here. The pattern
// counts only when both styles are UDAT_PATTERN. The result is empty on failure, and the zone is
// fixed to GMT so that formatting doesn't shift the hour.
Formatter openFormatter(const char* locale, UDateFormatStyle dateStyle, UDateFormatStyle timeStyle,
                        const char16_t* pattern = nullptr)
{
    UErrorCode status = U_ZERO_ERROR;
    return {udat_open(timeStyle, dateStyle, locale, u"GMT", -1, pattern, -1, &status), udat_close};
}

bool isGregorian(const UDateFormat* formatter)
{
    UErrorCode status = U_ZERO_ERROR;
    const char* type = ucal_getType(udat_getCalendar(formatter), &status);
    // The status must be tested first, as the type may be unusable after a failure.
    return U_SUCCESS(status) && std::string_view(type) == "gregorian";
}

// Appends, so a mark already in the format stays in front. For example, "d MMM y" becomes "%#d %b
// %Y". On failure the format keeps what was translated so far.
bool appendPatternAsFormat(std::u16string_view pattern, std::u16string& format)
{
    for (bool quoted = false; !pattern.empty();) {
        const char16_t unit = pattern.front();
        size_t run = 1;
        if (unit == u'\'') {
            // Quotes are dropped and what they enclose is copied literally, so "d 'de' MMMM"
            // becomes "%#d de %B".
            quoted = !quoted;
        } else if (quoted || !VxCharIsLetter(unit)) {
            format += unit == kNarrowNoBreakSpace ? u' ' : unit;
        } else {
            const auto row = std::ranges::find_if(
                kPatternLetters, [&](const PatternLetter& row) { return row.letters.find(unit) != row.letters.npos; });
            if (row == std::end(kPatternLetters))
                return false;
            // When the run reaches the end of the pattern the search gives npos, which the minimum
            // turns into the remaining length.
            run = std::min(pattern.find_first_not_of(unit), pattern.size());
            format += row->directives[std::min(run, row->directives.size()) - 1];
        }
        pattern.remove_prefix(run);
    }
    return true;
}

// The format should be empty on entry: a full date without a time gets no mark, so nothing is
// assigned before the pattern is appended.
bool VxDateConvertPattern(const char* locale, UDateFormatStyle dateStyle, UDateFormatStyle timeStyle,
                          std::u16string& format)
{
    const Formatter formatter = openFormatter(locale, dateStyle, timeStyle);
    if (!formatter || !isGregorian(formatter.get()))
        return false;

    if (dateStyle == UDAT_SHORT)
        format = kVxShortDateFormatMark;
    else if (timeStyle != UDAT_NONE)
        format = kVxExactDateFormatMark;

    char16_t pattern[kLongestText];
    UErrorCode status = U_ZERO_ERROR;
    // False asks for the unlocalized pattern, whose letters are those the table above knows.
    const int32_t length = udat_toPattern(formatter.get(), false, pattern, kLongestText, &status);
    return U_SUCCESS(status) && appendPatternAsFormat({pattern, static_cast<size_t>(length)}, format);
}

// Gives an empty string when ICU can't open the formatter or format the date.
std::u16string VxDateFormatWithPattern(const char16_t* pattern, const char* locale, const VxDateTime& date)
{
    const Formatter formatter = openFormatter(locale, UDAT_PATTERN, UDAT_PATTERN, pattern);
    if (!formatter)
        return {};
    char16_t text[kLongestText];
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds held as a double; converting before the multiplication keeps it
    // out of integer arithmetic.
    const UDate milliseconds = static_cast<double>(VxDateToSeconds(date)) * 1000;
    const int32_t length = udat_format(formatter.get(), milliseconds, text, kLongestText, nullptr, &status);
    return U_SUCCESS(status) ? std::u16string(text, length) : std::u16string();
}

// A name that ICU fails to format is left empty, and the table is still used.
void fillNames(const char* locale, VxDateTable& table)
{
    for (int32_t index = 0; index < kVxMonthsInYear; ++index) {
        const VxDateTime date{.year = 2001, .month = index + 1, .day = 1, .hour = 12};
        table.months[index] = VxDateFormatWithPattern(u"MMMM", locale, date);
        table.abbreviatedMonths[index] = VxDateFormatWithPattern(u"MMM", locale, date);
    }
    // 8 April 2007 was a Sunday, so the days 8 to 14 cover a full week within one month. The slot
    // comes from the computed weekday, not from the loop's position.
    for (VxDateTime date{.year = 2007, .month = 4, .day = 8, .hour = 12}; date.day < 8 + kVxDaysInWeek; ++date.day) {
        table.weekdays[VxDateGetWeekday(date)] = VxDateFormatWithPattern(u"EEEE", locale, date);
        table.abbreviatedWeekdays[VxDateGetWeekday(date)] = VxDateFormatWithPattern(u"EEE", locale, date);
    }
    table.morning = VxDateFormatWithPattern(u"a", locale, {.year = 2001, .month = 1, .day = 1, .hour = 6});
    table.afternoon = VxDateFormatWithPattern(u"a", locale, {.year = 2001, .month = 1, .day = 1, .hour = 18});
}

// Turns "%A, %B %#d" into "%a, %b %#d". Starting at the second unit lets the loop look back for
// the percent sign.
std::u16string withAbbreviatedNames(std::u16string format)
{
    for (size_t index = 1; index < format.size(); ++index) {
        if (format[index - 1] == u'%' && (format[index] == u'A' || format[index] == u'B'))
            format[index] = VxCharToLower(format[index]);
    }
    return format;
}

// The environment is asked rather than the C library, which knows only the locales that were generated.
std::string systemLocaleIdentifier()
{
    // In the order of precedence that POSIX gives them; an empty value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        // Cuts the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE".
        std::string identifier(value, std::strcspn(value, ".@"));
        // "C.UTF-8" ends here too, having been cut to "C". The later variables are then not
        // consulted, because this one has already decided.
        if (identifier == "C" || identifier == "POSIX")
            break;
        return identifier;
    }
    return "en_US";
}

} // namespace

const VxDateTable& VxEnglishDateTable()
{
    // Designated initializers must follow the order in which the struct declares its fields.
    static const VxDateTable table{
        .weekdays = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
        .abbreviatedWeekdays = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
        .months = {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
                   u"October", u"November", u"December"},
        .abbreviatedMonths = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov",
                              u"Dec"},
        .shortDate = u"^%#m/%#d/%y",
        .abbreviatedDate = u"%a, %b %#d, %#Y",
        .longDate = u"%A, %B %#d, %#Y",
        .shortTime12 = u"!%#I:%M %p",
        .longTime12 = u"!%#I:%M:%S %p",
        .shortTime24 = u"!%#H:%M",
        .longTime24 = u"!%#H:%M:%S",
        .morning = u"AM",
        .afternoon = u"PM",
    };
    return table;
}

const VxDateTable& VxSystemDateTable()
{
    // The environment is read on the first call, so later changes to it have no effect. The
    // argument of value_or is evaluated in any case, which builds the English table as well.
    static const VxDateTable table =
        VxDateTableForLocale(systemLocaleIdentifier().c_str()).value_or(VxEnglishDateTable());
    return table;
}

std::optional<VxDateTable> VxDateTableForLocale(const char* locale)
{
    VxDateTable table;
    if (!VxDateConvertPattern(locale, UDAT_NONE, UDAT_SHORT, table.shortTime12) ||
        !VxDateConvertPattern(locale, UDAT_NONE, UDAT_MEDIUM, table.longTime12) ||
        !VxDateConvertPattern(locale, UDAT_SHORT, UDAT_NONE, table.shortDate) ||
        !VxDateConvertPattern(locale, UDAT_FULL, UDAT_NONE, table.longDate))
        return std::nullopt;
    // Must follow the conversion of the long date, from which it is derived.
    table.abbreviatedDate = withAbbreviatedNames(table.longDate);
    // The locale's own time patterns fill both pairs, whether they count 12 hours or 24.
    table.shortTime24 = table.shortTime12;
    table.longTime24 = table.longTime12;
    fillNames(locale, table);
    return table;
}
