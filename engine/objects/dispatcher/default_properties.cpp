// The effective properties of an object when neither it nor any of its owners sets them.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/properties/property_table.h"
#include "engine/objects/dispatcher.h"
#include "foundation/string.h"

namespace {

using enum VxPropertyId;

// Keeps the low 24 bits: 0xFF123456 becomes 0x123456.
constexpr uint32_t kColorBitsOfPixel = 0xFFFFFF;

// Each value makes a function of its own, since the table's rows take a function and not a number.
template<auto Value>
decltype(Value) constant()
{
    return Value;
}

VxOwnedString getTextFont()
{
    return VxStringFromNative(VxStackDispatcher::kDefaultTextFont);
}

VxStringRef getTextAlign()
{
    return VxSTR("left");
}

VxStringRef getTextStyle()
{
    return VxSTR("plain");
}

template<VxPropertyId Property>
uint32_t getPixel()
{
    // The background is asked of the screen on each call, so Vxscreen must exist by then. Top is
    // white, and the other six are black.
    const VxColor& color = Property == BackPixel ? Vxscreen->background() : Property == TopPixel ? kVxWhite : kVxBlack;
    return color.pixel & kColorBitsOfPixel;
}

template<VxPropertyId Property>
VxStringRef getColor()
{
    return VxStackDispatcher::getDefaultColor(Property);
}

// An empty optional says that there is no pattern, which differs from a pattern numbered 0.
std::optional<uint32_t> getNoPattern()
{
    return std::nullopt;
}

// The rows give getters alone. Every one of the eight colours appears three times, as pixel, name
// and pattern, and a new colour needs all three.
constexpr VxPropertyInfo kRows[] = {
    property<&getTextFont>(TextFont),
    property<&constant<uint32_t{VxStackDispatcher::kDefaultTextSize}>>(TextSize),
    property<&getTextAlign>(TextAlign),
    property<&getTextStyle>(TextStyle),
    property<&constant<uint32_t{VxStackDispatcher::kDefaultTextHeight}>>(TextHeight),

    property<&getPixel<ForePixel>>(ForePixel),
    property<&getPixel<BackPixel>>(BackPixel),
    property<&getPixel<HilitePixel>>(HilitePixel),
    property<&getPixel<BorderPixel>>(BorderPixel),
    property<&getPixel<TopPixel>>(TopPixel),
    property<&getPixel<BottomPixel>>(BottomPixel),
    property<&getPixel<ShadowPixel>>(ShadowPixel),
    property<&getPixel<FocusPixel>>(FocusPixel),

    property<&getColor<ForeColor>>(ForeColor),
    property<&getColor<BackColor>>(BackColor),
    property<&getColor<HiliteColor>>(HiliteColor),
    property<&getColor<BorderColor>>(BorderColor),
    property<&getColor<TopColor>>(TopColor),
    property<&getColor<BottomColor>>(BottomColor),
    property<&getColor<ShadowColor>>(ShadowColor),
    property<&getColor<FocusColor>>(FocusColor),

    property<&getNoPattern>(ForePattern),
    property<&getNoPattern>(BackPattern),
    property<&getNoPattern>(HilitePattern),
    property<&getNoPattern>(BorderPattern),
    property<&getNoPattern>(TopPattern),
    property<&getNoPattern>(BottomPattern),
    property<&getNoPattern>(ShadowPattern),
    property<&getNoPattern>(FocusPattern),
};

// constinit has the table ready before any constructor runs at start-up, so the registration below
// can rely on it.
constinit VxPropertyTable dispatcherProperties(&Vxobjectproperties);
const VxPropertyRegistration kRegistration(dispatcherProperties, kRows);

} // namespace

const VxPropertyTable& VxStackDispatcher::getPropertyTable() const
{
    return dispatcherProperties;
}

VxStringRef VxStackDispatcher::getDefaultColor(VxPropertyId property)
{
    // Relies on the order of the enumeration: the eight colours must stand together from ForeColor
    // to FocusColor. Another property placed between them would be answered with black.
    if (property < ForeColor || property > FocusColor)
        return kVxEmptyString;
    return property == BackColor || property == HiliteColor ? VxSTR("white") : VxSTR("black");
}
