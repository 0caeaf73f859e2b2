#include "engine/exec/strings/patterns.h"

#include "engine/core/exec_errors.h"
#include "engine/core/util/regex.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/strings/searching.h"
#include "engine/exec/strings/text_builder.h"
#include "foundation/unicode/normalization.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The text as UTF-16: in place where it is stored so, otherwise in the buffer.
std::u16string_view unitsOf(VxTextView text, std::u16string& buffer)
{
    if (!text.isNative())
        return text.unitsView();
    buffer.resize(text.length());
    VxUnicodeCharsMapFromNative(text.native(), text.length(), buffer.data());
    return buffer;
}

// A position in the text, written as "%d" writes it; null when there is no memory for it.
VxOwnedString positionText(uint32_t position)
{
    char digits[16];
    const char* const end = std::to_chars(digits, std::end(digits), static_cast<int>(position)).ptr;
    VxOwnedString text;
    if (!VxStringCreateWithNativeChars(digits, static_cast<uint32_t>(end - digits), text.out()))
        return {};
    return text;
}

// Scripts search line after line: a short line is widened where the last one was, without a buffer of its own. Nothing
// that runs a script comes between widening a text and searching it.
std::u16string& roomToWiden(VxStringRef text, std::u16string& buffer)
{
    constexpr size_t kKeptUnits = 4096;
    static std::u16string kept;
    return VxStringGetLength(text) <= kKeptUnits ? kept : buffer;
}

// Searches, and answers the expression that knows the groups; null when the pattern does not compile.
const VxRegex* search(VxExecutionContext& context, VxStringRef text, VxStringRef pattern, bool& matched)
{
    std::u16string buffer;
    std::u16string& widened = roomToWiden(text, buffer);
    VxRegex* regex = VxRegexCompile(pattern, true);
    if (regex == nullptr)
        context.throwError(VxExecErrors::MatchPattern);
    else
        matched = VxRegexExecute(*regex, unitsOf(VxStringGetView(text), widened));
    return regex;
}

// Takes a set, whose "[" has been read, off the pattern. Its characters compare exactly.
bool matchNativeSet(std::string_view& pattern, uint8_t character)
{
    const bool negated = pattern.starts_with('!');
    pattern.remove_prefix(negated);
    const size_t end = pattern.find(']', 1);
    if (end == pattern.npos)
        return false;

    bool isMember = false;
    for (size_t index = 0; index < end; ++index) {
        const uint8_t low = pattern[index];
        if (index + 2 < end && pattern[index + 1] == '-')
            index += 2;
        isMember |= character == low || (character > low && character <= static_cast<uint8_t>(pattern[index]));
    }
    pattern.remove_prefix(end + 1);
    return isMember != negated;
}

// Takes the next element, which is no star, off the pattern.
bool matchNativeElement(std::string_view& pattern, uint8_t character, bool caseless)
{
    if (pattern.empty())
        return false;
    const uint8_t element = pattern.front();
    pattern.remove_prefix(1);
    if (element == '[')
        return matchNativeSet(pattern, character);
    return element == '?' || element == character ||
           (caseless && VxNativeCharLowercase(element) == VxNativeCharLowercase(character));
}

// Only the latest star is ever given more text, so the time is never exponential.
bool matchNativeWildcard(std::string_view text, std::string_view pattern, bool caseless)
{
    std::optional<std::pair<std::string_view, std::string_view>> afterStar;
    for (;;) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            if (pattern.empty())
                return true;
            afterStar = {text, pattern};
        } else if (text.empty()) {
            return pattern.empty();
        } else if (matchNativeElement(pattern, text.front(), caseless)) {
            text.remove_prefix(1);
        } else if (afterStar) {
            afterStar->first.remove_prefix(1);
            std::tie(text, pattern) = *afterStar;
        } else {
            return false;
        }
    }
}

// A pattern of stars and plain characters alone, as most filters are. Its runs between the stars are taken in turn:
// the first must begin the text and the last end it, and each other one is taken where it first fits after the one
// before, which finds a match whenever there is one, so the answer is matchNativeWildcard's.
class StarPattern {
public:
    static std::optional<StarPattern> of(std::string_view pattern, bool caseless)
    {
        if (pattern.find_first_of("?[") != pattern.npos)
            return std::nullopt;
        StarPattern starred(caseless);
        for (size_t star; (star = pattern.find('*')) != pattern.npos; pattern.remove_prefix(star + 1))
            starred.m_runs.push_back(pattern.substr(0, star));
        starred.m_runs.push_back(pattern);
        return starred;
    }

    bool matches(std::string_view text) const
    {
        const std::string_view first = m_runs.front(), last = m_runs.back();
        if (m_runs.size() == 1)
            return text.size() == first.size() && isAt(text.data(), first);
        if (text.size() < first.size() + last.size() || !isAt(text.data(), first) ||
            !isAt(text.data() + text.size() - last.size(), last))
            return false;
        text = text.substr(first.size(), text.size() - first.size() - last.size());
        for (size_t index = 1; index + 1 < m_runs.size(); ++index) {
            const std::string_view run = m_runs[index];
            const char* const found = find(text, run);
            if (found == nullptr)
                return false;
            text.remove_prefix(static_cast<size_t>(found - text.data()) + run.size());
        }
        return true;
    }

private:
    explicit StarPattern(bool caseless) : m_caseless(caseless) {}

    bool sameCharacter(uint8_t element, uint8_t character) const
    {
        return element == character ||
               (m_caseless && VxNativeCharLowercase(element) == VxNativeCharLowercase(character));
    }

    bool isAt(const char* position, std::string_view run) const
    {
        for (size_t index = 0; index < run.size(); ++index) {
            if (!sameCharacter(run[index], position[index]))
                return false;
        }
        return true;
    }

    // Where the run first fits in the text, or null. A first character with no other case is looked for as a byte.
    const char* find(std::string_view text, std::string_view run) const
    {
        if (run.empty())
            return text.data();
        if (run.size() > text.size())
            return nullptr;
        const uint8_t lead = run.front();
        const bool hasOtherCase = m_caseless && VxNativeCharLowercase(lead) != VxNativeCharUppercase(lead);
        const char* const end = text.data() + (text.size() - run.size()) + 1;
        for (const char* position = text.data(); position < end; ++position) {
            if (!hasOtherCase) {
                position = static_cast<const char*>(std::memchr(position, lead, static_cast<size_t>(end - position)));
                if (position == nullptr)
                    return nullptr;
            }
            if (isAt(position, run))
                return position;
        }
        return nullptr;
    }

    std::vector<std::string_view> m_runs; // Between the stars, some perhaps empty.
    bool m_caseless;
};

void filter(VxExecutionContext& context, VxStringRef text, bool without, bool byLines, VxOwnedString& result,
            auto matches)
{
    const VxStringRef delimiter = byLines ? context.lineDelimiter() : context.itemDelimiter();
    VxTextBuilder kept;
    for (const VxRange chunk : VxStringsFindPieces(context, text, delimiter)) {
        if (matches(chunk) != without) {
            kept.startElement(delimiter);
            kept.append(text, chunk);
        }
    }
    if (!kept.finish(result))
        context.throwError(VxExecErrors::OutOfMemory);
}

} // namespace

void VxStringsEvalMatchText(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                            std::span<VxOwnedValue> outputs, bool& matched)
{
    const VxRegex* regex = search(context, text, pattern, matched);
    for (size_t index = 0; regex != nullptr && index < outputs.size(); ++index) {
        VxOwnedString group;
        if (!VxStringCopySubstring(text, VxRegexGetGroup(*regex, index + 1).value_or(VxRange{}), group.out()))
            return context.setError();
        outputs[index] = std::move(group);
    }
}

void VxStringsEvalMatchChunk(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                             std::span<VxOwnedValue> outputs, bool& matched)
{
    const VxRegex* regex = search(context, text, pattern, matched);
    std::ranges::fill(outputs, VxRetained(kVxEmptyString));
    for (size_t pair = 0; regex != nullptr && pair < outputs.size() / 2; ++pair) {
        if (const std::optional<VxRange> group = VxRegexGetGroup(*regex, pair + 1)) {
            outputs[2 * pair] = positionText(group->offset + 1);
            outputs[2 * pair + 1] = positionText(group->end());
        }
    }
}

void VxStringsEvalReplaceText(VxExecutionContext& context, VxStringRef text, VxStringRef pattern,
                              VxStringRef replacement, VxOwnedString& result)
{
    VxRegex* regex = VxRegexCompile(pattern, true);
    if (regex == nullptr)
        return context.throwError(VxExecErrors::ReplaceTextPattern);

    // Each search sees only the rest of the text, at whose start an anchored pattern would match again.
    const bool onlyOnce = VxStringBeginsWithCString(pattern, "^", VxStringOptions::Exact);
    std::u16string buffer;
    const std::u16string_view units = unitsOf(VxStringGetView(text), roomToWiden(text, buffer));
    VxTextBuilder output;
    uint32_t copied = 0;
    while (!(onlyOnce && copied > 0) && VxRegexExecute(*regex, units.substr(copied))) {
        const VxRange match = VxRegexGetGroup(*regex, 0).value_or(VxRange{});
        if (match.length == 0)
            break;
        output.append(text, {copied, match.offset});
        output.append(replacement);
        copied += match.end();
    }
    output.append(VxStringGetView(text).from(copied));
    output.finish(context, result);
}

void VxStringsExecFilterWildcard(VxExecutionContext& context, VxStringRef text, VxStringRef pattern, bool without,
                                 bool byLines, VxOwnedString& result)
{
    const bool isNative = VxStringIsNative(text) && VxStringIsNative(pattern);
    const std::optional<StarPattern> starred =
        isNative ? StarPattern::of(VxStringGetView(pattern).nativeView(), !context.caseSensitive()) : std::nullopt;
    filter(context, text, without, byLines, result, [&](VxRange chunk) {
        if (!isNative)
            return VxStringWildcardMatch(text, chunk, pattern, context.compareOptions());
        if (starred)
            return starred->matches(VxStringGetView(text).slice(chunk).nativeView());
        return matchNativeWildcard(VxStringGetView(text).slice(chunk).nativeView(),
                                   VxStringGetView(pattern).nativeView(), !context.caseSensitive());
    });
}

void VxStringsExecFilterRegex(VxExecutionContext& context, VxStringRef text, VxStringRef pattern, bool without,
                              bool byLines, VxOwnedString& result)
{
    VxOwnedString composedPattern;
    if (!context.formSensitive() && !VxStringNormalizedCopyNFC(pattern, composedPattern.out()))
        return context.setError();
    VxRegex* regex = VxRegexCompile(composedPattern ? composedPattern.get() : pattern, context.caseSensitive());
    if (regex == nullptr)
        return context.throwError(VxExecErrors::MatchPattern, VxRegexCopyLastError());

    const bool composes = !context.formSensitive() && !VxStringIsNative(text);
    std::u16string buffer;
    filter(context, text, without, byLines, result, [&](VxRange chunk) {
        const VxTextView view = VxStringGetView(text).slice(chunk);
        const bool isComposed = composes && VxUnicodeNormalizeNFC(view.unitsView(), buffer);
        return VxRegexExecute(*regex, isComposed ? buffer : unitsOf(view, buffer));
    });
}

namespace VxParseErrors {
constexpr VxParseError ReplaceTextArguments{342};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ReplaceTextOperand{502};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalReplaceText>(VxFunctionId::ReplaceText, VxParseErrors::ReplaceTextArguments,
                                       VxExecErrors::ReplaceTextOperand, VxExecErrors::ReplaceTextPattern,
                                       VxExecErrors::ReplaceTextOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(StringPatterns, kFunctionRows);
