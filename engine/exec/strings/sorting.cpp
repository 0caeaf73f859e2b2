#include "engine/exec/strings/sorting.h"

#include "engine/exec/context.h"
#include "engine/kernel/dates/date_conversion.h"
#include "engine/kernel/util/c_strings.h"
#include "engine/script/error_list.h"
#include "engine/script/expression.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/unicode/collation.h"

#include <algorithm>
#include <cmath>

namespace {

using Order = std::vector<uint32_t>;

// `keyAt` is asked once for each index, in turn. The keys are sorted beside their indices, where the cache finds them.
Order orderBy(size_t count, VxSortDirection direction, auto keyAt)
{
    using Entry = std::pair<decltype(keyAt(0)), uint32_t>;
    std::vector<Entry> entries;
    entries.reserve(count);
    for (uint32_t index = 0; index < count; ++index)
        entries.emplace_back(keyAt(index), index);

    if (direction == VxSortDirection::Ascending)
        std::stable_sort(entries.begin(), entries.end(),
                         [](auto& left, auto& right) { return left.first < right.first; });
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [](auto& left, auto& right) { return right.first < left.first; });

    Order order(count);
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

Order orderByBytes(size_t count, VxSortDirection direction, auto dataAt)
{
    const auto keys = collect<VxOwnedData>(count, dataAt);
    return orderBy(count, direction, [&](uint32_t index) { return VxDataGetView(keys[index]); });
}

Order orderByCollation(size_t count, VxSortDirection direction, VxStringOptions options, auto textAt)
{
    VxOwnedCollator collator;
    const bool collates =
        VxUnicodeCreateCollator(kVxBasicLocale, VxUnicodeCollateOptionsForStringOptions(options), collator);
    return orderByBytes(count, direction, [&](uint32_t index) {
        const std::u16string text = VxStringConvertToUnicode(textAt(index));
        VxOwnedData key;
        return collates && VxUnicodeCreateSortKeyWithCollator(collator.get(), text, key.out())
                   ? key
                   : VxRetained(kVxEmptyData);
    });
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
    expression.eval(context, key);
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

bool readLeadingNumber(const VxExecutionContext& context, VxStringRef text, double& number)
{
    const VxTextView units = VxStringGetView(text);
    uint32_t start = 0;
    while (start < units.length() && VxCharIsSpace(units[start]))
        ++start;
    uint32_t end = start;
    while (end < units.length() &&
           (VxCharIsDigit(units[end]) || units[end] == u'+' || units[end] == u'-' || units[end] == u'.'))
        ++end;
    VxOwnedString digits;
    return end > start && VxStringCopySubstring(text, {start, end - start}, digits.out()) &&
           context.convertToReal(digits, number);
}

double numericKey(const VxExecutionContext& context, const VxExecValue& value)
{
    double number;
    const bool found = !value.isEmpty() && (context.tryConvertToReal(value, number) ||
                                            readLeadingNumber(context, textKey(context, value), number));
    return found && !std::isnan(number) ? number : kVxMissingSortNumber;
}

double dateKey(const VxExecutionContext& context, const VxExecValue& value)
{
    const VxOwnedValue boxed = value.box();
    VxDateTime date;
    return boxed && VxDateParse(context, boxed, {}, date) ? static_cast<double>(VxDateToSeconds(date))
                                                          : kVxMissingSortNumber;
}

Order orderItems(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind, size_t count, auto valueAt)
{
    // The key expression cannot change these: it runs other handlers, which have their own.
    const VxStringOptions options = context.compareOptions();
    const auto textAt = [&](uint32_t index) { return textKey(context, valueAt(index)); };
    const auto foldedTextAt = [&](uint32_t index) {
        if (options == VxStringOptions::Exact)
            return textAt(index);
        return edited(textAt(index), [&](VxStringRef text) { return VxStringFold(text, options); });
    };

    switch (kind) {
    case VxSortKind::Numeric:
    case VxSortKind::DateTime: {
        const auto keyOf = kind == VxSortKind::Numeric ? numericKey : dateKey;
        return orderBy(count, direction, [&](uint32_t index) { return keyOf(context, valueAt(index)); });
    }
    case VxSortKind::Binary:
        return orderByBytes(count, direction, [&](uint32_t index) { return binaryKey(context, valueAt(index)); });
    case VxSortKind::International: return orderByCollation(count, direction, options, textAt);
    default: return VxStringsOrderTexts(collect<VxOwnedString>(count, foldedTextAt), direction);
    }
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

void VxStringsSortItems(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind,
                        std::vector<VxOwnedString>& items, VxExpression* keyExpression)
{
    const auto valueAt = [&](uint32_t index) {
        VxExecValue value;
        if (keyExpression == nullptr || !evaluateKey(context, *keyExpression, items[index], value))
            value.setString(items[index]);
        return value;
    };
    rearrange(items, orderItems(context, direction, kind, items.size(), valueAt));
}

std::vector<uint32_t> VxStringsOrderTexts(std::span<const VxOwnedString> texts, VxSortDirection direction)
{
    if (std::ranges::all_of(texts, VxStringIsNative))
        return orderBy(texts.size(), direction,
                       [&](uint32_t index) { return VxStringGetView(texts[index]).nativeView(); });
    return orderBy(texts.size(), direction, [&](uint32_t index) { return VxStringConvertToUnicode(texts[index]); });
}
