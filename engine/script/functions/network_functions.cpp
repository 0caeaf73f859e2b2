// The functions on URLs, proxies and host names.

#include "engine/exec/network/proxy_scripts.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/network/urls.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/functions/function_table.h"
#include "foundation/name.h"

namespace VxParseErrors {
constexpr VxParseError HostNameToAddressArguments{183};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError HostNameToAddressHost{250};
} // namespace VxExecErrors

namespace {

// The callback may be left out of the call, but the operation takes a plain name, so an absent one
// is passed on as kVxEmptyName.
void evalHostNameToAddress(VxExecutionContext& context, VxStringRef host, std::optional<VxNameRef> callback,
                           VxOwnedString& addresses)
{
    VxNetworkEvalHostNameToAddress(context, host, callback.value_or(kVxEmptyName), addresses);
}

using enum VxFunctionId;
using namespace VxParseErrors;
using namespace VxExecErrors;

// HostNameToAddressHost belongs to the first argument and OpenCallback to the second. The row
// evaluates through the wrapper, while describedBy names the operation that the wrapper calls.
constexpr VxFunctionRow kFunctionRows[] = {
    function<evalHostNameToAddress>(HostNameToAddress, HostNameToAddressArguments, HostNameToAddressHost, OpenCallback)
        .describedBy(VxExecMethod<&VxNetworkEvalHostNameToAddress>),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Network, kFunctionRows);
