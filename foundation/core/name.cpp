#include "foundation/name.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>

#include "foundation/core/kinds.h"
#include "foundation/core/large_tables.h"
#include "foundation/error.h"
#include "foundation/hash.h"
#include "foundation/memory.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "foundation/unicode/text_compare.h"

VxNameRef kVxEmptyName;
VxNameRef kVxTrueName;
VxNameRef kVxFalseName;

namespace {

// Every living name, by its caseless hash, in a linearly probed table. The table holds no references.
class NameTable {
public:
    template<typename Predicate>
    VxNameRef find(uint32_t hash, Predicate isWanted) const
    {
        for (size_t place = homeOf(hash); m_entries[place].name != nullptr; place = after(place)) {
            if (m_entries[place].hash == hash && isWanted(m_entries[place].name))
                return m_entries[place].name;
        }
        return nullptr;
    }

    [[nodiscard]] bool makeRoom()
    {
        return m_count < m_size / 2 || resize(std::max(kSmallestSize, m_size * 2)) || VxErrorThrowOutOfMemory();
    }

    // There must be room.
    void add(VxNameRef name)
    {
        insert({name, name->hash});
        ++m_count;
    }

    void remove(VxNameRef name)
    {
        size_t gap = homeOf(name->hash);
        while (m_entries[gap].name != name)
            gap = after(gap);
        // Whatever had to probe past the gap moves back into it.
        for (size_t place = after(gap); m_entries[place].name != nullptr; place = after(place)) {
            if (distance(homeOf(m_entries[place].hash), place) >= distance(gap, place)) {
                m_entries[gap] = m_entries[place];
                gap = place;
            }
        }
        m_entries[gap] = {};
        if (--m_count < m_size / 64 && m_size > kSmallestSize)
            resize(std::max(kSmallestSize, m_size / 8));
    }

private:
    static constexpr size_t kSmallestSize = 4096;

    struct Entry {
        VxNameRef name;
        uint32_t hash;
    };

    // Homes keep their order at every size, so resizing reads and writes memory in sequence.
    size_t homeOf(uint32_t hash) const { return VxHashUInteger(hash) * uint64_t{m_size} >> 32; }
    size_t after(size_t place) const { return (place + 1) & (m_size - 1); }
    size_t distance(size_t from, size_t to) const { return (to - from) & (m_size - 1); }

    void insert(Entry entry)
    {
        size_t place = homeOf(entry.hash);
        while (m_entries[place].name != nullptr)
            place = after(place);
        m_entries[place] = entry;
    }

    bool resize(size_t size)
    {
        auto* const entries = static_cast<Entry*>(VxMemoryAllocateTable(size * sizeof(Entry)));
        if (entries == nullptr)
            return false;
        std::fill_n(entries, size, Entry{});
        const VxOwnedBuffer<Entry> oldEntries(std::exchange(m_entries, entries));
        for (const Entry& entry : std::span(oldEntries.get(), std::exchange(m_size, size))) {
            if (entry.name != nullptr)
                insert(entry);
        }
        return true;
    }

    Entry* m_entries = nullptr;
    size_t m_size = 0; // a power of two
    size_t m_count = 0;
};

constinit NameTable table;

// Names of small indices are asked for over and over, and are kept once made.
constinit VxNameRef smallIndexNames[1024];

constexpr size_t kLongestIndex = sizeof "-2147483648" - 1;

class IndexText {
public:
    explicit IndexText(int32_t index) : m_length(std::to_chars(m_digits, std::end(m_digits), index).ptr - m_digits) {}
    std::string_view view() const { return {m_digits, m_length}; }

private:
    char m_digits[kLongestIndex];
    size_t m_length;
};

uint32_t caselessHash(VxTextView text)
{
    return VxUnicodeHash(text, VxStringOptions::CaselessNormalized);
}

bool isSpelled(VxNameRef name, VxTextView text)
{
    const VxTextView own = VxStringGetView(name->string);
    if (own.length() != text.length())
        return false;
    if (own.isNative() != text.isNative())
        return VxUnicodeCompare(own, text, VxStringOptions::Exact) == 0;
    return text.empty() || std::memcmp(own.storage(), text.storage(), text.byteCount()) == 0;
}

// Names that their last holder let go of lately stay whole, and in the table, for a while: a script that makes an
// array of the same keys again and again, as a loop of split and combine does, finds them there instead of making
// them anew. A name that is asked for again by its spelling lives on as though it had never been let go; one that
// nobody asks for goes when so many others have been let go after it, or when a name of another spelling starts its
// group. Only the heads of groups are kept, so that a kept name holds no other: to the rest of the program a kept
// name does not exist.
class KeptNames {
public:
    static bool isKept(VxNameRef name) { return (name->flags & __VxName::kIsKept) != 0; }

    VxNameRef keep(VxNameRef name)
    {
        name->references = 0;
        if (!m_isOpen || name->key != name || name == m_goingNow)
            return name;
        // Asked for again since it came here, and let go again.
        if (isKept(name))
            return nullptr;
        name->flags |= __VxName::kIsKept;
        const VxNameRef oldest = std::exchange(m_names[m_next], name);
        m_next = m_next + 1 == kRoom ? 0 : m_next + 1;
        return oldest != nullptr ? leave(oldest) : nullptr;
    }

    // A kept name that nobody holds goes now.
    void forget(VxNameRef name)
    {
        const auto place = std::ranges::find(m_names, name);
        if (place != m_names.end())
            *place = nullptr;
        destroy(leave(name));
    }

    // Every name kept that nobody holds goes.
    void close()
    {
        m_isOpen = false;
        for (VxNameRef& name : m_names) {
            if (name != nullptr)
                destroy(leave(std::exchange(name, nullptr)));
        }
    }

private:
    static VxNameRef leave(VxNameRef name)
    {
        name->flags &= ~__VxName::kIsKept;
        return name->references == 0 ? name : nullptr;
    }

    void destroy(VxNameRef name)
    {
        if (name == nullptr)
            return;
        name->references = 1;
        m_goingNow = name;
        VxValueRelease(name);
        m_goingNow = nullptr;
    }

#ifdef NORVANE_SANITIZE
    // A name kept would hide a use after release.
    static constexpr uint32_t kRoom = 1;
    bool m_isOpen = false;
#else
    // Enough for the keys of an array of a good size; what they hold stays small beside what the program keeps.
    static constexpr uint32_t kRoom = 1024;
    bool m_isOpen = true;
#endif
    std::array<VxNameRef, kRoom> m_names{};
    uint32_t m_next = 0;
    VxNameRef m_goingNow = nullptr;
};

constinit KeptNames keptNames;

// The head of the text's group, which may be a kept name.
VxNameRef findGroup(VxStringRef text, uint32_t hash)
{
    return table.find(hash, [&](VxNameRef name) {
        return name->key == name && VxStringIsEqualTo(name->string, text, VxStringOptions::CaselessNormalized);
    });
}

// The head of the group that a new name of the text joins: none where the group has only a kept name, which goes, as
// the new name starts the group as it would have had that name gone when it was let go.
VxNameRef findLivingGroup(VxStringRef text, uint32_t hash)
{
    const VxNameRef head = findGroup(text, hash);
    if (head == nullptr || !KeptNames::isKept(head) || head->references != 0)
        return head;
    keptNames.forget(head);
    return nullptr;
}

bool makeName(VxOwnedString text, uint32_t hash, VxNameRef& result)
{
    VxNameRef name;
    if (!table.makeRoom() || !VxValueAllocate(VxValueTypeCode::Name, name))
        return false;
    const VxNameRef head = findLivingGroup(text, hash);
    name->key = head != nullptr ? VxValueRetain(head) : name;
    name->hash = hash;
    if (const std::optional<int32_t> index = VxNameIndexSpelledBy(VxStringGetView(text))) {
        name->flags |= __VxName::kIsIndex;
        name->index = *index;
    }
    name->string = text.take();
    table.add(name);
    result = name;
    return true;
}

// `source` is the string that the text lies in, if there is one.
bool findOrMakeName(VxTextView text, VxStringRef source, VxNameRef& name)
{
    const uint32_t hash = caselessHash(text);
    if (const VxNameRef existing = table.find(hash, [&](VxNameRef other) { return isSpelled(other, text); })) {
        name = VxValueRetain(existing);
        return true;
    }
    VxOwnedString string;
    if (!(source != nullptr ? VxStringCopy(source, string.out()) : VxStringCreateWithText(text, string.out())))
        return false;
    return makeName(std::move(string), hash, name);
}

} // namespace

namespace {

// Digits and the minus sign are the same units in native text as in UTF-16, so either is read where it lies.
template<typename Unit>
std::optional<int32_t> indexSpelledBy(const Unit* units, uint32_t length)
{
    if (length == 0 || length > kLongestIndex)
        return std::nullopt;
    const bool isNegative = units[0] == '-';
    const Unit* digit = units + isNegative;
    const Unit* const end = units + length;
    if (digit == end || (*digit == '0' && length > 1))
        return std::nullopt;

    int64_t index = 0;
    for (; digit != end; ++digit) {
        const uint32_t value = uint32_t{*digit} - '0';
        if (value > 9)
            return std::nullopt;
        index = index * 10 + value;
    }
    if (isNegative)
        index = -index;
    return std::in_range<int32_t>(index) ? std::optional(static_cast<int32_t>(index)) : std::nullopt;
}

} // namespace

std::optional<int32_t> VxNameIndexSpelledBy(VxTextView text)
{
    return text.isNative() ? indexSpelledBy(text.native(), text.length()) : indexSpelledBy(text.units(), text.length());
}

bool VxNameCreate(VxStringRef text, VxNameRef& name)
{
    return findOrMakeName(VxStringGetView(text), text, name);
}

bool VxNameCreateAndRelease(VxStringRef text, VxNameRef& name)
{
    return VxValueReleaseIfCopied(VxNameCreate(text, name), text);
}

bool VxNameCreateWithNativeChars(const uint8_t* chars, uint32_t count, VxNameRef& name)
{
    return findOrMakeName({chars, count}, nullptr, name);
}

bool VxNameCreateWithNativeChars(const char* chars, uint32_t count, VxNameRef& name)
{
    return VxNameCreateWithNativeChars(reinterpret_cast<const uint8_t*>(chars), count, name);
}

bool VxNameCreateWithCString(const char* nativeText, VxNameRef& name)
{
    return findOrMakeName(VxTextView(std::string_view(nativeText)), nullptr, name);
}

bool VxNameCreateWithChars(const char16_t* chars, uint32_t count, VxNameRef& name)
{
    return findOrMakeName({chars, count}, nullptr, name);
}

bool VxNameCreateWithIndex(int32_t index, VxNameRef& name)
{
    if (index < 0 || index >= std::ssize(smallIndexNames))
        return findOrMakeName(VxTextView(IndexText(index).view()), nullptr, name);

    VxNameRef& kept = smallIndexNames[index];
    if (kept == nullptr && !findOrMakeName(VxTextView(IndexText(index).view()), nullptr, kept))
        return false;
    name = VxValueRetain(kept);
    return true;
}

VxNameRef VxNameInternLiteral(const char* text)
{
    VxNameRef name;
    return VxNameCreateWithCString(text, name) ? name : kVxEmptyName;
}

VxNameRef VxNameLookup(VxStringRef text)
{
    const VxNameRef head = findGroup(text, caselessHash(VxStringGetView(text)));
    return head != nullptr && head->references != 0 ? head : nullptr;
}

namespace {

// The hash of the text of every number below so many, for the leading digits of an integer key: a key whose digits
// are not in order, as a table of scattered numbers has them, is hashed from it in one or two steps.
constexpr uint32_t kHashedHeads = 10000;

constexpr auto kHeadHashes = [] {
    std::array<uint32_t, kHashedHeads> hashes{};
    for (uint32_t head = 0; head < kHashedHeads; ++head) {
        uint32_t divisor = 1;
        while (head / divisor >= 10)
            divisor *= 10;
        VxUnicodeLowHasher hasher;
        for (; divisor > 0; divisor /= 10)
            hasher.add(static_cast<char16_t>('0' + head / divisor % 10));
        hashes[head] = hasher.result();
    }
    return hashes;
}();

} // namespace

// The digits after the head are taken from the last two at a time, by divisions that a compiler turns into
// multiplications, and hashed after it, as the characters of the text would be. A minus sign comes before every digit,
// and so a negative key is hashed from its first digit.
uint32_t VxNameHashIndex(int32_t index)
{
    constexpr size_t kMostPairs = 5;
    uint32_t magnitude = index < 0 ? 0 - static_cast<uint32_t>(index) : static_cast<uint32_t>(index);
    uint32_t lowPairs[kMostPairs];
    size_t pairCount = 0;
    VxUnicodeLowHasher hasher;
    if (index >= 0) {
        for (; magnitude >= kHashedHeads; magnitude /= 100)
            lowPairs[pairCount++] = magnitude % 100;
        hasher = VxUnicodeLowHasher(kHeadHashes[magnitude]);
    } else {
        for (; magnitude >= 100; magnitude /= 100)
            lowPairs[pairCount++] = magnitude % 100;
        hasher.add(u'-');
        if (magnitude >= 10)
            hasher.add(static_cast<char16_t>(kVxDigitPairs[2 * magnitude]));
        hasher.add(static_cast<char16_t>(kVxDigitPairs[2 * magnitude + 1]));
    }
    while (pairCount > 0) {
        const uint32_t pair = lowPairs[--pairCount];
        hasher.add(static_cast<char16_t>(kVxDigitPairs[2 * pair]));
        hasher.add(static_cast<char16_t>(kVxDigitPairs[2 * pair + 1]));
    }
    return hasher.result();
}

bool VxNameIsEqualToWithSensitivity(VxNameRef left, VxNameRef right, bool caseSensitive, bool formSensitive)
{
    if (left == right)
        return true;
    if (caseSensitive && formSensitive)
        return false;
    if (!caseSensitive && !formSensitive)
        return VxNameIsEqualToCaseless(left, right);
    return VxStringIsEqualTo(left->string, right->string,
                             caseSensitive ? VxStringOptions::Normalized : VxStringOptions::Caseless);
}

void VxNameDestroy(VxNameRef name)
{
    table.remove(name);
    if (name->key != name)
        VxValueRelease(name->key);
    VxValueRelease(name->string);
}

bool VxNameModuleInitialize()
{
    return table.makeRoom() && VxNameCreate(kVxEmptyString, kVxEmptyName) && VxNameCreate(kVxTrueString, kVxTrueName) &&
           VxNameCreate(kVxFalseString, kVxFalseName);
}

VxNameRef VxNameKeepReleased(VxNameRef name)
{
    return keptNames.keep(name);
}

// The table stays, for the names of literals and those that static handles still hold.
void VxNameModuleFinalize()
{
    keptNames.close();
    for (VxNameRef& name : smallIndexNames)
        VxValueReleaseAndClear(name);
    VxValueReleaseAndClear(kVxFalseName);
    VxValueReleaseAndClear(kVxTrueName);
    VxValueReleaseAndClear(kVxEmptyName);
}
