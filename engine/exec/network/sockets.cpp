// The socket commands, the host-name functions and the network settings.

#include "engine/exec/network/sockets.h"

#include "engine/core/properties/property_table.h"
#include "engine/core/settings/system.h"
#include "engine/core/util/regex.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/system/sockets/resolver.h"
#include "engine/system/sockets/socket.h"
#include "engine/system/system_interface.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError DatagramReadWithoutMessage{779};
constexpr VxExecError BadNetworkInterface{742};
} // namespace VxExecErrors

namespace {

// This text goes into the result of a command that finds no socket. The next one is itself the
// value of the address functions, which leave the result alone.
constexpr const char* kNotOpen = "socket is not open";
constexpr const char* kNotAnOpenSocket = "not an open socket";

std::string native(VxStringRef text)
{
    return VxStringConvertToNative(text);
}

// Null and the empty name both mean that there is no callback. Reads depend on this to choose
// between filling "it" and leaving the data to a message.
bool hasMessage(VxNameRef message)
{
    return message != nullptr && !VxNameIsEmpty(message);
}

// Shared by the three open commands, which differ only in the flags and the host they pass. A
// socket that opens is handed to the socket list, where the other commands find it by name.
void openSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback, bool datagram, bool secure,
                VxNameRef host, bool verify)
{
    if (!context.ensureNetworkAccessIsAllowed())
        return;
    // The name is the key for every later lookup, so a second socket of the same name is refused
    // and the open one stays as it is.
    if (VxSocketsFindByName(name) != nullptr) {
        context.setTheResultToCString("socket is already open");
        return;
    }
    // Emptied before the attempt and not after it, so that an error text set while opening is not
    // wiped.
    context.setTheResultToEmpty();
    // The host counts only when verifying. Otherwise, or when it is null, the empty name is
    // passed.
    VxSocket* socket = VxSocketsOpen(name, datagram, context.object(), hasMessage(callback) ? callback : nullptr,
                                     secure, verify, verify && host ? host : kVxEmptyName);
    // The open returns a bare pointer, and ownership passes to the list here. Null means that no
    // socket was made, and nothing is added.
    if (socket != nullptr)
        VxSocketsAdd(std::unique_ptr<VxSocket>(socket));
}

void acceptOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message, bool datagram, bool secure,
                  bool verify)
{
    // Here the result is emptied before the access check, so a text set by a refusal survives.
    context.setTheResultToEmpty();
    if (!context.ensureNetworkAccessIsAllowed())
        return;
    // Without this test the cast below would wrap: 65616 would quietly become port 80.
    if (port > UINT16_MAX) {
        context.setTheResultToCString("Error binding socket");
        return;
    }
    VxSocket* socket =
        VxSocketsAccept(static_cast<uint16_t>(port), context.object(), message, datagram, secure, verify);
    if (socket != nullptr)
        VxSocketsAdd(std::unique_ptr<VxSocket>(socket));
}

// Shared by the read commands. A read by length passes a count and no sentinel, a read up to a
// sentinel passes a count of 0, and a count of 0 without a sentinel takes whatever arrives.
void readFromSocket(VxExecutionContext& context, VxNameRef name, size_t count, std::optional<std::string> sentinel,
                    VxNameRef callback)
{
    VxSocket* socket = VxSocketsFindByName(name);
    if (socket == nullptr) {
        // With a callback "it" is left alone, on failure as on success, because the script does
        // not expect the data there.
        if (!hasMessage(callback))
            context.setItToEmpty();
        context.setTheResultToCString(kNotOpen);
        return;
    }
    // A datagram socket can only be read with a callback. This is a script error and not a text in
    // the result, and it is thrown before the result is changed.
    if (socket->isDatagram() && !hasMessage(callback)) {
        context.throwError(VxExecErrors::DatagramReadWithoutMessage);
        return;
    }
    context.setTheResultToEmpty();
    VxOwnedData data =
        socket->read(context.object(), count, std::move(sentinel), hasMessage(callback) ? callback : nullptr);
    // The data comes later with the message, so "it" keeps its earlier value.
    if (hasMessage(callback))
        return;
    // Null data becomes empty binary data, so "it" holds data and not text after any blocking
    // read.
    context.setItToValue(data ? VxValueOf(data.get()) : VxValueOf(kVxEmptyData));
}

// The socket's own address, or the peer's.
void evalAddress(VxNameRef name, bool peer, VxOwnedString& address)
{
    VxSocket* socket = VxSocketsFindByName(name);
    // A closing socket can still be found by name, but it already counts as not open.
    if (socket == nullptr || socket->isClosing()) {
        address = VxStringFromNative(kNotAnOpenSocket);
        return;
    }
    // A socket without a known peer gives an empty address, which differs from the text for a name
    // that is not open.
    address = VxStringFromNative(peer ? socket->peerAddress().value_or("") : socket->localAddress());
}

// Settings

void VxNetworkGetSocketTimeoutInterval(double& milliseconds)
{
    // The setting is kept in seconds while scripts see milliseconds, so a stored 2.5 reads as
    // 2500.
    milliseconds = Vxsockettimeoutinterval * 1000;
}

void VxNetworkSetSocketTimeoutInterval(double milliseconds)
{
    // Anything below one millisecond, zero and negative numbers included, is raised to 0.001
    // seconds, so such input cannot make the timeout zero. 2500 is stored as 2.5.
    Vxsockettimeoutinterval = milliseconds < 1 ? 0.001 : milliseconds / 1000;
}

void VxNetworkGetDefaultNetworkInterface(VxOwnedString& address)
{
    // The global may still be null, which reads as empty.
    address = Vxdefaultnetworkinterface ? Vxdefaultnetworkinterface : VxRetained(kVxEmptyString);
}

void VxNetworkSetDefaultNetworkInterface(VxExecutionContext& context, VxStringRef address)
{
    if (VxStringIsEmpty(address)) {
        // Empty clears the choice and must skip the pattern below, which would refuse it.
        Vxdefaultnetworkinterface = VxRetained(kVxEmptyString);
        return;
    }
    // The whole text must be a dotted address, not merely hold one.
    static VxRegex* const kDotted =
        VxRegexCompile(VxSTR("^(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
                             "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$"),
                       false);
    if (kDotted == nullptr || !VxRegexExecute(*kDotted, VxStringConvertToUnicode(address))) {
        context.throwError(VxExecErrors::BadNetworkInterface);
        return;
    }
    Vxdefaultnetworkinterface = VxRetained(address);
}

void VxNetworkGetNetworkInterfaces(VxOwnedString& interfaces)
{
    interfaces = VxStringFromNative(VxSocketsGetNetworkInterfaces());
}

bool VxNetworkGetAllowDatagramBroadcasts()
{
    return Vxallowdatagrambroadcasts;
}

void VxNetworkSetAllowDatagramBroadcasts(bool allow)
{
    Vxallowdatagrambroadcasts = allow;
}

void VxSecurityGetSslCertificates(VxOwnedString& certificates)
{
    certificates = Vxsslcertificates ? Vxsslcertificates : VxRetained(kVxEmptyString);
}

void VxSecuritySetSslCertificates(VxStringRef certificates)
{
    // The text is stored as given, with no check here.
    Vxsslcertificates = VxRetained(certificates);
}

// A row with a getter alone makes the property read-only, as for the network interfaces.
constexpr VxPropertyInfo kRows[] = {
    property<&VxNetworkGetSocketTimeoutInterval, &VxNetworkSetSocketTimeoutInterval>(
        VxPropertyId::SocketTimeoutInterval),
    property<&VxNetworkGetDefaultNetworkInterface, &VxNetworkSetDefaultNetworkInterface>(
        VxPropertyId::DefaultNetworkInterface),
    property<&VxNetworkGetNetworkInterfaces>(VxPropertyId::NetworkInterfaces),
    property<&VxNetworkGetAllowDatagramBroadcasts, &VxNetworkSetAllowDatagramBroadcasts>(
        VxPropertyId::AllowDatagramBroadcasts),
    property<&VxSecurityGetSslCertificates, &VxSecuritySetSslCertificates>(VxPropertyId::SslCertificates),
};

// Constructing this object adds the rows to the global properties, so the property code needs no
// call from elsewhere in this code.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Sockets, kRows);

void VxNetworkExecOpenSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback)
{
    // The first flag is for datagrams and the second for security, here and in the accept
    // commands.
    openSocket(context, name, callback, false, false, nullptr, false);
}

void VxNetworkExecOpenDatagramSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback)
{
    openSocket(context, name, callback, true, false, nullptr, false);
}

void VxNetworkExecOpenSecureSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback, VxNameRef host,
                                   bool verify)
{
    openSocket(context, name, callback, false, true, host, verify);
}

// Turns a socket that is already open into a secure one, so the network access check made on
// opening is not repeated.
void VxSecurityExecSecureSocket(VxExecutionContext& context, VxNameRef name, bool verify, VxNameRef host)
{
    VxSocket* socket = VxSocketsFindByName(name);
    if (socket == nullptr) {
        context.setTheResultToCString(kNotOpen);
        return;
    }
    // Unlike on opening, the host is passed on even when verify is false.
    socket->secure(verify, host ? host : kVxEmptyName);
    context.setTheResultToEmpty();
}

void VxNetworkExecCloseSocket(VxExecutionContext& context, VxNameRef name)
{
    VxSocket* socket = VxSocketsFindByName(name);
    if (socket == nullptr) {
        context.setTheResultToCString(kNotOpen);
        return;
    }
    // The socket is told to close but is not taken out of the list here, so a lookup by name may
    // still find it for a while.
    socket->close();
    context.setTheResultToEmpty();
}

void VxNetworkExecAcceptConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message)
{
    acceptOnPort(context, port, message, false, false, false);
}

void VxNetworkExecAcceptDatagramConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message)
{
    acceptOnPort(context, port, message, true, false, false);
}

void VxNetworkExecAcceptSecureConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message,
                                                bool verify)
{
    acceptOnPort(context, port, message, false, true, verify);
}

void VxNetworkExecReadFromSocketFor(VxExecutionContext& context, VxNameRef name, uint32_t count, VxUnitWord unit,
                                    VxNameRef callback)
{
    // A unit of text becomes its sentinel, which decides alone: reading for 3 lines ends at the first line feed.
    const char* sentinel = unit == VxUnitWord::Item   ? ","
                           : unit == VxUnitWord::Line ? "\n"
                           : unit == VxUnitWord::Word ? " "
                                                      : nullptr;
    // With a sentinel the count is dropped and 0 is passed. Units other than item, line and word
    // have no sentinel and are read by count.
    if (sentinel != nullptr)
        readFromSocket(context, name, 0, std::string(sentinel), callback);
    else
        readFromSocket(context, name, count, std::nullopt, callback);
}

void VxNetworkExecReadFromSocketUntil(VxExecutionContext& context, VxNameRef name, VxStringRef sentinelOrNull,
                                      VxNameRef callback)
{
    std::optional<std::string> sentinel;
    // A null sentinel stays absent, which is not the same as an empty one.
    if (sentinelOrNull != nullptr)
        sentinel = native(sentinelOrNull);
    readFromSocket(context, name, 0, std::move(sentinel), callback);
}

void VxNetworkExecReadFromSocketUntilBytes(VxExecutionContext& context, VxNameRef name, std::string sentinel,
                                           VxNameRef callback)
{
    // The bytes go on untouched, since a trip through text could change them.
    readFromSocket(context, name, 0, std::move(sentinel), callback);
}

namespace {

// The bytes are only a view of the caller's memory, which has to stay valid until this returns.
void writeToSocket(VxExecutionContext& context, VxNameRef name, std::string_view bytes, VxNameRef callback)
{
    VxSocket* socket = VxSocketsFindByName(name);
    if (socket == nullptr) {
        context.setTheResultToCString(kNotOpen);
        return;
    }
    context.setTheResultToEmpty();
    socket->write(bytes, context.object(), hasMessage(callback) ? callback : nullptr);
}

} // namespace

void VxNetworkExecWriteToSocket(VxExecutionContext& context, VxNameRef name, VxStringRef data, VxNameRef callback)
{
    // Native text goes from where it lies; other text is converted first.
    if (const VxNativeChar* chars = VxStringGetNativeCharPtr(data))
        return writeToSocket(context, name, {reinterpret_cast<const char*>(chars), VxStringGetLength(data)}, callback);
    // The converted string is a temporary that lives until the call has returned, which is long
    // enough for the view made of it.
    writeToSocket(context, name, native(data), callback);
}

void VxNetworkExecWriteBytesToSocket(VxExecutionContext& context, VxNameRef name, VxDataRef data, VxNameRef callback)
{
    writeToSocket(context, name, VxDataGetView(data), callback);
}

void VxNetworkEvalHostNameToAddress(VxExecutionContext& context, VxStringRef host, VxNameRef callback,
                                    VxOwnedString& addresses)
{
    // Set first, so that a refused access still leaves the caller an empty string.
    addresses = VxRetained(kVxEmptyString);
    if (!context.ensureNetworkAccessIsAllowed())
        return;
    // The callback goes on as it is, without hasMessage: the empty name asks for a blocking lookup
    // and must not be turned into null.
    addresses = VxStringFromNative(VxSocketsHostNameToAddress(native(host), context.object(), callback));
}

void VxNetworkEvalOpenSockets(VxExecutionContext&, VxOwnedString& names)
{
    // Only the program's own list is read, so this works without network access.
    names = VxStringFromNative(VxSocketsListOpen());
}

void VxNetworkEvalHostAddress(VxExecutionContext&, VxNameRef name, VxOwnedString& address)
{
    evalAddress(name, false, address);
}

void VxNetworkEvalPeerAddress(VxExecutionContext&, VxNameRef name, VxOwnedString& address)
{
    evalAddress(name, true, address);
}

void VxNetworkEvalHostAddressToName(VxExecutionContext& context, VxStringRef address, VxOwnedString& name)
{
    name = VxRetained(kVxEmptyString);
    if (!context.ensureNetworkAccessIsAllowed())
        return;
    name = VxStringFromNative(VxSocketsHostAddressToName(native(address)));
}

void VxNetworkEvalHostName(VxExecutionContext&, VxOwnedString& name)
{
    name = VxStringFromNative(VxSocketsGetHostName());
}

void VxNetworkEvalDNSServers(VxExecutionContext& context, VxOwnedString& servers)
{
    servers = VxRetained(kVxEmptyString);
    if (!context.ensureNetworkAccessIsAllowed())
        return;
    VxOwnedList list;
    // A failed query and a failed join both give an empty string. It is assigned again because the
    // join writes straight into the variable and may leave something else there.
    if (!Vxsystem->getDnsServers(list) || !VxListCopyAsString(list, servers.out()))
        servers = VxRetained(kVxEmptyString);
}

namespace VxParseErrors {
constexpr VxParseError HostAddressArguments{180};
constexpr VxParseError PeerAddressArguments{271};
constexpr VxParseError HostAddressToNameArguments{181};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError SocketAddressName{247};
constexpr VxExecError HostAddressToNameAddress{248};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

// Functions that take an argument also name the parse error for a wrong argument list and the
// error for an argument that cannot be evaluated. The host and peer address functions share the
// latter.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxNetworkEvalDNSServers>(VxFunctionId::DnsServers),
    function<VxNetworkEvalHostName>(VxFunctionId::HostName),
    function<VxNetworkEvalOpenSockets>(VxFunctionId::OpenSockets),
    function<VxNetworkEvalHostAddress>(VxFunctionId::HostAddress, HostAddressArguments, SocketAddressName),
    function<VxNetworkEvalPeerAddress>(VxFunctionId::PeerAddress, PeerAddressArguments, SocketAddressName),
    function<VxNetworkEvalHostAddressToName>(VxFunctionId::HostAddressToName, HostAddressToNameArguments,
                                             HostAddressToNameAddress),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Sockets, kFunctionRows);
