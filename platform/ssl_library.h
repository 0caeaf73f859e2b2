// The cryptography of the engine: ciphers, RSA and TLS, in a loadable module that links the SSL library, so that only
// a run that asks for them loads it. The module is loaded on first use and stays loaded.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VxCipherRequest {
    bool decrypt = false;
    std::string_view cipher;
    std::string_view data;
    std::string_view secret; // The key, or the password from which key and IV are derived.
    bool isPassword = false;
    std::optional<std::string_view> salt;
    std::optional<std::string_view> iv;
    uint32_t bitCount = 0; // 0 for the cipher's own key length.
};

enum class VxCipherOutcome : uint8_t { Done, UnknownCipher, BadKey, OutOfMemory, Failed };

struct VxRsaRequest {
    bool encrypt = false;
    bool isPublicKey = false;
    std::string_view data;
    std::string_view key; // PEM.
    std::string_view passphrase;
};

// Where trusted certificates come from: the system's store, or the files of each entry that a script named.
struct VxTrustedCertificates {
    struct Entry {
        std::string shownPath;          // For the message of a failure.
        std::vector<std::string> files; // Empty when the entry is neither a file nor a folder.
    };
    std::vector<Entry> entries; // None: the system's store.
};

struct VxTlsOptions {
    bool isServer = false;
    bool verify = false;
    std::string serverName; // Sent to the server, unless it is a numeric address.
    VxTrustedCertificates trusted;
};

// One TLS session over a descriptor that the caller owns.
class VxTlsConnection {
public:
    enum class Outcome : uint8_t { Done, WantRead, WantWrite, Closed, Failed };

    virtual ~VxTlsConnection() = default;

    virtual Outcome handshake() = 0;
    virtual Outcome read(char* buffer, size_t size, size_t& count) = 0;
    virtual Outcome write(const char* data, size_t size, size_t& count) = 0;
    // Whether decrypted bytes wait inside the session.
    virtual bool hasPending() = 0;
    // An X.509 verification code: 0 when the chain verified and the certificate names the host or address.
    virtual int checkPeer(std::string_view host) = 0;
    virtual std::string describeCode(int code) = 0;
    // The text of the last failure, which it forgets: that of the chain's verification, else the library's.
    virtual std::string takeErrorText() = 0;
    virtual void shutdown() = 0;
};

class VxSslLibrary {
public:
    virtual ~VxSslLibrary() = default;

    // The output, or on failure the library's reason when it gave one.
    virtual VxCipherOutcome crypt(const VxCipherRequest& request, std::string& output, std::string& reason) = 0;
    // On failure the error text to show.
    virtual bool rsa(const VxRsaRequest& request, std::string& output, std::string& error) = 0;
    // "name,bits", or the name alone when it makes no cipher, in the library's order.
    virtual std::vector<std::string> cipherNames() = 0;
    // Null, with the error text, when the trusted certificates cannot be loaded.
    virtual std::unique_ptr<VxTlsConnection> connect(int descriptor, const VxTlsOptions& options,
                                                     std::string& error) = 0;
};

using VxSslLibraryFactory = VxSslLibrary*();

// The module, loaded on the first call; null when it, or the SSL library, cannot be loaded.
VxSslLibrary* VxSslLibraryGet();
