// The values of com.norvane.canvas. All but the canvas itself are immutable: a setter gives its variable a new value.

#pragma once

#include <memory>

#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "graphics/paint.h"
#include "modules/custom_value.h"
#include "vm/builtin_function.h"

class VxFont;
class VxImageRep;

// Nominally from 0 to 1, but not clamped before it is drawn with.
struct VxCanvasColor {
    float red = 0, green = 0, blue = 0, alpha = 1;

    VxGColor packed() const { return VxGColorMakeRGBA(red, green, blue, alpha); }
};

struct VxCanvasSolidPaint {
    VxCanvasColor color;
};

struct VxCanvasPattern {
    std::shared_ptr<VxImageRep> image;
    VxGAffineTransform transform{}; // From the image's pixels to the canvas.
};

struct VxCanvasGradientStop {
    float offset;
    VxCanvasColor color;
};

struct VxCanvasGradient {
    VxGGradientFunction function; // Any number that the module gave.
    VxOwnedProperList ramp;       // At least one stop, in order.
    bool mirror = false, wrap = false;
    int32_t repeat = 1;
    VxGAffineTransform transform{}; // Takes (0, 0), (1, 0) and (0, 1) to the from, to and via points.
};

enum class VxCanvasEffectType : uint32_t { ColorOverlay, InnerShadow, OuterShadow, InnerGlow, OuterGlow };
enum class VxCanvasEffectSource : uint32_t { Edge, Center };

// The fields that its type does not have keep their defaults.
struct VxCanvasEffect {
    VxCanvasEffectType type;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    VxCanvasColor color{};
    float size = 5, spread = 0, distance = 5, angle = 60;
    bool knockout = true;
    VxCanvasEffectSource source = VxCanvasEffectSource::Edge;
};

// Declares VxCanvas<Name>TypeInfo and VxCanvas<Name>Ref.
#define VX_CANVAS_VALUE(Name, Payload)                                                                                 \
    VX_EXPORT VxTypeInfoRef VxCanvas##Name##TypeInfo();                                                                \
    using VxCanvas##Name##Ref = VxCustomValue<Payload, VxCanvas##Name##TypeInfo>*;                                     \
    VX_SCRIPT_TYPE_NAME(VxCanvas##Name##Ref, #Name)

VX_CANVAS_VALUE(Rectangle, VxGRectangle);
VX_CANVAS_VALUE(Point, VxGPoint);
VX_CANVAS_VALUE(Color, VxCanvasColor);
VX_CANVAS_VALUE(Transform, VxGAffineTransform);
VX_CANVAS_VALUE(Image, std::shared_ptr<VxImageRep>);
VX_CANVAS_VALUE(SolidPaint, VxCanvasSolidPaint);
VX_CANVAS_VALUE(Pattern, VxCanvasPattern);
VX_CANVAS_VALUE(Gradient, VxCanvasGradient);
VX_CANVAS_VALUE(GradientStop, VxCanvasGradientStop);
VX_CANVAS_VALUE(Path, VxGOwnedPath);
VX_CANVAS_VALUE(Effect, VxCanvasEffect);
VX_CANVAS_VALUE(Font, std::shared_ptr<VxFont>);

// A solid paint, a pattern or a gradient. No value is of this type itself.
struct VxCanvasPaint : __VxCustomValue {};
using VxCanvasPaintRef = VxCanvasPaint*;
VX_EXPORT VxTypeInfoRef VxCanvasPaintTypeInfo();
VX_SCRIPT_TYPE_NAME(VxCanvasPaintRef, "Paint");
