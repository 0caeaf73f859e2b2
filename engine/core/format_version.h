// The versions of the stack-file format. Everything that writes, reads or accepts a version names it from here.

#pragma once

#include <cstdint>

// Thousands count the major version. Each of these is the first version with what it is named for.
namespace VxFormatVersion {
constexpr uint32_t StackTitles = 1001;
constexpr uint32_t FontTable = 1301;
constexpr uint32_t LinkAttributes = 2300;
constexpr uint32_t OldestWritten = 2400;
constexpr uint32_t Blending = 2700; // Also the first with the short header.
constexpr uint32_t Utf8Labels = 5500;
constexpr uint32_t ParagraphAttributes = Utf8Labels; // And the metadata of text runs.
constexpr uint32_t Unicode = 7000;
constexpr uint32_t TypedArrays = Unicode; // Arrays keep the types of their values.
constexpr uint32_t Widgets = 8000;

constexpr uint32_t Newest = Widgets;
} // namespace VxFormatVersion

constexpr bool VxFormatIsUnicode(uint32_t version)
{
    return version >= VxFormatVersion::Unicode;
}
