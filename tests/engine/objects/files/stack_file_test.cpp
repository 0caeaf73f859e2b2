// The records of stack files and pickles: against bytes assembled by hand, and in round trips.

#include "engine/drawing/bitmap_effects.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/parent_script.h"
#include "foundation/data.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kCorrupted = "stack is corrupted, check for ~ backup file";

// Pads the lines with zero bytes, or cuts them, to the 255 bytes of a legacy header.
std::string legacyHeader(std::string lines = "#!/bin/sh\n# Tolvaren 2.4 stack\n")
{
    lines.resize(255);
    return lines;
}

// The stack "H", with the card "C", the group "G" and a group inside that.
const std::string kUnicodeFile =
    "AMBR7000" + fromHex("01 02 0000"
                         "03 000003F0 0001 48 83220878  0000 0014  0002 2D2D"  // Flags, font, script.
                         "0402 0001 FFFF 0000 0000 0003 726564  8831 000000C8" // A colour, attributes, a pattern.
                         "000A 0014 012C 00C8  0007  00000004 00000000  32 00" // Rect, altId, extended, blend, check.
                         "00000000 00000009  0002 C3A9  0021 0000000B"         // Icon, title, decorations, shape.
                         "0020 0020 0500 0400  0000"                           // Sizes, externals.
                         "0001 000C 0055 0001 46  0004 612C2F62  0001 4D"      // Fonts, stackFiles, menubar.
                         "000000000000 0000  000000000000 0000  00000000FFFF 0000  01" // Links.
                         "18 0001 53 0D 00000001 0001 6B 03 0000002A"                  // The set "S".
                         "04 000003EA 0001 43 00000840 0000 0000 0000 0000 0005 012C 00C8 00  07 000003EB"
                         "05 000003EB 0001 47 03280800 0000 0000 0010 0001 0002 0030 0040"
                         "00000018 00000001 0000100A 0180 00000000 00000001 48 00000000 01  00" // Behaviour, layer.
                         "0001 4C  0001 0002 0003 0004  0005 0006 0007 0008" // Label, margins, bounds.
                         "05 000003EC 0001 4E 40000800 0000 0000 0000 0000 0000 0010 0010 00"
                         "00"); // Neither group has its end tag.

// The stack "é" in ISO 8859-1, whose custom properties lie in all three places, with a substack.
const std::string kLegacyFile =
    legacyHeader() +
    fromHex("00 02 0002 7800"
            "03 000003F0 0002 E900 00000800 0000 0000 8510 0000 0000 0100 0100"
            "00000001 02 6100 0001 31  63" // The default set, and an ink that does not exist.
            "00000032 2D2DE900 00000000 00002501"
            "00000002 00000001 05 00000017 6E00 00000001 02 0000000B 7800 00000001 32 00 00  00000000  00"
            "00000000 00000000 0000 0000"
            "18 0002 5300 00000001 02 6200 0001 33"
            "04 000003EA 0000 00000800 0000 0000 0400 0000 0000 0100 0100 07"
            "05 000003EB 0002 4700 01000800 0000 0000 0000 0000 0000 0010 0010 06"
            "03 000003E9 0002 5500 00000800 0000 0000 0000 0000 0000 0100 0100 00000000 00000000 0000 0000"
            "00");

// Replaces the first match only, and the new bytes may differ in length. The old bytes must occur
// in the file: otherwise std::string::replace throws std::out_of_range.
std::string replaced(std::string file, const char* oldHex, const char* newHex)
{
    return file.replace(file.find(fromHex(oldHex)), fromHex(oldHex).size(), fromHex(newHex));
}

// A failed script ends this helper only, and the calling test goes on to its own checks.
void run(VxObject& object, const std::string& script)
{
    ASSERT_TRUE(object.runScriptFragment(VxStringFromUTF8(script))) << script;
}

// Expressions that name no stack are answered by the default stack, so the caller has to set that
// first.
void expectValues(std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [expression, value] : cases)
        EXPECT_EQ(evaluate(expression), value) << expression;
}

TEST(StackFile, ReadsAUnicodeFileAssembledByHand)
{
    const LoadedStack stack = stackFromBytes(kUnicodeFile);
    ASSERT_TRUE(stack) << resultText();
    // "F1220" joins the font F, its size 12 (000C in the font table) and the text height 20 (0014,
    // beside the font in the stack's record). The blend level 32 is 50, and the value of k,
    // 0000002A, is 42.
    expectValues({{"the script of stack H", "--"},
                  {"the backColor of stack H", "red"},
                  {"the textFont of stack H & the textSize of stack H & the textHeight of stack H", "F1220"},
                  {"the blendLevel of stack H && the altId of stack H", "50 7"},
                  {"the k of stack H && the customPropertySet of stack H", "42 S"},
                  {"the name of group 2 of card C of stack H", "group \"N\""}});
    // The record holds 000A 0014 012C 00C8, that is x, y, width and height.
    EXPECT_EQ(stack->getRect(), (VxRectangle{10, 20, 300, 200}));
    EXPECT_EQ(stack->appearance().paints.pattern(VxColorSlot::Hilite)->imageId, 200u);
    const VxWindowSettings& window = stack->windowSettings();
    EXPECT_EQ(VxStringConvertToUTF8(window.title), "é");
    EXPECT_EQ(std::tuple(window.iconId, window.shapeId, window.maxWidth, window.menubar.get()),
              std::tuple(9u, 11u, 65535, VxNAME("M")));
    EXPECT_EQ(VxStringConvertToUTF8(stack->getStackFileForName(VxSTR("a"))), "/b");
    EXPECT_EQ(stack->linkAttributes()->visitedColor.color.blue, 0xFFFF);
    // The card's record gives its y as 5, but a loaded card starts at 0.
    EXPECT_EQ(stack->getCurrentCard()->getRect().y, 0);

    VxGroup& group = *VxAsGroup(stack->getControls().first());
    EXPECT_EQ(group.getMargins(), (VxMargins{1, 2, 3, 4}));
    // This comes from the stored bounds, 5 to 8, and not from the group's own rect or its
    // children.
    EXPECT_EQ(group.getFormattedRect(), (VxRectangle{5, 6, 7, 8}));
    EXPECT_EQ(group.getParentScript()->getObject(), stack.get());
    EXPECT_EQ(group.layer().mode, VxLayerMode::Dynamic);
    EXPECT_TRUE(group.getClipsToRect());
    // The group is on a card, so loading does not make it shared. Compare the legacy file, where
    // the group is on no card and becomes shared.
    EXPECT_FALSE(group.isShared());
    const VxGroup& nested = *VxAsGroup(group.getControls().first());
    EXPECT_FALSE(nested.isBackground() || nested.isShared());
}

TEST(StackFile, ReadsALegacyFileAssembledByHand)
{
    const LoadedStack stack = stackFromBytes(kLegacyFile);
    ASSERT_TRUE(stack) << resultText();
    // The name is stored as the single byte E9 and has to be converted on loading, as does the
    // script.
    EXPECT_EQ(shortName(stack.get()), "é");
    EXPECT_EQ(VxStringConvertToUTF8(stack->getScript()), "--é");
    EXPECT_TRUE(stack->getState(VxStackState::ForeignCharset));
    // The stored ink is 63 for the stack and 07 for the card. Both are read as 3.
    EXPECT_EQ(stack->appearance().ink, 3);
    EXPECT_EQ(stack->getCurrentCard()->appearance().ink, 3);
    EXPECT_TRUE(VxAsGroup(stack->getControls().first())->isShared()) << "It is on no card.";
    EXPECT_EQ(shortName(stack->getSubstacks().first()), "U");
    // Each digit comes from another place in the file: 1 is the property a of the default set, 2
    // is the key x of the array n, which is stored apart from its set S, and 3 is the property b
    // of S.
    run(*stack,
        "global gLog\nput the S[\"n\"] of me into t\nput the a of me & t[\"x\"] & the S[\"b\"] of me into gLog");
    EXPECT_EQ(takeLog(), "123");
}

TEST(StackFile, ReadsTheOldestFormat)
{
    // The flags claim a title, decorations and link attributes. The font stands in the record itself.
    const LoadedStack stack = stackFromBytes(
        legacyHeader("#!\n# Tolvaren 1.0") +
        fromHex("01 02 0000 03 000003F0 0002 4F00 02200828 0002 4600 0012 000E 0055 0000 0000 0000 0000 0000 0100 0100"
                "00000000 00000000 0000  00"));
    ASSERT_TRUE(stack) << resultText();
    // The other bits of 02200828 are dropped. Had they been believed, the reader would look for a
    // title and link attributes that the record does not hold, and would lose its place.
    EXPECT_EQ(stack->getFlags(), VxObjectFlags::Visible);
    // In this format the height stands before the size: 0012 is the height 18 and 000E the size
    // 14.
    expectValues({{"the textFont of stack O & the textSize of stack O & the textHeight of stack O", "F1418"}});
}

TEST(StackFile, SaysWhatIsWrongWithAFile)
{
    // Leaves out the eight bytes of the signature, so that other headers can be put in front of
    // the same records.
    const std::string body = kUnicodeFile.substr(8);
    const char* const kMangled = "stack was corrupted by a non-binary file transfer";
    const char* const kNoStack = "file is not a stack";
    // Drops the final end tag, so that more records can follow inside the innermost group.
    std::string deep = kUnicodeFile.substr(0, kUnicodeFile.size() - 1);
    // No record here closes its group, so each group lies inside the one before it. A reader that
    // recursed without a limit would go 20000 levels down.
    for (int level = 0; level < 20000; ++level)
        deep += fromHex("05 00000001 0000 00000000 0000 0000 0000 0000000000000000 00");

    // A signature may have a letter in its version and then counts as newer, but other characters
    // make it no stack at all. Carriage returns in a legacy header point to a text-mode transfer.
    // In the case with 242 filler bytes, the version line starts so late that only the "2" of
    // "2.4" falls within the first 255 bytes. The remaining cases keep a valid header and damage
    // one count, length or tag behind it.
    const std::pair<std::string, const char*> cases[] = {
        {"AMBR8001" + body, "stack was produced by a newer version"},
        {"AMBRa000" + body, "stack was produced by a newer version"},
        {"AMBR7!00" + body, kNoStack},
        {legacyHeader("#!/bin/sh\r\n# Tolvaren 2.4") + body, kMangled},
        {legacyHeader("#!/bin/sh\r# Tolvaren 2.4") + body, kMangled},
        {legacyHeader("# Tolvaren 2.4") + body, kNoStack},
        {std::string(242, 'x') + "\n# Tolvaren 2.4" + body, kNoStack},
        {replaced(kUnicodeFile, "0402 0001", "0403 0001"), kCorrupted},                 // Colours.
        {replaced(kUnicodeFile, "0402 0001", "0C02 0001"), kCorrupted},                 // Patterns.
        {replaced(kUnicodeFile, "0D 00000001 0001 6B 03", "03"), kCorrupted},           // A set that is no array.
        {replaced(kUnicodeFile, "00000018 00000001", "7FFFFFFF 00000001"), kCorrupted}, // The extended block.
        {replaced(kUnicodeFile, "0000100A", "0000080A"), kCorrupted},
        {replaced(kLegacyFile, "00000032", "00000000"), kCorrupted},
        {replaced(kLegacyFile, "00000032", "00000004"), kCorrupted},
        {replaced(kLegacyFile, "2501 00000002", "2501 FFFFFFFF"), kCorrupted}, // The number of a set.
        {replaced(kLegacyFile, "2501 00000002", "2501 00000003"), kCorrupted},
        {deep + '\0', kCorrupted},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_FALSE(stackFromBytes(cases[index].first)) << index;
        EXPECT_EQ(resultText(), cases[index].second) << index;
    }
}

TEST(StackFile, EveryTruncationIsRefused)
{
    for (const auto& [file, headerSize] : {std::pair{kUnicodeFile, 8u}, {kLegacyFile, 255u}}) {
        // Stops one byte short of the whole file, which would load. A cut within the header leaves
        // nothing recognizable as a stack, while a cut from there on counts as corruption, even
        // when it leaves the header alone.
        for (size_t length = 0; length < file.size(); ++length) {
            EXPECT_FALSE(stackFromBytes(file.substr(0, length))) << length;
            EXPECT_EQ(resultText(), length < headerSize ? "file is not a stack" : kCorrupted) << length;
        }
    }
}

// Builds a document that has something of each kind that the round trips look at: a shared group,
// nested groups, a substack, long and short scripts, effects, inherited and own text attributes,
// and arrays within custom properties.
void fillDocument(VxStack& stack)
{
    VxCard& first = *stack.getCurrentCard();
    VxGroup& background = addBackground(first, "Shared");
    // Puts the same group on the second card, so the file has to record one group for two cards.
    addCard(stack, "Other").newControl(background);
    VxGroup& inner = addGroup(addGroup(first, "Outer"), "Inner");
    VxStack& substack = addSubstack(stack, "Library");
    addGroup(addCard(substack, "Only"), "Tools");
    // The script is longer than 65535 bytes, the most that a 16-bit length can express. The
    // function at its start is called after loading, to show that the script is intact.
    setScript(substack, "function magic\nreturn 42\nend magic\n" + std::string(70000, '-'));
    // The substack serves as the parent script of a group in the main stack, a link that crosses
    // from one stack of the file to another.
    ASSERT_TRUE(inner.setParentScript(&substack));
    setScript(first, "-- short");
    inner.setLabel(VxStringFromUTF8("Ωμέγα 世界"));
    inner.setTooltip(VxSTR("tip"));
    inner.setMargins({1, 2, 3, 4});
    auto effects = std::make_shared<VxBitmapEffects>();
    (*effects)[VxBitmapEffectType::OuterGlow].emplace().size = 9;
    inner.setBitmapEffects(effects);
    stack.windowSettings().title = VxRetained(VxSTR("Title"));
    run(stack, R"(
        set the textFont of me to "Courier"
        set the textStyle of card 1 to "bold"
        set the textSize of group "Inner" to 9
        set the borderWidth of group "Inner" to 7
        set the shadowOffset of group "Inner" to -3
        set the cantSelect of group "Inner" to true
        set the foreColor of group "Outer" to "1,2,3"
        set the theme of card 2 to "legacy"
        set the themeClass of card 2 to "tabpane"
        put "deep" into tTree["a"]["b"]
        repeat with i = 1 to 40
           set the Extra["key" & i] of me to i
        end repeat
        set the Extra["tree"] of me to tTree
        set the uTree of me to tTree
        set the uPlain of card 2 to "plain")");
}

// The version that is asked for, and the start of the file that is expected for it.
class Formats : public testing::TestWithParam<std::pair<uint32_t, const char*>> {};

// The header does not simply repeat the version asked for: 5600 gives a file marked 5500, and 8000
// one marked 7000. The format is raised to 8000 only when the content calls for it, as the test
// with a widget shows.
INSTANTIATE_TEST_SUITE_P(StackFile, Formats,
                         testing::Values(std::pair{2400u, "#!/bin/sh\n# Tolvaren 2.4 stack\n"},
                                         std::pair{2700u, "AMBR2700"}, std::pair{5600u, "AMBR5500"},
                                         std::pair{7000u, "AMBR7000"}, std::pair{8000u, "AMBR7000"}));

TEST_P(Formats, ADocumentSurvivesAndIsSavedAgainAsTheSameBytes)
{
    const auto [version, header] = GetParam();
    std::string bytes;
    {
        // The original is gone before the file is loaded, so the checks below can only be answered
        // by the loaded stack.
        const TestStack original("", "Doc");
        fillDocument(*original);
        bytes = stackToBytes(*original, version);
    }
    EXPECT_TRUE(bytes.starts_with(header));
    const LoadedStack stack = stackFromBytes(bytes);
    ASSERT_TRUE(stack) << resultText();
    // Saving the loaded stack again finds differences in parts that no expression below asks
    // about. The comparison stands inside EXPECT_TRUE because EXPECT_EQ would print both files on
    // failure.
    EXPECT_TRUE(stackToBytes(*stack, version) == bytes);

    // The expressions below mostly name cards and groups without a stack, so the loaded stack has
    // to be the default one.
    const VxDefaultStackScope scope(stack.get());
    // The group "Inner" has a size of its own but no font, so its textFont stays empty while the
    // effective one is inherited from the stack. "7-3" is the width 7 followed by the offset -3.
    expectValues({{"the short name of group 1 of card Other", "Shared"},
                  {"the short name of the owner of group Inner", "Outer"},
                  {"the short name of group 1 of stack \"Library\"", "Tools"},
                  {"the script of card 1", "-- short"},
                  {"the textFont of group Inner & \"/\" & the textSize of group Inner", "/9"},
                  {"the effective textFont of group Inner", "Courier"},
                  {"the borderWidth of group Inner & the shadowOffset of group Inner", "7-3"},
                  {"the cantSelect of group Inner && the foreColor of group Outer", "true 1,2,3"},
                  {"the theme of card 2 && the themeClass of card 2 && the uPlain of card 2", "legacy tabpane plain"}});
    VxGroup& inner = *VxAsGroup(stack->getControlByName(VxObjectType::Group, VxNAME("Inner")));
    EXPECT_EQ(VxStringConvertToUTF8(inner.getLabel()), "Ωμέγα 世界");
    EXPECT_EQ(VxStringConvertToUTF8(inner.getTooltip()), "tip");
    EXPECT_EQ(inner.getMargins(), (VxMargins{1, 2, 3, 4}));
    EXPECT_EQ((*inner.getBitmapEffects())[VxBitmapEffectType::OuterGlow]->size, 9);
    // Inner has no function magic itself. The call reaches the substack through the parent script,
    // so 42 shows that this link was restored. The two "deep" come from a nested array in a named
    // set and from one in the default set.
    run(inner, R"(global gLog
        put the Extra["tree"] of this stack into tNamed
        put the uTree of this stack into tDefault
        put magic() && the Extra["key40"] of this stack && tNamed["a"]["b"] && tDefault["a"]["b"] into gLog)");
    EXPECT_EQ(takeLog(), "42 40 deep deep");
}

TEST(StackFile, OnlyAWidgetCallsForTheNewestFormat)
{
    const TestStack stack;
    // The widget lies in a substack, yet it decides the format of the whole file.
    addControl(addCard(addSubstack(*stack, "Sub"), "Card"), "Widget", VxObjectType::Widget);
    EXPECT_EQ(stackToBytes(*stack, 8000).substr(0, 8), "AMBR8000");
}

TEST(StackFile, AScrolledGroupIsStoredUnscrolled)
{
    std::string bytes;
    {
        const TestStack stack;
        VxGroup& outer = addGroup(*stack->getCurrentCard(), "Outer");
        // The locked location keeps the group from fitting itself to its child, and unbounded
        // scrolling allows a scroll of 30 whatever the size of the content.
        outer.setFlag(VxObjectFlags::LockLocation | VxGroupFlags::UnboundedVerticalScroll, true);
        VxGroup& inner = addGroup(outer, "Inner");
        inner.setFlag(VxObjectFlags::LockLocation, true);
        inner.setRect({10, 50, 20, 20});
        stack->open();
        outer.scrollVertically(30, false);
        // Scrolling moves the child itself, from 50 to 20. The file must hold 50, or the child
        // would be displaced after loading.
        ASSERT_EQ(inner.getRect().y, 20);
        bytes = stackToBytes(*stack);
    }
    EXPECT_EQ(stackFromBytes(bytes)->getControlByName(VxObjectType::Group, VxNAME("Inner"))->getRect().y, 50);
}

// Pickles

size_t countUnpickled(std::string_view bytes, VxStack& target)
{
    VxOwnedData data;
    EXPECT_TRUE(VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()));
    return VxUnpickleObjects(data, target).size();
}

TEST(Pickle, CarriesObjectsInOrderAndPrefersTheNewestFormat)
{
    const TestStack stack;
    fillDocument(*stack);
    VxCard& card = *stack->getCurrentCard();
    VxControl& outer = *stack->getControls().last();
    outer.setName(makeName("世界"));

    // Three objects are added and three come back, in the same order, although the data starts
    // with a section in the 2700 format. The name of the first shows that its characters survive
    // as well.
    VxPickleContext context(true);
    VxOwnedData data;
    for (VxObject* object : std::initializer_list<VxObject*>{&outer, &card, stack.get()})
        context.addObject(*object, card.getId());
    ASSERT_TRUE(context.finish(data));
    EXPECT_TRUE(VxDataGetView(data).starts_with("AMBR2700"));

    std::vector<std::unique_ptr<VxObject>> objects = VxUnpickleObjects(data, *stack);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(shortName(objects[0].get()), "世界");
    // A pickled control comes back without an id, while a stack keeps the one it had.
    EXPECT_EQ(objects[0]->getId(), 0u);
    EXPECT_EQ(objects[2]->getId(), stack->getId());
    EXPECT_EQ(shortName(objects[2]->getStack()->getSubstacks().first()), "Library");

    // The reference is taken before the pointer is moved from. VxObjectSetAside() takes over the
    // ownership, and the card stays alive for paste().
    VxObject& pasted = *objects[1];
    VxObjectSetAside(std::move(objects[1]));
    pasted.paste();
    // The pasted card lands directly after the current one, as card 2 of 3. Its three groups are
    // Shared, Outer and Inner. The copy of Inner needs a new id, since the original is still in
    // the same stack.
    expectValues({{"the number of cards && the number of groups of card 2", "3 3"},
                  {"the textSize of group Inner of card 2", "9"},
                  {"the id of group Inner of card 2 > the id of group Inner of card 1", "true"}});
}

TEST(Pickle, AnyDamageGivesNoObjects)
{
    const TestStack stack;
    VxOwnedData data;
    ASSERT_TRUE(VxPickleObject(addGroup(*stack->getCurrentCard(), "G"), 0, data));
    const std::string section(VxDataGetView(data));
    // Sections placed one after another are read in sequence, one object from each.
    EXPECT_EQ(countUnpickled(section + section, *stack), 2u);
    // The first section is whole each time, and damage to the second must discard its object too.
    // Length 0 is left out because it would leave a single undamaged section.
    for (size_t length = 1; length < section.size(); ++length)
        EXPECT_EQ(countUnpickled(section + section.substr(0, length), *stack), 0u) << length;
    // The section itself is unchanged, so the signature alone is the reason for refusing it.
    EXPECT_EQ(countUnpickled("AMBR6000" + section.substr(8), *stack), 0u);
    EXPECT_EQ(countUnpickled("AMBR7000" + fromHex("00000005 01 0000 07 00"), *stack), 0u);
}

TEST(Pickle, AnObjectThatCannotBeWrittenGivesNoPickle)
{
    const TestStack stack;
    VxGroup& group = addGroup(*stack->getCurrentCard(), "G");
    // At 70000 bytes the tooltip is longer than a 16-bit length can express. The script in
    // fillDocument() is just as long, but it can be written.
    group.setTooltip(VxStringFromNative(std::string(70000, 'x')));
    VxPickleContext context(true);
    VxOwnedData data;
    context.addObject(group, 0);
    // The failure comes out here, so whoever fills a pickle has to check the result of finish()
    // before using the data.
    EXPECT_FALSE(context.finish(data));
}

} // namespace
