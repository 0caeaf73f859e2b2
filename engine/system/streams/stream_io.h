// The numbers, strings and values that stack files, pickles and encoded arrays are made of.
//
// Integers are big-endian, but reals are little-endian. Reads are exact: the end of the stream is an error. A length
// from the stream is never trusted, so memory grows only as the bytes arrive.

#pragma once

#include "engine/core/util/color.h"
#include "engine/system/file_io.h"
#include "foundation/value.h"

#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

// Leaves the function with the status of a read or write that has failed.
#define VX_IO_TRY(operation)                                                                                           \
    do {                                                                                                               \
        if (const VxIOStatus failure = (operation); failure != VxIOStatus::Normal)                                     \
            return failure;                                                                                            \
    } while (false)

// Set while a file in ISO 8859-1 is read: its native strings are translated. Writers never translate.
inline bool VxIoForeignCharset = false;

extern const std::array<uint8_t, 256> VxIsoToNativeTable;
void VxIoTranslateToNative(std::string& text);

// How deeply values and groups may nest. Writers refuse what readers would.
constexpr uint32_t kVxIoMaxNesting = 1000;

// Held for each level of nesting.
class VxIoNestingGuard {
public:
    explicit VxIoNestingGuard(uint32_t& depth) : m_depth(++depth) {}
    ~VxIoNestingGuard() { --m_depth; }
    VxIoNestingGuard(const VxIoNestingGuard&) = delete;
    VxIoNestingGuard& operator=(const VxIoNestingGuard&) = delete;

    bool isTooDeep() const;

private:
    uint32_t& m_depth;
};

// Bytes

[[nodiscard]] inline VxIOStatus VxIoRead(VxFileHandle& file, void* buffer, size_t length)
{
    return VxSystemReadFile(buffer, length, file);
}

[[nodiscard]] inline VxIOStatus VxIoWrite(VxFileHandle& file, const void* bytes, size_t length)
{
    return VxSystemWriteFile(bytes, length, file);
}

[[nodiscard]] VxIOStatus VxIoReadBytes(VxFileHandle& file, size_t length, std::string& bytes);
[[nodiscard]] VxIOStatus VxIoReadData(VxFileHandle& file, size_t length, VxOwnedData& data);
[[nodiscard]] VxIOStatus VxIoSkip(VxFileHandle& file, size_t length);

// Numbers

template<std::integral Integer>
[[nodiscard]] VxIOStatus VxIoReadInteger(VxFileHandle& file, Integer& value)
{
    uint8_t bytes[sizeof value];
    VX_IO_TRY(VxIoRead(file, bytes, sizeof bytes));
    uint64_t bits = 0;
    for (const uint8_t byte : bytes)
        bits = bits << 8 | byte;
    value = static_cast<Integer>(bits);
    return VxIOStatus::Normal;
}

template<std::integral Integer>
[[nodiscard]] VxIOStatus VxIoWriteInteger(VxFileHandle& file, Integer value)
{
    uint8_t bytes[sizeof value];
    for (size_t index = 0; index < sizeof value; ++index)
        bytes[index] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> 8 * (sizeof value - 1 - index));
    return VxIoWrite(file, bytes, sizeof bytes);
}

inline constexpr auto& VxIoReadUInt8 = VxIoReadInteger<uint8_t>;
inline constexpr auto& VxIoReadInt8 = VxIoReadInteger<int8_t>;
inline constexpr auto& VxIoReadUInt16 = VxIoReadInteger<uint16_t>;
inline constexpr auto& VxIoReadInt16 = VxIoReadInteger<int16_t>;
inline constexpr auto& VxIoReadUInt32 = VxIoReadInteger<uint32_t>;
inline constexpr auto& VxIoReadInt32 = VxIoReadInteger<int32_t>;
inline constexpr auto& VxIoWriteUInt8 = VxIoWriteInteger<uint8_t>;
inline constexpr auto& VxIoWriteInt8 = VxIoWriteInteger<int8_t>;
inline constexpr auto& VxIoWriteUInt16 = VxIoWriteInteger<uint16_t>;
inline constexpr auto& VxIoWriteInt16 = VxIoWriteInteger<int16_t>;
inline constexpr auto& VxIoWriteUInt32 = VxIoWriteInteger<uint32_t>;
inline constexpr auto& VxIoWriteInt32 = VxIoWriteInteger<int32_t>;

// A run of fields, each as wide as its type.
[[nodiscard]] VxIOStatus VxIoReadIntegers(VxFileHandle& file, std::integral auto&... values)
{
    return VxIOStatusOf(((VxIoReadInteger(file, values) == VxIOStatus::Normal) && ...));
}

[[nodiscard]] VxIOStatus VxIoWriteIntegers(VxFileHandle& file, std::integral auto... values)
{
    return VxIOStatusOf(((VxIoWriteInteger(file, values) == VxIOStatus::Normal) && ...));
}

// Fills in a word that was written earlier, and goes on where the stream was.
[[nodiscard]] VxIOStatus VxIoPatchUInt32(VxFileHandle& file, int64_t offset, uint32_t value);

// Writes a 32-bit length, and then what the writer writes.
template<typename Writer>
[[nodiscard]] VxIOStatus VxIoWriteWithLength(VxFileHandle& file, Writer write)
{
    VX_IO_TRY(VxIoWriteUInt32(file, 0));
    const int64_t start = file.tell();
    VX_IO_TRY(write());
    return VxIoPatchUInt32(file, start - int64_t{sizeof(uint32_t)}, static_cast<uint32_t>(file.tell() - start));
}

// Two bytes up to 16383, and four up to 2^31 - 1.
[[nodiscard]] VxIOStatus VxIoReadCompactUInt32(VxFileHandle& file, uint32_t& value);
[[nodiscard]] VxIOStatus VxIoWriteCompactUInt32(VxFileHandle& file, uint32_t value);

[[nodiscard]] VxIOStatus VxIoReadDouble(VxFileHandle& file, double& value);
[[nodiscard]] VxIOStatus VxIoWriteDouble(VxFileHandle& file, double value);
[[nodiscard]] VxIOStatus VxIoWriteFloat(VxFileHandle& file, float value);

// Red, green and blue.
[[nodiscard]] VxIOStatus VxIoReadColor(VxFileHandle& file, VxColor& color);
[[nodiscard]] VxIOStatus VxIoWriteColor(VxFileHandle& file, const VxColor& color);

// Strings. The width is that of the legacy form's length: 1, 2 or 4 bytes. A string that is too long is cut at width 1
// and refused otherwise. Null is written as the empty string.

// A terminated string ends in a zero byte, which the length counts. The empty string is only its length.
[[nodiscard]] VxIOStatus VxIoReadLegacyString(VxFileHandle& file, std::string& bytes, uint8_t width, bool terminated,
                                              bool translate);
[[nodiscard]] VxIOStatus VxIoWriteLegacyString(VxFileHandle& file, std::string_view bytes, uint8_t width,
                                               bool terminated);

// Terminated, and ending at the first zero byte.
[[nodiscard]] VxIOStatus VxIoReadLegacyCString(VxFileHandle& file, std::string& native, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoWriteCString(VxFileHandle& file, std::string_view native, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoReadUtf8CString(VxFileHandle& file, VxOwnedString& string, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoWriteUtf8CString(VxFileHandle& file, VxStringRef string, uint8_t width = 2);

// A compact length and UTF-8, or else a terminated native string.
[[nodiscard]] VxIOStatus VxIoReadStringValue(VxFileHandle& file, VxOwnedString& string, bool unicode,
                                             uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoWriteStringValue(VxFileHandle& file, VxStringRef string, bool unicode, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoReadNameValue(VxFileHandle& file, VxOwnedName& name, bool unicode, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoWriteNameValue(VxFileHandle& file, VxNameRef name, bool unicode, uint8_t width = 2);

// A terminated string of big-endian UTF-16, or else of native text.
[[nodiscard]] VxIOStatus VxIoReadEncodedString(VxFileHandle& file, VxOwnedString& string, bool utf16,
                                               uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoWriteEncodedString(VxFileHandle& file, VxStringRef string, bool utf16, uint8_t width = 2);
[[nodiscard]] VxIOStatus VxIoReadEncodedName(VxFileHandle& file, VxOwnedName& name, bool utf16, uint8_t width = 2);

// An array's elements in an order that depends only on their keys, so that equal arrays are stored as equal bytes.
std::vector<std::pair<VxNameRef, VxValueRef>> VxIoOrderElements(VxArrayRef array);

// Null, booleans, numbers, names, strings, data, arrays and proper lists, each with a byte that tells its kind.

[[nodiscard]] VxIOStatus VxIoReadTypedValue(VxFileHandle& file, VxOwnedValue& value);
[[nodiscard]] VxIOStatus VxIoWriteTypedValue(VxFileHandle& file, VxValueRef value);
