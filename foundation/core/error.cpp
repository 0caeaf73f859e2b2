#include "foundation/error.h"

#include <bit>
#include <cstdlib>

#include "foundation/array.h"
#include "foundation/core/kinds.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/type_info.h"

VxTypeInfoRef kVxOutOfMemoryErrorTypeInfo;
VxTypeInfoRef kVxGenericErrorTypeInfo;
VxTypeInfoRef kVxUnboundTypeErrorTypeInfo;
VxTypeInfoRef kVxUnimplementedErrorTypeInfo;

namespace {

constexpr int kExitOutOfMemory = -1;

VxErrorRef pendingError;

// Made in advance, so that the first exhaustion can be reported without allocating.
VxErrorRef spareOutOfMemoryError;

// A key that the info lacks adds nothing.
bool appendDetail(VxStringRef message, VxTextView key, VxArrayRef info)
{
    if (info == nullptr)
        return true;
    VxOwnedString keyText;
    VxOwnedName name;
    if (!VxStringCreateWithText(key, keyText.out()) || !VxNameCreate(keyText, name.out()))
        return false;
    const VxValueRef detail = VxArrayFindValue(info, false, name);
    return detail == nullptr || VxStringAppendFormat(message, "%@", detail);
}

// "%{key}" stands for that entry of the info, and "%%" for "%".
bool expandMessage(VxTextView pattern, VxArrayRef info, VxOwnedString& message)
{
    if (!VxStringCreateMutable(0, message.out()))
        return false;
    const uint32_t length = pattern.length();
    for (uint32_t index = 0; index < length; ++index) {
        if (pattern[index] == '%' && index + 2 < length && pattern[index + 1] == '{') {
            const uint32_t start = index + 2;
            index = start;
            while (index < length && pattern[index] != '}')
                ++index;
            const VxTextView key = pattern.slice({start, index - start});
            if (!(index < length ? appendDetail(message, key, info) : VxStringAppendText(message, key)))
                return false;
            continue;
        }
        if (pattern[index] == '%' && index + 1 < length && pattern[index + 1] == '%')
            ++index;
        if (!VxStringAppendChar(message, pattern[index]))
            return false;
    }
    return VxStringMakeImmutable(message);
}

bool makeInfo(VxErrorDetails details, VxArrayRef& info)
{
    VxOwnedArray builder;
    if (!VxArrayCreateMutable(builder.out()))
        return false;
    for (const auto& [key, value] : details) {
        if (value == nullptr)
            continue;
        VxOwnedName name;
        if (!VxNameCreateWithCString(key, name.out()) || !VxArrayStoreValue(builder, true, name, value))
            return false;
    }
    return VxArrayCopy(builder, info);
}

__VxError::Frame frameAt(VxErrorRef error, uint32_t level)
{
    return level < error->depth ? error->frames[level] : __VxError::Frame{};
}

bool makeRuntimeErrorType(VxNameRef name, VxStringRef messageTemplate, VxTypeInfoRef& type)
{
    return VxNamedErrorTypeInfoCreate(name, VxNAME("runtime"), messageTemplate, type);
}

} // namespace

bool VxErrorCreate(VxTypeInfoRef type, VxArrayRef info, VxErrorRef& error)
{
    return VxErrorCreateWithMessage(type, VxErrorTypeInfoGetMessage(type), info, error);
}

bool VxErrorCreateWithMessage(VxTypeInfoRef type, VxStringRef messageTemplate, VxArrayRef info, VxErrorRef& error)
{
    VxOwnedString message;
    if (!expandMessage(VxStringGetView(messageTemplate), info, message) ||
        !VxValueAllocate(VxValueTypeCode::Error, error))
        return false;
    error->type = VxValueRetain(type);
    error->message = message.take();
    error->info = VxRetained(info).take();
    return true;
}

VxNameRef VxErrorGetDomain(VxErrorRef error)
{
    return VxErrorTypeInfoGetDomain(error->type);
}

VxStringRef VxErrorGetMessage(VxErrorRef error)
{
    return error->message;
}

VxArrayRef VxErrorGetInfo(VxErrorRef error)
{
    return error->info;
}

bool VxErrorUnwind(VxErrorRef error, VxValueRef target, uint32_t row, uint32_t column)
{
    // The room for frames is the depth rounded up to a power of two.
    const bool isFull = error->depth == 0 || std::has_single_bit(error->depth);
    if (isFull && !VxMemoryReallocateArray(error->frames, std::bit_ceil(error->depth + 1)))
        return false;
    error->frames[error->depth++] = {VxRetained(target).take(), row, column};
    return true;
}

uint32_t VxErrorGetDepth(VxErrorRef error)
{
    return error->depth;
}

VxValueRef VxErrorGetTargetAtLevel(VxErrorRef error, uint32_t level)
{
    return frameAt(error, level).target;
}

uint32_t VxErrorGetRowAtLevel(VxErrorRef error, uint32_t level)
{
    return frameAt(error, level).row;
}

uint32_t VxErrorGetColumnAtLevel(VxErrorRef error, uint32_t level)
{
    return frameAt(error, level).column;
}

bool VxErrorThrow(VxErrorRef error)
{
    VxValueRelease(std::exchange(pendingError, VxValueRetain(error)));
    return false;
}

bool VxErrorCatch(VxErrorRef& error)
{
    if (pendingError == nullptr)
        return false;
    error = std::exchange(pendingError, nullptr);
    return true;
}

void VxErrorDiscard()
{
    VxValueReleaseAndClear(pendingError);
}

VxErrorRef VxErrorPeek()
{
    return pendingError;
}

bool VxErrorIsPending()
{
    return pendingError != nullptr;
}

bool VxErrorCreateAndThrow(VxTypeInfoRef type, VxErrorDetails details)
{
    return VxErrorCreateAndThrowWithMessage(type, VxErrorTypeInfoGetMessage(type), details);
}

bool VxErrorCreateAndThrowWithMessage(VxTypeInfoRef type, VxStringRef messageTemplate, VxErrorDetails details)
{
    VxOwnedArray info;
    VxOwnedError error;
    return makeInfo(details, info.out()) && VxErrorCreateWithMessage(type, messageTemplate, info, error.out()) &&
           VxErrorThrow(error);
}

bool VxErrorThrowGeneric(VxStringRef reason)
{
    return VxErrorCreateAndThrow(kVxGenericErrorTypeInfo, {{"reason", reason}});
}

bool VxErrorThrowGenericWithMessage(VxStringRef messageTemplate, VxErrorDetails details)
{
    return VxErrorCreateAndThrowWithMessage(kVxGenericErrorTypeInfo, messageTemplate, details);
}

bool VxErrorThrowUnimplemented(VxStringRef reason)
{
    return VxErrorCreateAndThrow(kVxUnimplementedErrorTypeInfo, {{"reason", reason}});
}

bool VxErrorThrowUnboundType(VxTypeInfoRef type)
{
    while (VxTypeInfoIsAlias(type) || VxTypeInfoIsOptional(type))
        type = VxTypeInfoIsAlias(type) ? VxAliasTypeInfoGetTarget(type) : VxOptionalTypeInfoGetBaseTypeInfo(type);
    const VxNameRef name = VxTypeInfoIsNamed(type) ? VxNamedTypeInfoGetName(type) : nullptr;
    return VxErrorCreateAndThrow(kVxUnboundTypeErrorTypeInfo, {{"type", name}});
}

bool VxErrorThrowOutOfMemory()
{
    static bool isMakingError = false;
    if (spareOutOfMemoryError == nullptr) {
        if (std::exchange(isMakingError, true) || kVxOutOfMemoryErrorTypeInfo == nullptr ||
            !VxErrorCreate(kVxOutOfMemoryErrorTypeInfo, nullptr, spareOutOfMemoryError))
            std::exit(kExitOutOfMemory);
        isMakingError = false;
    }
    return VxErrorThrow(VxAdopted(std::exchange(spareOutOfMemoryError, nullptr)));
}

void VxErrorDestroy(VxErrorRef error)
{
    for (const __VxError::Frame& frame : std::span(error->frames, error->depth))
        VxValueRelease(frame.target);
    VxMemoryDeleteArray(error->frames);
    VxValueRelease(error->info);
    VxValueRelease(error->message);
    VxValueRelease(error->type);
}

bool VxErrorModuleInitialize()
{
    return makeRuntimeErrorType(VxNAME("norvane.lang.OutOfMemoryError"), VxSTR("out of memory"),
                                kVxOutOfMemoryErrorTypeInfo) &&
           makeRuntimeErrorType(VxNAME("norvane.lang.GenericError"), VxSTR("%{reason}"), kVxGenericErrorTypeInfo) &&
           makeRuntimeErrorType(VxNAME("norvane.lang.UnboundTypeError"),
                                VxSTR("attempt to use unbound named type %{type}"), kVxUnboundTypeErrorTypeInfo) &&
           makeRuntimeErrorType(VxNAME("norvane.lang.UnimplementedError"), VxSTR("%{reason}"),
                                kVxUnimplementedErrorTypeInfo) &&
           VxErrorCreate(kVxOutOfMemoryErrorTypeInfo, nullptr, spareOutOfMemoryError);
}

void VxErrorModuleFinalize()
{
    VxErrorDiscard();
    VxValueReleaseAndClear(spareOutOfMemoryError);
    VxValueReleaseAndClear(kVxUnimplementedErrorTypeInfo);
    VxValueReleaseAndClear(kVxUnboundTypeErrorTypeInfo);
    VxValueReleaseAndClear(kVxGenericErrorTypeInfo);
    VxValueReleaseAndClear(kVxOutOfMemoryErrorTypeInfo);
}
