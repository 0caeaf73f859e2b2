// Whole files, folders and file streams, by UTF-8 path. Every failure leaves an error pending whose info holds the
// "path" and, when the operating system refused, its "description" and "error_code".

#pragma once

#include <cstdint>

#include "foundation/value.h"

extern VxTypeInfoRef kVxSFileIOErrorTypeInfo;
extern VxTypeInfoRef kVxSFileEndOfFileErrorTypeInfo;
extern VxTypeInfoRef kVxSFileInvalidPathErrorTypeInfo;

enum class VxSFileType : uint32_t { Regular = 1, Directory = 2, Link = 32, Unsupported = 0x80000000 };

enum VxSFileOpenFlag : uint32_t {
    kVxSFileOpenRead = 1,
    kVxSFileOpenWrite = 2,
    kVxSFileOpenAppend = 4,
    kVxSFileOpenExclusive = 8,
};

[[nodiscard]] bool VxSFileGetContents(VxStringRef path, VxDataRef& contents);
// Either the whole new contents take the file's place, or the file stays as it was.
[[nodiscard]] bool VxSFileSetContents(VxStringRef path, VxDataRef contents);
[[nodiscard]] bool VxSFileDelete(VxStringRef path);
[[nodiscard]] bool VxSFileCreateDirectory(VxStringRef path);
[[nodiscard]] bool VxSFileDeleteDirectory(VxStringRef path);
// Unsorted, without "." and "..".
[[nodiscard]] bool VxSFileGetDirectoryEntries(VxStringRef path, VxProperListRef& names);
[[nodiscard]] bool VxSFileGetType(VxStringRef path, bool followLinks, VxSFileType& type);
// Every write to the stream appends.
[[nodiscard]] bool VxSFileCreateStream(VxStringRef path, uint32_t openFlags, VxStreamRef& stream);
