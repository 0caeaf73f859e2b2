// Plays the queued effects over one area of a stack window: each animates from the picture before to the picture
// after, and the last picture stays until the stack draws itself again.

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/coordinates.h"
#include "engine/drawing/platform_surface.h"
#include "engine/drawing/redraw.h"
#include "engine/media/audio_clip.h"
#include "engine/media/named_effects.h"
#include "engine/media/transition_filters.h"
#include "engine/media/visual_effect_frames.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "platform/backend.h"
#include "platform/windows/platform_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

using namespace VxVisualEffectCode;

// Frames come at about this pace; drawing more often shows nothing more.
constexpr uint32_t kFrameMilliseconds = 16;

// The picture of one stack's window, in device pixels, taken before the change.
struct VxEffectSnapshot {
    VxHandleOf<VxStack> stack;
    VxGOwnedImage picture;
};
VxEffectSnapshot snapshot;

// The stack whose window the effects are playing over, while they play.
const VxStack* playingStack = nullptr;

// All that the window shows now, drawn as the window would draw it.
VxGOwnedImage pictureOfWindow(VxStack& stack, const VxPlatformWindow& window, int32_t scale)
{
    const VxRectangle content = window.getContentRect();
    VxGRaster raster{VxGRasterFormat::Premultiplied, uint32_t{content.width} * scale, uint32_t{content.height} * scale};
    raster.stride = raster.width * 4;
    VxGOwnedImage picture;
    VxGOwnedRegion region;
    if (raster.width == 0 || raster.height == 0 || !VxGRegionCreate(region) ||
        !VxGRegionSetRect(region, {0, 0, content.width, content.height}))
        return picture;
    raster.pixels = std::calloc(raster.height, raster.stride);
    if (raster.pixels == nullptr)
        return picture;
    {
        VxPlatformSurface surface(raster, scale, region);
        stack.handleWindowRedraw(surface, region);
    }
    raster.format = VxGRasterFormat::Opaque;
    if (!VxGImageCreateWithRasterAndRelease(raster, picture))
        std::free(raster.pixels);
    return picture;
}

VxGOwnedImage pictureOfBacking(const VxPlatformWindow& window)
{
    VxGOwnedImage picture;
    VxGRaster backing = window.getBacking();
    backing.format = VxGRasterFormat::Opaque;
    if (backing.pixels == nullptr || !VxGImageCreateWithRaster(backing, picture))
        picture.reset();
    return picture;
}

VxGOwnedContext contextFor(const VxGIntegerRectangle& device)
{
    VxGOwnedContext context;
    if (!VxGContextCreate(device.width, device.height, false, context))
        context.reset();
    return context;
}

// The part of a window picture that the effect covers, with its own pixel (0, 0).
VxGOwnedImage cropped(VxGImageRef picture, const VxGIntegerRectangle& device)
{
    VxGOwnedImage part;
    const VxGOwnedContext context = contextFor(device);
    if (!context || picture == nullptr)
        return part;
    const VxGRectangle source = VxGIntegerRectangleToRectangle(device);
    VxGContextDrawRectOfImage(context, picture, source, {0, 0, source.width, source.height}, VxGImageFilter::None);
    if (!VxGContextCopyImage(context, part))
        part.reset();
    return part;
}

VxGOwnedImage filled(const VxGIntegerRectangle& device, VxGColor color, VxGImageRef underneath, VxGBlendMode mode)
{
    VxGOwnedImage result;
    const VxGOwnedContext context = contextFor(device);
    if (!context)
        return result;
    const VxGRectangle whole{0, 0, static_cast<float>(device.width), static_cast<float>(device.height)};
    if (underneath != nullptr)
        VxGContextDrawImage(context, underneath, whole, VxGImageFilter::None);
    VxGContextSetBlendMode(context, mode);
    VxGContextSetFillColor(context, color);
    VxGContextAddRectangle(context, whole);
    VxGContextFill(context);
    if (!VxGContextCopyImage(context, result))
        result.reset();
    return result;
}

// The picture that an effect goes to: the card as it is now, or the colour it passes through.
VxGOwnedImage afterPicture(const VxVisualEffect& effect, VxGImageRef card, const VxGIntegerRectangle& device)
{
    switch (effect.image) {
    case Black: return filled(device, VxGColorMakeRGBA(0, 0, 0, 1), nullptr, VxGBlendMode::Copy);
    case Gray: return filled(device, VxGColorMakeRGBA(0.5f, 0.5f, 0.5f, 1), nullptr, VxGBlendMode::Copy);
    case White: return filled(device, VxGColorMakeRGBA(1, 1, 1, 1), nullptr, VxGBlendMode::Copy);
    case Inverse: return filled(device, VxGColorMakeRGBA(1, 1, 1, 1), card, VxGBlendMode::Difference);
    default: return VxGOwnedImage::retained(card);
    }
}

class VxEffectRun {
public:
    VxEffectRun(VxStack& stack, VxGRegionRef region, VxPlatformWindow& window)
        : m_stack(stack), m_region(region), m_window(window)
    {
        m_fromLevel = static_cast<int32_t>(std::lround(window.getOpacity() * UINT8_MAX));
        m_toLevel = stack.appearance().opacity * UINT8_MAX / VxObjectAppearance::kFullOpacity;
    }

    // The window's opacity goes from what it showed to the stack's own over the effects.
    bool isFading() const { return m_fromLevel != m_toLevel; }
    void fade(const VxVisualEffectFrame& frame) const
    {
        if (!isFading() || frame.duration == 0)
            return;
        const float level = static_cast<float>(m_fromLevel) + static_cast<float>(m_toLevel - m_fromLevel) *
                                                                  static_cast<float>(frame.elapsed) /
                                                                  static_cast<float>(frame.duration);
        m_window.setOpacity(std::floor(level) / UINT8_MAX);
    }

    void show(const VxVisualEffectFrame& frame, bool (*draw)(const VxPlatformSurface&, const VxVisualEffectFrame&))
    {
        m_stack.updateWindowWithCallback(m_region,
                                         [&](VxPlatformSurface& surface, VxGRegionRef) { (void)draw(surface, frame); });
    }

    // Draws the frames from the first to the last, paced by the monotonic clock. False when the user aborted.
    bool animate(VxVisualEffectFrame& frame, bool aborted)
    {
        using Clock = std::chrono::steady_clock;
        std::optional<Clock::time_point> start;
        for (;;) {
            show(frame, VxVisualEffectDrawFrame);
            fade(frame);
            if (!start)
                start = Clock::now();
            if (frame.elapsed >= frame.duration)
                return !aborted;
            const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *start).count();
            uint32_t next = std::max<uint32_t>(static_cast<uint32_t>(passed), frame.elapsed + kFrameMilliseconds);
            next = std::min(next, frame.duration);
            const double wait =
                std::chrono::duration<double>(*start + std::chrono::milliseconds(next) - Clock::now()).count();
            // A frame that came late still passes through the wait, which is where the interrupt key is heard.
            if (!aborted && Vxscreen->wait(std::max(wait, 0.0), false, false))
                aborted = true;
            frame.elapsed = aborted ? frame.duration : next;
        }
    }

private:
    VxStack& m_stack;
    VxGRegionRef m_region;
    VxPlatformWindow& m_window;
    int32_t m_fromLevel = UINT8_MAX, m_toLevel = UINT8_MAX;
};

} // namespace

void VxStackSnapshotForEffect(VxStack& stack, const VxRectangle&)
{
    snapshot = {};
    const VxPlatformWindow* window = stack.getWindow();
    if (window == nullptr || !window->isVisible())
        return;
    snapshot.picture = pictureOfWindow(stack, *window, window->getBackingScale());
    if (snapshot.picture)
        snapshot.stack = &stack;
}

bool VxStackDefersOpacity(const VxStack& stack)
{
    return VxRedrawIsScreenLocked() && snapshot.stack.get() == &stack;
}

void VxStackReleaseEffectSnapshot(const VxStack& stack)
{
    if (snapshot.stack.get() == &stack)
        snapshot = {};
}

bool VxStackIsPlayingEffects(const VxStack& stack)
{
    return playingStack == &stack;
}

bool VxStackPlayVisualEffects(VxStack& stack, const VxRectangle& area)
{
    std::vector<VxVisualEffect> effects = std::exchange(Vxeffectlist, {});
    VxEffectSnapshot before = std::exchange(snapshot, {});
    VxPlatformWindow* window = stack.getWindow();
    if (window == nullptr || !window->isVisible())
        return true;
    // With no picture taken for this stack, the window still shows what it showed before the screen was locked, or
    // the stack whose window this one has taken over.
    if (before.stack.get() != &stack || !before.picture)
        before.picture = pictureOfBacking(*window);
    if (!before.picture)
        return true;

    // The part of the card that the window shows, within the area, in window and in device coordinates.
    VxRectangle visible = stack.ensureCurrentCard().getRect();
    visible.y = static_cast<int16_t>(stack.getVScroll());
    visible.height = static_cast<uint16_t>(std::max<int32_t>(int32_t{visible.height} - stack.getVScroll(), 0));
    const VxRectangle content = window->getContentRect();
    const VxRectangle inWindow = VxUtilRectIntersect(stack.stackToWindowRect(VxUtilRectIntersect(visible, area)),
                                                     {0, 0, content.width, content.height});
    if (inWindow.width == 0 || inWindow.height == 0)
        return true;
    const int32_t scale = window->getBackingScale();
    const VxGIntegerRectangle device{inWindow.x * scale, inWindow.y * scale, uint32_t{inWindow.width} * scale,
                                     uint32_t{inWindow.height} * scale};
    VxGOwnedRegion region;
    if (!VxGRegionCreate(region) || !VxGRegionSetRect(region, VxRectangleToIntegerRectangle(inWindow)))
        return true;

    const VxScopedValue messages(Vxlockmessages, true);
    const VxScopedValue playing(playingStack, static_cast<const VxStack*>(&stack));
    const VxScreenLock screenLock;
    const VxGOwnedImage now = pictureOfWindow(stack, *window, scale);
    const VxGOwnedImage card = cropped(now, device);
    VxGOwnedImage from = cropped(before.picture, device);
    VxEffectRun run(stack, region, *window);
    bool aborted = false;
    for (VxVisualEffect& effect : effects) {
        // After "plain", which has no picture of its own, the next effect starts from the new state.
        if (!from)
            from = VxGOwnedImage::retained(card.get());
        VxGOwnedImage to = effect.type == Plain ? VxGOwnedImage{} : afterPicture(effect, card, device);
        VxVisualEffectFrame frame{from,
                                  to,
                                  &effect,
                                  static_cast<int16_t>(device.x),
                                  static_cast<int16_t>(device.y),
                                  static_cast<uint16_t>(device.width),
                                  static_cast<uint16_t>(device.height),
                                  0,
                                  VxVisualEffectDuration(effect, Vxeffectrate)};
        run.show(frame, VxVisualEffectDrawInitialFrame);
        // A sound is given a moment to start. Interrupted there, this effect and the rest are dropped, and the stack
        // then shows its new state.
        if (effect.sound && !VxStringIsEmpty(effect.sound)) {
            VxAudioClipPlayNamed(stack, effect.sound);
            if (Vxscreen->wait(Vxsyncrate / 1000.0, false, true)) {
                aborted = true;
                break;
            }
        }
        // A name that is no effect word goes to the transition filters first, then to the named effects.
        const std::string name = effect.type == None && effect.name ? VxStringConvertToUTF8(effect.name) : "";
        if (!name.empty())
            effect.type = VxTransitionFilterBegin(name, effect.arguments) ? Filtered
                          : VxNamedEffectBegin(name, effect.direction)    ? Named
                                                                          : None;
        // "plain" has frames only to fade the window in.
        if (effect.type != Plain || run.isFading())
            aborted = !run.animate(frame, aborted);
        if (effect.type == Filtered)
            VxTransitionFilterEnd();
        else if (effect.type == Named)
            VxNamedEffectEnd();
        from = std::move(to);
    }
    stack.syncWindowOpacity();
    stack.dirtyRect(area);
    return !aborted;
}
