// The platform window of a stack: making it from the stack's mode and decorations, and keeping the two in step.
// Without a user interface there is none.

#include "platform/windows/platform_window.h"

#include "engine/controls/image/image.h"
#include "engine/controls/image/image_cursors.h"
#include "engine/drawing/redraw.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/platform_surface.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "platform/input/backend_link.h"
#include "platform/native_layer.h"

namespace {

using Style = VxPlatformWindowStyle;

constexpr uint16_t kFrameDecorations = VxDecorations::Title | VxDecorations::Menu | VxDecorations::Minimize |
                                       VxDecorations::Maximize | VxDecorations::Close;

// While it is set, it draws in place of the stack.
std::pair<const VxStack*, const VxStack::WindowPainter*> substitutePainter;

Style styleOf(VxStackMode mode)
{
    using enum VxStackMode;
    if (mode == Palette || mode == Drawer)
        return Style::Palette;
    if (mode == Modal || mode == Sheet)
        return Style::Dialog;
    if (mode >= Pulldown && mode <= ComboBox)
        return Style::Popup;
    return mode == Tooltip ? Style::Tooltip : Style::Document;
}

// All that a window of the style can have.
uint16_t decorationsAllowedIn(Style style)
{
    switch (style) {
    case Style::Document: return kFrameDecorations;
    case Style::Palette:
    case Style::Utility: return kFrameDecorations & ~VxDecorations::Minimize;
    case Style::Dialog: return VxDecorations::Title | VxDecorations::Menu;
    default: return 0;
    }
}

VxWindowTraits traitsOf(const VxStack& stack, bool hasShape)
{
    const bool isCustom = stack.getFlag(VxStackFlags::CustomDecorations);
    const uint16_t custom = stack.windowSettings().decorations;
    const Style style = isCustom && (custom & VxDecorations::System) ? Style::Utility : styleOf(stack.getWindowMode());
    const uint16_t usual = kFrameDecorations & ~(style == Style::Document ? 0 : VxDecorations::Maximize);
    const uint16_t wanted = isCustom ? custom : usual;
    const uint16_t allowed = hasShape ? 0 : decorationsAllowedIn(style);
    const auto has = [&](uint16_t decoration) { return (wanted & allowed & decoration) != 0; };
    return {.style = style,
            .hasTitleBar = has(VxDecorations::Title),
            .hasCloseBox = has(VxDecorations::Close),
            .hasCollapseBox = has(VxDecorations::Minimize),
            .hasZoomBox = has(VxDecorations::Maximize),
            .hasSizeBox = stack.getFlag(VxStackFlags::Resizable) && (wanted & kFrameDecorations) != 0 && allowed != 0,
            .isOpaque = stack.isWindowOpaque()};
}

} // namespace

void VxStack::realizeWindow()
{
    loadExternals();
    if (!Vxbackend)
        return;
    updateWindowShape();
    const VxWindowTraits traits = traitsOf(*this, m_windowShape != nullptr);
    VxNoteMessagePathChange();
    m_window = VxPlatformCreateWindow(traits).take();
    surfaceChanged();
    recomputeView();
    m_window->setContentRect(m_view.window);
    m_window->setMask(m_windowShape);
    m_window->setHidesOnDeactivate(traits.style == Style::Palette && Vxhidepalettes);
    syncWindowOpacity();
    syncIgnoreMouseEvents();
    resetCursor(true);
}

bool VxStack::realizingWindowChangesNothing() const
{
    return !Vxbackend && (m_externalHandlers != nullptr || VxStringIsEmpty(m_externals));
}

void VxStack::forEachNativeLayer(const std::function<void(VxNativeLayer&)>& action)
{
    VxEachObjectVisitor each([&](VxObject& object) {
        if (const std::shared_ptr<VxNativeLayer> layer = object.shareNativeLayer())
            action(*layer);
        return true;
    });
    visit(VxVisitStyle::Recursive, 0, each);
}

void VxStack::destroyWindow()
{
    if (m_window == nullptr || getState(VxStackState::ForeignWindow))
        return;
    forEachNativeLayer([](VxNativeLayer& layer) { layer.onDetach(); });
    m_windowShape.reset();
    Vxscreen->destroyWindow(m_window);
    surfaceChanged();
    VxNoteMessagePathChange();
}

// Settings

void VxStack::syncWindowOpacity()
{
    const int32_t level = appearance().opacity * UINT8_MAX / VxObjectAppearance::kFullOpacity;
    const float opacity = static_cast<float>(level) / UINT8_MAX;
    if (m_window == nullptr || m_window->getOpacity() == opacity)
        return;
    // The next update applies it, when no effect has faded to it by then.
    if (VxStackDefersOpacity(*this))
        VxRedrawDirtyScreen();
    else
        m_window->setOpacity(opacity);
}

void VxStack::syncIgnoreMouseEvents()
{
    if (m_window)
        m_window->setIgnoresMouseEvents(getStackFlag(VxStackTraits::IgnoreMouseEvents));
}

void VxStack::updateWindowHints()
{
    if (m_window)
        m_window->updateSizeLimits();
}

void VxStack::updateWindowShape()
{
    const uint32_t imageId = m_windowSettings.shapeId;
    if (imageId == 0)
        return;
    m_windowShape.reset();
    // An image that cannot be found leaves the window a plain rectangle.
    VxObject* found = getObjectById(VxObjectType::Image, imageId);
    if (found == nullptr || found->getType() != VxObjectType::Image)
        return;
    auto& image = static_cast<VxImage&>(*found);
    const VxObjectPin pin(image);
    m_windowShape = VxImageCreateWindowMask(image, m_windowSettings.scaleFactor * m_backingScale);
}

void VxStack::setWindowShape(std::shared_ptr<const VxPlatformWindowMask> shape)
{
    m_windowShape = std::move(shape);
    if (m_window)
        m_window->setMask(m_windowShape);
    redrawAll();
}

// Geometry

VxRectangle VxStack::getEffectiveRect(bool effective) const
{
    return effective && getWindow() ? m_window->getFrameRect() : m_rect;
}

int32_t VxStack::getMenubarScroll() const
{
    if (m_currentCard == nullptr || VxNameIsEmpty(m_windowSettings.menubar) || getState(VxStackState::EditMenus))
        return 0;
    const VxControl* group = m_currentCard->getObjectByName(m_windowSettings.menubar, VxObjectType::Group);
    return group && group->isOpen() && group->isVisible() ? group->getRect().bottom() : 0;
}

void VxStack::updateMenubarOffset()
{
    // The card keeps its height, so a menu bar cannot take more than all of that.
    const int32_t cardHeight = m_rect.height + m_vScroll;
    const int32_t offset = std::max(std::min(getMenubarScroll(), cardHeight), 0);
    if (std::exchange(m_vScroll, offset) == offset)
        return;
    m_rect.height = static_cast<uint16_t>(cardHeight - offset);
    redrawAll();
}

void VxStack::applyWindowRect()
{
    if (getWindow() == nullptr)
        return;
    updateMenubarOffset();
    setState(VxStackState::WindowUpdatePending, false);
    const VxRectangle earlier = m_window->getContentRect();
    recomputeView();
    // A stack that fills the display takes the display's size.
    if (getStackFlag(VxStackTraits::Fullscreen) && m_view.adjusted != m_rect) {
        m_rect = m_view.adjusted;
        recomputeView();
    }
    m_window->setContentRect(m_view.window);
    updateWindowHints();
    if (m_view.window != earlier) {
        const VxRectangle before = m_view.transform.invert(VxUtilMakeRect(0, 0, earlier.width, earlier.height));
        resizeCard({before.width, before.height});
    }
}

// Drawing

void VxStack::updateWindow(VxGRegionRef region)
{
    if (getWindow() == nullptr || !isVisible())
        return;
    m_window->invalidate(region);
    m_window->update();
}

void VxStack::updateWindowWithCallback(VxGRegionRef region, const WindowPainter& painter)
{
    const VxScopedValue substitution(substitutePainter, {this, &painter});
    updateWindow(region);
}

void VxStack::handleWindowRedraw(VxPlatformSurface& surface, VxGRegionRef region)
{
    setBackingScale(static_cast<float>(surface.getBackingScaleFactor()));
    if (substitutePainter.first == this)
        (*substitutePainter.second)(surface, region);
    else
        redrawWindow(surface, region);
}
