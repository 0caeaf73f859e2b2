// What the value core and the library's start-up need from each kind, and what the kinds share. Not for use outside
// the foundation. A destroy step frees what the value owns; the block itself is the core's.
#pragma once

#include <span>

#include "foundation/value.h"

// Whether the holder of this reference may change the value, or take its storage, without anyone noticing.
inline bool VxValueHasOneHolder(VxValueRef value)
{
    return value->references == 1 && !(value->flags & VxValueHeader::kInterned);
}

// The end of an "AndRelease" call that had to make a copy after all.
[[nodiscard]] inline bool VxValueReleaseIfCopied(bool copied, VxValueRef original)
{
    if (copied)
        VxValueRelease(original);
    return copied;
}

template<typename Kind>
inline void VxValueReleaseAndClear(Kind*& value)
{
    VxValueRelease(VxValueOf(std::exchange(value, nullptr)));
}

// False when the value is certainly its own immutable copy.
bool VxValueMayChange(VxValueRef value);

// Replaces each reference by one to an immutable copy.
[[nodiscard]] bool VxValueFreezeAll(std::span<VxValueRef> values);

void VxValueRemoveFromUniquingTable(VxValueRef value);

// VxValueAllocate for a number, whose record has one size known here: made far more often than any other value.
[[nodiscard]] bool VxValueAllocateNumber(VxNumberRef& number);

[[nodiscard]] bool VxValueModuleInitialize();
void VxValueModuleFinalize();

[[nodiscard]] bool VxNameModuleInitialize();
void VxNameModuleFinalize();
void VxNameDestroy(VxNameRef name);
// Takes a name whose last holder lets go. Gives the name that must go now, whose references are 0: this one, or one
// let go before it that nobody asked for again; or null.
VxNameRef VxNameKeepReleased(VxNameRef name);

[[nodiscard]] bool VxNumberModuleInitialize();
void VxNumberModuleFinalize();
uint32_t VxNumberHash(VxNumberRef number);
[[nodiscard]] bool VxNumberCopyDescription(VxNumberRef number, VxStringRef& description);

[[nodiscard]] bool VxErrorModuleInitialize();
void VxErrorModuleFinalize();
void VxErrorDestroy(VxErrorRef error);

[[nodiscard]] bool VxDataModuleInitialize();
void VxDataModuleFinalize();
void VxDataDestroy(VxDataRef data);

[[nodiscard]] bool VxArrayModuleInitialize();
void VxArrayModuleFinalize();
void VxArrayDestroy(VxArrayRef array);
bool VxArrayIsEqualTo(VxArrayRef left, VxArrayRef right);
[[nodiscard]] bool VxArrayCopyDescription(VxArrayRef array, VxStringRef& description);

[[nodiscard]] bool VxListModuleInitialize();
void VxListModuleFinalize();
void VxListDestroy(VxListRef list);
VxStringRef VxListGetText(VxListRef list);

[[nodiscard]] bool VxSetModuleInitialize();
void VxSetModuleFinalize();
void VxSetDestroy(VxSetRef set);
uint32_t VxSetHash(VxSetRef set);
[[nodiscard]] bool VxSetCopyDescription(VxSetRef set, VxStringRef& description);

[[nodiscard]] bool VxProperListModuleInitialize();
void VxProperListModuleFinalize();
void VxProperListDestroy(VxProperListRef list);
[[nodiscard]] bool VxProperListCopyDescription(VxProperListRef list, VxStringRef& description);

[[nodiscard]] bool VxTypeInfoModuleInitialize();
void VxTypeInfoModuleFinalize();
void VxTypeInfoDestroy(VxTypeInfoRef type);
bool VxTypeInfoIsEqualTo(VxTypeInfoRef left, VxTypeInfoRef right);
uint32_t VxTypeInfoHash(VxTypeInfoRef type);
[[nodiscard]] bool VxTypeInfoCopyDescription(VxTypeInfoRef type, VxStringRef& description);

void VxRecordDestroy(VxRecordRef record);
bool VxRecordIsEqualTo(VxRecordRef left, VxRecordRef right);
uint32_t VxRecordHash(VxRecordRef record);

void VxHandlerDestroy(VxHandlerRef handler);
[[nodiscard]] bool VxHandlerCopyDescription(VxHandlerRef handler, VxStringRef& description);

[[nodiscard]] bool VxForeignModuleInitialize();
void VxForeignModuleFinalize();
void VxForeignValueDestroy(VxForeignValueRef foreign);
bool VxForeignValueIsEqualTo(VxForeignValueRef left, VxForeignValueRef right);
uint32_t VxForeignValueHash(VxForeignValueRef foreign);
[[nodiscard]] bool VxForeignValueCopyDescription(VxForeignValueRef foreign, VxStringRef& description);

void VxCustomValueDestroy(VxValueRef value);
bool VxCustomValueIsSingleton(VxValueRef value);
[[nodiscard]] bool VxCustomValueCopy(VxValueRef value, bool release, VxValueRef& copy);
bool VxCustomValueIsEqualTo(VxValueRef left, VxValueRef right);
uint32_t VxCustomValueHash(VxValueRef value);
[[nodiscard]] bool VxCustomValueCopyDescription(VxValueRef value, VxStringRef& description);

[[nodiscard]] bool VxLocaleInitialize();
void VxLocaleFinalize();
