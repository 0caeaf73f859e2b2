// The widget control: binding to its kind, drawing, the mouse and the notifications that it passes to its widgets.

#include "widget/widget.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/tool_id.h"
#include "engine/core/values/module_values.h"
#include "engine/drawing/context.h"
#include "engine/exec/context.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/native_layer.h"
#include "widget/event_manager.h"
#include "widget/widget_names.h"

VxWidget::VxWidget() : VxControl(VxObjectType::Widget) {}

// Copies the control part only. Kind, root and state stay at their defaults until clone() binds
// the copy.
VxWidget::VxWidget(const VxWidget& source) : VxControl(source) {}

VxWidget::~VxWidget()
{
    // Closing comes first, while the root still exists: nativeLayerClose passes the close on to
    // the events only when m_root is set.
    closeCompletely();
    m_root.reset();
}

VxWidget* VxWidget::from(VxObject* object)
{
    return object && object->getType() == VxObjectType::Widget ? static_cast<VxWidget*>(object) : nullptr;
}

// Creates the root for the kind and loads the state into it; a nullptr state skips the loading, as
// for a fresh popup widget. The kind is recorded even on failure, and the state is then kept
// unread in m_keptState, so a widget that has no root can still be saved and cloned without losing
// it.
bool VxWidget::bindToKind(VxNameRef kind, VxValueRef state)
{
    // Creating the root and loading its state can run module code, so the control is pinned until
    // the members have been set.
    const VxObjectPin pin(*this);
    VxOwned<VxWidgetRef> root;
    const bool bound = VxWidgetCreateRoot(*this, kind, root) && (state == nullptr || VxWidgetLoadState(root, state));
    m_kind = VxRetained(kind);
    if (!bound) {
        root.reset();
        m_keptState = VxRetained(state);
        return false;
    }
    m_root = std::move(root);
    m_keptState.reset();
    // An open control has already been through nativeLayerOpen, so the events must hear about the
    // new root here.
    if (isOpen())
        VxWidgetEvents().open(*this);
    return true;
}

// Asks the live root for its state, or gives back the kept state when there is no root. False
// means that saving failed.
bool VxWidget::copyState(VxOwnedValue& state) const
{
    if (!m_root) {
        state = m_keptState;
        return true;
    }
    bool failed = false;
    state = VxWidgetSaveState(m_root, failed);
    return !failed;
}

VxOwnedValue VxWidget::getState(VxExecutionContext& context)
{
    VxOwnedValue state;
    if (!copyState(state))
        return nullptr;
    // The saved state is a module value and has to be converted before scripts see it. A failed
    // conversion is raised again as a script error in the given context.
    if (state != nullptr && !VxModuleConvertToScriptValue(state)) {
        VxModuleRethrowErrorAsScriptError(context);
        return nullptr;
    }
    return state;
}

// Gives back a copy even when saving or binding fails, and discards the error. A copy whose kind
// cannot be bound behaves like any unbound widget and draws the placeholder.
std::unique_ptr<VxControl> VxWidget::clone() const
{
    auto copy = std::make_unique<VxWidget>(*this);
    VxOwnedValue state;
    if (!copyState(state))
        state.reset();
    // A failed bind has stored kVxNull where there was no state. If the source is unbound too, its
    // own kept state, possibly none, replaces that, so the copy matches it exactly.
    if (m_kind && !copy->bindToKind(m_kind, state ? state.get() : kVxNull) && !m_root)
        copy->m_keptState = std::move(state);
    VxErrorDiscard();
    return copy;
}

bool VxWidget::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onWidget(*this);
}

bool VxWidget::deleteObject()
{
    // The root goes only once the control has agreed to be deleted; a refusal leaves the widget
    // working.
    if (!VxControl::deleteObject())
        return false;
    m_root.reset();
    return true;
}

bool VxWidget::isBrowsing() const
{
    // A widget without a stack counts as browsing, so its input goes to the widget rather than to
    // editing.
    return getStack() == nullptr || getStack()->getEffectiveTool(*this) == VxTool::Browse;
}

// Drawing

void VxWidget::draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite)
{
    VxRectangle area = dirty;
    if (!isolated) {
        // The negative inset grows the rectangle: with a focus border of 3, the layer reaches 3
        // pixels further on each side.
        if (!beginLayer(context, sprite, VxUtilRectInset(m_rect, -getFocusBorderWidth())))
            return;
        if (getBitmapEffects())
            area = context.getClip();
    }

    if (!m_root) {
        drawPlaceholder(context, area);
    } else if (context.getType() == VxDrawingContextType::Printer) {
        paintForPrinter(context, area);
    } else if (VxGContextRef graphics = nullptr; context.lockGraphicsContext(graphics)) {
        // A failed paint is ignored, so the unlock and the closing end() still run and the context
        // stays balanced.
        static_cast<void>(VxWidgetPaint(m_root, graphics));
        context.unlockGraphicsContext(graphics);
    }

    if (!isolated)
        context.end();
}

// The background colour stippled over white. Contexts stipple only the foreground, so the white goes first.
void VxWidget::drawPlaceholder(VxDrawingContext& context, const VxRectangle& dirty)
{
    context.setForeground(Vxscreen->white());
    context.fillRect(dirty);
    setForeground(context, VxColorSlot::Background);
    context.setBackground(Vxscreen->white());
    context.setFillStyle({.style = VxFillStyle::OpaqueStippled});
    context.fillRect(dirty);
    // Put back for whatever is drawn next in this context.
    context.setBackground(Vxscreen->background());
    context.setFillStyle({});
}

// A printer records marks, so the widget is painted into pixels of its own first.
void VxWidget::paintForPrinter(VxDrawingContext& context, const VxRectangle& dirty)
{
    if (dirty.isEmpty())
        return;
    // Zero is fully transparent in premultiplied pixels, so parts the widget leaves alone do not
    // cover the page. The product is computed in size_t because two 16-bit sizes can exceed a
    // 32-bit int.
    std::vector<uint32_t> pixels(size_t{dirty.width} * dirty.height, 0);
    // The stride is in bytes, four to a pixel: a row 100 pixels wide takes 400.
    const VxGRaster raster{VxGRasterFormat::Premultiplied, dirty.width, dirty.height, uint32_t{dirty.width} * 4,
                           pixels.data()};
    VxGOwnedContext graphics;
    if (!VxGContextCreateWithRaster(raster, graphics))
        return VxErrorDiscard();
    // Moves the dirty corner to the start of the raster: with dirty at 40, 20, the point 40, 20
    // lands on pixel 0, 0. The drawImage call below moves it back.
    VxGContextTranslateCTM(graphics, -float(dirty.x), -float(dirty.y));
    VxGContextSave(graphics);
    const bool painted = VxWidgetPaint(m_root, graphics);
    VxGContextRestore(graphics);
    // The drawing context is let go before the image is made from the same pixels.
    graphics.reset();
    VxGOwnedImage image;
    if (!painted || !VxGImageCreateWithRaster(raster, image))
        return VxErrorDiscard();
    context.drawImage({.image = image}, {0, 0, dirty.width, dirty.height}, {dirty.x, dirty.y});
}

bool VxWidget::intersectsRect(const VxRectangle& rect)
{
    if (!isVisible(false) && !showsInvisibleObjects())
        return false;
    const VxRectangle overlap = VxUtilRectIntersect(rect, m_rect);
    // Rectangles that merely touch have an overlap of zero width or height and do not count.
    return overlap.width != 0 && overlap.height != 0;
}

VxControl* VxWidget::hitTest(int16_t x, int16_t y)
{
    // A hit on any child is reported as the whole control, since children are not engine objects.
    // An unbound widget is never hit.
    return m_root && VxWidgetHitTest(m_root, x, y) != nullptr ? this : nullptr;
}

// Keys and the mouse

bool VxWidget::keyDown(VxStringRef text, uint32_t key)
{
    // Scrolling comes in addition to the normal handling: the key goes on to the control either
    // way.
    if (m_root && isBrowsing())
        VxWidgetEvents().scrollKey(*this, key);
    return VxControl::keyDown(text, key);
}

bool VxWidget::keyUp(VxStringRef text, uint32_t key)
{
    return VxObject::keyUp(text, key);
}

void VxWidget::focusIn()
{
    VxControl::focusIn();
}

void VxWidget::focusOut()
{
    VxControl::focusOut();
}

bool VxWidget::mouseMove(int16_t x, int16_t y)
{
    if (!isVisible(false) && !showsInvisibleObjects())
        return false;
    // Disabled widgets ignore the mouse only while browsing, so they can still be moved about with
    // the editing tools.
    if (isDisabled() && isBrowsing())
        return false;
    if (!isBrowsing() || Vxdispatcher->isDragTarget())
        return VxControl::mouseMove(x, y);
    m_mousePosition = {x, y};
    return m_root && VxWidgetEvents().mouseMove(*this, x, y);
}

void VxWidget::mouseLeave()
{
    // Takes the same split as mouseMove: while browsing without a drag, the events cancel the
    // mouse; otherwise the control deals with it.
    if (isBrowsing() && !Vxdispatcher->isDragTarget()) {
        if (m_root)
            VxWidgetEvents().cancelMouse(*this);
        return;
    }
    VxControl::mouseLeave();
}

bool VxWidget::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    // The handlers and messages below can delete the widget, so it is pinned until the function
    // returns.
    const VxObjectPin pin(*this);
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    if (tool == VxTool::Pointer) {
        // MousePressed pairs each press of the pointer tool with one release: a second press
        // before mouseUp is refused, and so is a release without a press.
        if (getState(VxObjectState::MousePressed))
            return false;
        setState(VxObjectState::MousePressed, true);
        if (button == VxMouseButton::Left)
            editModeMouseDown(true);
        else
            sendMessageWithNumbers(VxNames::MouseDown, {button});
    } else if (tool == VxTool::Browse) {
        if (m_root)
            VxWidgetEvents().mouseDown(*this, button);
    } else {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
    }
    return true;
}

bool VxWidget::mouseUp(uint16_t button, bool releasedOutside)
{
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    if (tool == VxTool::Pointer) {
        if (!getState(VxObjectState::MousePressed))
            return false;
        setState(VxObjectState::MousePressed, false);
        if (button == VxMouseButton::Left)
            endEditGesture(true, releasedOutside);
    } else if (tool == VxTool::Browse && m_root) {
        VxWidgetEvents().mouseUp(*this, button, releasedOutside);
    }
    return true;
}

bool VxWidget::doubleDown(uint16_t button)
{
    if (!m_root)
        return false;
    return isBrowsing() ? VxWidgetEvents().doubleDown(*this, button) : VxControl::doubleDown(button);
}

bool VxWidget::doubleUp(uint16_t button)
{
    if (!m_root)
        return false;
    return isBrowsing() ? VxWidgetEvents().doubleUp(*this, button) : VxControl::doubleUp(button);
}

void VxWidget::timer(VxNameRef message, VxArguments arguments)
{
    // An internal timer carries the widget it is meant for as its single argument. The local value
    // keeps that widget alive while it fires; anything else is an ordinary control message.
    if (VxNameIsEqualToCaseless(message, VxWidgetNames::Internal) && arguments.size() == 1) {
        if (const VxOwnedValue value = arguments[0].getBoundValue(); VxWidgetGetImplementation(value) != nullptr) {
            const VxObjectPin pin(*this);
            return VxWidgetTimerFired(static_cast<VxWidgetRef>(value.get()));
        }
    }
    VxControl::timer(message, arguments);
}

// Notifications

void VxWidget::recompute()
{
    // Tells the whole tree under the root that a property of the host has changed. Errors from the
    // handlers are dropped, because the change itself has already happened.
    if (m_root && !VxWidgetNotifyTree(m_root, VxWidgetNames::OnParentPropertyChanged))
        VxErrorDiscard();
}

void VxWidget::SetDisabled(uint32_t part, bool disabled)
{
    // Compared before and after, so that disabling a widget twice notifies its tree once.
    const bool before = isDisabled();
    VxControl::SetDisabled(part, disabled);
    if (isDisabled() != before)
        recompute();
}

void VxWidget::nativeLayerOpen()
{
    // The events open before the native layer and, in nativeLayerClose, close after it, so they
    // are active for as long as the layer is.
    if (m_root)
        VxWidgetEvents().open(*this);
    VxControl::nativeLayerOpen();
}

void VxWidget::nativeLayerClose()
{
    VxControl::nativeLayerClose();
    if (m_root)
        VxWidgetEvents().close(*this);
}

void VxWidget::toolChanged(VxTool tool)
{
    VxControl::toolChanged(tool);
    if (m_root)
        VxWidgetEvents().toolChanged(*this, tool);
}

void VxWidget::layerChanged()
{
    // The control deals with the change first, so the handler runs against the updated control. A
    // failing handler does not undo anything, and its outcome is ignored.
    VxControl::layerChanged();
    if (m_root)
        static_cast<void>(VxWidgetCallHandler(m_root, VxWidgetNames::OnLayerChanged, {}));
}

void VxWidget::visibilityChanged(bool visible)
{
    VxControl::visibilityChanged(visible);
    if (m_root) {
        VxValueRef argument[] = {VxValueOf(VxBooleanFromBool(visible))};
        static_cast<void>(VxWidgetCallHandler(m_root, VxWidgetNames::OnVisibilityChanged, argument));
    }
}

void VxWidget::geometryChanged(const VxRectangle& rect)
{
    // The new rectangle is not passed on: the handler gets no arguments and has to ask for the
    // geometry itself.
    VxControl::geometryChanged(rect);
    if (m_root)
        static_cast<void>(VxWidgetCallHandler(m_root, VxWidgetNames::OnGeometryChanged, {}));
}
