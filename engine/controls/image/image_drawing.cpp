// How an image's content meets its rectangle, on a drawing context or in a bitmap.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/drawing/context.h"
#include "engine/images/bitmap/rotation.h"
#include "engine/objects/object_shape.h"
#include "foundation/numeric.h"
#include "graphics/context.h"

#include <cmath>

namespace {

constexpr int32_t kFullCircle = 360;

// Normal, and whatever else is neither Good nor Best, falls to the default and gets no filter.
// Best still maps to High because getDrawSource hands out resampled pixels only for some images; a
// turned one, or one with a center rectangle, is scaled by this filter instead.
VxGImageFilter VxImageQualityToFilter(VxImageResizeQuality quality)
{
    switch (quality) {
    case VxImageResizeQuality::Good: return VxGImageFilter::Medium;
    case VxImageResizeQuality::Best: return VxGImageFilter::High;
    default: return VxGImageFilter::None;
    }
}

float ratio(uint32_t wanted, uint32_t present)
{
    // An empty length to scale from gives 1 and not a division by zero. Otherwise 200 wanted over
    // 50 present gives 4.
    return present != 0 ? float(wanted) / float(present) : 1;
}

VxGAffineTransform scaled(const VxGAffineTransform& transform, VxImageSize from, VxImageSize to)
{
    // The scale comes after the given transform, so what that transform places in a box of size
    // from is stretched to fill to. The two axes are scaled separately, so proportions may change.
    return VxGAffineTransformPostScale(transform, ratio(to.width, from.width), ratio(to.height, from.height));
}

// Turns and mirrors content about its centre, which lands on the centre of the box.
VxGAffineTransform turnedInto(VxImageSize content, const VxImageRotation& turn, VxImageFlips flips, VxImageSize box)
{
    // The order matters. The content's centre goes to the origin first, since a turn about the top
    // left would swing the content out of the box. The mirror follows the turn, so it acts along
    // the box's axes and not along the tilted content's. For content of 40 by 20 in a box of 20 by
    // 40, the centre (20, 10) goes to (0, 0), stays there through turn and mirror, and lands on
    // (10, 20).
    const auto cosine = float(turn.cosine), sine = float(turn.sine);
    VxGAffineTransform transform = VxGAffineTransformMakeTranslation(content.width / -2.f, content.height / -2.f);
    transform = VxGAffineTransformConcat({cosine, -sine, sine, cosine, 0, 0}, transform);
    transform = VxGAffineTransformPostScale(transform, flips.horizontal ? -1 : 1, flips.vertical ? -1 : 1);
    return VxGAffineTransformPostTranslate(transform, box.width / 2.f, box.height / 2.f);
}

// Rounds so that an image that is turned step by step does not wander.
int32_t centeredStart(int32_t start, int32_t oldLength, int32_t newLength)
{
    // The shift rounds down, also for negative differences, and the last term adds 1 only when an
    // odd length becomes even. From start 10, length 5 to 8 gives a difference of -3, so 10 - 2 +
    // 1 = 9; back from 8 to 5 gives 9 + 1 + 0 = 10, where it began. Without that term the round
    // trip would end at 9.
    const int32_t difference = oldLength - newLength;
    return start + (difference >> 1) + (oldLength & difference & 1);
}

float densityOf(const VxGAffineTransform& transform)
{
    // The larger of the two sums tells how many target pixels one unit of content can reach across
    // or down. A plain scale by 2 gives 2; a turn by 45 degrees gives about 1.41, as both terms of
    // a sum count. The translation plays no part.
    return std::max(std::abs(transform.a) + std::abs(transform.c), std::abs(transform.b) + std::abs(transform.d));
}

float densityOn(VxDrawingContext& context, const VxGAffineTransform& transform)
{
    VxGContextRef graphics;
    // The lock is tried only when the context is not a printer, and the unlock below pairs with a
    // lock that succeeded. Printers and failed locks count as density 1.
    if (context.getType() == VxDrawingContextType::Printer || !context.lockGraphicsContext(graphics))
        return 1;
    // The device's own scale counts too: content drawn at half size on a device with scale 2 has
    // density 1, so a frame chosen by this value fits the pixels really covered.
    const VxGAffineTransform device = VxGContextGetDeviceTransform(graphics);
    context.unlockGraphicsContext(graphics);
    return densityOf(VxGAffineTransformConcat(device, transform));
}

void offerStoredFile(const VxImageRep& rep, VxImageDescriptor& descriptor)
{
    // Only a Resident rep has its stored file offered, next to the frame that the descriptor
    // already carries. Content that is neither Png nor Gif is announced as Jpeg.
    if (rep.getType() != VxImageRepType::Resident)
        return;
    const VxImageCompressedBitmap& content = *rep.getStoredContent();
    descriptor.data = content.data;
    descriptor.dataType = content.compression == VxImageCompression::Png   ? VxImageDataType::Png
                          : content.compression == VxImageCompression::Gif ? VxImageDataType::Gif
                                                                           : VxImageDataType::Jpeg;
}

// The pixels are premultiplied.
VxImageBitmap VxImageRenderTransformed(const VxImageFrame& frame, const VxGAffineTransform& transform,
                                       VxGImageFilter filter, VxImageSize size)
{
    // The context draws straight into this bitmap's buffer, using the bitmap's own stride. If
    // either cannot be made, the result is an empty bitmap, which lockBitmap recognises by testing
    // it as a condition.
    VxImageBitmap bitmap;
    VxGOwnedContext graphics;
    if (!VxImageBitmapCreate(size.width, size.height, bitmap) ||
        !VxGContextCreateWithPixels(size.width, size.height, uint32_t(bitmap.stride()), bitmap.buffer.get(), true,
                                    graphics))
        return {};
    VxGContextConcatCTM(graphics, transform);
    // A frame can hold more pixels than the content has units. Dividing by its scales gives the
    // size in content units, which the transform expects: 200 pixels at xScale 2 are drawn 100
    // wide.
    VxGContextDrawImage(
        graphics, frame.image,
        {0, 0, VxGImageGetWidth(frame.image) / frame.xScale, VxGImageGetHeight(frame.image) / frame.yScale}, filter);
    // This has to follow the drawing, because the flag describes the finished pixels. getShape
    // later relies on it to choose between a mask and a plain rectangle.
    VxImageBitmapCheckTransparency(bitmap);
    return bitmap;
}

int32_t alignedStart(bool atStart, bool atEnd, int32_t start, int32_t room, int32_t length)
{
    // With start 10, room 100 and length 40 the results are 10 at the start, 70 at the end and 10
    // + 50 - 20 = 40 in the middle. A length greater than the room is not cut: centred, it sticks
    // out on both sides.
    return atStart ? start : atEnd ? start + room - length : start + room / 2 - length / 2;
}

} // namespace

// The transform

// Unless its location is locked, the rectangle becomes the box around the turned content.
void VxImage::computeRotationTransform()
{
    const VxImageSize content = getContentSize();
    const VxImageRotation turn(m_angle);
    const VxImageSize box{turn.boxWidth(content.width, content.height), turn.boxHeight(content.width, content.height)};
    // The rectangle is set before the transform is built, since getRectSize below must already
    // give the new size. If the image may not resize or has no rep, the rectangle stays and the
    // box is squeezed into it. Sides above kVxImageMaxSide are cut to that limit, and the final
    // scaling shrinks the content to match.
    if (canResize() && m_rep) {
        const int32_t width = std::min(box.width, kVxImageMaxSide), height = std::min(box.height, kVxImageMaxSide);
        m_rect = VxUtilMakeRect(centeredStart(m_rect.x, m_rect.width, width),
                                centeredStart(m_rect.y, m_rect.height, height), width, height);
    }
    m_transform = scaled(turnedInto(content, turn, m_flips, box), box, getRectSize());
}

void VxImage::updateTransform()
{
    // For a turned image this can also change m_rect, even when called from drawing or from
    // reading pixels. Repeating it is harmless: once the lengths agree, centeredStart sees a
    // difference of 0 and returns the same start.
    if (m_angle != 0)
        return computeRotationTransform();
    const VxImageSize content = getContentSize();
    // Unturned content is its own box, so only mirrors and the stretch to the rectangle remain. If
    // the sizes agree and nothing is mirrored, the two translations cancel and the transform is
    // the identity, which getDrawSource and lockBitmap look for to take their short ways.
    m_transform = scaled(turnedInto(content, VxImageRotation(0), m_flips, content), content, getRectSize());
}

void VxImage::SetAngle(int16_t degrees)
{
    // The remainder of a negative number is negative in C++, so a full circle is added and the
    // remainder taken again. -90 becomes 270, 450 becomes 90 and -360 becomes 0.
    const auto angle = static_cast<uint16_t>((degrees % kFullCircle + kFullCircle) % kFullCircle);
    // Leaving here for an unchanged angle also leaves a running paint session alone.
    if (angle == m_angle)
        return;
    // A session's pixels lie unturned in the rectangle. They are stored as the image's content
    // first, so that the new angle applies to the finished picture.
    commitPaintSession();
    const VxRectangle before = m_rect;
    m_angle = angle;
    computeRotationTransform();
    // computeRotationTransform has already written the new rectangle into m_rect. The exchange
    // puts the old one back and passes the new one on, so that setRectAndRedraw sees a real change
    // from old to new.
    setRectAndRedraw(std::exchange(m_rect, before));
}

void VxImage::flip(bool horizontally)
{
    // The flag is toggled, so a second call undoes the first. The pixels are not touched; the
    // mirror lives in the transform and takes effect when the image is drawn or read.
    bool& flipped = horizontally ? m_flips.horizontal : m_flips.vertical;
    flipped = !flipped;
    updateTransform();
    redrawIfOpen();
    notifyDependants();
}

VxImage::DrawSource VxImage::getDrawSource()
{
    // Resampled pixels serve only Best quality, with no center rectangle and a transform that
    // really scales or mirrors along the axes. In other cases the cached copy is dropped, so it
    // does not hold memory, and the rep goes out with the full transform.
    if (m_resizeQuality != VxImageResizeQuality::Best || m_centerRect || m_transform.isIdentity() ||
        !m_transform.isAxisAligned()) {
        m_resampled = {};
        return {m_rep, m_transform};
    }
    // While a cropping drag is under way the pixels keep the size they had when it began, so the
    // cached copy stays valid although the rectangle changes with each move.
    const VxImageSize size = m_gestureSize.value_or(getRectSize());
    // The mirrors are read from the transform and not from m_flips, because the angle has a share
    // in them: a half turn makes both a and d negative, just as two mirrors do.
    const VxImageFlips flips{m_transform.a < 0, m_transform.d < 0};
    // The copy is made again only when size or mirrors differ. m_rep is not part of this key, so
    // code that replaces m_rep must also clear m_resampled.
    if (!m_resampled.rep || m_resampled.size != size || m_resampled.flips != flips)
        m_resampled = {VxImageRepCreateResampled(size, flips, m_rep), size, flips};
    // Size and mirrors are already in the resampled pixels, so no transform is left to apply.
    return {m_resampled.rep, {}};
}

// Drawing

bool VxImage::drawFrame(VxDrawingContext& context, const VxRectangle& source, const VxRectangle& destination)
{
    // During a cropping drag the transform stays as it was, or the picture would stretch along
    // with the dragged rectangle.
    if (!m_gestureSize)
        updateTransform();
    const bool isPrinting = context.getType() == VxDrawingContextType::Printer;
    // A printer gets the image's own rep and not the resampled copy, so that offerStoredFile can
    // find the stored file.
    auto [rep, transform] = isPrinting ? DrawSource{m_rep, m_transform} : getDrawSource();
    // In draw both sizes are equal and this changes nothing. drawInRect can ask for another size:
    // a source 100 wide in a destination 200 wide doubles the horizontal scale.
    transform = scaled(transform, {source.width, source.height}, {destination.width, destination.height});

    std::optional<VxImageFrame> frame = rep->lockImageFrame(m_currentFrame, densityOn(context, transform));
    if (!frame)
        return false;
    // A printer keeps the frame, and a session would go on painting into it.
    if (VxGRaster raster; isPrinting && getPaintSession() && VxGImageGetRaster(frame->image, raster) &&
                          !VxGImageCreateWithRaster(raster, frame->image))
        return false;

    VxImageDescriptor descriptor;
    descriptor.image = frame->image;
    descriptor.filter = VxImageQualityToFilter(m_resizeQuality);
    descriptor.xScale = frame->xScale;
    descriptor.yScale = frame->yScale;
    if (!transform.isIdentity())
        descriptor.transform = transform;
    if (const std::optional<VxRectangle>& center = m_centerRect)
        descriptor.center = {float(center->x), float(center->y), float(center->width), float(center->height)};
    if (isPrinting)
        offerStoredFile(*rep, descriptor);
    context.drawImage(descriptor, source, {destination.x, destination.y});
    return true;
}

// The source is relative to the image's rectangle.
void VxImage::drawContent(VxDrawingContext& context, const VxRectangle& source, const VxRectangle& destination)
{
    // An image with neither a rep nor a reference draws nothing. A referenced one without a rep
    // goes on and gets the stippled fill below.
    if (destination.isEmpty() || (!m_rep && !isReferenced()))
        return;

    // A picture is drawn as a whole, placed so that the source's corner falls on the
    // destination's. With the source at (10, 5) and the destination at (60, 30), the frame starts
    // at (50, 25).
    if (m_rep && m_rep->getType() == VxImageRepType::Vector) {
        const VxRectangle frame =
            VxUtilMakeRect(destination.x - source.x, destination.y - source.y, m_rect.width, m_rect.height);
        context.drawPicture(m_rep->getStoredContent()->data, false, frame, destination);
    } else if (!m_rep || !drawFrame(context, source, destination)) {
        // Stands in for content that is referenced but absent, or whose frame could not be had. It
        // covers the whole destination, which is why isOpaqueAt answers true when it gets no
        // frame.
        setForeground(context, VxColorSlot::Background);
        context.setForeground(context.getWhite());
        context.setFillStyle({.style = VxFillStyle::OpaqueStippled});
        context.fillRect(destination);
        context.setFillStyle({});
    }
    // The animation starts with the first draw that reaches this point. The early return above
    // leaves the flag set, so a draw with an empty destination does not use it up.
    if (std::exchange(m_startsAtNextDraw, false) && isAnimated())
        scheduleNextFrame();
}

void VxImage::draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite)
{
    // In the other two cases ink and opacity are left as the caller set them.
    if (!isolated && !sprite) {
        context.setInk(VxInkMode{appearance().ink});
        context.setOpacity(appearance().getAlpha());
    }

    const bool hasBorder = getFlag(VxObjectFlags::ShowBorder), hasFocus = getState(VxObjectState::KeyboardFocus);
    const bool isPicture = m_rep && m_rep->getType() == VxImageRepType::Vector;
    // Content, border and focus frame are gathered in a layer, so that effects, ink and opacity
    // meet them as one picture and not one by one. A plain bitmap without any of these is drawn
    // directly.
    const bool hasLayer = !isolated && (getBitmapEffects() || hasBorder || hasFocus || isPicture);
    VxRectangle area = dirty;
    if (hasLayer && getBitmapEffects()) {
        // When this returns false no layer was begun, so the return must skip the matching end
        // below.
        if (!context.beginWithEffects(*getBitmapEffects(), m_rect))
            return;
        // With effects the layer decides how much of the image it needs, so its clip replaces the
        // dirty area.
        area = context.getClip();
    } else if (hasLayer) {
        context.begin(false);
    }

    const VxRectangle pixels = getResizeGestureGeometry();
    // Only what is dirty, inside the rectangle and covered by pixels is drawn. While a crop
    // enlarges the rectangle, the part beyond the old pixels stays empty.
    area = VxUtilRectIntersect(VxUtilRectIntersect(area, m_rect), pixels);
    {
        // The state is restored at the end of this block, so the clip does not reach the border
        // and the focus frame.
        const VxSavedDrawingState saved(context);
        context.clipToRect(m_rect);
        drawContent(context, VxUtilRectOffset(area, -pixels.x, -pixels.y), area);
    }

    if (hasBorder && getFlag(VxObjectFlags::ThreeD))
        draw3DBorder(context, m_rect, VxBevelStyle::Raised, appearance().borderWidth);
    else if (hasBorder)
        drawBorder(context, m_rect, appearance().borderWidth);
    if (hasFocus)
        drawFocusBorder(context, m_rect);

    // No layer is left open here, as hasLayer is false whenever isolated is true. The selection
    // and the magnifier's frame belong to editing; they are drawn after the layer ends, so effects
    // and opacity do not touch them.
    if (isolated)
        return;
    if (hasLayer)
        context.end();
    if (const std::shared_ptr<VxEditableImageRep> session = getPaintSession())
        session->drawSelection(context);
    if (isMagnified())
        drawMagnifierFrame(context);
}

void VxImage::drawAsIcon(VxDrawingContext& context, const VxRectangle& destination)
{
    // The context belongs to the caller, who goes on drawing with it, so ink and opacity are put
    // back afterwards. Border, focus frame and effects are left out.
    const VxInkMode ink = context.getInk();
    const uint8_t opacity = context.getOpacity();
    context.setInk(VxInkMode{appearance().ink});
    context.setOpacity(appearance().getAlpha());
    drawContent(context, {0, 0, m_rect.width, m_rect.height}, destination);
    context.setInk(ink);
    context.setOpacity(opacity);
}

void VxImage::drawCentered(VxDrawingContext& context, int32_t x, int32_t y)
{
    drawAsIcon(context, VxUtilMakeRect(x - m_rect.width / 2, y - m_rect.height / 2, m_rect.width, m_rect.height));
}

void VxImage::drawInRect(VxDrawingContext& context, const VxRectangle& rect, VxImagePlacement placement)
{
    using enum VxImagePlacement;
    // These placements are recognised by their position in the enumeration, so an enumerator
    // inserted between Resize and ResizeAspectFill would be treated as one of them.
    if (placement >= Resize && placement <= ResizeAspectFill)
        return drawAsIcon(context, rect);

    const auto isAny = [placement](auto... placements) { return ((placement == placements) || ...); };
    // A placement that names neither left nor right is centred across, and one that names neither
    // top nor bottom is centred down. Top therefore gives a centred x and the rectangle's own y.
    const int32_t x = alignedStart(isAny(Left, TopLeft, BottomLeft), isAny(Right, TopRight, BottomRight), rect.x,
                                   rect.width, m_rect.width);
    const int32_t y = alignedStart(isAny(Top, TopLeft, TopRight), isAny(Bottom, BottomLeft, BottomRight), rect.y,
                                   rect.height, m_rect.height);
    drawAsIcon(context, VxUtilMakeRect(x, y, m_rect.width, m_rect.height));
}

std::shared_ptr<VxPattern> VxImage::createPattern()
{
    const VxGImageFilter filter = VxImageQualityToFilter(m_resizeQuality);
    if (!m_rep) {
        VxImageBitmap clear;
        if (!VxImageBitmapCreate(m_rect.width, m_rect.height, clear))
            return nullptr;
        // Set by hand before the raster is taken, as no scan of the pixels does it here.
        clear.hasTransparency = true;
        return VxPatternCreateWithRaster(VxImageBitmapGetRaster(clear, true), 1, filter);
    }
    // Storing the session's pixels replaces m_rep, so it has to happen before the pattern is given
    // the rep.
    commitPaintSession();
    openImage();
    updateTransform();
    closeImage();
    return std::make_shared<VxPattern>(m_rep, m_transform, filter);
}

// Reading pixels

VxSharedBitmap VxImage::lockBitmap(bool premultiplied, std::optional<VxImageSize> wantedSize)
{
    if (!getContentGeometry())
        return nullptr;
    updateTransform();
    const VxImageSize size = wantedSize.value_or(getRectSize());
    auto [rep, transform] = getDrawSource();
    // getDrawSource fits the content to the rectangle; this adds the step from there to the size
    // asked for.
    transform = scaled(transform, getRectSize(), size);

    // Pixels that need no change are shared with the rep and not rendered again. A failed lock
    // returns null here, and a frame of another size goes on to be rendered. Premultiplied pixels
    // are rendered even for the identity.
    if (transform.isIdentity() && !premultiplied) {
        VxSharedBitmap own = rep->lockBitmapFrame(m_currentFrame, 1);
        if (!own || VxImageSize{own->width, own->height} == size)
            return own;
    }
    const std::optional<VxImageFrame> frame = rep->lockImageFrame(m_currentFrame, densityOf(transform));
    VxImageBitmap rendered =
        frame ? VxImageRenderTransformed(*frame, transform, VxImageQualityToFilter(m_resizeQuality), size)
              : VxImageBitmap{};
    if (!rendered)
        return nullptr;
    // Rendering yields premultiplied pixels, so they are converted back for callers that want
    // plain colours, such as the property rows.
    if (!premultiplied)
        VxImageBitmapUnpremultiply(rendered);
    return std::make_shared<VxImageBitmap>(std::move(rendered));
}

VxImageBitmap VxImage::copyBitmap(bool premultiplied)
{
    const VxSharedBitmap shown = lockBitmap(premultiplied);
    // One that nobody else holds was rendered for this call.
    if (shown.use_count() == 1)
        return std::move(const_cast<VxImageBitmap&>(*shown));
    VxImageBitmap copy;
    return shown && VxImageBitmapCopy(*shown, copy) ? std::move(copy) : VxImageBitmap{};
}

bool VxImage::isOpaqueAt(VxPoint point)
{
    // The rep must exist; intersectsRect checks for it before calling.
    const std::optional<VxImageFrame> frame = m_rep->lockImageFrame(m_currentFrame, getStackScale());
    if (!frame)
        return true; // What is drawn in its place fills the rectangle.
    if (!m_gestureSize)
        updateTransform();
    // The half aims at the middle of the pixel, and the inverse leads from the rectangle back to
    // the content. At double size, a point 3 from the left becomes 3.5 / 2 = 1.75, which is pixel
    // 1 at xScale 1.
    const VxGPoint inContent = VxGPointApplyAffineTransform({point.x - m_rect.x + 0.5f, point.y - m_rect.y + 0.5f},
                                                            VxGAffineTransformInvert(m_transform));
    uint32_t pixel;
    // Negative positions are refused before the conversion, because saturating them to unsigned
    // would turn them into 0 and hit the edge pixel. The pixel's value is used only once
    // VxGImageGetPixel has filled it in.
    return inContent.x >= 0 && inContent.y >= 0 &&
           VxGImageGetPixel(frame->image, VxSaturate<uint32_t>(inContent.x * frame->xScale),
                            VxSaturate<uint32_t>(inContent.y * frame->yScale), pixel) &&
           (VxGImageIsOpaque(frame->image) || VxPixelAlpha(pixel) != 0);
}

bool VxImage::intersectsRect(const VxRectangle& rect)
{
    if (!VxControl::intersectsRect(rect))
        return false;
    // Only a probe of a single point looks at the pixels; larger areas are content with the
    // rectangle. A selected image is hit in its transparent parts too.
    return rect.width > 1 || rect.height > 1 || !m_rep || getState(VxObjectState::Selected) ||
           isOpaqueAt({rect.x, rect.y});
}

void VxImage::getShape(VxObjectShape& shape)
{
    const bool showsFocus = getState(VxObjectState::KeyboardFocus) && !getExtraFlag(VxExtraFlags::NoFocusBorder);
    // A border or a focus frame fills the edge of the rectangle, so the pixels cannot give the
    // outline then. The bitmap is held in a member because the shape gets only a raw pointer,
    // valid until the next call replaces it.
    m_shapeMask = getFlag(VxObjectFlags::ShowBorder) || showsFocus ? nullptr : lockBitmap(true);
    shape = {.kind = VxShapeKind::Drawn, .rect = m_rect, .solid = m_rect, .maskOrigin = {m_rect.x, m_rect.y}};
    if (m_shapeMask && m_shapeMask->hasTransparency) {
        shape.kind = VxShapeKind::Mask;
        shape.mask = m_shapeMask.get();
    } else if (std::exchange(m_shapeMask, nullptr)) {
        // An opaque bitmap is let go again, as the rectangle describes it fully. Without any
        // bitmap the kind stays Drawn.
        shape.kind = VxShapeKind::Rectangle;
    }
}
