// The functions that belong with encryption: random bytes, the names of the ciphers, and the hook for scrambling text.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

// The first two set the result when they have nothing to give.
void VxSecurityEvalRandomBytes(VxExecutionContext& context, uint32_t count, VxOwnedData& result);
void VxSecurityEvalCipherNames(VxExecutionContext& context, VxOwnedString& result);
// Always fails: this engine has no scrambler.
void VxSecurityEvalEncrypt(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxSecurityEvalCipherNames, "Security.CipherNames");
VX_EXEC_METHOD(VxSecurityEvalEncrypt, "Security.Encrypt");
VX_EXEC_METHOD(VxSecurityEvalRandomBytes, "Security.RandomBytes");
