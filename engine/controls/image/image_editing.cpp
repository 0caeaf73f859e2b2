// Changing an image's pixels: through a paint session, or by cropping.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/core/util/scoped_value.h"
#include "engine/images/codecs/image_export.h"
#include "engine/objects/editing/undo_list.h"
#include "platform/clipboard/clipboard.h"

#include <algorithm>

using Session = std::shared_ptr<VxEditableImageRep>;

// The session

Session VxImage::getPaintSession() const
{
    // The session is the image's rep, so there is no second field to keep in step: whatever
    // replaces m_rep also ends the session.
    return m_rep && m_rep->getType() == VxImageRepType::Editable ? std::static_pointer_cast<VxEditableImageRep>(m_rep)
                                                                 : nullptr;
}

Session VxImage::startPaintSession()
{
    if (isReferenced())
        return nullptr;
    if (Session session = getPaintSession())
        return session;

    // The copy is taken while angle and mirrors still hold, so they are rendered into the pixels
    // at the rectangle's size. That is why both are reset below; kept, they would be applied a
    // second time.
    VxImageBitmap pixels = copyBitmap(true);
    // An image that has a rep must yield its pixels, while one without starts on a new bitmap.
    // Failure returns before angle, mirrors or rep are changed.
    if (m_rect.isEmpty() || (m_rep ? !pixels : !VxImageBitmapCreate(m_rect.width, m_rect.height, pixels)))
        return nullptr;
    auto session = std::make_shared<VxEditableImageRep>(*this, std::move(pixels));
    m_angle = 0;
    m_flips = {};
    setRepresentation(session);
    return session;
}

void VxImage::commitPaintSession()
{
    // The stroke is finished first and the selection put down next, so that the bitmap taken last
    // holds both. The local pointer keeps the session alive while setBitmap replaces it as the
    // rep.
    if (const Session session = getPaintSession()) {
        session->finishPendingStroke();
        session->commitSelection();
        // On failure the session stays, and the pixels with it.
        std::ignore = setBitmap(session->copySelectionBitmap(), false);
    }
}

void VxImage::finishPaintSession()
{
    // Unlike commitPaintSession this puts down the selection but keeps the session as the rep.
    if (const Session session = getPaintSession())
        session->commitSelection();
}

void VxImage::endShapeInProgress()
{
    if (const Session session = getPaintSession())
        session->finishPendingStroke();
}

void VxImage::undo(VxUndoRecord& record)
{
    // Kinds up to Restored belong to every control, and those after it to painting, so the order
    // of the enumeration matters. A paint record whose session has ended is ignored.
    if (record.kind <= VxUndoKind::Restored)
        VxControl::undo(record);
    else if (const Session session = getPaintSession())
        session->undo();
}

void VxImage::freeUndo(VxUndoRecord& record)
{
    if (record.kind <= VxUndoKind::Restored)
        VxControl::freeUndo(record);
    else if (const Session session = getPaintSession())
        session->discardUndo();
}

// The selection

void VxImage::selectAllForEdit()
{
    const VxObjectPin pin(*this);
    if (const Session session = startPaintSession())
        session->selectAll();
}

void VxImage::flipSelectionForEdit(bool horizontally)
{
    // A session is begun if there is none. A referenced image gets none, so the call does nothing.
    if (const Session session = startPaintSession()) {
        session->flipSelection(horizontally);
        notifyDependants();
    }
}

void VxImage::rotateSelectionForEdit(uint16_t degrees)
{
    const VxObjectPin pin(*this);
    if (const Session session = startPaintSession())
        session->rotateSelection(degrees);
}

bool VxImage::copySelection()
{
    const Session session = getPaintSession();
    // With a session the selection is encoded as PNG; without one the image's compressed data is
    // copied. This happens before the clipboard is cleared, so a failure leaves the clipboard's
    // content as it was.
    const VxOwnedData file = session ? VxImageBitmapEncodePng(session->copySelectionBitmap()) : copyCompressedData();
    if (!file)
        return false;
    // Under one lock, so that the clipboard goes out once, with the picture, and is never offered empty in between.
    VxClipboard& clipboard = Vxclipboard();
    (void)clipboard.lock();
    clipboard.clear();
    const bool isAdded = clipboard.addImage(file);
    // The unlock stands first so that it runs even when adding the picture failed.
    return clipboard.unlock() && isAdded;
}

bool VxImage::cutSelection()
{
    // Nothing is deleted unless the picture reached the clipboard.
    if (!copySelection())
        return false;
    deleteSelection();
    return true;
}

void VxImage::deleteSelection()
{
    if (const Session session = startPaintSession()) {
        session->clearSelection();
        notifyDependants();
    }
}

void VxImage::pasteImage(VxImage& source)
{
    // The source is read first: if it yields no pixels, no session is started and this image keeps
    // its angle and mirrors.
    VxImageBitmap pixels = source.copyBitmap(true);
    if (const Session session = pixels ? startPaintSession() : nullptr)
        session->pasteBitmap(std::move(pixels));
}

// Cropping

// The pixels lie on the card with their top left at the origin.
bool VxImage::replaceWithPixelsUnder(const VxRectangle& rect, const VxImageBitmap& pixels, VxPoint origin)
{
    VxImageBitmap cropped;
    if (!pixels || !VxImageBitmapCreate(rect.width, rect.height, cropped))
        return false;
    // For a rect of 50 by 50 at (10, 10) and pixels of 40 by 40 at the origin, the common part is
    // 30 by 30 at (10, 10). It is read from (10, 10) in the pixels and written to (0, 0) in the
    // result. The rest of the result stays as it was created.
    const VxRectangle common =
        VxUtilRectIntersect(rect, VxUtilMakeRect(origin.x, origin.y, int32_t(pixels.width), int32_t(pixels.height)));
    VxImageBitmapCopyPixels(pixels, VxUtilRectOffset(common, -origin.x, -origin.y), cropped,
                            VxUtilMakePoint(common.x - rect.x, common.y - rect.y));
    // A rect reaching beyond the old pixels can add transparent parts, so the flag is worked out
    // anew.
    VxImageBitmapCheckTransparency(cropped);
    return setBitmap(std::move(cropped), false);
}

void VxImage::crop(const VxRectangle& wanted)
{
    commitPaintSession();
    // A side of 0 is raised to 1, as there has to be a bitmap to crop into.
    const VxRectangle rect{wanted.x, wanted.y, std::max<uint16_t>(wanted.width, 1),
                           std::max<uint16_t>(wanted.height, 1)};
    const VxImageBitmap pixels = copyBitmap(false);
    // The content is replaced before the rectangle, with the old position as the pixels' origin.
    // An image without pixels just takes the new rectangle; if replacing fails, the rectangle
    // stays too.
    if (!pixels || replaceWithPixelsUnder(rect, pixels, {m_rect.x, m_rect.y}))
        setRectAndRedraw(rect);
}

// They stay with the sides that are not being dragged.
VxRectangle VxImage::getResizeGestureGeometry() const
{
    if (!m_gestureSize)
        return m_rect;
    const int32_t width = int32_t(m_gestureSize->width), height = int32_t(m_gestureSize->height);
    // Dragging the left side keeps the right one in place: if the rectangle now spans 80 to 200
    // and the pixels are 100 wide, they start at 100.
    return VxUtilMakeRect(getState(VxObjectState::ResizingLeft) ? m_rect.right() - width : m_rect.x,
                          getState(VxObjectState::ResizingTop) ? m_rect.bottom() - height : m_rect.y, width, height);
}

void VxImage::finishCroppingResize()
{
    // Read before the reset, after which the function would return m_rect. An ordinary release has
    // no gesture size, so both rectangles agree and nothing happens.
    const VxRectangle before = getResizeGestureGeometry();
    m_gestureSize.reset();
    if (before == m_rect)
        return;

    VxImageBitmap pixels;
    {
        // copyBitmap renders at the size of m_rect, so the old rectangle is put in its place for
        // this block; otherwise the pixels would be stretched and not cropped.
        const VxScopedValue asBefore(m_rect, before);
        pixels = copyBitmap(false);
    }
    if (!replaceWithPixelsUnder(m_rect, pixels, {before.x, before.y}))
        return;
    // A hot spot in the centre stays in the centre: at 16 of a width of 32 it moves to 10 when the
    // width becomes 20. Elsewhere it keeps its position.
    m_hotSpot = VxUtilMakePoint(m_hotSpot.x == before.width / 2 ? m_rect.width / 2 : m_hotSpot.x,
                                m_hotSpot.y == before.height / 2 ? m_rect.height / 2 : m_hotSpot.y);
}
