#include "engine/exec/strings/sorting.h"

#include "engine/core/error_list.h"
#include "engine/core/util/c_strings.h"
#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "engine/exec/date_time/date_conversion.h"
#include "engine/exec/defined_above/syntax_nodes.h"
#include "engine/exec/variables/variable.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/unicode/collation.h"
#include "foundation/unicode/native_charset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace {

using Order = std::vector<uint32_t>;

// A key of text or bytes that carries its first units, so that most comparisons decide on the entry alone without
// reading the text. The order is that of the units, unsigned, a shorter key before any longer one that it begins.
template<typename Unit>
struct TextKey {
    static constexpr size_t kHeadUnits = sizeof(uint64_t) / sizeof(Unit);

    TextKey() = default;
    explicit TextKey(std::basic_string_view<Unit> units) : text(units)
    {
        for (size_t index = 0; index < kHeadUnits; ++index) {
            head <<= 8 * sizeof(Unit);
            if (index < units.size())
                head |= static_cast<std::make_unsigned_t<Unit>>(units[index]);
        }
    }

    friend bool operator<(const TextKey& left, const TextKey& right)
    {
        if (left.head != right.head)
            return left.head < right.head;
        // The heads are equal, zeros beyond the end included: a key that ends within its head begins the other.
        if (left.text.size() <= kHeadUnits || right.text.size() <= kHeadUnits)
            return left.text.size() < right.text.size();
        return left.text.substr(kHeadUnits) < right.text.substr(kHeadUnits);
    }

    uint64_t head = 0;
    std::basic_string_view<Unit> text;
};

// What a sort answers for each element in its new place: by default its index, or what the caller asks for.
constexpr auto kIndexOf = [](uint32_t index) { return index; };
using IndexOf = decltype(kIndexOf);

// Sorts the entries stably by 64 bits that `bitsOf` gives each, a byte at a time from the lowest, passing over the
// bytes that every entry shares: in time linear in their count, as keys of numbers and of text mostly differ in a few.
// The entries move between their own row and one more of the same size.
template<typename Entry>
void sortByBits(std::vector<Entry>& entries, auto bitsOf)
{
    constexpr uint32_t kBytes = sizeof(uint64_t);
    constexpr uint32_t kValues = 256;
    std::array<std::array<uint32_t, kValues>, kBytes> counts{};
    for (const Entry& entry : entries) {
        const uint64_t bits = bitsOf(entry);
        for (uint32_t byte = 0; byte < kBytes; ++byte)
            ++counts[byte][bits >> (8 * byte) & 0xFF];
    }
    std::vector<Entry> other(entries.size());
    std::vector<Entry>* from = &entries;
    std::vector<Entry>* to = &other;
    for (uint32_t byte = 0; byte < kBytes; ++byte) {
        std::array<uint32_t, kValues>& starts = counts[byte];
        const uint32_t shift = 8 * byte;
        if (std::ranges::find(starts, entries.size()) != starts.end())
            continue;
        uint32_t start = 0;
        for (uint32_t& count : starts)
            start += std::exchange(count, start);
        for (Entry& entry : *from)
            (*to)[starts[bitsOf(entry) >> shift & 0xFF]++] = std::move(entry);
        std::swap(from, to);
    }
    if (from != &entries)
        entries.swap(other);
}

// The bits of a number that is no NaN, turned so that their unsigned order is the numbers' order, both zeros alike.
uint64_t orderedBitsOf(double number)
{
    constexpr uint64_t kSign = uint64_t{1} << 63;
    const uint64_t bits = std::bit_cast<uint64_t>(number == 0 ? 0.0 : number);
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

template<typename Key>
constexpr bool kIsTextKey = std::is_same_v<Key, TextKey<char>> || std::is_same_v<Key, TextKey<char16_t>>;

// Below so many keys a comparison sort takes less than the counting does.
constexpr size_t kLeastKeysByBits = 256;

// Sorts the entries stably as `isBefore` orders them. Numbers, unless one is a NaN, which has no place in the order of
// bits, and texts go by bits, which give the same order; texts whose heads agree are then told apart among themselves.
template<typename Entry>
void sortEntries(std::vector<Entry>& entries, VxSortDirection direction, auto isBefore)
{
    using Key = decltype(Entry::first);
    const uint64_t flip = direction == VxSortDirection::Ascending ? 0 : UINT64_MAX;
    if constexpr (std::is_same_v<Key, double>) {
        const auto isNaN = [](const Entry& entry) { return std::isnan(entry.first); };
        if (entries.size() >= kLeastKeysByBits && std::ranges::none_of(entries, isNaN))
            return sortByBits(entries, [&](const Entry& entry) { return orderedBitsOf(entry.first) ^ flip; });
    } else if constexpr (kIsTextKey<Key>) {
        if (entries.size() >= kLeastKeysByBits) {
            sortByBits(entries, [&](const Entry& entry) { return entry.first.head ^ flip; });
            const auto differs = [](const Entry& left, const Entry& right) {
                return left.first.head != right.first.head;
            };
            for (auto run = entries.begin(); run != entries.end();) {
                const auto next = std::adjacent_find(run, entries.end(), differs);
                const auto end = next == entries.end() ? next : next + 1;
                if (end - run > 1)
                    std::stable_sort(run, end, isBefore);
                run = end;
            }
            return;
        }
    }
    std::stable_sort(entries.begin(), entries.end(), isBefore);
}

// `keyAt` and `payloadAt` are asked once for each index, in turn. The keys are sorted beside their payloads, where the
// cache finds them.
template<typename PayloadAt = IndexOf>
auto orderBy(size_t count, VxSortDirection direction, auto keyAt, PayloadAt payloadAt = kIndexOf)
{
    using Payload = decltype(payloadAt(0));
    using Entry = std::pair<decltype(keyAt(0)), Payload>;
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        entries.emplace_back(keyAt(index), payloadAt(index));

    if (direction == VxSortDirection::Ascending)
        sortEntries(entries, direction, [](const Entry& left, const Entry& right) { return left.first < right.first; });
    else
        sortEntries(entries, direction, [](const Entry& left, const Entry& right) { return right.first < left.first; });

    std::vector<Payload> order(count);
    std::ranges::transform(entries, order.begin(), &Entry::second);
    return order;
}

template<typename Key>
std::vector<Key> collect(size_t count, auto keyAt)
{
    std::vector<Key> keys;
    keys.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        keys.push_back(keyAt(index));
    return keys;
}

template<typename PayloadAt = IndexOf>
auto orderByBytes(size_t count, VxSortDirection direction, auto dataAt, PayloadAt payloadAt = kIndexOf)
{
    const auto keys = collect<VxOwnedData>(count, dataAt);
    return orderBy(
        count, direction, [&](uint32_t index) { return TextKey<char>(VxDataGetView(keys[index])); }, payloadAt);
}

template<typename PayloadAt = IndexOf>
auto orderByCollation(size_t count, VxSortDirection direction, VxStringOptions options, auto textAt,
                      PayloadAt payloadAt = kIndexOf)
{
    VxOwnedCollator collator;
    const bool collates =
        VxUnicodeCreateCollator(kVxBasicLocale, VxUnicodeCollateOptionsForStringOptions(options), collator);
    return orderByBytes(
        count, direction,
        [&](uint32_t index) {
            const std::u16string text = VxStringConvertToUnicode(textAt(index));
            VxOwnedData key;
            return collates && VxUnicodeCreateSortKeyWithCollator(collator.get(), text, key.out())
                       ? key
                       : VxRetained(kVxEmptyData);
        },
        payloadAt);
}

template<typename Element>
void rearrange(std::vector<Element>& elements, const Order& order)
{
    elements = collect<Element>(order.size(), [&](uint32_t index) { return std::move(elements[order[index]]); });
}

// False when the expression fails, which leaves no trace.
bool evaluateKey(VxExecutionContext& context, VxExpression& expression, VxValueRef element, VxExecValue& key)
{
    const VxErrorLock lock;
    Vxeach->assign(VxExecValue(VxRetained(element)));
    VxSyntaxEval(expression, context, key);
    const bool evaluated = !context.hasError();
    context.ignoreError();
    if (evaluated)
        key.detach();
    else
        key.clear();
    return evaluated;
}

VxOwnedString textKey(const VxExecutionContext& context, const VxExecValue& value)
{
    const VxOwnedValue boxed = value.box();
    VxOwnedString text;
    return boxed && context.convertToString(boxed, text) ? text : VxRetained(kVxEmptyString);
}

VxOwnedData binaryKey(const VxExecutionContext& context, const VxExecValue& value)
{
    const VxOwnedValue boxed = value.box();
    VxOwnedData data;
    return boxed && context.convertToData(boxed, data) ? data : VxRetained(kVxEmptyData);
}

// The text, changed by a function that edits a mutable string.
VxOwnedString edited(VxStringRef text, auto edit)
{
    VxOwnedString copy;
    const bool succeeded = VxStringMutableCopy(text, copy.out()) && edit(copy.get()) && VxStringMakeImmutable(copy);
    return succeeded ? copy : VxRetained(kVxEmptyString);
}

bool readLeadingNumber(const VxExecutionContext& context, VxTextView units, double& number)
{
    uint32_t start = 0;
    while (start < units.length() && VxCharIsSpace(units[start]))
        ++start;
    uint32_t end = start;
    while (end < units.length() &&
           (VxCharIsDigit(units[end]) || units[end] == u'+' || units[end] == u'-' || units[end] == u'.'))
        ++end;
    return end > start && VxTypeConvertTextToReal(units.slice({start, end - start}), number, context.convertOctals());
}

double numericKey(const VxExecutionContext& context, const VxExecValue& value)
{
    double number;
    const bool found =
        !value.isEmpty() && (context.tryConvertToReal(value, number) ||
                             readLeadingNumber(context, VxStringGetView(textKey(context, value)), number));
    return found && !std::isnan(number) ? number : kVxMissingSortNumber;
}

// The same key for text that is the key's string form, read where it lies.
double numericTextKey(const VxExecutionContext& context, VxTextView text)
{
    // Native digits of a whole number that a double holds exactly, without a leading zero (which may mean octal), as
    // lines of keys and counts mostly are, are read here.
    constexpr uint32_t kMostExactDigits = 15;
    if (text.isNative() && !text.empty() && text.length() <= kMostExactDigits &&
        (text[0] != '0' || text.length() == 1)) {
        int64_t whole = 0;
        bool isWhole = true;
        for (const char c : text.nativeView()) {
            const uint32_t digit = uint32_t{static_cast<uint8_t>(c)} - '0';
            if (digit > 9) {
                isWhole = false;
                break;
            }
            whole = whole * 10 + digit;
        }
        if (isWhole)
            return static_cast<double>(whole);
    }
    double number;
    const bool found = !text.empty() && (VxTypeConvertTextToReal(text, number, context.convertOctals()) ||
                                         readLeadingNumber(context, text, number));
    return found && !std::isnan(number) ? number : kVxMissingSortNumber;
}

double dateKey(const VxExecutionContext& context, const VxExecValue& value)
{
    const VxOwnedValue boxed = value.box();
    int64_t moment;
    return boxed && VxDateParseSeconds(context, boxed, {}, moment) ? static_cast<double>(moment) : kVxMissingSortNumber;
}

// The text keys of the item sort, side by side in one buffer where they are native, folded as they are copied in.
// Keys that need UTF-16 stay strings of their own; when there is one, every key is compared by its code units.
class TextKeys {
public:
    TextKeys(size_t count, VxStringOptions options) : m_options(options) { m_spans.reserve(count); }

    void add(VxOwnedString text)
    {
        if (VxStringIsNative(text))
            return addNative(VxStringGetView(text));
        if (m_options != VxStringOptions::Exact)
            text = edited(text, [&](VxStringRef copy) { return VxStringFold(copy, m_options); });
        if (!VxStringIsNative(text)) {
            m_spans.push_back({0, 0, static_cast<uint32_t>(m_wide.size())});
            m_wide.push_back(std::move(text));
            return;
        }
        // Folded already.
        append(VxStringGetView(text), false);
    }

    void addNative(VxTextView native) { append(native, VxStringOptionsFoldCase(m_options)); }

    auto order(VxSortDirection direction, auto payloadAt) const
    {
        if (m_wide.empty()) {
            return orderBy(
                m_spans.size(), direction,
                [&](uint32_t index) {
                    const Span& span = m_spans[index];
                    return TextKey<char>(std::string_view(m_native).substr(span.offset, span.length));
                },
                payloadAt);
        }
        std::u16string widened(m_native.size(), u'\0');
        std::ranges::transform(m_native, widened.begin(), [](char character) {
            return VxUnicodeCharMapFromNative(static_cast<VxNativeChar>(character));
        });
        return orderBy(
            m_spans.size(), direction,
            [&](uint32_t index) {
                const Span& span = m_spans[index];
                if (span.wide != kNative)
                    return TextKey<char16_t>(VxStringGetView(m_wide[span.wide]).unitsView());
                return TextKey<char16_t>(std::u16string_view(widened).substr(span.offset, span.length));
            },
            payloadAt);
    }

private:
    static constexpr uint32_t kNative = UINT32_MAX;

    void append(VxTextView native, bool foldCase)
    {
        const size_t offset = m_native.size();
        m_native.append(native.nativeView());
        if (foldCase) {
            for (char& character : std::span(m_native).subspan(offset))
                character = static_cast<char>(kVxNativeLowercaseTable[static_cast<VxNativeChar>(character)]);
        }
        m_spans.push_back({offset, native.length(), kNative});
    }

    struct Span {
        size_t offset;
        uint32_t length;
        uint32_t wide; // The index among the UTF-16 keys, or kNative.
    };

    VxStringOptions m_options;
    std::string m_native;
    std::vector<Span> m_spans;
    std::vector<VxOwnedString> m_wide;
};

auto orderItems(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind, size_t count, auto valueAt,
                auto payloadAt)
{
    // The key expression cannot change these: it runs other handlers, which have their own.
    const VxStringOptions options = context.compareOptions();
    const auto textAt = [&](uint32_t index) { return textKey(context, valueAt(index)); };

    switch (kind) {
    case VxSortKind::Numeric:
    case VxSortKind::DateTime: {
        const auto keyOf = kind == VxSortKind::Numeric ? numericKey : dateKey;
        return orderBy(
            count, direction, [&](uint32_t index) { return keyOf(context, valueAt(index)); }, payloadAt);
    }
    case VxSortKind::Binary:
        return orderByBytes(
            count, direction, [&](uint32_t index) { return binaryKey(context, valueAt(index)); }, payloadAt);
    case VxSortKind::International: return orderByCollation(count, direction, options, textAt, payloadAt);
    default: {
        TextKeys keys(count, options);
        for (uint32_t index = 0; index < count; ++index)
            keys.add(textAt(index));
        return keys.order(direction, payloadAt);
    }
    }
}

// What `each` holds after a sort whose key was read without it: the last piece, as though the expression had been
// evaluated for every piece in turn.
bool leaveLastPieceInEach(VxStringRef text, const std::vector<VxRange>& pieces)
{
    VxOwnedString piece;
    if (pieces.empty() || !VxStringCopySubstring(text, pieces.back(), piece.out()))
        return pieces.empty();
    VxExecValue value;
    value.setString(std::move(piece));
    Vxeach->assign(std::move(value));
    return true;
}

// Sorts the pieces by keys that are ranges of the text: numbers and native text are keyed without a string of their
// own; the other kinds get the key's text as a string, as evaluating it would have given it.
bool sortPiecesByRange(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind, VxStringRef text,
                       std::vector<VxRange>& pieces, auto keyRangeAt)
{
    bool sound = true;
    const VxTextView whole = VxStringGetView(text);
    const auto keyStringAt = [&](uint32_t index) {
        VxOwnedString key;
        if (!VxStringCopySubstring(text, keyRangeAt(index), key.out())) {
            sound = false;
            return VxRetained(kVxEmptyString);
        }
        return key;
    };
    const auto pieceAt = [&](uint32_t index) { return pieces[index]; };

    if (kind == VxSortKind::Numeric) {
        pieces = orderBy(
            pieces.size(), direction,
            [&](uint32_t index) { return numericTextKey(context, whole.slice(keyRangeAt(index))); }, pieceAt);
    } else if (kind == VxSortKind::Text) {
        TextKeys keys(pieces.size(), context.compareOptions());
        for (uint32_t index = 0; index < pieces.size(); ++index) {
            if (whole.isNative())
                keys.addNative(whole.slice(keyRangeAt(index)));
            else
                keys.add(keyStringAt(index));
        }
        pieces = keys.order(direction, pieceAt);
    } else {
        const auto valueAt = [&](uint32_t index) { return VxExecValue(keyStringAt(index)); };
        pieces = orderItems(context, direction, kind, pieces.size(), valueAt, pieceAt);
    }
    return sound;
}

// The key is a line or item of each piece, found with one walker that serves every piece in its turn.
bool sortPiecesByPlace(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind, VxStringRef text,
                       std::vector<VxRange>& pieces, VxSortKeyPlace keyPlace)
{
    const bool sound = leaveLastPieceInEach(text, pieces);
    VxChunkWalker walker(context, keyPlace.type, text, {0, VxStringGetLength(text)});
    const auto keyRangeAt = [&](uint32_t index) {
        walker.setRange(pieces[index]);
        return VxStringsFindDelimitedChunk(walker, keyPlace.place);
    };
    return sortPiecesByRange(context, direction, kind, text, pieces, keyRangeAt) && sound;
}

Order orderPairs(const std::vector<VxSortPair>& pairs, VxSortDirection direction, VxSortKind kind,
                 VxStringOptions options)
{
    const auto textAt = [&](uint32_t index) { return VxRetained(static_cast<VxStringRef>(pairs[index].key.get())); };
    const auto dataAt = [&](uint32_t index) { return VxRetained(static_cast<VxDataRef>(pairs[index].key.get())); };
    const auto numberAt = [&](uint32_t index) {
        return VxNumberFetchAsReal(static_cast<VxNumberRef>(pairs[index].key.get()));
    };
    switch (kind) {
    case VxSortKind::Text: return VxStringsOrderTexts(collect<VxOwnedString>(pairs.size(), textAt), direction);
    case VxSortKind::International: return orderByCollation(pairs.size(), direction, options, textAt);
    case VxSortKind::Binary: return orderByBytes(pairs.size(), direction, dataAt);
    default: return orderBy(pairs.size(), direction, numberAt);
    }
}

} // namespace

VxOwnedValue VxStringsMakeSortKey(VxExecutionContext& context, VxSortKind kind, VxValueRef element,
                                  VxExpression* keyExpression)
{
    VxExecValue value;
    if (keyExpression != nullptr)
        evaluateKey(context, *keyExpression, element, value);
    else
        value.setValueRef(element);

    if (kind == VxSortKind::Binary)
        return binaryKey(context, value);
    if (kind == VxSortKind::Text || kind == VxSortKind::International) {
        const auto lower = [](VxStringRef text) { return VxStringLowercase(text, kVxBasicLocale); };
        return context.caseSensitive() ? textKey(context, value) : edited(textKey(context, value), lower);
    }
    VxOwnedNumber number;
    const double key = kind == VxSortKind::Numeric ? numericKey(context, value) : dateKey(context, value);
    return VxNumberCreateWithReal(key, number.out()) ? number : VxRetained(kVxZero);
}

void VxStringsSortKeys(std::vector<VxSortPair>& pairs, VxSortDirection direction, VxSortKind kind,
                       VxStringOptions options)
{
    rearrange(pairs, orderPairs(pairs, direction, kind, options));
}

bool VxStringsSortPieces(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind, VxStringRef text,
                         std::vector<VxRange>& pieces, VxExpression* keyExpression, VxSortKeyPlace keyPlace)
{
    if (keyPlace.type != VxChunkType::None)
        return sortPiecesByPlace(context, direction, kind, text, pieces, keyPlace);
    // Without an expression each piece is its own key.
    if (keyExpression == nullptr)
        return sortPiecesByRange(context, direction, kind, text, pieces, [&](uint32_t index) { return pieces[index]; });
    // Each piece becomes a string only while its key is made, so that no more than one is alive at a time unless
    // the key keeps it.
    bool sound = true;
    const auto valueAt = [&](uint32_t index) {
        VxExecValue value;
        VxOwnedString piece;
        if (!VxStringCopySubstring(text, pieces[index], piece.out())) {
            sound = false;
            return value;
        }
        if (!evaluateKey(context, *keyExpression, piece, value))
            value.setString(std::move(piece));
        return value;
    };
    // The ranges travel with their keys, so that the sorted text is read from them in order.
    const auto pieceAt = [&](uint32_t index) { return pieces[index]; };
    pieces = orderItems(context, direction, kind, pieces.size(), valueAt, pieceAt);
    return sound;
}

std::vector<uint32_t> VxStringsOrderTexts(std::span<const VxOwnedString> texts, VxSortDirection direction)
{
    if (std::ranges::all_of(texts, VxStringIsNative)) {
        // Texts in order already, as keys that came in order are, stay as they stand, where the sort would leave them.
        const auto viewOf = [](const VxOwnedString& text) { return VxStringGetView(text).nativeView(); };
        const bool isInOrder = direction == VxSortDirection::Ascending
                                   ? std::ranges::is_sorted(texts, std::ranges::less{}, viewOf)
                                   : std::ranges::is_sorted(texts, std::ranges::greater{}, viewOf);
        if (isInOrder) {
            std::vector<uint32_t> order(texts.size());
            std::iota(order.begin(), order.end(), 0);
            return order;
        }
        return orderBy(texts.size(), direction,
                       [&](uint32_t index) { return TextKey<char>(VxStringGetView(texts[index]).nativeView()); });
    }
    // Native text is widened; the rest is compared where it lies.
    std::vector<std::u16string> widened(texts.size());
    return orderBy(texts.size(), direction, [&](uint32_t index) {
        const VxTextView view = VxStringGetView(texts[index]);
        if (!view.isNative())
            return TextKey<char16_t>(view.unitsView());
        widened[index] = VxStringConvertToUnicode(texts[index]);
        return TextKey<char16_t>(widened[index]);
    });
}
