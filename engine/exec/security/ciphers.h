// Encrypting and decrypting. The outcome goes into "it", and the reason for a failure into the result.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

enum class VxCipherDirection : uint8_t { Encrypt, Decrypt };

struct VxBlockCipherOptions {
    VxOwnedName cipher;
    VxOwnedString secret;
    bool isPassword = false; // From which the key is derived.
    VxOwnedString salt;      // These two are null when they were not written.
    VxOwnedString iv;
    uint32_t bitCount = 0; // As the script gave it; 0 is the cipher's own.
};

void VxSecurityExecBlockCipher(VxExecutionContext& context, VxCipherDirection direction, VxStringRef data,
                               const VxBlockCipherOptions& options);
void VxSecurityExecRsa(VxExecutionContext& context, VxCipherDirection direction, VxStringRef data, bool isPublicKey,
                       VxStringRef key, VxStringRef passphrase);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxSecurityExecBlockCipher, "Security.BlockCipher");
VX_EXEC_METHOD(VxSecurityExecRsa, "Security.Rsa");
