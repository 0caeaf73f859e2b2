/*
 * Turns stacks into bytes and back through in-memory files, and assembles the sections of a
 * project into one compressed payload. The stack functions work on the engine's dispatcher, which
 * must already exist. For a project, joinSections lays out headers and data in whole words, and
 * packProject then deflates the joined text.
 */
#include "tests/support/engine_stack_files.h"

#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/digests.h"
#include "engine/system/memory_file.h"
#include "foundation/bytes.h"
#include "foundation/string.h"

#include <zlib.h>

namespace {

void padToWord(std::string& bytes)
{
    // Unsigned negation modulo 4 gives the missing bytes: a size of 5 adds 3, a size of 8 adds
    // none.
    bytes.append(-bytes.size() % 4, '\0');
}

void appendWord(std::string& bytes, uint32_t word)
{
    // Highest byte first, whatever the byte order of the host.
    for (const int shift : {24, 16, 8, 0})
        bytes += static_cast<char>(word >> shift);
}

} // namespace

std::string stackToBytes(VxStack& stack, uint32_t version)
{
    VxMemoryFileHandle file;
    return std::string(VxStackFileWrite(file, stack, version) == VxIOStatus::Normal ? VxTextOf(file.bytes()) : "");
}

void MainStackDestroyer::operator()(VxStack* stack) const
{
    Vxdispatcher->destroyStack(*stack);
}

LoadedStack stackFromBytes(std::string_view bytes)
{
    // A list that has not grown means that no stack was added, so the result owns nothing and its
    // deleter cannot destroy a stack loaded earlier.
    const size_t loaded = Vxdispatcher->getMainStacks().size();
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxStack* stack = Vxdispatcher->loadFromStream(nullptr, nullptr, file);
    return LoadedStack(Vxdispatcher->getMainStacks().size() > loaded ? stack : nullptr);
}

std::string resultText()
{
    VxOwnedString text;
    return VxExecutionContext().convertExecValue(Vxresult->take(), text) ? VxStringConvertToUTF8(text) : "?";
}

std::string joinSections(const std::vector<ProjectSection>& sections)
{
    std::string content;
    for (auto [type, data, hasLongHeader] : sections) {
        // The digest covers all that is joined so far, including earlier headers and padding, but
        // not its own header. The section is a copy, so the caller's stays empty.
        if (type == ProjectSection::kDigest && data.empty()) {
            VxMD5Context md5;
            md5.update(content.data(), content.size());
            data = VxTextOf(md5.digest());
        }
        // The size shares the word with the type, so data must stay below 16 MB (24 bits).
        appendWord(content,
                   (hasLongHeader ? 0x80000000 : 0) | (type & 0x7F) << 24 | static_cast<uint32_t>(data.size()));
        // The type's bits above the lowest seven go here: type 0x85 puts 5 in the first word and
        // 0x100 in this one.
        if (hasLongHeader)
            appendWord(content, type >> 7 << 8);
        padToWord(content += data);
    }
    return content;
}

// A zlib stream is a raw one between two bytes of header and four of checksum.
std::string packProject(std::string_view content)
{
    std::vector<uint8_t> packed(compressBound(content.size()));
    uLongf length = packed.size();
    compress(packed.data(), &length, VxBytesOf(content).data(), content.size());
    std::string payload(VxTextOf(packed).substr(2, length - 6));
    padToWord(payload);
    return payload + std::string(4, '\0');
}
