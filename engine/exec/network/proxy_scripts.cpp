/*
 * Finds the proxy for a URL by calling a JavaScript function in one script environment that is
 * kept between calls. VxNetworkEvalHTTPProxyForURL first lets loadScript replace or drop that
 * environment, then calls __FindProxyForURL in it. While it runs, the script can call back into
 * resolveHost and ownAddress. A missing environment and a missing answer both end as an empty
 * proxy.
 */
#include "engine/exec/network/proxy_scripts.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/parse_errors.h"
#include "engine/core/secure_mode.h"
#include "engine/core/services.h"
#include "engine/exec/function_rows.h"
#include "engine/system/sockets/resolver.h"
#include "foundation/string.h"
#include "platform/script_environment.h"

namespace {

// Null while no script is loaded.
std::unique_ptr<VxScriptEnvironment> evaluator;

const VxShutdownStep dropEvaluator{VxShutdownStage::Files, [] { evaluator.reset(); }};

// Texts cross in the native character set.
std::u16string nativeOnly(VxStringRef text)
{
    return VxStringConvertToUnicode(VxStringFromNative(VxStringConvertToNative(text)));
}

VxScriptEnvironment::Answer answerOf(const std::string& native)
{
    // An empty native text means the lookup found nothing, so the script gets no value rather than
    // an empty string.
    if (native.empty())
        return std::nullopt;
    return VxStringConvertToUnicode(VxStringFromNative(native));
}

// The address of a host, which the script may ask for only where the network is allowed.
VxScriptEnvironment::Answer resolveHost(VxScriptEnvironment::Arguments arguments)
{
    // The count is tested first, so front() below has an element to return.
    if (arguments.size() != 1 || !VxSecureModeCanAccessNetwork())
        return std::nullopt;
    return answerOf(VxSocketsResolveHostToAddress(VxStringConvertToNative(VxStringFromUTF16(arguments.front()))));
}

VxScriptEnvironment::Answer ownAddress(VxScriptEnvironment::Arguments arguments)
{
    if (!arguments.empty())
        return std::nullopt;
    return answerOf(VxSocketsGetPrimaryIPv4Address());
}

void loadScript(VxStringRef script)
{
    evaluator.reset(VxStringIsEmpty(script) ? nullptr : Vxscreen->createScriptEnvironment(VxSTR("javascript")));
    if (evaluator) {
        // Both functions are defined before the script runs, since its top-level code may already
        // call them.
        evaluator->define(u"__dnsResolve", resolveHost);
        evaluator->define(u"__myIpAddress", ownAddress);
    }
    // A script that fails to run is dropped whole, so later calls give an empty proxy and not
    // answers from a half-loaded script.
    if (evaluator && !evaluator->run(VxStringConvertToUnicode(script)))
        evaluator.reset();
}

} // namespace

void VxNetworkEvalHTTPProxyForURL(VxExecutionContext&, VxStringRef url, VxStringRef host,
                                  std::optional<VxStringRef> script, VxOwnedString& proxy)
{
    // No script keeps the earlier one, while an empty script unloads it.
    if (script)
        loadScript(*script);
    const std::u16string arguments[] = {nativeOnly(url), nativeOnly(host)};
    const VxScriptEnvironment::Answer answer =
        evaluator ? evaluator->call(u"__FindProxyForURL", arguments) : std::nullopt;
    proxy = VxStringFromNative(VxStringConvertToNative(VxStringFromUTF16(answer.value_or(u""))));
}

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxNetworkEvalHTTPProxyForURL>(VxFunctionId::HttpProxyForUrl, AliasOrProxyArguments, VxExecError::None),
};

} // namespace

VX_FUNCTION_HOME_ROWS(ProxyScripts, kFunctionRows);
