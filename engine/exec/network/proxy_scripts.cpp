#include "engine/exec/network/proxy_scripts.h"

#include "engine/kernel/services.h"
#include "foundation/string.h"
#include "platform/screen_device.h"
#include "platform/script_environment.h"

namespace {

std::unique_ptr<VxScriptEnvironment> evaluator;

const VxShutdownStep dropEvaluator{VxShutdownStage::Files, [] { evaluator.reset(); }};

// Texts cross in the native character set.
std::u16string nativeOnly(VxStringRef text)
{
    return VxStringConvertToUnicode(VxStringFromNative(VxStringConvertToNative(text)));
}

void loadScript(VxStringRef script)
{
    evaluator.reset(VxStringIsEmpty(script) ? nullptr : Vxscreen->createScriptEnvironment(VxSTR("javascript")));
    // TODO(#10): define "__dnsResolve" and "__myIpAddress", which need the resolver.
    if (evaluator && !evaluator->run(VxStringConvertToUnicode(script)))
        evaluator.reset();
}

} // namespace

void VxNetworkEvalHTTPProxyForURL(VxExecutionContext&, VxStringRef url, VxStringRef host,
                                  std::optional<VxStringRef> script, VxOwnedString& proxy)
{
    if (script)
        loadScript(*script);
    const std::u16string arguments[] = {nativeOnly(url), nativeOnly(host)};
    const VxScriptEnvironment::Answer answer =
        evaluator ? evaluator->call(u"__FindProxyForURL", arguments) : std::nullopt;
    proxy = VxStringFromNative(VxStringConvertToNative(VxStringFromUTF16(answer.value_or(u""))));
}
