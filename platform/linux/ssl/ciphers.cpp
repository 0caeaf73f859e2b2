// Block and stream ciphers with a raw key, or with a key and IV derived from a password as the SSL library's
// command-line tool does (one round of MD5, the "Salted__" header), and RSA with PKCS #1 v1.5 padding.

#include "platform/linux/ssl/ssl_module.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <optional>

namespace {

constexpr std::string_view kSaltHeader = "Salted__";
constexpr size_t kSaltLength = 8;
constexpr size_t kIvLength = 16;
constexpr size_t kLongestRawKey = 256;
constexpr size_t kLongestDerivedKey = 64;
// The least that PKCS #1 v1.5 padding adds when encrypting: a 256-byte key leaves room for at most
// 245 bytes of message.
constexpr size_t kRsaPaddingLength = 11;

// One deleter with an overload for each OpenSSL type, so Owned frees an object with the function
// that belongs to it.
struct Free {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
    void operator()(BIO* bio) const { BIO_free(bio); }
};

template<typename Object>
using Owned = std::unique_ptr<Object, Free>;

OSSL_LIB_CTX* cipherLibrary()
{
    // A library context of its own, so that loading the legacy provider does not change which
    // algorithms the rest of the process gets. It is made once, on first use, and kept until the
    // process ends.
    static OSSL_LIB_CTX* const library = [] {
        OSSL_LIB_CTX* made = OSSL_LIB_CTX_new();
        if (made != nullptr) {
            OSSL_PROVIDER_load(made, "default");
            // Ciphers that OpenSSL 3 moved out of the default provider come from here. If it
            // cannot be loaded, the result is not an error here; fetching those ciphers fails
            // later.
            OSSL_PROVIDER_load(made, "legacy");
        }
        return made;
    }();
    return library;
}

auto bytes(std::string_view text)
{
    // The result is not terminated, so the length has to be passed along with it.
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::string withReason(std::string text)
{
    // Taking the reason also empties OpenSSL's error queue, so it can be reported once.
    const std::string reason = VxSslTakeReason();
    if (!reason.empty())
        text += " (SSL error: " + reason + ")";
    return text;
}

VxCipherOutcome failedFor(std::string& reason)
{
    reason = VxSslTakeReason();
    return VxCipherOutcome::Failed;
}

// Starts out as zeros. A salt or IV shorter than its array therefore ends in zeros, and never in
// leftover memory.
struct KeyMaterial {
    std::array<unsigned char, kLongestRawKey> key{};
    std::array<unsigned char, kIvLength> iv{};
    std::array<unsigned char, kSaltLength> salt{};
};

// A password gives the key and the IV with a salt: the one given, else the one stored before encrypted data (which
// then leaves the input), else a new one for encrypting. Nothing when that worked.
std::optional<VxCipherOutcome> deriveFromPassword(const VxCipherRequest& request, const EVP_CIPHER* cipher,
                                                  size_t keyLength, std::string_view& input, KeyMaterial& material,
                                                  std::string& reason)
{
    if (keyLength > kLongestDerivedKey) {
        reason = "key too long for a password";
        return VxCipherOutcome::Failed;
    }
    // The header is the 8-byte marker and 8 bytes of salt, so input shorter than 16 bytes cannot
    // have one. It is looked for only when decrypting.
    const bool hasHeader =
        request.decrypt && input.size() >= kSaltHeader.size() + kSaltLength && input.starts_with(kSaltHeader);
    std::string_view givenSalt = request.salt.value_or("");
    if (!givenSalt.empty()) {
        // Longer salts are cut to 8 bytes. Shorter ones keep the zeros behind them: "abc" gives
        // three bytes and five zeros.
        givenSalt = givenSalt.substr(0, kSaltLength);
        std::copy(givenSalt.begin(), givenSalt.end(), material.salt.begin());
    } else if (hasHeader) {
        const std::string_view stored = input.substr(kSaltHeader.size(), kSaltLength);
        std::copy(stored.begin(), stored.end(), material.salt.begin());
    } else if (request.decrypt && !request.salt) {
        // Nothing says what the salt was: a guess would give garbage for a result.
        reason = "no salt";
        return VxCipherOutcome::Failed;
    } else if (!request.salt && RAND_bytes(material.salt.data(), material.salt.size()) != 1) {
        return failedFor(reason);
    }
    // Removed even when the caller's salt was used, since the header is not encrypted data and
    // would spoil the result.
    if (hasHeader)
        input.remove_prefix(kSaltHeader.size() + kSaltLength);
    // Fills the key and the IV in one go. The IV may still be replaced by the caller's own in
    // VxSslCrypt.
    if (EVP_BytesToKey(cipher, EVP_md5(), material.salt.data(), bytes(request.secret),
                       static_cast<int>(request.secret.size()), 1, material.key.data(), material.iv.data()) == 0)
        return failedFor(reason);
    return std::nullopt;
}

// Runs the set-up cipher over the input into the output, after the salt's header when there is one.
VxCipherOutcome cryptInto(EVP_CIPHER_CTX* context, std::string_view input,
                          const std::optional<std::array<unsigned char, kSaltLength>>& salt, std::string& output,
                          std::string& reason)
{
    const int blockSize = EVP_CIPHER_CTX_get_block_size(context);
    try {
        // Room for the 16-byte header, the input and one block of padding. For 100 bytes and a
        // 16-byte block that is 134, while header and padded data take 128. Running out of memory
        // has an outcome of its own, so it is caught here.
        output.assign(input.size() + static_cast<size_t>(std::max(blockSize, 1)) + 18, '\0');
    } catch (const std::bad_alloc&) {
        return VxCipherOutcome::OutOfMemory;
    }
    size_t length = 0;
    if (salt) {
        std::memcpy(output.data(), kSaltHeader.data(), kSaltHeader.size());
        std::memcpy(output.data() + kSaltHeader.size(), salt->data(), salt->size());
        length = kSaltHeader.size() + salt->size();
    }
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    // Empty input skips the update but still goes through the final step, which writes a whole
    // block when a padded cipher encrypts.
    if (!input.empty()) {
        if (EVP_CipherUpdate(context, out + length, &written, bytes(input), static_cast<int>(input.size())) != 1)
            return failedFor(reason);
        length += static_cast<size_t>(written);
    }
    // Writes the last block after what the update gave. When decrypting with padding, this is
    // where a wrong key or damaged data usually shows.
    if (EVP_CipherFinal_ex(context, out + length, &written) != 1)
        return failedFor(reason);
    // The buffer was sized for the worst case; this cuts it to what was written, header included.
    output.resize(length + static_cast<size_t>(written));
    return VxCipherOutcome::Done;
}

} // namespace

std::string VxSslTakeReason()
{
    // Takes the oldest error, which is usually nearest the cause, and drops the rest so that a
    // later call does not report them as its own.
    const unsigned long error = ERR_get_error();
    ERR_clear_error();
    const char* reason = error != 0 ? ERR_reason_error_string(error) : nullptr;
    return reason != nullptr ? reason : "";
}

// The caller owns the result and frees it with EVP_CIPHER_free. Null means that neither the
// providers nor the table of names led to a cipher.
EVP_CIPHER* VxSslFetchCipher(std::string_view name)
{
    // The view may lack the terminator that OpenSSL needs.
    const std::string terminated(name);
    if (terminated.empty() || cipherLibrary() == nullptr)
        return nullptr;
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(cipherLibrary(), terminated.c_str(), nullptr);
    if (cipher == nullptr) {
        // Older aliases are known only to the table of names.
        if (const EVP_CIPHER* known = EVP_get_cipherbyname(terminated.c_str()))
            cipher = EVP_CIPHER_fetch(cipherLibrary(), OBJ_nid2sn(EVP_CIPHER_get_nid(known)), nullptr);
    }
    // A first fetch that failed leaves errors behind even if the alias then worked. Without this
    // they would turn up as the reason for some later failure.
    ERR_clear_error();
    return cipher;
}

VxCipherOutcome VxSslCrypt(const VxCipherRequest& request, std::string& output, std::string& reason)
{
    ERR_clear_error();
    const Owned<EVP_CIPHER> cipher(VxSslFetchCipher(request.cipher));
    if (!cipher)
        return VxCipherOutcome::UnknownCipher;
    const Owned<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new());
    const int encrypt = request.decrypt ? 0 : 1;
    // Sets the cipher and direction without a key, because the key length has to be settled before
    // a key is loaded.
    if (!context || EVP_CipherInit_ex(context.get(), cipher.get(), nullptr, nullptr, nullptr, encrypt) != 1)
        return failedFor(reason);
    if (request.bitCount != 0 &&
        EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(request.bitCount / 8)) != 1)
        return failedFor(reason);
    // Read back from the context, so it holds either the requested length or the cipher's own: 128
    // bits give 16 bytes.
    const size_t keyLength = static_cast<size_t>(std::max(EVP_CIPHER_CTX_get_key_length(context.get()), 0));

    KeyMaterial material;
    std::string_view input = request.data;
    if (!request.isPassword) {
        // A raw key must have exactly the cipher's length. It is neither padded nor cut, so a
        // wrong size is reported and not silently changed.
        if (request.secret.size() != keyLength || keyLength > material.key.size())
            return VxCipherOutcome::BadKey;
        std::copy(request.secret.begin(), request.secret.end(), material.key.begin());
    } else if (const std::optional<VxCipherOutcome> outcome =
                   deriveFromPassword(request, cipher.get(), keyLength, input, material, reason)) {
        return *outcome;
    }
    if (request.iv && !request.iv->empty()) {
        // Clears an IV derived from the password first; otherwise a given IV of 4 bytes would be
        // followed by 12 derived ones instead of zeros.
        material.iv.fill(0);
        const std::string_view given = request.iv->substr(0, kIvLength);
        std::copy(given.begin(), given.end(), material.iv.begin());
    }
    // The null cipher keeps the one set above together with its key length, and adds the key and
    // IV.
    if (EVP_CipherInit_ex(context.get(), nullptr, nullptr, material.key.data(), material.iv.data(), encrypt) != 1)
        return failedFor(reason);
    // Text encrypted with a password begins with the salt, as the command line tool writes it.
    const bool withSalt = request.isPassword && !request.decrypt;
    return cryptInto(context.get(), input, withSalt ? std::optional(material.salt) : std::nullopt, output, reason);
}

bool VxSslRsa(const VxRsaRequest& request, std::string& output, std::string& error)
{
    ERR_clear_error();
    const Owned<BIO> bio(BIO_new_mem_buf(request.key.data(), static_cast<int>(request.key.size())));
    // A copy that is terminated and can be passed as non-const. With no callback, OpenSSL reads
    // this last argument as the passphrase; a null there could make it ask on the terminal.
    std::string passphrase(request.passphrase);
    const Owned<EVP_PKEY> key(!bio ? nullptr
                              : request.isPublicKey
                                  ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, passphrase.data())
                                  : PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, passphrase.data()));
    if (!key) {
        error = withReason("error: invalid key");
        return false;
    }
    // The PEM readers accept other key types as well, and the size checks and padding below make
    // sense for RSA alone.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
        error = withReason("error: not an RSA key");
        return false;
    }
    const size_t size = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    if (request.encrypt && request.data.size() + kRsaPaddingLength > size) {
        error = "error: message too large";
        return false;
    }
    // RSA output is as long as the key's modulus, so encrypted data of another length cannot
    // belong to this key.
    if (!request.encrypt && request.data.size() != size) {
        error = "error: invalid message size";
        return false;
    }

    const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context)
        return false;
    // Encrypting with the private key is signing the bytes as they are, and decrypting with the public key
    // recovering them from such a signature.
    const bool isPrivate = !request.isPublicKey;
    // The operation started here must be the one run below: the same two flags choose among sign,
    // encrypt, decrypt and recover in both places.
    int ready = 0;
    if (request.encrypt)
        ready = isPrivate ? EVP_PKEY_sign_init(context.get()) : EVP_PKEY_encrypt_init(context.get());
    else
        ready = isPrivate ? EVP_PKEY_decrypt_init(context.get()) : EVP_PKEY_verify_recover_init(context.get());
    output.assign(size, '\0');
    // Goes in as the room in the output and comes back as the bytes written. A decrypted message
    // is shorter than the key, hence the resize at the end.
    size_t length = output.size();
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const unsigned char* in = bytes(request.data);
    const size_t inLength = request.data.size();
    int done = 0;
    // The padding can be set only after the operation is initialised. If either step fails, done
    // stays 0 and the shared error path below reports it.
    if (ready == 1 && EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) == 1) {
        if (request.encrypt)
            done = isPrivate ? EVP_PKEY_sign(context.get(), out, &length, in, inLength)
                             : EVP_PKEY_encrypt(context.get(), out, &length, in, inLength);
        else
            done = isPrivate ? EVP_PKEY_decrypt(context.get(), out, &length, in, inLength)
                             : EVP_PKEY_verify_recover(context.get(), out, &length, in, inLength);
    }
    if (done != 1) {
        error = withReason("error: SSL operation failed");
        return false;
    }
    output.resize(length);
    return true;
}

std::vector<std::string> VxSslCipherNames()
{
    // Fills OpenSSL's table of names, which the walk below reads.
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS, nullptr);
    std::vector<std::string> names;
    // The callback is a plain C function pointer, so the lambda captures nothing and reaches the
    // list through the last argument.
    OBJ_NAME_do_all_sorted(
        OBJ_NAME_TYPE_CIPHER_METH,
        [](const OBJ_NAME* name, void* list) {
            // Keeps the names that begin with a lower-case letter, so "aes-256-cbc" is listed and
            // "AES-256-CBC" is not.
            if (name->name == nullptr || name->name[0] < 'a' || name->name[0] > 'z')
                return;
            std::string entry = name->name;
            if (EVP_CIPHER* cipher = VxSslFetchCipher(entry)) {
                // A 32-byte key gives "aes-256-cbc,256". A name that cannot be fetched is still
                // listed, without the comma and the number.
                entry += ',' + std::to_string(EVP_CIPHER_get_key_length(cipher) * 8);
                EVP_CIPHER_free(cipher);
            }
            static_cast<std::vector<std::string>*>(list)->push_back(std::move(entry));
        },
        &names);
    return names;
}
