/*
 * Reads and rewrites the companion file that holds a file's resource fork, and carries its other
 * entries along unchanged. The functions that scripts' services call start by building a Companion
 * from the file's path, which finds, reads and parses the companion in one go. Its entries are
 * views into bytes that it owns, so it has to outlive their use. A write formats all entries anew
 * and replaces the companion as a whole, or deletes it when nothing would be left.
 */
#include "engine/system/resources/resource_fork.h"

#include "engine/system/durable_files.h"
#include "engine/system/file_io.h"
#include "engine/system/system_interface.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr uint32_t kMagic = 0x00051607;
constexpr uint32_t kVersion = 0x00020000;
constexpr size_t kFillerSize = 16;
// 4 bytes of magic, 4 of version, 16 of filler and 2 for the count of entries.
constexpr size_t kHeaderSize = 26;
constexpr size_t kDescriptorSize = 12;
constexpr uint32_t kResourceForkId = 2;

// Empty when the entries do not fit the format.
std::vector<uint8_t> formatEntries(const std::vector<VxAppleDoubleEntry>& entries)
{
    std::vector<uint8_t> bytes;
    VxByteWriter writer(bytes, std::endian::big);
    writer.write<uint32_t>(kMagic);
    writer.write<uint32_t>(kVersion);
    bytes.resize(bytes.size() + kFillerSize);
    writer.write<uint16_t>(static_cast<uint16_t>(entries.size()));

    // Offsets count from the start of the file: with one entry its contents begin at 26 + 12 = 38,
    // with two the first begins at 50.
    size_t offset = kHeaderSize + entries.size() * kDescriptorSize;
    for (const VxAppleDoubleEntry& entry : entries) {
        writer.write<uint32_t>(entry.id);
        writer.write<uint32_t>(static_cast<uint32_t>(offset));
        writer.write<uint32_t>(static_cast<uint32_t>(entry.contents.size()));
        offset += entry.contents.size();
    }
    // The casts above may have cut a number short. Checking once here is enough, because those
    // bytes are then dropped.
    if (offset > UINT32_MAX || entries.size() > UINT16_MAX)
        return {};
    for (const VxAppleDoubleEntry& entry : entries)
        writer.append(entry.contents);
    return bytes;
}

class Companion {
public:
    explicit Companion(VxStringRef file)
    {
        std::u16string text = VxStringConvertToUnicode(file);
        // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the prefix goes in front.
        // "/a/b" has its last slash at 2, and becomes "/a/._b".
        path = VxStringFromUTF16(text.insert(text.rfind('/') + 1, u"._"));

        const int savedError = errno; // Most files have none, which is no error for a script to see.
        exists = Vxsystem->fileExists(path);
        errno = savedError;
        // No companion counts as an empty list, so a read finds an empty fork and a write may
        // create the file. One that cannot be opened, read or parsed leaves the list absent, and
        // the callers then keep their hands off it.
        if (!exists) {
            entries.emplace();
        } else if (const VxOwnedFile handle = Vxsystem->openFile(path, VxFileMode::Read)) {
            if (VxSystemReadFileToEnd(*handle, m_bytes) == VxIOStatus::Normal)
                entries = VxAppleDoubleParse(VxDataGetBytes(m_bytes));
        }
    }

    bool isOurs() const { return exists && entries; }

    // The entries must be present, which callers check first.
    VxBytes fork() const
    {
        const auto found = std::ranges::find(*entries, kResourceForkId, &VxAppleDoubleEntry::id);
        return found == entries->end() ? VxBytes() : found->contents;
    }

    VxOwnedString path;
    bool exists;
    std::optional<std::vector<VxAppleDoubleEntry>> entries; // Absent when the file cannot be read.

private:
    // Owns what the entries' contents point into.
    VxOwnedData m_bytes;
};

} // namespace

std::optional<std::vector<VxAppleDoubleEntry>> VxAppleDoubleParse(VxBytes bytes)
{
    // One reader walks the descriptors in order while the other jumps to the contents that they
    // name.
    VxByteReader header(bytes, std::endian::big), body(bytes, std::endian::big);
    if (header.read<uint32_t>() != kMagic)
        return std::nullopt;

    std::vector<VxAppleDoubleEntry> entries;
    size_t total = 0;
    for (auto count = header.skip(sizeof kVersion + kFillerSize).read<uint16_t>(); count > 0 && header.ok(); --count) {
        const auto id = header.read<uint32_t>();
        body.seek(header.read<uint32_t>());
        entries.push_back({id, body.take(header.read<uint32_t>())});
        total += entries.back().contents.size();
    }
    // The total refuses entries that share bytes: in a file of 100 bytes, two that both claim the
    // last 60 add up to 120.
    if (!header.ok() || !body.ok() || total > bytes.size())
        return std::nullopt;
    return entries;
}

bool VxResourceForkRead(VxStringRef path, std::vector<uint8_t>& fork)
{
    const Companion companion(path);
    if (!companion.entries)
        return false;
    fork.assign(companion.fork().begin(), companion.fork().end());
    return true;
}

bool VxResourceForkWrite(VxStringRef path, VxBytes fork)
{
    Companion companion(path);
    if (!companion.entries)
        return false;
    std::vector<VxAppleDoubleEntry>& entries = *companion.entries;
    std::erase_if(entries, [](const VxAppleDoubleEntry& entry) { return entry.id == kResourceForkId; });
    // With other entries left, an empty fork is written as an empty entry instead.
    if (entries.empty() && fork.empty())
        return !companion.exists || Vxsystem->deleteFile(companion.path);

    entries.push_back({kResourceForkId, fork});
    // Copies everything out of the old bytes before the file is replaced.
    const std::vector<uint8_t> bytes = formatEntries(entries);
    return !bytes.empty() && VxSystemReplaceFile(companion.path, bytes) == VxReplacement::Done;
}

size_t VxResourceForkGetSize(VxStringRef path)
{
    const Companion companion(path);
    // Zero stands for an unreadable companion as well as for an empty fork.
    return companion.entries ? companion.fork().size() : 0;
}

void VxResourceForkDelete(VxStringRef path)
{
    if (const Companion companion(path); companion.isOurs())
        std::ignore = Vxsystem->deleteFile(companion.path);
}

// Works from the paths alone, so the file itself may have moved already. Without a readable
// companion at the old name, one at the new name would lend the file a fork that is not its own,
// so it goes.
void VxResourceForkMove(VxStringRef oldPath, VxStringRef newPath)
{
    const Companion source(oldPath), destination(newPath);
    if (!source.isOurs())
        VxResourceForkDelete(newPath);
    else if (destination.entries)
        std::ignore = Vxsystem->renameFileOrFolder(source.path, destination.path);
}
