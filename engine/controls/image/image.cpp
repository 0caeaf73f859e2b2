// The life of an image, those who depend on it, and its animation.

#include "engine/controls/image/image.h"

#include "engine/controls/image/paint/editable_rep.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/appearance.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

std::unique_ptr<VxImage> Vxtemplateimage;

namespace {

// Files ask for frames of no duration, which would keep the processor busy.
constexpr uint32_t kShortestFrameDuration = 10;

const VxObjectTemplate kTemplate{VxObjectType::Image, Vxtemplateimage};

} // namespace

VxImage::VxImage() : VxControl(VxObjectType::Image), m_fileName(VxRetained(kVxEmptyString))
{
    setFlag(VxObjectFlags::ShowBorder | VxObjectFlags::TraversalOn, false);
}

VxImage::VxImage(const VxImage& source)
    : VxControl(source),
      m_fileName(source.m_fileName),
      m_hotSpot(source.m_hotSpot),
      m_angle(source.m_angle),
      m_resizeQuality(source.m_resizeQuality),
      m_centerRect(source.m_centerRect),
      m_repeatCount(source.m_repeatCount)
{
    // A plain representation is shared with the source, but a paint session belongs to one image,
    // so its pixels are encoded anew for the copy. The copy starts with no dependants and an open
    // count of 0.
    const std::shared_ptr<VxEditableImageRep> session = source.getPaintSession();
    if (!session) {
        m_rep = source.m_rep;
        return;
    }
    VxImageBitmap pixels = session->copySelectionBitmap();
    if (session->hasSelection())
        m_hotSpot = VxUtilMakePoint(pixels.width / 2, pixels.height / 2);
    std::ignore = setBitmap(std::move(pixels), true);
}

VxImage::~VxImage()
{
    // Nobody will see these pixels again, so they are not encoded.
    if (getPaintSession())
        m_rep.reset();
    closeCompletely();
    // With deleting true no dependant is put back on the list, whatever it answers.
    notifyDependants(true);
}

VxImage* VxImage::from(VxObject* object)
{
    return object && object->getType() == VxObjectType::Image ? static_cast<VxImage*>(object) : nullptr;
}

std::unique_ptr<VxControl> VxImage::clone() const
{
    // Committing changes the form in which the pixels are kept, and not the pixels.
    if (isOpen())
        const_cast<VxImage*>(this)->commitPaintSession();
    return std::make_unique<VxImage>(*this);
}

// Opening

void VxImage::open()
{
    VxControl::open();
    // The count is read after the base class has raised it, so 1 means the first opening. In close
    // it is read before the base class lowers it, so there 1 means the last.
    if (getOpenCount() == 1 && (Vxbufferhiddenimages || getFlag(VxImageFlags::AlwaysBuffer)))
        openImage();
}

void VxImage::close()
{
    if (isMagnified())
        closeMagnifier(true);
    commitPaintSession();
    if (getOpenCount() == 1)
        closeImage();
    VxControl::close();
}

void VxImage::openImage()
{
    // The count rises even when there is no content, so each call needs its closeImage. Nested
    // openings stop here, as the size and the pixels were dealt with by the first.
    const std::optional<VxImageSize> size = m_imageOpenCount++ == 0 ? getContentGeometry() : std::nullopt;
    if (!size)
        return;

    const VxRectangle before = m_rect;
    // The rectangle of a turned image is not the size of its content, so only an unturned one
    // takes that size.
    if (canResize() && m_angle == 0)
        resizeAboutCenter(*size);
    updateTransform();
    if (Vxbufferhiddenimages || getFlag(VxImageFlags::AlwaysBuffer))
        prepare();
    if (getOwner() && m_rect != before)
        layerChangeRect(before, true);
    if (isAnimated()) {
        m_repeatsLeft = m_repeatCount;
        m_startsAtNextDraw = true;
    }
}

// A running animation is left alone: it ends by itself at its next step if nobody can see it any more.
void VxImage::closeImage()
{
    // SetVisible can close the content before close does, so a count of 0 is accepted here and the
    // unsigned number cannot wrap.
    if (m_imageOpenCount == 0)
        return;
    commitPaintSession();
    --m_imageOpenCount;
}

float VxImage::getStackScale() const
{
    const VxStack* stack = getStack();
    return stack ? stack->getDeviceTransform().a : 1;
}

void VxImage::prepare()
{
    if (m_rep)
        m_rep->lockImageFrame(0, getStackScale());
}

// Geometry

void VxImage::resizeAboutCenter(VxImageSize size)
{
    const int32_t width = std::min(size.width, kVxImageMaxSide), height = std::min(size.height, kVxImageMaxSide);
    // Half of the difference goes to each side: at x 10, going from width 100 to 60 moves x to 30,
    // and going to 140 moves it to -10.
    m_rect = VxUtilMakeRect(m_rect.x + ((m_rect.width - width) >> 1), m_rect.y + ((m_rect.height - height) >> 1), width,
                            height);
}

void VxImage::setRect(const VxRectangle& rect)
{
    const VxRectangle before = m_rect;
    const bool resizes = rect.width != before.width || rect.height != before.height;
    // A session's pixels are those of the rectangle, one for one.
    if (resizes)
        commitPaintSession();
    m_rect = rect;
    // While a handle crops the image, only the rectangle follows. The transform, the layer and the
    // dependants are left alone.
    if (m_gestureSize)
        return;

    if (m_angle != 0)
        updateTransform();
    if (resizes && m_rep) {
        if (getOwner())
            layerChangeRect(before, true);
        notifyDependants();
    }
}

void VxImage::setRectAndRedraw(const VxRectangle& rect)
{
    // Unlike setRect, this neither commits a paint session nor updates the transform, and it tells
    // the dependants even if the rectangle is the same.
    const VxRectangle before = std::exchange(m_rect, rect);
    if (getOwner())
        layerChangeRect(before, true);
    notifyDependants();
}

void VxImage::redrawRect(const VxRectangle& rect)
{
    if (!isOpen() || rect.isEmpty())
        return;
    layerRedrawRect(rect);
    redrawInMagnifier(rect);
}

void VxImage::select()
{
    VxControl::select();
    redrawInMagnifier(m_rect);
}

void VxImage::deselect()
{
    VxControl::deselect();
    redrawInMagnifier(m_rect);
}

// Dependants

void VxImage::addDependant(VxObject& user)
{
    // Handles of deleted objects go, and so does an earlier entry for this user, which keeps each
    // object in the list once and puts the latest last.
    std::erase_if(m_users, [&](const VxObjectHandle& known) { return !known || known == &user; });
    m_users.emplace_back(&user);
}

void VxImage::notifyDependants(bool deleting)
{
    // A user that lays itself out again may add itself anew meanwhile.
    const std::vector<VxObjectHandle> users = std::exchange(m_users, {});
    // Users are told from the latest to the earliest, and those that stay are inserted at the
    // front, which restores the order: A, B, C is visited as C, B, A and ends as A, B, C. One that
    // has added itself meanwhile is not entered twice.
    for (auto user = users.rbegin(); user != users.rend(); ++user) {
        const bool stays = *user && (*user)->imageChanged(*this, deleting) && !deleting;
        if (stays && std::ranges::find(m_users, user->get(), &VxObjectHandle::get) == m_users.end())
            m_users.insert(m_users.begin(), *user);
    }
}

// Animation

uint32_t VxImage::GetFrameCount() const
{
    const uint32_t count = m_rep ? m_rep->getFrameCount() : 0;
    // A single frame counts as none, which is what makes isAnimated false for a still picture.
    return count > 1 ? count : 0;
}

void VxImage::setCurrentFrame(int32_t index)
{
    if (!isAnimated()) {
        m_currentFrame = 0;
        return;
    }
    // There are at least two frames here, so the subtraction cannot wrap. With 5 frames, 7 becomes
    // 4 and -1 becomes 0.
    const uint32_t frame = std::min<uint32_t>(std::max(index, 0), GetFrameCount() - 1);
    if (std::exchange(m_currentFrame, frame) == frame)
        return;
    notifyDependants();
    redrawIfOpen();
}

void VxImage::advanceFrame()
{
    const auto count = static_cast<int32_t>(GetFrameCount());
    if (count == 0)
        return;

    int32_t next = int32_t(m_currentFrame) + (m_runsBackwards ? -1 : 1);
    if (next < 0 || next >= count) {
        // Each run past an end uses up one repeat, and a negative count never runs out. With 3
        // frames and 2 repeats the frames are 0, 1, 2, 0, 1, 2, and the last one stays.
        if (m_repeatsLeft > 0)
            --m_repeatsLeft;
        if (m_repeatsLeft == 0)
            return;
        if (getFlag(VxImageFlags::PalindromeFrames)) {
            // The frame at the turn is not shown twice: 4 frames go 0, 1, 2, 3, 2, 1, 0, 1. Each
            // turn costs a repeat.
            next = m_runsBackwards ? 1 : count - 2;
            m_runsBackwards = !m_runsBackwards;
        } else {
            next = m_runsBackwards ? count - 1 : 0;
        }
    }
    setCurrentFrame(next);
}

void VxImage::restartAnimation()
{
    if (!isAnimated())
        return;
    // Without a count of its own the animation loops for ever.
    if (!getFlag(VxImageFlags::HasRepeatCount))
        m_repeatCount = -1;
    m_repeatsLeft = m_repeatCount;
    m_startsAtNextDraw = true;
}

void VxImage::scheduleNextFrame()
{
    // The caller must have made sure that there is a representation. A frame without a duration
    // sets no timer, so the animation rests on it.
    if (const std::optional<uint32_t> duration = m_rep->getFrameDuration(m_currentFrame))
        Vxscreen->addTimer(*this, VxNames::Internal, std::max(*duration, kShortestFrameDuration));
}

void VxImage::stepAnimation()
{
    if (m_repeatsLeft == 0 || !isAnimated())
        return;
    // No new timer is set, so the animation pauses until something is drawn. A hidden image goes
    // on while it has dependants, since they may be showing it.
    if (!isOpen() || (!isVisible() && m_users.empty())) {
        m_startsAtNextDraw = true;
        return;
    }
    // While a visual effect plays over the window, the picture that the effect ends on holds still; it goes on after.
    if (const VxStack* stack = getStack(); stack && VxStackIsPlayingEffects(*stack)) {
        scheduleNextFrame();
        return;
    }
    advanceFrame();
    if (m_repeatsLeft != 0)
        scheduleNextFrame();
}

void VxImage::SetRepeatCount(int16_t count)
{
    setFlag(VxImageFlags::HasRepeatCount, count >= 0);
    m_repeatCount = m_repeatsLeft = count;
    // Animated: more than one frame.
    if (const uint32_t frames = GetFrameCount(); isOpen() && frames != 0 && count != 0) {
        // The next frame is shown at once instead of after a delay, and the last one is followed
        // by frame 0.
        setCurrentFrame(int32_t((m_currentFrame + 1) % frames));
        scheduleNextFrame();
    }
}

void VxImage::timer(VxNameRef message, VxArguments arguments)
{
    // The same message drives the selection's marquee and the animation. An open session decides
    // for the marquee, so frames stand still during painting.
    const std::shared_ptr<VxEditableImageRep> session = getPaintSession();
    if (VxNameIsEqualToCaseless(message, VxNames::Internal2))
        stepMagnifierFrame();
    else if (!VxNameIsEqualToCaseless(message, VxNames::Internal))
        VxControl::timer(message, arguments);
    else if (session)
        session->stepMarquee();
    else
        stepAnimation();
}

// The shared properties

void VxImage::SetVisible(bool visible)
{
    const VxObjectPin pin(*this);
    const bool wasVisible = isVisible();
    VxControl::SetVisible(visible);
    if (!isVisible() && m_rep && !Vxbufferhiddenimages && !getFlag(VxImageFlags::AlwaysBuffer))
        closeImage();
    // stepAnimation lets the timer lapse while the image is hidden and has no dependants, so it is
    // set again here.
    if (!wasVisible && isVisible() && isAnimated())
        scheduleNextFrame();
}

void VxImage::SetInk(uint8_t ink)
{
    VxControl::SetInk(ink);
    notifyDependants();
}

void VxImage::SetBlendLevel(uint16_t level)
{
    VxControl::SetBlendLevel(level);
    notifyDependants();
}
