// Foreign values carry a C datum, so that the typed language can hold C data and pass it to C
// functions. Import goes from the datum to a value of the promoted type, export the other way.
#pragma once

#include "foundation/value.h"

#include <cstddef>
#include <cstdint>

enum class VxForeignLayoutCode : uint32_t {
    Void = 0,
    Bool = 1,
    UInt8 = 2,
    SInt8 = 3,
    UInt16 = 4,
    SInt16 = 5,
    UInt32 = 6,
    SInt32 = 7,
    UInt64 = 8,
    SInt64 = 9,
    Float32 = 10,
    Float64 = 11,
    Pointer = 12,
};

// The callbacks initialize, defined, importValue, exportValue and describe may be null.
struct VxForeignTypeDescriptor {
    size_t size = 0;
    VxTypeInfoRef baseType = nullptr;            // kVxNullTypeInfo for none
    VxTypeInfoRef promotedType = nullptr;        // kVxNullTypeInfo for none
    const VxForeignLayoutCode* layout = nullptr; // one code for each scalar member
    uint32_t layoutCount = 0;
    bool (*initialize)(void* contents) = nullptr;
    void (*finalize)(void* contents) = nullptr;
    bool (*defined)(void* contents) = nullptr;
    bool (*move)(void* from, void* to) = nullptr;
    bool (*copy)(void* from, void* to) = nullptr;
    bool (*equal)(void* left, void* right, bool& equal) = nullptr;
    bool (*hash)(void* contents, uint32_t& hash) = nullptr;
    bool (*importValue)(void* contents, bool release, VxValueRef& value) = nullptr;
    bool (*exportValue)(VxValueRef value, bool release, void* contents) = nullptr;
    bool (*describe)(void* contents, VxStringRef& description) = nullptr;
};

// The datum follows.
struct alignas(16) __VxForeignValue : VxTypedValue {};

extern VxTypeInfoRef kVxBoolTypeInfo;
extern VxTypeInfoRef kVxIntTypeInfo;
extern VxTypeInfoRef kVxUIntTypeInfo;
extern VxTypeInfoRef kVxFloatTypeInfo;
extern VxTypeInfoRef kVxDoubleTypeInfo;
extern VxTypeInfoRef kVxPointerTypeInfo;
extern VxTypeInfoRef kVxSizeTypeInfo;
extern VxTypeInfoRef kVxSSizeTypeInfo;

// Both take the details "type" and "reason".
extern VxTypeInfoRef kVxForeignImportErrorTypeInfo;
extern VxTypeInfoRef kVxForeignExportErrorTypeInfo;

// Modules bind these by name.
VX_EXPORT VxTypeInfoRef VxForeignBoolTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignIntTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignUIntTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignFloatTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignDoubleTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignPointerTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignSizeTypeInfo();
VX_EXPORT VxTypeInfoRef VxForeignSSizeTypeInfo();

// The descriptor and its layout are copied. Every call makes a distinct type.
[[nodiscard]] bool VxForeignTypeInfoCreate(const VxForeignTypeDescriptor* descriptor, VxTypeInfoRef& type);
[[nodiscard]] bool VxNamedForeignTypeInfoCreate(VxNameRef name, const VxForeignTypeDescriptor* descriptor,
                                                VxTypeInfoRef& type);
const VxForeignTypeDescriptor* VxForeignTypeInfoGetDescriptor(VxTypeInfoRef type);
// The datum's `ffi_type`.
void* VxForeignTypeInfoGetLayoutType(VxTypeInfoRef type);

// Convert between a bare datum and a value. A type without the callback still exports a foreign
// value of its own, and a type without a promoted type imports as one; otherwise the import or
// export error is thrown.
[[nodiscard]] bool VxForeignTypeInfoImport(VxTypeInfoRef type, void* contents, VxValueRef& value);
[[nodiscard]] bool VxForeignTypeInfoExport(VxTypeInfoRef type, VxValueRef value, void* contents);

[[nodiscard]] bool VxForeignValueCreate(VxTypeInfoRef type, void* contents, VxForeignValueRef& foreign);
// Takes the datum over.
[[nodiscard]] bool VxForeignValueCreateAndRelease(VxTypeInfoRef type, void* contents, VxForeignValueRef& foreign);
[[nodiscard]] bool VxForeignValueExport(VxTypeInfoRef type, VxValueRef value, VxForeignValueRef& foreign);
// Aligned for any C type.
void* VxForeignValueGetContentsPtr(VxValueRef foreign);
