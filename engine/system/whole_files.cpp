#include "engine/core/defined_above/result.h"
#include "engine/core/secure_mode.h"
#include "engine/system/file_io.h"
#include "engine/system/files.h"
#include "engine/system/text_encodings.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

constexpr const char* kCannotOpen = "can't open file";
constexpr const char* kCannotRead = "error reading file";
constexpr const char* kCannotWrite = "error writing file";

bool fail(const char* message)
{
    VxResultSetToCString(message);
    return false;
}

VxOwnedFile openIfAllowed(VxStringRef path, VxFileMode mode)
{
    return VxSecureModeCanAccessDisk() ? VxSystemOpenFile(path, mode) : nullptr;
}

} // namespace

bool VxSystemLoadBinaryFile(VxStringRef path, VxOwnedData& data)
{
    const VxOwnedFile file = openIfAllowed(path, VxFileMode::Read);
    if (!file)
        return fail(kCannotOpen);
    if (VxSystemReadFileToEnd(*file, data) != VxIOStatus::Normal)
        return fail(kCannotRead);
    VxResultSetToEmpty();
    return true;
}

bool VxSystemLoadTextFile(VxStringRef path, VxOwnedString& text)
{
    VxOwnedData data;
    if (!VxSystemLoadBinaryFile(path, data))
        return false;

    const VxByteOrderMark mark = VxSystemFindByteOrderMark(VxDataGetBytes(data));
    const std::span<const uint8_t> bytes = VxDataGetBytes(data).subspan(mark.length);
    VxOwnedString decoded;
    if (!VxStringCreateWithBytes(bytes.data(), bytes.size(), mark.stringEncoding, decoded.out()) ||
        !VxUtilStringNormalizeLineEndings(decoded, text))
        return fail(kCannotRead);
    return true;
}

bool VxSystemSaveBinaryFile(VxStringRef path, VxDataRef data)
{
    const VxOwnedFile file = openIfAllowed(path, VxFileMode::Write);
    if (!file)
        return fail(kCannotOpen);
    if (!file->write(VxDataGetBytePtr(data), VxDataGetLength(data)) || !file->close())
        return fail(kCannotWrite);
    return true;
}

bool VxSystemSaveTextFile(VxStringRef path, VxStringRef text)
{
    VxOwnedString converted;
    VxOwnedData data;
    if (!VxUtilStringLineEndingsToCR(text, converted) ||
        !VxStringEncode(converted, VxStringEncoding::Native, data.out()))
        return fail(kCannotWrite);
    return VxSystemSaveBinaryFile(path, data);
}
