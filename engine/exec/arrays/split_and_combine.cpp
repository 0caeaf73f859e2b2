/*
 * Turns arrays into text and text into arrays, in three ways: elements with optional keys, columns
 * of cells, and sets whose members are the keys. Combining gathers its text in JoinedText, or in a
 * VxTextBuilder for columns, and finishes it into the result. Splitting by column or as a set
 * fills a mutable array, of which finishArray hands out a copy, while the plain split leaves the
 * work to VxStringSplit. Column work takes its delimiters from the context, the other operations
 * from their caller. Failures are reported through the context, though JoinedText keeps a failed
 * allocation to itself until it is finished.
 */
#include "engine/core/util/number_text.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/arrays/arrays.h"
#include "engine/exec/strings/searching.h"
#include "engine/exec/strings/sorting.h"
#include "engine/exec/strings/text_builder.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {

// One column while it is being combined. The cells are ranges into the text, so the text must stay
// unchanged once they are found.
struct Column {
    int32_t number = 0;
    VxOwnedValue value;
    VxOwnedString text;
    std::vector<VxRange> cells;
};

// A delimiter at the very end starts no further row.
std::vector<VxRange> findRows(const VxExecutionContext& context, VxStringRef text)
{
    // With / as the delimiter, "a/b/" has the pieces a, b and an empty one, which is dropped. Just
    // one goes, so "a//" keeps an empty second row. At least one piece must come back, as the last
    // is looked at without a test.
    std::vector<VxRange> rows = VxStringsFindPieces(context, text, context.rowDelimiter());
    if (rows.back().length == 0)
        rows.pop_back();
    return rows;
}

// In order; none when the keys do not number columns.
std::vector<Column> findColumns(const VxExecutionContext& context, VxArrayRef array)
{
    std::vector<Column> columns;
    for (const auto [key, value] : VxArrayEntries(array)) {
        double number;
        // One key that is no number, or that truncates to zero or less, rejects the whole array. A
        // key of 2.9 counts as column 2.
        if (!context.convertToReal(key, number) || VxTruncate<int32_t>(number) <= 0)
            return {};
        columns.push_back({VxTruncate<int32_t>(number), VxRetained(value), nullptr, {}});
    }
    std::ranges::sort(columns, {}, &Column::number);
    // Numbers must rise by exactly one but may start anywhere, so 3, 4, 5 passes. Keys that
    // truncate to the same number, such as 1.2 and 1.7, are rejected here too. Subtracting from
    // the next number cannot overflow, as each is at least 1.
    const auto skips = [](int32_t number, int32_t next) { return next - 1 != number; };
    if (std::ranges::adjacent_find(columns, skips, &Column::number) != columns.end())
        columns.clear();
    return columns;
}

void finishArray(VxExecutionContext& context, VxArrayRef built, VxOwnedArray& result)
{
    if (!VxArrayCopy(built, result.out()))
        context.setError();
}

} // namespace

void VxArraysEvalKeys(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result)
{
    if (!VxUtilArrayListKeys(array, '\n', result))
        context.setError();
}

namespace {

// The text of a combine. Native text, as keys and printed numbers mostly are, gathers in one plain buffer; the first
// piece that needs UTF-16 hands what has gathered to a builder, which takes the rest.
class JoinedText {
public:
    void append(VxTextView text)
    {
        // Empty text adds nothing, and has no characters to copy from.
        if (text.empty())
            return;
        // Once the builder has taken over, native text goes there as well, which keeps the pieces
        // in order.
        if (m_isNative && text.isNative()) [[likely]] {
            // The length never exceeds the room, so the difference cannot wrap. If growing fails
            // the piece is dropped, and finish reports it later.
            if (text.length() > m_room - m_length && !grow(text.length()))
                return;
            std::memcpy(m_native.get() + m_length, text.native(), text.length());
            m_length += text.length();
            return;
        }
        // The exchange lets this hand-over happen just once, and it has to come before the new
        // piece is added.
        if (std::exchange(m_isNative, false) && m_length != 0)
            m_builder.append(VxTextView(m_native.get(), static_cast<uint32_t>(m_length)));
        m_builder.append(text);
    }
    void append(VxStringRef text) { append(VxStringGetView(text)); }

    // Call before every element: the first has no delimiter.
    void startElement(VxStringRef delimiter)
    {
        if (std::exchange(m_hasElements, true))
            append(delimiter);
    }

    // The value as text, as converting it to a string would give it.
    [[nodiscard]] bool appendValue(const VxExecutionContext& context, VxValueRef value)
    {
        // Strings, names and numbers are added without making a string in between. Only the
        // conversion in the default case can give false; a failed allocation in append does not
        // show here.
        switch (VxValueGetTypeCode(value)) {
        case VxValueTypeCode::String: append(static_cast<VxStringRef>(value)); return true;
        case VxValueTypeCode::Name: append(VxNameGetString(static_cast<VxNameRef>(value))); return true;
        case VxValueTypeCode::Number: {
            // A number that is no real prints as the usual format prints it, whatever the numberFormat.
            const auto number = static_cast<VxNumberRef>(value);
            const bool isReal = VxNumberIsReal(number);
            const double real = isReal ? VxNumberFetchAsReal(number) : VxNumberFetchAsInteger(number);
            const VxNumberFormat format = isReal ? context.numberFormat() : VxNumberFormat{};
            // The digits are copied by append, so the one buffer can serve the next number.
            append(VxTextView(VxUtilFormatRealIntoBuffer(m_digits, real, format)));
            return true;
        }
        default: {
            VxOwnedString text;
            if (!context.convertToString(value, text))
                return false;
            append(text);
            return true;
        }
        }
    }

    // The failure flag is tested first: after a failed grow, shorter pieces may still have fitted,
    // so the gathered text can have gaps.
    [[nodiscard]] bool finish(VxOwnedString& text)
    {
        if (!m_isSound)
            return VxErrorThrowOutOfMemory();
        if (!m_isNative)
            return m_builder.finish(text);
        // The length is counted in size_t but passed on in 32 bits, so a longer text is reported
        // as out of memory and not cut short.
        return m_length <= UINT32_MAX
                   ? VxStringCreateWithNativeChars(m_native.get(), static_cast<uint32_t>(m_length), text.out())
                   : VxErrorThrowOutOfMemory();
    }
    void finish(VxExecutionContext& context, VxOwnedString& text)
    {
        if (!finish(text))
            context.setError();
    }

private:
    [[gnu::noinline]] bool grow(size_t count)
    {
        constexpr size_t kFirstRoom = 256;
        // Twice the need keeps copying rare as text gathers: 200 held and 100 more gives 600,
        // while a first piece of 10 gets the minimum of 256.
        const size_t room = std::max(kFirstRoom, 2 * (m_length + count));
        // After one failure no further allocation is tried, so the text stays failed.
        std::unique_ptr<VxNativeChar[]> native(m_isSound ? new (std::nothrow) VxNativeChar[room] : nullptr);
        if (native == nullptr) {
            m_isSound = false;
            return false;
        }
        // There is no buffer before the first growth, and memcpy must not be given a null pointer
        // even for zero bytes.
        if (m_length != 0)
            std::memcpy(native.get(), m_native.get(), m_length);
        m_native = std::move(native);
        m_room = room;
        return true;
    }

    std::unique_ptr<VxNativeChar[]> m_native;
    size_t m_length = 0;
    size_t m_room = 0;
    VxTextBuilder m_builder;
    VxNumberBuffer m_digits;
    bool m_isNative = true;
    bool m_isSound = true;
    bool m_hasElements = false;
};

// The elements of keys 1 to the count in the order of the keys' text, as the general way sorts them: 1, 10, 100, 101,
// ..., 11, ..., 2, ... Each number is followed by ten times itself while that is a key, else by the next number that no
// longer ends in a zero. False when memory runs out.
bool combineSequence(VxExecutionContext& context, VxArrayRef array, VxStringRef delimiter, JoinedText& text)
{
    const uint32_t count = VxArrayGetCount(array);
    // In 64 bits, so that ten times the key cannot overflow for a 32-bit count.
    uint64_t key = 1;
    for (uint32_t done = 0; done < count; ++done) {
        const VxValueRef element = VxArrayFindValue(array, false, VxArrayKey(static_cast<int32_t>(key)));
        if (element == nullptr)
            return false;
        text.startElement(delimiter);
        if (!text.appendValue(context, element))
            return false;
        // With a count of 12, key 1 leads to 10, but 10 does not lead to 100 and steps on to 11
        // below.
        if (key * 10 <= count) {
            key *= 10;
            continue;
        }
        // The highest key has no next one of its length, so its last digit goes: with a count of
        // 12, 12 becomes 1 and then steps to 2.
        if (key >= count)
            key /= 10;
        // A step that ends in zero has run out of its group of ten. With a count of 25, 19 steps
        // to 20 and is cut to 2, and only after 2 does 20 get its turn.
        for (++key; key % 10 == 0; key /= 10) {
        }
    }
    return true;
}

} // namespace

void VxArraysExecCombine(VxExecutionContext& context, VxArrayRef array, VxStringRef elementDelimiter,
                         VxStringRef keyDelimiter, VxOwnedString& result)
{
    // The quick way writes no keys, so it serves only when no key delimiter is given. It gives the
    // same order without collecting or sorting the keys.
    if (keyDelimiter == nullptr && VxArrayIsSequence(array)) {
        JoinedText text;
        if (!combineSequence(context, array, elementDelimiter, text))
            return context.setError();
        return text.finish(context, result);
    }
    // The keys are taken in the order in which they came, not that of iteration: the sort makes one order of both, and
    // keys that came in order, as a split of combined text gives them, need no sorting then.
    std::vector<VxOwnedString> keys;
    // Not retained, so the array must keep its elements until the last of them is appended.
    std::vector<VxValueRef> values;
    VxNameRef key;
    VxValueRef value;
    for (uint32_t number = 0; VxArrayIterateByNumber(array, number, key, value);) {
        keys.push_back(VxRetained(VxNameGetString(key)));
        values.push_back(value);
    }

    JoinedText text;
    // The indices fit keys and values alike, as both were filled side by side. Sorted as text, the
    // keys 1, 2 and 10 come as 1, 10, 2.
    for (const uint32_t index : VxStringsOrderTexts(keys, VxSortDirection::Ascending)) {
        text.startElement(elementDelimiter);
        if (keyDelimiter != nullptr) {
            text.append(keys[index]);
            text.append(keyDelimiter);
        }
        if (!text.appendValue(context, values[index]))
            return context.setError();
    }
    text.finish(context, result);
}

void VxArraysExecCombineByColumn(VxExecutionContext& context, VxArrayRef array, VxOwnedString& result)
{
    // Unfit keys give no columns; the row count then stays 0 and the result is empty text, without
    // an error.
    std::vector<Column> columns = findColumns(context, array);
    size_t rowCount = 0;
    for (Column& column : columns) {
        if (!context.convertToString(column.value, column.text))
            return context.setError();
        column.cells = findRows(context, column.text);
        // The column with the most rows sets the height of the whole text.
        rowCount = std::max(rowCount, column.cells.size());
    }

    VxTextBuilder text;
    for (size_t row = 0; row < rowCount; ++row) {
        text.startElement(context.rowDelimiter());
        for (const Column& column : columns) {
            // A short column adds no cell, but its delimiter still comes, so later cells keep
            // their place. With / between rows and a comma between columns, "a/b" beside "x" gives
            // "a,x/b,".
            if (&column != &columns.front())
                text.append(context.columnDelimiter());
            if (row < column.cells.size())
                text.append(column.text, column.cells[row]);
        }
    }
    text.finish(context, result);
}

void VxArraysExecCombineAsSet(VxExecutionContext& context, VxArrayRef array, VxStringRef delimiter,
                              VxOwnedString& result)
{
    JoinedText text;
    // Just the keys count, in the array's own order and unsorted; the values are ignored.
    for (const auto [key, value] : VxArrayEntries(array)) {
        text.startElement(delimiter);
        text.append(VxNameGetString(key));
    }
    text.finish(context, result);
}

void VxArraysExecSplit(VxExecutionContext& context, VxStringRef text, VxStringRef elementDelimiter,
                       VxStringRef keyDelimiter, VxOwnedArray& result)
{
    if (!VxStringSplit(text, elementDelimiter, keyDelimiter, context.compareOptions(), result.out()))
        context.setError();
}

void VxArraysExecSplitByColumn(VxExecutionContext& context, VxStringRef text, VxOwnedArray& result)
{
    // A deque grows at its end without moving the builders already in it.
    std::deque<VxTextBuilder> columns;
    uint32_t rowsPassed = 0;
    for (const VxRange row : findRows(context, text)) {
        // Columns met so far get the delimiter even if this row has no cell for them, which keeps
        // their rows in step. In the first row there are no columns yet, so none starts with a
        // needless one.
        for (VxTextBuilder& column : columns)
            column.append(context.rowDelimiter());
        const std::vector<VxRange> cells = VxStringsFindPieces(context, text, context.columnDelimiter(), row);
        for (size_t index = 0; index < cells.size(); ++index) {
            // A column first met in a later row is padded for the rows it missed. For the rows "a"
            // and "b,c", the second column is one row delimiter and then c.
            if (index == columns.size())
                columns.emplace_back().appendRepeated(context.rowDelimiter(), rowsPassed);
            columns[index].append(text, cells[index]);
        }
        ++rowsPassed;
    }

    VxOwnedArray array;
    if (!VxArrayCreateMutable(array.out()))
        return context.setError();
    // Keys count up from 1 in column order, a numbering that findColumns accepts on the way back.
    int32_t number = 0;
    for (VxTextBuilder& column : columns) {
        if (VxOwnedString cells; !column.finish(cells) || !VxArrayStoreValueAtIndex(array, ++number, cells))
            return context.setError();
    }
    finishArray(context, array, result);
}

void VxArraysExecSplitAsSet(VxExecutionContext& context, VxStringRef text, VxStringRef delimiter, VxOwnedArray& result)
{
    VxOwnedArray elements, set;
    if (!VxStringSplit(text, delimiter, nullptr, context.compareOptions(), elements.out()) ||
        !VxArrayCreateMutable(set.out()))
        return context.setError();
    // The keys are stored all at once.
    std::vector<VxOwnedName> owned;
    // These point to the names that owned holds, so owned must last until the store below. When it
    // grows, its holders move but the names stay where they are.
    std::vector<VxNameRef> keys;
    // Without a key delimiter the split numbers its elements from 1, and the walk ends at the
    // first index that is missing.
    for (VxArrayKey index(1); const VxValueRef element = VxArrayFindValue(elements, true, index);
         index = VxArrayKey(index.index() + 1)) {
        if (!context.convertToName(element, owned.emplace_back()))
            return context.setError();
        keys.push_back(owned.back());
    }
    // Each member has the same value, so it does not matter which copy of a repeated one is kept:
    // "a,b,a" gives the keys a and b.
    const std::vector<VxValueRef> values(keys.size(), kVxTrue);
    if (!VxArrayStoreValues(set, context.caseSensitive(), keys, values.data()))
        return context.setError();
    finishArray(context, set, result);
}
