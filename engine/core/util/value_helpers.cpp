/*
 * Turns foundation values into text, compares names with text and reads the shape of arrays,
 * mostly by a switch on the type code or a single walk over the elements. Functions that make a
 * string or a name hand it over through an owned out parameter and return false on failure. The
 * largest part joins the keys of an array into one string. A fast way writes native characters
 * straight into one buffer; where it gives up without a result, a foundation list is filled from
 * the first key again.
 */
#include "engine/core/util/value_helpers.h"

#include "engine/core/util/number_text.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

// Numbers, strings and data go through calls that can fail; the other cases retain a string that
// exists already and return true.
bool VxUtilValueCopyAsString(VxValueRef value, VxOwnedString& text)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Number:
        return VxUtilFormatReal(VxNumberFetchAsReal(static_cast<VxNumberRef>(value)), {}, text);
    case VxValueTypeCode::String: return VxStringCopy(static_cast<VxStringRef>(value), text.out());
    case VxValueTypeCode::Data:
        return VxStringDecode(static_cast<VxDataRef>(value), VxStringEncoding::Native, text.out());
    case VxValueTypeCode::Boolean: text = VxRetained(value == kVxTrue ? kVxTrueString : kVxFalseString); return true;
    case VxValueTypeCode::Name: text = VxRetained(VxNameGetString(static_cast<VxNameRef>(value))); return true;
    default: text = VxRetained(kVxEmptyString); return true;
    }
}

// Numbers and booleans fall to the default, so zero and false do not count as empty.
bool VxUtilValueIsEmpty(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return true;
    case VxValueTypeCode::Name: return VxNameIsEmpty(static_cast<VxNameRef>(value));
    case VxValueTypeCode::String: return VxStringIsEmpty(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Data: return VxDataIsEmpty(static_cast<VxDataRef>(value));
    case VxValueTypeCode::Array: return VxArrayIsEmpty(static_cast<VxArrayRef>(value));
    case VxValueTypeCode::List: return VxListIsEmpty(static_cast<VxListRef>(value));
    default: return false;
    }
}

bool VxUtilStringFromTextSpan(VxTextSpan text, VxOwnedString& string)
{
    return VxStringCreateWithText(VxTextView(text), string.out());
}

bool VxUtilNameCreateWithTextSpan(VxTextSpan text, VxOwnedName& name)
{
    VxOwnedString string;
    return VxUtilStringFromTextSpan(text, string) && VxNameCreate(string, name.out());
}

VxNameRef VxUtilNameLookupCString(VxTextSpan text)
{
    return VxNameLookup(VxStringFromNative(text));
}

bool VxUtilNameIsEqualTo(VxNameRef first, VxNameRef second, VxStringOptions options)
{
    // Only CaselessNormalized compares without regard to case; under any other option two names
    // are equal when their pointers are.
    return options == VxStringOptions::CaselessNormalized ? VxNameIsEqualToCaseless(first, second) : first == second;
}

bool VxUtilNameIsEqualToCString(VxNameRef name, VxTextSpan text, VxStringOptions options)
{
    return VxStringIsEqualToCString(VxNameGetString(name), text, options);
}

bool VxUtilNameToInteger(VxNameRef name, int32_t& value)
{
    // `value` is written only for a name that is an index and otherwise keeps what it held.
    if (!VxNameIsIndex(name))
        return false;
    value = VxNameGetIndex(name);
    return true;
}

bool VxUtilNameMatchesObjectReference(VxNameRef reference, VxTextSpan typeName, VxNameRef objectName)
{
    // Empty names are turned away first, so that an object without a name is never matched by an
    // empty reference.
    if (objectName == nullptr || VxNameIsEmpty(objectName) || VxNameIsEmpty(reference))
        return false;
    if (VxNameIsEqualToCaseless(reference, objectName))
        return true;

    // Not the bare name, so the quoted form is tried. With no quote in the text, `opening` stops
    // at its length and the range below ends beyond it, which fails the first test.
    const VxStringRef text = VxNameGetString(reference);
    const VxTextView view = VxStringGetView(text);
    uint32_t opening = 0;
    while (opening < view.length() && view[opening] != '"')
        ++opening;

    // The closing quote is expected where the object's name would end, not searched for, so a name
    // that itself contains quotes can match. For `card "Intro"` the opening quote is at 5, the
    // range is 6 to 11, and the character at 11 must be a quote.
    const VxRange quoted{opening + 1, VxStringGetLength(VxNameGetString(objectName))};
    // The bounds test has to come before the character is read. The type name must fit in front of
    // the opening quote: "card" needs 4 and has 5.
    return quoted.end() < view.length() && view[quoted.end()] == '"' && opening >= typeName.size() &&
           VxStringSubstringIsEqualTo(text, quoted, VxNameGetString(objectName), VxStringOptions::CaselessNormalized) &&
           VxStringBeginsWithCString(text, typeName, VxStringOptions::CaselessNormalized);
}

bool VxUtilArrayIsSequence(VxArrayRef array)
{
    return !VxArrayIsEmpty(array) && VxArrayIsSequence(array);
}

bool VxUtilArrayIsContiguous(VxArrayRef array, int32_t& firstKey)
{
    // Start values that any key replaces. An empty array leaves them, which makes the span below
    // negative, so it is not contiguous.
    int32_t lowest = INT32_MAX, highest = INT32_MIN;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        if (!key.isIndex())
            return false;
        lowest = std::min(lowest, key.index());
        highest = std::max(highest, key.index());
    }
    firstKey = lowest;
    // Keys are distinct, so they have no gap exactly when their span equals their count: 3, 5 and
    // 4 span 5 - 3 + 1 = 3. The sum is in 64 bits because the distance between two 32-bit keys can
    // exceed 32.
    return int64_t{highest} - lowest + 1 == VxArrayGetCount(array);
}

// Looks at the direct elements only and stops at the first array among them.
bool VxUtilArrayHasNestedArrays(VxArrayRef array)
{
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        if (VxUtilValueIsArray(element))
            return true;
    }
    return false;
}

namespace {

// Native text written at its end: in a buffer of its own once it outgrows the one inside, which the string then takes
// over, so that the text of many keys is not copied again.
class KeysText {
public:
    KeysText() = default;
    KeysText(const KeysText&) = delete;
    KeysText& operator=(const KeysText&) = delete;

    // Where `count` more characters go; null when memory runs out or the text would outgrow a buffer (`outgrew`).
    char* room(size_t count, uint64_t likelyLength)
    {
        // Summed in 64 bits, since a length near UINT32_MAX would wrap round in 32.
        const uint64_t needed = uint64_t{m_length} + count;
        // The pointer handed back is good only until the next call, which may move the text to
        // another buffer.
        if (needed <= capacity())
            return chars() + m_length;
        if (needed > UINT32_MAX) {
            m_outgrew = true;
            return nullptr;
        }
        // The guess sets the size when it is larger than what is needed now, so that a long list
        // of keys seldom has to grow again.
        const auto capacity = static_cast<uint32_t>(std::clamp<uint64_t>(likelyLength, needed, UINT32_MAX));
        if (!resize(VxMemoryGrownCapacity(m_heapCapacity, capacity)))
            return nullptr;
        return chars() + m_length;
    }
    bool outgrew() const { return m_outgrew; }
    void setEnd(const char* end) { m_length = static_cast<uint32_t>(end - chars()); }
    // Subtracts one or nothing: the length of an empty text must not wrap round.
    void dropLast() { m_length -= m_length > 0; }

    bool finish(VxOwnedString& text)
    {
        // Text that never left the inner buffer has no heap block to hand over, so the string is
        // made from the characters.
        if (m_heap == nullptr)
            return VxStringCreateWithNativeChars(m_inside, m_length, text.out());
        // Room that the guess left over is given back where it is much.
        if (m_heapCapacity - m_length > m_length / 2 + kSlack && !resize(m_length + 1))
            return false;
        // The string takes the block over on success. On failure it is still owned here and goes
        // back into `m_heap`, which frees it.
        VxNativeChar* const handed = m_heap.release();
        if (VxStringCreateWithNativeCharBufferAndRelease(handed, m_length, m_heapCapacity, text.out()))
            return true;
        m_heap.reset(handed);
        return false;
    }

private:
    static constexpr uint32_t kInside = 256;
    static constexpr uint32_t kSlack = 16;

    uint64_t capacity() const { return m_heap != nullptr ? m_heapCapacity : kInside; }
    char* chars() { return m_heap != nullptr ? reinterpret_cast<char*>(m_heap.get()) : m_inside; }

    bool resize(uint32_t capacity)
    {
        // Noted before the pointer changes, because the first block on the heap must still receive
        // the text written inside.
        const bool wasInside = m_heap == nullptr;
        VxNativeChar* buffer = m_heap.release();
        const bool resized = VxMemoryReallocateArray(buffer, capacity);
        // Taken back before the result is looked at, so that the block has its owner on failure
        // too.
        m_heap.reset(buffer);
        if (!resized)
            return false;
        if (wasInside)
            std::copy_n(m_inside, m_length, reinterpret_cast<char*>(buffer));
        m_heapCapacity = capacity;
        return true;
    }

    VxOwnedBuffer<VxNativeChar> m_heap;
    uint32_t m_heapCapacity = 0;
    uint32_t m_length = 0;
    bool m_outgrew = false;
    // Left uninitialised: only the first `m_length` characters are read.
    char m_inside[kInside];
};

// Keys whose names are native text, and integers, go into one buffer. Nothing, having made nothing, at the first name
// of other text, or where the text would outgrow a buffer.
std::optional<bool> listNativeKeys(VxArrayRef array, char delimiter, VxOwnedString& keys)
{
    constexpr uint32_t kLikelyKeyLength = 8;
    // Eleven characters, the terminating zero being taken off.
    constexpr uint32_t kLongestIndex = sizeof "-2147483648" - 1;
    // For 1000 keys the guess is 8000 characters, used once the text outgrows the inner buffer.
    const uint64_t likelyLength = uint64_t{VxArrayGetCount(array)} * kLikelyKeyLength;
    KeysText text;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        // Each key is followed by the delimiter, which the last one's is taken off again.
        if (key.name() == nullptr) {
            // Room is asked for the longest integer and the delimiter, but `setEnd` counts only
            // what was written: key 7 takes two characters.
            char* const at = text.room(kLongestIndex + 1, likelyLength);
            // Nothing sends the caller to the list; false means that memory ran out and ends the
            // whole attempt.
            if (at == nullptr)
                return text.outgrew() ? std::nullopt : std::optional(false);
            char* const end = std::to_chars(at, at + kLongestIndex, key.index()).ptr;
            *end = delimiter;
            text.setEnd(end + 1);
            continue;
        }
        const VxTextView name = VxStringGetView(VxNameGetString(key.name()));
        if (!name.isNative())
            return std::nullopt;
        char* const at = text.room(size_t{name.length()} + 1, likelyLength);
        if (at == nullptr)
            return text.outgrew() ? std::nullopt : std::optional(false);
        char* const end = std::copy_n(name.nativeView().data(), name.length(), at);
        *end = delimiter;
        text.setEnd(end + 1);
    }
    text.dropLast();
    return text.finish(keys);
}

} // namespace

bool VxUtilArrayListKeys(VxArrayRef array, char delimiter, VxOwnedString& keys)
{
    // The test asks whether there is a result at all, so a false one is returned too and does not
    // start the list.
    if (const std::optional<bool> listed = listNativeKeys(array, delimiter, keys))
        return *listed;
    VxOwnedList list;
    if (!VxListCreateMutable(delimiter, list.out()))
        return false;
    VxArrayKey key;
    VxValueRef element;
    for (uint32_t cursor = 0; VxArrayIterate(array, cursor, key, element);) {
        // A key's name is its text, which goes in as it is.
        if (!(key.name() != nullptr ? VxListAppend(list, VxNameGetString(key.name()))
                                    : VxUtilListAppendInteger(list, key.index())))
            return false;
    }
    return VxListCopyAsString(list, keys.out());
}

bool VxUtilListAppendInteger(VxListRef list, int64_t value)
{
    // `digits10` is 18, which leaves 20 characters: the 19 digits of the lowest value and its
    // sign.
    char digits[std::numeric_limits<int64_t>::digits10 + 2];
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return VxListAppendNativeChars(list, reinterpret_cast<const uint8_t*>(digits), uint32_t(end - digits));
}
