/*
 * Exercises what objects have in common: names in each form, cloning, custom property sets,
 * visiting a tree and the lifetime of a parsed script, and then the dispatcher's defaults and
 * library paths. The tests build small objects of their own where they need them and mostly
 * compare text, so an order or a path can be read from one string. Property set names, keys and
 * library names ignore case, which the tests show by asking in another spelling.
 */
#include "engine/core/property_id.h"
#include "engine/exec/context.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/property_set.h"
#include "foundation/array.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

std::string nameForm(const VxObject& object, VxNameForm form)
{
    return VxStringConvertToUTF8(object.getNameForm(form));
}

TEST(ObjectNames, TakeEveryForm)
{
    const TestStack stack({}, "Main");
    VxStack& substack = addSubstack(*stack, "Sub");
    VxCard& card = addCard(substack, "Intro");
    VxGroup& group = addGroup(card, "Tools");
    TestControl& named = addControl(group, "OK");
    TestControl& unnamed = addControl(card, "", VxObjectType::Field);
    // This id does not fit a signed 32-bit integer, whose maximum is 2147483647, so a signed
    // conversion on the way to text would show.
    unnamed.setId(4000000000);

    const std::string ofStack = R"( of stack "Sub" of stack "Main")";
    using enum VxNameForm;
    // Objects without a name answer name forms with their id, and a long id still gives the stacks
    // by name. The template card has no owner to list.
    const std::tuple<const VxObject*, VxNameForm, std::string> cases[] = {
        {&named, Name, R"(button "OK")"},
        {&named, ShortName, "OK"},
        {&named, ShortId, "1004"},
        {&named, AbbreviatedId, "button id 1004"},
        {&named, LongName, R"(button "OK" of group "Tools" of card "Intro")" + ofStack},
        {&named, LongId, "button id 1004 of group id 1003 of card id 1002" + ofStack},
        {&unnamed, ShortName, "field id 4000000000"},
        {&unnamed, LongName, "field id 4000000000 of card id 1002" + ofStack},
        {Vxtemplatecard.get(), LongName, "the templateCard"},
    };
    for (const auto& [object, form, expected] : cases)
        EXPECT_EQ(nameForm(*object, form), expected);

    stack->setFileName(VxSTR("/documents/main.vx"));
    EXPECT_EQ(nameForm(substack, LongId), R"(stack "Sub" of stack "/documents/main.vx")");
    substack.setFlag(VxStackFlags::HcAddressing, true);
    // Here the owner decides the prefix: a control inside a group is bkgnd, one directly on a card
    // is card.
    EXPECT_EQ(nameForm(named, Name), R"(bkgnd button "OK")");
    EXPECT_EQ(nameForm(unnamed, Name), "card field id 4000000000");
    // Owned by the stack directly, the group has no card to mention in its long name.
    group.setOwner(&substack);
    EXPECT_TRUE(nameForm(group, LongName).starts_with(R"(bkgnd "Tools" of stack "Sub")"));
}

TEST(ObjectCopy, KeepsContentButNotIdentityOrState)
{
    const TestStack stack;
    VxExecutionContext context;
    TestControl& source = addControl(*stack->getCard(), "source");
    source.appearance().paints.setColor(VxColorSlot::Hilite, {kVxWhite, VxStringFromUTF8("white")});
    ASSERT_TRUE(source.setCustomProperty(context, kVxEmptyName, makeName("size"), VxExecValue(1.0)));
    source.select();
    stack->open();

    // The copy is taken while the source is open and selected and before its property and colour
    // change, so shared storage or copied state would both show below.
    const std::unique_ptr<VxControl> copy = source.clone();
    ASSERT_TRUE(source.setCustomProperty(context, kVxEmptyName, makeName("size"), VxExecValue(2.0)));
    source.appearance().paints.setPattern(VxColorSlot::Hilite, {.imageId = 139});
    EXPECT_EQ(source.appearance().paints.color(VxColorSlot::Hilite), nullptr);

    EXPECT_EQ(copy->getId(), 0u);
    EXPECT_FALSE(copy->isOpen() || copy->getState(VxObjectState::Selected));
    EXPECT_NE(copy->appearance().paints.color(VxColorSlot::Hilite), nullptr);
    VxExecValue size;
    double number = 0;
    ASSERT_TRUE(copy->getCustomProperty(context, kVxEmptyName, makeName("size"), size));
    ASSERT_TRUE(context.convertExecValue(size, number));
    EXPECT_EQ(number, 1);
}

TEST(CustomPropertySets, NewOnesFollowTheCurrentOne)
{
    VxCard card;
    const auto order = [&] {
        std::string names;
        for (const auto& set : card.customPropertySets())
            names += "[" + VxStringConvertToUTF8(VxNameGetString(set->getName())) + "]";
        return names;
    };
    // A new card has no sets. Asking for First also makes the unnamed set, which stays current at
    // the front; Second then goes right behind it and pushes First back.
    EXPECT_EQ(card.findCustomPropertySet(kVxEmptyName, true), nullptr);
    VxObjectPropertySet* first = card.ensureCustomPropertySet(makeName("First"), true);
    card.ensureCustomPropertySet(makeName("Second"), true);
    EXPECT_EQ(card.ensureCustomPropertySet(makeName("FIRST"), true), first);
    EXPECT_EQ(order(), "[][Second][First]");

    ASSERT_TRUE(card.makeCustomPropertySetCurrent(makeName("first")));
    // The current set is the first in the list, so choosing one moves it there.
    EXPECT_EQ(order(), "[First][][Second]");
    // With true, the empty name means the current set; with false, the set whose name is empty,
    // now second.
    EXPECT_EQ(card.findCustomPropertySet(kVxEmptyName, true), first);
    EXPECT_EQ(card.findCustomPropertySet(kVxEmptyName, false), card.customPropertySets()[1].get());
}

TEST(CustomPropertySets, SettingTheKeysKeepsTheirValuesAndDropsTheRest)
{
    const VxExecutionContext context;
    const auto set = VxObjectPropertySet::create(kVxEmptyName);
    ASSERT_TRUE(set->storeElement(context, makeName("kept"), VxSTR("value")));
    ASSERT_TRUE(set->storeElement(context, makeName("dropped"), VxSTR("value")));

    // Keys that differ in case are one key, so three lines leave two entries; added starts out
    // empty and dropped goes.
    ASSERT_TRUE(set->setKeys(VxSTR("KEPT\nkept\nadded")));
    EXPECT_EQ(VxArrayGetCount(set->getProperties()), 2u);
    EXPECT_EQ(VxArrayFindValue(set->getProperties(), false, makeName("kept")), VxSTR("value"));
    EXPECT_EQ(VxArrayFindValue(set->getProperties(), false, makeName("added")), kVxEmptyString);
    ASSERT_TRUE(set->setKeys(kVxEmptyString));
    EXPECT_TRUE(VxArrayIsEmpty(set->getProperties()));
}

TEST(ObjectVisitor, WalksInEitherOrderAndStopsWhenTold)
{
    const TestStack stack;
    VxGroup& outer = addGroup(*stack->getCard(), "outer");
    addControl(outer, "a");
    VxGroup& inner = addGroup(outer, "inner");
    addControl(inner, "b");
    addControl(outer, "c");

    // No object here has an empty name, so the default last lets the walk finish. Returning false
    // ends it at every level: after b in inner, outer's c is not seen.
    const auto walk = [&](uint32_t style, const std::string& last = {}) {
        std::string seen;
        VxEachObjectVisitor visitor([&](VxObject& object) {
            seen += shortName(&object) + " ";
            return shortName(&object) != last;
        });
        outer.visit(style, 0, visitor);
        return seen;
    };
    EXPECT_EQ(walk(0), "outer ");
    EXPECT_EQ(walk(VxVisitStyle::Recursive), "outer a inner b c ");
    EXPECT_EQ(walk(VxVisitStyle::Recursive | VxVisitStyle::ChildrenFirst), "a b inner c outer ");
    EXPECT_EQ(walk(VxVisitStyle::Recursive, "b"), "outer a inner b ");

    EXPECT_FALSE(stack->containsWidget());
    // The search has to go through a substack, its card and a group to find this one.
    addControl(addGroup(*addSubstack(*stack, "Sub").getCard(), "g"), "w", VxObjectType::Widget);
    EXPECT_TRUE(stack->containsWidget());
}

TEST(ObjectScript, IsDroppedOnClosingUnlessItHasScriptLocals)
{
    const TestStack stack;
    TestControl& plain = addControl(*stack->getCard(), "plain");
    TestControl& counting = addControl(*stack->getCard(), "counting");
    setScript(plain, logging("ping", "1"));
    // Script locals live with the parsed script, so dropping it on close would log 0 twice. Adding
    // 0 turns the empty first value into a number.
    setScript(counting, "local sCount\n" + logging("ping", "sCount + 0", "add 1 to sCount"));
    for (int round = 0; round < 2; ++round) {
        stack->open();
        counting.sendMessage(makeName("ping"));
        stack->close();
    }
    EXPECT_EQ(plain.getHandlerList(), nullptr);
    EXPECT_EQ(takeLog(), "0 1 ");
}

TEST(Dispatcher, AnswersTheDefaultsOfInheritedProperties)
{
    const std::pair<VxPropertyId, const char*> defaults[] = {
        {VxPropertyId::TextFont, "Helvetica"}, {VxPropertyId::TextSize, "14"},  {VxPropertyId::TextHeight, "18"},
        {VxPropertyId::BackPixel, "12632256"}, {VxPropertyId::ForePixel, "0"},  {VxPropertyId::HiliteColor, "white"},
        {VxPropertyId::FocusColor, "black"},   {VxPropertyId::BackPattern, ""}, {VxPropertyId::ShortName, "dispatch"},
    };
    for (const auto& [property, expected] : defaults) {
        VxExecutionContext context;
        VxOwnedString value;
        ASSERT_TRUE(Vxdispatcher->getPropertyAs(context, 0, property, true, value));
        EXPECT_EQ(VxStringConvertToUTF8(value), expected);
    }
}

TEST(Dispatcher, MapsLibraryNamesToTheirLatestPath)
{
    VxStackDispatcher dispatcher;
    VxOwnedString path;
    dispatcher.addLibraryMapping(VxSTR("Lib:old"));
    // The name ends at the first colon, so the path keeps its own. This entry wins over the
    // earlier one because Lib and LIB are the same name, while the empty path below makes a lookup
    // fail.
    dispatcher.addLibraryMapping(VxSTR("LIB:c:/new"));
    dispatcher.addLibraryMapping(VxSTR("blank:"));
    ASSERT_TRUE(dispatcher.lookupLibraryMapping(VxSTR("lib"), path));
    EXPECT_EQ(VxStringConvertToUTF8(path), "c:/new");
    EXPECT_FALSE(dispatcher.lookupLibraryMapping(VxSTR("blank"), path));
}

} // namespace
