/*
 * Draws a card or control into a bitmap of its own. VxObject::snapshot works out bounds, size and
 * effects, and VxObjectRender maps the area onto the pixels, makes the right card current, opens
 * what is closed and draws. The scopes end in reverse order, so the object is closed again while
 * its card visit and pin still last. Stacks, empty areas and failed allocations give an empty
 * bitmap.
 */
#include "engine/objects/object_rendering.h"

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/coordinates.h"
#include "engine/drawing/graphics_context.h"
#include "engine/media/player.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_visit.h"
#include "engine/objects/stack/stack.h"
#include "foundation/numeric.h"
#include "graphics/context.h"

#include <cmath>
#include <optional>

namespace {

// Opens an object and its closed owners for a scope. The stack stays closed, since opening it would show its window.
class TemporaryOpening {
public:
    explicit TemporaryOpening(VxObject& object) : m_object(object)
    {
        // Nothing has been noted yet, so the destructor leaves an object that was already open
        // alone.
        if (object.isOpen())
            return;
        // A template has no owner, so it borrows one from the default stack: the stack itself for
        // a card, the current card for a control.
        m_borrowsOwner = object.getOwner() == nullptr && Vxdefaultstack;
        if (m_borrowsOwner)
            object.setOwner(object.isCard() ? static_cast<VxObject*>(Vxdefaultstack)
                                            : &Vxdefaultstack->ensureCurrentCard());
        // Only objects that are closed now are noted, and the walk stops at the first open owner,
        // so what was open before stays open.
        for (VxObject* next = &object; next && !next->isOpen() && !next->isStack(); next = next->getOwner())
            m_opened.push_back(next);
        for (VxObject* closed : m_opened)
            closed->open();
    }

    ~TemporaryOpening()
    {
        for (auto opened = m_opened.rbegin(); opened != m_opened.rend(); ++opened)
            (*opened)->close();
        // The borrowed owner goes last, so that the object still has it while closing.
        if (m_borrowsOwner)
            m_object.setOwner(nullptr);
    }

    TemporaryOpening(const TemporaryOpening&) = delete;
    TemporaryOpening& operator=(const TemporaryOpening&) = delete;

private:
    VxObject& m_object;
    std::vector<VxObject*> m_opened;
    bool m_borrowsOwner = false;
};

// The card that the object is drawn on, when it is on one.
VxCard* cardOf(VxObject& object)
{
    VxObject* next = &object;
    while (next && !next->isCard())
        next = next->getOwner();
    return static_cast<VxCard*>(next);
}

VxRectangle boundsWithFocusBorder(const VxObject& object)
{
    // A negative inset grows the rectangle: a focus border of 2 adds 2 on each side.
    return VxUtilRectInset(object.getRect(), -object.getFocusBorderWidth());
}

void drawControl(VxControl& control, VxDrawingContext& context, const VxRectangle& area,
                 const VxRenderingOptions& options)
{
    if (control.getType() == VxObjectType::Player)
        static_cast<VxPlayer&>(control).syncOffscreen(&context);
    context.setOpacity(options.opacity);
    context.setInk(VxInkMode::BlendSrcOver);
    VxRectangle needed = area;
    if (options.effects) {
        const VxRectangle shape = boundsWithFocusBorder(control);
        // When the effects layer cannot be started, nothing is drawn and there is no end() to
        // match.
        if (!context.beginWithEffects(*options.effects, shape))
            return;
        // Effects can draw on pixels outside the area asked for, so the control has to paint all
        // that they read.
        needed = VxBitmapEffectsComputeInputRect(*options.effects, shape, area);
    } else {
        context.begin(false);
    }
    control.draw(context, needed, true, false);
    context.end();
}

} // namespace

VxImageBitmap VxObjectRender(VxObject& object, const VxRectangle& area, const VxRenderingOptions& options)
{
    VxImageBitmap bitmap;
    VxGOwnedContext graphics;
    // Rounding up keeps the last part of a pixel: 10.2 becomes 11.
    const uint32_t width = VxSaturate<uint32_t>(std::ceil(options.size.width));
    const uint32_t height = VxSaturate<uint32_t>(std::ceil(options.size.height));
    // The tests run in order, so nothing is allocated for an empty area, and the divisions below
    // never meet a zero width or height.
    if (area.isEmpty() || width == 0 || height == 0 || !VxImageBitmapCreate(width, height, bitmap) ||
        !VxGContextCreateWithPixels(width, height, static_cast<uint32_t>(bitmap.stride()), bitmap.buffer.get(), true,
                                    graphics))
        return {};

    const VxGRectangle source = VxRectangleToGraphics(area);
    // Points are moved first and scaled second, the reverse of the calls. For an area 200 wide at
    // x 100 drawn 400 wide, x 100 lands on 0 and x 300 on 400.
    VxGContextScaleCTM(graphics, options.size.width / source.width, options.size.height / source.height);
    VxGContextTranslateCTM(graphics, -source.x, -source.y);
    if (object.isCard() || object.isControl()) {
        VxOffscreenGraphicsContext context(graphics);
        context.setClip(area);
        // The pin holds off the destruction of the object and its owners until drawing is over.
        const VxObjectPin pin(object);
        // Fields show the text of their stack's current card, so the card drawn on is made current first.
        VxCard* card = cardOf(object);
        VxStack* stack = card ? card->getStack() : nullptr;
        std::optional<VxCardVisit> visit;
        if (stack)
            visit.emplace(*stack, *card);
        // Declared after the visit, so the objects are closed before the visit ends.
        const TemporaryOpening opening(object);
        if (object.isCard())
            static_cast<VxCard&>(object).draw(context, area);
        else
            drawControl(static_cast<VxControl&>(object), context, area, options);
    }
    VxImageBitmapCheckTransparency(bitmap);
    return bitmap;
}

VxImageBitmap VxObject::snapshot(std::optional<VxRectangle> area, std::optional<VxPoint> size, float scale,
                                 bool withEffects)
{
    if (isStack())
        return {};
    // The shared pointer is held here because the options carry only a raw one.
    const VxSharedBitmapEffects effects =
        withEffects && isControl() ? static_cast<VxControl*>(this)->getBitmapEffects() : nullptr;
    VxRectangle bounds = VxBitmapEffectsComputeBounds(effects.get(), boundsWithFocusBorder(*this));
    // An area that misses the object leaves empty bounds, and so an empty bitmap.
    if (area)
        bounds = VxUtilRectIntersect(bounds, *area);

    // A given size stretches the bounds to fit, and the scale applies either way: bounds of 50 by
    // 20 at scale 2 give 100 by 40 pixels.
    const float width = size ? size->x : bounds.width, height = size ? size->y : bounds.height;
    return VxObjectRender(*this, bounds, {{width * scale, height * scale}, m_appearance.getAlpha(), effects.get()});
}
