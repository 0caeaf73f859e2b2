// The selection of a paint session: marking it, moving it, and turning its pixels.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/drawing/context.h"
#include "engine/images/bitmap/rotation.h"
#include "engine/objects/current_controls.h"
#include "graphics/pixel_math.h"

#include <algorithm>

namespace {

// Keeps a rectangle of the bitmap selected and lets its pixels be moved, flipped, rotated, cleared
// or copied. The pixels stay in the bitmap until they are lifted into a floating bitmap, which is
// drawn over the image at the selection's place and merged back on commit. A press lifts the
// selection, starts a new one or drops the old one; the drag then moves or stretches it, and the
// release discards one that is too small. A timer that renews itself keeps the dashes creeping for
// as long as there is a selection.
constexpr uint16_t kSmallestSelection = 3;
// Four on and four off add up to the period, so the pattern does not jump when the phase wraps
// from 7 to 0.
constexpr uint8_t kMarqueeDashes[] = {kVxMarqueePeriod / 2, kVxMarqueePeriod / 2};

VxRectangle boundsOf(const VxImageBitmap& bitmap)
{
    return VxUtilMakeRect(0, 0, int32_t(bitmap.width), int32_t(bitmap.height));
}

// Of this size or the limit's, whichever is smaller on each side, about the centre of the rectangle.
VxRectangle centeredWithin(const VxRectangle& around, const VxRectangle& size, const VxRectangle& limit)
{
    return VxUtilRectCenterIn(around, std::min(size.width, limit.width), std::min(size.height, limit.height));
}

} // namespace

// Beginning and ending

// There is one selection in the whole engine.
void VxEditableImageRep::takeSelection(const VxRectangle& rect, uint16_t marqueeDelay)
{
    if (Vxeditingimage)
        Vxeditingimage->finishPaintSession();
    // Has to come before the new state is set, because it clears the floating pixels, the saved
    // tool and the selection.
    commitSelection();
    if (Vxtool != VxTool::Select)
        m_savedTool = std::exchange(Vxtool, VxTool::Select);
    m_selection = rect;
    Vxeditingimage = &m_image;
    Vxscreen->addTimer(m_image, VxNames::Internal, marqueeDelay);
    redraw(rect);
}

void VxEditableImageRep::selectAll()
{
    finishPendingStroke();
    takeSelection(bounds(), Vxrepeatrate);
    Vxpaintimage = &m_image;
    // Comes last because its messages can end the session.
    recordUndo();
}

void VxEditableImageRep::pasteBitmap(VxImageBitmap premultiplied)
{
    finishPendingStroke();
    const VxRectangle size = boundsOf(premultiplied);
    // The old selection is read here before takeSelection commits it, so the paste lands where the
    // user was working. A bitmap larger than the image keeps its size.
    takeSelection(VxUtilRectCenterIn(m_selection.value_or(bounds()), size.width, size.height), Vxrepeatrate);
    // Not before takeSelection, whose commit would merge these pixels and drop them.
    m_floating = std::move(premultiplied);
}

void VxEditableImageRep::liftSelection(bool leaveCopy)
{
    const VxRectangle& selection = m_selection.value(); // Only a selection is lifted.
    // Does nothing when the pixels already float. The bitmap is cleared only after the copy has
    // succeeded, so a failure loses no pixels.
    if (!m_floating && VxImageBitmapCopyRect(m_bitmap, selection, m_floating) && !leaveCopy)
        VxImageBitmapClearRect(m_bitmap, selection);
}

// Leaves the floating bitmap as it is, so a press with Command can set down a copy and go on
// dragging the same pixels. Parts beyond the bitmap are skipped.
void VxEditableImageRep::compositeFloating()
{
    const VxRectangle& place = m_selection.value(); // A floating bitmap is always in a selection.
    const VxRectangle area = VxUtilRectIntersect(VxUtilRectOffset(boundsOf(m_floating), place.x, place.y), bounds());
    for (int32_t y = area.y; y < area.bottom(); ++y) {
        for (int32_t x = area.x; x < area.right(); ++x) {
            uint32_t& pixel = m_bitmap.row(y)[x];
            pixel = VxGPixelSourceOver(pixel, m_floating.row(y - place.y)[x - place.x]);
        }
    }
}

void VxEditableImageRep::commitSelection()
{
    if (!m_selection)
        return;
    // A copy, as the redraw needs the rectangle after the selection has been let go.
    const VxRectangle selection = *m_selection;
    if (m_floating)
        compositeFloating();
    m_floating = {};
    m_isMovingSelection = false;
    m_savedTool.reset();
    if (Vxeditingimage == &m_image)
        Vxeditingimage.reset();
    m_selection.reset();
    redraw(selection);
}

// The select tool

VxRectangle VxEditableImageRep::pressSelection()
{
    // Tested before the grid moves the point, which could carry it across the selection's edge.
    const bool isInside = m_selection && VxUtilRectContainsPoint(*m_selection, m_point.x, m_point.y);
    snapToGrid(m_point);
    m_anchor = m_point;
    if (isInside) {
        const bool leavesCopy = Vxmodifierstate & VxModifiers::Command;
        if (m_floating && leavesCopy)
            compositeFloating();
        liftSelection(leavesCopy);
        m_isMovingSelection = true;
    } else if (m_savedTool) {
        // A press outside after "select all" or a paste goes back to the earlier tool. The commit
        // forgets that tool, so it is read first.
        Vxtool = *m_savedTool;
        commitSelection();
    } else {
        takeSelection(VxUtilRectFitInside({m_point.x, m_point.y, 1, 1}, bounds()), Vxmovespeed);
    }
    return {};
}

VxRectangle VxEditableImageRep::dragSelection()
{
    // The press may have ended the selection instead of starting one.
    if (!m_selection)
        return {};
    const VxRectangle before = *m_selection;
    snapToGrid(m_point);
    if (m_isMovingSelection) {
        m_selection =
            VxUtilRectFitInside(VxUtilRectOffset(before, m_point.x - m_anchor.x, m_point.y - m_anchor.y), bounds());
        // The anchor follows the selection, not the mouse. If the mouse goes 12 to the right but
        // the edge stops the selection after 5, the anchor moves 5, and the mouse must come back
        // the other 7 before the selection moves again.
        m_anchor = VxUtilMakePoint(m_anchor.x + m_selection->x - before.x, m_anchor.y + m_selection->y - before.y);
    } else {
        constrainToSquare();
        const VxPoint corner = getFarCorner();
        m_selection = VxUtilRectClip(VxUtilRectFromPoints(corner.x, corner.y, m_point.x, m_point.y), bounds());
    }
    return VxUtilRectUnion(before, *m_selection);
}

void VxEditableImageRep::releaseSelection()
{
    m_isMovingSelection = false;
    // A plain click leaves one pixel selected and so ends up here, as does a strip of 40 by 2.
    // Floating pixels are merged, not lost.
    if (m_selection && std::min(m_selection->width, m_selection->height) < kSmallestSelection)
        commitSelection();
}

// Drawing

void VxEditableImageRep::drawSelection(VxDrawingContext& context) const
{
    if (!m_selection)
        return;
    const VxRectangle place = toCard(*m_selection);
    VxGRaster raster = VxImageBitmapGetRaster(m_floating, true);
    // The floating pixels are premultiplied whatever the bitmap's transparency flags say.
    raster.format = VxGRasterFormat::Premultiplied;
    if (VxGOwnedImage image; m_floating && VxGImageCreateWithRaster(raster, image)) {
        VxImageDescriptor descriptor;
        descriptor.image = image;
        context.drawImage(descriptor, boundsOf(m_floating), {place.x, place.y});
    }
    // During a click the lifted pixels are shown without the dashes.
    if (Vxscreen->isClickInProgress)
        return;

    context.setFillStyle({});
    context.setLineAttributes({});
    // A solid white frame under black dashes shows on light and dark pixels alike.
    context.setForeground(context.getWhite());
    context.drawRect(place);
    context.setLineAttributes({.style = VxLineStyle::Dashed});
    context.setForeground(context.getBlack());
    context.setDashes(Vxmarqueephase, kMarqueeDashes);
    context.drawRect(place);
    context.setLineAttributes({});
}

void VxEditableImageRep::stepMarquee()
{
    if (!m_selection)
        return;
    Vxmarqueephase = (Vxmarqueephase + 1) % kVxMarqueePeriod;
    redraw(*m_selection);
    // Each step asks for the next, so the chain ends at the first step that finds no selection.
    Vxscreen->addTimer(m_image, VxNames::Internal, Vxmovespeed);
}

// The selected pixels

VxImageBitmap VxEditableImageRep::copySelectionBitmap() const
{
    return m_floating ? straightCopy(m_floating, boundsOf(m_floating))
                      : straightCopy(m_bitmap, m_selection.value_or(bounds()));
}

void VxEditableImageRep::clearSelection()
{
    if (m_floating)
        VxImageBitmapClear(m_floating);
    else
        VxImageBitmapClearRect(m_bitmap, m_selection.value_or(bounds()));
    redraw(bounds());
}

void VxEditableImageRep::flipSelection(bool horizontally)
{
    if (VxImageBitmap part; m_floating || !m_selection) {
        // The two flags are opposites, so the flip is along one axis. Floating pixels and a whole
        // bitmap are flipped in place; a selection not yet lifted goes through a copy.
        VxImageBitmapFlip(m_floating ? m_floating : m_bitmap, horizontally, !horizontally);
    } else if (VxImageBitmapCopyRect(m_bitmap, *m_selection, part)) {
        VxImageBitmapFlip(part, horizontally, !horizontally);
        VxImageBitmapCopyPixels(part, boundsOf(part), m_bitmap, {m_selection->x, m_selection->y});
    }
    redraw(bounds());
}

void VxEditableImageRep::rotateSelection(uint16_t degrees)
{
    finishPendingStroke();
    if (m_selection)
        liftSelection(false);
    const bool isFiltered = m_image.GetResizeQuality() != VxImageResizeQuality::Normal;
    VxImageBitmap rotated, kept;
    // A selection that still does not float could not be lifted. The results are built in locals,
    // so giving up leaves the pixels unrotated but whole.
    if ((m_selection && !m_floating) ||
        !VxImageBitmapRotate(m_selection ? m_floating : m_bitmap, degrees, isFiltered, rotated))
        return;

    // Only a whole image that is free to change its size keeps all of the result.
    const bool resizes = !m_selection && m_image.canResize();
    const VxRectangle visible = VxImageBitmapGetOpaqueBounds(rotated);
    // Otherwise the middle is kept, as far as it fits: 100 by 50 turned a quarter is 50 by 100 and
    // is cut to 50 by 50.
    const VxRectangle used = resizes ? visible : centeredWithin(visible, visible, bounds());
    if (used.isEmpty() || !VxImageBitmapCopyRect(rotated, used, kept))
        return;

    const VxRectangle place =
        VxUtilRectFitInside(centeredWithin(m_selection.value_or(bounds()), used, bounds()), bounds());
    VxRectangle frame = m_image.getRect();
    // Worked out before the bitmap is replaced, since bounds() reads its size.
    const bool changesSize = resizes && boundsOf(kept) != bounds();
    if (m_selection) {
        m_selection = place;
        m_floating = std::move(kept);
    } else if (resizes) {
        // Keeps the centre: a frame of 100 by 50 at (10,10) that becomes 50 by 100 moves to
        // (35,-15).
        frame = VxUtilMakeRect(frame.x + (frame.width - used.width) / 2, frame.y + (frame.height - used.height) / 2,
                               used.width, used.height);
        m_bitmap = std::move(kept);
    } else {
        VxImageBitmapClear(m_bitmap);
        VxImageBitmapCopyPixels(kept, boundsOf(kept), m_bitmap, {place.x, place.y});
    }
    m_image.setRectAndRedraw(frame);
    if (changesSize) {
        // The old undo bitmap has the former size. Recording may end the session, so nothing
        // follows it.
        discardUndo();
        recordUndo();
    }
}
