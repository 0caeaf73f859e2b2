/*
 * Turns the bytes of a resource fork into a list of resources and back. Parsing follows offsets
 * from the header to the map, from there to the types, and from each type to its references, which
 * lead to names and data; the text is copied, so the list does not depend on the fork. Formatting
 * fills separate sections side by side, since the size that one has reached is the offset of what
 * comes next in it, and joins them at the end. Both directions give nothing at all rather than a
 * partial outcome.
 */
#include "engine/system/resources/resource_map.h"

#include <algorithm>

namespace {

constexpr uint32_t kDataOffset = 256;
// Room for the 16 bytes of the header's copy and 8 more that stay zero.
constexpr size_t kMapReservedSize = 24;
// The reserved bytes and two offsets of 2 bytes each, to the types and to the names.
constexpr uint16_t kTypeListOffset = 28;
constexpr size_t kTypeEntrySize = 8;
// 2 bytes of id, 2 of name offset, 4 of attributes and data offset, and 4 unused.
constexpr size_t kReferenceSize = 12;
constexpr uint16_t kNoName = 0xFFFF;
constexpr int kAttributesShift = 24; // They share a word with the offset of the data.
constexpr uint32_t kLargestDataOffset = (1 << kAttributesShift) - 1;

// Counts are stored less one.
uint16_t readCount(VxByteReader& reader)
{
    // A stored 0xFFFF wraps to 0, which is how a map without types reads.
    return static_cast<uint16_t>(reader.read<uint16_t>() + 1);
}

class Parser {
public:
    explicit Parser(VxBytes fork) : m_fork(fork) {}

    // On failure the list may hold half-read resources, and the caller drops it.
    bool parse(VxResources& resources)
    {
        VxByteReader header = at(0);
        m_data = header.read<uint32_t>();
        const uint64_t map = header.read<uint32_t>();
        // Sums are made in 64 bits, so a large offset cannot wrap round to a valid place.
        const uint64_t typeList = map + header.seek(map + kMapReservedSize).read<uint16_t>();
        m_names = map + header.read<uint16_t>();

        VxByteReader types = at(typeList);
        for (uint16_t typeCount = readCount(types); typeCount > 0 && types.ok(); --typeCount) {
            const std::string type(VxTextOf(types.take(VxResource::kTypeLength)));
            uint16_t count = readCount(types);
            // The offset in a type's entry counts from the start of the type list, not of the map.
            for (VxByteReader references = at(typeList + types.read<uint16_t>()); count > 0; --count) {
                if (!parseReference(references, resources.emplace_back(VxResource{type})))
                    return false;
            }
        }
        return header.ok() && types.ok();
    }

private:
    VxByteReader at(uint64_t offset) const { return VxByteReader(m_fork, std::endian::big).seek(offset); }

    bool parseReference(VxByteReader& reference, VxResource& resource)
    {
        resource.id = reference.read<int16_t>();
        const auto nameOffset = reference.read<uint16_t>();
        const auto word = reference.read<uint32_t>();
        resource.attributes = static_cast<uint8_t>(word >> kAttributesShift);
        reference.skip(sizeof(uint32_t));

        // Without a name the reader rests at the start, so that its check below passes.
        VxByteReader name = at(nameOffset == kNoName ? 0 : m_names + nameOffset);
        if (nameOffset != kNoName)
            resource.name = VxTextOf(name.take(name.read<uint8_t>()));
        VxByteReader data = at(m_data + (word & kLargestDataOffset));
        resource.data = VxTextOf(data.take(data.read<uint32_t>()));

        // References that overlap could make a small fork stand for a vast amount.
        m_claimed += kReferenceSize + resource.data.size();
        return reference.ok() && name.ok() && data.ok() && m_claimed <= m_fork.size();
    }

    VxBytes m_fork;
    uint64_t m_data = 0;
    uint64_t m_names = 0;
    // In a fork of 1000 bytes, references to the same 400 bytes claim 412 each: two make 824 and
    // pass, the third makes 1236 and fails the parse.
    uint64_t m_claimed = 0;
};

// The writer refers to the bytes beside it, so a section is passed by reference and not copied.
struct Section {
    std::vector<uint8_t> bytes;
    VxByteWriter writer{bytes, std::endian::big};
};

bool addResource(const VxResource& resource, Section& references, Section& names, Section& data)
{
    // Only where a resource starts has to fit, so the last one may run past the limit. A name
    // offset of 0xFFFF is excluded because it means no name.
    if (names.bytes.size() >= kNoName || data.bytes.size() > kLargestDataOffset)
        return false;
    references.writer.write<int16_t>(resource.id);
    references.writer.write<uint16_t>(resource.name.empty() ? kNoName : static_cast<uint16_t>(names.bytes.size()));
    references.writer.write<uint32_t>(uint32_t{resource.attributes} << kAttributesShift |
                                      static_cast<uint32_t>(data.bytes.size()));
    references.writer.write<uint32_t>(0);
    if (!resource.name.empty()) {
        // Names must have at most kLongestName bytes, since the length gets a single byte.
        names.writer.write<uint8_t>(static_cast<uint8_t>(resource.name.size()));
        names.writer.append(VxBytesOf(resource.name));
    }
    data.writer.write<uint32_t>(static_cast<uint32_t>(resource.data.size()));
    data.writer.append(VxBytesOf(resource.data));
    return true;
}

// The views borrow from the resources, which must stay unchanged while they are used.
std::vector<std::string_view> typesOf(const VxResources& resources)
{
    std::vector<std::string_view> types;
    for (const VxResource& resource : resources) {
        if (std::ranges::find(types, resource.type) == types.end())
            types.push_back(resource.type);
    }
    return types;
}

} // namespace

std::optional<VxResources> VxResourcesParse(VxBytes fork)
{
    VxResources resources;
    if (!fork.empty() && !Parser(fork).parse(resources))
        return std::nullopt;
    return resources;
}

std::optional<std::vector<uint8_t>> VxResourcesFormat(const VxResources& resources)
{
    // Allows up to 5461 resources, 65532 bytes of references, which also keeps the counts below
    // within 16 bits.
    if (resources.size() * kReferenceSize > UINT16_MAX)
        return std::nullopt;
    const std::vector<std::string_view> types = typesOf(resources);
    const size_t typeListSize = sizeof(uint16_t) + types.size() * kTypeEntrySize;
    // One type with one resource gives 28 + 10 + 12 = 50.
    const size_t namesOffset = kTypeListOffset + typeListSize + resources.size() * kReferenceSize;
    if (namesOffset > UINT16_MAX)
        return std::nullopt;

    Section map, references, names, data;
    map.bytes.resize(kMapReservedSize);
    map.writer.write<uint16_t>(kTypeListOffset);
    map.writer.write<uint16_t>(static_cast<uint16_t>(namesOffset));
    // With no types this stores 0xFFFF, which readCount turns back into 0.
    map.writer.write<uint16_t>(static_cast<uint16_t>(types.size() - 1));
    for (const std::string_view type : types) {
        map.writer.append(VxBytesOf(type));
        map.writer.write<uint16_t>(static_cast<uint16_t>(std::ranges::count(resources, type, &VxResource::type) - 1));
        // Written before this type's references are added. With two types, the first having three
        // resources, the offsets are 18 and 18 + 36 = 54.
        map.writer.write<uint16_t>(static_cast<uint16_t>(typeListSize + references.bytes.size()));
        for (const VxResource& resource : resources) {
            if (resource.type == type && !addResource(resource, references, names, data))
                return std::nullopt;
        }
    }
    map.writer.append(references.bytes);
    map.writer.append(names.bytes);

    Section fork;
    // Offsets of data and map, then their sizes. 14 bytes of data put the map at 270.
    for (const size_t field :
         {size_t{kDataOffset}, kDataOffset + data.bytes.size(), data.bytes.size(), map.bytes.size()})
        fork.writer.write<uint32_t>(static_cast<uint32_t>(field));
    // Has to come before the padding, or 256 bytes would be copied over the map instead of 16.
    std::ranges::copy(fork.bytes, map.bytes.begin()); // The map begins with a copy of the header.
    fork.bytes.resize(kDataOffset);
    fork.writer.append(data.bytes);
    fork.writer.append(map.bytes);
    // A member is not moved by a plain return, so without this the whole fork would be copied.
    return std::move(fork.bytes);
}
