#include "engine/objects/files/stack_file.h"

#include "engine/core/util/scoped_value.h"
#include "engine/objects/files/object_record.h"
#include "engine/objects/stack/stack.h"

namespace {

constexpr std::string_view kSignature = "AMBR";
constexpr std::string_view kVersionDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

constexpr size_t kLegacyHeaderSize = 255;
constexpr std::string_view kLegacyMarker = "# Tolvaren ";
constexpr std::string_view kLegacyHeader = "#!/bin/sh\n"
                                           "# Tolvaren 2.4 stack\n"
                                           "# The following is not ASCII text,\n"
                                           "# so now would be a good time to q out of more\f\n"
                                           "exec vx $0 \"$@\"\n";

constexpr uint8_t kNativeCharset = 1;
constexpr uint8_t kSecondPrologueByte = 2;

// False when the file ends first.
bool readUpTo(VxFileHandle& file, size_t size, std::string& bytes)
{
    const size_t known = bytes.size();
    size_t count;
    bytes.resize(size);
    const VxIOStatus status = VxSystemReadFilePartial(bytes.data() + known, size - known, file, count);
    bytes.resize(known + count);
    return status != VxIOStatus::Error && bytes.size() == size;
}

void parseShortHeader(VxStackFileHeader& header)
{
    for (const char character : header.bytes.substr(kSignature.size())) {
        const size_t digit = kVersionDigits.find(character);
        if (digit == std::string_view::npos)
            return;
        header.version = header.version * 10 + static_cast<uint32_t>(digit);
    }
    header.kind = VxStackHeaderKind::Stack;
}

// The marker begins a line, and is followed by a version such as "2.4".
void parseLegacyHeader(VxStackFileHeader& header)
{
    const std::string& bytes = header.bytes;
    const size_t marker = std::string_view(bytes.c_str()).find(kLegacyMarker);
    if (marker == std::string_view::npos || marker < 2)
        return;
    const size_t major = marker + kLegacyMarker.size();
    const size_t minor = major + 2;
    if (minor >= bytes.size())
        return;

    const bool isIntact = bytes[marker - 1] == '\n' && bytes[marker - 2] != '\r';
    header.kind = isIntact ? VxStackHeaderKind::Stack : VxStackHeaderKind::Mangled;
    header.version = static_cast<uint32_t>((bytes[major] - '0') * 1000 + (bytes[minor] - '0') * 100);
}

VxIOStatus readContents(VxFileHandle& file, uint32_t version, VxStack& stack)
{
    std::string unused;
    VX_IO_TRY(VxIoReadCharset(file));
    VX_IO_TRY(VxIoSkip(file, sizeof kSecondPrologueByte));
    VX_IO_TRY(VxIoReadLegacyCString(file, unused));

    VX_IO_TRY(VxIoRequireTag(file, VxRecordTag::Stack));
    VX_IO_TRY(stack.load(file, version));
    VX_IO_TRY(stack.loadSubstacks(file, version));
    return VxIoRequireTag(file, VxRecordTag::End);
}

} // namespace

VxStackFileHeader VxStackFileReadHeader(VxFileHandle& file)
{
    VxStackFileHeader header;
    if (!readUpTo(file, kVxStackFileHeaderSize, header.bytes))
        return header;
    if (header.bytes.starts_with(kSignature))
        parseShortHeader(header);
    else if (readUpTo(file, kLegacyHeaderSize, header.bytes))
        parseLegacyHeader(header);
    return header;
}

std::unique_ptr<VxStack> VxStackFileRead(VxFileHandle& file, uint32_t version, VxObject& owner)
{
    const VxScopedValue charset(VxIoForeignCharset);
    auto stack = std::make_unique<VxStack>();
    stack->setOwner(&owner);
    return readContents(file, version, *stack) == VxIOStatus::Normal ? std::move(stack) : nullptr;
}

VxIOStatus VxStackFileWrite(VxFileHandle& file, VxStack& stack, uint32_t version)
{
    if (version == VxFormatVersion::Widgets && !stack.containsWidget())
        version = VxFormatVersion::Unicode;

    std::string header(VxStackFileGetHeader(version));
    if (version < VxFormatVersion::Blending)
        header.assign(kLegacyHeader).resize(kLegacyHeaderSize);
    VX_IO_TRY(VxIoWrite(file, header.data(), header.size()));
    VX_IO_TRY(VxIoWriteCharset(file));
    VX_IO_TRY(VxIoWriteUInt8(file, kSecondPrologueByte));
    VX_IO_TRY(VxIoWriteCString(file, {}));

    const VxScopedValue origin(Vxsaveorigin, {});
    VX_IO_TRY(stack.save(file, 0, false, version));
    return VxIoWriteTag(file, VxRecordTag::End);
}

std::string_view VxStackFileGetHeader(uint32_t version)
{
    if (version >= VxFormatVersion::Unicode)
        return version >= VxFormatVersion::Widgets ? "AMBR8000" : "AMBR7000";
    return version >= VxFormatVersion::Utf8Labels ? "AMBR5500" : "AMBR2700";
}

VxIOStatus VxIoWriteCharset(VxFileHandle& file)
{
    return VxIoWriteUInt8(file, kNativeCharset);
}

VxIOStatus VxIoReadCharset(VxFileHandle& file)
{
    uint8_t charset;
    VX_IO_TRY(VxIoReadUInt8(file, charset));
    VxIoForeignCharset = charset != kNativeCharset;
    return VxIOStatus::Normal;
}
