// Socket names, host lookups and the network queries.
//
// A socket name is a host, optionally ":" and a port number or service name, optionally "|" and a tag that only tells
// sockets to one place apart. Every lookup runs on a worker thread of its own; its completion runs on the main thread,
// or the caller waits for it in the engine's wait, which keeps timers and other completions going.

#pragma once

#include "foundation/value.h"

#include <functional>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VxObject;

// The host and the port of a name. False, with "not a valid port" in the result, when the service is neither a port
// number nor in the table of service names.
[[nodiscard]] bool VxSocketsParseName(std::string_view name, std::string& host, uint16_t& port);

// The port of a service name, exactly as written; nothing when the table has no such name.
std::optional<uint16_t> VxSocketsFindService(std::string_view service);

// The host part of a text: what stands before the first ":" or "|".
std::string_view VxSocketsHostPart(std::string_view text);

using VxHostLookupCompletion = std::function<void(bool found, const std::vector<sockaddr_in>& addresses)>;
using VxAddressLookupCompletion = std::function<void(bool found, const std::string& host)>;

// Starts a lookup of the IPv4 addresses of a host; false when no thread could be started.
[[nodiscard]] bool VxSocketsLookupHost(std::string host, VxHostLookupCompletion completion);
// Waits for a lookup; false when the host has no address.
[[nodiscard]] bool VxSocketsLookupHostAndWait(std::string host, std::vector<sockaddr_in>& addresses);
// The name of an address, which must have one.
[[nodiscard]] bool VxSocketsLookupAddressAndWait(const sockaddr_in& address, std::string& host);

// The whole name, resolved to the first address of its host, with its port. Waits.
[[nodiscard]] bool VxSocketsResolveNameAndWait(std::string_view name, sockaddr_in& address);

std::string VxSocketsAddressToText(const sockaddr_in& address); // The dotted address, without the port.
std::string VxSocketsAddressToName(const sockaddr_in& address); // The dotted address, ":" and the port.

// The queries of scripts.
std::string VxSocketsGetHostName();
std::string VxSocketsGetNetworkInterfaces();  // One dotted address a line, loopback included.
std::string VxSocketsGetPrimaryIPv4Address(); // That of the interface of the default route; empty when there is none.
// Sets the result: empty, or "invalid host address".
std::string VxSocketsHostAddressToName(std::string_view text);
// With a message the addresses go to the object, as the text and the lines of addresses; the answer is then empty.
// Sets the result as above.
std::string VxSocketsHostNameToAddress(std::string_view text, VxObject* object, VxNameRef messageOrEmpty);
// The first address of a whole socket name, as text; empty when it has none.
std::string VxSocketsResolveHostToAddress(std::string_view name);

// While it lives, nothing changes the environment, which the lookups of the C library read.
class VxEnvironmentReadLock {
public:
    VxEnvironmentReadLock();
    ~VxEnvironmentReadLock();
    VxEnvironmentReadLock(const VxEnvironmentReadLock&) = delete;
    VxEnvironmentReadLock& operator=(const VxEnvironmentReadLock&) = delete;
};

class VxEnvironmentWriteLock {
public:
    VxEnvironmentWriteLock();
    ~VxEnvironmentWriteLock();
    VxEnvironmentWriteLock(const VxEnvironmentWriteLock&) = delete;
    VxEnvironmentWriteLock& operator=(const VxEnvironmentWriteLock&) = delete;
};
