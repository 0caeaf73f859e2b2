#include "foundation/record.h"

#include <algorithm>
#include <optional>

#include "foundation/array.h"
#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/hash.h"
#include "foundation/types/type_info_fields.h"

namespace {

std::span<const VxRecordTypeFieldInfo> fieldsOf(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxRecordTypeInfo>(type).fields();
}

std::span<const VxValueRef> valuesOf(VxRecordRef record)
{
    return {record->values, record->count};
}

// A type's own field hides an inherited one of the same name.
std::optional<uint32_t> positionOf(VxTypeInfoRef type, VxNameRef name)
{
    for (; type != kVxNullTypeInfo; type = VxRecordTypeInfoGetBaseType(type)) {
        auto& record = VxTypeInfoFieldsOf<VxRecordTypeInfo>(type);
        for (uint32_t position = record.inheritedCount; position < record.fieldCount; ++position) {
            if (VxNameIsEqualToCaseless(record.fields()[position].name, name))
                return position;
        }
    }
    return std::nullopt;
}

bool checkField(const VxRecordTypeFieldInfo& field, VxValueRef value)
{
    return VxTypeInfoConforms(VxValueGetTypeInfo(value), field.type) || VxErrorThrowGeneric();
}

bool checkFields(VxTypeInfoRef type, std::span<const VxValueRef> values)
{
    const std::span<const VxRecordTypeFieldInfo> fields = fieldsOf(type);
    if (values.size() < fields.size())
        return VxErrorThrowGeneric();
    return std::equal(fields.begin(), fields.end(), values.begin(), checkField);
}

// Values beyond the type's fields are ignored, and missing ones are kVxNull.
bool createUnchecked(VxTypeInfoRef type, std::span<const VxValueRef> values, uint32_t flags, VxRecordRef& record)
{
    const uint32_t count = VxRecordTypeInfoGetFieldCount(type);
    // The field values follow the record: an array of references, each a pointer.
    // NOLINTNEXTLINE(bugprone-sizeof-expression)
    if (!VxValueAllocate(VxValueTypeCode::Record, record, count * sizeof(VxValueRef)))
        return false;
    record->flags |= flags;
    record->type = VxValueRetain(type);
    record->values = reinterpret_cast<VxValueRef*>(record + 1);
    record->count = count;
    for (uint32_t position = 0; position < count; ++position)
        record->values[position] = VxValueRetain(position < values.size() ? values[position] : kVxNull);
    return true;
}

} // namespace

bool VxRecordTypeInfoCreate(const VxRecordTypeFieldInfo* fields, int32_t count, VxTypeInfoRef base, VxTypeInfoRef& type)
{
    if (count < 0) {
        for (count = 0; fields[count].name != nullptr;)
            ++count;
    }
    std::span<const VxRecordTypeFieldInfo> inherited;
    if (base != kVxNullTypeInfo) {
        base = VxTypeInfoWithoutName(base);
        if (!VxTypeInfoIsRecord(base))
            return VxErrorThrowGeneric();
        inherited = fieldsOf(base);
    }

    const size_t total = inherited.size() + static_cast<size_t>(count);
    auto* const record = VxTypeInfoAllocate<VxRecordTypeInfo>(VxTypeInfoKind::Record, total * sizeof *fields);
    if (record == nullptr)
        return false;
    record->base = VxValueRetain(base);
    record->fieldCount = static_cast<uint32_t>(total);
    record->inheritedCount = static_cast<uint32_t>(inherited.size());
    std::copy_n(fields, count, std::ranges::copy(inherited, record->fields().data()).out);
    for (const VxRecordTypeFieldInfo& field : record->fields()) {
        VxValueRetain(field.name);
        VxValueRetain(field.type);
    }
    return VxTypeInfoIntern(record, type);
}

VxTypeInfoRef VxRecordTypeInfoGetBaseType(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxRecordTypeInfo>(type).base;
}

uint32_t VxRecordTypeInfoGetFieldCount(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxRecordTypeInfo>(type).fieldCount;
}

VxNameRef VxRecordTypeInfoGetFieldName(VxTypeInfoRef type, uint32_t index)
{
    return fieldsOf(type)[index].name;
}

VxTypeInfoRef VxRecordTypeInfoGetFieldType(VxTypeInfoRef type, uint32_t index)
{
    return fieldsOf(type)[index].type;
}

bool VxRecordTypeInfoIsDerivedFrom(VxTypeInfoRef type, VxTypeInfoRef base)
{
    return VxTypeInfoConforms(type, base);
}

bool VxRecordCreate(VxTypeInfoRef type, const VxValueRef* values, uint32_t count, VxRecordRef& record)
{
    return checkFields(type, {values, count}) && createUnchecked(type, {values, count}, 0, record);
}

bool VxRecordCreateMutable(VxTypeInfoRef type, VxRecordRef& record)
{
    return createUnchecked(type, {}, __VxRecord::kIsMutable, record);
}

bool VxRecordCopy(VxRecordRef record, VxRecordRef& copy)
{
    if (VxRecordIsMutable(record))
        return VxRecordCreate(record->type, record->values, record->count, copy);
    copy = VxValueRetain(record);
    return true;
}

bool VxRecordCopyAndRelease(VxRecordRef record, VxRecordRef& copy)
{
    if (!VxValueHasOneHolder(record))
        return VxValueReleaseIfCopied(VxRecordCopy(record, copy), record);
    record->flags &= ~__VxRecord::kIsMutable;
    copy = record;
    return true;
}

bool VxRecordMutableCopy(VxRecordRef record, VxRecordRef& copy)
{
    return createUnchecked(record->type, valuesOf(record), __VxRecord::kIsMutable, copy);
}

bool VxRecordMutableCopyAndRelease(VxRecordRef record, VxRecordRef& copy)
{
    return VxValueReleaseIfCopied(VxRecordMutableCopy(record, copy), record);
}

bool VxRecordIsMutable(VxRecordRef record)
{
    return (record->flags & __VxRecord::kIsMutable) != 0;
}

bool VxRecordCopyAsBaseType(VxRecordRef record, VxTypeInfoRef base, VxRecordRef& copy)
{
    return createUnchecked(base, valuesOf(record), 0, copy);
}

bool VxRecordCopyAsBaseTypeAndRelease(VxRecordRef record, VxTypeInfoRef base, VxRecordRef& copy)
{
    return VxValueReleaseIfCopied(VxRecordCopyAsBaseType(record, base, copy), record);
}

bool VxRecordCopyAsDerivedType(VxRecordRef record, VxTypeInfoRef derived, VxRecordRef& copy)
{
    return createUnchecked(derived, valuesOf(record), 0, copy);
}

bool VxRecordCopyAsDerivedTypeAndRelease(VxRecordRef record, VxTypeInfoRef derived, VxRecordRef& copy)
{
    return VxValueReleaseIfCopied(VxRecordCopyAsDerivedType(record, derived, copy), record);
}

bool VxRecordFetchValue(VxRecordRef record, VxNameRef field, VxValueRef& value)
{
    const std::optional<uint32_t> position = positionOf(record->type, field);
    if (!position)
        return false;
    value = record->values[*position];
    return true;
}

bool VxRecordStoreValue(VxRecordRef record, VxNameRef field, VxValueRef value)
{
    const std::optional<uint32_t> position = positionOf(record->type, field);
    if (!position || !checkField(fieldsOf(record->type)[*position], value))
        return false;
    VxValueRelease(std::exchange(record->values[*position], VxValueRetain(value)));
    return true;
}

bool VxRecordIterate(VxRecordRef record, uint32_t& cursor, VxNameRef& field, VxValueRef& value)
{
    if (cursor >= record->count)
        return false;
    field = VxRecordTypeInfoGetFieldName(record->type, cursor);
    value = record->values[cursor++];
    return true;
}

bool VxRecordEncodeAsArray(VxRecordRef record, VxArrayRef& array)
{
    VxOwnedArray builder;
    if (!VxArrayCreateMutable(builder.out()))
        return false;
    VxNameRef field;
    VxValueRef value;
    for (uint32_t cursor = 0; VxRecordIterate(record, cursor, field, value);) {
        if (!VxArrayStoreValue(builder, false, field, value))
            return false;
    }
    return VxArrayCopy(builder, array);
}

bool VxRecordDecodeFromArray(VxArrayRef array, VxTypeInfoRef type, VxRecordRef& record)
{
    VxOwnedRecord builder;
    if (!VxRecordCreateMutable(type, builder.out()))
        return false;
    for (const VxRecordTypeFieldInfo& field : fieldsOf(type)) {
        const VxValueRef value = VxArrayFindValue(array, false, field.name);
        if (value == nullptr || !VxRecordStoreValue(builder, field.name, value))
            return false;
    }
    return VxRecordCopyAndRelease(builder.take(), record);
}

bool VxRecordIsEqualTo(VxRecordRef left, VxRecordRef right)
{
    return left->type == right->type && std::ranges::equal(valuesOf(left), valuesOf(right), VxValueIsEqualTo);
}

uint32_t VxRecordHash(VxRecordRef record)
{
    uint32_t hash = VxHashCombine(0, VxHashPointer(record->type));
    for (const VxValueRef value : valuesOf(record))
        hash = VxHashCombine(hash, VxValueHash(value));
    return hash;
}

void VxRecordDestroy(VxRecordRef record)
{
    std::ranges::for_each(valuesOf(record), VxValueRelease);
    VxValueRelease(record->type);
}
