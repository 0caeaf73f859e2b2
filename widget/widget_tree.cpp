// The tree of widget implementations: painting, hit testing, opening and closing, children, timers and properties.

#include <cmath>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "foundation/handler.h"
#include "graphics/context.h"
#include "modules/canvas/canvas.h"
#include "modules/engine/script_objects.h"
#include "platform/native_layer.h"
#include "vm/instance.h"
#include "widget/event_manager.h"
#include "widget/widget.h"
#include "widget/widget_names.h"

// Works on a tree in which each implementation holds its children in a list from back to front,
// and a child knows its owner. Painting, hit testing, notifying and closing recurse down the
// lists; mapping and redrawing climb the owners to the root, whose host control leads to the
// screen. Module handlers can run in the middle of many of these walks and change the tree, so
// such walks use copied lists and retained references. Two flags on each implementation, pending
// and deferred, carry a timer from scheduling through firing to its later delivery.
class VxWidgetTree {
public:
    static std::vector<VxOwned<VxWidgetRef>>& childrenOf(VxWidgetBase& widget) { return widget.m_children; }
    static VxWidgetChild* asChild(VxWidgetRef widget)
    {
        // The root is not a VxWidgetChild, so the cast is valid only after isRoot has been ruled
        // out; callers get null for a root.
        VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
        return implementation && !implementation->isRoot() ? static_cast<VxWidgetChild*>(implementation) : nullptr;
    }
    static void setOwner(VxWidgetChild& child, VxWidgetRef owner) { child.m_owner = owner; }
};

namespace {

bool isRunTool(VxTool tool)
{
    // Help counts as running for native layers, but timers and VxWidgetToolChanged compare with
    // Browse alone.
    return tool == VxTool::Browse || tool == VxTool::Help;
}

VxTool toolOf(const VxWidget& host)
{
    // A host that is in no stack is treated as being browsed.
    return host.getStack() ? host.getStack()->getEffectiveTool(host) : VxTool::Browse;
}

// Handlers may change the list: walk a copy.
std::vector<VxOwned<VxWidgetRef>> copyOfChildren(VxWidgetRef widget)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    return implementation ? implementation->children() : std::vector<VxOwned<VxWidgetRef>>{};
}

bool isHostOpen(const VxWidgetBase& widget)
{
    const VxWidget* host = widget.getHost();
    return host && host->isOpen();
}

} // namespace

// Painting and hit testing

bool VxWidgetPaint(VxWidgetRef widget, VxGContextRef context)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr)
        return true;
    // OnPaint may drop the last other reference to the widget, which is still needed for its
    // children afterwards.
    const VxOwned<VxWidgetRef> kept = VxRetained(widget);
    const VxCurrentCanvasScope canvas(context);
    const VxGRectangle frame = implementation->getFrame();
    VxGContextSave(context);
    // The frame is in the owner's coordinates, so clipping must come before the translation. After
    // it, the module and its children draw from their own origin: a child at 10,20 in a root at
    // 100,50 paints at 110,70.
    VxGContextClipToRect(context, frame);
    VxGContextTranslateCTM(context, frame.x, frame.y);

    bool succeeded = true;
    const VxWidget* host = implementation->getHost();
    VxNativeLayer* layer = host ? host->getNativeLayer() : nullptr;
    // A native view shows itself while a run tool is chosen. While editing it is drawn into the picture when it can
    // be, and the module paints in its place when it cannot.
    const bool isEditing = layer != nullptr && !isRunTool(toolOf(*host));
    if (isEditing && layer->getCanRenderToContext()) {
        succeeded = layer->paintInto(context);
    } else if (layer == nullptr || isEditing) {
        // With a layer and a run tool neither branch is taken: the module does not paint, its
        // children are skipped, and the result is true.
        succeeded = VxWidgetCallBlocked(widget, VxWidgetNames::OnPaint, {});
        // The child is painted before the earlier result is consulted, so one failure does not
        // keep the later siblings from painting.
        for (const VxOwned<VxWidgetRef>& child : copyOfChildren(widget))
            succeeded = VxWidgetPaint(child, context) && succeeded;
    }
    VxGContextRestore(context);
    return succeeded;
}

VxWidgetRef VxWidgetHitTest(VxWidgetRef widget, float x, float y)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr)
        return nullptr;
    const VxGRectangle frame = implementation->getFrame();
    // The left and top edges are inside, the right and bottom ones outside: x 10 with width 20
    // takes 10 up to but not including 30. Writing the test as a negation makes a NaN coordinate
    // miss.
    if (!(x >= frame.x && y >= frame.y && x < frame.x + frame.width && y < frame.y + frame.height))
        return nullptr;
    const auto& children = implementation->children();
    // Later children are painted over earlier ones, so the search goes backwards to find the
    // topmost first. No handler runs here, so the list needs no copy.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (VxWidgetRef hit = VxWidgetHitTest(*child, x - frame.x, y - frame.y))
            return hit;
    }
    return widget;
}

// Opening, closing and tools

bool VxWidgetNotifyTree(VxWidgetRef widget, VxNameRef handler)
{
    // A widget hears before its children. A failure is remembered, but the rest of the tree is
    // still told.
    bool succeeded = VxWidgetCallHandler(widget, handler, {});
    for (const VxOwned<VxWidgetRef>& child : copyOfChildren(widget))
        succeeded = VxWidgetNotifyTree(child, handler) && succeeded;
    return succeeded;
}

bool VxWidgetOpen(VxWidgetRef widget)
{
    // The whole subtree gets OnOpen before this widget gets OnAttach. A failure in either ends the
    // opening before the native layer is attached.
    if (!VxWidgetNotifyTree(widget, VxWidgetNames::OnOpen) || !VxWidgetCallHandler(widget, VxWidgetNames::OnAttach, {}))
        return false;
    // Looked up after the handlers have run, so that a host or layer they changed is seen as it is
    // now.
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (VxWidget* host = implementation ? implementation->getHost() : nullptr; host && host->getNativeLayer())
        host->getNativeLayer()->onAttach();
    return true;
}

bool VxWidgetClose(VxWidgetRef widget)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr)
        return true;
    // Closing undoes opening in reverse: the native layer first, then OnDetach, the children from
    // last to first, and OnClose at the end.
    if (VxWidget* host = implementation->getHost(); host && host->getNativeLayer())
        host->getNativeLayer()->onDetach();
    if (!VxWidgetCallHandler(widget, VxWidgetNames::OnDetach, {}))
        return false;
    bool succeeded = true;
    const std::vector<VxOwned<VxWidgetRef>> children = copyOfChildren(widget);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        succeeded = VxWidgetClose(*child) && succeeded;
    succeeded = VxWidgetCallHandler(widget, VxWidgetNames::OnClose, {}) && succeeded;
    // Done after OnClose, so that a timer which that handler scheduled is cancelled too.
    if (implementation->m_timerPending && isHostOpen(*implementation)) {
        Vxscreen->cancelMessageObject(*implementation->getHost(), VxWidgetNames::Internal, widget);
        implementation->m_timerPending = implementation->m_timerDeferred = false;
    }
    return succeeded;
}

namespace {

void restartDeferredTimers(VxWidgetRef widget)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr)
        return;
    // The flag is cleared as it is read, so a deferred timer is restarted once. With a delay of 0
    // it comes back as a message instead of OnTimer being called from here.
    if (std::exchange(implementation->m_timerDeferred, false)) {
        if (VxWidget* host = implementation->getHost())
            Vxscreen->scheduleValueMessage(*host, widget, VxWidgetNames::Internal, 0);
    }
    for (const VxOwned<VxWidgetRef>& child : copyOfChildren(widget))
        restartDeferredTimers(child);
}

} // namespace

bool VxWidgetToolChanged(VxWidgetRef widget, VxTool tool)
{
    // Every tool but Browse, Help included, sends OnStartEditing. Returning to Browse releases the
    // timers that were held back meanwhile.
    if (tool != VxTool::Browse)
        return VxWidgetNotifyTree(widget, VxWidgetNames::OnStartEditing);
    restartDeferredTimers(widget);
    return true;
}

// Coordinates and redrawing

VxGPoint VxWidgetMapToHost(VxWidgetRef widget, VxGPoint point)
{
    // Frames are relative to the owner, so each origin up to and including the root's is added.
    // Point 3,4 in a child at 10,20 of a root at 100,50 gives 113,74.
    for (const VxWidgetBase* at = VxWidgetImplementationOf(widget); at != nullptr;
         at = VxWidgetImplementationOf(at->getOwner())) {
        const VxGRectangle frame = at->getFrame();
        point.x += frame.x;
        point.y += frame.y;
    }
    return point;
}

VxGPoint VxWidgetMapFromHost(VxWidgetRef widget, VxGPoint point)
{
    // The mapping is a pure shift, so mapping the origin is enough to reverse it: 113,74 less
    // 110,70 gives 3,4.
    const VxGPoint origin = VxWidgetMapToHost(widget, {0, 0});
    return {point.x - origin.x, point.y - origin.y};
}

bool VxWidgetIsAncestorOf(VxWidgetRef a, VxWidgetRef b)
{
    for (VxWidgetRef at = b; at != nullptr;) {
        // A widget counts as its own ancestor; VxWidgetPlaceChild relies on this to refuse placing
        // a widget inside itself.
        if (at == a)
            return true;
        const VxWidgetBase* implementation = VxWidgetImplementationOf(at);
        at = implementation ? implementation->getOwner() : nullptr;
    }
    return false;
}

void VxWidgetRedraw(VxWidgetRef widget)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    // Whichever widget asks, the root's whole frame is redrawn. A widget whose owners do not lead
    // to a hosted root redraws nothing.
    while (implementation && !implementation->isRoot())
        implementation = VxWidgetImplementationOf(implementation->getOwner());
    VxWidget* host = implementation ? implementation->getHost() : nullptr;
    if (host == nullptr)
        return;
    const VxGRectangle frame = implementation->getFrame();
    const auto clamped = [](double value, double low, double high) {
        return std::isnan(value) ? low : std::clamp(value, low, high);
    };
    // Clamping comes before the casts, because converting an out-of-range or NaN floating value to
    // an integer is undefined.
    const double left = clamped(std::floor(frame.x), INT16_MIN, INT16_MAX);
    const double top = clamped(std::floor(frame.y), INT16_MIN, INT16_MAX);
    // Edges are rounded outwards so that partly covered pixels are included: x 10.4 with width 5.2
    // spans 10 to 16, a width of 6.
    const double right = std::ceil(double(frame.x) + frame.width);
    const double bottom = std::ceil(double(frame.y) + frame.height);
    host->layerRedrawRect({static_cast<int16_t>(left), static_cast<int16_t>(top),
                           static_cast<uint16_t>(clamped(right - left, 0, UINT16_MAX)),
                           static_cast<uint16_t>(clamped(bottom - top, 0, UINT16_MAX))});
}

// Children

void VxWidgetChild::setFrame(const VxGRectangle& frame)
{
    if (frame.x == m_frame.x && frame.y == m_frame.y && frame.width == m_frame.width && frame.height == m_frame.height)
        return;
    // Stored before the handler runs, so that OnGeometryChanged already finds the new frame.
    m_frame = frame;
    // With a host the error stays pending; without one it is dropped here.
    if (!VxWidgetCallHandler(value(), VxWidgetNames::OnGeometryChanged, {}) && getHost() == nullptr)
        VxErrorDiscard();
}

void VxWidgetChild::setDisabled(bool disabled)
{
    // The new state is in place before the subtree is told, and setting the same state again tells
    // nobody.
    if (std::exchange(m_disabled, disabled) != disabled &&
        !VxWidgetNotifyTree(value(), VxWidgetNames::OnParentPropertyChanged) && getHost() == nullptr)
        VxErrorDiscard();
}

bool VxWidgetPlaceChild(VxWidgetRef parent, VxWidgetRef child, VxWidgetRef relative, bool below)
{
    VxWidgetBase* owner = VxWidgetImplementationOf(parent);
    VxWidgetChild* placed = VxWidgetTree::asChild(child);
    if (owner == nullptr || placed == nullptr)
        return VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    // Without this check the owners could form a loop, and every walk up to the root would go on
    // for ever.
    if (VxWidgetIsAncestorOf(child, parent))
        return VxErrorThrowGeneric(VxSTR("Widget cannot be placed inside itself"));
    auto& list = VxWidgetTree::childrenOf(*owner);
    const auto find = [&](VxWidgetRef widget) {
        return std::ranges::find_if(list, [&](const VxOwned<VxWidgetRef>& entry) { return entry.get() == widget; });
    };

    // The index at which to insert, counted before any removal. In A, B, C, below B is 1 and above
    // B is 2; with no relative widget it is 0 or the end.
    size_t target;
    if (relative != nullptr) {
        const auto found = find(relative);
        if (found == list.end())
            return VxErrorThrowGeneric(VxSTR("Relative widget is not a child of this widget"));
        target = static_cast<size_t>(found - list.begin()) + (below ? 0 : 1);
    } else {
        target = below ? 0 : list.size();
    }

    // Keeps the child alive while it is out of the list during a move.
    const VxOwned<VxWidgetRef> kept = VxRetained(child);
    if (const VxWidgetRef previous = placed->getOwner(); previous != nullptr) {
        if (previous != parent)
            return VxErrorThrowGeneric(VxSTR("Widget is already placed inside another widget"));
        // Placing a child next to itself changes nothing; going on would erase the very entry that
        // the target was counted from.
        if (child == relative)
            return true;
        const auto old = find(child);
        const size_t index = static_cast<size_t>(old - list.begin());
        // Removal shifts later entries down by one. Moving A above C in A, B, C starts with target
        // 3, which becomes 2, and gives B, C, A.
        list.erase(old);
        if (index < target)
            --target;
    }
    // Must be read before the owner is set: a child that merely moves within its parent is already
    // open and must not be opened again.
    const bool wasPlaced = placed->getOwner() != nullptr;
    list.insert(list.begin() + static_cast<ptrdiff_t>(target), kept);
    VxWidgetTree::setOwner(*placed, parent);
    if (!wasPlaced && isHostOpen(*owner) && !VxWidgetOpen(child) && placed->getHost() == nullptr)
        VxErrorDiscard();
    VxWidgetEvents().childPlaced(child);
    VxWidgetRedraw(child);
    return true;
}

bool VxWidgetUnplaceChild(VxWidgetRef parent, VxWidgetRef child)
{
    VxWidgetBase* owner = VxWidgetImplementationOf(parent);
    VxWidgetChild* placed = VxWidgetTree::asChild(child);
    if (owner == nullptr || placed == nullptr || placed->getOwner() != parent)
        return VxErrorThrowGeneric(VxSTR("Widget is not a child of this widget"));
    const VxOwned<VxWidgetRef> kept = VxRetained(child);
    // Closed while it is still in the list and has its owner, so that its closing handlers run in
    // a connected tree.
    if (isHostOpen(*owner) && !VxWidgetClose(child) && placed->getHost() == nullptr)
        VxErrorDiscard();
    auto& list = VxWidgetTree::childrenOf(*owner);
    // Searched only now, because the closing handlers may have changed the list or removed the
    // child already.
    const auto found =
        std::ranges::find_if(list, [&](const VxOwned<VxWidgetRef>& entry) { return entry.get() == child; });
    if (found == list.end())
        return VxErrorThrowGeneric(VxSTR("Widget is not a child of this widget"));
    list.erase(found);
    VxWidgetEvents().childUnplaced(child);
    VxWidgetRedraw(parent);
    // Cleared last, so the child still has its owner while the event manager is told.
    VxWidgetTree::setOwner(*placed, nullptr);
    return true;
}

// Timers

void VxWidgetScheduleTimer(VxWidgetRef widget, double seconds)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || !isHostOpen(*implementation))
        return;
    // NaN and negative times become 0, and long ones stop at the 32-bit limit: 1.5 seconds gives
    // 1500.
    const double milliseconds = std::isnan(seconds) ? 0 : std::clamp(seconds * 1000, 0.0, double(UINT32_MAX));
    Vxscreen->scheduleValueMessage(*implementation->getHost(), widget, VxWidgetNames::Internal,
                                   static_cast<uint32_t>(milliseconds));
    implementation->m_timerPending = true;
    implementation->m_timerDeferred = false;
}

void VxWidgetCancelTimer(VxWidgetRef widget)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || !implementation->m_timerPending || !isHostOpen(*implementation))
        return;
    Vxscreen->cancelMessageObject(*implementation->getHost(), VxWidgetNames::Internal, widget);
    implementation->m_timerPending = implementation->m_timerDeferred = false;
}

void VxWidgetTimerFired(VxWidgetRef widget)
{
    VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr)
        return;
    // Cleared before the handler runs, so that a timer which OnTimer schedules anew keeps its
    // pending mark.
    implementation->m_timerPending = false;
    const VxWidget* host = implementation->getHost();
    if (host && toolOf(*host) == VxTool::Browse)
        static_cast<void>(VxWidgetCallHandler(widget, VxWidgetNames::OnTimer, {}));
    else
        implementation->m_timerDeferred = true;
}

// Module properties

bool VxWidgetQueryProperty(VxWidgetRef widget, VxNameRef name, VxTypeInfoRef& getter, VxTypeInfoRef& setter)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    // An implementation without an instance has no module to ask; the false sends the caller back
    // to the control's own properties.
    return implementation && implementation->instance() &&
           VxScriptQueryPropertyOfModule(VxScriptGetModuleOfInstance(*implementation->instance()), name, getter,
                                         setter);
}

bool VxWidgetGetProperty(VxWidgetRef widget, VxNameRef name, VxOwnedValue& value)
{
    return VxWidgetUseInstance(
        widget, [&](VxScriptInstance& instance) { return VxScriptGetPropertyOfInstance(instance, name, value); });
}

bool VxWidgetSetProperty(VxWidgetRef widget, VxNameRef name, VxValueRef value)
{
    return VxWidgetUseInstance(
        widget, [&](VxScriptInstance& instance) { return VxScriptSetPropertyOfInstance(instance, name, value); });
}

bool VxWidgetQueryElementHandler(VxWidgetRef widget, VxNameRef property, bool storing, VxOwnedName& handler,
                                 VxTypeInfoRef& keyType, VxTypeInfoRef& elementType)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || implementation->instance() == nullptr)
        return false;
    VxOwnedString spelling;
    // For a property named cell the handler is GetcellOfElement when reading and SetcellOfElement
    // when storing.
    if (!VxStringFormat(spelling.out(), "%s%@Of%@", storing ? "Set" : "Get", VxNameGetString(property),
                        VxSTR("Element")) ||
        !VxNameCreate(spelling, handler.out()))
        return false;
    VxTypeInfoRef signature = nullptr;
    if (!VxScriptQueryHandlerSignatureOfModule(VxScriptGetModuleOfInstance(*implementation->instance()), handler,
                                               signature) ||
        VxHandlerTypeInfoGetParameterCount(signature) != (storing ? 2u : 1u))
        return false;
    keyType = VxHandlerTypeInfoGetParameterType(signature, 0);
    // The element type is the second parameter when storing, and the return type when reading.
    elementType = storing ? VxHandlerTypeInfoGetParameterType(signature, 1) : VxHandlerTypeInfoGetReturnType(signature);
    return true;
}

// Arguments are passed on as they are, so the caller must already have converted them to the types
// found by the query, as accessModuleElement does.
bool VxWidgetCallElementHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments,
                                VxOwnedValue& result)
{
    const VxEngineScriptAccessLock lock;
    return VxWidgetUseInstance(widget, [&](VxScriptInstance& instance) {
        return VxScriptCallHandlerOfInstance(instance, handler, arguments, result);
    });
}
