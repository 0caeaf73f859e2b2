// The sockets of scripts: a table of named TCP and UDP sockets, their read and write requests, and the messages that
// tell their objects about connections, data, errors and closing.
//
// Every socket is non-blocking and belongs to the main thread, which does all the reading, writing, TLS and messaging.
// Without a window system its own sleep watches a few sockets; for more, or under a window system's loop, one polling
// thread (socket_thread.cpp) watches the descriptors that the main thread lists for it while that sleeps, and hands
// what is ready back. Messages go out as pending messages of the screen device.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "foundation/value.h"

#include <deque>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class VxObject;
class VxTlsConnection;

enum class VxSocketState : uint8_t {
    Open,
    Resolving,
    Connecting, // Left so once the connection is made: `connected` tells that.
    ClosedWhileResolving,
    LookupFailed,
};

// Bits of the TLS state.
enum VxTlsFlag : uint8_t {
    kVxTlsEstablished = 0x02,
    kVxTlsConnectPending = 0x04,
    kVxTlsAcceptPending = 0x40,
};

struct VxSocketReadRequest {
    size_t count = 0;                      // Bytes wanted; 0 for whatever has arrived.
    std::optional<std::string> terminator; // Decides alone when it is given.
    double deadline = 0;
    VxObjectHandle owner;
    VxOwnedName message; // Null for a read that blocks.
};

struct VxSocketWriteRequest {
    double deadline = 0;
    VxObjectHandle owner;
    VxOwnedName message;
    std::string data;
    size_t written = 0;
};

class VxSocket {
public:
    VxSocket(VxNameRef name, VxObject* owner, VxNameRef message);
    ~VxSocket();
    VxSocket(const VxSocket&) = delete;
    VxSocket& operator=(const VxSocket&) = delete;

    VxNameRef name() const { return m_name; }
    std::string nativeName() const;
    uint64_t serial() const { return m_serial; }
    int descriptor() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    bool isClosing() const { return m_closing; }
    bool isDatagram() const { return m_datagram; }
    bool isWaiting() const { return m_waiting; }
    VxSocketState state() const { return m_state; }
    VxObject* owner() const { return m_owner.get(); }
    const std::optional<std::string>& error() const { return m_error; }
    // By identity: a deleted object's handles are detached before it is destroyed.
    bool ownedBy(const VxObject& object) const { return m_ownerIdentity == &object; }
    const VxSocket* listener() const { return m_listener; }

    // What the polling thread is to watch for; 0 for nothing.
    short watchedEvents() const;
    // Called on the main thread with what the polling thread saw.
    void handleEvents(short events);

    // The script's close: unread data and queued reads go; queued writes are still sent, unless TLS is half way.
    void close();
    // The way out on errors and at the end of the stream: "socketError" with the error text, if any, else
    // "socketClosed" once nothing is left to read.
    void closeAndNotify(bool notify = true);
    // Forgets everything and reports nothing: the owner is going.
    void abandon();
    void secure(bool verify, VxNameRef host);

    // Blocking without a message, then the data (null on failure, with the reason in the result). Nothing with one.
    VxOwnedData read(VxObject* caller, size_t count, std::optional<std::string> terminator, VxNameRef message);
    // The bytes are copied only when the write has to wait.
    void write(std::string_view data, VxObject* caller, VxNameRef message);

    // After a write: when our own socket is at the other end of this loopback connection, it is noted as likely to
    // have data (own_peers.cpp).
    void feedOwnPeer();
    // Whether this stream connection runs from `local` to `remote`.
    bool hasEnds(const sockaddr_in& local, const sockaddr_in& remote);
    // Reads a socket that was noted as fed without asking poll() first. False when nothing had come after all, or when
    // the socket is not one to read so; poll() then looks at it as before.
    bool readFedData();

    // Raises "socketTimeout" for what is overdue; gives the earliest deadline that is left.
    double checkTimeout(double now, double earliest);
    // The earliest deadline of any of its requests, or of its connection, whether or not it is the one that counts now.
    double earliestDeadline() const;
    // Whether the sweep may drop the record.
    bool isFinished() const;
    // Whether nothing can come of it but what the script may still write: the peer has ended its stream, everything
    // that came has been taken, and nothing is being written. It is not listed and keeps the engine from nothing.
    bool isSpent() const;

    std::string localAddress() const;
    std::optional<std::string> peerAddress() const;

private:
    friend VxSocket* VxSocketsOpen(VxNameRef, bool, VxObject*, VxNameRef, bool, bool, VxNameRef);
    friend VxSocket* VxSocketsAccept(uint16_t, VxObject*, VxNameRef, bool, bool, bool);

    enum class Io : uint8_t { Done, Again, End, Failed };

    bool connect(const sockaddr_in& address);
    void finishConnecting();
    void readReady();
    void readArrived(Io first, size_t count);
    bool keepArrived(Io io, size_t count, bool& arrived);
    const sockaddr_in* localEnd();
    void writeReady();
    Io writeAtOnce(std::string_view data, size_t& written);
    void writeFailedAtOnce(bool blocking);
    void receiveDatagram();
    void acceptConnection();
    bool acceptOne();
    void processReadRequests();
    struct Satisfied {
        size_t length;
        bool atEnd;
    };
    std::optional<Satisfied> satisfiedLength(const VxSocketReadRequest& request);
    VxOwnedData takeBytes(size_t length, bool blocking, const VxSocketReadRequest& request);
    size_t available() const { return m_buffer.size() - m_start; }
    // Nothing more comes in: the descriptor is closed, or the peer has ended its stream.
    bool hasReadEnded() const { return m_descriptor < 0 || m_peerEnded; }
    void endOfPeerStream();
    void queueMessage(const VxObjectHandle& target, VxNameRef message, VxValueRef first = nullptr,
                      VxValueRef second = nullptr, VxValueRef third = nullptr) const;
    void reportClosed();
    void closeDescriptor();
    void closePeers();
    void fail(std::string text);

    // TLS
    Io readBytes(char* buffer, size_t size, size_t& count);
    Io writeBytes(const char* data, size_t size, size_t& count);
    bool startTls();
    Io driveHandshake();
    bool verifyPeer();
    std::string tlsErrorText();
    std::string verifiedHost() const;

    const uint64_t m_serial;
    VxOwnedName m_name;
    bool m_closing = false;
    bool m_waiting = false;
    bool m_datagram = false;
    bool m_accepting = false;
    bool m_readProbe = false;
    bool m_connected = false;
    bool m_sharedDescriptor = false;
    bool m_closedReported = false;
    bool m_silent = false; // It closed itself after its writes: no message is due.
    // The peer has ended its stream, which need not end ours: an answer to what it sent still goes, until the script
    // closes the socket, a write fails, or the script has written nothing for a time-out interval (`m_deadline`).
    bool m_peerEnded = false;
    VxSocketState m_state = VxSocketState::Open;
    VxObjectHandle m_owner;
    const VxObject* m_ownerIdentity = nullptr;
    VxOwnedName m_message;
    std::deque<std::unique_ptr<VxSocketReadRequest>> m_readQueue;
    std::unique_ptr<VxSocketReadRequest> m_spareRead; // The last one delivered, whose every field a new read sets.
    std::deque<std::unique_ptr<VxSocketWriteRequest>> m_writeQueue;
    // Received bytes; those before m_start have been delivered.
    std::string m_buffer;
    size_t m_start = 0;
    size_t m_searched = 0; // How far the head request has looked, from m_start.
    int m_lastError = 0;
    std::optional<std::string> m_error;
    double m_deadline = 0;
    int m_descriptor = -1;
    sockaddr_in m_peer{};                 // A datagram peer of a listener.
    const VxSocket* m_listener = nullptr; // The same.
    // The ends of a stream connection, to find our own socket at the other end of a loopback one.
    sockaddr_in m_remote{};         // Known from connecting or accepting; no family before.
    sockaddr_in m_local{};          // Asked of the system the first time that it is needed.
    uint64_t m_ownPeer = 0;         // The serial of our socket at the other end; 0 while none is known.
    uint64_t m_ownPeerSearched = 0; // The next serial when it was last looked for: only a newer socket can be it.

    VxOwnedName m_verifyHost;
    uint8_t m_tlsFlags = 0;
    bool m_verify = false;
    bool m_secure = false;
    bool m_tlsWantsWrite = false;  // The handshake waits until the descriptor can be written.
    bool m_writeWantsRead = false; // A TLS write waits for the peer's records.
    std::unique_ptr<VxTlsConnection> m_tls;
};

// Opening, with the result set on failure. With a message the host is looked up in the background and the
// connection follows. The caller adds the socket to the table.
VxSocket* VxSocketsOpen(VxNameRef name, bool datagram, VxObject* owner, VxNameRef messageOrNull, bool secure,
                        bool verify, VxNameRef verifyHost);
VxSocket* VxSocketsAccept(uint16_t port, VxObject* owner, VxNameRef message, bool datagram, bool secure, bool verify);

// The table, in the order of creation. Socket pointers stay valid until the sweep drops them.
void VxSocketsAdd(std::unique_ptr<VxSocket> socket);
// The first socket of the name, compared caselessly, after a sweep.
VxSocket* VxSocketsFindByName(VxNameRef name);
VxSocket* VxSocketsFindByNativeName(std::string_view name);
VxSocket* VxSocketsFindBySerial(uint64_t serial);
// The serial that the next socket will have: it changes whenever a socket is made.
uint64_t VxSocketsNextSerial();
// Our stream socket whose connection runs from `local` to `remote`, if any, among those whose serial is at least
// `madeSince`.
VxSocket* VxSocketsFindByEnds(const sockaddr_in& local, const sockaddr_in& remote, uint64_t madeSince);
// The sockets noted as fed, read without poll() (own_peers.cpp): whether any gave something.
bool VxSocketsAnyFed();
bool VxSocketsReadFed();
// A read with a message was complete at once from the bytes that its socket held: the pass that delivers it needs
// nothing new from the system either.
void VxSocketsNoteReadFromHeldBytes();
// The names of the sockets that are not closing, one a line, after a sweep.
std::string VxSocketsListOpen();
bool VxSocketsAnyOpen();
// The time-out sweep, which also drops finished sockets: gives the earliest deadline.
double VxSocketsCheckTimeouts(double now);
// What the sweep must hear of, so that it can skip its work while nothing can be due: each deadline that is set, and
// each change that may leave a socket finished (closed, or emptied after closing).
void VxSocketsNoteDeadline(double deadline);
void VxSocketsNoteFinishing();
void VxSocketsCloseForObject(const VxObject& object);

// Notes that what the sockets wait for has changed. The polling thread, if it is needed, is told when the main thread
// next sleeps or looks at the sockets.
void VxSocketsRefreshWatch();
// The main thread is about to sleep: the thread takes over, with what the sockets wait for now.
void VxSocketsMainSleeps();
// The descriptors that the main thread's own sleep can watch in the thread's place, with poll()'s events for each,
// which saves the hand-over for each arrival: a few sockets, whatever they wait for when the sleep polls them itself,
// and only those that wait to read under a window system's loop (`sleepPolls` false). False when the thread is to
// watch them.
bool VxSocketsWatchedInSleep(std::vector<int>& descriptors, std::vector<short>& wanted, bool sleepPolls);
// What the sleep saw on each of those descriptors, in their order: the next look at the sockets takes it instead of
// asking the system again.
void VxSocketsSleptOn(std::span<const short> events);
// Between other work: handles what is ready now, and answers whether anything was. A pass that ran nothing else, before
// a sleep that polls the sockets' descriptors itself (`sleepPolls`), leaves the look to that sleep, which then watches
// them even when it is not to wait (`VxSocketsLeftToSleep`).
bool VxSocketsPollNow(bool passRanNothing, bool sleepPolls);
bool VxSocketsLeftToSleep();
// Runs what the polling thread found ready.
void VxSocketsHandleReady(const std::vector<std::pair<uint64_t, short>>& ready);
// Engine shut-down: stops the thread and destroys every socket without messages.
void VxSocketsFinalize();

// Settings.
extern bool Vxallowdatagrambroadcasts;
