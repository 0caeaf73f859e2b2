#include "foundation/collections/key_table.h"
#include "foundation/collections/key_table_steps.h"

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

// A table shrinks when its keys would leave room in one so many steps smaller.
constexpr uint8_t kShrinkSteps = 2;

// The records and first slots of small tables that have their own (see reserveKeys and allocateSlots).
constexpr size_t kSmallKeysBytes = 128;
constexpr size_t kSmallSlotsBytes = 80;
VxSlabPool smallKeysPool(kSmallKeysBytes);
VxSlabPool smallSlotsPool(kSmallSlotsBytes);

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

VxIntegerIndex* VxKeyTable::makeIntegers()
{
    if ((m_integers = new (std::nothrow) VxIntegerIndex) == nullptr)
        VxErrorThrowOutOfMemory();
    return m_integers;
}

bool VxKeyTable::copyFrom(const VxKeyTable& other)
{
    if (other.m_layout == nullptr)
        return copyOwnFrom(other);
    if (other.m_pairs != nullptr && !copyPairs(*other.m_pairs))
        return false;
    retain(other.m_layout);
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
    const uint32_t hash = key.hash();
    uint32_t number = m_slots[homeOf(hash)].firstOfHome;
    while (number != kNone &&
           !(m_keys[number].hash == hash && matches(m_keys[number], key.name(), caseSensitive, formSensitive)))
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

// A whole number as the language prints it, from `at` to the first character that is no digit: digits without leading
// zeros, after a minus sign unless it is 0, and no more of them than a pair can hold. Leaves `at` after it.
template<typename Char>
[[gnu::always_inline]] inline bool readPairNumber(const Char*& at, const Char* end, int64_t& value)
{
    const bool negative = at != end && *at == '-';
    const Char* const digits = at + negative;
    const Char* const limit = end - digits > std::ptrdiff_t{kMostPairDigits} ? digits + kMostPairDigits : end;
    const Char* next = digits;
    uint64_t magnitude = 0;
    for (; next != limit; ++next) {
        const auto digit = static_cast<uint32_t>(*next) - '0';
        if (digit > 9)
            break;
        magnitude = magnitude * 10 + digit;
    }
    if (next == digits || (*digits == '0' && (next - digits > 1 || negative)))
        return false;
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    at = next;
    return true;
}

template<typename Char>
[[gnu::always_inline]] inline bool isPairIn(const Char* chars, uint32_t length, Pair& pair)
{
    const Char* at = chars;
    const Char* const end = chars + length;
    return length >= 3 && readPairNumber(at, end, pair.first) && at != end && *at++ == ',' &&
           readPairNumber(at, end, pair.second) && at == end;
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
        // The block of waiting keys mostly has room, which is seen here without a call.
        if (const uint32_t waiting = m_count - m_recordedCount;
            waiting == m_waitingRoom && !reserveWaiting(waiting + 1))
            return false;
        if (integers() == nullptr || !m_integers->add(key.index(), m_count))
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

// The names are merged in a scratch table of key numbers by hash, as keys that match share their hash; with the
// comparison fixed, matching is an equivalence, so that a name matches at most one key. The keys then wait for their
// slots as integer keys do, and are placed all at once.
bool VxKeyTable::fillWithNames(std::span<const VxNameRef> names, bool caseSensitive, bool formSensitive,
                               uint32_t* numbers)
{
    if (names.size() > std::end(kVxHashTableThresholds)[-1])
        return VxErrorThrowOutOfMemory();
    if (!reserveKeys(static_cast<uint32_t>(names.size())))
        return false;
    // At most half full, and a power of two, so that a hash's place is its top bits after a multiplication that
    // spreads them.
    const auto placeWidth = static_cast<uint8_t>(std::bit_width(std::max<size_t>(names.size(), 1)) + 1);
    const uint32_t placeCount = uint32_t{1} << placeWidth;
    const auto placeOf = [&](uint32_t hash) {
        constexpr uint32_t kSpread = 0x9E3779B1;
        return static_cast<uint32_t>(uint64_t{hash * kSpread} << placeWidth >> 32);
    };
    uint32_t* places = nullptr;
    if (!VxMemoryNewArray(placeCount, places))
        return false;
    const VxOwnedBuffer<uint32_t> owned(places);
    std::fill_n(places, placeCount, kNone);

    for (size_t at = 0; at < names.size(); ++at) {
        const VxNameRef name = names[at];
        const uint32_t hash = VxNameGetHash(name);
        uint32_t place = placeOf(hash);
        while (places[place] != kNone && !(m_keys[places[place]].hash == hash &&
                                           matches(m_keys[places[place]], name, caseSensitive, formSensitive)))
            place = (place + 1) & (placeCount - 1);
        if (places[place] == kNone) {
            setKey(m_count, VxArrayKey(name));
            m_keys[m_count].hash = hash;
            places[place] = m_count++;
        }
        numbers[at] = places[place];
    }
    m_recordedCount = m_count;
    m_isRun = false;
    if (placeAllIntoEmptySlots())
        return true;
    // Empty again, as the table was.
    for (const Key& key : std::span(m_keys, m_recordedCount))
        VxValueRelease(key.name);
    m_count = m_recordedCount = 0;
    m_isRun = true;
    return false;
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

VxNameRef VxKeyTable::nameOfNumber(uint32_t number)
{
    // Placing the waiting keys gives each its record, as iteration would.
    if (m_placedCount < m_count && !placeAll())
        return nullptr;
    return nameAt(number);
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

bool VxKeyTable::makeRoom()
{
    return m_placedCount < kVxHashTableThresholds[m_sizeStep] || rehash(m_placedCount + 1);
}

void VxKeyTable::setKey(uint32_t number, VxArrayKey key)
{
    if (key.name() == nullptr)
        return setIntegerKey(number, key.index());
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
