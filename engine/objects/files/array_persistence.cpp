/*
 * Writes arrays in two binary layouts and reads them back into a mutable array. The flat layout is
 * a header followed by pairs of key and text. The nested layout gives each element a type, a size,
 * a key and a payload, and closes with an End byte. There writeArray() and writeElement() call
 * each other for arrays within arrays, as VxUtilArrayLoad() and readPayload() do on the way back,
 * and both directions count their levels in the shared `depth`.
 */
#include "engine/objects/files/array_persistence.h"

#include "engine/core/util/value_helpers.h"
#include "engine/system/memory_file.h"
#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <vector>

namespace {

// The header of the flat layout holds the count in its low 30 bits and a flag above them. For
// instance, 0x40000003 means three elements whose texts have four-byte lengths.
constexpr uint32_t kCountMask = 0x3FFFFFFF;
constexpr uint32_t kHasLongValues = 0x40000000;

// These numbers are stored, so they must not change. OtherNumber is read just like Number, but
// typeOf() never yields it.
enum class ElementType : uint8_t { End = 0, Empty = 1, Text = 2, Number = 3, OtherNumber = 4, Array = 5 };

uint32_t depth = 0;

bool copyNativeText(VxValueRef value, std::string& native)
{
    VxOwnedString text;
    if (!VxUtilValueCopyAsString(value, text))
        return false;
    native = VxStringConvertToNative(text);
    return true;
}

// An empty array counts as Text, so it comes back as a string and not as an array. Types without a
// case become Empty, which has no payload and is read as the empty string.
ElementType typeOf(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Boolean:
    case VxValueTypeCode::Name:
    case VxValueTypeCode::String:
    case VxValueTypeCode::Data: return ElementType::Text;
    case VxValueTypeCode::Number: return ElementType::Number;
    case VxValueTypeCode::Array:
        return VxArrayIsEmpty(static_cast<VxArrayRef>(value)) ? ElementType::Text : ElementType::Array;
    default: return ElementType::Empty;
    }
}

VxIOStatus writeArray(VxArrayRef array, bool nestedOnly, VxMemoryFileHandle& buffer);

VxIOStatus writePayload(VxValueRef value, ElementType type, VxMemoryFileHandle& buffer)
{
    if (type == ElementType::Number)
        return VxObjectOutputStream(buffer).writeFloat64(VxNumberFetchAsReal(static_cast<VxNumberRef>(value)));
    // Passing false means that `nestedOnly` filters the outermost array alone; an array inside it
    // is written with all its elements.
    if (type == ElementType::Array)
        return writeArray(static_cast<VxArrayRef>(value), false, buffer);
    if (type == ElementType::Empty)
        return VxIOStatus::Normal;
    std::string text;
    VX_IO_TRY(VxIOStatusOf(copyNativeText(value, text)));
    return VxIoWriteLegacyString(buffer, text, sizeof(uint32_t), false);
}

// An element begins with its size, which is filled in afterwards; hence the buffer.
VxIOStatus writeElement(VxNameRef key, VxValueRef value, VxMemoryFileHandle& buffer)
{
    const ElementType type = typeOf(value);
    VX_IO_TRY(VxIoWriteUInt8(buffer, static_cast<uint8_t>(type)));
    // The size counts its own four bytes, the key and the payload, but not the type byte before
    // it. If it starts at offset 11 and the payload ends at offset 30, 19 is patched in.
    const int64_t start = buffer.tell();
    VX_IO_TRY(VxIoWriteUInt32(buffer, 0));
    VX_IO_TRY(VxObjectOutputStream(buffer).writeName(key, false));
    VX_IO_TRY(writePayload(value, type, buffer));
    return VxIoPatchUInt32(buffer, start, static_cast<uint32_t>(buffer.tell() - start));
}

VxIOStatus writeArray(VxArrayRef array, bool nestedOnly, VxMemoryFileHandle& buffer)
{
    // The guard counts one level for as long as this call lasts, so that arrays nested too deeply
    // end in an error and not in a stack overflow.
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;
    VX_IO_TRY(VxIoWriteUInt32(buffer, VxArrayGetCount(array)));
    for (const auto& [key, value] : VxIoOrderElements(array)) {
        if (!nestedOnly || VxUtilValueIsArray(value))
            VX_IO_TRY(writeElement(key, value, buffer));
    }
    return VxIoWriteUInt8(buffer, static_cast<uint8_t>(ElementType::End));
}

VxIOStatus readPayload(ElementType type, VxObjectInputStream& stream, VxOwnedValue& value)
{
    switch (type) {
    case ElementType::Empty: value = VxRetained(kVxEmptyString); return VxIOStatus::Normal;
    case ElementType::Text: {
        uint32_t length;
        std::string text;
        VX_IO_TRY(stream.readUInt32(length));
        VX_IO_TRY(stream.readBytes(length, text));
        value = VxStringFromNative(text);
        return VxIOStatus::Normal;
    }
    case ElementType::Number:
    case ElementType::OtherNumber: {
        double real;
        VxOwnedNumber number;
        VX_IO_TRY(stream.readFloat64(real));
        VX_IO_TRY(VxIOStatusOf(VxNumberCreateWithReal(real, number.out())));
        value = std::move(number);
        return VxIOStatus::Normal;
    }
    case ElementType::Array: {
        VxOwnedArray nested;
        VX_IO_TRY(VxIOStatusOf(VxArrayCreateMutable(nested.out())));
        value = nested;
        return VxUtilArrayLoad(nested, stream);
    }
    // An unknown type byte fails here, since without knowing its payload the reader could not find
    // the next element.
    default: return VxIOStatus::Error;
    }
}

} // namespace

// Two passes are needed: the header comes first and must tell how many elements are kept and
// whether one of them is long, which is known only after all texts are converted.
VxIOStatus VxUtilArraySaveLegacy(VxArrayRef array, VxFileHandle& file)
{
    std::vector<std::pair<VxNameRef, std::string>> elements;
    bool hasLongValues = false;
    for (const auto& [key, value] : VxIoOrderElements(array)) {
        if (VxUtilValueIsArray(value))
            continue;
        std::string& text = elements.emplace_back(key, std::string()).second;
        VX_IO_TRY(VxIOStatusOf(copyNativeText(value, text)));
        // A single long text changes the lengths of all. With 65535 bytes as the longest, each
        // length takes two bytes; with 65536, each takes four.
        hasLongValues |= text.size() > UINT16_MAX;
    }

    VX_IO_TRY(VxIoWriteUInt32(file, static_cast<uint32_t>(elements.size()) | (hasLongValues ? kHasLongValues : 0)));
    for (const auto& [key, text] : elements) {
        // Unlike other empty strings, the empty key has its terminator.
        VX_IO_TRY(VxNameIsEmpty(key) ? VxIoWriteIntegers(file, uint8_t{1}, uint8_t{0})
                                     : VxIoWriteNameValue(file, key, false, 1));
        VX_IO_TRY(VxIoWriteLegacyString(file, text, hasLongValues ? 4 : 2, false));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxUtilArrayLoadLegacy(VxArrayRef array, VxFileHandle& file)
{
    uint32_t header;
    VX_IO_TRY(VxIoReadUInt32(file, header));
    // A failing read returns at once, and the elements stored before it stay in the array.
    for (uint32_t count = header & kCountMask; count > 0; --count) {
        VxOwnedName key;
        std::string text;
        VX_IO_TRY(VxIoReadNameValue(file, key, false, 1));
        VX_IO_TRY(VxIoReadLegacyString(file, text, header & kHasLongValues ? 4 : 2, false, false));
        VX_IO_TRY(VxIOStatusOf(VxArrayStoreValue(array, true, key, VxStringFromNative(text))));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxUtilArraySave(VxArrayRef array, bool nestedOnly, VxObjectOutputStream& stream)
{
    // The stream receives nothing unless the whole array was written to the buffer without an
    // error.
    VxMemoryFileHandle buffer;
    VX_IO_TRY(writeArray(array, nestedOnly, buffer));
    return stream.write(buffer.bytes().data(), buffer.bytes().size());
}

VxIOStatus VxUtilArrayLoad(VxArrayRef array, VxObjectInputStream& stream)
{
    const VxIoNestingGuard nesting(depth);
    if (nesting.isTooDeep())
        return VxIOStatus::Error;

    // The count and the sizes only repeat what the elements tell.
    uint32_t unused;
    VX_IO_TRY(stream.readUInt32(unused));
    for (;;) {
        ElementType type;
        VX_IO_TRY(stream.read(&type, sizeof type));
        // The End byte is the only way to a successful return; a stream that stops before it gives
        // an error.
        if (type == ElementType::End)
            return VxIOStatus::Normal;

        VxOwnedName key;
        VxOwnedValue value;
        VX_IO_TRY(stream.readUInt32(unused));
        VX_IO_TRY(stream.readName(key, false));
        VX_IO_TRY(readPayload(type, stream, value));
        VX_IO_TRY(VxIOStatusOf(VxArrayStoreValue(array, true, key, value)));
    }
}
