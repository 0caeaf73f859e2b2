// The gradient with which a graphic is filled or stroked, as scripts set it and stack files hold it.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class VxValueContext;
class VxExecValue;
class VxObjectInputStream;
class VxObjectOutputStream;
enum class VxIOStatus : uint8_t;

// Files can hold other kinds, up to 15, and other qualities, up to 3. They are kept, and draw as linear and normal.
enum class VxGradientFillKind : uint8_t {
    None = 0,
    Linear = 3,
    Radial = 4,
    Conical = 5,
    Diamond = 6,
    Spiral = 7,
    XY = 8,
    SqrtXY = 9,
};

enum class VxGradientFillQuality : uint8_t { Normal = 0, Good = 1 };

struct VxGradientFillStop {
    static constexpr uint16_t kLastOffset = UINT16_MAX;

    uint16_t offset;
    uint32_t color; // 0xAARRGGBB, not premultiplied.

    bool operator==(const VxGradientFillStop&) const = default;
};

// Where the three points lay in a rectangle, so that resizing it many times over loses nothing to rounding.
struct VxGradientReference {
    VxPoint origin, primary, secondary; // Relative to the rectangle.
    VxRectangle rect;
};

struct VxGradientFill {
    static constexpr size_t kMaxStops = 255;

    VxGradientFillKind kind = VxGradientFillKind::Linear;
    VxGradientFillQuality quality = VxGradientFillQuality::Normal;
    bool mirror = false;
    bool wrap = false;
    uint8_t repeat = 1;
    // In card coordinates: position 0, and position 1 along each of the two axes.
    VxPoint origin{}, primary{}, secondary{};
    std::optional<VxGradientReference> reference; // Dropped whenever a point is set.
    std::vector<VxGradientFillStop> stops;

    bool isDrawn() const { return kind != VxGradientFillKind::None && !stops.empty(); }
};

// Null where an object has no gradient.
using VxOwnedGradientFill = std::unique_ptr<VxGradientFill>;

// From white to black, starting at the centre of the rectangle.
VxOwnedGradientFill VxGradientFillCreate(const VxRectangle& rect);
// Without the reference. Null for null.
VxOwnedGradientFill VxGradientFillClone(const VxGradientFill* gradient);

// One element of the property, or the whole array for a null or empty key. Failures are left in the context. Setting
// makes a gradient for the rectangle where there is none, and answers whether anything changed.
void VxGradientFillGetProperty(VxValueContext& context, const VxGradientFill* gradient, VxNameRef key,
                               VxExecValue& value);
bool VxGradientFillSetProperty(VxValueContext& context, VxOwnedGradientFill& gradient, VxNameRef key,
                               const VxRectangle& rect, const VxExecValue& value);

// A ramp has a line for each stop: an offset from 0 to 1, red, green, blue and, unless it is 255, alpha.
std::optional<std::vector<VxGradientFillStop>> VxGradientFillParseRamp(VxStringRef text);
VxOwnedString VxGradientFillFormatRamp(std::span<const VxGradientFillStop> stops);

uint32_t VxGradientFillMeasureSave(const VxGradientFill& gradient);
VxIOStatus VxGradientFillSave(const VxGradientFill& gradient, VxObjectOutputStream& stream);
// A failure leaves the gradient as it was.
VxIOStatus VxGradientFillLoad(VxOwnedGradientFill& gradient, VxObjectInputStream& stream);
