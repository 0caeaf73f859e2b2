/*
 * Makes UUIDs for scripts and hands them back as text, either random or derived from a namespace
 * UUID and a name. The two derived kinds share one helper and differ only in the generator passed
 * to it. On failure an error is thrown in the context and the output string is left as it was.
 */
#include "engine/exec/engine/uuids.h"

#include "engine/exec/context.h"
#include "engine/system/uuid.h"
#include "foundation/string.h"

namespace VxExecErrors {
constexpr VxExecError UuidBadNamespace{787};
constexpr VxExecError UuidNoRandomness{789};
} // namespace VxExecErrors

namespace {

void evalNameBased(VxExecutionContext& context, VxUuid (*generate)(const VxUuid&, std::string_view),
                   VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid)
{
    // The namespace must itself parse as a UUID; an arbitrary word is refused before anything is
    // hashed.
    const std::optional<VxUuid> parsed = VxUuidParse(VxStringConvertToNative(nameSpace));
    if (!parsed)
        return context.throwError(VxExecErrors::UuidBadNamespace);
    uuid = VxStringFromNative(VxUuidFormat(generate(*parsed, VxStringConvertToNative(name))));
}

} // namespace

void VxEngineEvalRandomUuid(VxExecutionContext& context, VxOwnedString& uuid)
{
    const std::optional<VxUuid> random = VxUuidGenerateRandom();
    // Generation can fail, and the script then gets an error in place of a UUID.
    if (!random)
        return context.throwError(VxExecErrors::UuidNoRandomness);
    uuid = VxStringFromNative(VxUuidFormat(*random));
}

void VxEngineEvalMD5Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid)
{
    evalNameBased(context, VxUuidGenerateMD5, nameSpace, name, uuid);
}

void VxEngineEvalSHA1Uuid(VxExecutionContext& context, VxStringRef nameSpace, VxStringRef name, VxOwnedString& uuid)
{
    evalNameBased(context, VxUuidGenerateSHA1, nameSpace, name, uuid);
}
