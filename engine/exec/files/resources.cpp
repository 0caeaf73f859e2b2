#include "engine/exec/files/resources.h"

#include "engine/core/secure_mode.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/system/services.h"
#include "foundation/list.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError RegistryRefused{682};
}

namespace {

// The service is given the place for its error, and may fill in the value.
void callService(VxExecutionContext& context, VxOwnedString& value, auto service)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    VxOwnedString error = VxRetained(kVxEmptyString);
    value = VxRetained(kVxEmptyString);
    service(error);
    context.setTheResultToValue(error);
}

void refuseRegistry(VxExecutionContext& context, VxSecurityCategory category)
{
    if (VxSecureModeAllows(category))
        context.setTheResultToCString(kVxNotSupported);
    else
        context.throwError(VxExecErrors::RegistryRefused);
}

} // namespace

void VxFilesEvalGetResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef resource,
                            VxOwnedString& data)
{
    callService(context, data, [&](VxOwnedString& error) { VxSystemGetResource(path, type, resource, data, error); });
}

void VxFilesEvalGetResources(VxExecutionContext& context, VxStringRef path, std::optional<VxStringRef> type,
                             VxOwnedString& lines)
{
    callService(context, lines, [&](VxOwnedString& error) {
        VxOwnedList list;
        VxSystemGetResources(path, type.value_or(nullptr), list, error);
        if (list && !VxListCopyAsString(list, lines.out()))
            context.setError();
    });
}

void VxFilesEvalSetResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef id,
                            VxStringRef name, VxStringRef flags, VxStringRef data, VxOwnedString& nothing)
{
    callService(context, nothing,
                [&](VxOwnedString& error) { VxSystemSetResource(path, type, id, name, flags, data, error); });
}

void VxFilesEvalDeleteResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef resource,
                               VxOwnedString& nothing)
{
    callService(context, nothing, [&](VxOwnedString& error) { VxSystemDeleteResource(path, type, resource, error); });
}

void VxFilesEvalCopyResource(VxExecutionContext& context, VxStringRef source, VxStringRef destination, VxStringRef type,
                             VxStringRef resource, std::optional<VxStringRef> newId, VxOwnedString& nothing)
{
    callService(context, nothing, [&](VxOwnedString& error) {
        VxSystemCopyResource(source, destination, type, resource, newId.value_or(nullptr), error);
    });
}

void VxFilesEvalQueryRegistry(VxExecutionContext& context, VxStringRef, VxOwnedString& value)
{
    refuseRegistry(context, VxSecurityCategory::RegistryRead);
    value = VxRetained(kVxEmptyString);
}

void VxFilesEvalListRegistry(VxExecutionContext& context, VxStringRef, VxOwnedString& keys)
{
    refuseRegistry(context, VxSecurityCategory::RegistryRead);
    keys = VxRetained(kVxEmptyString);
}

void VxFilesEvalSetRegistry(VxExecutionContext& context, VxStringRef, VxStringRef, std::optional<VxStringRef>,
                            bool& wasSet)
{
    refuseRegistry(context, VxSecurityCategory::RegistryWrite);
    wasSet = false;
}

void VxFilesEvalDeleteRegistry(VxExecutionContext& context, VxStringRef, bool& wasDeleted)
{
    refuseRegistry(context, VxSecurityCategory::RegistryWrite);
    wasDeleted = false;
}

namespace VxParseErrors {
constexpr VxParseError ResourceArguments{350};
constexpr VxParseError RegistryArguments{376};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ResourceOperand{509};
constexpr VxExecError RegistryOperand{537};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

// A resource is named by its id or its name, or both.
void setNamedResource(VxExecutionContext& context, VxStringRef path, VxStringRef type, VxStringRef id, VxStringRef name,
                      VxStringRef flags, VxStringRef data, VxOwnedString& nothing)
{
    if (VxStringIsEmpty(id) && VxStringIsEmpty(name))
        return context.throwError(ResourceOperand);
    VxFilesEvalSetResource(context, path, type, id, name, flags, data, nothing);
}

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFilesEvalGetResource>(VxFunctionId::GetResource, ResourceArguments, ResourceOperand),
    function<VxFilesEvalGetResources>(VxFunctionId::GetResources, ResourceArguments, ResourceOperand),
    function<VxFilesEvalDeleteResource>(VxFunctionId::DeleteResource, ResourceArguments, ResourceOperand),
    function<VxFilesEvalCopyResource>(VxFunctionId::CopyResource, ResourceArguments, ResourceOperand),
    function<setNamedResource>(VxFunctionId::SetResource, ResourceArguments, ResourceOperand)
        .describedBy(VxExecMethod<&VxFilesEvalSetResource>),
    function<VxFilesEvalListRegistry>(VxFunctionId::ListRegistry, RegistryArguments, RegistryOperand),
    function<VxFilesEvalSetRegistry>(VxFunctionId::SetRegistry, RegistryArguments, RegistryOperand),
    function<VxFilesEvalDeleteRegistry>(VxFunctionId::DeleteRegistry, RegistryArguments, RegistryOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Resources, kFunctionRows);
