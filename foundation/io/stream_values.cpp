/*
 * Rebuilds values from their stream encoding, using the fixed-width readers for counts, tags and
 * numbers. Strings and sets arrive as counted blocks, names are made from strings, and arrays are
 * runs of name and tagged value pairs. Short or malformed input ends in VxStreamFailRead, which
 * makes sure that an error is raised. References handed back belong to the caller, including those
 * to shared constants, which are retained first.
 */
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/set.h"
#include "foundation/stream.h"
#include "foundation/string.h"

namespace {

// These numbers are the stream format, so changing one would misread existing data. Reals and
// arrays have no tag.
enum class ValueTag : uint8_t { Null = 0, True = 1, False = 2, Integer = 3, String = 4, Name = 5, Set = 6 };

bool readInteger(VxStreamRef stream, VxNumberRef& number)
{
    int32_t integer;
    return VxStreamReadInt32(stream, integer) ? VxNumberCreateWithInteger(integer, number) : VxStreamFailRead();
}

bool readCountedBlock(VxStreamRef stream, size_t elementSize, std::vector<uint8_t>& bytes)
{
    // The count is in elements, not bytes: a set with a count of 3 has a block of 12 bytes.
    uint32_t count;
    return (VxStreamReadUInt32(stream, count) && VxStreamReadBlock(stream, count * elementSize, bytes)) ||
           VxStreamFailRead();
}

// A VxValueRef& cannot bind to a more derived reference, so the reader fills a typed local that is
// then converted. The value is untouched on failure.
template<typename Ref>
bool readAsValue(bool (*read)(VxStreamRef, Ref&), VxStreamRef stream, VxValueRef& value)
{
    Ref typed{};
    if (!read(stream, typed))
        return false;
    value = typed;
    return true;
}

} // namespace

bool VxStreamFailRead()
{
    // A pending error is kept, since it tells more than the generic one.
    return !VxErrorIsPending() && VxErrorThrowGeneric(VxSTR("malformed or truncated stream"));
}

bool VxStreamReadBoolean(VxStreamRef stream, VxBooleanRef& boolean)
{
    uint8_t byte;
    if (!VxStreamReadUInt8(stream, byte))
        return VxStreamFailRead();
    // Any byte but 0 counts as true, not just 1.
    boolean = VxValueRetain(byte != 0 ? kVxTrue : kVxFalse);
    return true;
}

bool VxStreamReadNumber(VxStreamRef stream, VxNumberRef& number)
{
    // This leading byte picks a four-byte integer or an eight-byte real. VxStreamReadValue has no
    // such byte: after its Integer tag the integer follows at once.
    uint8_t isReal;
    if (!VxStreamReadUInt8(stream, isReal))
        return VxStreamFailRead();
    if (isReal == 0)
        return readInteger(stream, number);
    double real;
    return VxStreamReadDouble(stream, real) ? VxNumberCreateWithReal(real, number) : VxStreamFailRead();
}

bool VxStreamReadString(VxStreamRef stream, VxStringRef& string)
{
    std::vector<uint8_t> bytes;
    return readCountedBlock(stream, 1, bytes) &&
           VxStringCreateWithBytes(bytes.data(), bytes.size(), VxStringEncoding::Native, string);
}

bool VxStreamReadName(VxStreamRef stream, VxNameRef& name)
{
    VxOwnedString string;
    return VxStreamReadString(stream, string.out()) && VxNameCreate(string, name);
}

bool VxStreamReadArray(VxStreamRef stream, VxArrayRef& array)
{
    uint32_t count;
    if (!VxStreamReadUInt32(stream, count))
        return VxStreamFailRead();
    if (count == 0) {
        array = VxValueRetain(kVxEmptyArray);
        return true;
    }

    // Entries gather in a private mutable array, so the caller's reference is not set when a later
    // entry fails.
    VxOwnedArray entries;
    if (!VxArrayCreateMutable(entries.out()))
        return false;
    for (; count > 0; --count) {
        VxOwnedName key;
        VxOwnedValue value;
        if (!VxStreamReadName(stream, key.out()) || !VxStreamReadValue(stream, value.out()) ||
            !VxArrayStoreValue(entries, true, key, value))
            return false;
    }
    return VxArrayCopy(entries, array);
}

bool VxStreamReadSet(VxStreamRef stream, VxSetRef& set)
{
    std::vector<uint8_t> bytes;
    if (!readCountedBlock(stream, sizeof(uint32_t), bytes))
        return false;
    if (bytes.empty()) {
        set = VxValueRetain(kVxEmptySet);
        return true;
    }

    // Unlike every other number here, limbs come lowest byte first.
    uint32_t* limbs;
    const auto count = static_cast<uint32_t>(bytes.size() / sizeof(uint32_t));
    if (!VxMemoryNewArray(count, limbs))
        return false;
    // Or-ing works because VxMemoryNewArray zeroes the limbs. Byte 5 goes to limb 5 / 4 = 1,
    // shifted by 5 % 4 * 8 = 8 bits.
    for (size_t index = 0; index < bytes.size(); ++index)
        limbs[index / sizeof(uint32_t)] |= uint32_t{bytes[index]} << index % sizeof(uint32_t) * 8;
    if (VxSetCreateWithLimbsAndRelease(limbs, count, set))
        return true;
    // The set takes over the limbs only on success, so they are still ours to free here.
    VxMemoryDeleteArray(limbs);
    return false;
}

bool VxStreamReadValue(VxStreamRef stream, VxValueRef& value)
{
    uint8_t tag;
    if (!VxStreamReadUInt8(stream, tag))
        return VxStreamFailRead();
    switch (static_cast<ValueTag>(tag)) {
    case ValueTag::Null: value = VxValueRetain(kVxNull); return true;
    case ValueTag::True: value = VxValueRetain(kVxTrue); return true;
    case ValueTag::False: value = VxValueRetain(kVxFalse); return true;
    case ValueTag::Integer: return readAsValue(readInteger, stream, value);
    case ValueTag::String: return readAsValue(VxStreamReadString, stream, value);
    case ValueTag::Name: return readAsValue(VxStreamReadName, stream, value);
    case ValueTag::Set: return readAsValue(VxStreamReadSet, stream, value);
    }
    // Reached by a tag that no case handles, such as 7.
    return VxStreamFailRead();
}
