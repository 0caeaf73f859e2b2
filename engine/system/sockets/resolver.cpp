/*
 * Turns socket names into IPv4 addresses and ports, addresses back into names, and reports the
 * machine's own host name and interface addresses. A lookup is packed into a shared job that a
 * detached thread fills in; the thread then posts a notification carrying the job and a number,
 * and the number finds the completion kept on the main thread. The waiting variants use the same
 * path with a completion that only marks the job done, while the caller loops in the engine's
 * wait. Lookups hold a shared lock on the environment, so they can overlap each other but not a
 * holder of the write lock.
 */
#include "engine/system/sockets/resolver.h"

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/defined_above/result.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/notifications.h"
#include "engine/core/settings/system.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/variables/arguments.h"
#include "engine/system/system.h"
#include "foundation/string.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cmath>
#include <fstream>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netdb.h>
#include <shared_mutex>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace {

// One row of the table below. The array's size is written out: a row too many does not compile,
// while a row too few leaves an entry with an empty name and port 0, so the number has to change
// with the rows.
struct Service {
    std::string_view name;
    uint16_t port;
};

// Searched in order, so where a name comes twice the first row wins.
constexpr std::array<Service, 204> kServices{{
    {"tcpmux", 1},
    {"echo", 7},
    {"discard", 9},
    {"sink", 9},
    {"null", 9},
    {"systat", 11},
    {"users", 11},
    {"daytime", 13},
    {"netstat", 15},
    {"qotd", 17},
    {"quote", 17},
    {"msp", 18},
    {"chargen", 19},
    {"ftp-data", 20},
    {"ftp", 21},
    {"fsp", 21},
    {"fspd", 21},
    {"ssh", 22},
    {"telnet", 23},
    {"private", 24},
    {"smtp", 25},
    {"mail", 25},
    {"unassigned", 26},
    {"timserver", 37},
    {"time", 37},
    {"rlp", 39},
    {"nameserver", 42},
    {"name", 42},
    {"whois", 43},
    {"re-mail-ck", 50},
    {"domain", 53},
    {"mtp", 57},
    {"bootps", 67},
    {"bootpc", 68},
    {"tftp", 69},
    {"gopher", 70},
    {"rje", 77},
    {"finger", 79},
    {"http", 80},
    {"www", 80},
    {"link", 87},
    {"ttylink", 87},
    {"kerberos", 88},
    {"kerberos5", 88},
    {"krb5", 88},
    {"supdup", 95},
    {"reserved", 100},
    {"hostnames", 101},
    {"hostname", 101},
    {"iso-tsap", 102},
    {"tsap", 102},
    {"csnet-ns", 105},
    {"3com-tsmux", 106},
    {"poppassd", 106},
    {"rtelnet", 107},
    {"pop-2", 109},
    {"postoffice", 109},
    {"pop-3", 110},
    {"portmapper", 111},
    {"sunrpc", 111},
    {"authentication", 113},
    {"auth", 113},
    {"tap", 113},
    {"sftp", 115},
    {"uucp-path", 117},
    {"nntp", 119},
    {"readnews", 119},
    {"ntp", 123},
    {"netbios-ns", 137},
    {"netbios-dgm", 138},
    {"netbios-ssn", 139},
    {"imap", 143},
    {"imap2", 143},
    {"snmp", 161},
    {"snmp-trap", 162},
    {"snmptrap", 162},
    {"cmip-man", 163},
    {"cmip-agent", 164},
    {"xdmcp", 177},
    {"nextstep", 178},
    {"bgp", 179},
    {"prospero", 191},
    {"irc", 194},
    {"smux", 199},
    {"at-rtmp", 201},
    {"at-nbp", 202},
    {"at-echo", 204},
    {"at-zis", 206},
    {"qmtp", 209},
    {"wais", 210},
    {"z3950", 210},
    {"ipx", 213},
    {"imap3", 220},
    {"rpc2portmap", 369},
    {"codaauth2", 370},
    {"ulistserv", 372},
    {"https", 443},
    {"snpp", 444},
    {"saft", 487},
    {"npmp-local", 610},
    {"npmp-gui", 611},
    {"hmmp-ind", 612},
    {"exec", 512},
    {"biff", 512},
    {"login", 513},
    {"who", 513},
    {"shell", 514},
    {"syslog", 514},
    {"printer", 515},
    {"talk", 517},
    {"ntalk", 518},
    {"route", 520},
    {"router", 520},
    {"routerd", 520},
    {"timed", 525},
    {"timeserver", 525},
    {"tempo", 526},
    {"newdate", 526},
    {"courier", 530},
    {"rpc", 530},
    {"conference", 531},
    {"chat", 531},
    {"netnews", 532},
    {"netwall", 533},
    {"uucp", 540},
    {"uucpd", 540},
    {"afpovertcp", 548},
    {"remotefs", 556},
    {"klogin", 543},
    {"kshell", 544},
    {"krcmd", 544},
    {"kerberos-adm", 749},
    {"webster", 765},
    {"ingreslock", 1524},
    {"prospero-np", 1525},
    {"datametrics", 1645},
    {"sa-msg-port", 1646},
    {"radius", 1812},
    {"radacct", 1813},
    {"cvspserver", 2401},
    {"venus", 2430},
    {"venus-se", 2431},
    {"codasrv", 2432},
    {"codasrv-se", 2433},
    {"mysql", 3306},
    {"rfe", 5002},
    {"cfengine", 5308},
    {"bbs", 7000},
    {"kerberos4", 750},
    {"kerberos_master", 751},
    {"passwd_server", 752},
    {"krb_prop", 754},
    {"krbupdate", 760},
    {"kpasswd", 761},
    {"kpop", 1109},
    {"knetd", 2053},
    {"zephyr-srv", 2102},
    {"zephyr-clt", 2103},
    {"zephyr-hm", 2104},
    {"eklogin", 2105},
    {"supfilesrv", 871},
    {"supfiledbg", 1127},
    {"rtmp", 1},
    {"nbp", 2},
    {"echo", 4},
    {"zip", 6},
    {"mailq", 174},
    {"ssmtp", 465},
    {"gdomap", 538},
    {"snews", 563},
    {"ssl-ldap", 636},
    {"omirr", 808},
    {"rsync", 873},
    {"simap", 993},
    {"spop3", 995},
    {"socks", 1080},
    {"rmtcfg", 1236},
    {"xtel", 1313},
    {"support", 1529},
    {"cfinger", 2003},
    {"ninstall", 2150},
    {"afbackup", 2988},
    {"icp", 3130},
    {"postgres", 5432},
    {"fax", 4557},
    {"hylafax", 4559},
    {"noclog", 5354},
    {"hostmon", 5355},
    {"ircd", 6667},
    {"webcache", 8080},
    {"tproxy", 8081},
    {"mandelspawn", 9359},
    {"amanda", 10080},
    {"kamanda", 10081},
    {"amandaidx", 10082},
    {"amidxtape", 10083},
    {"isdnlog", 20011},
    {"vboxd", 20012},
    {"binkp", 24554},
    {"asp", 27374},
    {"tfido", 60177},
    {"fido", 60179},
    {"linuxconf", 98},
    {"swat", 901},
}};

// Used when a name has no ":" at all, so "example.com" and "example.com|2" both mean port 80.
constexpr uint16_t kDefaultPort = 80;

// The one mutex behind both lock classes. As a static inside a function it is made on first use,
// in a way that is safe across threads and does not depend on the order in which source files
// initialise their globals.
std::shared_mutex& environmentMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

// What a worker thread finds, and whether the main thread has seen it.
struct HostLookup {
    // Set before the thread starts; afterwards only the worker touches the job until its
    // notification runs.
    std::string host;
    bool found = false;
    std::vector<sockaddr_in> addresses;
    bool done = false; // Main thread only.
};

// The reverse job, with the same hand-over as HostLookup: address goes in before the thread
// starts, found and host come out, and done belongs to the main thread.
struct AddressLookup {
    sockaddr_in address{};
    bool found = false;
    std::string host;
    bool done = false;
};

// Runs on the worker. It reports failure only by leaving found false, and found is true exactly
// when addresses has an entry, so callers may take front() without a further check.
void findAddresses(HostLookup& lookup)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo would list an address once for each type, stream, datagram
    // and raw.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    int status = 0;
    {
        // The block ends the shared lock as soon as the C library is done, so a writer waits for
        // the lookup itself but not for the copying below.
        const VxEnvironmentReadLock lock;
        status = getaddrinfo(lookup.host.c_str(), nullptr, &hints, &results);
    }
    // On failure there is no result list, so nothing has to be freed on this path.
    if (status != 0)
        return;
    // A hosts file that names a host on two lines (as Debian's does for localhost, once for IPv4 and once for IPv6)
    // gives its IPv4 address twice; each address is listed once.
    for (const addrinfo* each = results; each != nullptr; each = each->ai_next) {
        if (each->ai_family != AF_INET || each->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const auto& address = *reinterpret_cast<const sockaddr_in*>(each->ai_addr);
        // Comparing the IP address alone is enough: no service was passed to getaddrinfo, so the
        // entries differ in no port that matters. The order of the resolver is kept, which decides
        // what front() gives later.
        const bool listed = std::ranges::any_of(lookup.addresses, [&](const sockaddr_in& other) {
            return other.sin_addr.s_addr == address.sin_addr.s_addr;
        });
        if (!listed)
            lookup.addresses.push_back(address);
    }
    // The addresses were copied by value, so the list can go before the job is handed on.
    freeaddrinfo(results);
    lookup.found = !lookup.addresses.empty();
}

// Runs on the worker. The lock is held to the end of the function, which covers the whole call to
// the C library.
void findName(AddressLookup& lookup)
{
    std::array<char, NI_MAXHOST> host{};
    const VxEnvironmentReadLock lock;
    // NI_NAMEREQD makes an address without a name fail. Without that flag getnameinfo would
    // succeed and give the dotted address back as if it were a name.
    lookup.found = getnameinfo(reinterpret_cast<const sockaddr*>(&lookup.address), sizeof lookup.address, host.data(),
                               host.size(), nullptr, 0, NI_NAMEREQD) == 0;
    if (lookup.found)
        lookup.host = host.data();
}

// What is to run when a lookup is done. The completions hold values of the main thread, so they stay on it: the worker
// carries only the job and the number of its completion.
template<typename Job>
std::unordered_map<uint64_t, std::function<void(Job&)>>& completions()
{
    // Each job type has its own map, so a host lookup and an address lookup may carry the same
    // number without meeting. There is no lock, hence the rule that only the main thread touches
    // it.
    static std::unordered_map<uint64_t, std::function<void(Job&)>> waiting;
    return waiting;
}

// Runs the completion filed under a number, at most once. An unknown number is ignored.
template<typename Job>
void complete(uint64_t number, Job& job)
{
    auto& waiting = completions<Job>();
    const auto found = waiting.find(number);
    if (found == waiting.end())
        return;
    // Moved out and erased before the call, because a completion may start another lookup, and
    // adding that to the map can rehash it and invalidate the iterator.
    const std::function<void(Job&)> completion = std::move(found->second);
    waiting.erase(found);
    completion(job);
}

// Runs the work on a thread of its own and hands the job back to the main thread. A job that the main thread never
// sees, because the engine closed meanwhile, goes with the last of its holders.
template<typename Job>
bool runOnWorkerThread(std::shared_ptr<Job> job, void (*work)(Job&), std::function<void(Job&)> completion)
{
    // One counter for each job type, unguarded like the map, so this function too may be called on
    // the main thread only.
    static uint64_t lastNumber = 0;
    const uint64_t number = ++lastNumber;
    // Filed before the thread exists, so that the number the worker carries has its entry when
    // complete() looks for it.
    completions<Job>().emplace(number, std::move(completion));
    try {
        // The thread is detached and may outlive the caller, so it captures by value. Its shared
        // pointer keeps the job alive even when a waiting caller has given up.
        std::thread([job, work, number] {
            work(*job);
            VxNotifyPost(VxNotifyQueue::Plain, {[job, number] { complete(number, *job); }});
        }).detach();
        return true;
    } catch (const std::system_error&) {
        // No worker will ever ask for this number, so the entry is dropped here. A false answer
        // therefore means the completion does not run.
        completions<Job>().erase(number);
        return false;
    }
}

// The engine's wait goes on while the job runs; nothing is dispatched to scripts.
template<typename Job>
bool waitFor(const Job& job)
{
    while (!job.done) {
        if (Vxscreen->wait(Vxsockettimeoutinterval, false, true) && Vxquit)
            return false;
    }
    return true;
}

// Gives false for three different cases: the thread did not start, the engine quit during the
// wait, or the lookup found nothing. Callers cannot tell them apart.
template<typename Job>
bool startAndWait(std::shared_ptr<Job> job, void (*work)(Job&))
{
    if (!runOnWorkerThread<Job>(job, work, [](Job& finished) { finished.done = true; }))
        return false;
    // The order matters: found is read only after done was seen, when the worker has finished
    // writing to the job.
    return waitFor(*job) && job->found;
}

bool isDottedAddress(const std::string& host, sockaddr_in& address)
{
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    return inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1;
}

void setResult(const char* text)
{
    VxResultSetToCString(text);
}

// The line break goes in front of each address but the first, so the text has none at its end, and
// an empty list gives an empty text.
std::string joinedAddresses(const std::vector<sockaddr_in>& addresses)
{
    std::string lines;
    for (const sockaddr_in& address : addresses) {
        if (!lines.empty())
            lines += '\n';
        lines += VxSocketsAddressToText(address);
    }
    return lines;
}

} // namespace

// Shared, so several lookups can hold it at once. A thread that holds it must not ask for the
// write lock, since it would be waiting for itself.
VxEnvironmentReadLock::VxEnvironmentReadLock()
{
    environmentMutex().lock_shared();
}

VxEnvironmentReadLock::~VxEnvironmentReadLock()
{
    environmentMutex().unlock_shared();
}

// Blocks until every running lookup has left the C library, which can take as long as the slowest
// name server answer. Code that changes the environment has to hold this while it does so.
VxEnvironmentWriteLock::VxEnvironmentWriteLock()
{
    environmentMutex().lock();
}

VxEnvironmentWriteLock::~VxEnvironmentWriteLock()
{
    environmentMutex().unlock();
}

// The comparison respects case, so "http" gives 80 and "HTTP" nothing. "echo" is listed with 7 and
// later with 4, and gives 7.
std::optional<uint16_t> VxSocketsFindService(std::string_view service)
{
    for (const Service& row : kServices) {
        if (row.name == service)
            return row.port;
    }
    return std::nullopt;
}

std::string_view VxSocketsHostPart(std::string_view text)
{
    // With neither sign present find_first_of gives npos, and substr then returns the whole text.
    // The result is a view into the caller's text and lives no longer than that.
    return text.substr(0, text.find_first_of(":|"));
}

// For "example.com:https|2" the tag goes first, leaving "example.com:https"; the colon at 11 then
// splits it into host "example.com" and service "https", port 443. The host is set even when the
// port is refused.
bool VxSocketsParseName(std::string_view name, std::string& host, uint16_t& port)
{
    // Cut before the colon is searched, so a ":" inside the tag is never taken for the start of a
    // port.
    const std::string_view address = name.substr(0, name.find('|'));
    const size_t colon = address.find(':');
    host = address.substr(0, colon);
    port = kDefaultPort;
    if (colon == std::string_view::npos)
        return true;

    const std::string_view service = address.substr(colon + 1);
    double number = 0;
    if (VxUtilTextSpanToDouble(service, number)) {
        // A port that does not fit is refused, rather than cut to another one.
        const double whole = std::trunc(number);
        // Fractions are dropped first, so 80.9 means port 80, while 70000 is refused. Written as a
        // negated range so that a NaN, which fails both comparisons, is refused as well.
        if (!(whole >= 0 && whole <= UINT16_MAX)) {
            setResult("not a valid port");
            return false;
        }
        port = static_cast<uint16_t>(whole);
        return true;
    }
    if (std::optional<uint16_t> found = VxSocketsFindService(service)) {
        port = *found;
        return true;
    }
    setResult("not a valid port");
    return false;
}

// Once this returns true the completion comes later, never from inside this call, so a caller can
// finish setting up its own state first. VxSocketsOpen needs that: its completion finds the socket
// by serial in the table.
bool VxSocketsLookupHost(std::string host, VxHostLookupCompletion completion)
{
    // A dotted address needs no thread; it is still answered in a later pass, as any lookup is.
    if (sockaddr_in numeric{}; isDottedAddress(host, numeric)) {
        return VxNotifyPost(VxNotifyQueue::Plain,
                            {[completion = std::move(completion), numeric] { completion(true, {numeric}); }});
    }
    auto job = std::make_shared<HostLookup>();
    job->host = std::move(host);
    return runOnWorkerThread<HostLookup>(job, findAddresses, [completion = std::move(completion)](HostLookup& done) {
        completion(done.found, done.addresses);
    });
}

// The vector is replaced on success, with at least one address, and left alone on failure. No
// result text is set here; that is up to the caller.
bool VxSocketsLookupHostAndWait(std::string host, std::vector<sockaddr_in>& addresses)
{
    // A dotted address needs no thread.
    if (sockaddr_in numeric{}; isDottedAddress(host, numeric)) {
        addresses.assign(1, numeric);
        return true;
    }
    auto job = std::make_shared<HostLookup>();
    job->host = std::move(host);
    if (!startAndWait(job, findAddresses))
        return false;
    addresses = job->addresses;
    return true;
}

bool VxSocketsLookupAddressAndWait(const sockaddr_in& address, std::string& host)
{
    auto job = std::make_shared<AddressLookup>();
    job->address = address;
    if (!startAndWait(job, findName))
        return false;
    host = job->host;
    return true;
}

// A refused port leaves its text in the result, whereas a failed lookup sets none here.
// VxSocketsOpen tests for an empty result to supply its own message.
bool VxSocketsResolveNameAndWait(std::string_view name, sockaddr_in& address)
{
    std::string host;
    uint16_t port = 0;
    std::vector<sockaddr_in> found;
    if (!VxSocketsParseName(name, host, port) || !VxSocketsLookupHostAndWait(std::move(host), found))
        return false;
    // front() exists, since a successful lookup has at least one address. The lookup itself
    // carries no port, so the parsed one is put in afterwards, in network byte order.
    address = found.front();
    address.sin_port = htons(port);
    return true;
}

std::string VxSocketsAddressToText(const sockaddr_in& address)
{
    std::array<char, INET_ADDRSTRLEN> text{};
    return inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size()) ? text.data() : "";
}

std::string VxSocketsAddressToName(const sockaddr_in& address)
{
    return VxSocketsAddressToText(address) + ':' + std::to_string(ntohs(address.sin_port));
}

std::string VxSocketsGetHostName()
{
    std::array<char, 257> name{};
    // The last byte is kept back from gethostname and stays zero, so even a name cut to fit ends
    // properly.
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

std::string VxSocketsGetNetworkInterfaces()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return {};
    std::vector<sockaddr_in> addresses;
    for (const ifaddrs* each = interfaces; each != nullptr; each = each->ifa_next) {
        // An interface can be listed without an address, so the null test must come before the
        // family is read. An interface with several IPv4 addresses gives a line for each.
        if (each->ifa_addr != nullptr && each->ifa_addr->sa_family == AF_INET)
            addresses.push_back(*reinterpret_cast<const sockaddr_in*>(each->ifa_addr));
    }
    freeifaddrs(interfaces);
    return joinedAddresses(addresses);
}

// Prefers the first IPv4 address of the default route's interface. When there is no such route, or
// its interface has no IPv4 address, it settles for the first address that is not loopback, and
// gives an empty text when that is missing too.
std::string VxSocketsGetPrimaryIPv4Address()
{
    // The interface of the default route, from the kernel's routing table.
    std::string routed;
    std::ifstream routes("/proc/net/route");
    for (std::string line; routed.empty() && std::getline(routes, line);) {
        std::string interface, destination;
        // A destination of all zeros marks the default route. The heading line fails this test by
        // itself, and the first match ends the loop, whatever the metrics of later routes. If the
        // file cannot be opened, the loop never runs and routed stays empty.
        if (std::istringstream(line) >> interface >> destination && destination == "00000000")
            routed = interface;
    }

    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return {};
    std::string primary, fallback;
    for (const ifaddrs* each = interfaces; each != nullptr && primary.empty(); each = each->ifa_next) {
        if (each->ifa_addr == nullptr || each->ifa_addr->sa_family != AF_INET)
            continue;
        const std::string text = VxSocketsAddressToText(*reinterpret_cast<const sockaddr_in*>(each->ifa_addr));
        // Only a match with the routed interface ends the loop, through primary; a fallback found
        // earlier does not stop the search.
        if (!routed.empty() && routed == each->ifa_name)
            primary = text;
        else if (fallback.empty() && (each->ifa_flags & IFF_LOOPBACK) == 0)
            fallback = text;
    }
    freeifaddrs(interfaces);
    return primary.empty() ? fallback : primary;
}

// Two waits in a row: the host part is first resolved to addresses, then the first of them is
// looked up for its name. A host name is therefore accepted as well as a dotted address.
std::string VxSocketsHostAddressToName(std::string_view text)
{
    std::vector<sockaddr_in> addresses;
    std::string name;
    if (!VxSocketsLookupHostAndWait(std::string(VxSocketsHostPart(text)), addresses) ||
        !VxSocketsLookupAddressAndWait(addresses.front(), name)) {
        setResult("invalid host address");
        return {};
    }
    VxResultSetToEmpty();
    return name;
}

// Works in two ways: without a message it waits and returns the addresses, with one it starts the
// lookup and returns an empty text at once. In the second case the result being empty says only
// that the lookup started.
std::string VxSocketsHostNameToAddress(std::string_view text, VxObject* object, VxNameRef messageOrEmpty)
{
    std::string host(VxSocketsHostPart(text));
    if (messageOrEmpty == nullptr || VxNameIsEmpty(messageOrEmpty)) {
        std::vector<sockaddr_in> addresses;
        if (!VxSocketsLookupHostAndWait(std::move(host), addresses)) {
            setResult("invalid host address");
            return {};
        }
        VxResultSetToEmpty();
        return joinedAddresses(addresses);
    }

    // Everything is captured as an owned copy or a handle, because the lookup ends after this call
    // has returned and text may be gone by then. The found flag is ignored: a failed lookup still
    // sends the message, with an empty list as its second argument.
    auto sent = [target = VxObjectHandle(object), given = VxStringFromNative(text),
                 message = VxRetained(messageOrEmpty)](bool, const std::vector<sockaddr_in>& addresses) {
        VxObject* receiver = target.get();
        // The object may have been deleted while the lookup ran; the handle then gives null and
        // the answer is dropped.
        if (receiver == nullptr || !Vxscreen)
            return;
        VxArgumentList arguments;
        // The text goes back as it was given, port and tag included, so that a script can match
        // the answer to its question.
        arguments.add(VxExecValue(VxRetained(given.get())));
        arguments.add(VxExecValue(VxStringFromNative(joinedAddresses(addresses))));
        Vxscreen->addMessage(*receiver, message, VxSystemGetCurrentTime(), std::move(arguments));
    };
    if (!VxSocketsLookupHost(std::move(host), std::move(sent))) {
        setResult("invalid host address");
        return {};
    }
    VxResultSetToEmpty();
    return {};
}

// The port plays no part in the answer but is still checked, so a name with an unknown service
// gives an empty text even when its host exists.
std::string VxSocketsResolveHostToAddress(std::string_view name)
{
    sockaddr_in address{};
    return VxSocketsResolveNameAndWait(name, address) ? VxSocketsAddressToText(address) : std::string();
}
