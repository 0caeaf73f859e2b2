/*
 * Answers script functions for random bytes and for the names of the ciphers, and refuses the one
 * for scrambling text. The first two ask for the SSL library before anything else, and on failure
 * give back an empty value. The reason goes into the result or is thrown, depending on the case,
 * and success empties the result. The table at the end ties each function to its id and, for those
 * that take arguments, to its error codes.
 */
#include "engine/exec/security/cipher_queries.h"

#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/system/system.h"
#include "platform/ssl_library.h"

namespace VxExecErrors {
constexpr VxExecError NoSslLibrary{720};
} // namespace VxExecErrors

void VxSecurityEvalRandomBytes(VxExecutionContext& context, uint32_t count, VxOwnedData& result)
{
    if (VxSslLibraryGet() == nullptr) {
        result = VxRetained(kVxEmptyData);
        return context.throwError(VxExecErrors::NoSslLibrary);
    }
    // Success has to empty the result, or a text from an earlier command would look like a failure
    // of this one.
    if (VxSRandomData(count, result.out()))
        return context.setTheResultToEmpty();
    // The failed call may leave an error pending. It is caught and dropped here, so that the
    // script sees only the text in the result and goes on running.
    VxOwnedError dropped;
    static_cast<void>(VxErrorCatch(dropped.out()));
    result = VxRetained(kVxEmptyData);
    context.setTheResultToCString("error: could not get random bytes");
}

void VxSecurityEvalCipherNames(VxExecutionContext& context, VxOwnedString& result)
{
    // Set first, so the early return below leaves an empty string and not an unset one.
    result = VxRetained(kVxEmptyString);
    VxSslLibrary* library = VxSslLibraryGet();
    if (library == nullptr)
        return context.setTheResultToCString("ssl library not found");
    std::string lines;
    for (const std::string& cipher : library->cipherNames()) {
        // The newline goes before each name but the first, so the list has no empty line at its
        // end.
        if (!lines.empty())
            lines += '\n';
        lines += cipher;
    }
    result = VxStringFromNative(lines);
    context.setTheResultToEmpty();
}

void VxSecurityEvalEncrypt(VxExecutionContext& context, VxStringRef, VxOwnedString&)
{
    context.setError();
}

namespace VxParseErrors {
constexpr VxParseError ScrambleTextArguments{96};
constexpr VxParseError RandomBytesArguments{497};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ScrambleTextOperand{180};
constexpr VxExecError RandomBytesOperand{717};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxSecurityEvalCipherNames>(VxFunctionId::CipherNames),
    function<VxSecurityEvalEncrypt>(VxFunctionId::Encrypt, VxParseErrors::ScrambleTextArguments,
                                    VxExecErrors::ScrambleTextOperand),
    function<VxSecurityEvalRandomBytes>(VxFunctionId::RandomBytes, VxParseErrors::RandomBytesArguments,
                                        VxExecErrors::RandomBytesOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(CipherQueries, kFunctionRows);
