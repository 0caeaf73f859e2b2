#include "engine/system/sockets/socket.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/services.h"
#include "engine/core/settings/system.h"
#include "engine/exec/variables/arguments.h"
#include "engine/system/sockets/resolver.h"
#include "engine/system/sockets/socket_support.h"
#include "engine/system/sockets/socket_thread.h"
#include "engine/system/system.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/ssl_library.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <limits>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

bool Vxallowdatagrambroadcasts = false;

using namespace VxSocketSupport;

namespace {

constexpr size_t kMostPolledBetweenWork = 64;
constexpr size_t kFewLeftForThread = kMostPolledBetweenWork / 4;
// Enough descriptors for a server with a few thousand connections.
constexpr rlim_t kWantedDescriptors = 16384;
// While our own sockets talk to each other over loopback, their reads need no poll(), and neither do reads that the
// bytes a socket holds already complete, a line after a line of what one read brought in; the other sockets are still
// looked at once in this many passes, or once this long has gone by, so that such work cannot keep them waiting. A
// quick conversation then pays a call of the system in the first only, a slow one gets the second.
constexpr unsigned kMostPassesWithoutLook = 32;
constexpr double kLongestWithoutLook = 0.001;

std::vector<std::unique_ptr<VxSocket>> Vxsockets;
uint64_t Vxnextsocketserial = 1;
bool Vxinreadypass = false;
bool Vxreadfromheldbytes = false; // Since the last pass of the wait.
unsigned Vxpasseswithoutlook = 0;
double Vxlastlooktime = 0; // The pass's time (of its message) when the sockets were last looked at.
// The sweep runs before every socket statement and in every wait pass. Nothing can time out before the earliest
// deadline that any request or connection had at the last whole sweep or was given since, and no socket can have
// finished unless one closed or was emptied after closing: until then the sweep has nothing to do. A sweep that had to
// pass over a waiting socket knows nothing of its deadlines, so the next one looks at everything again.
double Vxsweepquietuntil = -std::numeric_limits<double>::infinity();
bool Vxwatchstale = false;                   // What the sockets wait for may differ from what was last published.
std::vector<VxSocketWatch> Vxpublishedwatch; // What the thread was last told.
// The sockets whose descriptors the main thread's sleep watches, in their order there.
std::vector<uint64_t> Vxsleepwatch;
// What that sleep saw ready, for the next look: (serial, poll()'s revents), in table order.
std::vector<std::pair<uint64_t, short>> Vxsleepready;
bool Vxsleeplooked = false;    // The last sleep looked at the sockets, and nothing has looked since.
bool Vxlefttosleep = false;    // A pass left its look to the sleep that follows it.
bool Vxlookedlastpass = false; // The pass before this one looked at the sockets, or the sleep before it did.
// Whether the main thread's sleep polls the descriptors itself, as the wait last said; until it has, the thread
// watches.
bool Vxsleeppolls = false;

const VxShutdownStep closeSockets{VxShutdownStage::Files, VxSocketsFinalize};

void raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kWantedDescriptors)
        return;
    limit.rlim_cur = std::min(limit.rlim_max, kWantedDescriptors);
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

VxSocket* VxSocketsFindBySerial(uint64_t serial)
{
    for (const auto& socket : Vxsockets) {
        if (socket->serial() == serial)
            return socket.get();
    }
    return nullptr;
}

uint64_t VxSocketsNextSerial()
{
    return Vxnextsocketserial;
}

VxSocket* VxSocketsFindByEnds(const sockaddr_in& local, const sockaddr_in& remote, uint64_t madeSince)
{
    // The table is in the order of making, so the newest come last.
    for (auto socket = Vxsockets.rbegin(); socket != Vxsockets.rend() && (*socket)->serial() >= madeSince; ++socket) {
        if ((*socket)->hasEnds(local, remote))
            return socket->get();
    }
    return nullptr;
}

namespace {

// Without a window system the main thread's own sleep polls a few sockets, whatever each waits for, so the thread is
// started only for a crowd, or for a sleep that cannot watch them. A process of one thread also makes each of its
// calls on a descriptor cheaper: the kernel need not count a reference to the file for the call.
bool needsThread(const std::vector<VxSocketWatch>& watch)
{
    return !watch.empty() && (!Vxsleeppolls || watch.size() > kMostPolledBetweenWork);
}

// Tells the polling thread what to watch: every open socket that waits for something. Most reads and writes leave
// that as it was, and then the thread is not disturbed.
void publishWatch()
{
    Vxwatchstale = false;
    static std::vector<VxSocketWatch> watch; // Reused, so that building it allocates nothing.
    watch.clear();
    for (const auto& socket : Vxsockets) {
        if (const short events = socket->watchedEvents())
            watch.push_back({socket->descriptor(), events, socket->serial()});
    }
    const bool toThread = VxSocketThreadIsRunning() || needsThread(watch);
    if (watch == Vxpublishedwatch && toThread == VxSocketThreadIsRunning())
        return;
    Vxpublishedwatch = watch;
    if (toThread)
        VxSocketThreadPublish(watch, !Vxinreadypass);
}

int openDescriptor(bool datagram)
{
    return socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

} // namespace

// Records

VxSocket::VxSocket(VxNameRef name, VxObject* owner, VxNameRef message)
    : m_serial(Vxnextsocketserial++),
      m_name(VxRetained(name)),
      m_owner(owner),
      m_ownerIdentity(owner),
      m_message(VxRetained(message)),
      m_deadline(nextDeadline()),
      m_verifyHost(VxRetained(kVxEmptyName))
{}

VxSocket::~VxSocket()
{
    closeDescriptor();
}

std::string VxSocket::nativeName() const
{
    return VxStringConvertToNative(VxNameGetString(m_name));
}

void VxSocket::queueMessage(const VxObjectHandle& target, VxNameRef message, VxValueRef first, VxValueRef second,
                            VxValueRef third) const
{
    VxObject* object = target.get();
    if (object == nullptr || message == nullptr || VxNameIsEmpty(message) || !Vxscreen)
        return;
    VxArgumentList arguments;
    arguments.reserve(static_cast<size_t>((first != nullptr) + (second != nullptr) + (third != nullptr)));
    for (VxValueRef each : {first, second, third}) {
        if (each != nullptr)
            arguments.add(VxExecValue(VxRetained(each)));
    }
    Vxscreen->addMessage(*object, message, now(), std::move(arguments));
}

void VxSocket::fail(std::string text)
{
    m_error = std::move(text);
    closeAndNotify();
}

bool VxSocket::isFinished() const
{
    return m_descriptor < 0 && m_start == m_buffer.size() && m_state != VxSocketState::Resolving;
}

bool VxSocket::isSpent() const
{
    return m_peerEnded && m_start == m_buffer.size() && m_writeQueue.empty();
}

short VxSocket::watchedEvents() const
{
    if (m_descriptor < 0 || m_state == VxSocketState::Resolving || m_state == VxSocketState::LookupFailed)
        return 0;
    if (m_accepting)
        return POLLIN;
    if (!m_connected)
        return POLLOUT;
    if (m_secure && (m_tlsFlags & (kVxTlsConnectPending | kVxTlsAcceptPending)) != 0 && m_tls)
        return m_tlsWantsWrite ? POLLOUT : POLLIN;
    short events = 0;
    if (!m_closing && !m_sharedDescriptor && !m_peerEnded)
        events |= POLLIN;
    // A TLS write that waits for the peer's records must not be woken by a writable descriptor.
    if ((!m_writeQueue.empty() && !m_sharedDescriptor && !m_writeWantsRead) || m_tlsWantsWrite)
        events |= POLLOUT;
    return events;
}

void VxSocket::handleEvents(short events)
{
    if ((events & POLLNVAL) != 0) {
        if (!m_waiting)
            fail("select error");
        return;
    }
    if (!m_connected && !m_accepting) {
        writeReady();
        return;
    }
    // A TLS read that had to send first goes on once it can.
    const bool readWaitedToWrite = m_tlsWantsWrite && (events & POLLOUT) != 0;
    m_tlsWantsWrite = m_tlsWantsWrite && !readWaitedToWrite;
    if (((events & (POLLIN | POLLHUP | POLLERR)) != 0 || readWaitedToWrite) && !m_sharedDescriptor)
        readReady();
    if (m_descriptor >= 0 && (events & (POLLOUT | POLLERR)) != 0)
        writeReady();
}

// Connecting

bool VxSocket::connect(const sockaddr_in& address)
{
    m_state = VxSocketState::Connecting;
    if (Vxdefaultnetworkinterface && !VxStringIsEmpty(Vxdefaultnetworkinterface)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, VxStringConvertToNative(Vxdefaultnetworkinterface).c_str(), &local.sin_addr) != 1) {
            m_error = "can't resolve network interface";
            return false;
        }
        if (bind(m_descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            m_error = "can't bind to network interface address";
            return false;
        }
    }
    if (::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        m_error = "can't connect to host";
        return false;
    }
    m_remote = address;
    m_deadline = nextDeadline();
    VxSocketsRefreshWatch();
    return true;
}

// The first writable event of an outgoing stream: the connection is made, or it failed.
void VxSocket::finishConnecting()
{
    int error = 0;
    socklen_t length = sizeof error;
    pollfd probe{m_descriptor, POLLOUT, 0};
    if (poll(&probe, 1, 0) == 0)
        return; // Not this socket's readiness: its descriptor was reused.
    if (getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        fail("can't connect to host");
        return;
    }
    m_connected = true;
    queueMessage(m_owner, m_message, VxNameGetString(m_name));
    m_message.reset();
    if (m_secure && (m_tlsFlags & kVxTlsConnectPending) != 0 && driveHandshake() == Io::Failed)
        closeAndNotify();
}

VxSocket* VxSocketsOpen(VxNameRef name, bool datagram, VxObject* owner, VxNameRef messageOrNull, bool secure,
                        bool verify, VxNameRef verifyHost)
{
    const std::string native = VxStringConvertToNative(VxNameGetString(name));
    const bool blocking = messageOrNull == nullptr || VxNameIsEmpty(messageOrNull);
    sockaddr_in address{};
    std::string host;
    uint16_t port = 0;
    if (blocking) {
        if (!VxSocketsResolveNameAndWait(native, address)) {
            if (resultIsEmpty())
                setResult("can't resolve hostname");
            return nullptr;
        }
    } else if (!VxSocketsParseName(native, host, port)) {
        return nullptr;
    }

    const int descriptor = openDescriptor(datagram);
    if (descriptor < 0) {
        setResult("can't create socket");
        return nullptr;
    }
    auto socket = std::make_unique<VxSocket>(name, owner, blocking ? nullptr : messageOrNull);
    socket->m_descriptor = descriptor;
    socket->m_datagram = datagram;
    socket->m_connected = datagram;
    socket->m_secure = secure;
    socket->m_verify = verify;
    if (secure)
        socket->m_tlsFlags = kVxTlsConnectPending;
    if (verify)
        socket->m_verifyHost = VxRetained(verifyHost);

    if (blocking) {
        if (!socket->connect(address)) {
            setResult(socket->m_error.value_or("can't connect to host"));
            return nullptr;
        }
        return socket.release();
    }

    socket->m_state = VxSocketState::Resolving;
    const uint64_t serial = socket->serial();
    const bool started = VxSocketsLookupHost(host, [serial, port](bool found, const std::vector<sockaddr_in>& found_) {
        VxSocket* waiting = VxSocketsFindBySerial(serial);
        if (waiting == nullptr)
            return;
        if (waiting->isClosing()) {
            waiting->m_state = VxSocketState::ClosedWhileResolving;
            VxSocketsNoteFinishing();
            return;
        }
        if (!found) {
            waiting->m_state = VxSocketState::LookupFailed;
            waiting->fail("can't resolve hostname");
            return;
        }
        sockaddr_in resolved = found_.front();
        resolved.sin_port = htons(port);
        if (!waiting->connect(resolved))
            waiting->closeAndNotify();
    });
    if (!started) {
        if (resultIsEmpty())
            setResult("can't resolve hostname");
        return nullptr;
    }
    return socket.release();
}

VxSocket* VxSocketsAccept(uint16_t port, VxObject* owner, VxNameRef message, bool datagram, bool secure, bool verify)
{
    const int descriptor = openDescriptor(datagram);
    if (descriptor < 0) {
        setResult("can't create socket");
        return nullptr;
    }
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    // The longest queue the kernel keeps, so that a crowd of clients waits to be let in rather than being turned away.
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (!datagram && listen(descriptor, SOMAXCONN) != 0)) {
        ::close(descriptor);
        setResult("Error binding socket");
        return nullptr;
    }
    auto socket = std::make_unique<VxSocket>(nameFromNative(std::to_string(port)), owner, message);
    socket->m_descriptor = descriptor;
    socket->m_datagram = datagram;
    socket->m_accepting = true;
    socket->m_connected = datagram;
    socket->m_secure = secure;
    socket->m_verify = verify;
    return socket.release();
}

// Closing

void VxSocket::closeDescriptor()
{
    if (m_tls) {
        if ((m_tlsFlags & kVxTlsEstablished) != 0)
            m_tls->shutdown();
        m_tls.reset();
    }
    m_tlsFlags = 0;
    // The polling thread may still hold the listener inside poll(), which keeps it listening past close() and its port
    // taken. Shutting it down stops it at once, so that the port can be listened on again straight away.
    if (m_descriptor >= 0 && m_accepting && !m_datagram)
        ::shutdown(m_descriptor, SHUT_RDWR);
    if (m_descriptor >= 0 && !m_sharedDescriptor)
        ::close(m_descriptor);
    m_descriptor = -1;
    VxSocketsNoteFinishing();
    closePeers();
}

// The peers of a datagram listener write through its descriptor, so they end with it.
void VxSocket::closePeers()
{
    if (!m_accepting || !m_datagram)
        return;
    for (const auto& peer : Vxsockets) {
        if (peer && peer->m_listener == this) {
            peer->m_listener = nullptr;
            peer->abandon();
        }
    }
}

void VxSocket::close()
{
    m_readQueue.clear();
    m_buffer.clear();
    m_start = m_searched = 0;
    const bool handshaking = m_secure && (m_tlsFlags & (kVxTlsConnectPending | kVxTlsAcceptPending)) != 0;
    if (!m_writeQueue.empty() && !handshaking && m_descriptor >= 0 && m_connected) {
        m_closing = true;
        VxSocketsRefreshWatch();
        return;
    }
    m_writeQueue.clear();
    closeDescriptor();
    m_closing = true;
    VxSocketsRefreshWatch();
}

void VxSocket::closeAndNotify(bool notify)
{
    m_writeQueue.clear();
    closeDescriptor();
    VxSocketsRefreshWatch();
    if (!notify) {
        m_silent = true;
        return;
    }
    if (m_waiting || m_silent)
        return;
    if (m_error)
        queueMessage(m_owner, VxNames::SocketError, VxNameGetString(m_name), VxStringFromNative(*m_error));
    else
        processReadRequests();
}

void VxSocket::abandon()
{
    m_readQueue.clear();
    m_writeQueue.clear();
    m_buffer.clear();
    m_start = m_searched = 0;
    m_silent = true;
    m_closing = true; // A lookup that ends later does nothing.
    m_owner = nullptr;
    m_ownerIdentity = nullptr;
    closeDescriptor();
}

void VxSocket::reportClosed()
{
    if (m_closedReported || m_silent || m_waiting || m_error)
        return;
    m_closedReported = true;
    queueMessage(m_owner, VxNames::SocketClosed, VxNameGetString(m_name));
}

// Time-outs

double VxSocket::checkTimeout(double time, double earliest)
{
    if (m_accepting)
        return earliest;
    if (m_peerEnded && m_writeQueue.empty() && m_descriptor >= 0) {
        if (time <= m_deadline)
            return std::min(earliest, m_deadline);
        closeDescriptor();
        VxSocketsRefreshWatch();
        processReadRequests();
        return earliest;
    }
    VxSocketReadRequest* reading = m_readQueue.empty() ? nullptr : m_readQueue.front().get();
    VxSocketWriteRequest* writing = m_writeQueue.empty() ? nullptr : m_writeQueue.front().get();
    const bool connecting = !m_connected && m_descriptor >= 0;
    if ((connecting && time > m_deadline) || (writing && time > writing->deadline) ||
        (reading && time > reading->deadline)) {
        if (connecting)
            m_deadline = time + Vxsockettimeoutinterval;
        if (reading)
            reading->deadline = time + Vxsockettimeoutinterval;
        if (writing)
            writing->deadline = time + Vxsockettimeoutinterval;
        queueMessage(m_owner, VxNames::SocketTimeout, VxNameGetString(m_name));
    }
    if (connecting)
        earliest = std::min(earliest, m_deadline);
    if (reading)
        earliest = std::min(earliest, reading->deadline);
    if (writing)
        earliest = std::min(earliest, writing->deadline);
    return earliest;
}

double VxSocket::earliestDeadline() const
{
    double earliest = std::numeric_limits<double>::infinity();
    if (m_accepting)
        return earliest;
    if ((!m_connected || (m_peerEnded && m_writeQueue.empty())) && m_descriptor >= 0)
        earliest = m_deadline;
    for (const auto& reading : m_readQueue)
        earliest = std::min(earliest, reading->deadline);
    for (const auto& writing : m_writeQueue)
        earliest = std::min(earliest, writing->deadline);
    return earliest;
}

// Securing

void VxSocket::secure(bool verify, VxNameRef host)
{
    if (m_secure) {
        // Asked to verify a session that was not: it must pass now, or end.
        if (verify && !m_verify) {
            m_verify = true;
            m_verifyHost = VxRetained(host);
            if ((m_tlsFlags & kVxTlsEstablished) != 0 && !verifyPeer())
                closeAndNotify();
        }
        return;
    }
    m_secure = true;
    m_verify = verify;
    m_tlsFlags |= kVxTlsConnectPending;
    m_verifyHost = verify ? VxRetained(host) : VxRetained(kVxEmptyName);
    // What came in the clear must not pass for what came under TLS.
    m_buffer.clear();
    m_start = m_searched = 0;
    VxSocketsNoteFinishing();
    if (m_connected && m_descriptor >= 0 && driveHandshake() == Io::Failed)
        closeAndNotify();
    VxSocketsRefreshWatch();
}

// Addresses

std::string VxSocket::localAddress() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_descriptor < 0 || getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return VxSocketsAddressToText(address);
}

std::optional<std::string> VxSocket::peerAddress() const
{
    if (m_sharedDescriptor)
        return VxSocketsAddressToText(m_peer);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_descriptor < 0 || getpeername(m_descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::nullopt;
    return VxSocketsAddressToText(address);
}

// The table

void VxSocketsAdd(std::unique_ptr<VxSocket> socket)
{
    static bool raisedLimit = false;
    if (!std::exchange(raisedLimit, true))
        raiseDescriptorLimit();
    Vxsockets.push_back(std::move(socket));
    VxSocketsNoteFinishing();
    VxSocketsRefreshWatch();
}

void VxSocketsNoteDeadline(double deadline)
{
    Vxsweepquietuntil = std::min(Vxsweepquietuntil, deadline);
}

void VxSocketsNoteFinishing()
{
    Vxsweepquietuntil = -std::numeric_limits<double>::infinity();
}

double VxSocketsCheckTimeouts(double time)
{
    if (time <= Vxsweepquietuntil)
        return std::min(time + Vxmaxwait, Vxsweepquietuntil);
    // What the sockets report while they are looked at (a finished one's destruction closes its datagram peers) lowers
    // this again.
    Vxsweepquietuntil = std::numeric_limits<double>::infinity();
    double quietUntil = Vxsweepquietuntil;
    double earliest = time + Vxmaxwait;
    bool removed = false;
    for (size_t index = 0; index < Vxsockets.size();) {
        VxSocket& socket = *Vxsockets[index];
        if (socket.isWaiting()) {
            quietUntil = -std::numeric_limits<double>::infinity();
            ++index;
            continue;
        }
        if (socket.isFinished()) {
            // Out of the table first: its destructor looks at the others.
            const std::unique_ptr<VxSocket> finished = std::move(Vxsockets[index]);
            Vxsockets.erase(Vxsockets.begin() + static_cast<ptrdiff_t>(index));
            removed = true;
            continue;
        }
        earliest = socket.checkTimeout(time, earliest);
        quietUntil = std::min(quietUntil, socket.earliestDeadline());
        ++index;
    }
    Vxsweepquietuntil = std::min(Vxsweepquietuntil, quietUntil);
    if (removed)
        VxSocketsRefreshWatch();
    return earliest;
}

VxSocket* VxSocketsFindByName(VxNameRef name)
{
    // A socket statement only needs the finished sockets gone: a time-out that is due waits at most for the next pass.
    VxSocketsCheckTimeouts(VxSystemGetLastTime());
    for (const auto& socket : Vxsockets) {
        if (VxNameIsEqualToCaseless(socket->name(), name))
            return socket.get();
    }
    return nullptr;
}

VxSocket* VxSocketsFindByNativeName(std::string_view name)
{
    const VxOwnedName wanted = nameFromNative(name);
    for (const auto& socket : Vxsockets) {
        if (VxNameIsEqualToCaseless(socket->name(), wanted))
            return socket.get();
    }
    return nullptr;
}

std::string VxSocketsListOpen()
{
    VxSocketsCheckTimeouts(now());
    std::string names;
    for (const auto& socket : Vxsockets) {
        if (socket->isClosing() || socket->isSpent())
            continue;
        if (!names.empty())
            names += '\n';
        names += socket->nativeName();
    }
    return names;
}

bool VxSocketsAnyOpen()
{
    return std::ranges::any_of(Vxsockets, [](const auto& socket) { return !socket->isSpent(); });
}

void VxSocketsCloseForObject(const VxObject& object)
{
    bool closed = false;
    for (const auto& socket : Vxsockets) {
        if (socket->ownedBy(object)) {
            socket->abandon();
            closed = true;
        }
    }
    if (closed)
        VxSocketsRefreshWatch();
}

void VxSocketsNoteReadFromHeldBytes()
{
    Vxreadfromheldbytes = true;
}

void VxSocketsRefreshWatch()
{
    // The thread acts only while the main thread sleeps, and the main thread polls from what was published: the list
    // is brought up to date before either, so the several changes of one message cost one rebuild.
    if (!Vxinreadypass)
        Vxwatchstale = true;
}

void VxSocketsMainSleeps()
{
    if (Vxwatchstale && !Vxinreadypass)
        publishWatch();
    // Nothing is left to watch, as once the script has closed every socket itself.
    if (Vxpublishedwatch.empty() && !Vxinreadypass) {
        VxSocketThreadStop();
        return;
    }
    // This sleep does not watch the sockets itself, so the thread does, starting now if nothing needed it before.
    if (!VxSocketThreadIsRunning() && !Vxpublishedwatch.empty())
        VxSocketThreadPublish(Vxpublishedwatch, true);
    VxSocketThreadMainSleeps();
}

namespace {

// Under a window system's loop, which tells only of reading, what needs more, such as a connection under way or a
// queued write, is left to the thread.
bool sleepCanWatch(bool sleepPolls)
{
    if (Vxinreadypass)
        return false;
    if (Vxwatchstale)
        publishWatch();
    if (Vxpublishedwatch.empty() || Vxpublishedwatch.size() > kMostPolledBetweenWork)
        return false;
    return sleepPolls ||
           std::ranges::all_of(Vxpublishedwatch, [](const VxSocketWatch& each) { return each.events == POLLIN; });
}

} // namespace

bool VxSocketsWatchedInSleep(std::vector<int>& descriptors, std::vector<short>& wanted, bool sleepPolls)
{
    Vxsleeppolls = sleepPolls;
    if (!sleepCanWatch(sleepPolls))
        return false;
    descriptors.clear();
    wanted.clear();
    Vxsleepwatch.clear();
    for (const VxSocketWatch& each : Vxpublishedwatch) {
        descriptors.push_back(each.descriptor);
        wanted.push_back(each.events);
        Vxsleepwatch.push_back(each.serial);
    }
    // A thread that a crowd needed goes once only a few are left, so that an idle server holds no more than it did
    // before the crowd came. Going only well below the number that starts it keeps a server near that number from
    // starting one again and again.
    if (sleepPolls && Vxpublishedwatch.size() <= kFewLeftForThread)
        VxSocketThreadStop();
    else
        VxSocketThreadRefresh();
    return true;
}

void VxSocketsSleptOn(std::span<const short> events)
{
    Vxsleepready.clear();
    for (size_t index = 0; index < events.size() && index < Vxsleepwatch.size(); ++index) {
        if (events[index] != 0)
            Vxsleepready.emplace_back(Vxsleepwatch[index], events[index]);
    }
    Vxsleeplooked = true;
    Vxlefttosleep = false;
}

bool VxSocketsLeftToSleep()
{
    return Vxlefttosleep;
}

void VxSocketsHandleReady(const std::vector<std::pair<uint64_t, short>>& ready)
{
    if (ready.empty())
        return;
    std::vector<std::pair<uint64_t, short>> sorted(ready);
    std::sort(sorted.begin(), sorted.end());
    Vxinreadypass = true;
    // In table order; the handling may add sockets, which are looked at too when they were ready.
    for (size_t index = 0; index < Vxsockets.size(); ++index) {
        VxSocket* socket = Vxsockets[index].get();
        const auto found =
            std::lower_bound(sorted.begin(), sorted.end(), std::pair<uint64_t, short>(socket->serial(), 0));
        if (found != sorted.end() && found->first == socket->serial() && socket->isOpen())
            socket->handleEvents(found->second);
    }
    Vxinreadypass = false;
    publishWatch();
}

namespace {

// Reads the sockets that our own writes have fed, as a pass of the thread's findings would.
bool readFedSockets()
{
    if (!VxSocketsAnyFed())
        return false;
    Vxinreadypass = true;
    const bool read = VxSocketsReadFed();
    Vxinreadypass = false;
    Vxwatchstale = Vxwatchstale || read;
    return read;
}

bool pollWatched()
{
    if (Vxwatchstale)
        publishWatch();
    // A crowd of sockets is cheaper to leave to the thread, which sees them all ready in one pass.
    if (Vxpublishedwatch.empty() || Vxpublishedwatch.size() > kMostPolledBetweenWork)
        return false;
    static std::vector<pollfd> descriptors; // Reused; nothing below runs a script.
    descriptors.clear();
    for (const VxSocketWatch& each : Vxpublishedwatch)
        descriptors.push_back({each.descriptor, each.events, 0});
    if (poll(descriptors.data(), descriptors.size(), 0) <= 0)
        return false;
    std::vector<std::pair<uint64_t, short>> ready;
    for (size_t index = 0; index < descriptors.size(); ++index) {
        if (descriptors[index].revents != 0)
            ready.emplace_back(Vxpublishedwatch[index].serial, descriptors[index].revents);
    }
    VxSocketsHandleReady(ready);
    return true;
}

} // namespace

bool VxSocketsPollNow(bool passRanNothing, bool sleepPolls)
{
    Vxsleeppolls = sleepPolls;
    if (Vxinreadypass)
        return false;
    // What the sleep just saw stands for a poll of this pass.
    const bool sleepLooked = std::exchange(Vxsleeplooked, false);
    if (sleepLooked && !Vxsleepready.empty()) {
        static std::vector<std::pair<uint64_t, short>> ready; // Reused; handling it runs no script.
        ready.swap(Vxsleepready);
        VxSocketsHandleReady(ready);
        ready.clear();
        Vxlookedlastpass = true;
        return true;
    }
    const bool fed = readFedSockets();
    const bool needsNothingNew = fed || std::exchange(Vxreadfromheldbytes, false);
    const double time = VxSystemGetLastTime();
    if (needsNothingNew && ++Vxpasseswithoutlook < kMostPassesWithoutLook &&
        time - Vxlastlooktime < kLongestWithoutLook)
        return fed;
    Vxpasseswithoutlook = 0;
    Vxlastlooktime = time;
    const bool sleepWatches = sleepPolls && sleepCanWatch(sleepPolls);
    // The sleep that follows a pass of no work looks at the sockets anyway. When the last one could not (waiting was
    // off, or the window system slept), this pass looks for itself.
    if (passRanNothing && sleepWatches && !Vxlefttosleep) {
        Vxlefttosleep = true;
        Vxlookedlastpass = false;
        return fed;
    }
    // Between work, a look every other pass is enough while the sleep watches too: another program's answer to what a
    // message has just written mostly comes after the sleep has begun. Our own sockets' conversation has already put
    // the others off for as long as it may.
    if (!passRanNothing && !fed && sleepWatches && (Vxlookedlastpass || sleepLooked)) {
        Vxlookedlastpass = false;
        return fed;
    }
    Vxlefttosleep = false;
    Vxlookedlastpass = true;
    return pollWatched() || fed;
}

void VxSocketsFinalize()
{
    VxSocketThreadStop();
    Vxpublishedwatch.clear();
    while (!Vxsockets.empty()) {
        const std::unique_ptr<VxSocket> last = std::move(Vxsockets.back());
        Vxsockets.pop_back();
    }
}
