/*
 * Holds the parts of the value slot that need the complete geometry types or build foundation
 * values. Geometry is packed into the slot's 64 bits by the setters and unpacked by the matching
 * getters, so a getter is valid only while the kind agrees. `box` turns any content into a
 * foundation value and leaves the slot as it is, while `makeImmutable`, reached through `detach`,
 * exchanges the content for a copy.
 */
#include "engine/core/values/exec_value.h"

#include <climits>

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/core/util/value_helpers.h"
#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/string.h"

namespace {

// A colour without its pixel, which follows from the components.
struct PackedColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
    // Sixteen bits wide although `asColor` reads back only eight: the struct then fills 64 bits
    // without padding, as the bit casts need.
    uint16_t flags;
};

VxOwnedValue boxNumber(const VxExecValue& value)
{
    VxOwnedNumber number;
    const bool isInteger = value.kind() == VxExecValueKind::Int || value.kind() == VxExecValueKind::UInt;
    // Each 32-bit integer is exact in a double, so the way through `numberAsDouble` loses nothing.
    const bool made = isInteger ? VxNumberCreateWithInteger64(int64_t(value.numberAsDouble()), number.out())
                                : VxNumberCreateWithReal(value.numberAsDouble(), number.out());
    return made ? std::move(number) : nullptr;
}

template<typename... Arguments>
VxOwnedValue boxText(const char* format, Arguments... arguments)
{
    VxOwnedString text;
    return VxStringFormat(text.out(), format, arguments...) ? std::move(text) : nullptr;
}

} // namespace

bool VxExecValue::isEmpty() const
{
    // Unboxed content is never empty, not even zero or false.
    return isNone() || (isValueRef() && VxUtilValueIsEmpty(asValue()));
}

VxPoint VxExecValue::asPoint() const
{
    // A point takes only the low 32 bits of the slot, a rectangle all 64.
    return std::bit_cast<VxPoint>(asUInt());
}

VxColor VxExecValue::asColor() const
{
    const auto packed = std::bit_cast<PackedColor>(m_bits);
    VxColor color = VxColorFromComponents(packed.red, packed.green, packed.blue);
    color.flags = static_cast<uint8_t>(packed.flags);
    return color;
}

VxRectangle VxExecValue::asRectangle() const
{
    return std::bit_cast<VxRectangle>(m_bits);
}

void VxExecValue::setPoint(const VxPoint& point)
{
    replace(Kind::Point, std::bit_cast<uint32_t>(point));
}

void VxExecValue::setColor(const VxColor& color)
{
    replace(Kind::Color, std::bit_cast<uint64_t>(PackedColor{color.red, color.green, color.blue, color.flags}));
}

void VxExecValue::setRectangle(const VxRectangle& rectangle)
{
    replace(Kind::Rectangle, std::bit_cast<uint64_t>(rectangle));
}

VxOwnedValue VxExecValue::box() const
{
    switch (m_kind) {
    case Kind::None: return VxRetained(kVxNull);
    case Kind::Bool: return VxRetained(asBool() ? kVxTrue : kVxFalse);
    case Kind::UInt:
    case Kind::Int:
    case Kind::Double:
    case Kind::Float: return boxNumber(*this);
    case Kind::Char: {
        const char character = static_cast<char>(asChar());
        return VxStringFromNative({&character, 1});
    }
    case Kind::Point: return boxText("%d,%d", asPoint().x, asPoint().y);
    case Kind::Color: {
        const VxColor color = asColor();
        // Components have 16 bits and the text shows the upper eight: 65535 becomes 255.
        return boxText("%d,%d,%d", color.red >> CHAR_BIT, color.green >> CHAR_BIT, color.blue >> CHAR_BIT);
    }
    case Kind::Rectangle: {
        const auto [left, top, width, height] = asRectangle();
        // The text gives the right and bottom edges instead of the size: left 10, top 20, width
        // 100 and height 50 print as "10,20,110,70".
        return boxText("%d,%d,%d,%d", left, top, left + width, top + height);
    }
    // The remaining kinds hold a reference, which the slot and the result then share.
    default: return VxRetained(asValue());
    }
}

void VxExecValue::makeImmutable()
{
    // An immutable value is its own copy, as a literal's text is, and so are a name and an array that can no longer
    // change, such as an element that a loop hands over.
    if (m_kind == Kind::NumberRef || m_kind == Kind::BooleanRef || m_kind == Kind::NameRef ||
        (m_kind == Kind::StringRef && !VxStringIsMutable(asString())) ||
        (m_kind == Kind::ArrayRef && !VxArrayIsMutable(asArray())))
        return;
    // `setValue` chooses the kind afresh and gives up the slot's hold on the shared value, which
    // its other holders keep.
    if (VxOwnedValue copy; VxValueCopy(asValue(), copy.out()))
        setValue(std::move(copy));
}
