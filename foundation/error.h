// Errors and the pending error. A foundation call that fails returns false and leaves one error in a
// process-wide slot, where it stays until it is caught or the next one replaces it. Every throwing
// function returns false, so that a failing function can end with `return VxErrorThrow...(...)`.
#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <initializer_list>

struct __VxError : VxTypedValue {
    struct Frame {
        VxValueRef target;
        uint32_t row;
        uint32_t column;
    };

    VxStringRef message;
    VxArrayRef info; // may be null
    Frame* frames;
    uint32_t depth;
};

extern VxTypeInfoRef kVxOutOfMemoryErrorTypeInfo;
extern VxTypeInfoRef kVxGenericErrorTypeInfo;
extern VxTypeInfoRef kVxUnboundTypeErrorTypeInfo;
extern VxTypeInfoRef kVxUnimplementedErrorTypeInfo;

// One entry of an error's info array; it fills "%{key}" in the message. A null value is left out.
struct VxErrorDetail {
    const char* key;
    VxValueRef value;
};
using VxErrorDetails = std::initializer_list<VxErrorDetail>;

// The info may be null.
[[nodiscard]] bool VxErrorCreate(VxTypeInfoRef type, VxArrayRef info, VxErrorRef& error);
[[nodiscard]] bool VxErrorCreateWithMessage(VxTypeInfoRef type, VxStringRef messageTemplate, VxArrayRef info,
                                            VxErrorRef& error);

VxNameRef VxErrorGetDomain(VxErrorRef error);
VxStringRef VxErrorGetMessage(VxErrorRef error);
VxArrayRef VxErrorGetInfo(VxErrorRef error);

// Records a frame that the error has left. Level 0 is the first recorded; a level that does not
// exist reads as null or 0.
[[nodiscard]] bool VxErrorUnwind(VxErrorRef error, VxValueRef target, uint32_t row, uint32_t column);
uint32_t VxErrorGetDepth(VxErrorRef error);
VxValueRef VxErrorGetTargetAtLevel(VxErrorRef error, uint32_t level);
uint32_t VxErrorGetRowAtLevel(VxErrorRef error, uint32_t level);
uint32_t VxErrorGetColumnAtLevel(VxErrorRef error, uint32_t level);

bool VxErrorThrow(VxErrorRef error);
// Moves the pending error to the caller; false when there is none.
[[nodiscard]] bool VxErrorCatch(VxErrorRef& error);
// Drops the pending error, if any.
void VxErrorDiscard();
VxErrorRef VxErrorPeek();
bool VxErrorIsPending();

bool VxErrorCreateAndThrow(VxTypeInfoRef type, VxErrorDetails details = {});
bool VxErrorCreateAndThrowWithMessage(VxTypeInfoRef type, VxStringRef messageTemplate, VxErrorDetails details = {});
bool VxErrorThrowGeneric(VxStringRef reason = nullptr);
bool VxErrorThrowGenericWithMessage(VxStringRef messageTemplate, VxErrorDetails details = {});
bool VxErrorThrowUnimplemented(VxStringRef reason);
bool VxErrorThrowUnboundType(VxTypeInfoRef type);
// Ends the process when not even this error can be made.
bool VxErrorThrowOutOfMemory();
