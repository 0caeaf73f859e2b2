// com.norvane.widget: how a widget module talks to its host, its children, the mouse and native views.
//
// Most functions work on the current widget, the one whose handler is running, and fail with "No current widget."
// without one. A module may act on its own direct children, and on widgets that are placed nowhere.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/pattern.h"
#include "engine/images/reps/image_rep.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "modules/canvas/values.h"
#include "modules/engine/script_objects.h"
#include "platform/input/backend_link.h"
#include "platform/native_layer.h"
#include "vm/building/module_writer.h"
#include "vm/builtin_module.h"
#include "vm/modules/support.h"
#include "widget/event_manager.h"
#include "widget/popups.h"
#include "widget/widget.h"

void VxWidgetReleaseTypes();
bool VxWidgetMakeErrorTypes();
void VxWidgetReleaseErrorTypes();

namespace {

VxWidgetBase* current()
{
    VxWidgetBase* widget = VxWidgetImplementationOf(Vxcurrentwidget);
    if (widget == nullptr)
        VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    return widget;
}

// The current widget's host; an unplaced child has none.
VxWidget* currentHost()
{
    const VxWidgetBase* widget = current();
    VxWidget* host = widget ? widget->getHost() : nullptr;
    if (widget != nullptr && host == nullptr)
        VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    return host;
}

VxWidget* currentRootHost()
{
    const VxWidgetBase* widget = current();
    if (widget != nullptr && !widget->isRoot())
        return VxWidgetThrow(VxWidgetError::NoCurrentWidget), nullptr;
    return widget ? currentHost() : nullptr;
}

// A direct child of the current widget, or one that is placed nowhere.
VxWidgetBase* checked(VxWidgetRef widget)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || (implementation->getOwner() && implementation->getOwner() != Vxcurrentwidget))
        return VxWidgetThrow(VxWidgetError::NoCurrentWidget), nullptr;
    return implementation;
}

VxWidgetChild* checkedChild(VxWidgetRef widget)
{
    VxWidgetBase* implementation = checked(widget);
    return implementation && !implementation->isRoot() ? static_cast<VxWidgetChild*>(implementation) : nullptr;
}

// The host of a widget that may use its native layer: the root, or an unplaced widget, which has none.
VxWidget* layerHost(VxWidgetBase* widget)
{
    VxWidget* host = widget ? widget->getHost() : nullptr;
    if (widget != nullptr && host == nullptr)
        VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    return host;
}

VxWidgetBase* currentOwnLayer()
{
    VxWidgetBase* widget = current();
    if (widget != nullptr && widget->getOwner() != nullptr)
        return VxWidgetThrow(VxWidgetError::NoCurrentWidget), nullptr;
    return widget;
}

void makeRectangle(VxCanvasRectangleRef& rectangle, const VxGRectangle& value)
{
    VxCustomValueMake(rectangle, value);
}

void makePoint(VxCanvasPointRef& point, VxGPoint value)
{
    VxCustomValueMake(point, value);
}

VxOwnedName nameOf(VxStringRef text)
{
    VxOwnedName name;
    return VxNameCreate(text, name.out()) ? name : nullptr;
}

} // namespace

// Timers, redrawing and messages

VX_EXPORT void VxWidgetExecRedrawAll()
{
    if (current())
        VxWidgetRedraw(Vxcurrentwidget);
}

VX_EXPORT void VxWidgetExecScheduleTimerIn(double seconds)
{
    if (current())
        VxWidgetScheduleTimer(Vxcurrentwidget, seconds);
}

VX_EXPORT void VxWidgetExecCancelTimer()
{
    if (current())
        VxWidgetCancelTimer(Vxcurrentwidget);
}

VX_EXPORT void VxWidgetEvalInEditMode(bool& isEditing)
{
    isEditing = Vxtool != VxTool::Browse;
}

VX_EXPORT VxValueRef VxWidgetExecSendWithArguments(bool isFunction, VxStringRef message, VxProperListRef arguments)
{
    VxWidget* host = currentRootHost();
    return host ? VxEngineSendToObject(isFunction, message, *host, arguments).take() : nullptr;
}

VX_EXPORT VxValueRef VxWidgetExecSend(bool isFunction, VxStringRef message)
{
    return VxWidgetExecSendWithArguments(isFunction, message, nullptr);
}

// A child's message goes at once to its owner's handler "On" and the message.
VX_EXPORT void VxWidgetExecPostWithArguments(VxStringRef message, VxProperListRef arguments)
{
    const VxWidgetBase* widget = current();
    if (widget == nullptr)
        return;
    if (widget->isRoot()) {
        if (VxWidget* host = widget->getHost())
            VxEnginePostToObject(message, *host, arguments);
        return;
    }
    const VxOwned<VxWidgetRef> owner = VxRetained(widget->getOwner());
    VxOwnedString handlerText;
    VxOwnedName handler;
    if (owner == nullptr || !VxStringFormat(handlerText.out(), "On%@", message) ||
        !VxNameCreate(handlerText, handler.out()))
        return;
    VxWidgetEventManager& events = VxWidgetEvents();
    const VxWidgetRef saved = events.setTarget(Vxcurrentwidget);
    static_cast<void>(VxWidgetDispatchWithArguments(owner, handler, arguments));
    events.setTarget(saved);
}

VX_EXPORT void VxWidgetExecPost(VxStringRef message)
{
    VxWidgetExecPostWithArguments(message, kVxEmptyProperList);
}

// The current widget itself

VX_EXPORT void VxWidgetGetMyScriptObject(VxEngineScriptObjectRef& object)
{
    if (VxWidget* host = currentRootHost())
        VxCustomValueMake(object, {host, 0});
}

VX_EXPORT void VxWidgetGetMyName(VxStringRef& name)
{
    if (VxWidget* host = currentHost())
        name = VxValueRetain(host->getName() ? VxNameGetString(host->getName()) : kVxEmptyString);
}

VX_EXPORT void VxWidgetGetMyRectangle(VxCanvasRectangleRef& rectangle)
{
    if (const VxWidgetBase* widget = current())
        makeRectangle(rectangle, widget->getFrame());
}

VX_EXPORT void VxWidgetGetMyBounds(VxCanvasRectangleRef& rectangle)
{
    if (const VxWidgetBase* widget = current())
        makeRectangle(rectangle, {0, 0, widget->getFrame().width, widget->getFrame().height});
}

VX_EXPORT void VxWidgetGetMyWidth(VxNumberRef& width)
{
    if (const VxWidgetBase* widget = current())
        VxModuleSetReal(width, widget->getFrame().width);
}

VX_EXPORT void VxWidgetGetMyHeight(VxNumberRef& height)
{
    if (const VxWidgetBase* widget = current())
        VxModuleSetReal(height, widget->getFrame().height);
}

VX_EXPORT void VxWidgetGetMyFont(VxCanvasFontRef& font)
{
    if (const VxWidgetBase* widget = current(); widget && widget->isRoot()) {
        if (std::shared_ptr<VxFont> hostFont = widget->getFont())
            VxCustomValueMake(font, std::move(hostFont));
    }
}

VX_EXPORT void VxWidgetGetMyEnabled(bool& enabled)
{
    if (const VxWidgetBase* widget = current())
        enabled = !widget->getDisabled();
}

VX_EXPORT void VxWidgetGetMyDisabled(bool& disabled)
{
    if (const VxWidgetBase* widget = current())
        disabled = widget->getDisabled();
}

namespace {

void makeSolidPaint(VxCanvasPaintRef& paint, const VxCanvasColor& color)
{
    VxCanvasSolidPaintRef solid = nullptr;
    if (VxCustomValueMake(solid, {color}))
        paint = reinterpret_cast<VxCanvasPaintRef>(solid);
}

} // namespace

// A slot that objects do not have gives black.
VX_EXPORT void VxWidgetGetMyPaint(uint32_t slot, VxCanvasPaintRef& paint)
{
    const VxWidget* host = currentHost();
    if (host == nullptr)
        return;
    constexpr uint32_t kObjectSlots = 8;
    const VxPaint found = slot < kObjectSlots ? host->getEffectiveColor(static_cast<VxColorSlot>(slot)) : VxPaint{};
    if (found.pattern) {
        if (auto image = std::dynamic_pointer_cast<VxImageRep>(found.pattern->shareSource())) {
            const VxRectangle& rect = host->getRect();
            const VxGAffineTransform transform = VxGAffineTransformPostTranslate(
                found.pattern->getTransform(), float(found.origin.x - rect.x), float(found.origin.y - rect.y));
            VxCanvasPatternRef pattern = nullptr;
            if (VxCustomValueMake(pattern, {std::move(image), transform}))
                paint = reinterpret_cast<VxCanvasPaintRef>(pattern);
            return;
        }
    }
    if (found.color) {
        constexpr float kFull = 65535;
        makeSolidPaint(paint, {found.color->red / kFull, found.color->green / kFull, found.color->blue / kFull, 1});
    } else {
        makeSolidPaint(paint, {0, 0, 0, 1});
    }
}

// The mouse

namespace {

void mappedPoint(VxCanvasPointRef& point, VxGPoint inHost)
{
    makePoint(point, VxWidgetMapFromHost(Vxcurrentwidget, inHost));
}

} // namespace

VX_EXPORT void VxWidgetGetMousePosition(bool now, VxCanvasPointRef& point)
{
    if (current())
        mappedPoint(point, now ? VxGPoint{float(Vxmousex), float(Vxmousey)} : VxWidgetEvents().getMousePosition());
}

VX_EXPORT void VxWidgetGetClickPosition(bool now, VxCanvasPointRef& point)
{
    if (current())
        mappedPoint(point, now ? VxGPoint{float(Vxclickx), float(Vxclicky)} : VxWidgetEvents().getClickPosition());
}

VX_EXPORT void VxWidgetGetClickButton(bool now, uint32_t& button)
{
    if (current() && now)
        VxErrorThrowGeneric(VxSTR("'the current click button' is not implemented yet"));
    else if (Vxcurrentwidget)
        button = VxWidgetEvents().getClickButton();
}

VX_EXPORT void VxWidgetGetClickCount(bool now, uint32_t& count)
{
    if (current() && now)
        VxErrorThrowGeneric(VxSTR("'the current click count' is not implemented yet"));
    else if (Vxcurrentwidget)
        count = VxWidgetEvents().getClickCount();
}

VX_EXPORT void VxWidgetEvalIsPointWithinRect(VxCanvasPointRef point, VxCanvasRectangleRef rectangle, bool& isWithin)
{
    const VxGPoint p = point->payload;
    const VxGRectangle r = rectangle->payload;
    isWithin = r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

VX_EXPORT void VxWidgetEvalIsPointNotWithinRect(VxCanvasPointRef point, VxCanvasRectangleRef rectangle,
                                                bool& isNotWithin)
{
    VxWidgetEvalIsPointWithinRect(point, rectangle, isNotWithin);
    isNotWithin = !isNotWithin;
}

// Child widgets

VX_EXPORT void VxWidgetEvalTheTarget(VxWidgetRef& target)
{
    if (current() && VxWidgetEvents().getTarget())
        target = VxValueRetain(VxWidgetEvents().getTarget());
}

VX_EXPORT void VxWidgetEvalMyChildren(VxProperListRef& children)
{
    const VxWidgetBase* widget = current();
    if (widget == nullptr)
        return;
    std::vector<VxValueRef> values;
    for (const VxOwned<VxWidgetRef>& child : widget->children())
        values.push_back(child.get());
    VxModuleFinish(VxProperListCreate(values.data(), values.size(), children));
}

VX_EXPORT void VxWidgetEvalANewWidget(VxStringRef kind, VxWidgetRef& widget)
{
    VxOwned<VxWidgetRef> made;
    if (const VxOwnedName name = nameOf(kind); name && VxWidgetCreateChild(name, made))
        widget = made.take();
}

VX_EXPORT void VxWidgetExecPlaceWidgetRelative(VxWidgetRef child, bool isBelow, VxWidgetRef other)
{
    if (current())
        VxModuleFinish(VxWidgetPlaceChild(Vxcurrentwidget, child, other, isBelow));
}

VX_EXPORT void VxWidgetExecPlaceWidgetAt(VxWidgetRef child, bool atBottom)
{
    if (current())
        VxModuleFinish(VxWidgetPlaceChild(Vxcurrentwidget, child, nullptr, atBottom));
}

VX_EXPORT void VxWidgetExecPlaceWidget(VxWidgetRef child)
{
    VxWidgetExecPlaceWidgetAt(child, false);
}

VX_EXPORT void VxWidgetExecUnplaceWidget(VxWidgetRef child)
{
    if (current())
        VxModuleFinish(VxWidgetUnplaceChild(Vxcurrentwidget, child));
}

VX_EXPORT void VxWidgetGetPropertyOfWidget(VxStringRef name, VxWidgetRef widget, VxValueRef& value)
{
    VxOwnedValue read;
    if (const VxOwnedName property = nameOf(name);
        property && checked(widget) && VxWidgetGetProperty(widget, property, read))
        value = read.take();
}

VX_EXPORT void VxWidgetSetPropertyOfWidget(VxValueRef value, VxStringRef name, VxWidgetRef widget)
{
    if (const VxOwnedName property = nameOf(name); property && checked(widget))
        VxModuleFinish(VxWidgetSetProperty(widget, property, VxModuleValueOrNull(value)));
}

VX_EXPORT void VxWidgetGetRectangleOfWidget(VxWidgetRef widget, VxCanvasRectangleRef& rectangle)
{
    if (const VxWidgetBase* implementation = checked(widget))
        makeRectangle(rectangle, implementation->getFrame());
}

VX_EXPORT void VxWidgetSetRectangleOfWidget(VxCanvasRectangleRef rectangle, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget))
        child->setFrame(rectangle->payload);
}

VX_EXPORT void VxWidgetGetWidthOfWidget(VxWidgetRef widget, float& width)
{
    if (const VxWidgetBase* implementation = checked(widget))
        width = implementation->getFrame().width;
}

VX_EXPORT void VxWidgetGetHeightOfWidget(VxWidgetRef widget, float& height)
{
    if (const VxWidgetBase* implementation = checked(widget))
        height = implementation->getFrame().height;
}

// The centre stays where it is.
VX_EXPORT void VxWidgetSetWidthOfWidget(float width, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget)) {
        VxGRectangle frame = child->getFrame();
        frame.x = frame.x + frame.width / 2 - width / 2;
        frame.width = width;
        child->setFrame(frame);
    }
}

VX_EXPORT void VxWidgetSetHeightOfWidget(float height, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget)) {
        VxGRectangle frame = child->getFrame();
        frame.y = frame.y + frame.height / 2 - height / 2;
        frame.height = height;
        child->setFrame(frame);
    }
}

VX_EXPORT void VxWidgetGetLocationOfWidget(VxWidgetRef widget, VxCanvasPointRef& location)
{
    if (const VxWidgetBase* implementation = checked(widget)) {
        const VxGRectangle frame = implementation->getFrame();
        makePoint(location, {frame.x + frame.width / 2, frame.y + frame.height / 2});
    }
}

VX_EXPORT void VxWidgetSetLocationOfWidget(VxCanvasPointRef location, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget)) {
        VxGRectangle frame = child->getFrame();
        frame.x = location->payload.x - frame.width / 2;
        frame.y = location->payload.y - frame.height / 2;
        child->setFrame(frame);
    }
}

VX_EXPORT void VxWidgetGetEnabledOfWidget(VxWidgetRef widget, bool& enabled)
{
    if (const VxWidgetBase* implementation = checked(widget))
        enabled = !implementation->getDisabled();
}

VX_EXPORT void VxWidgetGetDisabledOfWidget(VxWidgetRef widget, bool& disabled)
{
    if (const VxWidgetBase* implementation = checked(widget))
        disabled = implementation->getDisabled();
}

VX_EXPORT void VxWidgetSetEnabledOfWidget(bool enabled, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget))
        child->setDisabled(!enabled);
}

VX_EXPORT void VxWidgetSetDisabledOfWidget(bool disabled, VxWidgetRef widget)
{
    if (VxWidgetChild* child = checkedChild(widget))
        child->setDisabled(disabled);
}

VX_EXPORT void VxWidgetGetAnnotationOfWidget(VxStringRef name, VxWidgetRef widget, VxValueRef& value)
{
    if (const VxOwnedName key = nameOf(name); key && checked(widget))
        value = VxValueRetain(checked(widget)->getAnnotation(key));
}

VX_EXPORT void VxWidgetSetAnnotationOfWidget(VxValueRef value, VxStringRef name, VxWidgetRef widget)
{
    if (const VxOwnedName key = nameOf(name); key && checked(widget))
        VxModuleFinish(checked(widget)->setAnnotation(key, VxModuleValueOrNull(value)));
}

// Native layers

namespace {

void getNativeLayer(VxWidgetBase* widget, void*& view)
{
    if (const VxWidget* host = layerHost(widget); host && !host->getNativeView(view))
        view = nullptr;
}

void setNativeLayer(VxWidgetBase* widget, void* view)
{
    if (VxWidget* host = layerHost(widget); host && !host->setNativeView(view))
        VxErrorThrowGeneric(VxSTR("the view cannot be shown in a native layer"));
}

void getCanRender(VxWidgetBase* widget, bool& canRender)
{
    if (const VxWidget* host = layerHost(widget); host && host->getNativeLayer())
        canRender = host->getNativeLayer()->getCanRenderToContext();
}

void setCanRender(VxWidgetBase* widget, bool canRender)
{
    if (const VxWidget* host = layerHost(widget); host && host->getNativeLayer())
        host->getNativeLayer()->setCanRenderToContext(canRender);
}

void getStackNativeView(VxWidgetBase* widget, void*& view)
{
    if (const VxWidget* host = layerHost(widget))
        view = Vxscreen->getNativeWindowView(host->getStackWindow());
}

} // namespace

VX_EXPORT void VxWidgetGetNativeLayerOfWidget(VxWidgetRef widget, void*& view)
{
    getNativeLayer(checked(widget), view);
}

VX_EXPORT void VxWidgetSetNativeLayerOfWidget(void* view, VxWidgetRef widget)
{
    setNativeLayer(checked(widget), view);
}

VX_EXPORT void VxWidgetGetNativeLayerCanRenderToContext(VxWidgetRef widget, bool& canRender)
{
    getCanRender(checked(widget), canRender);
}

VX_EXPORT void VxWidgetSetNativeLayerCanRenderToContext(bool canRender, VxWidgetRef widget)
{
    setCanRender(checked(widget), canRender);
}

VX_EXPORT void VxWidgetGetStackNativeViewOfWidget(VxWidgetRef widget, void*& view)
{
    getStackNativeView(checked(widget), view);
}

// The toolkit's display (a GdkDisplay), or nothing without windows.
VX_EXPORT void VxWidgetGetStackNativeDisplayOfWidget(VxWidgetRef widget, void*& display)
{
    if (layerHost(checked(widget)) && Vxbackend)
        display = Vxbackend->getNativeDisplay();
}

VX_EXPORT void VxWidgetGetMyNativeLayer(void*& view)
{
    getNativeLayer(currentOwnLayer(), view);
}

VX_EXPORT void VxWidgetSetMyNativeLayer(void* view)
{
    setNativeLayer(currentOwnLayer(), view);
}

VX_EXPORT void VxWidgetGetMyNativeLayerCanRenderToContext(bool& canRender)
{
    getCanRender(currentOwnLayer(), canRender);
}

VX_EXPORT void VxWidgetSetMyNativeLayerCanRenderToContext(bool canRender)
{
    setCanRender(currentOwnLayer(), canRender);
}

VX_EXPORT void VxWidgetGetMyStackNativeView(void*& view)
{
    getStackNativeView(currentOwnLayer(), view);
}

VX_EXPORT void VxWidgetGetMyStackNativeDisplay(void*& display)
{
    if (layerHost(currentOwnLayer()) && Vxbackend)
        display = Vxbackend->getNativeDisplay();
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxWidgetExecRedrawAll, ""),
    VX_FOREIGN(VxWidgetExecScheduleTimerIn, "Seconds"),
    VX_FOREIGN(VxWidgetExecCancelTimer, ""),
    VX_FOREIGN(VxWidgetEvalInEditMode, "IsEditing"),
    VX_FOREIGN(VxWidgetExecSend, "IsFunction, Message, returns optional"),
    VX_FOREIGN(VxWidgetExecSendWithArguments, "IsFunction, Message, optional Arguments, returns optional"),
    VX_FOREIGN(VxWidgetExecPost, "Message"),
    VX_FOREIGN(VxWidgetExecPostWithArguments, "Message, optional Arguments"),
    VX_FOREIGN(VxWidgetGetMyScriptObject, "Object"),
    VX_FOREIGN(VxWidgetGetMyName, "Name"),
    VX_FOREIGN(VxWidgetGetMyRectangle, "Rectangle"),
    VX_FOREIGN(VxWidgetGetMyBounds, "Bounds"),
    VX_FOREIGN(VxWidgetGetMyWidth, "Width"),
    VX_FOREIGN(VxWidgetGetMyHeight, "Height"),
    VX_FOREIGN(VxWidgetGetMyFont, "Font"),
    VX_FOREIGN(VxWidgetGetMyEnabled, "Enabled"),
    VX_FOREIGN(VxWidgetGetMyDisabled, "Disabled"),
    VX_FOREIGN(VxWidgetGetMyPaint, "Slot, Paint"),
    VX_FOREIGN(VxWidgetGetMousePosition, "Current, Position"),
    VX_FOREIGN(VxWidgetGetClickPosition, "Current, Position"),
    VX_FOREIGN(VxWidgetGetClickButton, "Current, Button"),
    VX_FOREIGN(VxWidgetGetClickCount, "Current, Count"),
    VX_FOREIGN(VxWidgetEvalIsPointWithinRect, "Point, Rectangle, IsWithin"),
    VX_FOREIGN(VxWidgetEvalIsPointNotWithinRect, "Point, Rectangle, IsNotWithin"),
    VX_FOREIGN(VxWidgetEvalTheTarget, "optional Target"),
    VX_FOREIGN(VxWidgetEvalMyChildren, "Children"),
    VX_FOREIGN(VxWidgetEvalANewWidget, "Kind, Widget"),
    VX_FOREIGN(VxWidgetExecPlaceWidget, "Child"),
    VX_FOREIGN(VxWidgetExecPlaceWidgetAt, "Child, AtBottom"),
    VX_FOREIGN(VxWidgetExecPlaceWidgetRelative, "Child, IsBelow, Other"),
    VX_FOREIGN(VxWidgetExecUnplaceWidget, "Child"),
    VX_FOREIGN(VxWidgetGetPropertyOfWidget, "Name, Widget, optional Value"),
    VX_FOREIGN(VxWidgetSetPropertyOfWidget, "optional Value, Name, Widget"),
    VX_FOREIGN(VxWidgetGetRectangleOfWidget, "Widget, Rectangle"),
    VX_FOREIGN(VxWidgetSetRectangleOfWidget, "Rectangle, Widget"),
    VX_FOREIGN(VxWidgetGetWidthOfWidget, "Widget, Width"),
    VX_FOREIGN(VxWidgetGetHeightOfWidget, "Widget, Height"),
    VX_FOREIGN(VxWidgetSetWidthOfWidget, "Width, Widget"),
    VX_FOREIGN(VxWidgetSetHeightOfWidget, "Height, Widget"),
    VX_FOREIGN(VxWidgetGetLocationOfWidget, "Widget, Location"),
    VX_FOREIGN(VxWidgetSetLocationOfWidget, "Location, Widget"),
    VX_FOREIGN(VxWidgetGetEnabledOfWidget, "Widget, Enabled"),
    VX_FOREIGN(VxWidgetGetDisabledOfWidget, "Widget, Disabled"),
    VX_FOREIGN(VxWidgetSetEnabledOfWidget, "Enabled, Widget"),
    VX_FOREIGN(VxWidgetSetDisabledOfWidget, "Disabled, Widget"),
    VX_FOREIGN(VxWidgetGetAnnotationOfWidget, "Name, Widget, optional Value"),
    VX_FOREIGN(VxWidgetSetAnnotationOfWidget, "optional Value, Name, Widget"),
    VX_FOREIGN(VxWidgetGetNativeLayerOfWidget, "Widget, View"),
    VX_FOREIGN(VxWidgetSetNativeLayerOfWidget, "optional View, Widget"),
    VX_FOREIGN(VxWidgetGetNativeLayerCanRenderToContext, "Widget, CanRender"),
    VX_FOREIGN(VxWidgetSetNativeLayerCanRenderToContext, "CanRender, Widget"),
    VX_FOREIGN(VxWidgetGetStackNativeViewOfWidget, "Widget, View"),
    VX_FOREIGN(VxWidgetGetStackNativeDisplayOfWidget, "Widget, Display"),
    VX_FOREIGN(VxWidgetGetMyNativeLayer, "View"),
    VX_FOREIGN(VxWidgetSetMyNativeLayer, "optional View"),
    VX_FOREIGN(VxWidgetGetMyNativeLayerCanRenderToContext, "CanRender"),
    VX_FOREIGN(VxWidgetSetMyNativeLayerCanRenderToContext, "CanRender"),
    VX_FOREIGN(VxWidgetGetMyStackNativeView, "View"),
    VX_FOREIGN(VxWidgetGetMyStackNativeDisplay, "Display"),
    VX_ABSENT(VxWidgetGetModifierKeys, void(bool, VxProperListRef&), "Current, Keys"),
    VX_ABSENT(VxWidgetSnapshotWidget, VxCanvasImageRef(VxWidgetRef), "Child, returns"),
    VX_ABSENT(VxWidgetSnapshotWidgetAtSizeAsList, VxCanvasImageRef(VxWidgetRef, VxProperListRef),
              "Child, Size, returns"),
    VX_ABSENT(VxWidgetGetFontOfWidget, void(VxWidgetRef, VxCanvasFontRef&), "Widget, optional Font"),
    VX_ABSENT(VxWidgetSetFontOfWidget, void(VxCanvasFontRef, VxWidgetRef), "optional Font, Widget"),
};

const VxBuiltinModuleRegistration kModule({
    .id = VxBuiltinModuleId::Widget,
    .dependencies = {VxBuiltinModuleId::Foreign, VxBuiltinModuleId::Builtin, VxBuiltinModuleId::Engine,
                     VxBuiltinModuleId::Canvas},
    .defineTypes = [](VxScriptModuleWriter& module) { module.foreignType("Widget", "VxWidgetTypeInfo"); },
    .functions = kFunctions,
    .functionTables = {kVxWidgetPopupFunctions},
    .initialize = [] { return VxWidgetMakeErrorTypes() && VxWidgetTypeInfo() != nullptr; },
    .finalize =
        [] {
            VxWidgetReleaseTypes();
            VxWidgetReleaseErrorTypes();
        },
});

} // namespace
