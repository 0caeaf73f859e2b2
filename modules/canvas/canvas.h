// The canvas: a graphics context with a stack of drawing states that modules can read back.

#pragma once

#include <vector>

#include "graphics/effects.h"
#include "modules/canvas/values.h"

struct VxCanvasState {
    VxOwned<VxCanvasPaintRef> paint;
    VxOwned<VxCanvasFontRef> font;
    VxOwnedProperList dashes; // Numbers.
    float opacity = 1, strokeWidth = 0, miterLimit = 0, dashPhase = 0;
    VxGFillRule fillRule = VxGFillRule::NonZero;
    VxGBlendMode blendMode = VxGBlendMode::SourceOver;
    VxGImageFilter imageFilter = VxGImageFilter::Medium;
    VxGJoinStyle joinStyle = VxGJoinStyle::Bevel;
    VxGCapStyle capStyle = VxGCapStyle::Butt;
    bool antialias = true, stippled = false;
};

// The parts of the state that go to the context separately, and only when something is drawn. A layer begins opaque
// and source-over, and stays so until the opacity or the blend mode is set again.
enum class VxCanvasStatePart : uint8_t { None = 0, Paint = 1, Opacity = 2, BlendMode = 4, Dashes = 8, Shape = 16 };

class VxCanvas {
public:
    VxCanvas(VxGOwnedContext context, VxCanvasState state) : m_context(std::move(context)), m_state(std::move(state)) {}

    // Null once the canvas is detached. The graphics library ignores a null context.
    VxGContextRef context() const { return m_context; }
    // The context, brought up to date with the state.
    VxGContextRef applyState();

    const VxCanvasState& state() const { return m_state; }
    // False while the paint is a gradient of a kind that the graphics library does not know: it paints nothing.
    bool hasPaint() const;
    const VxFont* font() const { return m_state.font.get()->payload.get(); }
    VxCanvasState& change(VxCanvasStatePart part);
    void concat(const VxGAffineTransform& transform);

    void save();
    void beginLayer(const VxGBitmapEffects* effects = nullptr);
    // Undoes the latest save or ends the latest layer, whichever came last.
    void pop();
    // Ends whatever is still open, and lets go of the context.
    void detach();

    // Stays here until it is painted, so that an unfinished one cannot reach the context's owner.
    VxGPathRef pendingPath();
    // Paints the pending path and the outline, which may be null, with VxGContextFill or VxGContextStroke.
    void paint(void (*operation)(VxGContextRef), VxGPathRef outline = nullptr);

private:
    struct Saved {
        VxCanvasState state;
        bool isLayer;
    };
    static constexpr uint8_t kAllParts = 0xFF;

    bool takeChange(VxCanvasStatePart part);

    VxGOwnedContext m_context;
    VxCanvasState m_state;
    std::vector<Saved> m_saved;
    VxGOwnedPath m_pendingPath;
    uint8_t m_changedParts = kAllParts;
};

VX_EXPORT VxTypeInfoRef VxCanvasTypeInfo();
using VxCanvasRef = VxCustomValue<VxCanvas, VxCanvasTypeInfo>*;
VX_SCRIPT_TYPE_NAME(VxCanvasRef, "Canvas");

VX_EXPORT bool VxCanvasCreate(VxGContextRef context, VxCanvasRef& canvas);

// Device pixels to a unit, for choosing among an image's variants.
float VxCanvasDensityOf(const VxGAffineTransform& transform);

// While it lives, "this canvas" draws into the context. Afterwards the context is as it was before, and a module that
// has kept the canvas draws nothing with it.
class VxCurrentCanvasScope {
public:
    explicit VxCurrentCanvasScope(VxGContextRef context);
    ~VxCurrentCanvasScope();
    VxCurrentCanvasScope(const VxCurrentCanvasScope&) = delete;
    VxCurrentCanvasScope& operator=(const VxCurrentCanvasScope&) = delete;

    // Null outside any scope, and where the canvas could not be made.
    static VxCanvasRef current() { return s_innermost != nullptr ? s_innermost->m_canvas.get() : nullptr; }

private:
    static inline VxCurrentCanvasScope* s_innermost = nullptr;

    VxCurrentCanvasScope* m_outer;
    VxGContextRef m_context;
    VxOwned<VxCanvasRef> m_canvas;
};
