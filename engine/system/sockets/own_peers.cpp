// Two sockets of this program that talk to each other over loopback.
//
// The kernel hands a loopback write to the other end before the write returns, so a write on such a connection tells
// us that our socket at the other end has data: the next look at the sockets reads it at once instead of asking
// poll() whether it can. A guess that fails costs one read that finds nothing, and poll() then looks at the socket as
// before. The read runs where the poll would have run, so the messages come in the same order.

#include "engine/system/sockets/socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kLoopbackNetwork = 127;
constexpr int kNetworkShift = 24;

std::vector<uint64_t> Vxfedsockets; // Serials of the sockets that our writes have fed since the last look.

bool isLoopback(const sockaddr_in& address)
{
    return address.sin_family == AF_INET && (ntohl(address.sin_addr.s_addr) >> kNetworkShift) == kLoopbackNetwork;
}

bool sameEnd(const sockaddr_in& one, const sockaddr_in& other)
{
    return one.sin_addr.s_addr == other.sin_addr.s_addr && one.sin_port == other.sin_port;
}

} // namespace

const sockaddr_in* VxSocket::localEnd()
{
    if (m_local.sin_family == 0 && m_descriptor >= 0) {
        socklen_t length = sizeof m_local;
        if (getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&m_local), &length) != 0)
            m_local = sockaddr_in{};
    }
    return m_local.sin_family == AF_INET ? &m_local : nullptr;
}

bool VxSocket::hasEnds(const sockaddr_in& local, const sockaddr_in& remote)
{
    if (m_descriptor < 0 || m_datagram || m_accepting || !isLoopback(m_remote) || !sameEnd(m_remote, remote))
        return false;
    const sockaddr_in* mine = localEnd();
    return mine != nullptr && sameEnd(*mine, local);
}

void VxSocket::feedOwnPeer()
{
    if (!isLoopback(m_remote))
        return;
    // Only a socket made since the last look can be the one that was not there then, so a server with many loopback
    // connections to other programs looks at each of its sockets about once.
    if (m_ownPeer == 0 && m_ownPeerSearched != VxSocketsNextSerial()) {
        const uint64_t madeSince = std::exchange(m_ownPeerSearched, VxSocketsNextSerial());
        // Its connection runs the other way.
        const sockaddr_in* local = localEnd();
        if (VxSocket* peer = local != nullptr ? VxSocketsFindByEnds(m_remote, *local, madeSince) : nullptr)
            m_ownPeer = peer->serial();
    }
    if (m_ownPeer != 0 && std::ranges::find(Vxfedsockets, m_ownPeer) == Vxfedsockets.end())
        Vxfedsockets.push_back(m_ownPeer);
}

bool VxSocketsAnyFed()
{
    return !Vxfedsockets.empty();
}

bool VxSocketsReadFed()
{
    // Reused. The list is taken first, so that whatever is noted while these are read waits for the next look.
    static std::vector<uint64_t> reading;
    reading.swap(Vxfedsockets);
    Vxfedsockets.clear();
    // In the order of the table, as the thread's findings are handled. A conversation feeds one socket at a time.
    if (reading.size() > 1)
        std::ranges::sort(reading);
    bool any = false;
    for (const uint64_t serial : reading) {
        if (VxSocket* socket = VxSocketsFindBySerial(serial))
            any = socket->readFedData() || any;
    }
    reading.clear();
    return any;
}
