/*
 * Shows a widget or a text menu in front of a stack and runs a nested event loop until it closes,
 * so the module that asked gets the answer as a return value. For a widget, a temporary stack is
 * built around it, recorded as the current popup, sized from the widget's preferredSize and
 * opened. Code of that widget, run from inside the loop, leaves a result and closes the stack
 * through the exported functions, which act on the innermost popup. For a menu, a temporary button
 * cloned from the template plays that part. The exported functions need a current widget and raise
 * NoCurrentWidget without one.
 */
#include "widget/popups.h"

#include <cmath>

#include "engine/controls/button/button.h"
#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/nested_state.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/signals.h"
#include "engine/core/engine_state.h"
#include "engine/core/input_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/context.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "modules/canvas/values.h"
#include "modules/engine/script_objects.h"
#include "vm/modules/support.h"
#include "widget/widget.h"

namespace {

// Upper bound for one wait on the screen. The loops test their end condition again after each
// wait, so this also limits how long a change that wakes nothing can go unnoticed.
constexpr double kLongestWait = 10;

// The window of one popped-up widget. Pressing outside the widget closes it.
class VxPopupWidgetStack final : public VxStack {
public:
    // The result starts as null, which is what the caller gets when the popup closes without
    // setResult, for instance by a press outside.
    VxPopupWidgetStack() : m_result(VxRetained(kVxNull))
    {
        setNameFromCString("Popup Widget");
        allowMessages(false);
        auto card = std::make_unique<VxCard>(*Vxtemplatecard);
        card->allowMessages(false);
        appendCard(std::move(card));
    }
    // Closing here, not in the base destructor, means that virtual calls made on the way still
    // reach this class's overrides and that m_widget still exists.
    ~VxPopupWidgetStack() override { closeCompletely(); }

    VxWidget* widget() const { return m_widget.get(); }
    VxValueRef result() const { return m_result; }
    void setResult(VxValueRef result) { m_result = VxRetained(result); }

    [[nodiscard]] bool openWithWidget(VxNameRef kind, VxPoint screen, VxArrayRef properties);

    void close() override
    {
        VxStack::close();
        Vxdispatcher->clearActiveMenu();
    }

    bool mouseDown(uint16_t button) override
    {
        // The widget sits at the stack's origin, so its rectangle can be compared with the mouse
        // position directly. With the widget gone, any press counts as outside and closes the
        // popup.
        const VxWidget* shown = m_widget.get();
        if (shown && VxUtilRectContainsPoint(shown->getRect(), Vxmousex, Vxmousey))
            return VxStack::mouseDown(button);
        close();
        return true;
    }

    void render(VxDrawingContext& context, const VxRectangle& dirty) override
    {
        // The window is not opaque, so the dirty area is cleared to transparent first. Otherwise
        // pixels of the previous frame would show through the translucent parts of the widget.
        if (VxGContextRef graphics = nullptr; context.lockGraphicsContext(graphics)) {
            VxGContextSetBlendMode(graphics, VxGBlendMode::Clear);
            VxGContextAddRectangle(graphics, {float(dirty.x), float(dirty.y), float(dirty.width), float(dirty.height)});
            VxGContextFill(graphics);
            context.unlockGraphicsContext(graphics);
        }
        // Drawn isolated: the widget paints straight into this context without opening a layer of
        // its own.
        if (VxWidget* shown = m_widget.get())
            shown->draw(context, dirty, true, false);
    }

    bool isWindowOpaque() const override { return false; }

private:
    // Does not own the widget, which is handed over to attachNew. It becomes empty when the widget
    // is deleted, so it is tested again after calls that may run other code.
    VxHandleOf<VxWidget> m_widget;
    VxOwnedValue m_result;
};

// The innermost popup that is open.
VxPopupWidgetStack* Vxpopupwidget = nullptr;

// Decides whether a preferredSize counts as not given. A number is not empty, so a preferredSize
// of 5 goes on to readSize and is refused there as badly formed.
bool isEmpty(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case VxValueTypeCode::Null: return true;
    case VxValueTypeCode::String: return VxStringIsEmpty(static_cast<VxStringRef>(value));
    case VxValueTypeCode::Array: return VxArrayIsEmpty(static_cast<VxArrayRef>(value));
    default: return false;
    }
}

// Accepts just an array of two numbers under the keys "1" and "2": 300 and 200 give width 300 and
// height 200. The outputs are written only after both elements have been read, so a failure leaves
// them as they were.
bool readSize(VxValueRef value, uint32_t& width, uint32_t& height)
{
    if (VxValueGetTypeCode(value) != VxValueTypeCode::Array || VxArrayGetCount(static_cast<VxArrayRef>(value)) != 2)
        return false;
    uint32_t sizes[2];
    for (uint32_t index = 0; index < 2; ++index) {
        VxValueRef element = nullptr;
        VxOwnedString key;
        if (!VxStringFormat(key.out(), "%u", index + 1))
            return false;
        VxOwnedName name;
        if (!VxNameCreate(key, name.out()) ||
            !VxArrayFetchValue(static_cast<VxArrayRef>(value), false, name, element) ||
            VxValueGetTypeCode(element) != VxValueTypeCode::Number)
            return false;
        sizes[index] = VxNumberFetchAsUnsignedInteger(static_cast<VxNumberRef>(element));
    }
    width = sizes[0];
    height = sizes[1];
    return true;
}

// Binds the widget, sets its properties, asks for its size and opens the window, in that order, so
// that the properties can influence preferredSize. After a failure the caller has to close the
// stack, since the active menu may already be set.
bool VxPopupWidgetStack::openWithWidget(VxNameRef kind, VxPoint screen, VxArrayRef properties)
{
    if (!m_widget) {
        auto made = std::make_unique<VxWidget>();
        made->setOwner(&ensureCurrentCard());
        VxWidget& widget = *made;
        // Without its module there would be nothing to show and nothing to close it: the module's error stays pending.
        if (!widget.bindToKind(kind, nullptr))
            return false;
        m_widget = static_cast<VxWidget*>(VxControl::attachNew(std::move(made), VxPlacement::None, false).get());
        if (!m_widget)
            return VxErrorThrowGeneric(VxSTR("the popup widget has gone"));
        VxExecutionContext context(Vxdefaultstack);
        uint32_t cursor = 0;
        VxNameRef key = nullptr;
        VxValueRef value = nullptr;
        // Setting a property can raise an error or take the widget away, so both are checked
        // before the next one is set.
        while (properties && VxArrayIterate(properties, cursor, key, value)) {
            VxEngineSetPropertyOfObject(context, VxNameGetString(key), *m_widget.get(), 0, value);
            if (VxErrorIsPending() || !m_widget)
                return false;
        }
    }

    VxExecutionContext context(Vxdefaultstack);
    const VxOwnedValue size = VxEngineGetPropertyOfObject(context, VxSTR("preferredSize"), *m_widget.get(), 0);
    uint32_t width = m_widget->getRect().width, height = m_widget->getRect().height;
    // A kind without a usable preferredSize is no failure: the error is dropped and the widget's
    // present size stays in force. Only a value that is there but malformed raises SizeFormat.
    if (VxErrorIsPending() || size == nullptr || isEmpty(size)) {
        VxErrorDiscard();
    } else if (!readSize(size, width, height)) {
        return VxWidgetThrow(VxWidgetError::SizeFormat);
    }
    if (!m_widget)
        return VxErrorThrowGeneric(VxSTR("the popup widget has gone"));

    // Rectangles hold 16-bit sizes. Clamping turns a width of 70000 into 65535, where a bare cast
    // would wrap it to 4464.
    const auto width16 = static_cast<uint16_t>(std::min<uint32_t>(width, UINT16_MAX));
    const auto height16 = static_cast<uint16_t>(std::min<uint32_t>(height, UINT16_MAX));
    Vxdispatcher->setActiveMenu(*this);
    // The widget fills the stack from its origin; the place on the screen goes into the stack's
    // own rectangle alone.
    m_widget->setRectAndUpdateLayer({0, 0, width16, height16});
    SetRect(false, {screen.x, screen.y, width16, height16});
    if (!openWindow({screen.x, screen.y, width16, height16}, VxStackMode::Popup, nullptr, VxPlacement::LeftOf))
        return VxErrorThrowGeneric(VxSTR("the popup window did not open"));
    return true;
}

bool isRunning()
{
    return !Vxquit;
}

// One turn of the nested loop: pending redraws and signals are dealt with before the wait, so that
// they are not held up until the next event.
void waitOnce()
{
    VxUtilStateReset(false);
    if (Vxdeferredactions & kVxDeferredRedraw)
        VxUtilRunDeferredActions(kVxDeferredRedraw);
    VxDispatchPendingSignals();
    Vxscreen->wait(kLongestWait, true, true);
}

} // namespace

bool VxWidgetPopupAtLocation(VxNameRef kind, VxPoint location, VxArrayRef properties, VxOwnedValue& result)
{
    // The location belongs to the stack under the mouse; the default stack stands in when the
    // mouse is over none.
    VxStack* under = Vxmousestack ? Vxmousestack : Vxdefaultstack;
    if (under == nullptr)
        return VxErrorThrowGeneric(VxSTR("there is no stack to pop up over"));
    const VxPoint screen = under->stackToGlobal(location);

    auto popup = std::make_unique<VxPopupWidgetStack>();
    popup->setOwner(Vxdispatcher);
    Vxdispatcher->addPopupStack(*popup);
    // Remembers the popup that was current, so nested popups work as a stack. Locals go in reverse
    // order, so the outer popup is current again before this one is destroyed.
    const VxScopedValue<VxPopupWidgetStack*> saved(Vxpopupwidget, popup.get());
    const VxHandleOf<VxStack> stack = popup.get();
    if (!popup->openWithWidget(kind, screen, properties)) {
        if (stack)
            popup->close();
        return false;
    }
    // Ends when the stack closes, goes away or the engine quits. If it quits with the popup still
    // open, the destructor closes it.
    while (stack && stack->isOpen() && isRunning())
        waitOnce();
    result = VxRetained(popup->result());
    return true;
}

// For modules

namespace {

VxWidgetBase* currentWidget()
{
    VxWidgetBase* widget = VxWidgetImplementationOf(Vxcurrentwidget);
    if (widget == nullptr)
        VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    return widget;
}

// Maps a point of the current widget to its host and fits it into 16 bits: 40000.7 becomes 32767
// and -3.9 becomes -3. NaN needs its own case, since it passes through the clamp and its
// conversion to an integer is undefined.
VxPoint cardPointOf(VxCanvasPointRef at)
{
    const VxGPoint point = VxWidgetMapToHost(Vxcurrentwidget, at->payload);
    const auto clamp = [](float value) {
        return static_cast<int16_t>(std::isnan(value) ? 0 : std::clamp<float>(std::trunc(value), INT16_MIN, INT16_MAX));
    };
    return {clamp(point.x), clamp(point.y)};
}

// Keeps the item that the user picks from a popup menu.
class PickedItem final : public VxMenuPickListener {
public:
    bool menuPicked(VxStringRef text, VxStringRef) override
    {
        m_picked = VxRetained(text);
        return true;
    }
    VxStringRef picked() const { return m_picked; }

private:
    VxOwnedString m_picked;
};

} // namespace

VX_EXPORT VxValueRef VxWidgetExecPopupAtLocationWithProperties(VxStringRef kind, VxCanvasPointRef at,
                                                               VxArrayRef properties)
{
    if (currentWidget() == nullptr)
        return nullptr;
    VxOwnedName name;
    VxOwnedValue result;
    if (!VxNameCreate(kind, name.out()) || !VxWidgetPopupAtLocation(name, cardPointOf(at), properties, result))
        return nullptr;
    // Ownership of the result passes to the caller; nullptr is kept for failure.
    return result.take();
}

VX_EXPORT VxValueRef VxWidgetExecPopupAtLocation(VxStringRef kind, VxCanvasPointRef at)
{
    return VxWidgetExecPopupAtLocationWithProperties(kind, at, kVxEmptyArray);
}

VX_EXPORT void VxWidgetEvalIsPopup(bool& isPopup)
{
    const VxWidgetBase* widget = currentWidget();
    // True only for the innermost popup's widget. While a popup opened from it is showing, an
    // outer popup's widget gets false here and cannot close itself below.
    isPopup = widget && Vxpopupwidget && widget->getHost() == Vxpopupwidget->widget();
}

VX_EXPORT void VxWidgetExecClosePopupWithResult(VxValueRef result)
{
    const VxWidgetBase* widget = currentWidget();
    if (widget && Vxpopupwidget && widget->getHost() == Vxpopupwidget->widget()) {
        // The result is stored before the close, so it is in place by the time the waiting loop
        // finds the stack closed.
        Vxpopupwidget->setResult(VxModuleValueOrNull(result));
        Vxpopupwidget->close();
    }
}

VX_EXPORT void VxWidgetExecClosePopup()
{
    VxWidgetExecClosePopupWithResult(kVxNull);
}

VX_EXPORT VxStringRef VxWidgetExecPopupMenuAtLocation(VxStringRef menu, VxCanvasPointRef at)
{
    if (currentWidget() == nullptr)
        return nullptr;
    std::unique_ptr<VxControl> copy = Vxtemplatebutton && Vxdefaultstack ? Vxtemplatebutton->clone() : nullptr;
    if (copy)
        copy->setOwner(&Vxdefaultstack->ensureCurrentCard());
    // The handle, unlike a plain pointer, shows whether the button was deleted while the menu was
    // up.
    const VxHandleOf<VxControl> made =
        copy ? VxControl::attachNew(std::move(copy), VxPlacement::None, false) : VxHandleOf<VxControl>();
    VxButton* button = VxButton::from(made.get());
    if (button == nullptr) {
        VxErrorThrowOutOfMemory();
        return nullptr;
    }
    PickedItem listener;
    button->setPickListener(&listener);
    {
        VxExecutionContext context(Vxdefaultstack);
        button->SetStyle(VxButtonStyle::Menu);
        button->SetMenuMode(VxButtonMenuMode::Popup);
        button->SetText(menu);
        // Left empty when no location is given, and passed on that way.
        std::optional<VxPoint> point;
        if (at != nullptr)
            point = cardPointOf(at);
        VxInterfaceExecPopupButton(context, *button, point);
    }
    // MenuShown is the sign that the menu is still up; the pick itself arrives through the
    // listener during one of these turns.
    while (made && made->getState(VxButtonState::MenuShown) && isRunning())
        waitOnce();
    if (VxButton* shown = VxButton::from(made.get())) {
        // The listener is a local of this function, so the button must let go of it before the
        // function returns.
        shown->setPickListener(nullptr);
        shown->SetVisible(false);
        if (shown->deleteObject())
            shown->scheduleDeletion();
    }
    // Retained again because the listener releases its own reference on return. Nothing picked
    // gives nullptr.
    return listener.picked() ? VxValueRetain(listener.picked()) : nullptr;
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxWidgetExecPopupAtLocation, "Kind, At, returns optional"),
    VX_FOREIGN(VxWidgetExecPopupAtLocationWithProperties, "Kind, At, Properties, returns optional"),
    VX_FOREIGN(VxWidgetEvalIsPopup, "IsPopup"),
    VX_FOREIGN(VxWidgetExecClosePopup, ""),
    VX_FOREIGN(VxWidgetExecClosePopupWithResult, "optional Result"),
    VX_FOREIGN(VxWidgetExecPopupMenuAtLocation, "Menu, optional At, returns optional"),
};

} // namespace

// Initialised at compile time, so it can be read even while other static objects are being
// constructed.
constinit const std::span<const VxBuiltinFunction> kVxWidgetPopupFunctions = kFunctions;
