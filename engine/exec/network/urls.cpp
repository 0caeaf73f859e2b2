#include "engine/exec/network/urls.h"

#include "engine/exec/context.h"
#include "engine/exec/property_table.h"
#include "engine/kernel/engine_state.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/util/scoped_value.h"
#include "engine/kernel/util/urls.h"
#include "engine/script/variable.h"
#include "engine/system/files.h"
#include "engine/system/services.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

// The answer is whatever the handler leaves in the result, even one that fails.
void ask(VxExecutionContext& context, VxNameRef message, std::initializer_list<VxValueRef> values,
         VxOwnedString& answer)
{
    context.setTheResultToEmpty();
    if (!VxUtilSendUrlMessage(context, message, values))
        context.ignoreError();
    std::ignore = context.convertExecValue(Vxresult->value(), answer);
}

void VxNetworkGetUrlResponse(VxExecValue& response)
{
    response = Vxurlresult->value();
}

constexpr VxPropertyInfo kRows[] = {property<&VxNetworkGetUrlResponse>(VxPropertyId::UrlResponse)};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

void VxNetworkExecLoadUrl(VxExecutionContext& context, VxStringRef url, VxNameRef message)
{
    VxUtilSendUrlMessage(context, VxNames::LoadURL, {url, message});
}

void VxNetworkExecUnloadUrl(VxExecutionContext& context, VxStringRef url)
{
    VxUtilSendUrlMessage(context, VxNames::UnloadURL, {url});
}

void VxNetworkExecPostToUrl(VxExecutionContext& context, VxValueRef data, VxStringRef url)
{
    if (!VxUtilEnsureIsUrl(url))
        return;
    Vxurlresult->assign(VxExecValue(VxRetained(kVxEmptyString)));
    if (VxUtilSendUrlMessage(context, VxNames::PostURL, {data, url}))
        context.setItToExecValue(Vxurlresult->value());
}

void VxNetworkExecDeleteUrl(VxExecutionContext& context, VxStringRef url)
{
    const std::optional<VxLocalUrl> local = VxUtilParseLocalUrl(url);
    if (!local || VxStringIsEmpty(local->path)) {
        const VxScopedValue unlocked(Vxlockmessages, false);
        if (VxUtilEnsureIsUrl(url))
            VxUtilSendUrlMessage(context, VxNames::DeleteURL, {url});
    } else if (local->scheme == VxLocalUrl::Scheme::ResourceFile) {
        VxSystemWriteResourceFork(local->path, kVxEmptyData);
    } else if (context.ensureDiskAccessIsAllowed()) {
        context.setTheResultToCString(VxSystemDeleteFile(local->path) ? "" : "can't delete that file");
    }
}

void VxNetworkEvalCachedUrls(VxExecutionContext& context, VxOwnedString& urls)
{
    ask(context, VxNames::GetCachedURLs, {}, urls);
}

void VxNetworkEvalUrlStatus(VxExecutionContext& context, VxStringRef url, VxOwnedString& status)
{
    ask(context, VxNames::GetURLStatus, {url}, status);
}
