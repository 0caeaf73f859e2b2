// Widget values, their making and their end, and the ways in which the host calls their handlers.

#include "widget/implementation.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/core/values/module_values.h"
#include "engine/exec/context.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "modules/engine/script_objects.h"
#include "vm/instance.h"
#include "widget/widget.h"
#include "widget/widget_names.h"

namespace {

VxWidgetPayload& payloadOf(VxValueRef value)
{
    return *static_cast<VxWidgetPayload*>(VxValueGetCustomBytes(value));
}

VxTypeInfoRef widgetType = nullptr;

} // namespace

// What happens at either end of a widget's life.
struct VxWidgetLifecycle {
    static bool make(std::unique_ptr<VxWidgetBase> widget, VxNameRef kind, VxOwned<VxWidgetRef>& made);
    static void tearDown(VxWidgetBase& widget);
};

VxTypeInfoRef VxWidgetTypeInfo()
{
    // The type is made on first use. After a failure it stays null, so callers have to test for
    // that, and the next call tries again.
    if (widgetType != nullptr)
        return widgetType;
    VxValueCustomCallbacks callbacks;
    callbacks.flags = kVxCustomTypeSingleton;
    callbacks.destroy = [](VxValueRef value) {
        VxWidgetPayload& payload = payloadOf(value);
        if (payload.owned)
            VxWidgetLifecycle::tearDown(*payload.owned);
        // Destroys the payload in place, and with it the implementation that it owns. This has to
        // follow the teardown, which still uses that implementation.
        std::destroy_at(&payload);
    };
    callbacks.describe = [](VxValueRef, VxStringRef& description) {
        description = VxValueRetain(VxSTR("<widget>"));
        return true;
    };
    if (!VxNamedCustomTypeInfoCreate(VxNAME("com.norvane.widget.Widget"), kVxNullTypeInfo, &callbacks, widgetType))
        widgetType = nullptr;
    return widgetType;
}

void VxWidgetReleaseTypes()
{
    if (widgetType != nullptr)
        VxValueRelease(std::exchange(widgetType, nullptr));
}

VxWidgetBase* VxWidgetGetImplementation(VxValueRef value)
{
    // While the type does not exist, no value can be a widget, so the answer is null.
    const VxWidgetRef widget = value && widgetType ? VxCustomValueCast<VxWidgetRef>(value) : nullptr;
    return VxWidgetImplementationOf(widget);
}

// Errors

namespace {

// VxWidgetThrow() uses the VxWidgetError value as the index, so the order here must match that
// enumeration.
constexpr std::pair<const char*, const char*> kErrorTypes[] = {
    {"com.norvane.widget.NoCurrentWidgetError", "No current widget."},
    {"com.norvane.widget.WidgetSizeFormatError", "Size must be a list of two numbers"},
};
VxTypeInfoRef errorTypes[std::size(kErrorTypes)];

} // namespace

bool VxWidgetMakeErrorTypes()
{
    for (size_t index = 0; index < std::size(kErrorTypes); ++index) {
        const auto [name, message] = kErrorTypes[index];
        // Types that exist already are kept, so a call after a partial failure makes only those
        // still missing.
        if (errorTypes[index] == nullptr &&
            !VxNamedErrorTypeInfoCreate(VxNameInternLiteral(name), VxNAME("widget"), VxStringInternLiteral(message),
                                        errorTypes[index]))
            return false;
    }
    return true;
}

void VxWidgetReleaseErrorTypes()
{
    for (VxTypeInfoRef& type : errorTypes) {
        if (type != nullptr)
            VxValueRelease(std::exchange(type, nullptr));
    }
}

bool VxWidgetThrow(VxWidgetError error)
{
    if (!VxWidgetMakeErrorTypes())
        return false;
    return VxErrorCreateAndThrow(errorTypes[static_cast<size_t>(error)]);
}

// The implementations

VxWidgetBase::~VxWidgetBase() = default;

VxValueRef VxWidgetBase::getAnnotation(VxNameRef name) const
{
    // The caller gets a borrowed reference that the array still owns. A missing name reads as
    // null.
    VxValueRef value = nullptr;
    return m_annotations && VxArrayFetchValue(m_annotations, true, name, value) ? value : kVxNull;
}

bool VxWidgetBase::setAnnotation(VxNameRef name, VxValueRef value)
{
    // The array is made with the first annotation, so a widget without annotations has none.
    if (m_annotations == nullptr && !VxArrayCreateMutable(m_annotations.out()))
        return false;
    return VxArrayStoreValue(m_annotations, true, name, value);
}

VxWidgetRoot::VxWidgetRoot(VxWidget& host) : m_host(&host) {}

VxWidget* VxWidgetRoot::getHost() const
{
    return m_host.get();
}

VxGRectangle VxWidgetRoot::getFrame() const
{
    const VxWidget* host = m_host.get();
    // The control can go before its widget does. The root then has an empty frame, is not disabled
    // and has no font.
    if (host == nullptr)
        return {};
    const VxRectangle& rect = host->getRect();
    return {float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

bool VxWidgetRoot::getDisabled() const
{
    return m_host && m_host->isDisabled();
}

std::shared_ptr<VxFont> VxWidgetRoot::getFont() const
{
    return m_host ? m_host->copyFont() : nullptr;
}

VxWidget* VxWidgetChild::getHost() const
{
    // Asks owner after owner until the root answers. A child that has not been placed has no owner
    // and so no host.
    const VxWidgetBase* owner = VxWidgetImplementationOf(m_owner);
    return owner ? owner->getHost() : nullptr;
}

// Creation and teardown

bool VxWidgetLifecycle::make(std::unique_ptr<VxWidgetBase> widget, VxNameRef kind, VxOwned<VxWidgetRef>& made)
{
    // Taken before the pointer is moved into the payload, as `widget` is empty after that.
    VxWidgetBase& implementation = *widget;
    VxOwned<VxWidgetRef> value;
    if (VxWidgetTypeInfo() == nullptr || !VxCustomValueMake(value.out(), {std::move(widget), &implementation}))
        return VxErrorIsPending() || VxErrorThrowOutOfMemory();
    // A plain back reference. If it held a count, the widget would keep itself alive and never be
    // destroyed.
    implementation.m_value = value.get();

    VxScriptModule* module = VxScriptLookupModule(kind);
    if (module == nullptr) {
        return VxErrorThrowGenericWithMessage(VxSTR("unknown module '%{module}'"), {{"module", VxValueOf(kind)}});
    }
    if (!VxScriptEnsureModuleIsUsable(*module))
        return false;
    if (!VxScriptCreateInstanceOfModule(*module, implementation.m_instance))
        return VxErrorIsPending() || VxErrorThrowGeneric(VxSTR("the module cannot be instantiated"));
    if (!VxWidgetCallBlocked(value, VxWidgetNames::OnCreate, {})) {
        // Without an instance, tearDown() returns at once, so a widget whose OnCreate failed is
        // not sent OnDestroy.
        implementation.m_instance.reset();
        return false;
    }
    // Set only on success; until then `made` keeps what the caller had in it.
    made = std::move(value);
    return true;
}

// The value's count is already 0 here, so "OnDestroy" sees a stand-in value of its own, which is cut off from this
// implementation before it goes: nothing that the handler keeps can reach the freed widget or destroy it twice.
void VxWidgetLifecycle::tearDown(VxWidgetBase& widget)
{
    // Runs once per widget. One that never got an instance has nothing to end.
    if (std::exchange(widget.m_tornDown, true) || widget.m_instance == nullptr)
        return;
    // A timer message still waiting would name a widget that is about to be freed.
    if (VxWidget* host = widget.getHost(); widget.m_timerPending && host && host->isOpen())
        Vxscreen->cancelMessageObject(*host, VxWidgetNames::Internal, widget.m_value);
    widget.m_timerPending = widget.m_timerDeferred = false;

    // The children are cut off before they are released, because a script may hold one for longer
    // and its owner pointer would then dangle. Those held by nothing else are torn down at
    // `clear`, before this widget's own OnDestroy runs.
    std::vector<VxOwned<VxWidgetRef>> children = std::move(widget.m_children);
    for (const VxOwned<VxWidgetRef>& child : children) {
        if (auto* placed = dynamic_cast<VxWidgetChild*>(VxWidgetImplementationOf(child)))
            placed->m_owner = nullptr;
    }
    children.clear();

    VxOwned<VxWidgetRef> standIn;
    if (VxCustomValueMake(standIn.out(), {nullptr, &widget})) {
        widget.m_value = standIn;
        VxWidget* host = widget.getHost();
        std::optional<VxRunningHandlerScope> running;
        if (host)
            running.emplace(*host);
        {
            const VxEngineScriptAccessLock lock;
            const VxScopedValue current(Vxcurrentwidget, standIn.get());
            VxOwnedValue result;
            // The widget goes whatever its handler does, so an error here has nobody to stop and
            // is dropped.
            if (!VxScriptCallHandlerOfInstanceIfFound(*widget.m_instance, VxWidgetNames::OnDestroy, {}, result))
                VxErrorDiscard();
        }
        standIn.get()->payload.implementation = nullptr;
        widget.m_value = nullptr;
    } else {
        VxErrorDiscard();
    }
    // The instance must outlast OnDestroy, which runs in it.
    widget.m_instance.reset();
    widget.m_annotations.reset();
}

bool VxWidgetCreateRoot(VxWidget& host, VxNameRef kind, VxOwned<VxWidgetRef>& root)
{
    return VxWidgetLifecycle::make(std::make_unique<VxWidgetRoot>(host), kind, root);
}

bool VxWidgetCreateChild(VxNameRef kind, VxOwned<VxWidgetRef>& child)
{
    return VxWidgetLifecycle::make(std::make_unique<VxWidgetChild>(), kind, child);
}

// Handler calls

bool VxWidgetUseInstance(VxWidgetRef widget, const std::function<bool(VxScriptInstance&)>& use)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || implementation->instance() == nullptr)
        return VxWidgetThrow(VxWidgetError::NoCurrentWidget);
    // The code run below may drop the last other reference to the widget. This reference and the
    // shared instance keep both alive until it returns.
    const VxOwned<VxWidgetRef> kept = VxRetained(widget);
    const VxScriptInstanceRef instance = implementation->instance()->shared_from_this();
    std::optional<VxRunningHandlerScope> running;
    if (VxWidget* host = implementation->getHost())
        running.emplace(*host);
    // Calls nest when one widget's handler leads to a call of another, so the previous current
    // widget comes back when the scope ends.
    const VxScopedValue current(Vxcurrentwidget, widget);
    return use(*instance);
}

namespace {

VxExecutionContext makeContextFor(VxWidget& host)
{
    return VxExecutionContext(&host);
}

// The pending error goes to the user as an execution error of the host.
void reportOn(VxWidget& host)
{
    VxExecutionContext context = makeContextFor(host);
    VxModuleRethrowErrorAsScriptError(context);
    // An object already named as the source of the error is left in place.
    if (!Vxerrorobject)
        Vxerrorobject = &host;
    host.sendErrorDialog();
}

bool callKept(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments, VxOwnedValue* result)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    // A widget that has gone, or has no instance yet, counts as a successful call in which no
    // handler ran. VxWidgetUseInstance() would throw here instead.
    if (implementation == nullptr || implementation->instance() == nullptr)
        return true;
    VxOwnedValue ignored;
    return VxWidgetUseInstance(widget, [&](VxScriptInstance& instance) {
        return VxScriptCallHandlerOfInstanceIfFound(instance, handler, arguments, result ? *result : ignored);
    });
}

} // namespace

bool VxWidgetCallBlocked(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments, VxOwnedValue* result)
{
    bool succeeded;
    {
        // The inner block ends the lock before the error is reported, so the dialog is not shown
        // under it.
        const VxEngineScriptAccessLock lock;
        succeeded = callKept(widget, handler, arguments, result);
    }
    if (succeeded)
        return true;
    // Looked up after the call, since the handler may have cut the widget off from its host.
    // Without a host there is no one to report to, and the error is dropped.
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (VxWidget* host = implementation ? implementation->getHost() : nullptr)
        reportOn(*host);
    else
        VxErrorDiscard();
    return false;
}

bool VxWidgetCallHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments, VxOwnedValue* result)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    // A handle and not a plain pointer, because the handler may delete the control before the test
    // at the end.
    const VxHandleOf<VxWidget> host = implementation ? implementation->getHost() : nullptr;
    bool succeeded;
    if (host) {
        VxStack* hostStack = host->getStack();
        const VxScopedValue target(Vxtarget, VxMessageTarget{host.get(), 0});
        VxHandleOf<VxStack> savedDefault = Vxdefaultstack;
        Vxdefaultstack = hostStack;
        succeeded = callKept(widget, handler, arguments, result);
        // Put back only if the handler left it alone; a default stack that the handler chose
        // itself stays. If the earlier one was deleted meanwhile, the base default stack takes its
        // place.
        if (Vxdefaultstack == hostStack)
            Vxdefaultstack = savedDefault ? savedDefault.get() : Vxbasedefaultstack;
    } else {
        // A widget without a host has no stack to make the default, so it runs under the script
        // access lock.
        const VxEngineScriptAccessLock lock;
        succeeded = callKept(widget, handler, arguments, result);
    }
    // Without a host the error stays pending, and the caller learns of it from the result.
    if (!succeeded && host)
        reportOn(*host.get());
    return succeeded;
}

bool VxWidgetDispatchWithArguments(VxWidgetRef widget, VxNameRef handler, VxProperListRef arguments)
{
    std::vector<VxValueRef> values;
    // A null list means no arguments. The elements are borrowed, so the list has to outlive the
    // call.
    for (uint32_t index = 0; arguments && index < VxProperListGetLength(arguments); ++index)
        values.push_back(VxProperListFetchElementAtIndex(arguments, index));
    return VxWidgetCallHandler(widget, handler, values);
}

bool VxWidgetCallMouseHandler(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments)
{
    const VxWidgetBase* implementation = VxWidgetImplementationOf(widget);
    if (implementation == nullptr || implementation->instance() == nullptr)
        return true;
    VxTypeInfoRef signature = nullptr;
    // True means that the event goes on to the owner, so a widget without this handler does not
    // stop it.
    if (!VxScriptQueryHandlerSignatureOfModule(VxScriptGetModuleOfInstance(*implementation->instance()), handler,
                                               signature))
        return true;
    VxOwnedValue result;
    // A handler that fails does not hold the event back either.
    if (!VxWidgetCallHandler(widget, handler, arguments, &result))
        return true;
    // Only a result of true passes the event on. A handler that returns nothing, or anything else,
    // ends the walk unless the caller of bubble() asked for the whole chain.
    return result.get() == VxValueOf(kVxTrue);
}

VxOwnedValue VxWidgetSaveState(VxWidgetRef root, bool& failed)
{
    // OnSave hands its state over through its one parameter, which starts out empty.
    VxValueRef slot[] = {nullptr};
    VxOwnedValue result;
    failed = !VxWidgetCallBlocked(root, VxWidgetNames::OnSave, slot, &result);
    // Adopted before the test, so that a state stored ahead of a failure is released too. A null
    // answer with `failed` false means that there was nothing to save.
    VxOwnedValue state = VxAdopted(slot[0]);
    if (failed || state == nullptr)
        return nullptr;
    return state;
}

bool VxWidgetLoadState(VxWidgetRef root, VxValueRef state)
{
    VxValueRef argument[] = {state};
    return VxWidgetCallBlocked(root, VxWidgetNames::OnLoad, argument);
}
