// An encoded array is one byte that tells its form, and then the array as stack files store it.

#include "engine/core/format_version.h"
#include "engine/core/util/value_helpers.h"
#include "engine/exec/arrays/arrays.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/objects/files/array_persistence.h"
#include "engine/objects/properties/value_types.h"
#include "engine/system/memory_file.h"
#include "foundation/array.h"
#include "foundation/data.h"

namespace {

// Read but not written by the encoder below, which picks between the other two forms. Whatever
// follows this byte is not looked at.
constexpr uint8_t kEmptyForm = 2;
constexpr uint8_t kRecordForm = 5; // Lower bytes are read as this form too.
constexpr uint8_t kTypedValueForm = 6;

// The form byte has to come first, since readArray chooses how to read the rest by it alone.
VxIOStatus writeArray(VxFileHandle& file, VxArrayRef array, uint8_t form)
{
    VX_IO_TRY(VxIoWriteUInt8(file, form));
    if (form == kTypedValueForm)
        return VxIoWriteTypedValue(file, array);
    VxObjectOutputStream stream(file);
    return VxUtilArraySave(array, false, stream);
}

// Gives false on a short read, an unreadable body or a typed value that is no array. The array is
// set only by the last copy, so a failure before it leaves the caller's result as it was.
bool readArray(VxDataRef data, VxOwnedArray& array)
{
    VxMemoryFileHandle file(VxDataGetBytePtr(data), VxDataGetLength(data));
    uint8_t form;
    if (VxIoReadUInt8(file, form) != VxIOStatus::Normal)
        return false;
    // Tested before the range below, because 2 would also pass as at most 5.
    if (form == kEmptyForm)
        return VxArrayCopy(kVxEmptyArray, array.out());

    if (form <= kRecordForm) {
        // The form byte is already consumed, so data of 10 bytes leaves 9 for the stream. The read
        // above succeeded, so the length is at least 1 and the subtraction cannot wrap.
        VxObjectInputStream stream(file, VxDataGetLength(data) - sizeof form);
        VxOwnedArray elements;
        return VxArrayCreateMutable(elements.out()) && VxUtilArrayLoad(elements, stream) == VxIOStatus::Normal &&
               VxArrayCopy(elements, array.out());
    }
    // Any byte above 5 comes here, not just 6. The stored value may be of another type, so it is
    // tested before the cast.
    VxOwnedValue value;
    return VxIoReadTypedValue(file, value) == VxIOStatus::Normal && VxUtilValueIsArray(value) &&
           VxArrayCopy(static_cast<VxArrayRef>(value.get()), array.out());
}

} // namespace

void VxArraysEvalArrayEncode(VxExecutionContext& context, VxArrayRef array, VxStringRef version, VxOwnedData& result)
{
    // Without a version this bound itself is the number, and as it is not below the bound, form 6
    // is written.
    uint32_t number = VxFormatVersion::TypedArrays;
    if (version != nullptr)
        kVxStackFileVersionType.parse(context, version, number);
    if (context.hasError())
        return;
    VxMemoryFileHandle file;
    const uint8_t form = number < VxFormatVersion::TypedArrays ? kRecordForm : kTypedValueForm;
    if (writeArray(file, array, form) != VxIOStatus::Normal || !file.takeBuffer(result))
        context.setError();
}

void VxArraysEvalArrayDecode(VxExecutionContext& context, VxDataRef data, VxOwnedArray& result)
{
    if (!readArray(data, result))
        context.setError();
}

namespace VxParseErrors {
constexpr VxParseError ArrayDecodeArguments{476};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ArrayDecodeOperand{671};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxArraysEvalArrayDecode>(VxFunctionId::ArrayDecode, VxParseErrors::ArrayDecodeArguments,
                                      VxExecErrors::ArrayDecodeOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(ArrayEncoding, kFunctionRows);
