// TLS on sockets: the handshake, the check of the peer, and the texts of failures.
//
// No byte moves before the handshake is done and, when asked for, the peer's chain and name are checked. Any failure
// of either closes the socket with "socketError".

#include "engine/core/settings/system.h"
#include "engine/core/util/c_strings.h"
#include "engine/system/files.h"
#include "engine/system/sockets/resolver.h"
#include "engine/system/sockets/socket.h"
#include "engine/system/sockets/socket_support.h"
#include "engine/system/sockets/trusted_certificates.h"
#include "engine/system/system_interface.h"
#include "platform/ssl_library.h"

#include <arpa/inet.h>

namespace {

constexpr int kApplicationVerificationFailure = 50;

} // namespace

VxTrustedCertificates VxSocketsTrustedCertificates()
{
    VxTrustedCertificates trusted;
    if (Vxsslcertificates == nullptr || VxStringIsEmpty(Vxsslcertificates))
        return trusted;
    const std::string lines = VxStringConvertToNative(Vxsslcertificates);
    for (size_t start = 0; start <= lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(start, end - start);
        start = end + 1;
        if (line.empty() && end == lines.size())
            break;

        VxOwnedString resolved;
        if (!VxSystemResolvePath(VxStringFromNative(line), resolved))
            resolved = VxStringFromNative(line);
        VxTrustedCertificates::Entry& entry = trusted.entries.emplace_back();
        entry.shownPath = VxStringConvertToUTF8(resolved);
        if (VxSystemPathExists(resolved, true)) {
            entry.files.push_back(entry.shownPath);
        } else if (VxSystemPathExists(resolved, false)) {
            static_cast<void>(Vxsystem->listFolderEntries(
                resolved, false, VxFolderEntryFields::Kind, [&entry](const VxFolderEntry& each) {
                    const std::string name = VxStringConvertToUTF8(each.name);
                    if (!each.isFolder && name.size() >= 4 &&
                        VxCStringIsEqualCaseless(name.substr(name.size() - 4), ".pem"))
                        entry.files.push_back(entry.shownPath + '/' + name);
                    return true;
                }));
            // A folder without certificates gives nothing to trust, and so fails as a missing entry does.
        }
    }
    return trusted;
}

std::string VxSocket::verifiedHost() const
{
    const std::string given = VxStringConvertToNative(VxNameGetString(m_verifyHost));
    return std::string(VxSocketsHostPart(given.empty() ? nativeName() : given));
}

bool VxSocket::startTls()
{
    VxSslLibrary* library = VxSslLibraryGet();
    if (library == nullptr) {
        m_error = "cannot load SSL library";
        return false;
    }
    VxTlsOptions options;
    options.isServer = (m_tlsFlags & kVxTlsAcceptPending) != 0;
    options.verify = m_verify;
    if (!options.isServer)
        options.serverName = verifiedHost();
    options.trusted = VxSocketsTrustedCertificates();
    std::string error;
    m_tls = library->connect(m_descriptor, options, error);
    if (!m_tls) {
        m_error = error;
        return false;
    }
    return true;
}

VxSocket::Io VxSocket::driveHandshake()
{
    if (!m_tls && !startTls())
        return Io::Failed;
    switch (m_tls->handshake()) {
    case VxTlsConnection::Outcome::WantRead: m_tlsWantsWrite = false; return Io::Again;
    case VxTlsConnection::Outcome::WantWrite: m_tlsWantsWrite = true; return Io::Again;
    case VxTlsConnection::Outcome::Done: break;
    case VxTlsConnection::Outcome::Closed:
    case VxTlsConnection::Outcome::Failed: m_error = tlsErrorText(); return Io::Failed;
    }
    // A server's peer was checked in the handshake: it has no name to match.
    const bool isServer = (m_tlsFlags & kVxTlsAcceptPending) != 0;
    m_tlsFlags &= ~(kVxTlsConnectPending | kVxTlsAcceptPending);
    m_tlsWantsWrite = false;
    if (m_verify && !isServer && !verifyPeer())
        return Io::Failed;
    m_tlsFlags |= kVxTlsEstablished;
    VxSocketsRefreshWatch();
    return Io::Done;
}

// The chain was verified during the handshake; the name is checked here, since only the socket knows it.
bool VxSocket::verifyPeer()
{
    if (!m_tls) {
        m_error = "cannot load SSL library";
        return false;
    }
    const std::string host = verifiedHost();
    const int code = host.empty() ? kApplicationVerificationFailure : m_tls->checkPeer(host);
    if (code == 0)
        return true;
    m_error = m_tls->describeCode(code);
    m_tlsFlags &= ~kVxTlsEstablished;
    return false;
}

std::string VxSocket::tlsErrorText()
{
    if (!m_tls)
        return m_error.value_or("cannot load SSL library");
    std::string text = m_tls->takeErrorText();
    return text.empty() ? "SSL handshake failed" : text;
}
