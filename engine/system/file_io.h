// Reading and writing an open handle with the engine's status codes.
//
// Reads refuse to start while the user is interrupting the script.
#pragma once

#include "engine/system/file_handle.h"
#include "foundation/value.h"

#include <span>

class VxByteBlock;

// The encodings in which scripts read and write files.
enum class VxFileEncoding : uint8_t {
    Unspecified = 0, // Text; opening settles which.
    Native = 1,
    Utf8 = 2,
    Utf16 = 3,
    Utf16LittleEndian = 4,
    Utf16BigEndian = 5,
    Utf32 = 6,
    Utf32LittleEndian = 7,
    Utf32BigEndian = 8,
    Binary = 9,
};

// Exactly `length` bytes, or an error.
[[nodiscard]] VxIOStatus VxSystemReadFile(void* buffer, size_t length, VxFileHandle& file);

// Up to `length` bytes.
[[nodiscard]] VxIOStatus VxSystemReadFilePartial(void* buffer, size_t length, VxFileHandle& file, size_t& count);

// Everything from the current position on, added to the block: false when a read fails or there is more than `largest`
// bytes. The block is made as large as the file claims to be and a byte more, so that a file is read in one step.
[[nodiscard]] bool VxSystemReadRestIntoBlock(VxFileHandle& file, VxByteBlock& block, size_t largest);
// The same as data, which takes the block over as it is.
[[nodiscard]] VxIOStatus VxSystemReadFileToEnd(VxFileHandle& file, VxOwnedData& data);
// The same as native text, read straight into the block that the text keeps, so that a large file is copied only by the
// read itself.
[[nodiscard]] VxIOStatus VxSystemReadFileToEndAsNativeText(VxFileHandle& file, VxOwnedString& text);

// Writing to standard input succeeds and does nothing.
[[nodiscard]] VxIOStatus VxSystemWriteFile(const void* data, size_t length, VxFileHandle& file);

// Leaves the position as it was.
[[nodiscard]] VxIOStatus VxSystemWriteFileAt(const void* data, size_t length, int64_t offset, VxFileHandle& file);

constexpr VxIOStatus VxIOStatusOf(bool succeeded)
{
    return succeeded ? VxIOStatus::Normal : VxIOStatus::Error;
}

struct VxByteOrderMark {
    VxFileEncoding encoding;
    VxStringEncoding stringEncoding;
    uint8_t length;
};

// The mark that `bytes` begin with; native and of length 0 when there is none.
VxByteOrderMark VxSystemFindByteOrderMark(std::span<const uint8_t> bytes);

// Looks for a mark at the start of the file, leaving the position as it was.
VxFileEncoding VxSystemDetectTextEncoding(VxFileHandle& file);
// The same for a file just opened, and so at its start, that is read for nothing else: its position is not restored.
VxFileEncoding VxSystemDetectTextEncodingOfOpened(VxFileHandle& file);
