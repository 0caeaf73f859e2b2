/*
 * Places and opens the two popups, turns mouse positions into a loudness or a play rate, and draws
 * the result. showFor has to come first: it stores the player in m_owner and the popup's size in
 * m_area, which the mouse and drawing code read. A press goes through hitTest, then either starts
 * a drag, remembered in m_tracked, or goes straight to setFrom, which changes the player. The
 * knob's position is not stored: getKnobRect works it out from the player each time, so hit
 * testing and drawing agree.
 */
#include "engine/media/player_popups.h"

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/services.h"
#include "engine/drawing/context.h"
#include "engine/media/player.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "foundation/numeric.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr VxRectangle kVolumeSize{0, 0, 26, 80};
constexpr VxRectangle kRateSize{0, 0, 52, 26};
constexpr double kFastestRate = 3;

// The parts, by the codes that tracking uses.
constexpr int32_t kVolumeBody = 2, kVolumeTrack = 3, kVolumeKnob = 4;
constexpr int32_t kRateTrack = 5, kRateBody = 6, kRateKnob = 7;

std::unique_ptr<VxPlayerPopup> volumePopup;
std::unique_ptr<VxPlayerPopup> ratePopup;

// Each popup leaves the dispatcher while it still exists, and is destroyed only then. The
// dispatcher may already be gone, hence the test. reset() leaves the pointer null, which get()
// reads as not yet made.
const VxShutdownStep dropPopups{VxShutdownStage::Objects, [] {
                                    for (std::unique_ptr<VxPlayerPopup>* popup : {&volumePopup, &ratePopup}) {
                                        if (*popup && Vxdispatcher)
                                            Vxdispatcher->removePopupStack(**popup);
                                        popup->reset();
                                    }
                                }};

struct Metrics {
    int32_t margin, length, half;
};

// The volume track is centred across the popup; the rate track keeps an even half width.
Metrics metricsOf(const VxRectangle& area)
{
    // The 5 is the thickness of the volume track. At 26 by 80 the margin is 10 and the length 60,
    // so the track runs from y 10 to y 70. For the rate popup the same sums give a negative
    // length, so only half is of use there: 52 wide gives 21.
    const int32_t margin = (area.width - 5) / 2;
    return {margin, area.height - 2 * margin, ((area.width - 10) & ~1) / 2};
}

void fillGrey(VxGContextRef graphics, float grey)
{
    VxGContextSetFillRGBAColor(graphics, grey, grey, grey, 1);
    VxGContextFill(graphics);
}

} // namespace

VxPlayerPopup& VxPlayerPopup::get(Kind kind)
{
    std::unique_ptr<VxPlayerPopup>& popup = kind == Kind::Volume ? volumePopup : ratePopup;
    if (!popup) {
        popup = std::make_unique<VxPlayerPopup>(kind);
        Vxdispatcher->addPopupStack(*popup);
    }
    return *popup;
}

void VxPlayerPopup::closeFor(const VxPlayer& player)
{
    for (const std::unique_ptr<VxPlayerPopup>* popup : {&volumePopup, &ratePopup})
        if (*popup && (*popup)->isOpen() && (*popup)->getOwner() == &player)
            (*popup)->close();
}

VxPlayerPopup::VxPlayerPopup(Kind kind) : m_kind(kind), m_tracked(kind == Kind::Rate ? kNeverReleased : 0)
{
    setNameFromCString(kind == Kind::Volume ? "Player Volume" : "Player Rate");
    allowMessages(false);
    auto card = std::make_unique<VxCard>(*Vxtemplatecard);
    card->allowMessages(false);
    appendCard(std::move(card));
    // This sets the owner kept by the base class. The player is held apart from it, in this
    // class's own m_owner.
    setOwner(Vxdispatcher);
}

VxPlayerPopup::~VxPlayerPopup()
{
    // Done here and not left to the base destructor, where virtual calls no longer reach this
    // class's overrides.
    closeCompletely();
}

VxPlayer* VxPlayerPopup::getOwner() const
{
    // The cast holds because showFor, the one place that sets m_owner, takes a VxPlayer. Callers
    // must allow for null.
    return static_cast<VxPlayer*>(m_owner.get());
}

void VxPlayerPopup::showFor(VxPlayer& owner)
{
    VxStack* stack = owner.getStack();
    if (stack == nullptr || stack->getWindow() == nullptr)
        return;
    const VxRectangle strip = owner.getControllerRect();
    // The volume popup stands above the strip with one pixel between them: a strip at y 300 puts
    // it at 219 to 299. The rate popup lies over the strip's right end.
    const VxRectangle place =
        m_kind == Kind::Volume
            ? VxUtilMakeRect(strip.x, strip.y - kVolumeSize.height - 1, kVolumeSize.width, kVolumeSize.height)
            : VxUtilMakeRect(strip.x + strip.width - 52, strip.y, kRateSize.width, kRateSize.height);
    const VxRectangle mapped = stack->stackToWindowRect(place);
    // The popup takes the mouse, and the release of the press that opened it: for the player that press is over, or
    // it would ignore every press after it.
    owner.setState(VxObjectState::MousePressed, false);
    if (VxCard* card = owner.getCard())
        card->focus().mousePressed = false;
    m_owner = &owner;
    // Kept at the origin, since mouse points and drawing use the popup's own coordinates. The size
    // is the mapped one, so the geometry follows whatever stackToWindowRect returns.
    m_area = VxUtilMakeRect(0, 0, mapped.width, mapped.height);
    windowSettings().minWidth = windowSettings().minHeight = 1;
    setRect(VxUtilMakeRect(0, 0, m_area.width, m_area.height));
    Vxdispatcher->setActiveMenu(*this);
    // Placed as given, not at the mouse.
    openWindow(VxUtilRectOffset(mapped, stack->getRect().x, stack->getRect().y), VxStackMode::Popup, stack,
               VxPlacement::LeftOf);
}

void VxPlayerPopup::close()
{
    VxStack::close();
    Vxdispatcher->clearActiveMenu();
    if (VxPlayer* owner = getOwner(); owner && (owner->getTransientFlags() & VxPlayerTransient::VolumeShown)) {
        owner->setTransientFlag(VxPlayerTransient::VolumeShown, false);
        owner->layerRedrawAll();
    }
}

// A click elsewhere closes the popup, as it closes a menu.
void VxPlayerPopup::closeMenu(bool, bool)
{
    if (isOpen())
        close();
}

// Geometry

uint16_t VxPlayerPopup::loudnessAt(int32_t y) const
{
    const Metrics metrics = metricsOf(m_area.isEmpty() ? kVolumeSize : m_area);
    if (metrics.length <= 0)
        return 0;
    // Multiplied before dividing, or whole-number division would lose the percentage. With margin
    // 10 and length 60, y 10 gives 100, y 40 gives 50 and y 70 gives 0. The clamp covers drags
    // past either end.
    return static_cast<uint16_t>(std::clamp((metrics.length - y + metrics.margin) * 100 / metrics.length, 0, 100));
}

double VxPlayerPopup::rateAt(int32_t x) const
{
    const Metrics metrics = metricsOf(m_area.isEmpty() ? kRateSize : m_area);
    if (metrics.half == 0)
        return 0;
    // Zero lies at the middle and full speed at half a track to each side. With half 21, x 26
    // gives 0, x 47 gives 3 and x 5 gives -3.
    const float rate = static_cast<float>(x - metrics.half - 5) * 3 / static_cast<float>(metrics.half);
    return std::clamp<double>(rate, -kFastestRate, kFastestRate);
}

VxRectangle VxPlayerPopup::getKnobRect() const
{
    const VxRectangle area = m_area.isEmpty() ? (m_kind == Kind::Volume ? kVolumeSize : kRateSize) : m_area;
    const Metrics metrics = metricsOf(area);
    const VxPlayer* owner = getOwner();
    if (m_kind == Kind::Volume) {
        const int32_t loudness = owner ? const_cast<VxPlayer*>(owner)->getLoudness() : 100;
        const int32_t side = area.width / 2;
        // The knob travels the track's length less its own height, so it stays within the track.
        // At 26 by 80 it is 13 high, with its top at 57 for loudness 0, at 34 for 50 and at 10 for
        // 100.
        return VxUtilMakeRect(
            area.width / 4, area.height - metrics.margin - side - (metrics.length - side) * loudness / 100, side, side);
    }
    // Clamped because SetPlayRate accepts any finite rate, and a faster one would put the knob
    // outside the popup.
    const double rate = std::clamp(owner ? owner->getPlayRate() : 0.0, -kFastestRate, kFastestRate);
    // The knob's track is laid out in whole pixels.
    const int32_t eighth = area.height / 8;
    const int32_t quarter = area.height / 4;
    // At 52 by 26 this comes to 20 + 6 * rate: 20 when stopped, 26 at normal speed, 38 at rate 3
    // and 2 at rate -3.
    const float left =
        static_cast<float>(rate) * static_cast<float>(metrics.half - eighth) / 3 + 5 + metrics.half - quarter;
    return VxUtilMakeRect(static_cast<int32_t>(left), area.height / 4, area.height / 2, area.height / 2);
}

int32_t VxPlayerPopup::hitTest(VxPoint point) const
{
    const Metrics metrics = metricsOf(m_area);
    const auto inside = [&](const VxRectangle& rect) { return VxUtilRectContainsPoint(rect, point.x, point.y); };
    if (m_kind == Kind::Volume) {
        // The knob is tested first because it overlaps the track and the body.
        if (inside(getKnobRect()))
            return kVolumeKnob;
        if (inside(VxUtilMakeRect(metrics.margin, metrics.margin, 5, metrics.length)))
            return kVolumeTrack;
        return inside(m_area) ? kVolumeBody : 0;
    }
    if (inside(getKnobRect()))
        return kRateKnob;
    if (inside(VxUtilMakeRect(5, 10, m_area.width - 10, m_area.height - 20)))
        return kRateTrack;
    return inside(m_area) ? kRateBody : 0;
}

// The mouse

void VxPlayerPopup::setFrom(VxPoint point)
{
    VxPlayer* owner = getOwner();
    if (owner == nullptr)
        return;
    // Keeps the player alive through the calls below, which use it again after its loudness or
    // rate has been applied.
    const VxObjectPin pin(*owner);
    if (m_kind == Kind::Volume) {
        owner->storeLoudness(loudnessAt(point.y));
        owner->applyLoudness();
    } else {
        owner->setPlayRate(rateAt(point.x));
        owner->applyPlayRate();
    }
    owner->layerRedrawAll();
    redrawAll();
}

bool VxPlayerPopup::mouseMove(int16_t x, int16_t y)
{
    // Stored because mouseDown is given no position and reads it from here.
    Vxmousex = x;
    Vxmousey = y;
    if (m_tracked == kVolumeKnob || m_tracked == kRateKnob)
        setFrom(VxUtilMakePoint(x, y));
    return true;
}

bool VxPlayerPopup::mouseDown(uint16_t)
{
    const VxPoint mouse = VxUtilMakePoint(Vxmousex, Vxmousey);
    const int32_t part = hitTest(mouse);
    // A press on the knob only starts a drag, so the value stays put until the mouse moves. A
    // press anywhere else in the popup sets the value at once and starts no drag.
    if (part == kVolumeKnob || part == kRateKnob)
        m_tracked = part;
    else if (part != 0)
        setFrom(mouse);
    return true;
}

bool VxPlayerPopup::mouseUp(uint16_t, bool)
{
    // The first release after the popup was made is that of the click that opened it.
    if (m_kind == Kind::Rate && m_tracked != kNeverReleased)
        if (VxPlayer* owner = getOwner())
            owner->timer(VxNames::PlayRateChanged, {});
    m_tracked = 0;
    return true;
}

// Drawing

void VxPlayerPopup::render(VxDrawingContext& context, const VxRectangle&)
{
    VxGContextRef graphics = nullptr;
    // isOpen is tested first, so a closed popup returns without taking a lock that it would then
    // have to release.
    if (!isOpen() || !context.lockGraphicsContext(graphics))
        return;
    VxGContextSave(graphics);
    VxGContextSetShouldAntialias(graphics, true);
    const VxPlayer* owner = getOwner();
    const VxColor hiliteColor = owner ? owner->getHiliteColor() : VxColorFromComponents(0, 0, 0x8080);
    const auto fillHilite = [&] {
        VxGContextSetFillRGBAColor(graphics, hiliteColor.red / 65535.0f, hiliteColor.green / 65535.0f,
                                   hiliteColor.blue / 65535.0f, 1);
        VxGContextFill(graphics);
    };
    const Metrics metrics = metricsOf(m_area);
    const VxRectangle knob = getKnobRect();
    const float w = m_area.width, h = m_area.height;
    // The background path, painted by the first fill of either branch: dark grey for volume, the
    // hilite colour for rate.
    VxGContextAddRectangle(graphics, {0, 0, w, h});
    if (m_kind == Kind::Volume) {
        fillGrey(graphics, 34 / 255.0f);
        VxPlayerFillWell(graphics, {float(metrics.margin), float(metrics.margin), 5, float(metrics.length)}, 30);
        VxGContextAddRoundedRectangle(
            graphics, {float(metrics.margin + 3), float(metrics.margin + 1), 2, float(std::max(metrics.length - 2, 0))},
            {1, 1});
        fillGrey(graphics, 0.2190f);
        // The level starts 2 below the knob's top and ends 2 above the track's end whatever the
        // loudness: with the knob at y 10 it is 56 high and ends at 68.
        const float levelHeight = std::max(0, metrics.margin + metrics.length - 4 - knob.y);
        VxGContextAddRoundedRectangle(graphics, {float(metrics.margin + 1), float(knob.y + 2), 3, levelHeight},
                                      {1.5f, 1.5f});
        fillHilite();
        VxPlayerFillKnob(graphics, {w / 4 + 6.5f, knob.y + 6.5f}, {4.55f, 4.55f});
    } else {
        fillHilite();
        VxPlayerFillWell(graphics, {5, 10, w - 10, h - 20}, 30);
        VxGContextAddRoundedRectangle(graphics, {6, h - 12, w - 12, 2}, {1, 1});
        fillGrey(graphics, 0.2190f);
        VxPlayerFillKnob(graphics, {knob.x + 6.5f, h / 4 + 6.5f}, {4.55f, 4.55f});
    }
    VxGContextRestore(graphics);
    context.unlockGraphicsContext(graphics);
}
