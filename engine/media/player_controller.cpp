// How a player draws itself and its controller strip, and how the strip answers the mouse.

#include "engine/media/player.h"

#include "engine/media/player_popups.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/context.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "graphics/context.h"
#include "graphics/effects.h"
#include "graphics/image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kButtonSide = 26;
// Three and six button widths. At 78 the volume and play buttons take 52 and leave a track of 26.
// From 156 on the two step buttons take another 52, so the track drops from 103 at a width of 155
// to 52 at 156.
constexpr int32_t kNarrowestWithTrack = 78;
constexpr int32_t kNarrowestWithSteps = 156;
constexpr int32_t kThumbWidth = 13;
constexpr int32_t kVolumeAreaHeight = 78;
constexpr int32_t kVolumeTrackHeight = 58;
constexpr float kStripGrey = 34 / 255.0f;
constexpr float kWellGrey = 0.2190f;
constexpr float kLoadedGrey = 0.3064f;
constexpr VxGColor kThumbColors[] = {0xFFB7B7B7, 0xFFFFFFFF, 0xFFB7B7B7};
constexpr float kThumbOffsets[] = {0, 0.5f, 1};

// The horizontal extent of the track in card coordinates. A width of 0 means that the strip is too
// narrow to have one, and callers ask exists before they place anything on it.
struct Track {
    int32_t left = 0, width = 0;
    bool exists() const { return width > 0; }
};

Track trackOf(const VxRectangle& controller)
{
    if (controller.width < kNarrowestWithTrack)
        return {controller.x, 0};
    // For a strip 320 wide the track is 320 - 104 = 216 wide and runs from 52 to 268, between the
    // play button and the step buttons.
    const int32_t width = controller.width - (controller.width < kNarrowestWithSteps ? 52 : 104);
    return {controller.x + 52, std::max(width, 0)};
}

// a times b over the duration, in 64 bits; 0 without a duration.
int32_t scaled(int64_t a, uint32_t b, uint32_t duration)
{
    // 200 units at time 1500 of 3000 give 200 * 1500 / 3000 = 100. A negative a is caught before
    // the cast to unsigned, which would turn it into a huge number. The result exceeds a when b
    // lies beyond the duration.
    return duration == 0 || a <= 0 ? 0 : static_cast<int32_t>(static_cast<uint64_t>(a) * b / duration);
}

VxGRectangle toFloat(const VxRectangle& rect)
{
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

struct Rgb {
    float red, green, blue;
};

Rgb rgbOf(const VxColor& color)
{
    // The engine's colour channels have 16 bits, and the graphics context takes 0 to 1.
    return {color.red / 65535.0f, color.green / 65535.0f, color.blue / 65535.0f};
}

void fillWith(VxGContextRef graphics, Rgb color)
{
    VxGContextSetFillRGBAColor(graphics, color.red, color.green, color.blue, 1);
    VxGContextFill(graphics);
}

void fillGrey(VxGContextRef graphics, float grey)
{
    fillWith(graphics, {grey, grey, grey});
}

void addRounded(VxGContextRef graphics, float x, float y, float width, float height, float radius)
{
    if (width <= 0 || height <= 0)
        return;
    // The radius is held to half the shorter side, so callers may pass a generous one to get round
    // ends: 10 on a bar 5 high becomes 2.5.
    const float r = std::min({radius, width / 2, height / 2});
    VxGContextAddRoundedRectangle(graphics, {x, y, width, height}, {r, r});
}

void addPolygon(VxGContextRef graphics, std::initializer_list<VxGPoint> points)
{
    // The span borrows the list's points, which live until the call ends.
    VxGContextAddPolygon(graphics, std::span(points.begin(), points.size()));
}

struct StripColors {
    Rgb foreground, background, hilite;
};

// A speaker with as many waves as the loudness warrants, on the hilite while the volume shows.
void drawVolumeButton(VxGContextRef graphics, VxGPoint at, uint16_t loudness, bool volumeShown,
                      const StripColors& colors)
{
    const float x = at.x, y = at.y;
    // The hilite goes down first, so that the speaker and its waves lie on top of it.
    if (volumeShown) {
        VxGContextAddRectangle(graphics, {x, y, kButtonSide, kButtonSide});
        fillWith(graphics, colors.hilite);
    }
    addPolygon(graphics, {{x + 7.28f, y + 10.4f},
                          {x + 7.28f, y + 15.6f},
                          {x + 10.4f, y + 15.6f},
                          {x + 13, y + 18.2f},
                          {x + 13, y + 7.8f},
                          {x + 10.4f, y + 10.4f}});
    const Rgb& background = colors.background;
    fillWith(graphics, background);
    VxGContextSetStrokeWidth(graphics, 1.3f);
    VxGContextSetStrokeRGBAColor(graphics, background.red, background.green, background.blue, 1);
    const struct {
        uint16_t from;
        float x, top, bottom;
    } kWaves[] = {{31, 15.6f, 10.4f, 15.6f}, {61, 18.2f, 9.1f, 16.9f}, {96, 20.8f, 7.8f, 18.2f}};
    // The thresholds rise, so the first one not reached ends the loop: a loudness of 70 passes 31
    // and 61 but not 96 and gets two waves, and one of 30 gets none.
    for (const auto& wave : kWaves) {
        if (loudness < wave.from)
            break;
        VxGContextAddLine(graphics, {x + wave.x, y + wave.top}, {x + wave.x, y + wave.bottom});
        VxGContextStroke(graphics);
    }
}

// A triangle while paused, two bars while playing.
void drawPlayButton(VxGContextRef graphics, VxGPoint at, bool paused, Rgb color)
{
    // The offsets are fractions of the 26-unit button written out: 7.8 is 0.3 of it, 13 is the
    // middle and 18.2 is 0.7.
    const float x = at.x, y = at.y;
    if (paused) {
        addPolygon(graphics, {{x + 9.1f, y + 7.8f}, {x + 9.1f, y + 18.2f}, {x + 17.68f, y + 13}});
    } else {
        VxGContextAddRectangle(graphics, {x + 7.8f, y + 7.8f, 3.9f, 10.4f});
        VxGContextAddRectangle(graphics, {x + 14.3f, y + 7.8f, 3.9f, 10.4f});
    }
    fillWith(graphics, color);
}

// The sunken well of the track, and the band of what has loaded.
void drawTrackWell(VxGContextRef graphics, const Track& track, float y, const VxRectangle& loaded)
{
    // The layers go from the bottom up: the black well with its shadow, a lighter line along its
    // lower part, then the loaded band.
    VxPlayerFillWell(graphics, {track.left + 4.0f, y + 10, track.width - 10.0f, 5}, 10);
    addRounded(graphics, track.left + 5, y + 13, track.width - 12, 2, 10);
    fillGrey(graphics, kWellGrey);
    // The rectangle from getPartRect is as high as the whole strip, so just its x and width are
    // used here; the band itself is 3 high and lies 11 below the top.
    addRounded(graphics, loaded.x - 1, y + 11, loaded.width, 3, 30);
    fillGrey(graphics, kLoadedGrey);
}

// A bar and a triangle pointing away from it; strips too narrow for the step buttons give an empty square.
void drawStepButton(VxGContextRef graphics, const VxRectangle& square, bool forward, bool pressed,
                    const StripColors& colors)
{
    if (square.isEmpty())
        return;
    // The shapes are given as fractions of the button's side, so both step buttons keep the same
    // proportions.
    constexpr float s = kButtonSide;
    const float x = square.x, y = square.y;
    if (pressed) {
        VxGContextAddRectangle(graphics, toFloat(square));
        fillWith(graphics, colors.hilite);
    }
    if (forward) {
        VxGContextAddRectangle(graphics, {x + 0.3f * s, y + 0.3f * s, 0.15f * s, 0.4f * s});
        addPolygon(graphics,
                   {{x + 0.55f * s, y + 0.3f * s}, {x + 0.55f * s, y + 0.7f * s}, {x + 0.75f * s, y + 0.5f * s}});
    } else {
        addPolygon(graphics,
                   {{x + 0.2f * s, y + 0.5f * s}, {x + 0.4f * s, y + 0.3f * s}, {x + 0.4f * s, y + 0.7f * s}});
        VxGContextAddRectangle(graphics, {x + 0.5f * s, y + 0.3f * s, 0.15f * s, 0.4f * s});
    }
    fillWith(graphics, colors.background);
}

// Two small pentagons, one above the track and one below, pointing at it.
void drawSelectionMarker(VxGContextRef graphics, const VxRectangle& marker, Rgb color)
{
    // The upper point ends at 0.25 * 26 = 6.5 and the lower one at 0.73 * 26, about 19, so the two
    // leave the well, which lies from 10 to 15, uncovered.
    const float x = marker.x, y = marker.y, w = kThumbWidth, h = kButtonSide;
    addPolygon(graphics, {{x + 0.3f * w, y + 0.05f * h},
                          {x + 0.7f * w, y + 0.05f * h},
                          {x + 0.7f * w, y + 0.1f * h},
                          {x + 0.5f * w, y + 0.25f * h},
                          {x + 0.3f * w, y + 0.1f * h}});
    addPolygon(graphics, {{x + 0.3f * w, y + 0.93f * h},
                          {x + 0.7f * w, y + 0.93f * h},
                          {x + 0.7f * w, y + 0.88f * h},
                          {x + 0.5f * w, y + 0.73f * h},
                          {x + 0.3f * w, y + 0.88f * h}});
    fillWith(graphics, color);
}

} // namespace

// The knob of the thumb and of the popups: an ellipse shaded grey, white, grey from left to right.
void VxPlayerFillKnob(VxGContextRef graphics, VxGPoint centre, VxGSize radii)
{
    VxGContextAddArc(graphics, centre, radii, 0, 0, 360);
    // Stretches the gradient's unit square over the box round the ellipse, so the colour offsets 0
    // to 1 run from its left edge to its right. With a centre at x = 20 and a radius of 4.8 that
    // is from 15.2 to 24.8.
    const VxGAffineTransform across{2 * radii.width,        0, 0, 2 * radii.height, centre.x - radii.width,
                                    centre.y - radii.height};
    VxGContextSetFillGradient(graphics, VxGGradientFunction::Linear, kThumbOffsets, kThumbColors, false, false, 1,
                              across, VxGImageFilter::None);
    VxGContextFill(graphics);
}

void VxPlayerFillWell(VxGContextRef graphics, const VxGRectangle& rect, float radius)
{
    VxGShadowEffect shadow;
    shadow.color = 0xC0000000;
    shadow.size = 2;
    shadow.yOffset = 1;
    VxGBitmapEffects effects;
    effects.innerShadow = shadow;
    // The inner shadow applies to what is drawn between Begin and End, so the fill has to stay
    // between them and the two calls must stay paired.
    VxGContextBeginWithEffects(graphics, rect, effects);
    addRounded(graphics, rect.x, rect.y, rect.width, rect.height, radius);
    fillGrey(graphics, 0);
    VxGContextEnd(graphics);
}

VxColor VxPlayer::getHiliteColor() const
{
    const VxNamedColor* own = appearance().paints.color(VxColorSlot::Hilite);
    return own ? own->color : Vxhilitecolor.color;
}

// Geometry

bool VxPlayer::showsSelectionMarkers() const
{
    // Both ends must be set and must differ. Equal ends mean no selection, which is how a plain
    // click on the track drops one.
    return getFlag(VxPlayerFlags::ShowSelection) && m_startTime != m_endTime && m_startTime != kVxNoMovieTime &&
           m_endTime != kVxNoMovieTime;
}

VxRectangle VxPlayer::getControllerRect() const
{
    // The strip lies inside the border, in the bottom 26 units that getMovieArea leaves free. It
    // is worked out even when the strip is hidden, so ShowController has to be tested separately.
    const VxRectangle content = getContentRect();
    return VxUtilMakeRect(content.x, content.y + content.height - kVxControllerHeight, content.width,
                          kVxControllerHeight);
}

VxRectangle VxPlayer::getPartRect(const VxRectangle& c, VxPlayerPart part) const
{
    // The type Track must be used before the using enum below, which brings in the part of the
    // same name and hides the type from there on.
    const Track track = trackOf(c);
    const uint32_t duration = getDuration();
    // The thumb must stay on the track, so times are spread over the track's width less the
    // thumb's, and the bands begin at the thumb's middle. In a strip 320 wide at x = 0 the span is
    // 216 - 13 = 203, and half the duration lies at 52 + 6 + 101 = 159.
    const int32_t thumb = m_platformPlayer ? kThumbWidth : 0;
    const int32_t span = std::max(track.width - thumb, 0);
    const auto band = [&](uint32_t from, uint32_t to) {
        if (!track.exists())
            return VxUtilMakeRect(track.left, c.y, 0, kButtonSide);
        // With no duration known the band takes up the whole span rather than none of it.
        if (duration == 0)
            return VxUtilMakeRect(track.left + thumb / 2, c.y, span, kButtonSide);
        const int32_t left = track.left + thumb / 2 + scaled(span, from, duration);
        const int32_t right = track.left + thumb / 2 + scaled(span, to, duration);
        // If the end comes before the start the band is empty, not negative.
        return VxUtilMakeRect(left, c.y, std::max(right - left, 0), kButtonSide);
    };
    const auto marker = [&](uint32_t time) {
        return track.exists() ? VxUtilMakeRect(track.left + scaled(span, time, duration), c.y, kThumbWidth, kButtonSide)
                              : VxUtilMakeRect(track.left, c.y, 0, 0);
    };
    // The knob is 13 high in a well of 58, so it travels 45. At loudness 0 its top is 23 above the
    // strip and its bottom meets the well's bottom at 10 above; at 100 its top is 68 above, level
    // with the well's top. At 50 it stands 23 + 22 = 45 above.
    const int32_t knobTop = c.y - 23 - m_loudness * 45 / 100;
    const bool hasSteps = c.width >= kNarrowestWithSteps;
    using enum VxPlayerPart;
    switch (part) {
    case VolumeButton: return VxUtilMakeRect(c.x, c.y, kButtonSide, kButtonSide);
    case VolumeArea: return VxUtilMakeRect(c.x, c.y - kVolumeAreaHeight, kButtonSide, kVolumeAreaHeight);
    case VolumeTrack: return VxUtilMakeRect(c.x + 10, c.y - 68, 6, kVolumeTrackHeight);
    case VolumeKnob: return VxUtilMakeRect(c.x + 6, knobTop, 13, 13);
    case PlayButton: return VxUtilMakeRect(c.x + 26, c.y, kButtonSide, kButtonSide);
    // A strip too narrow for the step buttons gives an empty rectangle, which drawStepButton takes
    // as a sign to draw nothing.
    case StepBack: return hasSteps ? VxUtilMakeRect(c.x + c.width - 52, c.y, kButtonSide, kButtonSide) : VxRectangle{};
    case StepForward:
        return hasSteps ? VxUtilMakeRect(c.x + c.width - 26, c.y, kButtonSide, kButtonSide) : VxRectangle{};
    case Thumb:
        if (!m_platformPlayer || !track.exists())
            return {};
        // The 2 here and the 4 that paintController adds to reach the knob's centre make up the 6
        // by which the bands are shifted, so the knob sits on the end of the played band. Change
        // them together.
        return VxUtilMakeRect(track.left + 2 + scaled(track.width - kThumbWidth, getMovieTime(), duration), c.y,
                              kThumbWidth, kButtonSide);
    case Track: return VxUtilMakeRect(track.left, c.y, track.width, kButtonSide);
    case SelectionStart: return marker(m_startTime);
    case SelectionEnd: return marker(m_endTime);
    case SelectionBand: return band(m_startTime, m_endTime);
    case VolumeLevel: return VxUtilMakeRect(c.x + 10, knobTop + 2, 6, std::max(c.y - 10 - knobTop, 0));
    case PlayedBand: {
        const bool selected = showsSelectionMarkers();
        // The band runs from the selection's start, or from 0, up to the current time. For a
        // selection from 1000 to 2000, time 1500 fills half of it, 500 nothing and 2500 all of it.
        // A time of 0 counts as the start. The inner max is needed because std::clamp is undefined
        // when its upper bound is below the lower.
        const uint32_t low = selected ? m_startTime : 0, high = selected ? m_endTime : duration;
        const uint32_t now = getMovieTime();
        return band(low, std::clamp(now == 0 ? low : now, low, std::max(low, high)));
    }
    case LoadedBand:
        if (!track.exists())
            return {};
        return VxUtilMakeRect(track.left + thumb / 2, c.y, scaled(span, getLoadedTime(), duration), kButtonSide);
    default: return {};
    }
}

VxPlayerPart VxPlayer::hitTest(VxPoint point) const
{
    const VxRectangle c = getControllerRect();
    const auto inside = [&](VxPlayerPart part) {
        return VxUtilRectContainsPoint(getPartRect(c, part), point.x, point.y);
    };
    const bool markersShown = showsSelectionMarkers();
    using enum VxPlayerPart;
    const VxRectangle thumb = getPartRect(c, Thumb);
    // The part of the thumb's rectangle that the drawn knob covers: 8 wide, 11 high and 7 below
    // the top of the strip.
    const VxRectangle grip = VxUtilMakeRect(thumb.x, c.y + 7, 8, 11);
    // When the thumb and a marker lie on each other, a point on the knob takes the thumb and a
    // point above or below it takes the marker. Without this the thumb, which comes first in the
    // list below, would hide the marker.
    for (const VxPlayerPart marker : {SelectionStart, SelectionEnd})
        if (markersShown && inside(Thumb) && inside(marker))
            return VxUtilRectContainsPoint(grip, point.x, point.y) ? Thumb : marker;
    // The first match wins, so parts that lie on others come before them: the thumb and the
    // markers before the track, the volume knob before its well, and the well before the area
    // round it.
    for (const VxPlayerPart part : {PlayButton, VolumeButton, StepBack, StepForward, Thumb, SelectionStart,
                                    SelectionEnd, Track, VolumeKnob, VolumeTrack, VolumeArea}) {
        if ((part == SelectionStart || part == SelectionEnd) && !markersShown)
            continue;
        // The volume parts lie above the strip, over the movie, so they answer just while the
        // volume is shown.
        if ((part == VolumeKnob || part == VolumeTrack || part == VolumeArea) &&
            !(m_transient & VxPlayerTransient::VolumeShown))
            continue;
        if (inside(part))
            return part;
    }
    return None;
}

uint32_t VxPlayer::timeAtX(int32_t x) const
{
    const Track track = trackOf(getControllerRect());
    if (!track.exists())
        return 0;
    // Points off either end are drawn in to it, so that dragging past the track gives the first or
    // the last time. Halfway along, 108 of 216 units, a duration of 2160 gives 1080. Without a
    // duration the result is 0.
    const int64_t offset = std::clamp<int64_t>(x - track.left, 0, track.width);
    return static_cast<uint32_t>(static_cast<uint64_t>(offset) * getDuration() / static_cast<uint64_t>(track.width));
}

// Drawing

void VxPlayer::draw(VxDrawingContext& context, const VxRectangle&, bool isolated, bool sprite)
{
    // An isolated drawing has no layer of its own, so context.end below is skipped for it too; the
    // two must stay paired.
    if (!isolated && !beginLayer(context, sprite, m_rect))
        return;
    if (Vxlook == VxLook::Motif && getState(VxObjectState::KeyboardFocus) && !getExtraFlag(VxExtraFlags::NoFocusBorder))
        drawFocusBorder(context, m_rect);

    // Frames are always the engine's to draw: the platform player keeps the newest one.
    VxPlatformPlayerFrame frame;
    // A successful lock has to be matched by the unlock below. The frame's pixels are borrowed
    // from the platform player in between.
    if (hasMovie() && VxPlatformLockPlayerBitmap(m_platformPlayer, frame)) {
        const VxRectangle movie = getMovieArea();
        const VxGRaster raster{VxGRasterFormat::Premultiplied, frame.width, frame.height, frame.stride,
                               const_cast<uint32_t*>(frame.pixels)};
        VxGOwnedImage image;
        // For a printer the pixels are copied, so the image does not depend on the locked frame.
        // Elsewhere the image refers to the frame itself, which saves a copy for every frame
        // drawn.
        const bool made = context.getType() == VxDrawingContextType::Printer
                              ? VxGImageCreateWithRaster(raster, image)
                              : VxGImageCreateWithRasterNoCopy(raster, image);
        // An empty movie area is left out, since the scales below divide by its width and height.
        if (made && !movie.isEmpty()) {
            VxImageDescriptor descriptor;
            descriptor.image = image;
            descriptor.filter = VxGImageFilter::Medium;
            // Frame pixels for each unit on the card: a frame 640 wide in an area 320 wide gives
            // 2.
            descriptor.xScale = static_cast<float>(frame.width) / movie.width;
            descriptor.yScale = static_cast<float>(frame.height) / movie.height;
            context.drawImage(descriptor, VxUtilMakeRect(0, 0, movie.width, movie.height), {movie.x, movie.y});
        }
        // The image may still point into the frame, so it is let go before the frame is unlocked.
        image.reset();
        VxPlatformUnlockPlayerBitmap(m_platformPlayer, frame);
    }
    // The strip is painted over the movie, and the border comes last, on top of both.
    if (getFlag(VxPlayerFlags::ShowController))
        drawController(context);
    if (getFlag(VxObjectFlags::ShowBorder)) {
        if (getFlag(VxObjectFlags::ThreeD))
            draw3DBorder(context, m_rect, VxBevelStyle::Sunken, appearance().borderWidth);
        else
            drawBorder(context, m_rect, appearance().borderWidth);
    }
    if (!isolated)
        context.end();
}

void VxPlayer::drawController(VxDrawingContext& context)
{
    const VxRectangle c = getControllerRect();
    context.save();
    context.clipToRect(VxUtilMakeRect(c.x - 1, c.y - 1, c.width + 1, kVxControllerHeight + 1));
    VxGContextRef graphics = nullptr;
    // The clip and the save above have taken effect by now, so this exit has to restore the
    // context as well.
    if (!context.lockGraphicsContext(graphics)) {
        context.restore();
        return;
    }
    VxGContextSave(graphics);
    VxGContextSetShouldAntialias(graphics, true);
    paintController(graphics, c);
    VxGContextRestore(graphics);
    context.unlockGraphicsContext(graphics);
    context.restore();
}

// Back to front: the strip, its buttons, the track and its bands, the selection's markers and the thumb.
void VxPlayer::paintController(VxGContextRef graphics, const VxRectangle& c)
{
    // The player's own colour for the slot if it has one, and otherwise the given default.
    const auto slotColor = [&](VxColorSlot slot, const VxColor& fallback) {
        const VxNamedColor* own = appearance().paints.color(slot);
        return rgbOf(own ? own->color : fallback);
    };
    const StripColors colors{.foreground = slotColor(VxColorSlot::Foreground, Vxselectionhandlecolor.color),
                             .background = slotColor(VxColorSlot::Background, kVxWhite),
                             .hilite = slotColor(VxColorSlot::Hilite, Vxhilitecolor.color)};
    VxGContextAddRectangle(graphics, toFloat(c));
    fillGrey(graphics, kStripGrey);
    drawVolumeButton(graphics, {float(c.x), float(c.y)}, getLoudness(),
                     (m_transient & VxPlayerTransient::VolumeShown) != 0, colors);
    drawPlayButton(graphics, {float(c.x + 26), float(c.y)}, isPaused(), colors.background);

    const Track track = trackOf(c);
    // A narrow strip has no track to mark, even when there is a selection.
    const bool markersShown = showsSelectionMarkers() && track.exists();
    if (track.exists())
        drawTrackWell(graphics, track, float(c.y), getPartRect(c, VxPlayerPart::LoadedBand));
    if (markersShown) {
        const VxRectangle band = getPartRect(c, VxPlayerPart::SelectionBand);
        VxGContextAddRectangle(graphics, {float(band.x), float(c.y + 11), float(band.width), 3});
        fillWith(graphics, colors.foreground);
    }
    drawStepButton(graphics, getPartRect(c, VxPlayerPart::StepForward), true,
                   (m_transient & VxPlayerTransient::StepForwardPressed) != 0, colors);
    drawStepButton(graphics, getPartRect(c, VxPlayerPart::StepBack), false,
                   (m_transient & VxPlayerTransient::StepBackPressed) != 0, colors);
    if (track.exists()) {
        // Painted after the selection band: what has been played covers it in the hilite, and the
        // rest of the selection stays in the foreground colour.
        const VxRectangle played = getPartRect(c, VxPlayerPart::PlayedBand);
        addRounded(graphics, played.x - 1, c.y + 11, played.width, 3, 30);
        fillWith(graphics, colors.hilite);
    }
    if (markersShown)
        for (const VxPlayerPart part : {VxPlayerPart::SelectionStart, VxPlayerPart::SelectionEnd})
            drawSelectionMarker(graphics, getPartRect(c, part), colors.background);
    if (m_platformPlayer && track.exists()) {
        const VxRectangle thumb = getPartRect(c, VxPlayerPart::Thumb);
        // The centre is 4 from the left of the thumb's rectangle and 12.5 below the top of the
        // strip, the middle of the grip that hitTest uses. Move the two together.
        VxPlayerFillKnob(graphics, {thumb.x + 4.0f, c.y + 7 + 5.5f}, {9.6f / 2, 8.8f / 2});
    }
}

// The mouse

bool VxPlayer::mouseDown(uint16_t button)
{
    // A second button pressed while one is down is ignored, and so is a press on a disabled
    // player.
    if (getState(VxObjectState::MousePressed) || isDisabled())
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    // The messages sent below run scripts, which may delete the player. The handle then tests
    // false, so it is checked before each further use of the player.
    const VxObjectHandle self = this;
    setState(VxObjectState::MousePressed, true);
    if (!getState(VxObjectState::KeyboardFocus) && getFlag(VxObjectFlags::TraversalOn))
        if (VxCard* card = getCard())
            card->setKeyboardFocus(*this);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    switch (getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse) {
    case VxTool::Browse:
        // The strip acts before the script hears of the press, so a handler of the message finds
        // the new time or play state.
        if (Vxmodifierstate & VxModifiers::Shift)
            pressControllerWithShift(m_mousePosition.x, m_mousePosition.y);
        else
            pressController(m_mousePosition.x, m_mousePosition.y);
        if (self)
            sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
        // The timer belongs to the press: mouseUp cancels it under the same name.
        if (self)
            Vxscreen->addTimer(*this, VxNames::Internal, Vxblinkrate);
        return true;
    case VxTool::Help: return true;
    case VxTool::Pointer:
    case VxTool::Player:
        editModeMouseDown(true);
        // The movie is paused while the player is being edited.
        if (self)
            std::ignore = playPause(true);
        return true;
    default: return false;
    }
}

bool VxPlayer::mouseUp(uint16_t button, bool releasedOutside)
{
    // Answers just the release of a press that mouseDown accepted and marked.
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    if (getState(VxControlState::Grabbed))
        return VxControl::mouseUp(button, releasedOutside);
    // A release counts as mouseUp when it falls within the player, and as mouseRelease otherwise.
    const bool inside = !releasedOutside && VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    const VxNameRef release = inside ? VxNames::MouseUp : VxNames::MouseRelease;
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(release, {button});
        return true;
    }
    const VxObjectHandle self = this;
    switch (getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse) {
    case VxTool::Browse:
        // The message goes out first. If its handler deletes the player, neither the timer nor the
        // strip may be touched any more.
        sendMessageWithNumbers(release, {VxMouseButton::Left});
        if (self) {
            Vxscreen->cancelMessageObject(*this, VxNames::Internal);
            releaseController();
        }
        return true;
    case VxTool::Help: sendHelp(); return true;
    case VxTool::Pointer:
    case VxTool::Player: endEditGesture(true, releasedOutside); return true;
    default: return false;
    }
}

bool VxPlayer::doubleDown(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    // Away from the strip, or with the pointer tool, a double click is the control's own affair.
    // On the strip the second press counts as another plain press, so that quick clicks on a step
    // button each take a step.
    if (!getFlag(VxPlayerFlags::ShowController) || tool == VxTool::Pointer ||
        hitTest(m_mousePosition) == VxPlayerPart::None)
        return VxControl::doubleDown(button);
    if (button == VxMouseButton::Left && tool == VxTool::Browse) {
        if (Vxmodifierstate & VxModifiers::Shift)
            pressControllerWithShift(m_mousePosition.x, m_mousePosition.y);
        else
            pressController(m_mousePosition.x, m_mousePosition.y);
    }
    return true;
}

bool VxPlayer::doubleUp(uint16_t button)
{
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    if (!getFlag(VxPlayerFlags::ShowController) || tool == VxTool::Pointer ||
        hitTest(m_mousePosition) == VxPlayerPart::None)
        return VxControl::doubleUp(button);
    // Ends the press that doubleDown began on the strip.
    if (button == VxMouseButton::Left && tool == VxTool::Browse)
        releaseController();
    return true;
}

bool VxPlayer::mouseMove(int16_t x, int16_t y)
{
    const VxStack* stack = getStack();
    // An invisible player ignores the mouse unless invisible objects are being shown. A disabled
    // one ignores it under the Browse tool but can still be edited with the others.
    if ((!getFlag(VxObjectFlags::Visible) && !showsInvisibleObjects()) ||
        (isDisabled() && stack && stack->getEffectiveTool(*this) == VxTool::Browse))
        return false;
    if (!VxControl::mouseMove(x, y))
        return false;
    if (getState(VxObjectState::MousePressed))
        trackController(x, y);
    return true;
}

void VxPlayer::mouseLeave()
{
    if (VxStack* stack = getStack())
        stack->resetCursor(false);
    VxControl::mouseLeave();
}

void VxPlayer::pressController(int16_t x, int16_t y)
{
    if (!getFlag(VxPlayerFlags::ShowController))
        return;
    // A press begins inside its part; trackController keeps the bit up to date and stepRepeat
    // reads it.
    setTransientFlag(VxPlayerTransient::InPressedPart, true);
    const VxRectangle c = getControllerRect();
    const VxPlayerPart part = hitTest(VxPoint{x, y});
    using enum VxPlayerPart;
    switch (part) {
    case VolumeButton:
        // Each click on the button shows or hides the volume. The popup is asked for just when it
        // has been switched on.
        setTransientFlag(VxPlayerTransient::VolumeShown, !(m_transient & VxPlayerTransient::VolumeShown));
        if (m_transient & VxPlayerTransient::VolumeShown)
            VxPlayerPopup::get(VxPlayerPopup::Kind::Volume).showFor(*this);
        layerRedrawAll();
        break;
    case VolumeArea:
    case VolumeTrack:
        if (m_transient & VxPlayerTransient::VolumeShown) {
            // The loudness is the height above the well's bottom, which lies 10 above the strip:
            // 29 units up the 58 give 29 * 100 / 58 = 50. Points beyond the ends give 0 or 100.
            storeLoudness(static_cast<uint16_t>(std::clamp((c.y - 10 - y) * 100 / kVolumeTrackHeight, 0, 100)));
            applyLoudness();
            layerRedrawAll();
        }
        break;
    // The press just picks up the knob; the moves that follow change the loudness in
    // trackController.
    case VolumeKnob: m_trackedPart = part; break;
    case PlayButton: togglePlaying(); break;
    case StepBack:
    case StepForward: {
        const bool backwards = part == StepBack;
        // With Command the movie plays in the button's direction. The break leaves m_trackedPart
        // unset, so letting go of the button does not stop it.
        if (!VxStringIsEmpty(m_fileName) && (Vxmodifierstate & VxModifiers::Command)) {
            if (m_platformPlayer) {
                const double rate = backwards ? -1.0 : 1.0;
                VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Rate,
                                            VxPlatformPropertyType::Double, &rate);
            }
            break;
        }
        // With Option the movie jumps to its start or its end and no step is taken.
        if (!VxStringIsEmpty(m_fileName) && (Vxmodifierstate & VxModifiers::Option)) {
            setMovieTime(backwards ? 0 : getDuration(), true);
            break;
        }
        setTransientFlag(backwards ? VxPlayerTransient::StepBackPressed : VxPlayerTransient::StepForwardPressed, true);
        // Read before the step and the pause below, which may change it. releaseController uses
        // the stored bit, so a playing movie goes on after the button is let go and a paused one
        // stays paused.
        const bool wasPaused = getState(VxPlayerState::Paused);
        setTransientFlag(VxPlayerTransient::WasPaused, wasPaused);
        if (backwards)
            stepBackward();
        else
            stepForward();
        if (!wasPaused)
            std::ignore = playPause(true);
        m_trackedPart = part;
        layerRedrawRect(getPartRect(c, part));
        break;
    }
    case Thumb:
    case SelectionStart:
    case SelectionEnd: m_trackedPart = part; break;
    case Track: {
        // Equal ends count as no selection, so a plain click on the track drops the one there was.
        // setSelection passes that on before the time changes.
        m_endTime = m_startTime;
        setSelection(true);
        // No track, no time to go to.
        if (!trackOf(c).exists())
            break;
        uint32_t time = timeAtX(x);
        if (!getState(VxPlayerState::Paused) && time < m_startTime && getFlag(VxPlayerFlags::PlaySelection))
            time = m_startTime;
        setMovieTime(time, true);
        layerRedrawAll();
        break;
    }
    default: break;
    }
}

void VxPlayer::pressControllerWithShift(int16_t x, int16_t y)
{
    if (!getFlag(VxPlayerFlags::ShowController))
        return;
    const VxPlayerPart part = hitTest(VxPoint{x, y});
    const bool showsSelection = getFlag(VxPlayerFlags::ShowSelection);
    using enum VxPlayerPart;
    // This comes before the test for ShowSelection: the rate popup is offered whether or not
    // selections are shown.
    if (part == StepBack || part == StepForward) {
        VxPlayerPopup::get(VxPlayerPopup::Kind::Rate).showFor(*this);
        layerRedrawAll();
        return;
    }
    // With selections not shown, Shift makes no difference on the play button, the thumb and the
    // track, and the other parts do nothing.
    if (!showsSelection) {
        if (part == PlayButton || part == Thumb || part == Track)
            pressController(x, y);
        return;
    }
    if (part == PlayButton) {
        playSelection();
        return;
    }
    if (part != Thumb && part != Track)
        return;
    const uint32_t time = timeAtX(x);
    const uint32_t now = getMovieTime();
    const bool noSelection = m_startTime == kVxNoMovieTime || m_endTime == kVxNoMovieTime || m_startTime == m_endTime;
    // A new selection grows from the current time: both ends start there, and the click then moves
    // one of them. At time 1000 a click at 1500 selects 1000 to 1500, and one at 500 selects 500
    // to 1000.
    if (noSelection)
        m_startTime = m_endTime = now;
    if (part == Track) {
        // The end nearer to the click moves: in a selection from 1000 to 3000 a click at 1800
        // moves the start and one at 2500 moves the end. The sum is made in 64 bits, since two
        // 32-bit times could overflow. The moved end stays tracked, so the drag can go on with it.
        if (time <= (uint64_t{m_startTime} + m_endTime) / 2) {
            m_startTime = time;
            m_trackedPart = SelectionStart;
        } else {
            m_endTime = time;
            m_trackedPart = SelectionEnd;
        }
    } else {
        // A press on the thumb changes no time yet. It picks the end to be dragged, the start from
        // the thumb's left part and the end from the rest.
        const VxRectangle thumb = getPartRect(getControllerRect(), Thumb);
        m_trackedPart = x < thumb.x + 6 ? SelectionStart : SelectionEnd;
    }
    // Without a file there is no movie to give the selection to; the times are kept in the
    // members.
    if (!VxStringIsEmpty(m_fileName))
        setSelection(true);
    redrawController();
}

void VxPlayer::trackController(int16_t x, int16_t y)
{
    const VxRectangle c = getControllerRect();
    const uint32_t duration = getDuration();
    using enum VxPlayerPart;
    // Follows the part that the press stored in m_trackedPart. Each move takes effect at once, so
    // little is left to do on release.
    switch (m_trackedPart) {
    case VolumeKnob:
        storeLoudness(static_cast<uint16_t>(std::clamp((c.y - 10 - y) * 100 / kVolumeTrackHeight, 0, 100)));
        applyLoudness();
        layerRedrawAll();
        break;
    case StepBack:
    case StepForward:
        // The movie scans just while the mouse is over the button that was pressed, and stepRepeat
        // learns that from this bit.
        setTransientFlag(VxPlayerTransient::InPressedPart,
                         VxUtilRectContainsPoint(getPartRect(c, m_trackedPart), x, y));
        break;
    case Thumb:
        setMovieTime(timeAtX(x), true);
        layerRedrawAll();
        break;
    case SelectionStart: {
        // The start cannot be dragged past the end: with the end at 2000, a point at 2600 gives
        // 2000. The result is then held to the duration.
        uint32_t time = std::min(timeAtX(x), m_endTime);
        m_startTime = time != 0 ? std::min(time, duration) : time;
        setSelection(true);
        break;
    }
    case SelectionEnd: {
        // The mirror image of the start: the end stops at the start on the left and at the
        // duration on the right.
        uint32_t time = std::max(timeAtX(x), m_startTime);
        m_endTime = time != 0 ? std::min(time, duration) : time;
        setSelection(true);
        break;
    }
    default: break;
    }
}

void VxPlayer::releaseController()
{
    using enum VxPlayerPart;
    switch (m_trackedPart) {
    case SelectionStart:
    case SelectionEnd:
        // Passes on the final selection and notifies once more, now that the drag is over.
        setSelection(true);
        redrawController();
        break;
    case StepBack:
    case StepForward:
        setTransientFlag(m_trackedPart == StepBack ? VxPlayerTransient::StepBackPressed
                                                   : VxPlayerTransient::StepForwardPressed,
                         false);
        // A paused player stays paused, and a playing one plays on.
        std::ignore = playPause((m_transient & VxPlayerTransient::WasPaused) != 0);
        layerRedrawAll();
        break;
    // The thumb and the volume knob need nothing here, since trackController has already applied
    // their last position.
    default: break;
    }
    // Moves after this change nothing, and stepRepeat stops scanning, until another press picks a
    // part.
    m_trackedPart = None;
}

// While a step button is held the movie scans, and stops scanning when the mouse leaves the button.
void VxPlayer::stepRepeat()
{
    if ((m_trackedPart != VxPlayerPart::StepBack && m_trackedPart != VxPlayerPart::StepForward) ||
        VxStringIsEmpty(m_fileName) || !m_platformPlayer)
        return;
    const double speed = m_trackedPart == VxPlayerPart::StepBack ? -2.0 : 2.0;
    // Outside the button the rate is 0, so the movie holds still but the press goes on: moving
    // back onto the button scans again, at twice the normal speed in its direction.
    const double rate = (m_transient & VxPlayerTransient::InPressedPart) ? speed : 0.0;
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Rate, VxPlatformPropertyType::Double,
                                &rate);
}

void VxPlayer::closePopups()
{
    VxPlayerPopup::closeFor(*this);
}
