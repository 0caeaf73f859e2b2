/*
 * Compiles patterns with PCRE2, keeps the latest ones, and runs them over UTF-16 text.
 * VxRegexCompile hands out a pointer into the cache, VxRegexExecute stores its match inside that
 * same object, and VxRegexGetGroup reads it from there, so each search replaces the groups of the
 * one before. The cache and the last error are shared by all callers, and nothing here locks them.
 */
#include "engine/core/util/regex.h"

#include "engine/core/services.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <memory>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

struct VxRegex {
    VxOwnedString pattern;
    bool caseSensitive = false;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, pcre2_code_free};
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match{nullptr, pcre2_match_data_free};
    size_t groupsSet = 0;
    bool isCompiledToCode = false; // By the JIT, which can then be called without the checks of a general search.
};

namespace {

constexpr size_t kCacheSize = 20;

// Newest first.
std::array<std::unique_ptr<VxRegex>, kCacheSize> cache;
// Points to one of the literals of errorText, so nothing has to be freed. A later success does not
// reset it.
const char* lastError = "";

const char* errorText(int error)
{
    switch (error) {
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG: return "invalid repeat counts in {}";
    case PCRE2_ERROR_QUANTIFIER_INVALID: return "? * + invalid";
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET: return "unbalanced []";
    case PCRE2_ERROR_POSIX_NO_SUPPORT_COLLATING: return "collation error - not relevant";
    case PCRE2_ERROR_POSIX_CLASS_NOT_IN_CLASS:
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS: return "bad class";
    case PCRE2_ERROR_END_BACKSLASH:
    case PCRE2_ERROR_END_BACKSLASH_C:
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
    case PCRE2_ERROR_ESCAPE_INVALID_IN_CLASS: return "bad escape sequence";
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_MISSING_COMMENT_CLOSING:
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS: return "unbalanced ()";
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE: return "bad range inside []";
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP: return "expression too big";
    case PCRE2_ERROR_HEAP_FAILED:
    case PCRE2_ERROR_NOMEMORY: return "failed to get memory";
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE: return "bad back reference";
    case PCRE2_ERROR_NULL:
    case PCRE2_ERROR_BADOPTION:
    case PCRE2_ERROR_BADMAGIC: return "bad argument";
    default: return error > 0 ? "pattern error" : "internal error"; // The errors of matching are negative.
    }
}

// How many units the escape, quotation or named class at the front takes; 1 for any other character.
size_t elementLength(std::u16string_view text, bool inClass)
{
    const auto through = [&](std::u16string_view end, size_t otherwise) {
        const size_t found = text.find(end, 2);
        return found == text.npos ? otherwise : found + end.size();
    };
    if (text.starts_with(u"\\Q"))
        return through(u"\\E", text.size());
    if (text.starts_with(u"\\p{") || text.starts_with(u"\\P{"))
        return through(u"}", text.size());
    // A named class counts only if its ":]" holds the first "]" that follows: "[:alpha:]" is taken
    // as 9 units, while in "[:a]:]" the bracket is an ordinary character.
    if (inClass && text.starts_with(u"[:"))
        return through(u":]", 1) == through(u"]", 1) ? through(u"]", 1) : 1;
    // Taking an escape as one element keeps "\[" and "\]" from opening or closing a set.
    return text.starts_with(u'\\') && text.size() > 1 ? 2 : 1;
}

bool startsWithCharacterClass(std::u16string_view text)
{
    constexpr std::u16string_view kClassLetters = u"dDhHpPsSvVwW";
    if (text.starts_with(u"[:"))
        return elementLength(text, true) > 1;
    return text.size() > 1 && text[0] == u'\\' && kClassLetters.find(text[1]) != kClassLetters.npos;
}

// Scripts write sets such as [\w-.], in which the hyphen is itself. The library would refuse them as bad ranges.
std::u16string escapeHyphensBesideClasses(std::u16string_view pattern)
{
    std::u16string escaped;
    bool inSet = false, afterClass = false;
    while (!pattern.empty()) {
        size_t length = elementLength(pattern, inSet);
        if (!inSet && pattern.front() == u'[') {
            inSet = true;
            // A "]" right after "[" or "[^" is a member of the set and does not end it, so it is
            // consumed together with the opening.
            length += pattern.substr(length).starts_with(u'^');
            length += pattern.substr(length).starts_with(u']');
        } else if (pattern.front() == u']') {
            inSet = false;
        } else if (inSet && pattern.front() == u'-' && (afterClass || startsWithCharacterClass(pattern.substr(1)))) {
            escaped += u'\\';
        }
        afterClass = inSet && startsWithCharacterClass(pattern);
        escaped += pattern.substr(0, length);
        pattern.remove_prefix(length);
    }
    return escaped;
}

PCRE2_SPTR unitsOf(std::u16string_view text)
{
    // An empty view may hold a null pointer, so the library gets an empty literal instead.
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? u"" : text.data());
}

// Answers 0 or the library's error.
int compile(VxRegex& regex)
{
    const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> settings(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    if (!settings)
        return PCRE2_ERROR_NOMEMORY;
    // Only a line feed ends a line, so "." matches a carriage return.
    pcre2_set_newline(settings.get(), PCRE2_NEWLINE_LF);
    // An unknown escape such as "\j" then means the letter itself instead of failing.
    pcre2_set_compile_extra_options(settings.get(), PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);

    const std::u16string pattern = escapeHyphensBesideClasses(VxStringConvertToUnicode(regex.pattern));
    int error;
    PCRE2_SIZE errorOffset;
    regex.code.reset(pcre2_compile(unitsOf(pattern), pattern.size(), regex.caseSensitive ? 0 : PCRE2_CASELESS, &error,
                                   &errorOffset, settings.get()));
    if (!regex.code)
        return error;

    // Where this fails, the pattern is interpreted.
    regex.isCompiledToCode = pcre2_jit_compile(regex.code.get(), PCRE2_JIT_COMPLETE) == 0;
    // Sized from the compiled pattern, so that there is room for all its groups; this is why it
    // comes after the compilation.
    regex.match.reset(pcre2_match_data_create_from_pattern(regex.code.get(), nullptr));
    return regex.match ? 0 : PCRE2_ERROR_NOMEMORY;
}

const VxShutdownStep dropPatterns{VxShutdownStage::Libraries, VxRegexClearCache};

} // namespace

// The cache owns the result. The pointer holds until 20 newer patterns have been compiled or the
// cache is cleared; finding a pattern again does not make it newer. Null means failure, with the
// reason in lastError and the cache unchanged.
VxRegex* VxRegexCompile(VxStringRef pattern, bool caseSensitive)
{
    // A pattern written in a script comes as the same string each time, which the cache keeps.
    for (const std::unique_ptr<VxRegex>& known : cache) {
        if (known && known->pattern.get() == pattern && known->caseSensitive == caseSensitive)
            return known.get();
    }
    // Even caseless patterns compare exactly: \D is the opposite of \d.
    for (const std::unique_ptr<VxRegex>& known : cache) {
        if (known && known->caseSensitive == caseSensitive &&
            VxStringIsEqualTo(known->pattern, pattern, VxStringOptions::Exact))
            return known.get();
    }

    auto regex = std::make_unique<VxRegex>();
    regex->caseSensitive = caseSensitive;
    if (const int error = VxStringCopy(pattern, regex->pattern.out()) ? compile(*regex) : PCRE2_ERROR_NOMEMORY) {
        lastError = errorText(error);
        return nullptr;
    }
    // Moves each entry one place on, which destroys the oldest of a full cache and leaves the
    // front free.
    std::shift_right(cache.begin(), cache.end(), 1);
    cache.front() = std::move(regex);
    return cache.front().get();
}

bool VxRegexExecute(VxRegex& regex, std::u16string_view subject)
{
    const auto search = [&](uint32_t options) {
        return pcre2_match(regex.code.get(), unitsOf(subject), subject.size(), 0, options, regex.match.get(), nullptr);
    };
    int outcome = regex.isCompiledToCode ? pcre2_jit_match(regex.code.get(), unitsOf(subject), subject.size(), 0, 0,
                                                           regex.match.get(), nullptr)
                                         : search(0);
    // The compiled code ran out of its own stack, which says nothing about the text, so the
    // interpreter repeats the search.
    if (outcome == PCRE2_ERROR_JIT_STACKLIMIT)
        outcome = search(PCRE2_NO_JIT);
    if (outcome < 0 && outcome != PCRE2_ERROR_NOMATCH)
        lastError = errorText(outcome);
    // A match gives the number of its highest set group plus one, the whole match being group 0.
    // No match or an error gives 0, so that groups of an earlier search cannot be read.
    regex.groupsSet = std::max(outcome, 0);
    return outcome > 0;
}

std::optional<VxRange> VxRegexGetGroup(const VxRegex& regex, size_t number)
{
    if (number >= regex.groupsSet)
        return std::nullopt;
    const PCRE2_SIZE* ends = pcre2_get_ovector_pointer(regex.match.get()) + 2 * number;
    // A group below that count can still be unset: "(a)|(b)" on "b" sets group 2 but not group 1.
    // A "\K" in a lookahead can put the start behind the end, which no range can express.
    if (ends[0] == PCRE2_UNSET || ends[0] > ends[1])
        return std::nullopt;
    // The library gives start and end; a range holds start and length, in UTF-16 units of the
    // subject.
    return VxRange{static_cast<uint32_t>(ends[0]), static_cast<uint32_t>(ends[1] - ends[0])};
}

VxOwnedString VxRegexCopyLastError()
{
    return VxStringFromNative(lastError);
}

// Frees the patterns together with their matches, so no pointer from VxRegexCompile may be used
// afterwards.
void VxRegexClearCache()
{
    cache = {};
}
