// The shadows, glows and colour overlay of a control, as scripts set them and stack files hold them.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class VxValueContext;
class VxExecValue;
class VxObjectInputStream;
class VxObjectOutputStream;
struct VxGBitmapEffects;
enum class VxIOStatus : uint8_t;

// The numbers are those of the presence bits in a file.
enum class VxBitmapEffectType : uint8_t {
    DropShadow = 0,
    InnerShadow = 1,
    OuterGlow = 2,
    InnerGlow = 3,
    ColorOverlay = 4
};

// Files can hold other blend modes, up to 15, and other filters, up to 7. They are kept.
enum class VxBitmapEffectBlendMode : uint8_t { Normal = 0, Multiply = 1, ColorDodge = 6 };
enum class VxBitmapEffectFilter : uint8_t { Gaussian = 0, Box1Pass = 1, Box2Pass = 2, Box3Pass = 3 };
enum class VxBitmapEffectSource : uint8_t { Edge = 0, Center = 1 };

// Each type uses some of these. The filter and the range are kept for scripts, and play no part in drawing.
struct VxBitmapEffect {
    uint32_t color = 0xBF000000; // 0xAARRGGBB: the alpha is the opacity.
    VxBitmapEffectBlendMode blendMode = VxBitmapEffectBlendMode::Normal;
    VxBitmapEffectFilter filter = VxBitmapEffectFilter::Box3Pass;
    uint8_t size = 5;
    uint8_t spread = 0;
    uint8_t range = 255;
    VxBitmapEffectSource source = VxBitmapEffectSource::Edge;
    uint16_t angle = 60; // Degrees, clockwise from three o'clock.
    uint16_t distance = 5;
    bool knockout = true;

    bool operator==(const VxBitmapEffect&) const = default;
};

class VxBitmapEffects {
public:
    std::optional<VxBitmapEffect>& operator[](VxBitmapEffectType type) { return m_effects[static_cast<size_t>(type)]; }
    const std::optional<VxBitmapEffect>& operator[](VxBitmapEffectType type) const
    {
        return m_effects[static_cast<size_t>(type)];
    }

    bool isEmpty() const { return *this == VxBitmapEffects{}; }
    // Whether anything is drawn beyond the shape.
    bool hasOuterEffects() const
    {
        return (*this)[VxBitmapEffectType::DropShadow] || (*this)[VxBitmapEffectType::OuterGlow];
    }

    bool operator==(const VxBitmapEffects&) const = default;

private:
    std::array<std::optional<VxBitmapEffect>, 5> m_effects;
};

// Null where a control has no effect. A change makes a new record.
using VxSharedBitmapEffects = std::shared_ptr<const VxBitmapEffects>;

// One element of an effect's property, or the whole array for a null or empty key. Failures are left in the context.
// Setting answers whether anything changed.
void VxBitmapEffectsGetProperty(VxValueContext& context, const VxBitmapEffects* effects, VxBitmapEffectType type,
                                VxNameRef key, VxExecValue& value);
bool VxBitmapEffectsSetProperty(VxValueContext& context, VxSharedBitmapEffects& effects, VxBitmapEffectType type,
                                VxNameRef key, const VxExecValue& value);

// The rectangle with all that the effects draw around it. The effects may be null.
VxRectangle VxBitmapEffectsComputeBounds(const VxBitmapEffects* effects, const VxRectangle& rect);
// The part of an object that has to be drawn for its effects to be right within the clip.
VxRectangle VxBitmapEffectsComputeInputRect(const VxBitmapEffects& effects, const VxRectangle& object,
                                            const VxRectangle& clip);
VxGBitmapEffects VxBitmapEffectsToGraphics(const VxBitmapEffects& effects);

uint32_t VxBitmapEffectsMeasureSave(const VxBitmapEffects& effects);
VxIOStatus VxBitmapEffectsSave(const VxBitmapEffects& effects, VxObjectOutputStream& stream);
// A failure leaves the effects as they were.
VxIOStatus VxBitmapEffectsLoad(VxSharedBitmapEffects& effects, VxObjectInputStream& stream);
