#include "engine/exec/network/urls.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/system.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/network/url_io.h"
#include "engine/exec/variables/variable.h"
#include "engine/system/files.h"
#include "engine/system/services.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

// The answer is whatever the handler leaves in the result, even one that fails.
void ask(VxExecutionContext& context, VxNameRef message, std::initializer_list<VxValueRef> values,
         VxOwnedString& answer)
{
    // The result is not cleared first: when no library answers, the value is what the result already held.
    if (!VxUtilSendUrlMessage(context, message, values))
        context.ignoreError();
    std::ignore = context.convertExecValue(Vxresult->value(), answer);
}

void VxNetworkGetUrlResponse(VxExecValue& response)
{
    response = Vxurlresult->value();
}

uint16_t Vxftpproxyport = 80;

void VxNetworkGetHttpProxy(VxOwnedString& proxy)
{
    proxy = Vxhttpproxy;
}

void VxNetworkSetHttpProxy(VxStringRef proxy)
{
    Vxhttpproxy = VxRetained(proxy);
}

void VxNetworkGetHttpHeaders(VxOwnedString& headers)
{
    headers = Vxhttpheaders;
}

void VxNetworkSetHttpHeaders(VxStringRef headers)
{
    Vxhttpheaders = VxRetained(headers);
}

// A host and a port, kept apart.
void VxNetworkGetFtpProxy(VxOwnedString& proxy)
{
    if (VxStringIsEmpty(Vxftpproxy))
        proxy = VxRetained(kVxEmptyString);
    else
        proxy = VxStringFormatted("%@:%d", Vxftpproxy.get(), Vxftpproxyport);
}

void VxNetworkSetFtpProxy(VxStringRef proxy)
{
    const std::string text = VxStringConvertToNative(proxy);
    const size_t colon = text.find(':');
    Vxftpproxy = VxStringFromNative(std::string_view(text).substr(0, colon));
    if (colon == std::string::npos) {
        Vxftpproxyport = 80;
        return;
    }
    // A port that is not a whole number up to 65535 leaves the one before.
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return;
    if (const unsigned long number = std::stoul(port); number <= UINT16_MAX)
        Vxftpproxyport = static_cast<uint16_t>(number);
}

constexpr VxPropertyInfo kRows[] = {
    property<&VxNetworkGetUrlResponse>(VxPropertyId::UrlResponse),
    property<&VxNetworkGetHttpProxy, &VxNetworkSetHttpProxy>(VxPropertyId::HttpProxy),
    property<&VxNetworkGetHttpHeaders, &VxNetworkSetHttpHeaders>(VxPropertyId::HttpHeaders),
    property<&VxNetworkGetFtpProxy, &VxNetworkSetFtpProxy>(VxPropertyId::FtpProxy),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Urls, kRows);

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

namespace VxParseErrors {
constexpr VxParseError UrlStatusArguments{439};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError UrlStatusOperand{616};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxNetworkEvalCachedUrls>(VxFunctionId::CachedUrls),
    function<VxNetworkEvalUrlStatus>(VxFunctionId::UrlStatus, UrlStatusArguments, UrlStatusOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Urls, kFunctionRows);
