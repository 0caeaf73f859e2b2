// The foreign types of C's scalars, and the errors of converting them.

#include <cmath>
#include <cstring>
#include <type_traits>

#include "foundation/core/kinds.h"
#include "foundation/foreign.h"
#include "foundation/foundation.h"
#include "foundation/hash.h"
#include "foundation/numeric.h"

VxTypeInfoRef kVxBoolTypeInfo;
VxTypeInfoRef kVxIntTypeInfo;
VxTypeInfoRef kVxUIntTypeInfo;
VxTypeInfoRef kVxFloatTypeInfo;
VxTypeInfoRef kVxDoubleTypeInfo;
VxTypeInfoRef kVxPointerTypeInfo;
VxTypeInfoRef kVxSizeTypeInfo;
VxTypeInfoRef kVxSSizeTypeInfo;
VxTypeInfoRef kVxForeignImportErrorTypeInfo;
VxTypeInfoRef kVxForeignExportErrorTypeInfo;

namespace {

template<typename Datum>
Datum load(const void* contents)
{
    // C code may leave any non-zero byte in a boolean.
    std::conditional_t<std::is_same_v<Datum, bool>, uint8_t, Datum> datum;
    std::memcpy(&datum, contents, sizeof datum);
    return static_cast<Datum>(datum);
}

template<typename Datum>
bool store(void* contents, Datum datum)
{
    std::memcpy(contents, &datum, sizeof datum);
    return true;
}

uint32_t hashOf(bool datum)
{
    return datum;
}

uint32_t hashOf(void* datum)
{
    return VxHashPointer(datum);
}

template<typename Datum>
uint32_t hashOf(Datum datum)
{
    if constexpr (std::is_floating_point_v<Datum>)
        return VxHashDouble(datum);
    else if constexpr (std::is_signed_v<Datum>)
        return VxHashSize(datum);
    else
        return VxHashUSize(datum);
}

template<typename Datum>
bool makeNumber(Datum datum, VxNumberRef& number)
{
    if constexpr (std::is_integral_v<Datum>) {
        if (std::in_range<int32_t>(datum))
            return VxNumberCreateWithInteger(static_cast<int32_t>(datum), number);
    }
    return VxNumberCreateWithReal(static_cast<double>(datum), number);
}

template<typename Datum>
Datum datumOf(VxNumberRef number)
{
    if constexpr (std::is_same_v<Datum, int32_t>)
        return VxNumberFetchAsInteger(number);
    else if constexpr (std::is_same_v<Datum, uint32_t>)
        return VxNumberFetchAsUnsignedInteger(number);
    else if constexpr (std::is_integral_v<Datum>)
        return VxSaturate<Datum>(std::round(VxNumberFetchAsReal(number)));
    else
        return static_cast<Datum>(VxNumberFetchAsReal(number));
}

bool throwExportError(VxTypeInfoRef type, VxStringRef reason)
{
    return VxErrorCreateAndThrow(kVxForeignExportErrorTypeInfo, {{"type", type}, {"reason", reason}});
}

template<typename Datum, VxForeignLayoutCode code>
VxForeignTypeDescriptor scalarDescriptor(VxTypeInfoRef promotedType)
{
    static constexpr VxForeignLayoutCode kLayout[] = {code};
    const auto copy = [](void* from, void* to) { return store(to, load<Datum>(from)); };
    return {
        .size = sizeof(Datum),
        .baseType = kVxNullTypeInfo,
        .promotedType = promotedType,
        .layout = kLayout,
        .layoutCount = 1,
        .finalize = [](void*) {},
        .move = copy,
        .copy = copy,
        .equal =
            [](void* left, void* right, bool& equal) {
                equal = load<Datum>(left) == load<Datum>(right);
                return true;
            },
        .hash =
            [](void* contents, uint32_t& hash) {
                hash = hashOf(load<Datum>(contents));
                return true;
            },
    };
}

template<typename Datum, VxForeignLayoutCode code, VxTypeInfoRef& type, const char* format>
bool makeNumericType(VxNameRef name)
{
    VxForeignTypeDescriptor descriptor = scalarDescriptor<Datum, code>(kVxNumberTypeInfo);
    descriptor.importValue = [](void* contents, bool, VxValueRef& value) {
        VxNumberRef number;
        if (!makeNumber(load<Datum>(contents), number))
            return false;
        value = number;
        return true;
    };
    descriptor.exportValue = [](VxValueRef value, bool release, void* contents) {
        if (VxValueGetTypeCode(value) != VxValueTypeCode::Number)
            return throwExportError(type, VxSTR("value is not a number"));
        const auto number = static_cast<VxNumberRef>(value);
        if (std::is_unsigned_v<Datum> && VxNumberFetchAsReal(number) < 0)
            return throwExportError(type, VxSTR("cannot store negative value in unsigned integer"));
        store(contents, datumOf<Datum>(number));
        if (release)
            VxValueRelease(value);
        return true;
    };
    descriptor.describe = [](void* contents, VxStringRef& description) {
        return VxStringFormat(description, format, load<Datum>(contents));
    };
    return VxNamedForeignTypeInfoCreate(name, &descriptor, type);
}

bool makeBoolType()
{
    VxForeignTypeDescriptor descriptor = scalarDescriptor<bool, VxForeignLayoutCode::Bool>(kVxBooleanTypeInfo);
    descriptor.importValue = [](void* contents, bool, VxValueRef& value) {
        return VxValueCopy(VxBooleanFromBool(load<bool>(contents)), value);
    };
    descriptor.exportValue = [](VxValueRef value, bool release, void* contents) {
        store(contents, value == kVxTrue);
        if (release)
            VxValueRelease(value);
        return true;
    };
    descriptor.describe = [](void* contents, VxStringRef& description) {
        return VxStringCopy(load<bool>(contents) ? VxSTR("<foreign true>") : VxSTR("<foreign false>"), description);
    };
    return VxNamedForeignTypeInfoCreate(VxNAME("__builtin__.bool"), &descriptor, kVxBoolTypeInfo);
}

bool makePointerType()
{
    VxForeignTypeDescriptor descriptor = scalarDescriptor<void*, VxForeignLayoutCode::Pointer>(kVxNullTypeInfo);
    descriptor.initialize = [](void* contents) { return store<void*>(contents, nullptr); };
    descriptor.defined = [](void* contents) { return load<void*>(contents) != nullptr; };
    descriptor.describe = [](void* contents, VxStringRef& description) {
        return VxStringFormat(description, "<foreign pointer %p>", load<void*>(contents));
    };
    return VxNamedForeignTypeInfoCreate(VxNAME("__builtin__.pointer"), &descriptor, kVxPointerTypeInfo);
}

constexpr char kIntFormat[] = "<foreign integer %i>";
constexpr char kUIntFormat[] = "<foreign unsigned integer %u>";
constexpr char kFloatFormat[] = "<foreign float %g>";
constexpr char kDoubleFormat[] = "<foreign double %g>";
constexpr char kSizeFormat[] = "<foreign size %zu>";
constexpr char kSSizeFormat[] = "<foreign ssize %zd>";

} // namespace

VxTypeInfoRef VxForeignBoolTypeInfo()
{
    return kVxBoolTypeInfo;
}

VxTypeInfoRef VxForeignIntTypeInfo()
{
    return kVxIntTypeInfo;
}

VxTypeInfoRef VxForeignUIntTypeInfo()
{
    return kVxUIntTypeInfo;
}

VxTypeInfoRef VxForeignFloatTypeInfo()
{
    return kVxFloatTypeInfo;
}

VxTypeInfoRef VxForeignDoubleTypeInfo()
{
    return kVxDoubleTypeInfo;
}

VxTypeInfoRef VxForeignPointerTypeInfo()
{
    return kVxPointerTypeInfo;
}

VxTypeInfoRef VxForeignSizeTypeInfo()
{
    return kVxSizeTypeInfo;
}

VxTypeInfoRef VxForeignSSizeTypeInfo()
{
    return kVxSSizeTypeInfo;
}

bool VxForeignModuleInitialize()
{
    using enum VxForeignLayoutCode;
    return makeBoolType() && makePointerType() &&
           makeNumericType<int32_t, SInt32, kVxIntTypeInfo, kIntFormat>(VxNAME("__builtin__.int")) &&
           makeNumericType<uint32_t, UInt32, kVxUIntTypeInfo, kUIntFormat>(VxNAME("__builtin__.uint")) &&
           makeNumericType<float, Float32, kVxFloatTypeInfo, kFloatFormat>(VxNAME("__builtin__.float")) &&
           makeNumericType<double, Float64, kVxDoubleTypeInfo, kDoubleFormat>(VxNAME("__builtin__.double")) &&
           makeNumericType<size_t, UInt64, kVxSizeTypeInfo, kSizeFormat>(VxNAME("__builtin__.size")) &&
           makeNumericType<ptrdiff_t, SInt64, kVxSSizeTypeInfo, kSSizeFormat>(VxNAME("__builtin__.ssize")) &&
           VxNamedErrorTypeInfoCreate(VxNAME("norvane.lang.ForeignTypeImportError"), VxNAME("runtime"),
                                      VxSTR("error importing foreign '%{type}' value: %{reason}"),
                                      kVxForeignImportErrorTypeInfo) &&
           VxNamedErrorTypeInfoCreate(VxNAME("norvane.lang.ForeignTypeExportError"), VxNAME("runtime"),
                                      VxSTR("error exporting foreign '%{type}' value: %{reason}"),
                                      kVxForeignExportErrorTypeInfo);
}

void VxForeignModuleFinalize()
{
    for (VxTypeInfoRef* type : {&kVxBoolTypeInfo, &kVxIntTypeInfo, &kVxUIntTypeInfo, &kVxFloatTypeInfo,
                                &kVxDoubleTypeInfo, &kVxPointerTypeInfo, &kVxSizeTypeInfo, &kVxSSizeTypeInfo,
                                &kVxForeignImportErrorTypeInfo, &kVxForeignExportErrorTypeInfo})
        VxValueReleaseAndClear(*type);
}
