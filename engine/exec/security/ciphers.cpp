/*
 * Runs block ciphers and RSA for scripts through the SSL library. Both operations empty the
 * result, look for the library, turn their arguments into native strings, fill in a request and
 * hand it over. Output goes into "it" by way of giveOutput. A failure leaves "it" alone and either
 * puts its reason into the result or, where there is no text to give, raises an error.
 */
#include "engine/exec/security/ciphers.h"

#include "engine/core/exec_errors.h"
#include "engine/exec/context.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/ssl_library.h"

namespace {

// Beyond the largest key that a cipher takes.
constexpr uint32_t kMostKeyBits = 2048;

// Keeps null apart from empty: null gives no value, while an empty text gives an empty string that
// counts as written.
std::optional<std::string> nativeOrNone(VxStringRef text)
{
    if (text == nullptr)
        return std::nullopt;
    return VxStringConvertToNative(text);
}

void giveOutput(VxExecutionContext& context, const std::string& output)
{
    // The output is wrapped as a native string, byte for byte, since encrypted data need not be
    // readable text.
    context.setItToValue(VxValueOf(VxStringFromNative(output).get()));
    context.setTheResultToEmpty();
}

} // namespace

void VxSecurityExecBlockCipher(VxExecutionContext& context, VxCipherDirection direction, VxStringRef data,
                               const VxBlockCipherOptions& options)
{
    // Done before anything can fail, so that each failure below only has to write its own reason.
    context.setTheResultToEmpty();
    VxSslLibrary* library = VxSslLibraryGet();
    if (library == nullptr) {
        context.setTheResultToCString("ssl library not found");
        return;
    }
    // No cipher takes so long a key; this fails with no text of its own, so it is thrown.
    if (options.bitCount > kMostKeyBits)
        return context.setError();

    // These are locals declared ahead of the request, so they outlive the call to the library
    // whether the request copies them or only refers to them. Passing temporaries instead would
    // not be sure to work.
    const std::string cipher = VxStringConvertToNative(VxNameGetString(options.cipher));
    const std::string bytes = VxStringConvertToNative(data);
    const std::string secret = VxStringConvertToNative(options.secret);
    const std::optional<std::string> salt = nativeOrNone(options.salt);
    const std::optional<std::string> iv = nativeOrNone(options.iv);
    VxCipherRequest request;
    request.decrypt = direction == VxCipherDirection::Decrypt;
    request.cipher = cipher;
    request.data = bytes;
    request.secret = secret;
    request.isPassword = options.isPassword;
    // Assigned only when written, so the request keeps its own default for a salt or a vector that
    // the script left out.
    if (salt)
        request.salt = *salt;
    if (iv)
        request.iv = *iv;
    // At most 2048 by now, as 2049 and above has already failed. A 0 is passed on as it is.
    request.bitCount = options.bitCount;

    std::string output, reason;
    // Only Done touches "it". A wrong cipher name or key leaves a text in the result and lets the
    // script go on, while running out of memory is thrown.
    switch (library->crypt(request, output, reason)) {
    case VxCipherOutcome::Done: return giveOutput(context, output);
    case VxCipherOutcome::UnknownCipher: return context.setTheResultToCString("invalid cipher name");
    case VxCipherOutcome::BadKey: return context.setTheResultToCString("invalid keystring for specified keysize");
    case VxCipherOutcome::OutOfMemory: return context.throwError(VxExecErrors::OutOfMemory);
    case VxCipherOutcome::Failed:
        // Without the library's reason the failure has no text to leave, so it is thrown.
        if (reason.empty())
            return context.setError();
        // Reached only with a reason in hand, so the brackets are never left without one.
        context.setTheResultToValue(VxStringFormatted(" (SSL error: %s)", reason.c_str()));
        return;
    }
}

void VxSecurityExecRsa(VxExecutionContext& context, VxCipherDirection direction, VxStringRef data, bool isPublicKey,
                       VxStringRef key, VxStringRef passphrase)
{
    context.setTheResultToEmpty();
    VxSslLibrary* library = VxSslLibraryGet();
    if (library == nullptr) {
        context.setTheResultToCString("error: ssl library initialization failed");
        return;
    }
    const std::string bytes = VxStringConvertToNative(data);
    const std::string pem = VxStringConvertToNative(key);
    // A null passphrase becomes an empty string, so unlike the salt above, one that was left out
    // looks the same to the library as an empty one.
    const std::string phrase = passphrase ? VxStringConvertToNative(passphrase) : std::string();
    VxRsaRequest request;
    // The flag here is for encrypting, where the block cipher's request has one for decrypting;
    // mind the sense when copying code between the two.
    request.encrypt = direction == VxCipherDirection::Encrypt;
    request.isPublicKey = isPublicKey;
    request.data = bytes;
    request.key = pem;
    request.passphrase = phrase;
    std::string output, error;
    // A failure without a text is taken as being out of memory and thrown. One with a text puts it
    // into the result, and the script goes on.
    if (library->rsa(request, output, error))
        giveOutput(context, output);
    else if (error.empty())
        context.throwError(VxExecErrors::OutOfMemory);
    else
        context.setTheResultToValue(VxStringFromNative(error));
}
