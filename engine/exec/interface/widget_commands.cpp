/*
 * Hands script commands to a widget's module. The four that act share one helper, which finds the
 * bound module, packs at most one text argument and discards errors. Export instead asks the
 * widget for its state, turns a module error into a script error and answers with an array.
 */
#include "engine/exec/interface/widget_commands.h"

#include "engine/core/values/module_values.h"
#include "engine/exec/context.h"
#include "foundation/foundation.h"
#include "widget/widget.h"
#include "widget/widget_names.h"

namespace {

// A widget that is not bound has no module to ask.
void dispatch(VxObject& object, VxNameRef handler, VxStringRef argument)
{
    VxWidget* widget = VxWidget::from(&object);
    if (widget == nullptr || widget->getImplementation() == nullptr)
        return;
    const VxObjectPin pin(*widget);
    VxOwnedProperList arguments;
    // A null argument gives a count of 0, so the handler gets an empty list rather than a null
    // element.
    VxValueRef values[] = {argument};
    if (!VxProperListCreate(values, argument ? 1 : 0, arguments.out()))
        return VxErrorDiscard();
    // Our own reference keeps the module's instance alive through the call, even if the handler
    // makes the widget let go of it.
    const VxOwned<VxWidgetRef> root = VxRetained(widget->getImplementation());
    if (!VxWidgetDispatchWithArguments(root, handler, arguments))
        VxErrorDiscard();
}

} // namespace

void VxInterfaceExecGoBackInWidget(VxExecutionContext&, VxObject& widget)
{
    dispatch(widget, VxWidgetNames::OnGoBack, nullptr);
}

void VxInterfaceExecGoForwardInWidget(VxExecutionContext&, VxObject& widget)
{
    dispatch(widget, VxWidgetNames::OnGoForward, nullptr);
}

void VxInterfaceExecLaunchUrlInWidget(VxExecutionContext&, VxStringRef url, VxObject& widget)
{
    dispatch(widget, VxWidgetNames::OnLaunchUrl, url);
}

void VxInterfaceExecDoInWidget(VxExecutionContext&, VxStringRef script, VxObject& widget)
{
    dispatch(widget, VxWidgetNames::OnDo, script);
}

bool VxInterfaceExecExportWidget(VxExecutionContext& context, VxObject& object, VxOwnedArray& array)
{
    // Created before the object is looked at, so that an object that is no widget leaves an empty
    // array.
    if (!VxArrayCreateMutable(array.out()))
        return false;
    VxWidget* widget = VxWidget::from(&object);
    if (widget == nullptr)
        return true;
    const VxObjectPin pin(*widget);
    const VxOwnedValue state = widget->getState(context);
    // A null state with no error pending is allowed, and is stored below as an empty array.
    if (state == nullptr && VxErrorIsPending())
        VxModuleRethrowErrorAsScriptError(context);
    if (context.hasError())
        return false;
    const VxNameRef kind = widget->getKind() ? widget->getKind() : kVxEmptyName;
    return VxArrayStoreValue(array, false, VxNAME("$kind"), kind) &&
           VxArrayStoreValue(array, false, VxNAME("$state"), state ? state.get() : kVxEmptyArray);
}
