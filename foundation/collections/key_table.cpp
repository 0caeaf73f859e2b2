#include "foundation/collections/key_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <optional>
#include <span>

#include <cstring>

#include "foundation/core/large_tables.h"
#include "foundation/core/slab_pool.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/unicode/text_compare.h"

namespace {

// For each size step, the number of slots and the most keys that they may hold.
constexpr uint32_t kVxHashTableCapacities[] = {
    0,       3,        7,        13,       23,       41,       71,        127,       191,       251,
    383,     631,      1087,     1723,     2803,     4523,     7351,      11959,     19447,     31231,
    50683,   81919,    132607,   214519,   346607,   561109,   907759,    1468927,   2376191,   3845119,
    6221311, 10066421, 16287743, 26354171, 42641881, 68996069, 111638519, 180634607, 292272623, 472907251};
constexpr uint32_t kVxHashTableThresholds[] = {
    0,       3,       6,        11,       19,       32,       52,       85,        118,       155,
    237,     390,     672,      1065,     1732,     2795,     4543,     7391,      12019,     19302,
    31324,   50629,   81956,    132580,   214215,   346784,   561026,   907847,    1468567,   2376414,
    3844982, 6221390, 10066379, 16287773, 26354132, 42641916, 68996399, 111638327, 180634415, 292272755};

// For each size step, what homeOf multiplies a hash by: 2^64 divided by the number of slots, rounded up.
constexpr auto kHomeMultipliers = [] {
    std::array<uint64_t, std::size(kVxHashTableCapacities)> multipliers{};
    for (size_t step = 1; step < multipliers.size(); ++step)
        multipliers[step] = UINT64_MAX / kVxHashTableCapacities[step] + 1;
    return multipliers;
}();

// A table shrinks when its keys would leave room in one so many steps smaller.
constexpr uint8_t kShrinkSteps = 2;

// How far ahead the loops over a whole table ask for the memory that they will need.
constexpr uint32_t kLookAhead = 16;

// The most integers of waiting keys whose block is kept once they have been placed.
constexpr uint32_t kKeptWaitingRoom = 64;

} // namespace

// A layout is the state of a table all of whose keys are text, placed, and at most kMostSharedKeys. It holds the
// layouts that its keys and one more lead to, so that the tables that follow it find them, and they live as long as it
// does; the first layouts are held by their first key's place in a small cache. The number of layouts is bounded, so
// that what the cache and their children hold stays small.
struct VxKeyTable::Layout {
    static constexpr uint32_t kMostChildren = 4;

    uint32_t references;
    uint32_t count;
    uint32_t slotCount;
    uint32_t unusedSlotCount;
    uint64_t homeMultiplier;
    uint8_t sizeStep;
    uint8_t childCount;
    bool hashesDiffer; // no two keys hash alike, and so none matches another however case and form are compared
    Layout* children[kMostChildren];
    Key* keys;
    Slot* slots;

    VxNameRef lastName() const { return keys[count - 1].name; }
};

namespace {

constexpr uint32_t kMostLayouts = 4096;

// The records and first slots of small tables that have their own (see reserveKeys and allocateSlots).
constexpr size_t kSmallKeysBytes = 128;
constexpr size_t kSmallSlotsBytes = 80;
VxSlabPool smallKeysPool(kSmallKeysBytes);
VxSlabPool smallSlotsPool(kSmallSlotsBytes);
uint32_t layoutCount = 0;

} // namespace

VxKeyTable::~VxKeyTable()
{
    if (m_layout != nullptr) {
        release(m_layout);
    } else {
        for (const Key& key : std::span(m_keys, m_recordedCount))
            VxValueRelease(key.name);
        freeKeys();
        freeSlots(m_slots);
    }
    smallSlotsPool.release(m_smallSlots);
    VxMemoryDeallocate(m_waiting);
    delete m_integers;
    delete m_pairs;
}

VxIntegerIndex* VxKeyTable::integers()
{
    if (m_integers == nullptr && (m_integers = new (std::nothrow) VxIntegerIndex) == nullptr)
        VxErrorThrowOutOfMemory();
    return m_integers;
}

bool VxKeyTable::copyFrom(const VxKeyTable& other)
{
    if (other.m_layout == nullptr)
        return copyOwnFrom(other);
    if (other.m_pairs != nullptr && !copyPairs(*other.m_pairs))
        return false;
    ++other.m_layout->references;
    adopt(other.m_layout);
    return true;
}

bool VxKeyTable::copyOwnFrom(const VxKeyTable& other)
{
    const uint32_t stored = other.m_recordedCount;
    const uint32_t waiting = other.waitingCount();
    if (!reserveKeys(stored) || !reserveWaiting(waiting) ||
        (other.m_slots != nullptr && !allocateSlots(other.m_sizeStep)) ||
        (other.m_integers != nullptr && (integers() == nullptr || !m_integers->copyFrom(*other.m_integers))) ||
        (other.m_pairs != nullptr && !copyPairs(*other.m_pairs)))
        return false;
    std::copy_n(other.m_keys, stored, m_keys);
    std::copy_n(other.m_waiting, waiting, m_waiting);
    std::copy_n(other.m_slots, other.m_slotCount, m_slots);
    m_unusedSlotCount = other.m_unusedSlotCount;
    m_count = other.m_count;
    m_placedCount = other.m_placedCount;
    m_recordedCount = stored;
    m_firstIndex = other.m_firstIndex;
    m_isRun = other.m_isRun;
    m_mayHoldCodedIntegers = other.m_mayHoldCodedIntegers;
    for (const Key& key : std::span(m_keys, stored)) {
        if (key.name != nullptr)
            VxValueRetain(key.name);
    }
    return true;
}

bool VxKeyTable::isSequence() const
{
    if (m_isRun)
        return m_count == 0 || m_firstIndex == 1;
    // Keys are distinct, so it is enough that each is in range. One that is no integer has the index 0 or a code.
    const auto inRange = [&](int32_t index) { return index >= 1 && static_cast<uint32_t>(index) <= m_count; };
    return std::all_of(m_keys, m_keys + m_recordedCount, [&](const Key& key) { return inRange(key.index); }) &&
           std::all_of(m_waiting, m_waiting + waitingCount(), inRange);
}

// Only keys that are no integers are looked for here, and integer keys never match them.
uint32_t VxKeyTable::findInSlots(VxArrayKey key, bool caseSensitive, bool formSensitive) const
{
    if (m_placedCount == 0)
        return kNone;
    // Where case or form is ignored, several keys may match, and the first in the chain wins. A rehash can change the
    // order of a chain, so when the keys that wait for their slots would have caused one, they are placed first. A
    // table that cannot grow answers as it stands.
    if (m_placedCount != m_count && (!caseSensitive || !formSensitive) &&
        m_count > kVxHashTableThresholds[m_sizeStep] && !const_cast<VxKeyTable*>(this)->placeAll())
        VxErrorDiscard();
    const auto matches = [&](const Key& stored) {
        return stored.name == key.name() ||
               (stored.name != nullptr &&
                VxNameIsEqualToWithSensitivity(stored.name, key.name(), caseSensitive, formSensitive));
    };

    const uint32_t hash = key.hash();
    uint32_t number = m_slots[homeOf(hash)].firstOfHome;
    while (number != kNone && !(m_keys[number].hash == hash && matches(m_keys[number])))
        number = m_keys[number].nextOfHome;
    return number;
}

namespace {

bool isAscii(VxTextView text)
{
    const auto ascii = [](auto unit) { return unit < 0x80; };
    return text.isNative() ? std::all_of(text.native(), text.native() + text.length(), ascii)
                           : std::all_of(text.units(), text.units() + text.length(), ascii);
}

// Integer keys are found by value, not by their text, and are spelled with digits and a minus sign. ASCII text can
// match such a spelling, however case and form are compared, only by being it, as the comma operator's join of
// numbers is not.
bool mayBeInteger(VxTextView text)
{
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9')))
        return false;
    return !isAscii(text) || VxNameIndexSpelledBy(text).has_value();
}

// Keys are mostly short: up to 16 bytes are compared as two words that may overlap, without a call.
[[gnu::always_inline]] inline bool sameBytes(const void* left, const void* right, size_t count)
{
    const auto words = [&]<typename Word>(Word) {
        Word first[2], last[2];
        std::memcpy(&first[0], left, sizeof(Word));
        std::memcpy(&first[1], right, sizeof(Word));
        std::memcpy(&last[0], static_cast<const char*>(left) + count - sizeof(Word), sizeof(Word));
        std::memcpy(&last[1], static_cast<const char*>(right) + count - sizeof(Word), sizeof(Word));
        return ((first[0] ^ first[1]) | (last[0] ^ last[1])) == 0;
    };
    if (count >= 8 && count <= 16)
        return words(uint64_t{});
    if (count >= 4 && count < 8)
        return words(uint32_t{});
    return std::memcmp(left, right, count) == 0;
}

[[gnu::always_inline]] inline bool isSpelled(VxStringRef string, VxTextView text)
{
    const VxTextView own = VxStringGetView(string);
    if (own.length() != text.length())
        return false;
    if (own.isNative() != text.isNative())
        return VxUnicodeCompare(own, text, VxStringOptions::Exact) == 0;
    return sameBytes(own.storage(), text.storage(), text.byteCount());
}

} // namespace

VxKeyTable::KeyText::KeyText(VxStringRef string) : m_bits(reinterpret_cast<uintptr_t>(string))
{
    if (string == nullptr || !VxStringIsNative(string) || VxStringGetLength(string) > kMostHeld)
        return;
    const VxTextView view = VxStringGetView(string);
    m_bits = held(view.native(), view.length());
}

// The characters where the record holds them, read without reading past them.
uint64_t VxKeyTable::KeyText::held(const VxNativeChar* chars, uint32_t count)
{
    const auto overlapping = [&]<typename Word>(Word) {
        Word first, last;
        std::memcpy(&first, chars, sizeof(Word));
        std::memcpy(&last, chars + count - sizeof(Word), sizeof(Word));
        return uint64_t{first} | uint64_t{last} << ((count - sizeof(Word)) * 8);
    };
    const uint64_t bytes = count >= sizeof(uint32_t)   ? overlapping(uint32_t{})
                           : count >= sizeof(uint16_t) ? overlapping(uint16_t{})
                           : count == 1                ? uint64_t{chars[0]}
                                                       : 0;
    return bytes << kCharsShift | uint64_t{count} << kCountShift | kHeld;
}

VxTextView VxKeyTable::KeyText::view() const
{
    if ((m_bits & kHeld) == 0)
        return VxStringGetView(reinterpret_cast<VxStringRef>(m_bits));
    return {reinterpret_cast<const VxNativeChar*>(&m_bits) + kCharsShift / 8,
            static_cast<uint32_t>((m_bits & 0xFF) >> kCountShift)};
}

[[gnu::always_inline]] inline bool VxKeyTable::KeyText::spells(VxTextView text) const
{
    if ((m_bits & kHeld) == 0)
        return isSpelled(reinterpret_cast<VxStringRef>(m_bits), text);
    if (text.length() != (m_bits & 0xFF) >> kCountShift)
        return false;
    return text.isNative() ? held(text.native(), text.length()) == m_bits
                           : VxUnicodeCompare(view(), text, VxStringOptions::Exact) == 0;
}

namespace {

// Up to seven digits, minus signs, points and commas in four bits each, none of them 0, with the top bit set; 0 for
// any other text. No two texts share a code, so that a text key keeps its code where an integer key keeps its value,
// and a lookup of such text can tell the key by its record without reading its name. Codes are negative, as only
// integer keys below kLowestUncoded are.
constexpr int32_t kLowestUncoded = INT32_MIN + (1 << 28);

constexpr uint32_t kMostCodedCharacters = 7;

uint32_t nibbleOf(char32_t c)
{
    return c >= '0' && c <= '9' ? c - '0' + 1 : c == '-' ? 11 : c == '.' ? 12 : c == ',' ? 13 : 0;
}

template<typename Text>
int32_t plainCodeOf(const Text& text, uint32_t length)
{
    if (length == 0 || length > kMostCodedCharacters)
        return 0;
    uint32_t code = 0;
    for (uint32_t index = 0; index < length; ++index) {
        const uint32_t nibble = nibbleOf(text[index]);
        if (nibble == 0)
            return 0;
        code = code << 4 | nibble;
    }
    return static_cast<int32_t>(code | 0x80000000u);
}

// The hash that the name of the text has, or would have: keys that match it in any way share it.
uint32_t hashOfText(VxTextView text)
{
    return VxUnicodeHash(text, VxStringOptions::CaselessNormalized);
}

// The second numbers of pairs take at most so many bits in the index of pairs; pairs with larger ones are left out.
constexpr uint8_t kMostPairShift = 24;

// Longer numbers cannot fit the index of pairs.
constexpr uint32_t kMostPairDigits = 10;

// The two numbers of a text that the comma makes of two whole numbers, "3,-12" as well as "0,7".
struct Pair {
    int64_t first;
    int64_t second;
};

// Each number as the language prints it: digits without leading zeros, after a minus sign unless it is 0.
template<typename Char>
[[gnu::always_inline]] inline bool isPairIn(const Char* chars, uint32_t length, Pair& pair)
{
    uint32_t at = 0;
    const auto whole = [&](int64_t& value) {
        const bool negative = at < length && chars[at] == '-';
        const uint32_t first = at + negative;
        uint32_t end = first;
        int64_t magnitude = 0;
        constexpr int64_t kTen = 10;
        while (end < length && end - first < kMostPairDigits && chars[end] >= '0' && chars[end] <= '9')
            magnitude = magnitude * kTen + (chars[end++] - '0');
        if (end == first || (chars[first] == '0' && (end - first > 1 || negative)))
            return false;
        at = end;
        value = negative ? -magnitude : magnitude;
        return true;
    };
    return length >= 3 && whole(pair.first) && at < length && chars[at++] == ',' && whole(pair.second) && at == length;
}

[[gnu::noinline]] std::optional<Pair> pairSpelledInFull(VxTextView text)
{
    Pair pair;
    const bool isPair =
        text.isNative() ? isPairIn(text.native(), text.length(), pair) : isPairIn(text.units(), text.length(), pair);
    return isPair ? std::optional(pair) : std::nullopt;
}

// Most text keys begin with neither a digit nor a minus sign, and are told so here.
[[gnu::always_inline]] inline std::optional<Pair> pairSpelledBy(VxTextView text)
{
    constexpr uint32_t kShortest = 3;
    if (text.length() < kShortest)
        return std::nullopt;
    const char16_t first = text.isNative() ? text.native()[0] : text.units()[0];
    return first == '-' || (first >= '0' && first <= '9') ? pairSpelledInFull(text) : std::nullopt;
}

} // namespace

VxArrayTextKey VxKeyTable::findSpelled(VxTextView text) const
{
    // A text that may spell an integer may be a key that waits for its slot, or one of a run.
    bool mayBeHeld = mayBeInteger(text);
    // Keys that are no integers are all in slots, and a run has none.
    if (m_isRun || m_placedCount == 0)
        return {nullptr, mayBeHeld};
    const uint32_t hash = hashOfText(text);
    for (uint32_t number = m_slots[homeOf(hash)].firstOfHome; number != kNone; number = m_keys[number].nextOfHome) {
        const Key& key = m_keys[number];
        if (key.hash == hash && !key.text.isNull()) {
            if (key.text.spells(text))
                return {key.name, true};
            mayBeHeld = true;
        }
    }
    return {nullptr, mayBeHeld};
}

// With one candidate in the chain, no order of the chain, now or after a rehash, can make a lookup find another.
uint32_t VxKeyTable::findOnlySpelled(VxTextView text) const
{
    if (const std::optional<Pair> pair = pairSpelledBy(text)) {
        if (const uint32_t number = findPair(pair->first, pair->second); number != kUnsure)
            return number;
    } else if (mayBeInteger(text)) {
        return kUnsure;
    }
    return m_isRun || m_placedCount == 0 ? kNone : findOnlyInChain(text, hashOfText(text));
}

// Only a text key can match such a text; an integer key that shares its hash is passed by. While no integer key
// could have the text's code for its value, the key with that code is the key spelled so.
uint32_t VxKeyTable::findOnlyPlain(std::string_view text) const
{
    if (m_isRun || m_placedCount == 0)
        return kNone;
    if (const std::optional<Pair> pair = pairSpelledBy(VxTextView(text))) {
        if (const uint32_t number = findPair(pair->first, pair->second); number != kUnsure)
            return number;
    }
    // The hash and the code in one pass; every character of the text has a nibble.
    VxUnicodeLowHasher hasher;
    uint32_t nibbles = 0;
    for (const char c : text) {
        hasher.add(static_cast<char16_t>(c));
        nibbles = nibbles << 4 | nibbleOf(c);
    }
    const uint32_t hash = hasher.result();
    const bool isCodable = !m_mayHoldCodedIntegers && !text.empty() && text.size() <= kMostCodedCharacters;
    const int32_t code = isCodable ? static_cast<int32_t>(nibbles | 0x80000000u) : 0;
    uint32_t found = kNone;
    for (uint32_t number = m_slots[homeOf(hash)].firstOfHome; number != kNone; number = m_keys[number].nextOfHome) {
        const Key& key = m_keys[number];
        const bool isCoded = code != 0 && key.index == code;
        if (key.hash != hash || (!isCoded && isIndex(key)))
            continue;
        if (found != kNone || (!isCoded && !key.text.spells(VxTextView(text))))
            return kUnsure;
        found = number;
    }
    return found;
}

uint32_t VxKeyTable::findOnlyInChain(VxTextView text, uint32_t hash) const
{
    uint32_t found = kNone;
    for (uint32_t number = m_slots[homeOf(hash)].firstOfHome; number != kNone; number = m_keys[number].nextOfHome) {
        const Key& key = m_keys[number];
        if (key.hash != hash)
            continue;
        if (found != kNone || key.text.isNull() || !key.text.spells(text))
            return kUnsure;
        found = number;
    }
    return found;
}

bool VxKeyTable::add(VxArrayKey key)
{
    return key.isIndex() && m_layout == nullptr ? addOwn(key) : addText(key);
}

// A text key, or any key of a table that shares its layout.
bool VxKeyTable::addText(VxArrayKey key)
{
    // A table that has never held a key may take a layout, and so has the one that a fresh table would build.
    const bool isFresh = m_count == 0 && m_slots == nullptr && m_keys == nullptr && m_waiting == nullptr;
    if (!key.isIndex() && (m_layout != nullptr || isFresh)) {
        if (Layout* const next = sharedAfter(key)) {
            ++next->references;
            if (m_layout != nullptr)
                release(m_layout);
            adopt(next);
            if (m_pairs != nullptr)
                indexPair(m_count - 1);
            return true;
        }
    }
    return (m_layout == nullptr || unshare()) && addOwn(key);
}

bool VxKeyTable::addOwn(VxArrayKey key)
{
    if (m_isRun) {
        if (key.isIndex()) {
            m_mayHoldCodedIntegers |= key.index() < kLowestUncoded;
            if (m_count == 0)
                m_firstIndex = key.index();
            if (key.index() == int64_t{m_firstIndex} + m_count) {
                ++m_count;
                return true;
            }
        }
        if (!leaveRun())
            return false;
    }
    if (key.isIndex()) {
        m_mayHoldCodedIntegers |= key.index() < kLowestUncoded;
        if (!reserveWaiting(waitingCount() + 1) || integers() == nullptr || !m_integers->add(key.index(), m_count))
            return false;
        m_waiting[m_count++ - m_recordedCount] = key.index();
        return true;
    }
    if (!placeAll() || !makeRoom() || !reserveKeys(m_count + 1))
        return false;
    setKey(m_count, key);
    m_keys[m_count].hash = key.hash();
    seat(m_count);
    m_placedCount = m_recordedCount = ++m_count;
    if (m_pairs != nullptr)
        indexPair(m_count - 1);
    return true;
}

bool VxKeyTable::remove(uint32_t number)
{
    const uint32_t last = m_count - 1;
    if ((m_layout != nullptr && !unshare()) || (m_isRun && number != last && !leaveRun()) || !placeAll())
        return false;

    const Key removed = m_keys[number];
    linkTo(number) = removed.nextOfHome;
    m_slots[removed.slot].occupant = kRemoved;
    if (!m_isRun && isIndex(removed) && m_integers != nullptr)
        m_integers->remove(removed.index);
    if (int32_t code; m_pairs != nullptr && pairCodeOf(removed, code))
        m_pairs->numbers.remove(code);
    VxValueRelease(removed.name);

    m_placedCount = m_recordedCount = m_count = last;
    if (number != last) {
        linkTo(last) = number;
        m_slots[m_keys[last].slot].occupant = number;
        m_keys[number] = m_keys[last];
        if (isIndex(m_keys[number]) && m_integers != nullptr)
            m_integers->renumber(m_keys[number].index, number);
        if (int32_t code; m_pairs != nullptr && pairCodeOf(m_keys[number], code))
            m_pairs->numbers.renumber(code, number);
    }
    if (m_count == 0) {
        m_isRun = true;
        if (m_integers != nullptr)
            m_integers->clear();
        dropPairs();
    }

    // A table that cannot be made smaller still works.
    if (m_sizeStep > kShrinkSteps && m_count < kVxHashTableThresholds[m_sizeStep - kShrinkSteps] && !rehash(m_count))
        VxErrorDiscard();
    return true;
}

VxArrayKey VxKeyTable::runKeyAt(uint32_t number) const
{
    return VxArrayKey(static_cast<int32_t>(m_firstIndex + int64_t{number}));
}

VxArrayKey VxKeyTable::keyAt(uint32_t number) const
{
    if (m_isRun)
        return runKeyAt(number);
    if (number >= m_recordedCount)
        return VxArrayKey(m_waiting[number - m_recordedCount]);
    const Key& key = m_keys[number];
    return key.name != nullptr ? VxArrayKey(key.name) : VxArrayKey(key.index);
}

uint32_t VxKeyTable::next(uint32_t& cursor)
{
    if (m_placedCount < m_count && !placeAll())
        return kNone;
    while (cursor < m_slotCount) {
        if (cursor + kLookAhead < m_slotCount && m_slots[cursor + kLookAhead].occupant < kRemoved)
            __builtin_prefetch(&m_keys[m_slots[cursor + kLookAhead].occupant]);
        const uint32_t occupant = m_slots[cursor++].occupant;
        if (occupant < kRemoved)
            return occupant;
    }
    return kNone;
}

VxNameRef VxKeyTable::nameAt(uint32_t number)
{
    Key& key = m_keys[number];
    if (key.name == nullptr && VxNameCreateWithIndex(key.index, key.name))
        key.text = KeyText(VxNameGetString(key.name));
    return key.name;
}

bool VxKeyTable::pairCodeOf(const Key& key, int32_t& code) const
{
    if (key.text.isNull())
        return false;
    const std::optional<Pair> pair = pairSpelledBy(key.text.view());
    return pair.has_value() && pairCode(pair->first, pair->second, m_pairs->shift, code);
}

// Makes the index of pairs with room for the largest second number of any pair. A table that cannot make it answers
// without it.
bool VxKeyTable::indexPairs()
{
    uint8_t shift = 0;
    for (const Key& key : std::span(m_keys, m_recordedCount)) {
        const std::optional<Pair> pair = !key.text.isNull() ? pairSpelledBy(key.text.view()) : std::nullopt;
        if (pair.has_value() && pair->second >= 0) {
            const auto width = static_cast<uint8_t>(std::bit_width(static_cast<uint64_t>(pair->second)));
            shift = width <= kMostPairShift ? std::max(shift, width) : shift;
        }
    }
    return indexPairs(shift);
}

bool VxKeyTable::indexPairs(uint8_t shift)
{
    if (m_pairs == nullptr && (m_pairs = new (std::nothrow) PairIndex) == nullptr)
        return false;
    m_pairs->numbers.clear();
    m_pairs->shift = shift;
    for (uint32_t number = 0; number < m_recordedCount; ++number) {
        if (int32_t code; pairCodeOf(m_keys[number], code) && !m_pairs->numbers.add(code, number)) {
            dropPairs();
            VxErrorDiscard();
            return false;
        }
    }
    return true;
}

// For a key just added. A second number too large for the shift makes the index again with a larger one.
void VxKeyTable::indexPair(uint32_t number)
{
    const Key& key = m_keys[number];
    const std::optional<Pair> pair = !key.text.isNull() ? pairSpelledBy(key.text.view()) : std::nullopt;
    if (!pair.has_value())
        return;
    int32_t code;
    if (pairCode(pair->first, pair->second, m_pairs->shift, code)) {
        if (!m_pairs->numbers.add(code, number)) {
            dropPairs();
            VxErrorDiscard();
        }
        return;
    }
    const auto width = static_cast<uint8_t>(std::bit_width(static_cast<uint64_t>(pair->second)));
    if (pair->second >= 0 && width > m_pairs->shift && width <= kMostPairShift)
        static_cast<void>(indexPairs(width));
}

bool VxKeyTable::copyPairs(const PairIndex& other)
{
    if ((m_pairs = new (std::nothrow) PairIndex) == nullptr)
        return VxErrorThrowOutOfMemory();
    m_pairs->shift = other.shift;
    if (m_pairs->numbers.copyFrom(other.numbers))
        return true;
    dropPairs();
    return false;
}

void VxKeyTable::dropPairs()
{
    delete std::exchange(m_pairs, nullptr);
}

bool VxKeyTable::reserveKeys(uint32_t count)
{
    if (count <= m_keyRoom)
        return true;
    static_assert(kSmallKeyCount * sizeof(Key) <= kSmallKeysBytes);
    if (m_keys == nullptr && count <= kSmallKeyCount) {
        if ((m_keys = static_cast<Key*>(smallKeysPool.allocate())) == nullptr)
            return VxErrorThrowOutOfMemory();
        m_keyRoom = kSmallKeyCount;
        return true;
    }
    const uint32_t room = VxMemoryGrownCapacity(m_keyRoom, count);
    if (m_keys != nullptr && m_keyRoom == kSmallKeyCount) {
        Key* moved = nullptr;
        if (!VxMemoryReallocateArray(moved, room))
            return false;
        std::copy_n(m_keys, m_keyRoom, moved);
        smallKeysPool.release(m_keys);
        m_keys = moved;
    } else if (!VxMemoryReallocateArray(m_keys, room)) {
        return false;
    }
    m_keyRoom = room;
    return true;
}

bool VxKeyTable::reserveWaiting(uint32_t count)
{
    if (count <= m_waitingRoom)
        return true;
    const uint32_t room = VxMemoryGrownCapacity(m_waitingRoom, count);
    if (!VxMemoryReallocateArray(m_waiting, room))
        return false;
    m_waitingRoom = room;
    return true;
}

// Stores the keys of the run that have not been placed as waiting ones, and puts each key in the index.
bool VxKeyTable::leaveRun()
{
    if (!reserveWaiting(m_count - m_recordedCount))
        return false;
    if (m_count > 0 && (integers() == nullptr || !m_integers->addRun(m_firstIndex, m_count))) {
        if (m_integers != nullptr)
            m_integers->clear();
        return false;
    }
    for (uint32_t number = m_recordedCount; number < m_count; ++number)
        m_waiting[number - m_recordedCount] = runKeyAt(number).index();
    m_isRun = false;
    return true;
}

// Gives the waiting keys their records, which placing them fills in.
bool VxKeyTable::recordWaiting()
{
    if (!reserveKeys(m_count))
        return false;
    for (uint32_t number = m_recordedCount; number < m_count; ++number)
        setKey(number, VxArrayKey(m_waiting[number - m_recordedCount]));
    m_recordedCount = m_count;
    // A small block is kept for the keys that come next, as those added to a queue between removals.
    if (m_waitingRoom > kKeptWaitingRoom) {
        VxMemoryDeallocate(std::exchange(m_waiting, nullptr));
        m_waitingRoom = 0;
    }
    return true;
}

namespace {

// The hashes of integer keys, as VxNameHashIndex gives them. Neighbours that differ only in their last digit share the
// hash of the digits before it, which is worked out once for them all. The last such digits are remembered from one
// placing to the next, since a queue places about one key at a time, each the neighbour of the one before.
class IndexHashes {
public:
    IndexHashes() : m_leading(lastLeading.digits), m_leadingHash(lastLeading.hash) {}
    IndexHashes(const IndexHashes&) = delete;
    IndexHashes& operator=(const IndexHashes&) = delete;
    ~IndexHashes() { lastLeading = {m_leading, m_leadingHash}; }

    uint32_t of(int32_t index)
    {
        if (index < 10)
            return VxNameHashIndex(index);
        if (index / 10 != m_leading) {
            m_leading = index / 10;
            m_leadingHash = VxNameHashIndex(m_leading);
        }
        VxUnicodeLowHasher hasher(m_leadingHash);
        hasher.add(static_cast<char16_t>('0' + index % 10));
        return hasher.result();
    }

private:
    // No key of two digits or more leads with 0.
    struct Leading {
        int32_t digits = 0;
        uint32_t hash = 0;
    };
    static thread_local Leading lastLeading;

    int32_t m_leading;
    uint32_t m_leadingHash;
};

thread_local IndexHashes::Leading IndexHashes::lastLeading;

// Slots that only say which key is in each and where its home is, for working out where keys land before the table
// takes them.
class Occupancy {
public:
    struct Entry {
        uint32_t number; // kNone in a slot never used
        uint32_t home;
    };

    Occupancy() = default;
    Occupancy(const Occupancy&) = delete;
    Occupancy& operator=(const Occupancy&) = delete;
    ~Occupancy() { VxMemoryDeallocate(m_entries); }

    void swap(Occupancy& other)
    {
        std::swap(m_entries, other.m_entries);
        std::swap(m_room, other.m_room);
        std::swap(m_slotCount, other.m_slotCount);
    }

    [[nodiscard]] bool reset(uint32_t slotCount)
    {
        if (slotCount > m_room) {
            if (!VxMemoryReallocateArray(m_entries, slotCount))
                return false;
            m_room = slotCount;
        }
        m_slotCount = slotCount;
        std::fill_n(m_entries, slotCount, Entry{VxKeyTable::kNone, 0});
        return true;
    }

    Entry& operator[](uint32_t slot) const { return m_entries[slot]; }
    uint32_t slotCount() const { return m_slotCount; }

    void prefetch(uint32_t slot) const { __builtin_prefetch(&m_entries[slot]); }

    // Moves the occupants to the front, in their order, and gives their number. The slots are no longer kept.
    uint32_t gather()
    {
        uint32_t count = 0;
        for (const Entry entry : std::span(m_entries, m_slotCount)) {
            m_entries[count] = entry;
            count += entry.number != VxKeyTable::kNone;
        }
        return count;
    }

    // Probes linearly from the home to the first slot never used.
    void put(uint32_t home, uint32_t number)
    {
        uint32_t slot = home;
        while (m_entries[slot].number != VxKeyTable::kNone)
            slot = slot + 1 == m_slotCount ? 0 : slot + 1;
        m_entries[slot] = {number, home};
    }

private:
    Entry* m_entries = nullptr;
    uint32_t m_room = 0;
    uint32_t m_slotCount = 0;
};

} // namespace

// Catches up with the keys that wait for their slots, exactly as if each had been placed when it was added. They are
// all integers, and in a run each follows from its number.
bool VxKeyTable::placeAll()
{
    if (m_placedCount < m_count && m_placedCount == 0 && m_unusedSlotCount == m_slotCount)
        return placeAllIntoEmptySlots();
    if (m_placedCount < m_count && !m_isRun && !recordWaiting())
        return false;
    IndexHashes hashes;
    while (m_placedCount < m_count) {
        if (!makeRoom())
            return false;
        const uint32_t end = std::min(m_count, kVxHashTableThresholds[m_sizeStep]);
        if (m_isRun) {
            if (!reserveKeys(end))
                return false;
            for (uint32_t number = m_placedCount; number < end; ++number)
                setKey(number, runKeyAt(number));
            m_recordedCount = end;
        }
        for (Key& key : std::span(m_keys + m_placedCount, m_keys + end))
            key.hash = key.name != nullptr ? VxNameGetHash(key.name) : hashes.of(key.index);
        for (; m_placedCount < end; ++m_placedCount) {
            prefetchHome(std::min(m_placedCount + kLookAhead, end - 1));
            seat(m_placedCount);
        }
    }
    return true;
}

// The same for a table in which no key has its slot yet and no slot was ever used, as when the first key of many is
// removed. The growth of the table, each step taking the keys in the order of the slots of the one before, is played
// on plain rows of occupants; only the last step's slots are made, and each home's chain is linked once, in the order
// in which probing meets its keys.
bool VxKeyTable::placeAllIntoEmptySlots()
{
    if (!m_isRun ? !recordWaiting() : !reserveKeys(m_count))
        return false;
    if (m_isRun) {
        for (uint32_t number = m_recordedCount; number < m_count; ++number)
            setKey(number, runKeyAt(number));
        m_recordedCount = m_count;
    }
    // The hashes are read at random as the table grows, from a row that takes less memory than the records.
    uint32_t* hashRow = nullptr;
    if (!VxMemoryReallocateArray(hashRow, m_count))
        return false;
    const VxOwnedBuffer<uint32_t> hashes(hashRow);
    IndexHashes indexHashes;
    for (uint32_t number = 0; number < m_count; ++number) {
        Key& key = m_keys[number];
        hashes[number] = key.hash = key.name != nullptr ? VxNameGetHash(key.name) : indexHashes.of(key.index);
    }

    Occupancy occupancy, grown;
    uint8_t sizeStep = m_sizeStep;
    if (!occupancy.reset(kVxHashTableCapacities[sizeStep]))
        return false;
    for (uint32_t placed = 0;;) {
        const uint32_t slotCount = occupancy.slotCount();
        const uint64_t multiplier = kHomeMultipliers[sizeStep];
        const uint32_t end = std::min(m_count, kVxHashTableThresholds[sizeStep]);
        for (; placed < end; ++placed) {
            if (placed + kLookAhead < end)
                occupancy.prefetch(homeIn(hashes[placed + kLookAhead], multiplier, slotCount));
            occupancy.put(homeIn(hashes[placed], multiplier, slotCount), placed);
        }
        if (placed == m_count)
            break;
        const uint32_t* const threshold = std::ranges::lower_bound(kVxHashTableThresholds, placed + 1);
        if (threshold == std::end(kVxHashTableThresholds))
            return VxErrorThrowOutOfMemory();
        sizeStep = static_cast<uint8_t>(threshold - kVxHashTableThresholds);
        const uint32_t grownCount = kVxHashTableCapacities[sizeStep];
        const uint64_t grownMultiplier = kHomeMultipliers[sizeStep];
        if (!grown.reset(grownCount))
            return false;
        // The occupants gathered at the front first, so that the memory of those to come can be asked for.
        const uint32_t count = occupancy.gather();
        for (uint32_t place = 0; place < count; ++place) {
            if (place + 2 * kLookAhead < count) {
                __builtin_prefetch(&hashes[occupancy[place + 2 * kLookAhead].number]);
                grown.prefetch(homeIn(hashes[occupancy[place + kLookAhead].number], grownMultiplier, grownCount));
            }
            const uint32_t number = occupancy[place].number;
            grown.put(homeIn(hashes[number], grownMultiplier, grownCount), number);
        }
        occupancy.swap(grown);
    }

    // The last key so far of each home's chain, in the other row's memory, and each key's successor in its chain.
    Occupancy& lastOfHome = grown;
    uint32_t* nextRow = nullptr;
    if (!lastOfHome.reset(occupancy.slotCount()) || !VxMemoryReallocateArray(nextRow, m_count))
        return false;
    const VxOwnedBuffer<uint32_t> nextOf(nextRow);
    Slot* const oldSlots = m_slots;
    if (sizeStep != m_sizeStep || m_slots == nullptr) {
        if (!allocateSlots(sizeStep))
            return false;
        freeSlots(oldSlots);
    }
    m_unusedSlotCount = m_slotCount - m_count;

    // A chain goes from its home's slot on, in the order of the slots, but for the keys that probing reached by
    // coming round to the first slot, which end it. Those lie in the slots from the first up to one never used. Each
    // key's slot and successor are gathered in rows by number, which take less memory than the records that then
    // take them in order.
    const std::span<uint32_t> slotOf(hashes.get(), m_count);
    const auto link = [&](uint32_t slot) {
        const auto [number, home] = occupancy[slot];
        uint32_t& last = lastOfHome[home].number;
        (last == kNone ? m_slots[home].firstOfHome : nextOf[last]) = number;
        nextOf[number] = kNone;
        last = number;
    };
    for (uint32_t slot = 0; slot < m_slotCount; ++slot) {
        const auto [number, home] = occupancy[slot];
        m_slots[slot] = {number, kNone};
        if (number == kNone)
            continue;
        slotOf[number] = slot;
        if (home <= slot)
            link(slot);
    }
    for (uint32_t slot = 0; slot < m_slotCount && occupancy[slot].number != kNone; ++slot) {
        if (occupancy[slot].home > slot)
            link(slot);
    }
    for (uint32_t number = 0; number < m_count; ++number) {
        m_keys[number].slot = slotOf[number];
        m_keys[number].nextOfHome = nextOf[number];
    }
    m_placedCount = m_count;
    return true;
}

bool VxKeyTable::makeRoom()
{
    return m_placedCount < kVxHashTableThresholds[m_sizeStep] || rehash(m_placedCount + 1);
}

void VxKeyTable::setKey(uint32_t number, VxArrayKey key)
{
    // An integer given as one, as every key that waits for its slot is, has neither name nor text yet.
    if (key.name() == nullptr) {
        m_keys[number] = {nullptr, KeyText(), key.index(), 0, kNone, kNone};
        return;
    }
    const VxNameRef name = VxRetained(key.name()).take();
    const VxStringRef text = name != nullptr ? VxNameGetString(name) : nullptr;
    const int32_t index = key.isIndex() ? key.index() : plainCodeOf(VxStringGetView(text), VxStringGetLength(text));
    m_keys[number] = {name, KeyText(text), index, 0, kNone, kNone};
}

// Gives a key its slot, and its place in the chain of its home.
void VxKeyTable::seat(uint32_t number)
{
    Key& key = m_keys[number];
    const uint32_t home = homeOf(key.hash);

    // A removed key's slot is used again only when no other is left.
    const uint32_t vacancy = m_unusedSlotCount > 0 ? kNone : kRemoved;
    uint32_t slot = home;
    while (m_slots[slot].occupant != vacancy)
        slot = slot + 1 == m_slotCount ? 0 : slot + 1;
    if (vacancy == kNone)
        --m_unusedSlotCount;
    m_slots[slot].occupant = number;
    key.slot = slot;

    // The subtraction wraps for slots before the home, which probing reaches last.
    uint32_t* link = &m_slots[home].firstOfHome;
    while (*link != kNone && m_keys[*link].slot - home < slot - home)
        link = &m_keys[*link].nextOfHome;
    key.nextOfHome = std::exchange(*link, number);
}

uint32_t& VxKeyTable::linkTo(uint32_t number)
{
    uint32_t* link = &m_slots[homeOf(m_keys[number].hash)].firstOfHome;
    while (*link != number)
        link = &m_keys[*link].nextOfHome;
    return *link;
}

// Moves to new slots, which are not set. The old ones are the caller's. The first size steps have their slots in the
// table itself, each step its own, so that the old slots stay whole while the keys move.
bool VxKeyTable::allocateSlots(uint8_t sizeStep)
{
    static_assert(kSmallSlotCount == kVxHashTableCapacities[1] + kVxHashTableCapacities[2] && kSmallSizeSteps == 2);
    static_assert(kSmallSlotCount * sizeof(Slot) <= kSmallSlotsBytes);
    const uint32_t slotCount = kVxHashTableCapacities[sizeStep];
    const bool isSmall = sizeStep > 0 && sizeStep <= kSmallSizeSteps;
    if (isSmall && m_smallSlots == nullptr &&
        (m_smallSlots = static_cast<Slot*>(smallSlotsPool.allocate())) == nullptr) {
        VxErrorThrowOutOfMemory();
        return false;
    }
    Slot* const small = !isSmall ? nullptr : sizeStep == 1 ? m_smallSlots + kVxHashTableCapacities[2] : m_smallSlots;
    void* const block =
        small != nullptr && small != m_slots ? small : VxMemoryAllocateTable(size_t{slotCount} * sizeof(Slot));
    if (block == nullptr) {
        // Said outright, so that this function alone shows that success means the slots have moved.
        VxErrorThrowOutOfMemory();
        return false;
    }
    m_slots = static_cast<Slot*>(block);
    m_slotCount = m_unusedSlotCount = slotCount;
    m_homeMultiplier = kHomeMultipliers[sizeStep];
    m_sizeStep = sizeStep;
    return true;
}

// Old slots, once the table has moved to others. The block of small slots goes back to its pool when the table has
// outgrown it.
void VxKeyTable::freeSlots(Slot* slots)
{
    if (!isSmallSlots(slots))
        VxMemoryDeallocate(slots);
    else if (!isSmallSlots(m_slots))
        smallSlotsPool.release(std::exchange(m_smallSlots, nullptr));
}

void VxKeyTable::freeKeys()
{
    if (m_keyRoom == kSmallKeyCount)
        smallKeysPool.release(m_keys);
    else
        VxMemoryDeallocate(m_keys);
}

bool VxKeyTable::rehash(uint32_t neededCount)
{
    const uint32_t* const threshold = std::ranges::lower_bound(kVxHashTableThresholds, neededCount);
    if (threshold == std::end(kVxHashTableThresholds))
        return VxErrorThrowOutOfMemory();
    const std::span<Slot> oldSlots(m_slots, m_slotCount);
    if (!allocateSlots(static_cast<uint8_t>(threshold - kVxHashTableThresholds)))
        return false;
    std::fill_n(m_slots, m_slotCount, Slot{kNone, kNone});

    // Gathers the occupants at the front of the old slots, without a branch that could not be predicted.
    size_t count = 0;
    for (const Slot slot : oldSlots) {
        oldSlots[count] = slot;
        count += slot.occupant < kRemoved;
    }
    for (size_t place = 0; place < count; ++place) {
        if (place + 2 * kLookAhead < count) {
            __builtin_prefetch(&m_keys[oldSlots[place + 2 * kLookAhead].occupant]);
            prefetchHome(oldSlots[place + kLookAhead].occupant);
        }
        seat(oldSlots[place].occupant);
    }
    freeSlots(oldSlots.data());
    return true;
}

VxKeyTable::Layout*& VxKeyTable::rootFor(VxNameRef name)
{
    constexpr uint32_t kRootCount = 64;
    static Layout* roots[kRootCount] = {};
    return roots[(reinterpret_cast<uintptr_t>(name) >> 4) % kRootCount];
}

bool VxKeyTable::hashesDiffer(const VxKeyTable& table)
{
    const std::span<const Key> keys(table.m_keys, table.m_count);
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (std::any_of(keys.begin(), key, [&](const Key& before) { return before.hash == key->hash; }))
            return false;
    }
    return true;
}

// A layout of the table's records and slots, with one reference; null when none may be made.
VxKeyTable::Layout* VxKeyTable::snapshot(const VxKeyTable& table)
{
    static_assert(sizeof(Layout) % alignof(Key) == 0 && sizeof(Key) % alignof(Slot) == 0);
    if (layoutCount == kMostLayouts)
        return nullptr;
    const size_t size = sizeof(Layout) + table.m_count * sizeof(Key) + table.m_slotCount * sizeof(Slot);
    void* block;
    if (!VxMemoryAllocate(size, block)) {
        VxErrorDiscard();
        return nullptr;
    }
    ++layoutCount;
    Layout* const layout = new (block) Layout{1,
                                              table.m_count,
                                              table.m_slotCount,
                                              table.m_unusedSlotCount,
                                              table.m_homeMultiplier,
                                              table.m_sizeStep,
                                              0,
                                              hashesDiffer(table),
                                              {},
                                              reinterpret_cast<Key*>(static_cast<Layout*>(block) + 1),
                                              nullptr};
    layout->slots = reinterpret_cast<Slot*>(layout->keys + table.m_count);
    std::copy_n(table.m_keys, table.m_count, layout->keys);
    std::copy_n(table.m_slots, table.m_slotCount, layout->slots);
    for (const Key& key : std::span(layout->keys, layout->count))
        VxValueRetain(key.name);
    return layout;
}

void VxKeyTable::release(Layout* layout)
{
    if (layout == nullptr || --layout->references > 0)
        return;
    for (Layout* const child : std::span(layout->children, layout->childCount))
        release(child);
    for (const Key& key : std::span(layout->keys, layout->count))
        VxValueRelease(key.name);
    --layoutCount;
    VxMemoryDeallocate(layout);
}

// The layout that adding the text key to this table, shared or empty, gives; made when it is new. Null where the table
// is to add the key to records of its own.
VxKeyTable::Layout* VxKeyTable::sharedAfter(VxArrayKey key)
{
    Layout* const from = m_layout;
    if (from == nullptr) {
        Layout*& root = rootFor(key.name());
        if (root != nullptr && root->lastName() == key.name())
            return root;
        VxKeyTable scratch;
        Layout* made = nullptr;
        if (!scratch.addOwn(key) || (made = snapshot(scratch)) == nullptr) {
            VxErrorDiscard();
            return nullptr;
        }
        release(std::exchange(root, made));
        return made;
    }
    for (Layout* const child : std::span(from->children, from->childCount)) {
        if (child->lastName() == key.name())
            return child;
    }
    if (from->count == kMostSharedKeys || from->childCount == Layout::kMostChildren)
        return nullptr;
    VxKeyTable scratch;
    Layout* made = nullptr;
    if (!scratch.copyOwnFrom(*this) || !scratch.addOwn(key) || (made = snapshot(scratch)) == nullptr) {
        VxErrorDiscard();
        return nullptr;
    }
    from->children[from->childCount++] = made;
    return made;
}

// Takes the layout's records and slots, whose reference the caller has given it.
void VxKeyTable::adopt(Layout* layout)
{
    m_layout = layout;
    m_keys = layout->keys;
    m_keyRoom = 0;
    m_slots = layout->slots;
    m_slotCount = layout->slotCount;
    m_homeMultiplier = layout->homeMultiplier;
    m_unusedSlotCount = layout->unusedSlotCount;
    m_count = m_placedCount = m_recordedCount = layout->count;
    m_sizeStep = layout->sizeStep;
    m_isRun = false;
    m_isFoundByName = layout->hashesDiffer;
}

// Gives a shared table records and slots of its own, the same as the layout's.
bool VxKeyTable::unshare()
{
    Layout* const layout = std::exchange(m_layout, nullptr);
    m_keys = nullptr;
    m_slots = nullptr;
    m_isFoundByName = false;
    if (!reserveKeys(layout->count) || !allocateSlots(layout->sizeStep)) {
        freeKeys();
        adopt(layout);
        return false;
    }
    std::copy_n(layout->keys, layout->count, m_keys);
    std::copy_n(layout->slots, layout->slotCount, m_slots);
    m_unusedSlotCount = layout->unusedSlotCount;
    for (const Key& key : std::span(m_keys, layout->count))
        VxValueRetain(key.name);
    release(layout);
    return true;
}
