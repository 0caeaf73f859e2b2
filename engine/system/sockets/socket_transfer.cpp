// The data path of sockets: read and write requests, when a read is complete, and what happens when a descriptor is
// readable or writable.

#include "engine/core/defined_above/result.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/system/sockets/resolver.h"
#include "engine/system/sockets/socket.h"
#include "engine/system/sockets/socket_support.h"
#include "foundation/page_aligned.h"
#include "platform/ssl_library.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

using namespace VxSocketSupport;

namespace {

constexpr size_t kReadChunk = 65536;
constexpr size_t kCompactionThreshold = 65536;
constexpr char kEndOfStream = 4; // The language's constant eof.
constexpr double kLongestSocketWait = 0.25;
constexpr int kAcceptBatch = 64;

// One buffer for every read of a descriptor: its bytes are copied out before anything else reads. It starts a page,
// where the system copies fastest.
char* readChunk()
{
    alignas(kVxPageSize) static std::array<char, kReadChunk> chunk;
    return chunk.data();
}

bool isTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

std::string withErrno(const char* format, int error)
{
    return VxStringConvertToNative(VxStringFormatted(format, error));
}

// One step of a blocking read or write: false, with the reason in the result, when it is to give up.
bool waitBefore(double deadline)
{
    if (now() > deadline) {
        setResult("timeout");
        return false;
    }
    if (Vxscreen->wait(std::min(kLongestSocketWait, deadline - now()), false, true)) {
        setResult("interrupted");
        return false;
    }
    return true;
}

template<typename Request>
void removeRequest(std::deque<std::unique_ptr<Request>>& queue, const Request* request)
{
    // Mostly the head, which a deque gives up more cheaply than an element that it has to look for.
    if (!queue.empty() && queue.front().get() == request)
        return queue.pop_front();
    const auto found =
        std::find_if(queue.begin(), queue.end(), [request](const auto& each) { return each.get() == request; });
    if (found != queue.end())
        queue.erase(found);
}

} // namespace

// When the head request is complete, and how much it takes.
std::optional<VxSocket::Satisfied> VxSocket::satisfiedLength(const VxSocketReadRequest& request)
{
    const size_t held = available();
    const bool ended = hasReadEnded();
    if (request.terminator) {
        const std::string& terminator = *request.terminator;
        if (!terminator.empty() && terminator.front() == kEndOfStream) {
            if (ended && !m_error)
                return Satisfied{held, true};
            return std::nullopt;
        }
        if (terminator.empty())
            return Satisfied{held, ended};
        // Where an earlier look stopped, so that every arrival is scanned only once.
        const std::string_view bytes = std::string_view(m_buffer).substr(m_start);
        // Mostly one byte, a line feed, which is looked for as a byte.
        const size_t found =
            terminator.size() == 1 ? bytes.find(terminator.front(), m_searched) : bytes.find(terminator, m_searched);
        if (found != std::string_view::npos) {
            m_searched = found;
            return Satisfied{found + terminator.size(), false};
        }
        if (held >= terminator.size())
            m_searched = std::max(m_searched, held - terminator.size() + 1);
    } else if (request.count > 0 ? held >= request.count : held > 0) {
        return Satisfied{request.count > 0 ? request.count : held, request.count == 0 && ended};
    }
    if (ended && !m_error && (request.terminator || request.count > 0 || held > 0))
        return Satisfied{held, true};
    return std::nullopt;
}

VxOwnedData VxSocket::takeBytes(size_t length, bool blocking, const VxSocketReadRequest& request)
{
    std::string_view taken = std::string_view(m_buffer).substr(m_start, length);
    m_start += length;
    m_searched = 0;
    // Data taken at the end of the stream keeps no carriage return before its missing line feed.
    if (request.terminator && *request.terminator == "\n" && taken.size() >= (blocking ? 1u : 2u) &&
        taken.back() == '\r')
        taken.remove_suffix(1);
    VxOwnedData data = dataFromBytes(taken);
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
        if (hasReadEnded())
            VxSocketsNoteFinishing();
    } else if (m_start >= kCompactionThreshold && m_start * 2 >= m_buffer.size()) {
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    return data;
}

void VxSocket::processReadRequests()
{
    if (m_waiting)
        return;
    while (!m_readQueue.empty()) {
        const VxSocketReadRequest& head = *m_readQueue.front();
        const std::optional<Satisfied> satisfied = satisfiedLength(head);
        if (!satisfied)
            break;
        const VxOwnedData data = takeBytes(satisfied->length, false, head);
        queueMessage(head.owner, head.message, VxNameGetString(m_name), data);
        // Kept for the next read, which a conversation queues as soon as this message runs.
        m_spareRead = std::move(m_readQueue.front());
        m_readQueue.pop_front();
    }
    if (hasReadEnded() && available() == 0)
        reportClosed();
}

VxOwnedData VxSocket::read(VxObject* caller, size_t count, std::optional<std::string> terminator, VxNameRef message)
{
    const bool blocking = message == nullptr || VxNameIsEmpty(message);
    if (m_datagram) {
        if (!blocking) {
            m_message = VxRetained(message);
            m_owner = caller;
            m_ownerIdentity = caller;
        }
        VxSocketsRefreshWatch();
        return nullptr;
    }
    if (m_accepting) {
        setResult("can't read from this socket");
        return nullptr;
    }

    std::unique_ptr<VxSocketReadRequest> request =
        m_spareRead ? std::move(m_spareRead) : std::make_unique<VxSocketReadRequest>();
    request->count = count;
    request->terminator = std::move(terminator);
    request->deadline = nextDeadline();
    request->owner = caller;
    request->message = blocking ? nullptr : VxRetained(message);
    const VxSocketReadRequest* mine = request.get();
    m_readQueue.push_back(std::move(request));

    if (!blocking) {
        m_readProbe = true;
        // With nothing held and the stream open, only a read for whatever is there at once can be complete.
        const bool holdsBytes = available() > 0;
        if (holdsBytes || hasReadEnded() || (mine->terminator && mine->terminator->empty()))
            processReadRequests();
        if (holdsBytes && m_readQueue.empty())
            VxSocketsNoteReadFromHeldBytes();
        VxResultSetToEmpty();
        VxSocketsRefreshWatch();
        return nullptr;
    }

    m_waiting = true;
    if (m_descriptor >= 0 && m_connected)
        readReady();
    VxOwnedData data;
    if (Vxscreen->wait(0, false, true)) {
        setResult("interrupted");
    } else {
        for (;;) {
            if (!m_readQueue.empty() && m_readQueue.front().get() == mine) {
                if (const std::optional<Satisfied> satisfied = satisfiedLength(*mine)) {
                    data = takeBytes(satisfied->length, true, *mine);
                    if (satisfied->atEnd)
                        setResult("eof");
                    break;
                }
            }
            if (m_error) {
                setResult(*m_error);
                break;
            }
            if (hasReadEnded()) {
                setResult("eof");
                break;
            }
            if (!waitBefore(mine->deadline))
                break;
        }
    }
    removeRequest(m_readQueue, mine);
    m_searched = 0;
    m_waiting = false;
    processReadRequests();
    VxSocketsRefreshWatch();
    return data;
}

void VxSocket::write(std::string_view data, VxObject* caller, VxNameRef message)
{
    const bool blocking = message == nullptr || VxNameIsEmpty(message);
    if (m_datagram) {
        const int broadcast = Vxallowdatagrambroadcasts ? 1 : 0;
        setsockopt(m_descriptor, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast);
        const ssize_t sent = m_sharedDescriptor ? sendto(m_descriptor, data.data(), data.size(), MSG_NOSIGNAL,
                                                         reinterpret_cast<const sockaddr*>(&m_peer), sizeof m_peer)
                                                : send(m_descriptor, data.data(), data.size(), MSG_NOSIGNAL);
        if (m_descriptor < 0 || sent < 0)
            setResult("error sending datagram");
        else if (!blocking)
            queueMessage(VxObjectHandle(caller), message, VxNameGetString(m_name));
        return;
    }

    if (m_peerEnded)
        m_deadline = nextDeadline();
    size_t written = 0;
    const Io io = writeAtOnce(data, written);
    if (io == Io::Done && written == data.size()) {
        if (!blocking)
            queueMessage(VxObjectHandle(caller), message, VxNameGetString(m_name));
        return;
    }
    if (io == Io::Failed)
        return writeFailedAtOnce(blocking);
    auto request = std::make_unique<VxSocketWriteRequest>();
    request->deadline = nextDeadline();
    request->owner = caller;
    request->message = blocking ? nullptr : VxRetained(message);
    request->data = data;
    request->written = written;
    const VxSocketWriteRequest* mine = request.get();
    m_writeQueue.push_back(std::move(request));

    if (!blocking) {
        if (m_connected)
            writeReady();
        VxSocketsRefreshWatch();
        return;
    }

    m_waiting = true;
    if (m_connected)
        writeReady();
    VxSocketsRefreshWatch();
    for (;;) {
        const bool isHead = !m_writeQueue.empty() && m_writeQueue.front().get() == mine;
        if (isHead && mine->written == mine->data.size())
            break;
        if (m_error) {
            setResult(*m_error);
            break;
        }
        const bool isQueued = std::any_of(m_writeQueue.begin(), m_writeQueue.end(),
                                          [mine](const auto& each) { return each.get() == mine; });
        if (m_descriptor < 0 || !isQueued) {
            setResult("socket closed");
            break;
        }
        if (!waitBefore(mine->deadline))
            break;
    }
    removeRequest(m_writeQueue, mine);
    m_waiting = false;
    if (m_closing && m_writeQueue.empty() && m_descriptor >= 0)
        closeAndNotify(false);
    processReadRequests();
    VxSocketsRefreshWatch();
}

// Most writes to a plain connection go out whole at once, and then need no request: nothing is queued before them, and
// a request would be written by the same call and given up straight after. What is left after a partial write or a
// full send buffer takes the request's way; Again also says that it did not try.
VxSocket::Io VxSocket::writeAtOnce(std::string_view data, size_t& written)
{
    if (!m_connected || m_descriptor < 0 || !m_writeQueue.empty() || m_closing || m_accepting || m_secure ||
        data.empty())
        return Io::Again;
    return writeBytes(data.data(), data.size(), written);
}

// What a failure of the request's first write would have done, without sending again: a second try could fail
// otherwise.
void VxSocket::writeFailedAtOnce(bool blocking)
{
    if (!m_error)
        m_error = withErrno("Error %d on socket", m_lastError);
    // A write that blocks reports in the result, not with "socketError".
    m_waiting = m_waiting || blocking;
    closeAndNotify();
    if (blocking) {
        m_waiting = false;
        setResult(*m_error);
        processReadRequests();
    }
    VxSocketsRefreshWatch();
}

// Readiness

void VxSocket::readReady()
{
    if (m_descriptor < 0 || m_peerEnded)
        return;
    if (m_datagram) {
        receiveDatagram();
        return;
    }
    if (m_accepting) {
        acceptConnection();
        return;
    }

    size_t count = 0;
    const Io io = readBytes(readChunk(), kReadChunk, count);
    readArrived(io, count);
}

// What a read of the descriptor gave: bytes go to the buffer and complete what they can; the end of the stream or a
// failure closes the socket.
void VxSocket::readArrived(Io io, size_t count)
{
    const VxSocketReadRequest* head = m_readQueue.empty() ? nullptr : m_readQueue.front().get();
    bool arrived = false;
    if (keepArrived(io, count, arrived)) {
        m_readProbe = false;
        processReadRequests();
    }
    // Bytes start the head request's time again; one that they completed needs none, and is not asked the time.
    if (arrived && head != nullptr && !m_readQueue.empty() && m_readQueue.front().get() == head)
        m_readQueue.front()->deadline = nextDeadline();
}

// Answers whether completed reads are to be delivered now; `arrived` tells whether any bytes came.
bool VxSocket::keepArrived(Io io, size_t count, bool& arrived)
{
    for (;;) {
        if (io == Io::Done) {
            try {
                m_buffer.append(readChunk(), count);
            } catch (const std::bad_alloc&) {
                fail("Out of memory");
                return false;
            }
            arrived = true;
            m_writeWantsRead = false;
            // Records that the session has already taken off the descriptor are not announced by it again.
            if (m_secure && m_tls && m_tls->hasPending()) {
                count = 0;
                io = readBytes(readChunk(), kReadChunk, count);
                continue;
            }
            return true;
        }
        if (io == Io::Again)
            return true;
        if (io == Io::End && m_readProbe) {
            m_readProbe = false;
            return false;
        }
        if (io == Io::Failed) {
            if (m_readProbe && !m_secure) {
                m_readProbe = false;
                return false;
            }
            if (!m_error)
                m_error = m_secure ? tlsErrorText() : withErrno("Error %d reading socket", m_lastError);
        } else if (!m_secure && !m_closing) {
            endOfPeerStream();
            return false;
        }
        // The end of the stream, or a failure: queued reads still get what is left.
        closeAndNotify();
        return false;
    }
}

// The peer has sent all that it will. Queued reads get what is left and "socketClosed" follows as at a close, but the
// descriptor stays open for what the script answers.
void VxSocket::endOfPeerStream()
{
    m_peerEnded = true;
    m_deadline = nextDeadline();
    VxSocketsRefreshWatch();
    if (!m_waiting)
        processReadRequests();
}

bool VxSocket::readFedData()
{
    // Only what poll() would have been asked about for reading alone: a plain stream that waits for nothing else.
    if (m_descriptor < 0 || !m_connected || m_secure || m_datagram || m_accepting || watchedEvents() != POLLIN)
        return false;
    size_t count = 0;
    const Io io = readBytes(readChunk(), kReadChunk, count);
    if (io == Io::Again)
        return false;
    readArrived(io, count);
    return true;
}

void VxSocket::receiveDatagram()
{
    int waiting = 0;
    if (ioctl(m_descriptor, FIONREAD, &waiting) != 0 || waiting < 0)
        waiting = 0;
    std::string datagram(static_cast<size_t>(waiting) + 1, '\0');
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t received =
        recvfrom(m_descriptor, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (received < 0) {
        if (!isTransient(errno) && !m_readProbe)
            fail(withErrno("Error %d reading socket", errno));
        return;
    }
    m_readProbe = false;
    datagram.resize(static_cast<size_t>(received));
    if (m_message == nullptr || VxNameIsEmpty(m_message))
        return;

    const std::string peerName = VxSocketsAddressToName(from);
    if (m_accepting && VxSocketsFindByNativeName(peerName) == nullptr) {
        auto peer = std::make_unique<VxSocket>(nameFromNative(peerName), m_owner.get(), nullptr);
        peer->m_datagram = true;
        peer->m_connected = true;
        peer->m_sharedDescriptor = true;
        peer->m_descriptor = m_descriptor;
        peer->m_peer = from;
        peer->m_listener = this;
        VxSocketsAdd(std::move(peer));
    }
    queueMessage(m_owner, m_message, VxStringFromNative(peerName), dataFromBytes(datagram), VxNameGetString(m_name));
}

void VxSocket::acceptConnection()
{
    // A crowd of clients is let in a batch at a time.
    for (int batch = 0; batch < kAcceptBatch && m_descriptor >= 0; ++batch) {
        if (!acceptOne())
            break;
    }
}

bool VxSocket::acceptOne()
{
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const int descriptor =
        accept4(m_descriptor, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0)
        return false;
    const std::string peerName = VxSocketsAddressToName(from);
    auto accepted = std::make_unique<VxSocket>(nameFromNative(peerName), m_owner.get(), nullptr);
    accepted->m_descriptor = descriptor;
    accepted->m_remote = from;
    accepted->m_connected = true;
    accepted->m_secure = m_secure;
    accepted->m_verify = m_verify;
    if (m_secure)
        accepted->m_tlsFlags = kVxTlsAcceptPending;
    VxSocket* socket = accepted.get();
    VxSocketsAdd(std::move(accepted));
    queueMessage(m_owner, m_message, VxNameGetString(socket->name()), VxNameGetString(m_name));
    if (m_secure && socket->driveHandshake() == Io::Failed)
        socket->closeAndNotify();
    return true;
}

void VxSocket::writeReady()
{
    if (m_descriptor < 0)
        return;
    if (!m_accepting && !m_connected) {
        finishConnecting();
        if (m_descriptor < 0 || !m_connected)
            return;
    }
    if (m_secure && (m_tlsFlags & (kVxTlsConnectPending | kVxTlsAcceptPending)) != 0 && m_writeQueue.empty()) {
        if (driveHandshake() == Io::Failed)
            closeAndNotify();
        return;
    }

    while (!m_writeQueue.empty()) {
        VxSocketWriteRequest& head = *m_writeQueue.front();
        size_t count = 0;
        const Io io = head.written == head.data.size()
                          ? Io::Done
                          : writeBytes(head.data.data() + head.written, head.data.size() - head.written, count);
        if (io == Io::Again)
            break;
        if (io != Io::Done) {
            if (!m_error)
                m_error = m_secure ? tlsErrorText() : withErrno("Error %d on socket", m_lastError);
            closeAndNotify();
            return;
        }
        head.written += count;
        head.deadline = nextDeadline();
        if (head.written < head.data.size())
            continue;
        if (head.message == nullptr)
            break; // The writer that waits for it takes it.
        queueMessage(head.owner, head.message, VxNameGetString(m_name));
        m_writeQueue.pop_front();
    }

    // A socket that the script closed goes once its writes are out, without a message.
    if (m_closing && m_writeQueue.empty())
        closeAndNotify(false);
}

// Bytes

VxSocket::Io VxSocket::readBytes(char* buffer, size_t size, size_t& count)
{
    if (m_secure) {
        if ((m_tlsFlags & (kVxTlsConnectPending | kVxTlsAcceptPending)) != 0) {
            const Io handshake = driveHandshake();
            if (handshake != Io::Done)
                return handshake;
        }
        if (!m_tls)
            return Io::End;
        switch (m_tls->read(buffer, size, count)) {
        case VxTlsConnection::Outcome::Done: return Io::Done;
        case VxTlsConnection::Outcome::WantRead: return Io::Again;
        case VxTlsConnection::Outcome::WantWrite: m_tlsWantsWrite = true; return Io::Again;
        case VxTlsConnection::Outcome::Closed: return Io::End;
        case VxTlsConnection::Outcome::Failed: return Io::Failed;
        }
    }
    const ssize_t received = recv(m_descriptor, buffer, size, 0);
    if (received > 0) {
        count = static_cast<size_t>(received);
        return Io::Done;
    }
    if (received == 0)
        return Io::End;
    m_lastError = errno;
    return isTransient(m_lastError) ? Io::Again : Io::Failed;
}

VxSocket::Io VxSocket::writeBytes(const char* data, size_t size, size_t& count)
{
    if (m_secure) {
        if ((m_tlsFlags & (kVxTlsConnectPending | kVxTlsAcceptPending)) != 0) {
            const Io handshake = driveHandshake();
            if (handshake != Io::Done)
                return handshake;
        }
        if (!m_tls)
            return Io::Failed;
        m_writeWantsRead = false;
        switch (m_tls->write(data, size, count)) {
        case VxTlsConnection::Outcome::Done: return Io::Done;
        case VxTlsConnection::Outcome::WantRead: m_writeWantsRead = true; return Io::Again;
        case VxTlsConnection::Outcome::WantWrite: return Io::Again;
        case VxTlsConnection::Outcome::Closed:
        case VxTlsConnection::Outcome::Failed: return Io::Failed;
        }
    }
    const ssize_t sent = send(m_descriptor, data, size, MSG_NOSIGNAL);
    if (sent >= 0) {
        count = static_cast<size_t>(sent);
        if (sent > 0)
            feedOwnPeer();
        return Io::Done;
    }
    m_lastError = errno;
    return isTransient(m_lastError) ? Io::Again : Io::Failed;
}
