// Records: a fixed sequence of named, typed fields. A record type may extend another, whose fields
// then come first. Field names are compared caselessly. A value that does not conform to its field
// throws the generic error; an unknown field gives false with no error.
#pragma once

#include "foundation/value.h"

#include <cstdint>

struct __VxRecord : VxTypedValue {
    static constexpr uint32_t kIsMutable = 1 << 0;

    VxValueRef* values;
    uint32_t count;
};

struct VxRecordTypeFieldInfo {
    VxNameRef name;
    VxTypeInfoRef type;
};

// A negative count takes the fields up to the first with a null name. No base is kVxNullTypeInfo.
[[nodiscard]] bool VxRecordTypeInfoCreate(const VxRecordTypeFieldInfo* fields, int32_t count, VxTypeInfoRef base,
                                          VxTypeInfoRef& type);
VxTypeInfoRef VxRecordTypeInfoGetBaseType(VxTypeInfoRef type);
// Counts and indices include the inherited fields.
uint32_t VxRecordTypeInfoGetFieldCount(VxTypeInfoRef type);
VxNameRef VxRecordTypeInfoGetFieldName(VxTypeInfoRef type, uint32_t index);
VxTypeInfoRef VxRecordTypeInfoGetFieldType(VxTypeInfoRef type, uint32_t index);
bool VxRecordTypeInfoIsDerivedFrom(VxTypeInfoRef type, VxTypeInfoRef base);

[[nodiscard]] bool VxRecordCreate(VxTypeInfoRef type, const VxValueRef* values, uint32_t count, VxRecordRef& record);
// Every field starts as kVxNull.
[[nodiscard]] bool VxRecordCreateMutable(VxTypeInfoRef type, VxRecordRef& record);

[[nodiscard]] bool VxRecordCopy(VxRecordRef record, VxRecordRef& copy);
[[nodiscard]] bool VxRecordCopyAndRelease(VxRecordRef record, VxRecordRef& copy);
[[nodiscard]] bool VxRecordMutableCopy(VxRecordRef record, VxRecordRef& copy);
[[nodiscard]] bool VxRecordMutableCopyAndRelease(VxRecordRef record, VxRecordRef& copy);
bool VxRecordIsMutable(VxRecordRef record);

// Fields are dropped from the end, or added there as kVxNull.
[[nodiscard]] bool VxRecordCopyAsBaseType(VxRecordRef record, VxTypeInfoRef base, VxRecordRef& copy);
[[nodiscard]] bool VxRecordCopyAsBaseTypeAndRelease(VxRecordRef record, VxTypeInfoRef base, VxRecordRef& copy);
[[nodiscard]] bool VxRecordCopyAsDerivedType(VxRecordRef record, VxTypeInfoRef derived, VxRecordRef& copy);
[[nodiscard]] bool VxRecordCopyAsDerivedTypeAndRelease(VxRecordRef record, VxTypeInfoRef derived, VxRecordRef& copy);

[[nodiscard]] bool VxRecordFetchValue(VxRecordRef record, VxNameRef field, VxValueRef& value);
[[nodiscard]] bool VxRecordStoreValue(VxRecordRef record, VxNameRef field, VxValueRef value);
// The cursor starts at 0.
[[nodiscard]] bool VxRecordIterate(VxRecordRef record, uint32_t& cursor, VxNameRef& field, VxValueRef& value);

[[nodiscard]] bool VxRecordEncodeAsArray(VxRecordRef record, VxArrayRef& array);
[[nodiscard]] bool VxRecordDecodeFromArray(VxArrayRef array, VxTypeInfoRef type, VxRecordRef& record);
