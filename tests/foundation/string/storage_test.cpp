/*
 * Checks how strings store, share, convert and edit their text. The first tests take fixed cases:
 * which of two forms a string is held in (native, one byte a unit, or UTF-16), who owns a buffer,
 * and which cached facts survive a change. The RandomEdits tests make the same edit to a string
 * and to a std::u16string model, then compare the two. Most tests also hold a copy and what it
 * should read, because copies may share a block with the string, and a write that reaches a shared
 * block shows up there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <random>
#include <span>
#include <string_view>
#include <sys/mman.h>
#include <utility>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/unicode/locale.h"
#include "tests/support/sample_strings.h"

namespace {

TEST(StringStorage, IsNativeWheneverTheTextAllows)
{
    // Both characters lie outside ASCII yet have a native byte, so the string stays native.
    EXPECT_TRUE(VxStringIsNative(stringOf(u"caf\u00E9\u2122")));
    EXPECT_EQ(stringOf(u"").get(), kVxEmptyString);

    // The leading U+4E2D has no native byte and makes the whole string wide. Range {1, 2} picks
    // out "ab", which would fit: the immutable copy is narrowed to native, while the mutable copy
    // keeps the form of its source.
    const VxOwnedString mixed = stringOf(u"\u4E2Dab");
    EXPECT_FALSE(VxStringIsNative(mixed));
    VxOwnedString part;
    ASSERT_TRUE(VxStringCopySubstring(mixed, {1, 2}, part.out()));
    EXPECT_TRUE(VxStringIsNative(part));
    ASSERT_TRUE(VxStringMutableCopySubstring(mixed, {1, 2}, part.out()));
    EXPECT_FALSE(VxStringIsNative(part));
    EXPECT_EQ(unitsOf(part), u"ab");

    VxOwnedString joined;
    ASSERT_TRUE(VxStringCreateWithStringsAndSeparator(joined.out(), u'\u00E9', stringOf(u"a"), stringOf(u"b")));
    // The separator arrives as U+00E9 and is stored as the native byte 0x8E. The literal is split
    // because a hex escape takes every hex digit that follows it, and 'b' is one.
    EXPECT_EQ(VxStringGetView(joined).nativeView(), "a\x8E"
                                                    "b");
    ASSERT_TRUE(VxStringCreateWithStringsAndSeparator(joined.out(), u'\u0416', stringOf(u"a"), stringOf(u"b")));
    EXPECT_EQ(unitsOf(joined), u"a\u0416b");
    // Here part is still the wide, mutable "ab". The joined text "xab" would fit native, but one
    // wide input is enough to make the result wide.
    ASSERT_TRUE(VxStringCreateWithStrings(joined.out(), stringOf(u"x"), part));
    EXPECT_FALSE(VxStringIsNative(joined));

    // In Latin-1 the byte 0xE9 is U+00E9, whose native byte is 0x8E. The bytes therefore can't be
    // taken over as native text, and the string is made wide.
    VxOwnedData latin;
    ASSERT_TRUE(VxDataCreateWithBytes("A\xE9", 2, latin.out()));
    ASSERT_TRUE(VxStringCreateWithLatin1Data(latin, part.out()));
    EXPECT_FALSE(VxStringIsNative(part));
    EXPECT_EQ(unitsOf(part), u"A\u00E9");
}

TEST(StringStorage, LendsTheOtherFormWithoutChanging)
{
    // The text is five UTF-16 units but three native bytes: e and U+0301 compose to 0x8E, U+4E2D
    // becomes '?', and the surrogate pair becomes a single '?'.
    for (const VxOwnedString& string :
         {stringOf(u"e\u0301\u4E2D\U0001F600"), mutableStringOf(u"e\u0301\u4E2D\U0001F600")}) {
        uint32_t length = 0;
        EXPECT_STREQ(VxStringGetCString(string), "\x8E??");
        EXPECT_NE(VxStringGetNativeCharPtrAndLength(string, length), nullptr);
        EXPECT_EQ(length, 3u);
        // Lending the lossy native form must leave the real text as it was, so all five units are
        // still there.
        EXPECT_EQ(unitsOf(string), u"e\u0301\u4E2D\U0001F600");
        // Nativizing succeeds on both strings but rewrites just the mutable one, which then really
        // holds the question marks. The immutable one keeps its text.
        ASSERT_TRUE(VxStringNativize(string));
        EXPECT_EQ(unitsOf(string), VxStringIsMutable(string) ? u"\u00E9??" : u"e\u0301\u4E2D\U0001F600");
    }

    const VxOwnedString native = mutableStringOf(u"\u00E9");
    // The characters appended come from the wide copy that this same string lent out. The append
    // has to read them before its own change discards that copy.
    ASSERT_TRUE(VxStringAppendChars(native, VxStringGetCharPtr(native), 1));
    // The pointer is fetched again after the change, and the text is read up to its ending zero,
    // so this also checks that the new copy is terminated.
    EXPECT_EQ(std::u16string(VxStringGetCharPtr(native)), u"\u00E9\u00E9");
    EXPECT_TRUE(VxStringIsNative(native));
}

// A string that lent out a copy in the other form owns its text all the same, and frees it with the copy.
TEST(StringStorage, FreesTheTextOfAStringThatLentItsOtherForm)
{
    std::u16string text(4000, u'a');
    // One unit with no native byte keeps the text wide, so each text takes about 8000 bytes and
    // the native form has to be a separate copy.
    text[0] = u'\u0416';
    // Either branch ends with an immutable string that owns a large block and then lends its
    // native form. Both strings are dropped on return, which is when the text and the lent copy
    // must be freed. An ASSERT that fails in here leaves the lambda, not the test.
    const auto lendAndDrop = [&](bool keepsAVariable) {
        VxOwnedString string;
        ASSERT_TRUE(VxStringCreateMutable(0, string.out()));
        ASSERT_TRUE(VxStringAppendChars(string, text.data(), text.size())); // The text has a buffer of its own.
        VxOwnedString snapshot;
        if (keepsAVariable)
            ASSERT_TRUE(VxStringCopy(string, snapshot.out())); // The text moves to an immutable string.
        else
            ASSERT_TRUE(VxStringMakeImmutable(string)); // The string itself becomes immutable.
        uint32_t length = 0;
        EXPECT_NE(VxStringGetNativeCharPtrAndLength(keepsAVariable ? snapshot.get() : string.get(), length), nullptr);
    };
    for (const bool keepsAVariable : {false, true}) {
        // One run before measuring lets allocations that are made once and kept settle, so they
        // don't count as growth.
        lendAndDrop(keepsAVariable);
        // The uordblks field is the number of bytes malloc has handed out and not got back. The
        // bound of 1 MiB leaves room for noise and is still far below a thousand blocks of 8000
        // bytes.
        const size_t before = mallinfo2().uordblks;
        for (int round = 0; round < 1000; ++round)
            lendAndDrop(keepsAVariable);
        // A thousand lost texts would be 8 MB.
        EXPECT_LT(mallinfo2().uordblks, before + (1 << 20)) << keepsAVariable;
    }
}

TEST(StringStorage, NeverChangesAnInternedString)
{
    VxOwnedValue interned;
    ASSERT_TRUE(VxValueInter(stringOf(u"interned only here"), interned.out()));
    // The reference moves out of interned into string, so string now holds the interned value
    // itself and not a copy of its text.
    VxOwnedString string = VxAdopted(static_cast<VxStringRef>(interned.take()));
    ASSERT_TRUE(VxStringMakeMutable(string) && VxStringAppendChar(string, '!'));

    // Interning equal text again must still give the text without the '!'. An append written into
    // the interned value would show here.
    ASSERT_TRUE(VxValueInter(stringOf(u"interned only here"), interned.out()));
    EXPECT_EQ(unitsOf(static_cast<VxStringRef>(interned.get())), u"interned only here");
    // Once edited, the string must no longer count as the one value for its text.
    EXPECT_FALSE(VxValueIsUnique(string));
}

TEST(StringStorage, GrowsAnAdoptedBufferWithinItsBounds)
{
    // The sizes are the edge cases for the ending zero: 3 has no room for it, 4 has just enough,
    // and 8 fits all of "abcdefgh" but not the zero after it. The final text needs 9 bytes, so
    // every one of these buffers has to grow.
    for (const uint32_t size : {3u, 4u, 8u}) {
        // Three characters, not ended by a zero.
        auto* buffer = static_cast<VxNativeChar*>(std::malloc(size));
        std::ranges::copy(std::string_view("abc"), buffer);
        VxOwnedString string;
        // The string takes over the buffer, which is why it comes from malloc and the test doesn't
        // free it.
        ASSERT_TRUE(VxStringCreateWithNativeCharBufferAndRelease(buffer, 3, size, string.out()));
        ASSERT_TRUE(VxStringMakeMutable(string) && VxStringAppendNative(string, "defgh"));
        EXPECT_STREQ(VxStringGetCString(string), "abcdefgh");
    }
}

TEST(StringStorage, TakesTheBufferBackFromADroppedCopy)
{
    VxOwnedString string;
    // There is room for 100 and 90 are used, so one more character fits without a larger block. A
    // changed address at the end could then not be put down to growth.
    ASSERT_TRUE(VxStringCreateMutable(100, string.out()) && VxStringAppendNative(string, std::string(90, 'x')));
    const VxNativeChar* buffer = VxStringGetNativeCharPtr(string);
    VxOwnedString copy;
    ASSERT_TRUE(VxStringCopy(string, copy.out()));
    // The copy shows the same address, so the text was shared and not duplicated.
    EXPECT_EQ(VxStringGetNativeCharPtr(copy), buffer);
    copy.reset();
    // With the copy gone nobody else reads the block, so the append must write in place and not
    // move to a new one.
    ASSERT_TRUE(VxStringAppendChar(string, 'y'));
    EXPECT_EQ(VxStringGetNativeCharPtr(string), buffer);
}

// Immutable text too long for the record shares its block, and leaves it whenever the string is made mutable.
TEST(StringStorage, EditsTextOfEveryLengthWithoutTouchingItsCopies)
{
    // With an ending zero, 23 native or 11 wide units take 24 bytes, while 24 native or 12 wide
    // units take 25 and 26. The pairs thus fall on either side of that size, and 300 is well past
    // it.
    for (const std::u16string& text : {std::u16string(23, 'x'), std::u16string(24, 'x'), std::u16string(11, u'\u0416'),
                                       std::u16string(12, u'\u0416'), std::u16string(300, 'y')}) {
        VxOwnedString shared = stringOf(text);
        VxOwnedString kept;
        ASSERT_TRUE(VxStringCopy(shared, kept.out()));
        // Here kept still reads the text, so making shared mutable and appending must not write
        // where kept looks.
        ASSERT_TRUE(VxStringMakeMutable(shared) && VxStringAppendChar(shared, '!'));
        EXPECT_EQ(unitsOf(shared), text + u"!");
        EXPECT_EQ(unitsOf(kept), text);

        // This string has no copy when it is first edited. The snapshot comes after that edit, and
        // the next append, U+4E2D, also forces native text into the wide form while the snapshot
        // must stay as it was.
        VxOwnedString alone = stringOf(text);
        ASSERT_TRUE(VxStringMakeMutable(alone) && VxStringAppendChar(alone, '!'));
        VxOwnedString snapshot;
        ASSERT_TRUE(VxStringCopy(alone, snapshot.out()) && VxStringAppendChar(alone, u'\u4E2D'));
        EXPECT_EQ(unitsOf(alone), text + u"!\u4E2D");
        EXPECT_EQ(unitsOf(snapshot), text + u"!");

        // Going immutable and back to mutable must lose nothing, and removing the first unit then
        // changes text that has just been through both states.
        ASSERT_TRUE(VxStringMakeImmutable(alone) && VxStringMakeMutable(alone) && VxStringRemove(alone, {0, 1}));
        EXPECT_EQ(unitsOf(alone), text.substr(1) + u"!\u4E2D");

        VxOwnedString part;
        // The range starts at 1 and asks for the full length, one unit more than there is. It is
        // cut to the end of the text, so "xxx" would give "xx".
        ASSERT_TRUE(VxStringMutableCopySubstring(kept, {1, uint32_t(text.size())}, part.out()) &&
                    VxStringAppendChar(part, '?'));
        EXPECT_EQ(unitsOf(part), text.substr(1) + u"?");
        EXPECT_EQ(unitsOf(kept), text);
        // For the Cyrillic texts this conversion loses characters, so success is all that is
        // checked.
        ASSERT_TRUE(VxStringNativize(part));
    }
}

// The whole text set to native text: in place where there is room, even from the string's own block, and by the general
// replacement where there is none or the string is wide; a copy taken before keeps the old text.
TEST(StringStorage, SetsTheWholeTextToNativeText)
{
    struct Case {
        std::u16string start;
        std::string text;
    };
    // In order: a shorter text, one far longer than the start, an empty one, and a wide start that
    // must change form to take native text.
    for (const Case& test : {Case{std::u16string(40, 'x'), "short"}, Case{u"ab", std::string(300, 'z')},
                             Case{std::u16string(40, 'x'), ""}, Case{u"\u4E2D and more", "plain"}}) {
        VxOwnedString target = stringOf(test.start);
        ASSERT_TRUE(VxStringMakeMutable(target));
        VxOwnedString before;
        // The copy is taken before the set, so the target may be sharing its text at the moment it
        // is overwritten.
        ASSERT_TRUE(VxStringCopy(target, before.out()));
        ASSERT_TRUE(VxStringSetToNativeText(target, VxTextView(std::string_view(test.text))));
        EXPECT_EQ(VxStringConvertToNative(target), test.text);
        EXPECT_EQ(unitsOf(before), test.start);
    }
    VxOwnedString own = stringOf(u"0123456789abcdefghijklmnopqrstuvwxyz");
    ASSERT_TRUE(VxStringMakeMutable(own) && VxStringAppendChar(own, '!'));
    // The string is 37 units long: 10 digits, 26 letters and '!'. Unit 20 is 'k', and the 17 units
    // from there run to the end. The view points into the very text that is about to be replaced.
    const VxTextView tail = VxStringGetView(own).slice({20, 17});
    ASSERT_TRUE(VxStringSetToNativeText(own, tail));
    EXPECT_EQ(VxStringConvertToNative(own), "klmnopqrstuvwxyz!");
    // Units 2 to 4 of "klmno..." go to units 0 to 2. Source and target overlap at unit 2, so a set
    // made in place has to cope with overlap.
    ASSERT_TRUE(VxStringSetToNativeText(own, VxStringGetView(own).slice({2, 3})));
    EXPECT_EQ(VxStringConvertToNative(own), "mno");
}

// Text put before a short text, again and again past the length where the text starts to keep room before it: each
// step matches a model, the text stays terminated, and a copy taken before sees none of it.
TEST(StringStorage, InsertsBeforeShortTextAsAModelDoes)
{
    // Pieces of one, two and nine units reach the longer lengths at different steps, the Cyrillic
    // one does so in wide form, and the empty one checks that putting in nothing changes nothing.
    for (const std::u16string& piece : {std::u16string(u"0"), std::u16string(u"ab"), std::u16string(u"\u0416"),
                                        std::u16string(9, 'z'), std::u16string()}) {
        const VxOwnedString string = mutableStringOf(u"");
        std::u16string model;
        for (int step = 0; step < 40; ++step) {
            // The copy lives for one step, so every insertion starts while the text may be shared.
            VxOwnedString copy;
            ASSERT_TRUE(VxStringCopy(string, copy.out()));
            const std::u16string copyModel = model;
            ASSERT_TRUE(VxStringReplace(string, {0, 0}, stringOf(piece)));
            model.insert(0, piece);
            ASSERT_EQ(unitsOf(string), model);
            // Reading at the index just past the end is allowed and gives 0.
            ASSERT_EQ(VxStringGetCharAtIndex(string, uint32_t(model.size())), 0);
            ASSERT_EQ(unitsOf(copy), copyModel);
            // Its own text, put before it.
            if (step % 7 == 3) {
                // This happens at steps 3, 10, 17, 24, 31 and 38. With the piece "0" the text ends
                // at 40 + 6 * 3 = 58 units. The length is capped because the text made from empty
                // pieces has no three units to take.
                ASSERT_TRUE(VxStringPrependSubstring(string, string, {0, uint32_t(std::min<size_t>(model.size(), 3))}));
                model.insert(0, model.substr(0, 3));
                ASSERT_EQ(unitsOf(string), model);
            }
        }
    }
}

// Edits anywhere in a long text, growing and shrinking it near its start, middle and end, in both forms, with copies
// taken between them: every step must match a plain model, and no copy may see a later change.
TEST(StringStorage, EditsLongTextAnywhereAsAModelDoes)
{
    // The seed is fixed, so a failure comes back at the same step.
    std::mt19937 random(7);
    for (const char16_t letter : {u'a', u'\u0416'}) {
        std::u16string model(500, letter);
        // Neighbouring units differ, so text shifted by one unit can't pass for the right text as
        // a run of equal letters would.
        for (size_t i = 0; i < model.size(); ++i)
            model[i] = char16_t(letter + i % 23);
        VxOwnedString text = stringOf(model);
        ASSERT_TRUE(VxStringMakeMutable(text));
        std::vector<std::pair<VxOwnedString, std::u16string>> copies;
        for (int step = 0; step < 3000; ++step) {
            const uint32_t size = uint32_t(model.size());
            // An offset equal to the size is allowed and means the end of the text; the length to
            // remove is then cut to 0.
            const uint32_t offset = random() % (size + 1);
            const uint32_t length = std::min<uint32_t>(random() % 9, size - offset);
            // Even steps put in 0 to 11 units and odd steps 0 to 4, against up to 8 taken out, so
            // both growth and shrinkage come up at any place.
            std::u16string replacement(random() % (step % 2 == 0 ? 12 : 5), u'0');
            // Every seventh step uses characters with no native byte, which makes text that began
            // native turn wide in the middle of the run.
            for (char16_t& unit : replacement)
                unit = char16_t((step % 7 == 0 ? u'\u4E2D' : u'A') + random() % 26);
            model.replace(offset, length, replacement);
            ASSERT_TRUE(VxStringReplace(text, {offset, length}, stringOf(replacement)));
            ASSERT_EQ(unitsOf(text), model) << "step " << step;
            if (step % 97 == 0) {
                copies.emplace_back(VxOwnedString(), model);
                ASSERT_TRUE(VxStringCopy(text, copies.back().first.out()));
            }
        }
        // The copies are compared after the last edit, so a write into a shared block at any later
        // step is caught.
        for (const auto& [copy, seen] : copies)
            EXPECT_EQ(unitsOf(copy), seen);
    }
}

TEST(StringStorage, ForgetsCachedFactsOnEveryChange)
{
    // Each function edits a string that holds "12". Uppercasing leaves those digits as they are,
    // yet the cached facts must go all the same: the edit clears them, not a difference in the
    // text.
    const std::function<bool(VxStringRef)> changes[] = {
        [](VxStringRef string) { return VxStringAppendChar(string, '3'); },
        [](VxStringRef string) {
            return VxStringRemove(string, {0, 1});
        },
        [](VxStringRef string) { return VxStringPad(string, 0, 2, kVxTabString); },
        [](VxStringRef string) { return VxStringUppercase(string, kVxBasicLocale); },
        [](VxStringRef string) { return VxStringFindAndReplaceChar(string, '1', '7', VxStringOptions::Exact); },
        [](VxStringRef string) {
            // A replacement of equal length, which could be written over the old text without
            // moving anything.
            return VxStringFindAndReplace(string, VxSTR("1"), VxSTR("7"), VxStringOptions::Exact);
        },
        [](VxStringRef string) {
            // A longer replacement, so the text after the match has to move.
            return VxStringFindAndReplace(string, VxSTR("1"), VxSTR("77"), VxStringOptions::Exact);
        },
        // Short native text put before, which may move the text up in its own block.
        [](VxStringRef string) {
            return VxStringReplaceWithText(string, {0, 0}, VxStringGetView(VxSTR("9")));
        },
    };
    for (const auto& change : changes) {
        VxOwnedString string = stringOf(u"12");
        double number = 0;
        // The number 12.25 is deliberately not what "12" reads as, so getting it back proves that
        // it came from the cache and not from parsing. It is set while the string is immutable and
        // must outlast the move to mutable.
        ASSERT_TRUE(VxStringSetNumericValue(string, 12.25) && VxStringMakeMutable(string));
        VxStringSetWatched(string);
        EXPECT_TRUE(VxStringGetNumericValue(string, number));
        EXPECT_EQ(number, 12.25);
        ASSERT_TRUE(change(string));
        EXPECT_FALSE(VxStringGetNumericValue(string, number));
        // The string is mutable by now, and setting a number on it is refused.
        EXPECT_FALSE(VxStringSetNumericValue(string, 1));
        EXPECT_FALSE(VxStringIsWatched(string));

        // A mutable string of its own keeps a number only until the text changes.
        VxOwnedString own;
        ASSERT_TRUE(VxStringCreateMutable(0, own.out()) && VxStringAppendText(own, VxStringGetView(VxSTR("12"))));
        // Unlike the set above, this call does work on a mutable string. The index comes after it
        // and agrees with the number 12, so both can be read back until the edit.
        VxStringKeepNumericValue(own, 12);
        VxStringRememberIndex(own, 12);
        int32_t index = 0;
        EXPECT_TRUE(VxStringGetNumericValue(own, number));
        EXPECT_EQ(number, 12);
        EXPECT_TRUE(VxStringGetRememberedIndex(own, index));
        EXPECT_EQ(index, 12);
        ASSERT_TRUE(change(own));
        EXPECT_FALSE(VxStringGetNumericValue(own, number));
        EXPECT_FALSE(VxStringGetRememberedIndex(own, index));
    }
}

TEST(StringStorage, RemembersAnIndexOnlyForTheNumberItKeeps)
{
    int32_t index = 0;
    double number = 0;
    // A number kept for the text from elsewhere is not the key's; the key then waits for no number.
    VxOwnedString kept = stringOf(u"12");
    ASSERT_TRUE(VxStringSetNumericValue(kept, 12.25));
    // The kept number is 12.25, which the index 12 doesn't match, so the index is not remembered.
    VxStringRememberIndex(kept, 12);
    EXPECT_FALSE(VxStringGetRememberedIndex(kept, index));

    VxOwnedString plain = stringOf(u"12");
    // With no number kept, nothing contradicts the index and it is stored. It doesn't count as a
    // numeric value, as the failed read below shows.
    VxStringRememberIndex(plain, 12);
    ASSERT_TRUE(VxStringGetRememberedIndex(plain, index));
    EXPECT_EQ(index, 12);
    EXPECT_FALSE(VxStringGetNumericValue(plain, number));
    // Setting 12.5 drops the index 12: the two no longer agree, and the number wins.
    ASSERT_TRUE(VxStringSetNumericValue(plain, 12.5));
    EXPECT_FALSE(VxStringGetRememberedIndex(plain, index));
    EXPECT_TRUE(VxStringGetNumericValue(plain, number));
    EXPECT_EQ(number, 12.5);
}

TEST(StringStorage, KeepsNoNumberWhereACopySharesTheText)
{
    VxOwnedString own, copy;
    ASSERT_TRUE(VxStringCreateMutable(0, own.out()) && VxStringAppendText(own, VxStringGetView(VxSTR("12"))));
    VxStringKeepNumericValue(own, 12);
    // The immutable copy takes the text, and the number's place in the record now points at it.
    ASSERT_TRUE(VxStringCopy(own, copy.out()));
    double number = 0;
    EXPECT_FALSE(VxStringGetNumericValue(own, number));
    EXPECT_FALSE(VxStringGetNumericValue(copy, number));
    // Although own is named here, the number turns up on copy, which now holds the text that own
    // is showing.
    VxStringKeepNumericValue(own, 12);
    EXPECT_TRUE(VxStringGetNumericValue(copy, number));
    // A string showing another's text keeps no key in the place that points at it.
    int32_t index = 0;
    VxStringRememberIndex(own, 12);
    EXPECT_FALSE(VxStringGetRememberedIndex(own, index));
    // The holder of the text can remember an index, and 12 agrees with the number it was just
    // given.
    VxStringRememberIndex(copy, 12);
    EXPECT_TRUE(VxStringGetRememberedIndex(copy, index));
    // Taking the text back for a change forgets it.
    ASSERT_TRUE(VxStringAppendChar(own, '3'));
    EXPECT_FALSE(VxStringGetNumericValue(own, number));
    EXPECT_FALSE(VxStringGetRememberedIndex(own, index));
    EXPECT_EQ(VxStringGetView(own).nativeView(), "123");
}

TEST(StringStorage, SharesTheDigitsOfSmallWholeNumbersWithoutLettingThemChange)
{
    struct Case {
        uint32_t number;
        std::string_view digits;
        // The shared field says whether two requests give the same object, and keepsNumber whether
        // that string also carries its value as a cached number.
        bool shared, keepsNumber;
    };
    // The cases sit on the edges: one digit keeps no number while two digits do, and 4095 is the
    // last value to be shared while 4096 gets a new string each time. UINT32_MAX has the most
    // digits, ten.
    for (const Case& test :
         {Case{0, "0", true, false}, Case{7, "7", true, false}, Case{10, "10", true, true},
          Case{kVxSharedWholeNumberLimit - 1, "4095", true, true}, Case{kVxSharedWholeNumberLimit, "4096", false, true},
          Case{UINT32_MAX, "4294967295", false, true}}) {
        VxOwnedString first, second;
        ASSERT_TRUE(VxStringCreateWithSharedWholeNumber(test.number, first.out()));
        ASSERT_TRUE(VxStringCreateWithSharedWholeNumber(test.number, second.out()));
        EXPECT_EQ(VxStringGetView(first).nativeView(), test.digits);
        EXPECT_EQ(first.get() == second.get(), test.shared) << test.number;
        EXPECT_FALSE(VxStringIsMutable(first));
        // The start value is none of the expected numbers, so a read that reports success without
        // storing anything is noticed.
        double number = -1;
        EXPECT_EQ(VxStringGetNumericValue(first, number), test.keepsNumber) << test.number;
        if (test.keepsNumber) {
            EXPECT_EQ(number, test.number);
        }
        // An edit of one holder's text is made on a copy of its own.
        ASSERT_TRUE(VxStringMakeMutable(first) && VxStringAppendChar(first, 'x'));
        EXPECT_EQ(VxStringGetView(second).nativeView(), test.digits);
        VxOwnedString again;
        ASSERT_TRUE(VxStringCreateWithSharedWholeNumber(test.number, again.out()));
        EXPECT_EQ(VxStringGetView(again).nativeView(), test.digits);
    }
}

TEST(StringStorage, AnalysesTheWholeText)
{
    struct Case {
        std::u16string_view text;
        bool basic, trivial, canBeNative;
    };
    // The first text is stored wide though all of it fits native. In the third, the combining
    // accent ends trivial but not basic; in the last, the character beyond U+FFFF, a surrogate
    // pair, ends basic as well.
    for (const Case& test :
         {Case{u"caf\u00E9\r\n", true, true, true}, Case{u"\u0416\u4E2D", true, true, false},
          Case{u"\u0416a\u0301", true, false, false}, Case{u"a\u0301\U0001F600", false, false, false}}) {
        const VxOwnedString string = wideStringOf(test.text);
        EXPECT_EQ(VxStringIsBasic(string), test.basic);
        EXPECT_EQ(VxStringIsTrivial(string), test.trivial);
        EXPECT_EQ(VxStringCanBeNative(string), test.canBeNative);
    }
}

TEST(StringStorage, RefusesToGrowPastTheLengthLimit)
{
    const VxOwnedString string = mutableStringOf(u"ab");
    // The full length would be 4 * 0x40000001 = 0x100000004, which is 4 in 32 bits. A product
    // taken in 32 bits would look small and pass, so the limit has to be checked on the true
    // value.
    EXPECT_FALSE(VxStringPad(string, 1, 0x40000001, VxSTR("four")));
    EXPECT_TRUE(VxErrorIsPending());
    // The error is discarded so that the next check sees a new one and not this one left over.
    VxErrorDiscard();
    EXPECT_EQ(unitsOf(string), u"ab");

    // Put inside a long text that keeps a gap: pages that are never written stand for the long text put in.
    const std::u16string start(3000, u'a');
    const VxOwnedString text = mutableStringOf(start);
    // Swapping one unit for two in the middle leaves 3001 units and opens the gap at the place of
    // the edit.
    ASSERT_TRUE(VxStringReplace(text, {1500, 1}, VxSTR("bb")));
    // This length alone is within the limit. Added to what remains of the 3001 units it is too
    // much: for {2900, 5} the sum is 2996 - 2000 = 996 past the limit.
    const size_t hugeLength = kVxStringMaxLength - 2000;
    // The mapping reserves addresses but no memory for them, so the test can offer such a long
    // text cheaply. The refusal must come from the length, before any attempt to copy it.
    void* const pages = mmap(nullptr, hugeLength, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // One range covers the place of the earlier edit, one lies before it and one after it.
    for (const VxRange range : {VxRange{1500, 2}, VxRange{10, 0}, VxRange{2900, 5}}) {
        EXPECT_FALSE(VxStringReplaceWithText(text, range, {static_cast<const VxNativeChar*>(pages), hugeLength}));
        EXPECT_TRUE(VxErrorIsPending());
        VxErrorDiscard();
    }
    // The pages go away before the text is read again, so the string must not have kept a pointer
    // to them.
    munmap(pages, hugeLength);
    EXPECT_EQ(unitsOf(text), start.substr(0, 1500) + u"bb" + start.substr(1501));
}

// Random edits, checked against a standard string: the text, the copies taken on the way, and the analysis.
class RandomEdits : public testing::Test {
protected:
    // Gives a value from 0 to limit - 1. The limit must not be 0, since it is used as a divisor.
    uint32_t below(size_t limit) { return uint32_t(m_random() % limit); }

    // Makes one random edit on both string and model. A failed ASSERT returns from here and marks
    // the test as failed, but the caller goes on, with the model not yet changed.
    void editOnce(VxStringRef string, std::u16string& model, std::span<const std::u16string> pieces)
    {
        // The offset may lie up to two units past the end and the length may run over it; about
        // half the time the length is 0. The string gets the range as asked and must cut it down
        // itself, while the model gets the range already cut.
        const VxRange asked{below(model.size() + 3), below(2) * below(12)};
        const VxRange range = asked.clampedTo(uint32_t(model.size()));
        const std::u16string& piece = pieces[below(pieces.size())];
        switch (below(6)) {
        case 0:
            ASSERT_TRUE(VxStringAppend(string, stringOf(piece)));
            model += piece;
            break;
        case 1:
            // Source and target are the same string, so the units to put in front must survive the
            // move that makes room for them.
            ASSERT_TRUE(VxStringPrependSubstring(string, string, asked));
            model = model.substr(range.offset, range.length) + model;
            break;
        case 2:
            ASSERT_TRUE(VxStringAppendSubstring(string, string, asked));
            model += model.substr(range.offset, range.length);
            break;
        case 3: {
            const uint32_t copies = 1 + below(7);
            ASSERT_TRUE(VxStringPad(string, asked.offset, copies, wideStringOf(piece)));
            // Inserting the piece several times at one offset gives the same text as inserting all
            // the copies at once.
            for (uint32_t copy = 0; copy < copies; ++copy)
                model.insert(range.offset, piece);
            break;
        }
        case 4:
            // The two numbers are swapped on purpose: the small one becomes the offset, so most of
            // the text usually survives. With 10 units and {7, 3} asked, units 3 to 9 are kept.
            // The model caps the offset because substr throws when it is past the end.
            ASSERT_TRUE(VxStringSubstring(string, {asked.length, asked.offset}));
            model = model.substr(std::min<size_t>(asked.length, model.size()), asked.offset);
            break;
        default:
            ASSERT_TRUE(VxStringReplace(string, asked, stringOf(piece)));
            model.replace(range.offset, range.length, piece);
        }
    }

    // Every test gets its own fixture object, so each starts from the same seed whatever ran
    // before it.
    std::mt19937 m_random{1};
};

TEST_F(RandomEdits, AgreeWithAStandardString)
{
    const std::u16string pieces[] = {u"",       u"a",      u"caf\u00E9", std::u16string(30, 'x'),
                                     u"\u0416", u"\u0301", u"\xD83D",    u"\xDE00"};
    for (size_t round = 0; round < 400; ++round) {
        const VxOwnedString string = mutableStringOf(u"");
        std::u16string model, copyModel;
        VxOwnedString copy = stringOf(u"");
        for (int step = 0; step < 30; ++step) {
            // The count runs from 4 to 8, so one round in five has native pieces only and the
            // others add the harder ones one at a time.
            editOnce(string, model, std::span(pieces).first(4 + round % 5));
            ASSERT_EQ(unitsOf(string), model);
            ASSERT_EQ(VxStringGetCharAtIndex(string, uint32_t(model.size())), 0);
            ASSERT_EQ(unitsOf(copy), copyModel);

            // A string made anew from the model is analysed from nothing, so it exposes facts that
            // the edited string carried over wrongly. Its form answers the last question, since
            // stringOf gives native text whenever the text allows.
            const VxOwnedString fresh = stringOf(model);
            ASSERT_EQ(VxStringIsBasic(string), VxStringIsBasic(fresh));
            ASSERT_EQ(VxStringIsTrivial(string), VxStringIsTrivial(fresh));
            ASSERT_EQ(VxStringCanBeNative(string), VxStringIsNative(fresh));

            if (below(3) == 0) {
                // Copies of both kinds are taken, and each is compared after the next edit, when a
                // write into shared text would show.
                ASSERT_TRUE(below(2) ? VxStringCopy(string, copy.out()) : VxStringMutableCopy(string, copy.out()));
                copyModel = model;
            }
            if (below(3) == 0) {
                // Dropping the copy in the middle of the run lets later edits find the text
                // unshared again, so both situations occur.
                copy = stringOf(u"");
                copyModel.clear();
            }
        }
    }
}

// Long text that grows at its start keeps room before it in its block: every edit, copy and change of form after that
// sees the same text, and the block is freed from its start.
TEST_F(RandomEdits, AgreeWithAStandardStringAfterGrowingAtTheStart)
{
    const std::u16string pieces[] = {u"a", std::u16string(30, 'x'), u"caf\u00E9", u"", u"\u0416"};
    for (size_t round = 0; round < 200; ++round) {
        // Every other round stays native.
        const auto used = std::span(pieces).first(round % 2 == 0 ? 4 : 5);
        // The text starts with 64, 104 or 144 units, so it is long from the first edit on.
        VxOwnedString string = mutableStringOf(std::u16string(64 + round % 3 * 40, 'z'));
        std::u16string model = unitsOf(string), copyModel;
        VxOwnedString copy = stringOf(u"");
        for (int step = 0; step < 40; ++step) {
            // About half the steps put a piece in front, and the rest edit anywhere, so the room
            // before the text is both used and disturbed.
            if (below(2) == 0) {
                const std::u16string& piece = used[below(used.size())];
                ASSERT_TRUE(VxStringPrepend(string, stringOf(piece)));
                model = piece + model;
            } else {
                editOnce(string, model, used);
            }
            ASSERT_EQ(unitsOf(string), model);
            ASSERT_EQ(VxStringGetCharAtIndex(string, uint32_t(model.size())), 0);
            if (below(4) == 0) {
                ASSERT_TRUE(VxStringCopy(string, copy.out()));
                copyModel = model;
            }
            if (below(8) == 0) {
                // The round trip comes right after a copy may have been taken, so it also runs on
                // text that is shared.
                ASSERT_TRUE(VxStringMakeImmutable(string) && VxStringMakeMutable(string));
            }
            ASSERT_EQ(unitsOf(copy), copyModel);
        }
    }
}

// Long text that loses its start a piece at a time, as a loop that takes its first line does, keeps the room that it
// leaves before it, until that room outgrows the text: every edit, copy and change of form sees the same text.
TEST_F(RandomEdits, AgreeWithAStandardStringWhileLosingTheStart)
{
    const std::u16string pieces[] = {u"a", std::u16string(30, 'x'), u"caf\u00E9", u"", u"\u0416"};
    for (size_t round = 0; round < 100; ++round) {
        const auto used = std::span(pieces).first(round % 2 == 0 ? 4 : 5);
        // The lengths go from 200 to 1091 units, and odd rounds start out wide.
        VxOwnedString string = mutableStringOf(std::u16string(200 + round * 9, round % 2 == 0 ? u'z' : u'\u0416'));
        std::u16string model = unitsOf(string), copyModel;
        VxOwnedString copy = stringOf(u"");
        // Steps take away 6.5 units on average, so the text may well run out; the round then ends,
        // as there is no start left to lose.
        for (int step = 0; step < 300 && !model.empty(); ++step) {
            const auto taken = uint32_t(std::min<size_t>(1 + below(12), model.size()));
            ASSERT_TRUE(VxStringRemove(string, {0, taken}));
            model.erase(0, taken);
            if (below(5) == 0)
                editOnce(string, model, used);
            ASSERT_EQ(unitsOf(string), model);
            ASSERT_EQ(VxStringGetCharAtIndex(string, uint32_t(model.size())), 0);
            // Removing the last wide character can make wide text fit native again, so the answer
            // has to follow what is left and not what the string once held.
            ASSERT_EQ(VxStringCanBeNative(string), VxStringIsNative(stringOf(model)));
            if (below(6) == 0) {
                ASSERT_TRUE(VxStringCopy(string, copy.out()));
                copyModel = model;
            }
            if (below(9) == 0) {
                ASSERT_TRUE(VxStringMakeImmutable(string) && VxStringMakeMutable(string));
            }
            ASSERT_EQ(unitsOf(copy), copyModel);
        }
    }
}

// Edits inside a long text, mostly near the last of them as a loop over its lines makes them, read between the edits a
// unit or a range at a time: every read, search and copy must see what a plain model holds, and so must the whole text
// whenever it is read, in both forms, with copies and changes of form on the way.
TEST_F(RandomEdits, AgreeWithAStandardStringWhileEditedInside)
{
    const std::u16string pieces[] = {u"", u"a", u"row,12", std::u16string(40, 'x'), u"\n", u"\u0416"};
    for (size_t round = 0; round < 24; ++round) {
        // One round in three is wide, both in its starting lines and in having the Cyrillic piece
        // to put in.
        const bool wide = round % 3 == 2;
        const auto used = std::span(pieces).first(wide ? 6 : 5);
        std::u16string model;
        // Lines are 8 to 16 units long and are added until the text has at least 3000 units, or
        // 12200 in the last round.
        for (uint32_t line = 0; model.size() < 3000 + round * 400; ++line)
            model += u"line " + std::u16string(line % 9, char16_t(wide ? u'\u0416' : u'a' + line % 26)) + u",x\n";
        VxOwnedString string = mutableStringOf(model);
        VxOwnedString copy = stringOf(u"");
        std::u16string copyModel;
        uint32_t cursor = below(model.size());
        // The steps that found a gap in the text, which these reads must leave where it is or move out of their way.
        int gapped = 0;
        for (int step = 0; step < 2500; ++step) {
            // Looks at the string's own flag before the edit, so it counts the gaps that outlasted
            // the reads of the step before.
            gapped += (string.get()->flags & __VxString::kGap) != 0;
            const auto size = uint32_t(model.size());
            // Seven times in eight the cursor moves on by 0 to 29 units, as a pass over lines
            // would; otherwise it jumps anywhere, which also frees it once it has reached the end.
            cursor = below(8) == 0 ? below(size + 1) : std::min<uint32_t>(size, cursor + below(30));
            const VxRange range = VxRange{cursor, below(14)}.clampedTo(size);
            const std::u16string& piece = used[below(used.size())];
            switch (below(10)) {
            case 0:
                ASSERT_TRUE(VxStringRemove(string, range));
                model.erase(range.offset, range.length);
                break;
            case 1: {
                const uint32_t copies = 1 + below(4);
                ASSERT_TRUE(VxStringPad(string, range.offset, copies, stringOf(piece)));
                for (uint32_t count = 0; count < copies; ++count)
                    model.insert(range.offset, piece);
                break;
            }
            case 2:
                // Its own text, which a read of it all joins.
                if (size < 4000) {
                    ASSERT_TRUE(VxStringReplace(string, range, string));
                    model.replace(range.offset, range.length, std::u16string(model));
                }
                break;
            case 3: editOnce(string, model, used); break;
            default:
                ASSERT_TRUE(VxStringReplace(string, range, stringOf(piece)));
                model.replace(range.offset, range.length, piece);
            }
            const auto length = uint32_t(model.size());
            // The length is asked for before any other read, so it must be right even while a gap
            // is open.
            ASSERT_EQ(VxStringGetLength(string), length);

            // The range is chosen without regard to the cursor, so it can fall before the gap,
            // after it or across it.
            const VxRange read = VxRange{below(length + 1), below(60)}.clampedTo(length);
            const VxTextView view = VxStringGetViewOfRange(string, read);
            for (uint32_t index = read.offset; index < read.end(); ++index)
                ASSERT_EQ(view[index], model[index]) << "step " << step << " at " << index;
            const uint32_t at = below(length + 1);
            ASSERT_EQ(VxStringGetCharAtIndex(string, at), at < length ? model[at] : 0) << "step " << step;
            uint32_t found = 0;
            // When nothing is found, find gives npos, which is larger than any end. The one
            // comparison therefore covers both no line feed at all and one that lies past the
            // range.
            const size_t expected = model.find(u'\n', read.offset);
            ASSERT_EQ(VxStringFindAsciiUnit(string, '\n', read, found), expected < read.end());
            if (expected < read.end()) {
                ASSERT_EQ(found, expected);
            }
            VxOwnedString part;
            ASSERT_TRUE(VxStringCopySubstring(string, read, part.out()));
            ASSERT_EQ(unitsOf(part), model.substr(read.offset, read.length));

            // Reading the whole text joins it and closes the gap, so it is done in about one step
            // of forty. Doing it in every step would leave the other reads with no gap to meet.
            if (below(40) == 0) {
                ASSERT_EQ(unitsOf(string), model) << "step " << step;
            }
            if (below(60) == 0) {
                ASSERT_TRUE(VxStringCopy(string, copy.out()));
                copyModel = model;
            }
            if (below(200) == 0) {
                ASSERT_TRUE(VxStringMakeImmutable(string) && VxStringMakeMutable(string));
            }
            if (below(100) == 0) {
                ASSERT_EQ(VxStringCanBeNative(string), VxStringIsNative(stringOf(model)));
            }
            ASSERT_EQ(unitsOf(copy), copyModel);
        }
        ASSERT_EQ(unitsOf(string), model);
        // Guards the test itself: without a gap in more than 500 of the 2500 steps, the
        // comparisons could all pass without trying the code they are meant for.
        EXPECT_GT(gapped, 500);
    }
}

TEST(StringCase, FollowsTheStorageForm)
{
    const VxOwnedString native = mutableStringOf(u"stra\u00DFe \u00E9\u0131");
    // In native form each character maps to one character: U+00DF stays, because its capital form
    // is two letters, and the dotless U+0131 becomes a plain I.
    ASSERT_TRUE(VxStringUppercase(native, kVxBasicLocale));
    EXPECT_EQ(unitsOf(native), u"STRA\u00DFE \u00C9I");
    // Folding for Normalized alone leaves the case as it is. Caseless then lowers it, and the last
    // letter comes back as 'i', not as U+0131.
    ASSERT_TRUE(VxStringFold(native, VxStringOptions::Normalized));
    EXPECT_EQ(unitsOf(native), u"STRA\u00DFE \u00C9I");
    ASSERT_TRUE(VxStringFold(native, VxStringOptions::Caseless));
    EXPECT_EQ(unitsOf(native), u"stra\u00DFe \u00E9i");

    // Both characters have native bytes, but the string is stored wide, and the stored form
    // decides which mapping is used.
    const VxOwnedString wide = wideStringOf(u"\u00DF\u00B5");
    EXPECT_TRUE(VxStringCanBeNative(wide));
    ASSERT_TRUE(VxStringUppercase(wide, kVxBasicLocale));
    // The wide mapping may lengthen the text, so U+00DF becomes "SS". U+00B5 becomes the Greek
    // capital U+039C, which has no native byte, and so the text no longer fits native.
    EXPECT_EQ(unitsOf(wide), u"SS\u039C");
    EXPECT_FALSE(VxStringCanBeNative(wide));
    ASSERT_TRUE(VxStringLowercase(wide, kVxBasicLocale));
    // Lowering doesn't undo the change: it gives "ss" and the Greek U+03BC, not the U+00DF and
    // U+00B5 that the text began with.
    EXPECT_EQ(unitsOf(wide), u"ss\u03BC");
}

} // namespace
