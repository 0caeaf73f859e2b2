#include "engine/core/defined_above/result.h"
#include "engine/core/secure_mode.h"
#include "engine/system/file_io.h"
#include "engine/system/files.h"
#include "engine/system/text_encodings.h"
#include "foundation/byte_block.h"
#include "foundation/bytes.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>
#include <string>
#include <string_view>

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

bool saveBytes(VxStringRef path, std::string_view bytes)
{
    const VxOwnedFile file = openIfAllowed(path, VxFileMode::Write);
    if (!file)
        return fail(kCannotOpen);
    if (!file->write(bytes.data(), bytes.size()) || !file->close())
        return fail(kCannotWrite);
    return true;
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

// Text without a byte order mark is native, and keeps the block that it was read into.
bool VxSystemLoadTextFile(VxStringRef path, VxOwnedString& text)
{
    const VxOwnedFile file = openIfAllowed(path, VxFileMode::Read);
    if (!file)
        return fail(kCannotOpen);
    // As much as data can hold, as the bytes of a file with a mark may decode to a text shorter than they are.
    constexpr size_t kLargestFile = UINT32_MAX;
    VxByteBlock block;
    if (!VxSystemReadRestIntoBlock(*file, block, kLargestFile))
        return fail(kCannotRead);
    VxResultSetToEmpty();

    const std::span<const uint8_t> read = VxBytesOf(block.view());
    const VxByteOrderMark mark = VxSystemFindByteOrderMark(read);
    const std::span<const uint8_t> bytes = read.subspan(mark.length);
    VxOwnedString decoded;
    if (!(mark.length == 0 && mark.stringEncoding == VxStringEncoding::Native
              ? block.takeNativeText(decoded)
              : VxStringCreateWithBytes(bytes.data(), bytes.size(), mark.stringEncoding, decoded.out())) ||
        !VxUtilStringNormalizeLineEndings(decoded, text))
        return fail(kCannotRead);
    return true;
}

bool VxSystemSaveBinaryFile(VxStringRef path, VxDataRef data)
{
    return saveBytes(path, {reinterpret_cast<const char*>(VxDataGetBytePtr(data)), VxDataGetLength(data)});
}

// Native text, as nearly all text is, is written from a copy with returns for its line feeds, or as it is when it has
// none.
bool VxSystemSaveTextFile(VxStringRef path, VxStringRef text)
{
    if (const VxTextView view = VxStringGetView(text); view.isNative()) {
        const std::string_view bytes = view.nativeView();
        if (bytes.find('\n') == std::string_view::npos)
            return saveBytes(path, bytes);
        std::string changed(bytes);
        std::ranges::replace(changed, '\n', '\r');
        return saveBytes(path, changed);
    }
    VxOwnedString converted;
    VxOwnedData data;
    if (!VxUtilStringLineEndingsToCR(text, converted) ||
        !VxStringEncode(converted, VxStringEncoding::Native, data.out()))
        return fail(kCannotWrite);
    return VxSystemSaveBinaryFile(path, data);
}
