// What the C sides of the standard modules share.
//
// Their functions return nothing of a failure: it is the pending error that the machine looks at.

#pragma once

#include "foundation/foundation.h"
#include "vm/builtin_module.h"

// For the last step of a function, whose failure has left its error pending.
inline void VxModuleFinish(bool) {}

inline void VxModuleSetInteger(int32_t& result, int64_t exact)
{
    if (std::in_range<int32_t>(exact))
        result = static_cast<int32_t>(exact);
    else
        VxErrorThrowGeneric(VxSTR("integer overflow"));
}

inline void VxModuleSetReal(VxNumberRef& number, double value)
{
    VxModuleFinish(VxNumberCreateWithReal(value, number));
}

inline void VxModuleReplaceWithReal(VxNumberRef& target, double value)
{
    if (VxNumberRef number; VxNumberCreateWithReal(value, number))
        VxValueRelease(std::exchange(target, number));
}

inline VxValueRef VxModuleValueOrNull(VxValueRef value)
{
    return value != nullptr ? value : kVxNull;
}

// The iterator of a "repeat for each" is an optional pointer that starts as nothing. It is only ever a position.
inline uint32_t VxModuleGetPosition(void* iterator)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(iterator));
}

inline void VxModuleSetPosition(void*& iterator, uint32_t position)
{
    iterator = reinterpret_cast<void*>(uintptr_t{position});
}

// Gives an in-out parameter the value that `change` makes of it. A value with no other holder is changed where it is.
template<typename Ref>
void VxModuleEdit(Ref& target, auto change)
{
    bool (*thaw)(Ref, Ref&);
    if constexpr (std::same_as<Ref, VxStringRef>)
        thaw = VxStringMutableCopyAndRelease;
    else if constexpr (std::same_as<Ref, VxDataRef>)
        thaw = VxDataMutableCopyAndRelease;
    else if constexpr (std::same_as<Ref, VxArrayRef>)
        thaw = VxArrayMutableCopyAndRelease;
    else
        thaw = VxProperListMutableCopyAndRelease;

    Ref editable;
    if (!thaw(target, editable))
        return;
    target = editable;
    VxModuleFinish(change(editable));
    if (VxValueRef frozen; VxValueCopyAndRelease(editable, frozen))
        target = static_cast<Ref>(frozen);
}
