#include <algorithm>
#include <functional>

#include "tests/support/key_order_model.h"
#include "tests/support/sample_values.h"

using namespace sample;

using key_order::Entries;
using key_order::entriesOf;
using key_order::Twins;

TEST(Arrays, KeepTheOrderOfAProbingTableThroughAnyHistory)
{
    key_order::playMixedHistories();
}

// Integer keys in strides, as a sieve stores them, wait for their slots until something needs the order: a walk, a
// removal, a key that is no integer. Whenever that comes, the order must be the one that placing each key at once
// would have given.
TEST(Arrays, KeepTheOrderOfAProbingTableWhileIntegerKeysWaitForTheirSlots)
{
    key_order::playStridedHistories();
}

// Keys that differ only in case are met in the order of their chain, which growing the table can change: integer keys
// that wait for their slots must not leave a caseless lookup with the order from before they came.
TEST(Arrays, FindAKeyOfEitherCaseAsIfWaitingIntegersHadTheirSlots)
{
    for (int32_t spellings = 1; spellings <= 12; ++spellings) {
        for (int32_t integers = 1; integers <= 40; ++integers) {
            Twins twins;
            for (int32_t word = 0; word < spellings; ++word) {
                twins.store("key" + std::to_string(word), true, word, false);
                twins.store("KEY" + std::to_string(word), true, -word, false);
            }
            for (int32_t index = 1; index <= integers; ++index)
                twins.store(std::to_string(index * 7919), true, index, true);
            for (int32_t word = 0; word < spellings; ++word) {
                const std::string key = "Key" + std::to_string(word);
                EXPECT_EQ(key_order::integerOf(VxArrayFindValue(twins.array, false, name(key).get())),
                          twins.table.fetch(key, false))
                    << spellings << " " << integers << " " << key;
            }
        }
    }
}

// A run of consecutive integers has no slots until the order is needed; the first removal then places every key at
// once, through every size that the table would have grown by. Runs cross tens and hundreds, where the digits of
// neighbours stop sharing all but the last, and end in the table's first slots or past them.
TEST(Arrays, ARunOfIntegersThatLosesAKeyKeepsTheOrderOfAProbingTable)
{
    const std::pair<int32_t, int32_t> runs[] = {{1, 2},    {1, 4},    {5, 7},    {-12, 30},   {1, 100},
                                                {95, 120}, {-3, 700}, {1, 2795}, {9990, 1500}};
    for (const auto& [first, count] : runs) {
        for (const int32_t removed : {first, first + count / 2, first + count - 1}) {
            Twins twins;
            for (int32_t key = first; key < first + count; ++key)
                twins.store(std::to_string(key), true, key, true);
            twins.remove(std::to_string(removed), true, true);
            ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << first << " " << count << " " << removed;
            // The placed keys go on as any others do.
            twins.store("key", true, 0, false);
            twins.remove(std::to_string(first + count - 2), true, true);
            ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << first << " " << count << " " << removed;
        }
    }
}

// A few keys and their values lie in the array's storage itself, and more move out of it; a copy, and a table that
// shrinks back, must keep every key and the order.
TEST(Arrays, KeepTheirKeysAsTheyGrowPastAFewAndShrinkBack)
{
    for (int32_t count = 1; count <= 40; ++count) {
        Twins twins;
        for (int32_t key = 0; key < count; ++key)
            twins.store("field" + std::to_string(key), true, key, false);
        VxOwnedArray copy;
        ASSERT_TRUE(VxArrayMutableCopy(twins.array, copy.out()));
        ASSERT_TRUE(VxArrayStoreValue(copy, true, name("other").get(), integer(1)));
        for (int32_t key = 0; key < count - 1; key += 1 + key % 2)
            twins.remove("field" + std::to_string(key), true, false);
        ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << count;
        EXPECT_EQ(VxArrayGetCount(copy), uint32_t(count) + 1);
        for (int32_t key = 0; key < count; ++key)
            EXPECT_EQ(key_order::integerOf(VxArrayFindValue(copy, true, name("field" + std::to_string(key)).get())),
                      key);
    }
}

// Text keys stored all at once, as a split stores them, are laid out as storing each in turn would have: in the order
// of the probing table, the first of the keys that match under the comparison, with or without case, taking the later
// values, and with the chains that a caseless lookup follows. The table then goes on as any other. Integer keys, a few
// keys and an array that has held keys before are stored in turn.
TEST(Arrays, ManyKeysStoredAtOnceAreKeptAsIfStoredInTurn)
{
    const std::string stems[] = {"key", "KEY", "Key", "w", "W", "1,", "0", "-0"};
    for (const uint32_t count : {3u, 16u, 17u, 18u, 40u, 119u, 400u, 2000u}) {
        for (const auto& [withInteger, caseSensitive] : {std::pair{false, true}, {true, true}, {false, false}}) {
            Twins twins;
            if (count == 119) {
                twins.store("gone", true, 0, false);
                twins.remove("gone", true, false);
            }
            std::vector<VxOwnedName> keys;
            std::vector<VxOwnedNumber> values;
            std::vector<VxNameRef> names;
            std::vector<VxValueRef> held;
            for (uint32_t at = 0; at < count; ++at) {
                const std::string text = withInteger && at == count / 2
                                             ? std::to_string(at)
                                             : stems[at % std::size(stems)] + std::to_string(at * 7 % (count / 2 + 1));
                names.push_back(keys.emplace_back(name(text)));
                held.push_back(values.emplace_back(integer(static_cast<int32_t>(at))));
                twins.table.store(text, caseSensitive, static_cast<int32_t>(at));
            }
            ASSERT_TRUE(VxArrayStoreValues(twins.array, caseSensitive, names, held.data()));
            ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << count;
            for (uint32_t at = 0; at < count; at += 3) {
                const std::string text = "kEy" + std::to_string(at % (count / 2 + 1));
                EXPECT_EQ(key_order::integerOf(VxArrayFindValue(twins.array, false, name(text).get())),
                          twins.table.fetch(text, false))
                    << count << " " << text;
            }
            twins.store("other", true, -1, false);
            twins.store("77", true, -2, true);
            twins.remove(describe(keys[1].get()), true, false);
            ASSERT_EQ(entriesOf(twins.array), twins.table.entries()) << count;
        }
    }
}

// Arrays given the same text keys in the same order share how those keys are laid out; each must still go its own way
// when one of them is given another key, an integer, a removal or a copy, and keep the order of its own history.
TEST(Arrays, GivenTheSameKeysInTurnStayApartWhenOneChanges)
{
    const std::vector<std::string> fields = {"name", "age", "city", "score", "Name", "zip", "id",    "tag", "x",
                                             "y",    "day", "team", "level", "mail", "ID",  "month", "sum", "z"};
    for (size_t length = 1; length <= fields.size(); ++length) {
        std::vector<Twins> records(6);
        for (size_t field = 0; field < length; ++field) {
            for (size_t record = 0; record < records.size(); ++record)
                records[record].store(fields[field], record % 2 == 0, int32_t(field), false);
        }
        records[1].store("other", true, 1, false);
        records[2].store("7", true, 2, true);
        records[3].remove(fields[length / 2], true, false);
        VxOwnedArray copy;
        ASSERT_TRUE(VxArrayMutableCopy(records[4].array, copy.out()));
        records[4].store(fields[0], true, 40, false);
        records[5].storeSpelled("NAME", false, 50);
        for (Twins& record : records)
            ASSERT_EQ(entriesOf(record.array), record.table.entries()) << length;
        EXPECT_EQ(entriesOf(copy), records[0].table.entries()) << length;
    }
}

// Fields written by name are added along the layout that records of the same fields share only where no field before
// can match them: a record that ignores case meets "Name" after "name" as the field that it has, not as a new one.
TEST(Arrays, RecordsGivenTheirFieldsByNameKeepTheOrderOfAProbingTable)
{
    const std::vector<std::string> fields = {"name", "age", "Name", "city", "AGE", "zip", "7", "id", "ID", "x"};
    for (const bool onPath : {false, true}) {
        for (size_t length = 1; length <= fields.size(); ++length) {
            std::vector<Twins> records(6);
            for (size_t field = 0; field < length; ++field) {
                for (size_t record = 0; record < records.size(); ++record)
                    records[record].storeByName(fields[field], record % 3 == 0, int32_t(field * 10 + record), onPath);
            }
            records[1].storeByName("name", false, 1, onPath);
            records[2].remove(fields[length / 2], true, false);
            records[2].storeByName(fields[length - 1], true, 2, onPath);
            for (Twins& record : records)
                ASSERT_EQ(entriesOf(record.array), record.table.entries()) << length << " " << onPath;
        }
    }
}

// Records made by the same lines share the layout of their fields, and a field held under the very name asked for is
// found without its chain, where no other field hashes alike. Fields that differ only in case hash alike, and a lookup
// that ignores case still meets the first that the chain gives.
TEST(Arrays, RecordsOfTheSameFieldsFindEachAsTheirChainDoes)
{
    const std::vector<std::vector<std::string>> layouts = {
        {"name", "age", "city", "score"},
        {"name", "Name", "NAME", "age"},
        {"x", "X", "y"},
        {"id", "tag", "ID", "Id", "iD"},
    };
    const std::vector<std::string> asked = {"name", "Name", "NAME", "nAme", "age", "AGE", "city", "score", "x",
                                            "X",    "y",    "Y",    "id",   "Id",  "ID",  "tag",  "TAG",   "zip"};
    for (const std::vector<std::string>& fields : layouts) {
        std::vector<Twins> records(3);
        for (Twins& record : records) {
            for (size_t field = 0; field < fields.size(); ++field)
                record.store(fields[field], true, int32_t(field), false);
        }
        for (Twins& record : records) {
            for (const std::string& key : asked) {
                for (const bool caseSensitive : {true, false}) {
                    EXPECT_EQ(key_order::integerOf(VxArrayFindValue(record.array, caseSensitive, name(key).get())),
                              record.table.fetch(key, caseSensitive))
                        << fields[0] << " " << key << " " << caseSensitive;
                }
            }
        }
    }
}

TEST(Arrays, ARunOfIntegersEndsAtTheLargest)
{
    Twins twins;
    for (const int32_t index : {INT32_MAX - 1, INT32_MAX}) {
        twins.store(std::to_string(index), true, index, true);
        EXPECT_EQ(VxArrayFindValue(twins.array, true, VxArrayKey(INT32_MIN)), nullptr);
    }
    twins.store(std::to_string(INT32_MIN), true, 0, true);
    EXPECT_EQ(entriesOf(twins.array), twins.table.entries());
}

// By the keys' numbers, every key comes once with its value, whether the keys are a run, integers that wait for their
// slots, a few text keys of a shared layout or many that were placed, and after a removal has moved the last key.
TEST(Arrays, GiveEachKeyOnceByItsNumber)
{
    const auto byNumber = [](VxArrayRef array) {
        Entries entries;
        VxNameRef key;
        VxValueRef value;
        for (uint32_t number = 0; VxArrayIterateByNumber(array, number, key, value);)
            entries.emplace_back(describe(key), VxNumberFetchAsInteger(static_cast<VxNumberRef>(value)));
        return entries;
    };
    const std::function<void(Twins&)> histories[] = {
        [](Twins&) {},
        [](Twins& twins) {
            for (int32_t key = 1; key <= 300; ++key)
                twins.store(std::to_string(key), true, key, true);
        },
        [](Twins& twins) {
            for (int32_t key = 1; key <= 300; ++key)
                twins.store(std::to_string(key * 7919), true, key, true);
        },
        [](Twins& twins) {
            for (const char* key : {"name", "age", "city"})
                twins.store(key, true, 1, false);
        },
        [](Twins& twins) {
            for (int32_t key = 1; key <= 300; ++key)
                twins.store("key" + std::to_string(key), true, key, false);
            twins.remove("key7", true, false);
            twins.store("17", true, 17, true);
        },
    };
    for (const auto& history : histories) {
        Twins twins;
        history(twins);
        Entries numbered = byNumber(twins.array);
        Entries iterated = entriesOf(twins.array);
        ASSERT_EQ(numbered.size(), VxArrayGetCount(twins.array));
        std::ranges::sort(numbered);
        std::ranges::sort(iterated);
        EXPECT_EQ(numbered, iterated);
    }
}

TEST(Arrays, KnowWhetherTheyAreSequences)
{
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, true},          {{"1", "2", "3"}, true}, {{"3", "1", "2"}, true}, {{"0", "1"}, false},
        {{"2", "3"}, false}, {{"1", "3"}, false},     {{"1", "02"}, false},
    };
    for (const auto& [keys, isSequence] : cases) {
        Twins twins;
        for (const std::string& key : keys)
            twins.store(key, true, 0, false);
        EXPECT_EQ(VxArrayIsSequence(twins.array), isSequence) << describe(twins.array);
    }
}

TEST(Arrays, ACopyIsUntouchedByLaterChangesAtAnyLevel)
{
    const VxOwnedArray array = mutableArray();
    const VxOwnedString text = mutableString("a");
    const VxNameRef path[] = {VxNAME("outer"), VxNAME("inner")};
    ASSERT_TRUE(VxArrayStoreValue(array, false, VxNAME("gone"), kVxTrue));
    ASSERT_TRUE(VxArrayStoreValueOnPath(array, false, path, 2, text));
    ASSERT_TRUE(VxArrayRemoveValue(array, false, VxNAME("gone")));

    VxOwnedArray copy;
    ASSERT_TRUE(VxArrayCopy(array, copy.out()));
    ASSERT_TRUE(VxStringAppendNative(text, "b"));
    VxValueRef* slot;
    ASSERT_TRUE(VxArrayGetSlotOnPath(array, false, path, 2, slot));
    VxValueRelease(std::exchange(*slot, VxValueRetain(text.get())));
    EXPECT_EQ(describe(copy), "{outer: {inner: \"a\"}}");

    ASSERT_TRUE(VxArrayCopy(array, copy.out()));
    ASSERT_TRUE(VxStringAppendNative(text, "c"));
    ASSERT_TRUE(VxArrayRemoveValueOnPath(array, false, path, 2));
    EXPECT_EQ(describe(copy), "{outer: {inner: \"ab\"}}");
    EXPECT_EQ(describe(array), "{outer: {}}");
}

TEST(Arrays, PathsReplaceWhatIsNotAnArrayAndNeverMakeCycles)
{
    const VxOwnedArray array = mutableArray();
    const VxArrayKey path[] = {VxArrayKey(1), VxArrayKey(2)};
    ASSERT_TRUE(VxArrayStoreValueAtIndex(array, 1, VxSTR("text")));
    VxValueRef value;
    EXPECT_FALSE(VxArrayFetchValueOnPath(array, false, path, 2, value));
    ASSERT_TRUE(VxArrayRemoveValueOnPath(array, false, path, 2));
    EXPECT_EQ(describe(array), "{1: \"text\"}");

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(VxArrayFetchValueAtIndex(array, 1, value));
        ASSERT_TRUE(VxArrayStoreValueOnPath(array, false, path, 2, value));
    }
    EXPECT_EQ(describe(array), "{1: {2: {2: \"text\"}}}");
}

TEST(Arrays, OnlyFormSensitiveOnesTellNormalisationsApart)
{
    const VxOwnedName composed = name("\u00E9"), decomposed = name("e\u0301");
    const VxNameRef keys[] = {composed, decomposed};
    const VxValueRef values[] = {kVxTrue, kVxFalse};
    VxOwnedArray array;
    ASSERT_TRUE(VxArrayCreate(true, keys, values, 2, array.out()));
    EXPECT_EQ(describe(array), "{\u00E9: false}");
    ASSERT_TRUE(VxArrayCreateWithOptions(true, true, keys, values, 2, array.out()));
    EXPECT_EQ(VxArrayFindValue(array, true, composed), kVxTrue);
    EXPECT_EQ(VxArrayFindValue(array, true, decomposed), kVxFalse);
}

// Without a name, a text finds the key spelled exactly so, or tells that no key could match it in any comparison.
TEST(Arrays, TellWhatTheyHoldForATextWithoutMakingAName)
{
    const VxOwnedArray array = mutableArray();
    EXPECT_FALSE(VxArrayFindKeySpelled(array, VxStringFromUTF8("Word")).mayBeHeld);
    for (const char* key : {"Word", "\u00E9t\u00E9", "\u4E2D", "7"})
        ASSERT_TRUE(VxArrayStoreValue(array, false, name(key), kVxTrue));

    const std::u16string units = u"\u00E9t\u00E9";
    VxOwnedString wide;
    ASSERT_TRUE(VxStringCreateWithChars(units.data(), uint32_t(units.size()), wide.out()));
    const std::tuple<VxOwnedString, const char*, bool> cases[] = {
        {VxStringFromUTF8("Word"), "Word", true},
        {VxStringFromNative("\x8Et\x8E"), "\u00E9t\u00E9", true},
        {std::move(wide), "\u00E9t\u00E9", true},
        {VxStringFromUTF8("\u4E2D"), "\u4E2D", true},
        {VxStringFromUTF8("word"), nullptr, true},
        {VxStringFromUTF8("e\u0301t\u00C9"), nullptr, true},
        {VxStringFromUTF8("Words"), nullptr, false},
        {VxStringFromUTF8(""), nullptr, false},
        // Integer keys are not looked for by their text.
        {VxStringFromUTF8("7"), nullptr, true},
        {VxStringFromUTF8("-8"), nullptr, true},
    };
    for (const auto& [text, expected, mayBeHeld] : cases) {
        const VxArrayTextKey found = VxArrayFindKeySpelled(array, text);
        EXPECT_EQ(found.spelled, expected != nullptr ? name(expected).get() : nullptr) << describe(text);
        EXPECT_EQ(found.mayBeHeld, mayBeHeld) << describe(text);
    }
}

// A text reaches its element by its bytes only where no comparison of case or form could find another key, and the
// element then belongs to this array alone.
TEST(Arrays, GiveTheSlotOfATextOnlyWhereNoOtherKeyCouldMatchIt)
{
    VxOwnedArray array = mutableArray();
    VxValueRef* slot = nullptr;
    EXPECT_EQ(VxArrayFindSlotSpelled(array, VxStringFromUTF8("Word"), slot), VxArraySpelledSlot::Absent);
    for (const char* key : {"Word", "pair", "PAIR", "\u00E9t\u00E9", "7", "e\u0301"})
        ASSERT_TRUE(VxArrayStoreValue(array, true, name(key), VxStringFromUTF8(key)));
    VxOwnedArray copy;
    ASSERT_TRUE(VxArrayCopy(array, copy.out()));

    using enum VxArraySpelledSlot;
    const std::tuple<VxOwnedString, VxArraySpelledSlot, const char*> cases[] = {
        {VxStringFromUTF8("Word"), Found, "Word"},
        {VxStringFromNative("\x8Et\x8E"), Found, "\u00E9t\u00E9"},
        {VxStringFromUTF8("word"), Unsure, nullptr},
        {VxStringFromUTF8("pair"), Unsure, nullptr},
        {VxStringFromUTF8("\u00E9"), Unsure, nullptr},
        {VxStringFromUTF8("7"), Unsure, nullptr},
        {VxStringFromUTF8("Words"), Absent, nullptr},
        {VxStringFromUTF8(""), Absent, nullptr},
        // ASCII text that spells no integer cannot match an integer key; other text may, by its form.
        {VxStringFromUTF8("07"), Absent, nullptr},
        {VxStringFromUTF8("7,1"), Absent, nullptr},
        {VxStringFromUTF8("-7"), Unsure, nullptr},
        {VxStringFromUTF8("7\uFF10"), Unsure, nullptr},
    };
    for (const auto& [text, expected, key] : cases) {
        ASSERT_EQ(VxArrayFindSlotSpelled(array, text, slot), expected) << describe(text);
        if (expected != Found)
            continue;
        EXPECT_EQ(*slot, VxArrayFindValue(array, true, name(key).get()));
        VxValueRelease(std::exchange(*slot, VxValueRetain(kVxTrue)));
        EXPECT_EQ(VxArrayFindValue(array, false, name(key).get()), kVxTrue);
        EXPECT_NE(VxArrayFindValue(copy, false, name(key).get()), kVxTrue);
    }
}

// Text of digits, signs, points and commas, as the comma operator joins numbers, finds the element that a lookup by
// its name finds, however many keys share its home, until another key shares its hash; also beside integer keys as
// low as the codes that short such texts are told by ("1,2" is 0x2D3 above the lowest integer).
TEST(Arrays, FindATextOfNumbersAndCommasByItsBytes)
{
    for (const bool withLowIntegers : {false, true}) {
        VxOwnedArray array = mutableArray();
        VxValueRef value = nullptr;
        EXPECT_EQ(VxArrayFindValuePlain(array, "1,2", value), VxArraySpelledSlot::Absent);
        std::vector<std::string> texts;
        for (int32_t row = -3; row <= 40; ++row) {
            for (int32_t column = 0; column <= 40; column += 3)
                texts.push_back(std::to_string(row) + "," + std::to_string(column));
        }
        for (const std::string& text : texts)
            ASSERT_TRUE(VxArrayStoreValue(array, true, name(text), VxStringFromUTF8(text)));
        const std::u16string wide = u"7,77";
        VxOwnedString wideText;
        VxOwnedName wideName;
        ASSERT_TRUE(VxStringCreateWithChars(wide.data(), uint32_t(wide.size()), wideText.out()) &&
                    VxNameCreate(wideText, wideName.out()));
        for (const char* text : {"01,2", "1.5,2", "1,2,3", "120,120", "1234,567"})
            ASSERT_TRUE(VxArrayStoreValue(array, true, name(text), kVxTrue));
        ASSERT_TRUE(VxArrayStoreValue(array, true, wideName, kVxTrue));
        for (int32_t index = 1; index <= 50; ++index)
            ASSERT_TRUE(VxArrayStoreValue(array, true, VxArrayKey(index * 7), kVxFalse));
        for (int32_t above = 0x2D0; withLowIntegers && above <= 0x4D8; ++above)
            ASSERT_TRUE(VxArrayStoreValue(array, true, VxArrayKey(INT32_MIN + above), kVxFalse));
        VxOwnedArray copy;
        ASSERT_TRUE(VxArrayCopy(array, copy.out()));
        ASSERT_TRUE(VxArrayRemoveValue(array, true, name("3,3").get()));

        for (const char* text :
             {"01,2", "1,02", "1.5,2", "1,2,3", "7,77", "3,3", "2,1", "-3,0", "7,", ",7", "120,120", "1234,567"})
            texts.push_back(text);
        for (const std::string& text : texts) {
            for (const VxArrayRef held : {array.get(), copy.get()}) {
                const VxValueRef expected = VxArrayFindValue(held, false, name(text).get());
                value = nullptr;
                const VxArraySpelledSlot found = VxArrayFindValuePlain(held, text, value);
                ASSERT_EQ(found, expected != nullptr ? VxArraySpelledSlot::Found : VxArraySpelledSlot::Absent)
                    << text << " " << withLowIntegers;
                EXPECT_EQ(value, expected) << text;
            }
        }
        ASSERT_TRUE(VxArrayStoreValue(array, true, name("3,3"), kVxTrue));
        EXPECT_EQ(VxArrayFindValuePlain(array, "3,3", value), VxArraySpelledSlot::Found);
        EXPECT_EQ(value, kVxTrue);
        EXPECT_EQ(VxArrayIsSequence(array), false);
    }
}

// Keys of two whole numbers joined by a comma are found by the numbers' values exactly as a lookup of their text finds
// them: before and after the first such lookup, through stores, removals and copies, beside texts that only look like
// them, and when second numbers outgrow what the index has room for. Only pairs beyond its reach may be unsure.
TEST(Arrays, FindAKeyOfTwoWholeNumbersByTheirValues)
{
    const auto text = [](int64_t first, int64_t second) {
        return std::to_string(first) + "," + std::to_string(second);
    };
    const auto agrees = [&](VxArrayRef held, int64_t first, int64_t second, bool mayBeUnsure) {
        const VxValueRef expected = VxArrayFindValue(held, false, name(text(first, second)).get());
        VxValueRef value = nullptr;
        const VxArraySpelledSlot found = VxArrayFindValueOfPair(held, first, second, value);
        if (found == VxArraySpelledSlot::Unsure)
            return mayBeUnsure;
        return found == (expected != nullptr ? VxArraySpelledSlot::Found : VxArraySpelledSlot::Absent) &&
               value == (expected != nullptr ? expected : nullptr);
    };
    // The index has room for second numbers up to the largest that any stored pair had, up to 2 ** 24.
    int64_t room = 0;
    const auto checkAll = [&](VxArrayRef held, const char* step) {
        for (int64_t first = -4; first <= 12; ++first) {
            for (const int64_t second : {0, 1, 2, 5, 7, 9, 63, 64, 1000, 1001})
                ASSERT_TRUE(agrees(held, first, second, second > room)) << step << " " << text(first, second);
        }
        for (const auto& [first, second] : std::initializer_list<std::pair<int64_t, int64_t>>{
                 {1, -2}, {-1, -2}, {0, 1 << 23}, {3, 1 << 25}, {INT32_MAX, 0}, {INT32_MIN, 0}, {int64_t{1} << 40, 1}})
            ASSERT_TRUE(agrees(held, first, second, true)) << step << " " << text(first, second);
    };

    VxOwnedArray array = mutableArray();
    checkAll(array, "empty");
    for (int32_t index = 1; index <= 20; ++index)
        ASSERT_TRUE(VxArrayStoreValue(array, true, VxArrayKey(index), kVxFalse));
    checkAll(array, "integers");
    // Texts that only look like pairs, and one stored as UTF-16.
    for (const char* other : {"01,2", "1,02", "-0,1", "1,2,3", "+1,2", " 1,2", "1,2 ", "1.0,2", "1,", ",1", "1,-0",
                              "12345678901,1", "1,12345678901", "a,1"})
        ASSERT_TRUE(VxArrayStoreValue(array, true, name(other), kVxTrue));
    const std::u16string wide = u"7,7";
    VxOwnedString wideText;
    VxOwnedName wideName;
    ASSERT_TRUE(VxStringCreateWithChars(wide.data(), uint32_t(wide.size()), wideText.out()) &&
                VxNameCreate(wideText, wideName.out()));
    ASSERT_TRUE(VxArrayStoreValue(array, true, wideName, kVxTrue));
    room = 7;
    checkAll(array, "look-alikes");

    // Pairs stored and removed after the first lookup, with second numbers that make room for more bits, and some
    // beyond any room.
    for (int64_t first = -3; first <= 10; ++first) {
        for (const int64_t second : {0, 1, 2, 7, 9, 64, 1001}) {
            if ((first + second) % 3 == 0)
                continue;
            const std::string spelled = text(first, second);
            ASSERT_TRUE(VxArrayStoreValue(array, true, name(spelled), VxStringFromUTF8(spelled)));
            room = std::max(room, second);
        }
        if (first == 2) {
            for (const auto& [big, second] : std::initializer_list<std::pair<int64_t, int64_t>>{
                     {3, 1 << 25}, {1, -2}, {INT32_MAX, 0}, {0, 1 << 23}})
                ASSERT_TRUE(VxArrayStoreValue(array, true, name(text(big, second)), kVxTrue));
        }
        checkAll(array, "storing");
    }
    VxOwnedArray copy;
    ASSERT_TRUE(VxArrayCopy(array, copy.out()));
    for (int64_t first = -3; first <= 10; first += 2) {
        for (const int64_t second : {1, 9, 1001})
            ASSERT_TRUE(VxArrayRemoveValue(array, true, name(text(first, second)).get()));
        checkAll(array, "removing");
    }
    ASSERT_TRUE(VxArrayRemoveValue(array, true, name("01,2").get()));
    ASSERT_TRUE(VxArrayStoreValue(array, true, name(text(5, 1)), kVxNull));
    checkAll(array, "again");
    checkAll(copy, "copy");
}

TEST(Arrays, AreEqualByContent)
{
    const auto make = [](const char* key, const char* value) {
        VxOwnedArray array = mutableArray();
        EXPECT_TRUE(VxArrayStoreValue(array, false, name(key), VxStringFromUTF8(value)));
        return array;
    };
    EXPECT_TRUE(VxValueIsEqualTo(make("k", "v"), make("k", "v")));
    EXPECT_FALSE(VxValueIsEqualTo(make("k", "v"), make("K", "v")));
    EXPECT_FALSE(VxValueIsEqualTo(make("k", "v"), make("k", "V")));
    EXPECT_FALSE(VxValueIsEqualTo(kVxEmptyArray, make("k", "v")));
}
