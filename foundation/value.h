// Values: reference-counted blocks that begin with a header naming their kind.
//
// A call that creates or copies a value gives the caller one reference; a call whose name ends in "AndRelease" consumes
// the one it is given; every other reference is borrowed. Keep references in a VxOwned, which gives them back.
// A value is immutable unless a call with "Mutable" in its name made it. Values belong to the main thread.

#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

// Marks a function that modules and plug-ins bind by its symbol name.
#define VX_EXPORT extern "C" __attribute__((visibility("default")))

enum class VxValueTypeCode : uint32_t {
    Null = 0,
    Boolean = 1,
    Number = 2,
    Name = 3,
    String = 4,
    Data = 5,
    Array = 6,
    List = 7,
    Set = 8,
    ProperList = 9,
    Custom = 10,
    Record = 11,
    Handler = 12,
    TypeInfo = 13,
    Error = 14,
    Foreign = 15,
};

struct VxValueHeader {
    static constexpr uint32_t kTypeCodeShift = 28;
    static constexpr uint32_t kInterned = 1u << 27;

    int32_t references;
    uint32_t flags; // The bits below kInterned belong to the kind.
};

// Each kind's header defines its structure, derived from VxValueHeader.
using VxValueRef = VxValueHeader*;
using VxBooleanRef = struct __VxBoolean*;
using VxNumberRef = struct __VxNumber*;
using VxNameRef = struct __VxName*;
using VxStringRef = struct __VxString*;
using VxDataRef = struct __VxData*;
using VxArrayRef = struct __VxArray*;
using VxListRef = struct __VxList*;
using VxSetRef = struct __VxSet*;
using VxProperListRef = struct __VxProperList*;
using VxRecordRef = struct __VxRecord*;
using VxHandlerRef = struct __VxHandler*;
using VxTypeInfoRef = struct __VxTypeInfo*;
using VxErrorRef = struct __VxError*;
using VxForeignValueRef = struct __VxForeignValue*;
using VxStreamRef = struct __VxStream*;

struct __VxBoolean : VxValueHeader {};

// Custom values, records, handlers, errors and foreign values carry their type.
struct VxTypedValue : VxValueHeader {
    VxTypeInfoRef type;
};

extern VxValueRef kVxNull;
extern VxBooleanRef kVxTrue;
extern VxBooleanRef kVxFalse;

// A stretch of a value's elements. It is clamped before use, so the greatest length reaches to the end.
struct VxRange {
    uint32_t offset = 0;
    uint32_t length = 0;

    constexpr uint32_t end() const { return offset + length; }
    constexpr VxRange clampedTo(uint32_t size) const
    {
        const uint32_t start = offset < size ? offset : size;
        return {start, length < size - start ? length : size - start};
    }
    bool operator==(const VxRange&) const = default;
};

constexpr VxRange kVxWholeRange{0, UINT32_MAX};

enum class VxStringOptions : uint8_t { Exact = 0, Normalized = 1, Caseless = 2, CaselessNormalized = 3 };

enum class VxStringEncoding : uint32_t {
    Ascii = 0,
    Windows1252 = 1,
    Native = 2, // Mac OS Roman
    Latin1 = 3,
    Utf8 = 4,
    Utf16LittleEndian = 5,
    Utf16BigEndian = 6,
    Utf32LittleEndian = 7,
    Utf32BigEndian = 8,
    Utf16 = 9,
    Utf32 = 10,
};

// Every kind begins with the header, so this holds even where the kind's structure is only declared.
template<typename Kind>
inline VxValueRef VxValueOf(Kind* value)
{
    return reinterpret_cast<VxValueRef>(value);
}

inline VxValueTypeCode VxValueGetTypeCode(VxValueRef value)
{
    return static_cast<VxValueTypeCode>(value->flags >> VxValueHeader::kTypeCodeShift);
}

inline int32_t VxValueGetRetainCount(VxValueRef value)
{
    return value->references;
}

template<typename Kind>
inline Kind* VxValueRetain(Kind* value)
{
    ++VxValueOf(value)->references;
    return value;
}

// Ends the life of a value whose last reference is being released.
void VxValueDestroy(VxValueRef value);

inline void VxValueRelease(VxValueRef value)
{
    if (value == nullptr)
        return;
    if (value->references > 1)
        --value->references;
    else
        VxValueDestroy(value);
}

// Whether a program that is about to end may let go of its references without releasing them, and leave what they
// hold to the system, which takes its memory back whole. Not once any value has been made whose freeing could run code
// of its own (a custom or foreign value, a handler), since what is let go of may hold one; nor in a sanitizer's build,
// which reports what is never freed.
[[nodiscard]] bool VxValuesMayBeAbandoned();

// Holds one reference to a value, or none.
template<typename Ref>
class VxOwned {
public:
    constexpr VxOwned() = default;
    constexpr VxOwned(std::nullptr_t) {}
    VxOwned(const VxOwned& other) : m_value(other.m_value ? VxValueRetain(other.m_value) : nullptr) {}
    VxOwned(VxOwned&& other) noexcept : m_value(other.take()) {}
    template<typename Other>
    requires std::same_as<Ref, VxValueRef> VxOwned(VxOwned<Other> other) : m_value(VxValueOf(other.take())) {}
    ~VxOwned() { VxValueRelease(VxValueOf(m_value)); }

    VxOwned& operator=(VxOwned other) noexcept
    {
        std::swap(m_value, other.m_value);
        return *this;
    }

    // The borrowed reference.
    operator Ref() const { return m_value; }
    Ref get() const { return m_value; }

    // Empties the handle and offers it as the out parameter of a creating call. The value held before is released
    // first, so it must not be an argument of that same call.
    Ref& out()
    {
        reset();
        return m_value;
    }

    // Offers the handle to a call that replaces the reference in place.
    Ref& inOut() { return m_value; }

    // Gives the reference up to the caller.
    [[nodiscard]] Ref take() { return std::exchange(m_value, nullptr); }

    void reset() { VxValueRelease(VxValueOf(take())); }

private:
    Ref m_value = nullptr;
};

// Takes over a reference that the caller owns.
template<typename Kind>
inline VxOwned<Kind*> VxAdopted(Kind* value)
{
    VxOwned<Kind*> owned;
    owned.inOut() = value;
    return owned;
}

// Takes a new reference to a borrowed value, which may be absent.
template<typename Kind>
inline VxOwned<Kind*> VxRetained(Kind* value)
{
    return VxAdopted(value ? VxValueRetain(value) : nullptr);
}

using VxOwnedValue = VxOwned<VxValueRef>;
using VxOwnedBoolean = VxOwned<VxBooleanRef>;
using VxOwnedNumber = VxOwned<VxNumberRef>;
using VxOwnedName = VxOwned<VxNameRef>;
using VxOwnedString = VxOwned<VxStringRef>;
using VxOwnedData = VxOwned<VxDataRef>;
using VxOwnedArray = VxOwned<VxArrayRef>;
using VxOwnedList = VxOwned<VxListRef>;
using VxOwnedSet = VxOwned<VxSetRef>;
using VxOwnedProperList = VxOwned<VxProperListRef>;
using VxOwnedRecord = VxOwned<VxRecordRef>;
using VxOwnedHandler = VxOwned<VxHandlerRef>;
using VxOwnedTypeInfo = VxOwned<VxTypeInfoRef>;
using VxOwnedError = VxOwned<VxErrorRef>;
using VxOwnedForeignValue = VxOwned<VxForeignValueRef>;
using VxOwnedStream = VxOwned<VxStreamRef>;

inline VxBooleanRef VxBooleanFromBool(bool truth)
{
    return truth ? kVxTrue : kVxFalse;
}

inline bool VxBooleanCreateWithBool(bool truth, VxBooleanRef& boolean)
{
    boolean = VxValueRetain(VxBooleanFromBool(truth));
    return true;
}

// The type of a type info is kVxNullTypeInfo.
VxTypeInfoRef VxValueGetTypeInfo(VxValueRef value);

// An immutable value of the same content. When the consuming form fails, the caller still owns the value.
[[nodiscard]] bool VxValueCopy(VxValueRef value, VxValueRef& copy);
[[nodiscard]] bool VxValueCopyAndRelease(VxValueRef value, VxValueRef& copy);

// These three answer for custom values only; for any other kind they give false with no error.
[[nodiscard]] bool VxValueMutableCopy(VxValueRef value, VxValueRef& copy);
[[nodiscard]] bool VxValueMutableCopyAndRelease(VxValueRef value, VxValueRef& copy);
bool VxValueIsMutable(VxValueRef value);

// Values of different kinds are never equal; text is compared exactly. Equal values hash alike.
bool VxValueIsEqualTo(VxValueRef left, VxValueRef right);
uint32_t VxValueHash(VxValueRef value);

// Text for diagnostics. Records have none, and give false with no error.
[[nodiscard]] bool VxValueCopyDescription(VxValueRef value, VxStringRef& description);

// A unique value equals no other unique value. Interning gives the unique, immutable value that equals this one.
bool VxValueIsUnique(VxValueRef value);
[[nodiscard]] bool VxValueInter(VxValueRef value, VxValueRef& unique);
[[nodiscard]] bool VxValueInterAndRelease(VxValueRef value, VxValueRef& unique);

// For the kinds' creating calls: a block with one reference, zeroed after its header.
[[nodiscard]] bool VxValueAllocate(VxValueTypeCode code, size_t size, VxValueRef& value);
// The same with `tailSize` bytes after the record, which the kind fills. Such blocks are pooled by their size.
[[nodiscard]] bool VxValueAllocateWithTail(VxValueTypeCode code, size_t size, size_t tailSize, VxValueRef& value);

template<typename Kind>
[[nodiscard]] inline bool VxValueAllocate(VxValueTypeCode code, Kind*& value, size_t extraBytes = 0)
{
    VxValueRef block;
    if (!VxValueAllocate(code, sizeof(Kind) + extraBytes, block))
        return false;
    value = static_cast<Kind*>(block);
    return true;
}

// The interned string or name of a literal. It lives for the rest of the run, and each call site looks it up once.
VxStringRef VxStringInternLiteral(const char* text);
VxNameRef VxNameInternLiteral(const char* text);

#define VxSTR(literal)                                                                                                 \
    ([] {                                                                                                              \
        static const VxStringRef interned = VxStringInternLiteral("" literal);                                         \
        return interned;                                                                                               \
    }())

#define VxNAME(literal)                                                                                                \
    ([] {                                                                                                              \
        static const VxNameRef interned = VxNameInternLiteral("" literal);                                             \
        return interned;                                                                                               \
    }())
