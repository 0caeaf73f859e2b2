// The functions on URLs, proxies and host names.

#include "engine/exec/network/proxy_scripts.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/network/urls.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/functions/function_table.h"
#include "foundation/name.h"

namespace VxParseErrors {
constexpr VxParseError HostNameToAddressArguments{183};
constexpr VxParseError UrlStatusArguments{439};
constexpr VxParseError HostAddressArguments{180};
constexpr VxParseError HostAddressToNameArguments{181};
constexpr VxParseError PeerAddressArguments{271};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError HostNameToAddressHost{250};
constexpr VxExecError UrlStatusOperand{616};
constexpr VxExecError SocketAddressName{247};
constexpr VxExecError HostAddressToNameAddress{248};
} // namespace VxExecErrors

namespace {

void evalHostNameToAddress(VxExecutionContext& context, VxStringRef host, std::optional<VxNameRef> callback,
                           VxOwnedString& addresses)
{
    VxNetworkEvalHostNameToAddress(context, host, callback.value_or(kVxEmptyName), addresses);
}

using enum VxFunctionId;
using namespace VxParseErrors;
using namespace VxExecErrors;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxNetworkEvalCachedUrls>(CachedUrls),
    function<VxNetworkEvalUrlStatus>(UrlStatus, UrlStatusArguments, UrlStatusOperand),
    function<VxNetworkEvalHTTPProxyForURL>(HttpProxyForUrl, AliasOrProxyArguments, VxExecError::None),
    function<evalHostNameToAddress>(HostNameToAddress, HostNameToAddressArguments, HostNameToAddressHost, OpenCallback)
        .describedBy(VxExecMethod<&VxNetworkEvalHostNameToAddress>),
    function<VxNetworkEvalDNSServers>(DnsServers),
    function<VxNetworkEvalHostName>(HostName),
    function<VxNetworkEvalOpenSockets>(OpenSockets),
    function<VxNetworkEvalHostAddress>(HostAddress, HostAddressArguments, SocketAddressName),
    function<VxNetworkEvalPeerAddress>(PeerAddress, PeerAddressArguments, SocketAddressName),
    function<VxNetworkEvalHostAddressToName>(HostAddressToName, HostAddressToNameArguments, HostAddressToNameAddress),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Network, kFunctionRows);
