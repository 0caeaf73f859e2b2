#include "engine/exec/security/cipher_queries.h"

#include "engine/exec/context.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/system/system.h"

void VxSecurityEvalRandomBytes(VxExecutionContext& context, uint32_t count, VxOwnedData& result)
{
    // TODO(#10): throw 720 when the SSL library cannot be loaded.
    if (VxSRandomData(count, result.out()))
        return context.setTheResultToEmpty();
    VxOwnedError dropped;
    static_cast<void>(VxErrorCatch(dropped.out()));
    result = VxRetained(kVxEmptyData);
    context.setTheResultToCString("error: could not get random bytes");
}

void VxSecurityEvalCipherNames(VxExecutionContext& context, VxOwnedString& result)
{
    // TODO(#10): list the ciphers of the SSL library.
    result = VxRetained(kVxEmptyString);
    context.setTheResultToCString("ssl library not found");
}

void VxSecurityEvalEncrypt(VxExecutionContext& context, VxStringRef, VxOwnedString&)
{
    context.setError();
}
