// The keys of an array. They are numbered from 0 without gaps, so that the values can lie in a plain vector.
//
// The order of iteration is that of an open-addressed table: prime sizes from a fixed schedule, linear probing into
// the first slot never used, removal marks, and rehashing in slot order. Scripts and files see that order, so none of
// this may change. Lookups do not probe, though: the keys of one home slot are chained, which keeps a table full of
// removal marks as fast as a fresh one.
//
// Integer keys are found by their value in an index of their own, and are only put into slots when the order is
// first needed: by iteration, a removal, a key that is no integer, or a lookup that ignores case or form once they
// would have grown the table (growing reorders the keys of a home, and such a lookup takes the first that matches).
// Placing them then, in the order in which they came, builds the very table that placing each at once would have
// built. When no key has its slot yet, as when the first of a long run is removed, the growth is played out on plain
// rows of occupants and only the last table is made; so it is for the many text keys that a fresh table may be given at
// once, as a split gives them.
// While the keys are a run of consecutive integers added in order, a key's number follows from its value, and not even
// the index is kept.
//
// A table of a few keys keeps their records and its slots within itself, so that an array of a few fields, of which a
// script may make millions, needs no blocks of its own for them. A table never moves, as its pointers may lead into it.
// Tables that were given the same few text keys in the same order, from empty, share one immutable layout of records
// and slots, as records made by the same lines of a script are: adding the next key of such a sequence moves to the
// layout after it, found by the key, and any other change first gives the table a copy of its own.
//
// Text keys that are two whole numbers joined by a comma, as a[i, j] names them, are found by the numbers' values too,
// in an index of pairs made at the first such lookup and kept from then on. It holds every such key whose numbers fit
// it, so that a pair that fits and is not there names no key.
#pragma once

#include <iterator>
#include <span>

#include "foundation/array.h"
#include "foundation/collections/integer_index.h"
#include "foundation/unicode/text_view.h"

class VxKeyTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    VxKeyTable() = default;
    VxKeyTable(const VxKeyTable&) = delete;
    VxKeyTable& operator=(const VxKeyTable&) = delete;
    ~VxKeyTable();

    // Makes a new table the same as another, slot for slot.
    [[nodiscard]] bool copyFrom(const VxKeyTable& other);

    uint32_t count() const { return m_count; }
    bool hasNeverHeldKeys() const
    {
        return m_count == 0 && m_slots == nullptr && m_keys == nullptr && m_waiting == nullptr;
    }
    bool isSequence() const;
    // Whether the keys are 1 to the count, added in that order, so that each key's number is its value less one.
    bool isRunFromOne() const { return m_isRun && (m_count == 0 || m_firstIndex == 1); }

    // The key's number, or kNone.
    [[gnu::always_inline]] uint32_t find(VxArrayKey key, bool caseSensitive, bool formSensitive) const
    {
        if (m_isRun) {
            const uint32_t number = static_cast<uint32_t>(key.index()) - static_cast<uint32_t>(m_firstIndex);
            return key.isIndex() && number < m_count ? number : kNone;
        }
        if (!key.isIndex())
            return m_isFoundByName ? findByName(key, caseSensitive, formSensitive)
                                   : findInSlots(key, caseSensitive, formSensitive);
        return m_integers != nullptr ? m_integers->find(key.index()) : kNone;
    }

    // The key's number, and the number that the index of integer keys foresees after looking for it (see
    // VxIntegerIndex::foresee) or kNone. A run and text keys foresee nothing.
    struct Foreseen {
        uint32_t number;
        uint32_t ahead;
    };
    [[gnu::always_inline]] Foreseen findForeseeing(VxArrayKey key, bool caseSensitive, bool formSensitive) const
    {
        if (m_isRun || !key.isIndex())
            return {find(key, caseSensitive, formSensitive), kNone};
        if (m_integers == nullptr)
            return {kNone, kNone};
        return {m_integers->find(key.index()), m_integers->foresee(key.index())};
    }

    // The key whose name has exactly this text, and whether any key could match it, told without making a name.
    // Integer keys are not looked for by their text: a text that may spell one may be held.
    VxArrayTextKey findSpelled(VxTextView text) const;

    // The number of the key that a lookup of this text finds, however case and form are compared, when that is the
    // one key spelled exactly so and no other key could match the text; kNone when no key can match it; else kUnsure.
    static constexpr uint32_t kUnsure = kNone - 1;
    // Tables of at most so many text keys, given from empty, share their layouts (see the top of the file).
    static constexpr uint32_t kMostSharedKeys = 16;
    uint32_t findOnlySpelled(VxTextView text) const;
    // The same for ASCII text of digits, minus signs, points and commas, with a comma: text that no comparison of case
    // or form changes, and that spells no integer.
    uint32_t findOnlyPlain(std::string_view text) const;
    // The same for the text that the comma makes of two whole numbers, found by their values without that text.
    uint32_t findPair(int64_t first, int64_t second) const
    {
        if (m_isRun || m_placedCount == 0)
            return kNone;
        if (m_pairs == nullptr && !const_cast<VxKeyTable*>(this)->indexPairs())
            return kUnsure;
        int32_t code;
        return pairCode(first, second, m_pairs->shift, code) ? m_pairs->numbers.find(code) : kUnsure;
    }

    // The key must be absent. It gets the next number.
    [[nodiscard]] bool add(VxArrayKey key);

    // Adds a text key that the table is known to lack without looking for it: the table shares a layout, or has never
    // held keys, and the layout that the key leads to has been made before and hashes all its keys apart, so that no
    // key of this table can match the name, however case and form are compared. False, having changed nothing, where
    // that is not known.
    [[gnu::always_inline]] bool addAlongLayout(VxArrayKey key)
    {
        return key.name() != nullptr && (m_layout != nullptr || hasNeverHeldKeys()) && !VxNameIsIndex(key.name()) &&
               m_pairs == nullptr && addAlongLayout(key.name());
    }

    // For a table that has never held keys: adds the names in turn, each unless it matches one added before, and
    // gives each name the number of the key that it is or matches. The names must be text that spells no integer. The
    // table is the one that adding them one by one would build, but its growth is played out at once.
    [[nodiscard]] bool fillWithNames(std::span<const VxNameRef> names, bool caseSensitive, bool formSensitive,
                                     uint32_t* numbers);

    // The last key takes over the number.
    [[nodiscard]] bool remove(uint32_t number);

    VxArrayKey keyAt(uint32_t number) const;

    // The number of the first key in or after the cursor's slot, which the cursor then passes; or kNone.
    uint32_t next(uint32_t& cursor);

    // For a number that `next` gave. Null when the name of an integer key cannot be made.
    VxNameRef nameAt(uint32_t number);
    // The same for any number below the count, taken in any order, as by a caller that orders the keys itself. Null
    // when memory runs out.
    VxNameRef nameOfNumber(uint32_t number);

private:
    // A key's text: none, its name's string, or up to seven native characters of it held here, which a lookup compares
    // without reading the string.
    class KeyText {
    public:
        KeyText() = default;
        explicit KeyText(VxStringRef string);

        bool isNull() const { return m_bits == 0; }
        // Borrowed from this record, or from the string.
        VxTextView view() const;
        bool spells(VxTextView text) const;

    private:
        // Characters in the bytes above the lowest, which holds the count shifted left by one, with bit 0 set.
        static constexpr uint64_t kHeld = 1;
        static constexpr uint32_t kMostHeld = 7;
        static constexpr uint32_t kCountShift = 1;
        static constexpr uint32_t kCharsShift = 8;
        static uint64_t held(const VxNativeChar* chars, uint32_t count);

        uint64_t m_bits = 0; // a string's address otherwise, whose bit 0 is clear
    };

    struct Key {
        VxNameRef name; // null for an integer key until its name is asked for
        KeyText text;   // the name's, kept here so that a lookup by text reads one record less
        int32_t index;  // for a key that is no integer, the code of short text of numbers (plainCodeOf) or 0
        uint32_t hash;  // set when the key is placed
        uint32_t slot;
        uint32_t nextOfHome; // in the order that probing would meet them
    };

    struct Slot {
        uint32_t occupant; // a key's number, kNone or kRemoved
        uint32_t firstOfHome;
    };

    static constexpr uint32_t kRemoved = kNone - 1;

    // Records and slots shared by tables, which never change them (see the top of the file).
    struct Layout;
    static Layout*& rootFor(VxNameRef name);
    static Layout* snapshot(const VxKeyTable& table);
    static bool hashesDiffer(const VxKeyTable& table);
    static void retain(Layout* layout);
    static void release(Layout* layout);
    Layout* sharedAfter(VxArrayKey key);
    [[nodiscard]] bool addAlongLayout(VxNameRef name);
    void adopt(Layout* layout);
    [[nodiscard]] bool unshare();
    [[nodiscard]] bool copyOwnFrom(const VxKeyTable& other);
    [[nodiscard]] bool addOwn(VxArrayKey key);
    [[nodiscard]] bool addText(VxArrayKey key);
    // The index of integer keys, made if need be; null when memory runs out.
    VxIntegerIndex* integers() { return m_integers != nullptr ? m_integers : makeIntegers(); }
    VxIntegerIndex* makeIntegers();

    static bool isIndex(const Key& key) { return key.name == nullptr || VxNameIsIndex(key.name); }

    // The numbers of the keys that pairCode places with the shift.
    struct PairIndex {
        VxIntegerIndex numbers;
        uint8_t shift = 0;
    };
    // A pair's place in the index of pairs: the first number shifted left by the shift, plus the second, which must lie
    // below one shifted so. False for a pair that does not fit.
    static bool pairCode(int64_t first, int64_t second, uint8_t shift, int32_t& code)
    {
        if (static_cast<uint64_t>(second) >> shift != 0 || first != static_cast<int32_t>(first))
            return false;
        const int64_t wide = first * (int64_t{1} << shift) + second;
        code = static_cast<int32_t>(wide);
        return wide == code;
    }
    bool pairCodeOf(const Key& key, int32_t& code) const;
    [[nodiscard]] bool indexPairs();
    [[nodiscard]] bool indexPairs(uint8_t shift);
    void indexPair(uint32_t number);
    [[nodiscard]] bool copyPairs(const PairIndex& other);
    void dropPairs();

    // Whether a key of the name's hash is a match for it. Integer keys have no name and match none.
    static bool matches(const Key& stored, VxNameRef name, bool caseSensitive, bool formSensitive)
    {
        return stored.name == name || (stored.name != nullptr &&
                                       VxNameIsEqualToWithSensitivity(stored.name, name, caseSensitive, formSensitive));
    }
    uint32_t findInSlots(VxArrayKey key, bool caseSensitive, bool formSensitive) const;
    // In a shared layout whose keys all hash apart, only the one key of the name's hash, if any, can match it, however
    // case and form are compared: the few records are read in turn for it instead of the chain. It is the key when it
    // has this very name; under another, which may or may not match, the chain decides.
    [[gnu::always_inline]] uint32_t findByName(VxArrayKey key, bool caseSensitive, bool formSensitive) const
    {
        const uint32_t hash = VxNameGetHash(key.name());
        for (uint32_t number = 0; number < m_count; ++number) {
            if (m_keys[number].hash == hash)
                return m_keys[number].name == key.name() ? number : findInSlots(key, caseSensitive, formSensitive);
        }
        return kNone;
    }
    uint32_t findOnlyInChain(VxTextView text, uint32_t hash) const;
    VxArrayKey runKeyAt(uint32_t number) const;
    uint32_t waitingCount() const { return m_isRun ? 0 : m_count - m_recordedCount; }
    [[nodiscard]] bool reserveKeys(uint32_t count);
    [[nodiscard]] bool reserveWaiting(uint32_t count);
    [[nodiscard]] bool leaveRun();
    [[nodiscard]] bool recordWaiting();
    [[nodiscard]] bool placeAll();
    [[nodiscard]] bool placeAllIntoEmptySlots();
    [[nodiscard]] bool makeRoom();
    void setKey(uint32_t number, VxArrayKey key);
    // The record of an integer key given as one, which has neither name nor text yet, as every key that waits for its
    // slot.
    void setIntegerKey(uint32_t number, int32_t index)
    {
        m_keys[number] = {nullptr, KeyText(), index, 0, kNone, kNone};
    }
    // The hash modulo the number of slots, by a multiplication in place of a division, which takes far longer.
    uint32_t homeOf(uint32_t hash) const { return homeIn(hash, m_homeMultiplier, m_slotCount); }
    static uint32_t homeIn(uint32_t hash, uint64_t multiplier, uint32_t slotCount)
    {
        return static_cast<uint32_t>((static_cast<unsigned __int128>(multiplier * hash) * slotCount) >> 64);
    }
    void prefetchHome(uint32_t number) const { __builtin_prefetch(&m_slots[homeOf(m_keys[number].hash)]); }
    void seat(uint32_t number);
    uint32_t& linkTo(uint32_t number);
    [[nodiscard]] bool allocateSlots(uint8_t sizeStep);
    bool isSmallSlots(const Slot* slots) const
    {
        return m_smallSlots != nullptr && slots >= m_smallSlots && slots < m_smallSlots + kSmallSlotCount;
    }
    void freeSlots(Slot* slots);
    void freeKeys();
    [[nodiscard]] bool rehash(uint32_t neededCount);

    // The keys from 0 have records. After them come the integers of the keys that wait for their slots, from
    // m_recordedCount on, in a run those that follow from their numbers. The fields are grouped by size, as a script
    // may make millions of small tables.
    Key* m_keys = nullptr;
    int32_t* m_waiting = nullptr;
    Slot* m_slots = nullptr;
    uint64_t m_homeMultiplier = 0;        // for homeOf
    VxIntegerIndex* m_integers = nullptr; // owned; none in a run, nor until the first integer key that needs it
    PairIndex* m_pairs = nullptr;         // none until the first lookup of a pair
    Layout* m_layout = nullptr;           // held; the records and slots are then its own
    uint32_t m_keyRoom = 0;
    uint32_t m_waitingRoom = 0;
    uint32_t m_slotCount = 0;
    uint32_t m_unusedSlotCount = 0;
    uint32_t m_count = 0;
    uint32_t m_placedCount = 0;   // the keys after these wait for their slots, and are integers
    uint32_t m_recordedCount = 0; // at least the placed ones; in a run, exactly those
    int32_t m_firstIndex = 0;
    uint8_t m_sizeStep = 0;
    bool m_isRun = true;
    bool m_mayHoldCodedIntegers = false; // some integer key was ever below kLowestUncoded
    bool m_isFoundByName = false;        // shares a layout whose keys hash apart (findByName)

    // The records of a small table come in one block of a pool, and the slots of its first two size steps side by side
    // in another, so that growing from one to the other moves between them. Tables that share a layout need neither,
    // and so the table holds only their addresses.
    static constexpr uint32_t kSmallKeyCount = 4;
    static constexpr uint8_t kSmallSizeSteps = 2;
    static constexpr uint32_t kSmallSlotCount = 10;
    Slot* m_smallSlots = nullptr;
};
