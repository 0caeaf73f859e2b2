// TLS sessions over the caller's descriptors, in the library's default context, so that the system's settings (the
// lowest protocol, the trusted roots) hold.

#include "platform/linux/ssl/ssl_module.h"

#include <arpa/inet.h>
#include <array>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

constexpr int kVerifyDepth = 9;
constexpr int kApplicationVerificationFailure = 50;

int connectionIndex()
{
    // Registered once for the process. The slot holds the connection that owns a session, which is
    // how the static verify callback finds its object.
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

bool isNumericAddress(const std::string& host)
{
    // Sixteen bytes hold an IPv6 address, the longer of the two forms tried.
    std::array<unsigned char, 16> address{};
    return inet_pton(AF_INET, host.c_str(), address.data()) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address.data()) == 1;
}

std::string nameText(X509_NAME* name)
{
    std::array<char, 256> text{};
    if (name == nullptr || X509_NAME_oneline(name, text.data(), text.size()) == nullptr)
        return {};
    return text.data();
}

std::string describeQueue()
{
    // The earliest error is taken before the queue is cleared; later ones are dropped.
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    if (error == 0)
        return {};
    std::array<char, 256> text{};
    ERR_error_string_n(error, text.data(), text.size() - 1);
    return text.data();
}

SSL_CTX* newContext(const SSL_METHOD* method)
{
    SSL_CTX* context = SSL_CTX_new(method);
    if (context != nullptr) {
        // A peer that closes without a goodbye ends the stream, as it always did.
        SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
        SSL_CTX_set_verify_depth(context, kVerifyDepth);
    }
    return context;
}

std::string describeTrust(const VxTrustedCertificates& trusted)
{
    // Paths end in a newline and files are led by a tab, so an entry shown as /a with the file
    // /a/x.pem gives "/a\n\t/a/x.pem\n". Order counts: the same entries rearranged make another
    // key.
    std::string key;
    for (const VxTrustedCertificates::Entry& entry : trusted.entries) {
        key += entry.shownPath + '\n';
        for (const std::string& file : entry.files)
            key += '\t' + file + '\n';
    }
    return key;
}

// One client context for each way of trusting, kept while that stays the same; sessions hold their own reference.
SSL_CTX* clientContext(const VxTrustedCertificates& trusted, std::string& error)
{
    static SSL_CTX* cached = nullptr;
    static std::string cachedTrust;
    const std::string trust = describeTrust(trusted);
    if (cached != nullptr && trust == cachedTrust)
        return cached;

    SSL_CTX* context = newContext(TLS_client_method());
    if (context == nullptr) {
        error = describeQueue();
        return nullptr;
    }
    // The system's roots are loaded only when no entry is given; otherwise the listed files alone
    // are trusted.
    if (trusted.entries.empty()) {
        if (SSL_CTX_set_default_verify_paths(context) != 1)
            error = "Error loading default CAs";
    }
    for (const VxTrustedCertificates::Entry& entry : trusted.entries) {
        // An entry without files counts as a failure, and after the first file that fails the rest
        // are not tried.
        bool loaded = !entry.files.empty();
        for (const std::string& file : entry.files)
            loaded = loaded && SSL_CTX_load_verify_locations(context, file.c_str(), nullptr) == 1;
        if (!loaded) {
            error = "Error loading CA file and/or directory " + entry.shownPath;
            break;
        }
    }
    ERR_clear_error();
    // Failure is judged by the text alone, so the caller must pass `error` in empty. The cached
    // context is replaced only past this point, and a failed load leaves it in use.
    if (!error.empty()) {
        SSL_CTX_free(context);
        return nullptr;
    }
    if (cached != nullptr)
        SSL_CTX_free(cached);
    cached = context;
    cachedTrust = trust;
    return cached;
}

SSL_CTX* serverContext(std::string& error)
{
    // No certificate of the engine's own is loaded: there is none to present.
    static SSL_CTX* const context = newContext(TLS_server_method());
    if (context == nullptr)
        error = describeQueue();
    return context;
}

class VxOpenSslConnection final : public VxTlsConnection {
public:
    // Takes over the session, which the destructor frees. The session keeps this object's address,
    // hence no copying.
    VxOpenSslConnection(SSL* session, bool isServer) : m_session(session), m_isServer(isServer)
    {
        SSL_set_ex_data(m_session, connectionIndex(), this);
    }
    ~VxOpenSslConnection() override { SSL_free(m_session); }
    VxOpenSslConnection(const VxOpenSslConnection&) = delete;
    VxOpenSslConnection& operator=(const VxOpenSslConnection&) = delete;

    Outcome handshake() override
    {
        // SSL_get_error looks at the thread's error queue as well as the result, so a stale error
        // left there would make a mere wait for the descriptor look like a failure. Reads and
        // writes clear it for the same reason.
        ERR_clear_error();
        const int result = m_isServer ? SSL_accept(m_session) : SSL_connect(m_session);
        return result == 1 ? Outcome::Done : failure(result);
    }

    Outcome read(char* buffer, size_t size, size_t& count) override
    {
        ERR_clear_error();
        const int result = SSL_read_ex(m_session, buffer, size, &count);
        return result == 1 ? Outcome::Done : failure(result);
    }

    Outcome write(const char* data, size_t size, size_t& count) override
    {
        // After WantRead or WantWrite the call must be repeated with the same buffer and size,
        // since newContext sets no mode that lets them change.
        ERR_clear_error();
        const int result = SSL_write_ex(m_session, data, size, &count);
        return result == 1 ? Outcome::Done : failure(result);
    }

    // Counts bytes already decrypted and held in the session; polling the descriptor would not
    // show them.
    bool hasPending() override { return SSL_pending(m_session) > 0; }

    int checkPeer(std::string_view host) override
    {
        // This call gives a reference of our own, which is freed below once the name is checked.
        X509* certificate = SSL_get1_peer_certificate(m_session);
        if (certificate == nullptr)
            return kApplicationVerificationFailure;
        const std::string name(host);
        const bool matches = isNumericAddress(name)
                                 ? X509_check_ip_asc(certificate, name.c_str(), 0) == 1
                                 : X509_check_host(certificate, name.data(), name.size(), 0, nullptr) == 1;
        X509_free(certificate);
        ERR_clear_error();
        if (!matches)
            return kApplicationVerificationFailure;
        // Reached only when the name matches, so a wrong name hides any fault of the chain. Zero
        // means that the chain was accepted.
        return static_cast<int>(SSL_get_verify_result(m_session));
    }

    std::string describeCode(int code) override { return X509_verify_cert_error_string(code); }

    std::string takeErrorText() override
    {
        // The verify text goes first, as it names the certificate, while the failed handshake that
        // follows leaves only a general error. Both are emptied, so each text is given out once.
        std::string text = !m_verifyText.empty() ? std::move(m_verifyText) : std::move(m_failureText);
        m_verifyText.clear();
        m_failureText.clear();
        return text.empty() ? describeQueue() : text;
    }

    void shutdown() override
    {
        ERR_clear_error();
        // Sends our goodbye without waiting for the peer's; the result is not needed.
        SSL_shutdown(m_session);
        ERR_clear_error();
    }

    static int verify(int passed, X509_STORE_CTX* store)
    {
        if (passed == 1)
            return passed;
        // The library passes no argument of ours to this callback: the store leads to the session,
        // and the session to the connection.
        auto* session = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto* connection =
            session ? static_cast<VxOpenSslConnection*>(SSL_get_ex_data(session, connectionIndex())) : nullptr;
        if (connection != nullptr) {
            X509* certificate = X509_STORE_CTX_get_current_cert(store);
            const int error = X509_STORE_CTX_get_error(store);
            connection->m_verifyText =
                "-Error with certificate at depth: " + std::to_string(X509_STORE_CTX_get_error_depth(store)) +
                "\n  issuer   = " + nameText(certificate ? X509_get_issuer_name(certificate) : nullptr) +
                "\n  subject  = " + nameText(certificate ? X509_get_subject_name(certificate) : nullptr) + "\n  err " +
                std::to_string(error) + ":" + X509_verify_cert_error_string(error) + "\n";
        }
        // Refusing here ends the handshake at the first bad certificate.
        return 0;
    }

private:
    Outcome failure(int result)
    {
        switch (SSL_get_error(m_session, result)) {
        case SSL_ERROR_WANT_READ: return Outcome::WantRead;
        case SSL_ERROR_WANT_WRITE: return Outcome::WantWrite;
        case SSL_ERROR_ZERO_RETURN: return Outcome::Closed;
        // Saved at once, because the next operation clears the queue.
        default: m_failureText = describeQueue(); return Outcome::Failed;
        }
    }

    SSL* m_session;
    bool m_isServer;
    std::string m_verifyText;
    std::string m_failureText;
};

} // namespace

std::unique_ptr<VxTlsConnection> VxSslConnect(int descriptor, const VxTlsOptions& options, std::string& error)
{
    SSL_CTX* context = options.isServer ? serverContext(error) : clientContext(options.trusted, error);
    if (context == nullptr)
        return nullptr;
    SSL* session = SSL_new(context);
    if (session == nullptr || SSL_set_fd(session, descriptor) != 1) {
        // SSL_free accepts null, so both failures share this path. The descriptor stays open, as
        // SSL_set_fd leaves it to the caller.
        SSL_free(session);
        error = describeQueue();
        return nullptr;
    }
    auto connection = std::make_unique<VxOpenSslConnection>(session, options.isServer);
    if (options.isServer) {
        SSL_set_accept_state(session);
        // Verification is set on the session, not on the context, which other connections share. A
        // server that verifies also turns away clients that show no certificate.
        if (options.verify)
            SSL_set_verify(session, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, VxOpenSslConnection::verify);
    } else {
        SSL_set_connect_state(session);
        // Without verification the handshake goes on whatever the chain, but its result is still
        // recorded for checkPeer.
        SSL_set_verify(session, options.verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE,
                       options.verify ? VxOpenSslConnection::verify : nullptr);
        // The server name extension carries host names only, never numeric addresses.
        if (!options.serverName.empty() && !isNumericAddress(options.serverName))
            SSL_set_tlsext_host_name(session, options.serverName.c_str());
    }
    ERR_clear_error();
    return connection;
}
