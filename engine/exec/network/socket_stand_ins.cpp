// TODO(#10): sockets, the resolver and the ciphers. Until then no socket opens and there is no SSL library.

#include "engine/exec/context.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/security/ciphers.h"
#include "engine/system/services.h"
#include "foundation/string.h"

namespace {

// When access is denied the result is not touched here, so whatever the check itself reported
// stands. "Not supported" is set only after access was allowed.
void refuse(VxExecutionContext& context)
{
    if (context.ensureNetworkAccessIsAllowed())
        context.setTheResultToCString(kVxNotSupported);
}

// No socket ever opens here, so this answer holds for any name, and no network check is needed
// before it. The setter is called on the class, which is why the callers can leave their context
// unnamed.
void reportNotOpen()
{
    VxExecutionContext::setTheResultToCString("socket is not open");
}

// Emptying "it" keeps a script from taking a value left by an earlier command for the output of
// the cipher.
void reportNoLibrary(VxExecutionContext& context)
{
    context.setItToEmpty();
    context.setTheResultToCString("ssl library not found");
}

} // namespace

void VxNetworkExecOpenSocket(VxExecutionContext& context, VxNameRef, VxNameRef)
{
    refuse(context);
}

void VxNetworkExecOpenDatagramSocket(VxExecutionContext& context, VxNameRef, VxNameRef)
{
    refuse(context);
}

void VxNetworkExecOpenSecureSocket(VxExecutionContext& context, VxNameRef, VxNameRef, VxNameRef, bool)
{
    refuse(context);
}

void VxSecurityExecSecureSocket(VxExecutionContext&, VxNameRef, bool, VxNameRef)
{
    reportNotOpen();
}

void VxNetworkExecCloseSocket(VxExecutionContext&, VxNameRef)
{
    reportNotOpen();
}

// The port is not looked at: 70000 gets the same answer as 80.
void VxNetworkExecAcceptConnectionsOnPort(VxExecutionContext& context, uint32_t, VxNameRef)
{
    refuse(context);
}

void VxNetworkExecAcceptDatagramConnectionsOnPort(VxExecutionContext& context, uint32_t, VxNameRef)
{
    refuse(context);
}

void VxNetworkExecAcceptSecureConnectionsOnPort(VxExecutionContext& context, uint32_t, VxNameRef, bool)
{
    refuse(context);
}

void VxNetworkExecReadFromSocketFor(VxExecutionContext&, VxNameRef, uint32_t, VxUnitWord, VxNameRef)
{
    reportNotOpen();
}

void VxNetworkExecReadFromSocketUntil(VxExecutionContext&, VxNameRef, VxStringRef, VxNameRef)
{
    reportNotOpen();
}

void VxNetworkExecWriteToSocket(VxExecutionContext&, VxNameRef, VxStringRef, VxNameRef)
{
    reportNotOpen();
}

void VxNetworkEvalHostNameToAddress(VxExecutionContext& context, VxStringRef, VxNameRef, VxOwnedString& addresses)
{
    refuse(context);
    // Set whether or not access was allowed, so the caller gets an empty string in both cases. The
    // callback is not used, so no message follows.
    addresses = VxRetained(kVxEmptyString);
}

// The direction and the options play no part: encrypting and decrypting end alike.
void VxSecurityExecBlockCipher(VxExecutionContext& context, VxCipherDirection, VxStringRef, const VxBlockCipherOptions&)
{
    reportNoLibrary(context);
}

void VxSecurityExecRsa(VxExecutionContext& context, VxCipherDirection, VxStringRef, bool, VxStringRef, VxStringRef)
{
    reportNoLibrary(context);
}
