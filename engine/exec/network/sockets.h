// The commands on sockets. Those that reach out need access to the network. A callback may be null.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/script/keyword_ids.h"
#include "foundation/value.h"

class VxExecutionContext;

void VxNetworkExecOpenSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback);
void VxNetworkExecOpenDatagramSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback);
// An empty host is the one in the socket's name.
void VxNetworkExecOpenSecureSocket(VxExecutionContext& context, VxNameRef name, VxNameRef callback, VxNameRef host,
                                   bool verify);
void VxSecurityExecSecureSocket(VxExecutionContext& context, VxNameRef name, bool verify, VxNameRef host);
void VxNetworkExecCloseSocket(VxExecutionContext& context, VxNameRef name);

void VxNetworkExecAcceptConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message);
void VxNetworkExecAcceptDatagramConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message);
void VxNetworkExecAcceptSecureConnectionsOnPort(VxExecutionContext& context, uint32_t port, VxNameRef message,
                                                bool verify);

void VxNetworkExecReadFromSocketFor(VxExecutionContext& context, VxNameRef name, uint32_t count, VxUnitWord unit,
                                    VxNameRef callback);
// Without a sentinel, whatever arrives.
void VxNetworkExecReadFromSocketUntil(VxExecutionContext& context, VxNameRef name, VxStringRef sentinelOrNull,
                                      VxNameRef callback);
void VxNetworkExecWriteToSocket(VxExecutionContext& context, VxNameRef name, VxStringRef data, VxNameRef callback);

// With the empty name as its callback the lookup blocks.
void VxNetworkEvalHostNameToAddress(VxExecutionContext& context, VxStringRef host, VxNameRef callback,
                                    VxOwnedString& addresses);

// The names of the open sockets, one a line.
void VxNetworkEvalOpenSockets(VxExecutionContext& context, VxOwnedString& names);
// "not an open socket" for a name that is not one.
void VxNetworkEvalHostAddress(VxExecutionContext& context, VxNameRef name, VxOwnedString& address);
void VxNetworkEvalPeerAddress(VxExecutionContext& context, VxNameRef name, VxOwnedString& address);
// Empty, with "invalid host address" in the result, when the address has no name.
void VxNetworkEvalHostAddressToName(VxExecutionContext& context, VxStringRef address, VxOwnedString& name);
void VxNetworkEvalHostName(VxExecutionContext& context, VxOwnedString& name);
void VxNetworkEvalDNSServers(VxExecutionContext& context, VxOwnedString& servers);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalDNSServers>{"Network.DNSServers",
                                                                         VxExecArityOf(&VxNetworkEvalDNSServers)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalHostAddress>{"Network.HostAddress",
                                                                          VxExecArityOf(&VxNetworkEvalHostAddress)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalHostAddressToName>{
    "Network.HostAddressToName", VxExecArityOf(&VxNetworkEvalHostAddressToName)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalHostName>{"Network.HostName",
                                                                       VxExecArityOf(&VxNetworkEvalHostName)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalHostNameToAddress>{
    "Network.HostNameToAddress", VxExecArityOf(&VxNetworkEvalHostNameToAddress)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalOpenSockets>{"Network.OpenSockets",
                                                                          VxExecArityOf(&VxNetworkEvalOpenSockets)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkEvalPeerAddress>{"Network.PeerAddress",
                                                                          VxExecArityOf(&VxNetworkEvalPeerAddress)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecAcceptConnectionsOnPort>{
    "Network.AcceptConnectionsOnPort", VxExecArityOf(&VxNetworkExecAcceptConnectionsOnPort)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecAcceptDatagramConnectionsOnPort>{
    "Network.AcceptDatagramConnectionsOnPort", VxExecArityOf(&VxNetworkExecAcceptDatagramConnectionsOnPort)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecAcceptSecureConnectionsOnPort>{
    "Network.AcceptSecureConnectionsOnPort", VxExecArityOf(&VxNetworkExecAcceptSecureConnectionsOnPort)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecCloseSocket>{"Network.CloseSocket",
                                                                          VxExecArityOf(&VxNetworkExecCloseSocket)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecOpenDatagramSocket>{
    "Network.OpenDatagramSocket", VxExecArityOf(&VxNetworkExecOpenDatagramSocket)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecOpenSecureSocket>{
    "Network.OpenSecureSocket", VxExecArityOf(&VxNetworkExecOpenSecureSocket)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecOpenSocket>{"Network.OpenSocket",
                                                                         VxExecArityOf(&VxNetworkExecOpenSocket)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecReadFromSocketFor>{
    "Network.ReadFromSocketFor", VxExecArityOf(&VxNetworkExecReadFromSocketFor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecReadFromSocketUntil>{
    "Network.ReadFromSocketUntil", VxExecArityOf(&VxNetworkExecReadFromSocketUntil)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxNetworkExecWriteToSocket>{"Network.WriteToSocket",
                                                                            VxExecArityOf(&VxNetworkExecWriteToSocket)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxSecurityExecSecureSocket>{"Security.SecureSocket",
                                                                            VxExecArityOf(&VxSecurityExecSecureSocket)};
