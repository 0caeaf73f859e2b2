// The course of a stroke, undo, and the paints that all tools use.

#include "engine/controls/image/paint/editable_rep.h"

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/images/image_state.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/stack/stack.h"
#include "graphics/context.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One routine for fills and strokes, which differ only in the two functions given. With a pattern,
// black is set first and remains the paint if the pattern gives no tile. A plain colour is made
// opaque by setting its alpha bits.
template<auto setColor, auto setPattern>
void setPaint(VxGContextRef graphics, const VxNamedColor& color, VxPattern* pattern)
{
    setColor(graphics, pattern ? kVxPixelBlack : color.color.pixel | kVxPixelAlphaMask);
    if (const std::optional<VxPatternTile> tile = pattern ? pattern->lockForTransform({}) : std::nullopt)
        setPattern(graphics, tile->image, tile->transform, VxGImageFilter::None);
}

void VxPaintApplyStrokeStyle(VxGContextRef graphics)
{
    const std::vector<float> dashes(Vxdashes.begin(), Vxdashes.end());
    VxGContextSetStrokeDashes(graphics, 0, dashes);
    VxGContextSetStrokeCapStyle(graphics, Vxroundends ? VxGCapStyle::Round : VxGCapStyle::Square);
    if (!Vxroundends) {
        VxGContextSetStrokeJoinStyle(graphics, VxGJoinStyle::Miter);
        VxGContextSetStrokeMiterLimit(graphics, 1);
    }
    // A line size of 0 still draws a line one pixel wide.
    VxGContextSetStrokeWidth(graphics, std::max<float>(Vxlinesize, 1));
}

} // namespace

bool VxToolPaints(VxTool tool)
{
    using enum VxTool;
    constexpr VxTool kPaintTools[] = {Brush,   Bucket,    Curve,          Eraser,           Lasso,  Line,  Oval, Pencil,
                                      Polygon, Rectangle, RegularPolygon, RoundedRectangle, Select, Spray, Text};
    return std::ranges::count(kPaintTools, tool) != 0;
}

void VxPaintToolChanged(VxTool tool)
{
    // The shared handle is emptied before the image is called, so code that runs while the shape
    // ends no longer finds it there.
    if (const VxHandleOf<VxImage> image = std::exchange(Vxpaintimage, nullptr))
        image->endShapeInProgress();
    // Select is the one tool whose choice leaves the session open.
    if (Vxeditingimage && tool != VxTool::Select)
        Vxeditingimage->finishPaintSession();
}

// Takes over pixels with premultiplied alpha, the form in which the session paints. The image is
// held by reference and must outlive any use of it here.
VxEditableImageRep::VxEditableImageRep(VxImage& image, VxImageBitmap premultiplied)
    : m_image(image), m_bitmap(std::move(premultiplied))
{}

// Gives up what is shared with others: the pointer, if a polygon holds it, and the two handles,
// but only where they name this session's image. It commits nothing.
void VxEditableImageRep::abandon()
{
    if (m_stroke == VxTool::Polygon)
        Vxscreen->ungrabPointer();
    if (Vxeditingimage == &m_image)
        Vxeditingimage.reset();
    if (Vxpaintimage == &m_image)
        Vxpaintimage.reset();
}

// As a representation

std::optional<uint32_t> VxEditableImageRep::getFrameDuration(uint32_t index)
{
    // A session is a single still frame, so only index 0 has a duration.
    return index == 0 ? std::optional(0u) : std::nullopt;
}

// Converts premultiplied pixels into straight alpha on a copy, leaving the session's own bitmap as
// it is. If the copy cannot be made, the result is empty.
VxImageBitmap VxEditableImageRep::straightCopy(const VxImageBitmap& bitmap, const VxRectangle& rect)
{
    VxImageBitmap copy;
    if (!VxImageBitmapCopyRect(bitmap, rect, copy))
        return {};
    VxImageBitmapCheckTransparency(copy);
    VxImageBitmapUnpremultiply(copy);
    return copy;
}

// The caller gets pixels of its own, which later strokes do not change.
VxSharedBitmap VxEditableImageRep::lockBitmapFrame(uint32_t index, float)
{
    VxImageBitmap copy = index == 0 ? straightCopy(m_bitmap, bounds()) : VxImageBitmap{};
    return copy ? std::make_shared<VxImageBitmap>(std::move(copy)) : nullptr;
}

std::optional<VxImageFrame> VxEditableImageRep::lockImageFrame(uint32_t index, float)
{
    // Unlike lockBitmapFrame, this makes no copy: the frame uses the session's pixel buffer. The
    // raster is marked as premultiplied because that is how the session keeps its pixels.
    VxGRaster raster = VxImageBitmapGetRaster(m_bitmap, true);
    raster.format = VxGRasterFormat::Premultiplied;
    VxImageFrame frame;
    return index == 0 && VxGImageCreateWithRasterNoCopy(raster, frame.image) ? std::optional(frame) : std::nullopt;
}

// Coordinates

VxRectangle VxEditableImageRep::toCard(const VxRectangle& rect) const
{
    return VxUtilRectOffset(rect, m_image.getRect().x, m_image.getRect().y);
}

// The grid is the card's.
void VxEditableImageRep::snapToGrid(VxPoint& point) const
{
    // The point is moved into the card's coordinates, snapped and moved back. With a grid of 8 and
    // an image at x = 5, a point at 4 is at 9 on the card, snaps to 8 and becomes 3.
    const VxRectangle& frame = m_image.getRect();
    VxPoint onCard = VxUtilMakePoint(point.x + frame.x, point.y + frame.y);
    VxUtilSnapToGrid(onCard.x);
    VxUtilSnapToGrid(onCard.y);
    point = VxUtilMakePoint(onCard.x - frame.x, onCard.y - frame.y);
}

// Takes image coordinates, as the stroke methods return them. Clipping comes first, since a brush
// or shape may reach beyond the bitmap.
void VxEditableImageRep::redraw(const VxRectangle& rect)
{
    m_image.redrawRect(toCard(VxUtilRectIntersect(rect, bounds())));
}

// The corner opposite the mouse. When drawing from the centre it is the mouse point mirrored in
// the anchor: anchor (50, 50) and point (60, 55) give (40, 45).
VxPoint VxEditableImageRep::getFarCorner() const
{
    return Vxcentered ? VxUtilMakePoint(2 * m_anchor.x - m_point.x, 2 * m_anchor.y - m_point.y) : m_anchor;
}

// With Shift held, the shorter side counts and the direction is kept. From anchor (10, 10), a
// point at (30, -2) has a side of 12 and becomes (22, -2).
void VxEditableImageRep::constrainToSquare()
{
    if (!(Vxmodifierstate & VxModifiers::Shift))
        return;
    const int32_t dx = m_point.x - m_anchor.x, dy = m_point.y - m_anchor.y;
    const int32_t side = std::min(std::abs(dx), std::abs(dy));
    m_point = VxUtilMakePoint(m_anchor.x + (dx < 0 ? -side : side), m_anchor.y + (dy < 0 ? -side : side));
}

// The mouse

bool VxEditableImageRep::mouseMove(int16_t x, int16_t y)
{
    // The position arrives in card coordinates. m_point may later be moved by a constraint, while
    // m_mouse is set to the same unaltered position.
    m_point = m_mouse = VxUtilMakePoint(x - m_image.getRect().x, y - m_image.getRect().y);
    if (m_stroke) {
        redraw(continueStroke());
        return true;
    }
    // A change away from the Select tool settles the selection here, at the next movement of the
    // mouse.
    if (m_image.getStack()->getEffectiveTool(m_image) != VxTool::Select)
        commitSelection();
    return hasSelection();
}

bool VxEditableImageRep::mouseDown(uint16_t button)
{
    if (button != VxMouseButton::Left && button != VxMouseButton::Right)
        return false;
    if (m_stroke) {
        // During a stroke a further press only means something to a polygon, which gains a vertex.
        // For other tools it is taken and ignored.
        if (m_stroke == VxTool::Polygon)
            addPolygonVertex(button);
        return true;
    }

    // The undo copy must be made before the first pixel changes. If recordUndo reports that the
    // session is no longer the image's, no stroke is begun.
    if (!Vxscreen->isClickInProgress && !recordUndo())
        return true;
    Vxpaintimage = &m_image;
    m_isErasing = button == VxMouseButton::Right;
    m_anchor = m_point;
    // The stroke keeps the tool it started with, even if the current tool changes before it ends.
    m_stroke = m_image.getStack()->getEffectiveTool(m_image);
    redraw(beginStroke());
    return true;
}

bool VxEditableImageRep::mouseUp()
{
    using enum VxTool;
    // Asked before the stroke is finished, and used only for the answer to the caller.
    const VxTool tool = m_image.getStack()->getEffectiveTool(m_image);
    // A polygon goes on after the button is released and ends with a double click.
    if (m_stroke != Polygon)
        finishPendingStroke();
    return tool != Browse && tool != Help && tool != Image && tool != Pointer;
}

// The left button ends any polygon, the right one only a polygon that was begun with it.
bool VxEditableImageRep::doubleDown(uint16_t button) const
{
    return m_stroke == VxTool::Polygon &&
           (button == VxMouseButton::Left || (button == VxMouseButton::Right && m_isErasing));
}

bool VxEditableImageRep::doubleUp(uint16_t button)
{
    if (!doubleDown(button))
        return false;
    finishStroke();
    return true;
}

void VxEditableImageRep::finishPendingStroke()
{
    if (m_stroke)
        finishStroke();
}

// Strokes

VxRectangle VxEditableImageRep::beginStroke()
{
    using enum VxTool;
    // m_stroke must be set, as mouseDown does just before. The result is the changed area in image
    // coordinates, empty when nothing was painted.
    switch (*m_stroke) {
    case Polygon:
        // A polygon needs the mouse between clicks too. finishStroke and abandon release the
        // pointer again.
        Vxscreen->grabPointer(m_image.getStackWindow());
        startShape();
        m_vertices = {m_point};
        return continueStroke();
    case Line:
    case Oval:
    case Rectangle:
    case RoundedRectangle:
    case RegularPolygon: startShape(); return continueStroke();
    case Curve: m_vertices = {m_point}; return {};
    case Bucket: return bucketFill();
    case Select: return pressSelection();
    default: return continueStroke();
    }
}

// Called for every movement and, for shapes with a snapshot, once more at the end. Tools that do
// all their work on the press, such as Bucket, return an empty area.
VxRectangle VxEditableImageRep::continueStroke()
{
    using enum VxTool;
    switch (*m_stroke) {
    case Brush:
    case Eraser:
    case Spray: return stampBrush();
    case Pencil: return drawPencil();
    case Line:
    case Polygon: return drawLine();
    case Oval:
    case Rectangle:
    case RoundedRectangle: return drawShape();
    case RegularPolygon: return drawRegularPolygon();
    case Curve: return extendCurve();
    case Select: return dragSelection();
    default: return {};
    }
}

void VxEditableImageRep::finishStroke()
{
    if (m_stroke == VxTool::Polygon || m_stroke == VxTool::Curve)
        finishVertices();
    else if (m_snapshot)
        redraw(continueStroke());

    // Cleared only after the last drawing, because continueStroke reads it. The tool is kept aside
    // for the steps below.
    const std::optional<VxTool> tool = std::exchange(m_stroke, std::nullopt);
    m_isErasing = false;
    m_snapshot = {};
    // Assigning a new vector gives the memory back, which clear() would not be bound to do.
    m_mask = std::vector<uint8_t>();
    m_maskBounds = {};
    if (tool == VxTool::Polygon)
        Vxscreen->ungrabPointer();
    else if (tool == VxTool::Select)
        releaseSelection();
}

// Undo

bool VxEditableImageRep::recordUndo()
{
    // There is a single step of undo for painting, so earlier steps go first. If the copy cannot
    // be made the stroke still goes ahead, without undo.
    Vxundos.clear();
    if (!VxImageBitmapCopy(m_bitmap, m_undo)) {
        discardUndo();
    } else {
        // The image keeps the pixels; the step only names it. The message may let a handler end the session.
        const VxObjectHandle image = &m_image;
        (void)Vxundos.push(m_image, {.kind = VxUndoKind::Painted});
        // With the image gone, m_image must not be touched any more.
        if (!image)
            return false;
    }
    // The image may survive while a handler replaces its session, so the caller is told whether
    // this one is still in use.
    return m_image.getRepresentation().get() == this;
}

void VxEditableImageRep::undo()
{
    if (m_stroke || !m_undo)
        return;
    // Swapping keeps the newer pixels as well, so a second undo brings them back.
    std::swap(m_bitmap, m_undo);
    redraw(bounds());
}

// Painting operations. With the right button they would paint with nothing, so they do nothing.

// Null, which ignores all drawing, when it cannot be made.
VxGOwnedContext VxEditableImageRep::createContext()
{
    VxGOwnedContext graphics;
    // The context draws straight into the session's bitmap, without a copy, and is made anew for
    // each operation.
    std::ignore = VxGContextCreateWithPixels(m_bitmap.width, m_bitmap.height, uint32_t(m_bitmap.stride()),
                                             m_bitmap.buffer.get(), true, graphics);
    return graphics;
}

void VxEditableImageRep::setFill(VxGContextRef graphics) const
{
    setPaint<VxGContextSetFillColor, VxGContextSetFillPattern>(graphics, Vxbrushcolor, Vxloadedbrushpattern.get());
}

// A line of odd width runs through the middle of the pixels that the mouse has named.
void VxEditableImageRep::moveOntoOutline(VxGContextRef graphics)
{
    // A line of width 3 around 10 would cover 8.5 to 11.5; shifted by half a pixel it covers 9 to
    // 12, which are whole pixels. A size of 0 counts as odd because it is drawn one pixel wide.
    if (Vxlinesize == 0 || Vxlinesize % 2 != 0)
        VxGContextTranslateCTM(graphics, 0.5f, 0.5f);
}

void VxEditableImageRep::strokePath(VxGPathRef path)
{
    if (m_isErasing)
        return;
    const VxGOwnedContext graphics = createContext();
    // The Option key draws the outline with the brush's colour and pattern in place of the pen's.
    const bool usesBrush = Vxmodifierstate & VxModifiers::Option;
    setPaint<VxGContextSetStrokeColor, VxGContextSetStrokePattern>(
        graphics, usesBrush ? Vxbrushcolor : Vxpencolor, (usesBrush ? Vxloadedbrushpattern : Vxloadedpenpattern).get());
    VxPaintApplyStrokeStyle(graphics);
    // The shift has to be in force before the path is added.
    moveOntoOutline(graphics);
    VxGContextAddPath(graphics, path);
    VxGContextStroke(graphics);
}

void VxEditableImageRep::fillPath(VxGPathRef path, bool isOutlined)
{
    if (m_isErasing)
        return;
    const VxGOwnedContext graphics = createContext();
    // The fill uses the brush whatever keys are held; only strokePath looks at Option.
    setFill(graphics);
    // Half a pixel away from its outline, a fill would stick out on one side and fall short on the other.
    if (isOutlined)
        moveOntoOutline(graphics);
    VxGContextAddPath(graphics, path);
    VxGContextFill(graphics);
}
