// The commands on sockets. Those that reach out need access to the network. A callback may be null.

#pragma once

#include "engine/core/keyword_ids.h"
#include "engine/exec/method_info.h"
#include "foundation/value.h"

#include <string>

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
// The same, with the sentinel's bytes already made (a statement's written sentinel).
void VxNetworkExecReadFromSocketUntilBytes(VxExecutionContext& context, VxNameRef name, std::string sentinel,
                                           VxNameRef callback);
void VxNetworkExecWriteToSocket(VxExecutionContext& context, VxNameRef name, VxStringRef data, VxNameRef callback);
// The same for binary data, such as what a read gave, which is sent as its bytes stand without being made text first.
void VxNetworkExecWriteBytesToSocket(VxExecutionContext& context, VxNameRef name, VxDataRef data, VxNameRef callback);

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
VX_EXEC_METHOD(VxNetworkEvalDNSServers, "Network.DNSServers");
VX_EXEC_METHOD(VxNetworkEvalHostAddress, "Network.HostAddress");
VX_EXEC_METHOD(VxNetworkEvalHostAddressToName, "Network.HostAddressToName");
VX_EXEC_METHOD(VxNetworkEvalHostName, "Network.HostName");
VX_EXEC_METHOD(VxNetworkEvalHostNameToAddress, "Network.HostNameToAddress");
VX_EXEC_METHOD(VxNetworkEvalOpenSockets, "Network.OpenSockets");
VX_EXEC_METHOD(VxNetworkEvalPeerAddress, "Network.PeerAddress");
VX_EXEC_METHOD(VxNetworkExecAcceptConnectionsOnPort, "Network.AcceptConnectionsOnPort");
VX_EXEC_METHOD(VxNetworkExecAcceptDatagramConnectionsOnPort, "Network.AcceptDatagramConnectionsOnPort");
VX_EXEC_METHOD(VxNetworkExecAcceptSecureConnectionsOnPort, "Network.AcceptSecureConnectionsOnPort");
VX_EXEC_METHOD(VxNetworkExecCloseSocket, "Network.CloseSocket");
VX_EXEC_METHOD(VxNetworkExecOpenDatagramSocket, "Network.OpenDatagramSocket");
VX_EXEC_METHOD(VxNetworkExecOpenSecureSocket, "Network.OpenSecureSocket");
VX_EXEC_METHOD(VxNetworkExecOpenSocket, "Network.OpenSocket");
VX_EXEC_METHOD(VxNetworkExecReadFromSocketFor, "Network.ReadFromSocketFor");
VX_EXEC_METHOD(VxNetworkExecReadFromSocketUntil, "Network.ReadFromSocketUntil");
VX_EXEC_METHOD(VxNetworkExecWriteToSocket, "Network.WriteToSocket");
VX_EXEC_METHOD(VxSecurityExecSecureSocket, "Security.SecureSocket");
