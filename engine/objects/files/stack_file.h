// The container around a main stack and its substacks: a header with the format's version, a prologue with the
// character set, the records, and a zero byte.

#pragma once

#include "engine/system/streams/record_tags.h"

#include <memory>

class VxObject;
class VxStack;

enum class VxStackHeaderKind : uint8_t {
    None,
    Stack,
    Mangled, // A legacy header whose line ends have been converted, and so the bytes after it too.
};

struct VxStackFileHeader {
    VxStackHeaderKind kind = VxStackHeaderKind::None;
    uint32_t version = 0;
    std::string bytes; // All that was read.
};

VxStackFileHeader VxStackFileReadHeader(VxFileHandle& file);
// Everything after the header. Null when that is damaged.
std::unique_ptr<VxStack> VxStackFileRead(VxFileHandle& file, uint32_t version, VxObject& owner);

// The newest format is used only for a stack that needs it.
[[nodiscard]] VxIOStatus VxStackFileWrite(VxFileHandle& file, VxStack& stack, uint32_t version);

// What stack files and pickles share.

// The short header of the newest format that is no newer than the version.
std::string_view VxStackFileGetHeader(uint32_t version);
constexpr size_t kVxStackFileHeaderSize = 8;

[[nodiscard]] VxIOStatus VxIoWriteCharset(VxFileHandle& file);
// Sets VxIoForeignCharset.
[[nodiscard]] VxIOStatus VxIoReadCharset(VxFileHandle& file);
