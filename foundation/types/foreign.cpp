#include "foundation/foreign.h"

#include <algorithm>

#include "foundation/core/kinds.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/types/type_info_fields.h"

namespace {

ffi_type* layoutTypeOf(VxForeignLayoutCode code)
{
    using enum VxForeignLayoutCode;
    switch (code) {
    case Void: break;
    case Bool:
    case UInt8: return &ffi_type_uint8;
    case SInt8: return &ffi_type_sint8;
    case UInt16: return &ffi_type_uint16;
    case SInt16: return &ffi_type_sint16;
    case UInt32: return &ffi_type_uint32;
    case SInt32: return &ffi_type_sint32;
    case UInt64: return &ffi_type_uint64;
    case SInt64: return &ffi_type_sint64;
    case Float32: return &ffi_type_float;
    case Float64: return &ffi_type_double;
    case Pointer: return &ffi_type_pointer;
    }
    return &ffi_type_void;
}

const VxForeignTypeDescriptor& descriptorOf(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxForeignTypeInfo>(type).descriptor;
}

// `fill` puts the datum in place. When it fails there is nothing to finalize.
template<typename Fill>
bool create(VxTypeInfoRef type, VxForeignValueRef& foreign, Fill fill)
{
    VxForeignValueRef made;
    if (!VxValueAllocate(VxValueTypeCode::Foreign, made, descriptorOf(type).size))
        return false;
    if (!fill(VxForeignValueGetContentsPtr(made))) {
        VxMemoryDelete(made);
        return false;
    }
    made->type = VxValueRetain(type);
    foreign = made;
    return true;
}

bool throwNoConversion(VxTypeInfoRef errorType, VxTypeInfoRef type)
{
    return VxErrorCreateAndThrow(errorType, {{"type", type}, {"reason", VxSTR("type has no conversion")}});
}

} // namespace

bool VxForeignTypeInfoCreate(const VxForeignTypeDescriptor* descriptor, VxTypeInfoRef& type)
{
    const size_t count = descriptor->layoutCount;
    auto* const foreign = VxTypeInfoAllocate<VxForeignTypeInfo>(
        VxTypeInfoKind::Foreign, (count + 1) * sizeof(ffi_type*) + count * sizeof(VxForeignLayoutCode));
    if (foreign == nullptr)
        return false;

    auto* const members = reinterpret_cast<ffi_type**>(foreign + 1);
    auto* const layout = reinterpret_cast<VxForeignLayoutCode*>(members + count + 1);
    std::copy_n(descriptor->layout, count, layout);
    std::transform(layout, layout + count, members, layoutTypeOf);
    foreign->aggregate.type = FFI_TYPE_STRUCT;
    foreign->aggregate.elements = members;
    foreign->layoutType = count == 1 ? members[0] : &foreign->aggregate;

    foreign->descriptor = *descriptor;
    foreign->descriptor.layout = layout;
    VxValueRetain(descriptor->baseType);
    VxValueRetain(descriptor->promotedType);
    return VxTypeInfoIntern(foreign, type);
}

bool VxNamedForeignTypeInfoCreate(VxNameRef name, const VxForeignTypeDescriptor* descriptor, VxTypeInfoRef& type)
{
    VxOwnedTypeInfo foreign;
    return VxForeignTypeInfoCreate(descriptor, foreign.out()) && VxNamedTypeInfoCreateBound(name, foreign, type);
}

const VxForeignTypeDescriptor* VxForeignTypeInfoGetDescriptor(VxTypeInfoRef type)
{
    return &descriptorOf(type);
}

void* VxForeignTypeInfoGetLayoutType(VxTypeInfoRef type)
{
    return VxTypeInfoFieldsOf<VxForeignTypeInfo>(type).layoutType;
}

bool VxForeignTypeInfoImport(VxTypeInfoRef type, void* contents, VxValueRef& value)
{
    const VxForeignTypeDescriptor& descriptor = descriptorOf(type);
    if (descriptor.promotedType != kVxNullTypeInfo) {
        return descriptor.importValue != nullptr ? descriptor.importValue(contents, false, value)
                                                 : throwNoConversion(kVxForeignImportErrorTypeInfo, type);
    }
    VxForeignValueRef foreign;
    if (!VxForeignValueCreate(type, contents, foreign))
        return false;
    value = foreign;
    return true;
}

bool VxForeignTypeInfoExport(VxTypeInfoRef type, VxValueRef value, void* contents)
{
    const VxForeignTypeDescriptor& descriptor = descriptorOf(type);
    if (VxTypeInfoWithoutName(VxValueGetTypeInfo(value)) == VxTypeInfoWithoutName(type))
        return descriptor.copy(VxForeignValueGetContentsPtr(value), contents);
    return descriptor.exportValue != nullptr ? descriptor.exportValue(value, false, contents)
                                             : throwNoConversion(kVxForeignExportErrorTypeInfo, type);
}

bool VxForeignValueCreate(VxTypeInfoRef type, void* contents, VxForeignValueRef& foreign)
{
    return create(type, foreign, [&](void* datum) { return descriptorOf(type).copy(contents, datum); });
}

bool VxForeignValueCreateAndRelease(VxTypeInfoRef type, void* contents, VxForeignValueRef& foreign)
{
    return create(type, foreign, [&](void* datum) { return descriptorOf(type).move(contents, datum); });
}

bool VxForeignValueExport(VxTypeInfoRef type, VxValueRef value, VxForeignValueRef& foreign)
{
    return create(type, foreign, [&](void* datum) { return VxForeignTypeInfoExport(type, value, datum); });
}

void* VxForeignValueGetContentsPtr(VxValueRef foreign)
{
    return static_cast<VxForeignValueRef>(foreign) + 1;
}

bool VxForeignValueIsEqualTo(VxForeignValueRef left, VxForeignValueRef right)
{
    bool equal = false;
    return VxTypeInfoWithoutName(left->type) == VxTypeInfoWithoutName(right->type) &&
           descriptorOf(left->type)
               .equal(VxForeignValueGetContentsPtr(left), VxForeignValueGetContentsPtr(right), equal) &&
           equal;
}

uint32_t VxForeignValueHash(VxForeignValueRef foreign)
{
    uint32_t hash;
    return descriptorOf(foreign->type).hash(VxForeignValueGetContentsPtr(foreign), hash) ? hash : 0;
}

bool VxForeignValueCopyDescription(VxForeignValueRef foreign, VxStringRef& description)
{
    if (const auto describe = descriptorOf(foreign->type).describe)
        return describe(VxForeignValueGetContentsPtr(foreign), description);
    return VxStringFormat(description, "<foreign: %p>", foreign);
}

void VxForeignValueDestroy(VxForeignValueRef foreign)
{
    descriptorOf(foreign->type).finalize(VxForeignValueGetContentsPtr(foreign));
    VxValueRelease(foreign->type);
}
