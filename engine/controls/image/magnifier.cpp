// Painting under a magnifying glass. An application supplies a stack named "Magnify" with a magnifier control in it,
// which shows part of one image enlarged and hands the mouse to that image's paint session.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/drawing/graphics_context.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/name.h"
#include "graphics/context.h"
#include "platform/color_picking.h"

#include <algorithm>
#include <utility>

namespace {

using Session = std::shared_ptr<VxEditableImageRep>;

constexpr int32_t kFrameWidth = 8;
constexpr uint32_t kLargestOpeningSide = 32; // In pixels of the image.

// The three variables are shared by all images and magnifiers, so one image at most is magnified
// at a time. An empty handle means that none is.
VxHandleOf<VxImage> magnifiedImage;
VxHandleOf<VxControl> magnifier;
// Set by fitMagnifiedRect, which keeps it within the part of the image that lies on the card.
VxRectangle magnifiedRect{}; // Relative to the image.

// The control in the palette. It holds no picture and no position of its own: drawing and mouse go
// to the magnified image or its paint session, and without such an image they do nothing.
class VxMagnifier final : public VxControl {
public:
    VxMagnifier() : VxControl(VxObjectType::Magnifier) {}
    // Copies the control alone; m_hasCursor starts as false in the copy.
    VxMagnifier(const VxMagnifier& source) : VxControl(source) {}
    ~VxMagnifier() override { closeCompletely(); }

    std::unique_ptr<VxControl> clone() const override { return std::make_unique<VxMagnifier>(*this); }

    // Makes this the current magnifier. openMagnifier looks for that handle after opening the
    // palette's window, to learn whether the palette has such a control.
    void open() override
    {
        VxControl::open();
        magnifier = this;
        m_hasCursor = false;
    }

    void close() override
    {
        VxControl::close();
        // Another magnifier may have been opened since, and closing this one must not end its
        // work.
        if (magnifier != this)
            return;
        magnifier.reset();
        // False, because the palette is not to be closed from here again.
        if (magnifiedImage)
            magnifiedImage->closeMagnifier(false);
    }

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool, bool) override
    {
        if (magnifiedImage)
            magnifiedImage->drawMagnified(context, dirty);
    }

    bool focusNext(bool) override { return false; }
    bool focusPrevious(bool) override { return false; }

    bool mouseMove(int16_t x, int16_t y) override
    {
        if (!magnifiedImage)
            return false;
        // The glass shows the cursor of the tool that paints in the image.
        if (!std::exchange(m_hasCursor, true))
            getStack()->setCursor(magnifiedImage->getStack()->getToolCursor(), true);
        magnifiedImage->magnifierMouseMove({x, y});
        return true;
    }

    void mouseLeave() override
    {
        m_hasCursor = false;
        VxControl::mouseLeave();
    }

    bool mouseDown(uint16_t button) override { return magnifiedImage && magnifiedImage->magnifierMouseDown(button); }
    bool mouseUp(uint16_t, bool) override { return magnifiedImage && magnifiedImage->magnifierMouseUp(); }
    // Double clicks bypass the image and reach the session directly. With no session they count as
    // not handled.
    bool doubleDown(uint16_t button) override { return session() && session()->doubleDown(button); }
    bool doubleUp(uint16_t button) override { return session() && session()->doubleUp(button); }

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override
    {
        VX_IO_TRY(VxIoWriteUInt8(file, uint8_t(VxRecordTag::Magnifier)));
        return VxObject::save(file, part, forceExtended, version);
    }

    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override
    {
        return saveExtendedDataWithRecord(stream, part, version);
    }

    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override
    {
        return loadExtendedDataSkippingRecord(stream, version, length);
    }

private:
    static Session session() { return magnifiedImage ? magnifiedImage->getPaintSession() : nullptr; }

    bool m_hasCursor = false; // Since the mouse came in.
};

const VxObjectClass kMagnifierClass{VxRecordTag::Magnifier, VxObjectClass::construct<VxMagnifier>};

// Looks the palette up by name each time, so the result may be null and may change between calls.
VxStack* findPalette(const VxImage& image)
{
    return image.getStack()->findStackByName(VxNAME("Magnify"));
}

// From the image's coordinates to the card's: a rectangle at (10, 5) in an image at (100, 50)
// comes to lie at (110, 55).
VxRectangle onCard(const VxRectangle& rect, const VxImage& image)
{
    return VxUtilRectOffset(rect, image.getRect().x, image.getRect().y);
}

// A negative inset grows the rectangle, so an opening of 32 by 32 has a frame area of 48 by 48,
// opening included.
VxRectangle frameArea(const VxImage& image)
{
    return VxUtilRectInset(onCard(magnifiedRect, image), -kFrameWidth);
}

// The limits are set before the sizes. At a magnification of 8, an image of 200 by 20 gives a
// maximum of 1600 by 160 and an opening size of 256 by 160. The cap keeps the result within 16-bit
// coordinates.
void sizePalette(VxStack& palette, VxImageSize image)
{
    const std::pair<VxPropertyId, uint32_t> sides[] = {
        {VxPropertyId::MaxWidth, image.width},
        {VxPropertyId::MaxHeight, image.height},
        {VxPropertyId::Width, std::min(image.width, kLargestOpeningSide)},
        {VxPropertyId::Height, std::min(image.height, kLargestOpeningSide)},
    };
    VxExecutionContext context;
    for (const auto& [property, pixels] : sides)
        palette.setPropertyTo(context, 0, property, false, std::min<uint32_t>(pixels * Vxmagnification, INT16_MAX));
}

} // namespace

// Opening and closing

bool VxImage::isMagnified() const
{
    return magnifiedImage == this;
}

// Asking for the state the image is already in does nothing, so an open glass is not moved back to
// the middle.
void VxImage::SetMagnify(bool magnify)
{
    if (magnify && !isMagnified())
        openMagnifier(VxUtilMakePoint(m_rect.width / 2, m_rect.height / 2));
    else if (!magnify && isMagnified())
        closeMagnifier(true);
}

// Places the wanted rectangle inside the visible part of the image. An image 100 wide at x = -20,
// on a card that starts at 0 and is wide enough, is visible from 20 to 100 in its own coordinates,
// and the rectangle is kept within that.
void VxImage::fitMagnifiedRect(const VxRectangle& wanted)
{
    const VxCard* card = getCard();
    const VxRectangle visible = card ? VxUtilRectIntersect(m_rect, card->getRect()) : m_rect;
    magnifiedRect = VxUtilRectFitInside(wanted, VxUtilRectOffset(visible, -m_rect.x, -m_rect.y));
}

void VxImage::openMagnifier(VxPoint center)
{
    const VxHandleOf<VxStack> palette = findPalette(*this);
    if (!palette)
        return;
    // The palette stays open, as it is about to serve this image.
    if (magnifiedImage)
        magnifiedImage->closeMagnifier(false);

    // The palette's scripts run at each of the next steps.
    const VxObjectPin pin(*this), palettePin(*palette.get());
    sizePalette(*palette.get(), getRectSize());
    // The handle is asked again because a script may have deleted the stack while it was being
    // sized.
    if (!palette)
        return;
    // Taken from the size the palette really has now, which need not be the one asked for. A width
    // of 256 at a magnification of 8 shows 32 pixels of the image.
    const int32_t width = palette->getRect().width / Vxmagnification,
                  height = palette->getRect().height / Vxmagnification;
    fitMagnifiedRect(VxUtilMakeRect(center.x - width / 2, center.y - height / 2, width, height));
    palette->openWindow(getStack()->getRect(), VxStackMode::Palette);
    // Filled in by VxMagnifier::open while the window opened. If it is empty there is nothing to
    // show the image in, and the image does not become the magnified one.
    if (!magnifier)
        return;

    magnifiedImage = this;
    redrawIfOpen();
    magnifier->layerRedrawAll();
    // Starts the steps of the frame; stepMagnifierFrame asks for the next one each time.
    Vxscreen->addTimer(*this, VxNames::Internal2, Vxmovespeed);
}

// The shared handle is emptied first. Closing the palette closes its magnifier, whose close would
// otherwise call back into this method.
void VxImage::closeMagnifier(bool closePalette)
{
    magnifiedImage.reset();
    m_magnifierDragPoint.reset();
    redrawIfOpen();
    if (VxStack* palette = closePalette ? findPalette(*this) : nullptr; palette && palette->isOpen())
        palette->close();
}

// The frame on the image

void VxImage::stepMagnifierFrame()
{
    using enum VxTool;
    // A timer may still be pending after the glass was closed. Returning without a new one ends
    // the steps.
    if (!isMagnified())
        return;
    const VxTool tool = getStack()->getEffectiveTool(*this);
    // The glass stays open for painting tools and for the four named here; any other tool closes
    // it together with the palette.
    if (!VxToolPaints(tool) && tool != Browse && tool != Dropper && tool != Image && tool != Pointer)
        return closeMagnifier(true);

    // While the session has a selection the phase is not advanced here, though the frame is still
    // redrawn with whatever value it has.
    if (const Session session = getPaintSession(); !session || !session->hasSelection())
        Vxmarqueephase = (Vxmarqueephase + 1) % kVxMarqueePeriod;
    if (isOpen())
        layerRedrawRect(frameArea(*this));
    Vxscreen->addTimer(*this, VxNames::Internal2, Vxmovespeed);
}

void VxImage::drawMagnifierFrame(VxDrawingContext& context)
{
    context.setFillStyle({});
    context.setLineAttributes({});
    // Draws eight outlines, each one pixel further out. Bit 2 of the sum changes every two rings:
    // at phase 0, rings 0 and 1 are dark, 2 and 3 light, and so on. Each step of the phase moves
    // the bands one ring outwards.
    for (int32_t ring = 0; ring < kFrameWidth; ++ring) {
        const bool isDark = (Vxmarqueephase + kFrameWidth - 1 - ring) & 2;
        context.setForeground(isDark ? context.getBlack() : context.getWhite());
        context.drawRect(VxUtilRectInset(onCard(magnifiedRect, *this), -1 - ring));
    }
}

// A drag starts only on the frame itself. A point in the opening belongs to the image and is
// refused, as is one outside the frame.
bool VxImage::beginMagnifierDrag()
{
    const auto [x, y] = m_mousePosition;
    if (!isMagnified() || !VxUtilRectContainsPoint(frameArea(*this), x, y) ||
        VxUtilRectContainsPoint(onCard(magnifiedRect, *this), x, y))
        return false;
    m_magnifierDragPoint = m_mousePosition;
    return true;
}

void VxImage::dragMagnifier(VxPoint& held)
{
    const VxRectangle before = magnifiedRect, oldFrame = frameArea(*this);
    fitMagnifiedRect(VxUtilRectOffset(before, m_mousePosition.x - held.x, m_mousePosition.y - held.y));
    // The held point moves only as far as the rectangle did. If the mouse goes 10 to the right but
    // there is room for 4, the point advances by 4, and the rectangle does not move back until the
    // mouse has come back past it.
    held = VxUtilMakePoint(held.x + magnifiedRect.x - before.x, held.y + magnifiedRect.y - before.y);
    // The old and the new frame are redrawn as one area, so that no trace of the old one stays.
    redrawRect(VxUtilRectUnion(oldFrame, frameArea(*this)));
}

// The enlarged view

void VxImage::redrawInMagnifier(const VxRectangle& rect)
{
    if (!isMagnified() || !magnifier)
        return;
    const VxRectangle shown = onCard(magnifiedRect, *this);
    // Clipped to the opening and made relative to it, then scaled. With the opening at (110, 55)
    // and a magnification of 8, a change of 3 by 3 at (112, 60) redraws 24 by 24 at (16, 40).
    const VxRectangle part = VxUtilRectOffset(VxUtilRectIntersect(rect, shown), -shown.x, -shown.y);
    magnifier->layerRedrawRect(VxUtilRectScale(part, int16_t(Vxmagnification)));
}

// It shows all that is on the card there, not the image alone.
void VxImage::drawMagnified(VxDrawingContext& context, const VxRectangle& dirty)
{
    const VxRectangle shown = onCard(magnifiedRect, *this);
    VxCard* card = getCard();
    VxGOwnedContext graphics;
    VxGOwnedImage view;
    // A magnifier on the image's own card would have to show itself without end.
    if (!card || (magnifier && magnifier->getCard() == card) ||
        !VxGContextCreate(shown.width, shown.height, true, graphics))
        return;
    // Puts the top left corner of the shown part at the origin of the small view, so the card can
    // draw in its own coordinates.
    VxGContextTranslateCTM(graphics, -shown.x, -shown.y);
    VxGraphicsContext onView(graphics);
    card->draw(onView, shown);
    if (!VxGContextCopyImage(graphics, view))
        return;

    VxImageDescriptor descriptor;
    descriptor.image = view;
    // The view is made at normal size and enlarged only here.
    descriptor.transform = VxGAffineTransformMakeScale(Vxmagnification, Vxmagnification);
    context.drawImage(descriptor, dirty, {dirty.x, dirty.y});
}

void VxImage::magnifierMouseMove(VxPoint point)
{
    const VxRectangle shown = onCard(magnifiedRect, *this);
    // The division makes all pixels of an enlarged square name the same pixel of the card. At a
    // magnification of 8 with the opening at 110, an x of 19 gives 2 + 110 = 112.
    m_mousePosition = VxUtilMakePoint(point.x / Vxmagnification + shown.x, point.y / Vxmagnification + shown.y);
    if (const Session session = getPaintSession())
        session->mouseMove(m_mousePosition.x, m_mousePosition.y);
}

bool VxImage::magnifierMouseDown(uint16_t button)
{
    using enum VxTool;
    // A second button pressed while one is held is ignored.
    if (getState(VxObjectState::MousePressed))
        return false;

    // Messages and paint sessions may run scripts below, and the image must last until the end of
    // the method.
    const VxObjectPin pin(*this);
    const VxTool tool = getStack()->getEffectiveTool(*this);
    VxPlatformWindow* window = magnifier ? magnifier->getStackWindow() : nullptr;
    if (tool == Dropper) {
        const VxRectangle shown = onCard(magnifiedRect, *this);
        // The reverse of magnifierMouseMove: from the card back to the glass, where it names the
        // top left corner of the enlarged pixel.
        VxScreenPickPaintColorAtPoint(window, VxUtilMakePoint((m_mousePosition.x - shown.x) * Vxmagnification,
                                                              (m_mousePosition.y - shown.y) * Vxmagnification));
        if (VxCard* card = getCard())
            card->sendMessage(VxNames::ColorChanged);
        return true;
    }
    if (Vxmodifierstate & VxModifiers::Command) {
        closeMagnifier(true);
        return false;
    }

    constexpr VxTool kStartSessions[] = {Brush, Bucket, Curve, Eraser, Pencil, Polygon, Select, Spray};
    if (!getPaintSession() && std::ranges::count(kStartSessions, tool) != 0) {
        // A new session has not yet seen the mouse, and its strokes start at the last position it
        // was told.
        if (const Session session = startPaintSession())
            session->mouseMove(m_mousePosition.x, m_mousePosition.y);
    }
    // A press that the session takes does not set MousePressed; the session keeps track of its own
    // stroke.
    if (const Session session = getPaintSession(); session && session->mouseDown(button))
        return true;
    setState(VxObjectState::MousePressed, true);
    if (button != VxMouseButton::Middle && tool == Polygon)
        Vxscreen->grabPointer(window);
    return button != VxMouseButton::Middle;
}

bool VxImage::magnifierMouseUp()
{
    // Cleared whether or not a session exists, or the next press would be ignored.
    setState(VxObjectState::MousePressed, false);
    const Session session = getPaintSession();
    return session && session->mouseUp();
}
