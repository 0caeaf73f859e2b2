// The slot in which values travel between syntax nodes, operations and variables. It owns a foundation value or holds
// a number, a boolean or a piece of geometry unboxed, so that arithmetic builds no values.
//
// The kind always tells the type of a held value: a string is never of kind ValueRef, and the null value is kind None.

#pragma once

#include <bit>
#include <cstdint>
#include <utility>

#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/value.h"

struct VxColor;
struct VxPoint;
struct VxRectangle;

enum class VxExecValueKind : uint32_t {
    None = 0,
    ValueRef = 1, // Any foundation value without a kind of its own.
    BooleanRef = 2,
    StringRef = 3,
    NameRef = 4,
    DataRef = 5,
    ArrayRef = 6,
    NumberRef = 7,
    UInt = 8,
    Int = 9,
    Bool = 10,
    Double = 11,
    Float = 12,
    Char = 13,
    Point = 14,
    Color = 15,
    Rectangle = 16,
};

constexpr bool VxExecValueKindIsValueRef(VxExecValueKind kind)
{
    return kind >= VxExecValueKind::ValueRef && kind <= VxExecValueKind::NumberRef;
}

// Whether the kind is an unboxed number.
constexpr bool VxExecValueKindIsNumber(VxExecValueKind kind)
{
    using enum VxExecValueKind;
    return kind == Double || kind == Int || kind == UInt || kind == Float;
}

class VxExecValue {
public:
    using Kind = VxExecValueKind;

    constexpr VxExecValue() = default;
    explicit VxExecValue(double number) : m_bits(std::bit_cast<uint64_t>(number)), m_kind(Kind::Double) {}
    template<typename Ref>
    explicit VxExecValue(VxOwned<Ref> value)
    {
        setValue(std::move(value));
    }
    VxExecValue(const VxExecValue& other) : m_bits(other.m_bits), m_kind(other.m_kind)
    {
        if (isValueRef())
            VxValueRetain(asValue());
    }
    VxExecValue(VxExecValue&& other) noexcept : m_bits(other.m_bits), m_kind(other.m_kind)
    {
        other.m_kind = Kind::None;
    }
    ~VxExecValue()
    {
        if (isValueRef())
            VxValueRelease(asValue());
    }

    VxExecValue& operator=(const VxExecValue& other)
    {
        if (other.isValueRef())
            VxValueRetain(other.asValue());
        replace(other.m_kind, other.m_bits);
        return *this;
    }
    VxExecValue& operator=(VxExecValue&& other) noexcept
    {
        const Kind kind = other.m_kind;
        other.m_kind = Kind::None;
        replace(kind, other.m_bits);
        return *this;
    }

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    bool isValueRef() const { return VxExecValueKindIsValueRef(m_kind); }
    bool isNumber() const { return VxExecValueKindIsNumber(m_kind); }
    bool isDouble() const { return m_kind == Kind::Double; }
    bool isArray() const { return m_kind == Kind::ArrayRef; }
    bool isEmpty() const; // Nothing, or an empty string, name, data or array.

    // Each of these expects the slot to be of its kind. References are borrowed.
    VxValueRef asValue() const { return std::bit_cast<VxValueRef>(m_bits); } // Any kind that holds a reference.
    VxStringRef asString() const { return std::bit_cast<VxStringRef>(m_bits); }
    VxNameRef asName() const { return std::bit_cast<VxNameRef>(m_bits); }
    VxDataRef asData() const { return std::bit_cast<VxDataRef>(m_bits); }
    VxArrayRef asArray() const { return std::bit_cast<VxArrayRef>(m_bits); }
    VxNumberRef asNumber() const { return std::bit_cast<VxNumberRef>(m_bits); }
    uint32_t asUInt() const { return static_cast<uint32_t>(m_bits); }
    int32_t asInt() const { return static_cast<int32_t>(m_bits); }
    bool asBool() const { return m_bits != 0; }
    double asDouble() const { return std::bit_cast<double>(m_bits); }
    float asFloat() const { return std::bit_cast<float>(asUInt()); }
    uint8_t asChar() const { return static_cast<uint8_t>(m_bits); }
    VxPoint asPoint() const;
    VxColor asColor() const;
    VxRectangle asRectangle() const;

    // An unboxed number of any kind, widened.
    double numberAsDouble() const
    {
        if (m_kind == Kind::Double)
            return asDouble();
        if (m_kind == Kind::Float)
            return asFloat();
        return m_kind == Kind::Int ? static_cast<double>(asInt()) : static_cast<double>(asUInt());
    }

    void clear() { replace(Kind::None, 0); }
    void setString(VxOwnedString string) { replace(Kind::StringRef, std::bit_cast<uint64_t>(string.take())); }
    void setName(VxOwnedName name) { replace(Kind::NameRef, std::bit_cast<uint64_t>(name.take())); }
    void setData(VxOwnedData data) { replace(Kind::DataRef, std::bit_cast<uint64_t>(data.take())); }
    void setArray(VxOwnedArray array) { replace(Kind::ArrayRef, std::bit_cast<uint64_t>(array.take())); }
    void setUInt(uint32_t number) { replace(Kind::UInt, number); }
    void setInt(int32_t number) { replace(Kind::Int, static_cast<uint32_t>(number)); }
    void setBool(bool truth) { replace(Kind::Bool, truth); }
    void setDouble(double number) { replace(Kind::Double, std::bit_cast<uint64_t>(number)); }
    void setFloat(float number) { replace(Kind::Float, std::bit_cast<uint32_t>(number)); }
    void setChar(uint8_t nativeChar) { replace(Kind::Char, nativeChar); }
    void setPoint(const VxPoint& point);
    void setColor(const VxColor& color);
    void setRectangle(const VxRectangle& rectangle);

    // Takes over a value of any type, or none, and chooses the kind by it.
    void setValue(VxOwnedValue value)
    {
        const Kind kind = value ? kindOf(value) : Kind::None;
        replace(kind, kind == Kind::None ? 0 : std::bit_cast<uint64_t>(value.take()));
    }
    void setValueRef(VxValueRef borrowed) { setValue(VxRetained(borrowed)); }

    // The setters under one name, for templates.
    template<typename Ref>
    void set(VxOwned<Ref> value)
    {
        setValue(std::move(value));
    }
    void set(uint32_t number) { setUInt(number); }
    void set(int32_t number) { setInt(number); }
    void set(bool truth) { setBool(truth); }
    void set(double number) { setDouble(number); }
    void set(float number) { setFloat(number); }
    void set(const VxPoint& point) { setPoint(point); }
    void set(const VxColor& color) { setColor(color); }
    void set(const VxRectangle& rectangle) { setRectangle(rectangle); }
    void set(const void*) = delete; // A borrowed reference would pass for a bool.

    // The content as a foundation value: None is the null value, geometry is its text. Absent when memory runs out.
    VxOwnedValue box() const;

    // The same, leaving the slot empty; a value that the slot alone held stays unshared. An unboxed number, as
    // arithmetic leaves it, is boxed without the general way.
    VxOwnedValue takeValue()
    {
        if (m_kind == Kind::Double) {
            m_kind = Kind::None;
            VxOwnedNumber number;
            return VxNumberCreateWithReal(asDouble(), number.out()) ? VxOwnedValue(std::move(number)) : nullptr;
        }
        if (!isValueRef())
            return VxExecValue(std::move(*this)).box();
        m_kind = Kind::None;
        return VxAdopted(asValue());
    }

    // Exchanges a mutable value that others hold too for a copy, so that it can be kept. An array that can no longer
    // change, as an element that a loop hands over is, is its own copy, and is told here without a call.
    void detach()
    {
        if (isValueRef() && m_kind != Kind::NameRef && VxValueGetRetainCount(asValue()) > 1 &&
            (m_kind != Kind::ArrayRef || VxArrayIsMutable(asArray())))
            makeImmutable();
    }

private:
    void makeImmutable();

    static Kind kindOf(VxValueRef value)
    {
        using enum VxExecValueKind;
        static constexpr Kind kByTypeCode[] = {None, BooleanRef, NumberRef, NameRef, StringRef, DataRef, ArrayRef};
        const VxValueTypeCode code = VxValueGetTypeCode(value);
        return code <= VxValueTypeCode::Array ? kByTypeCode[static_cast<uint32_t>(code)] : ValueRef;
    }

    // The new value is in place before the old one is released.
    void replace(Kind kind, uint64_t bits)
    {
        const bool releases = isValueRef();
        const VxValueRef old = asValue();
        m_bits = bits;
        m_kind = kind;
        if (releases)
            VxValueRelease(old);
    }

    uint64_t m_bits = 0;
    Kind m_kind = Kind::None;
};

static_assert(sizeof(VxExecValue) == 16);
