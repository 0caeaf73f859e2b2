// The kept figures of a card (its counts, its lists by number and the index of names) against a plain walk over its
// layers, after each of the edits that change what a lookup finds.

#include "engine/objects/control_counts.h"
#include "engine/objects/editing/undo_list.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/test_graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace {

using enum VxChunkType;

struct Walked {
    VxControl* control;
    VxControl* onCard;
};

// Every control in layer order, each group followed by what it holds.
void walkInto(VxControl& control, VxControl& onCard, std::vector<Walked>& walked)
{
    walked.push_back({&control, &onCard});
    if (const VxGroup* group = VxAsGroup(&control)) {
        for (VxControl& child : group->getControls())
            walkInto(child, onCard, walked);
    }
}

// A background lookup asks the groups that are backgrounds, a card lookup the rest; a lookup of groups asks all.
bool asks(const VxControl& onCard, VxObjectType type, VxControlFilter filter)
{
    if (filter == VxControlFilter::None || type == Group)
        return true;
    const bool background = onCard.isGroup() != onCard.getFlag(VxControlCounts::kFilterFlag);
    return background == (filter == VxControlFilter::Background);
}

std::string folded(const VxObject& object)
{
    std::string name = shortName(&object);
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

std::vector<VxControl*> expected(VxCard& card, VxObjectType type, VxControlFilter filter)
{
    std::vector<Walked> walked;
    for (VxControl* control : card.getControls())
        walkInto(*control, *control, walked);
    std::vector<VxControl*> found;
    for (const Walked& each : walked) {
        if (each.control->matchesType(type) && asks(*each.onCard, type, filter))
            found.push_back(each.control);
    }
    return found;
}

void expectLookupsAsTheWalk(VxCard& card, const std::string& step)
{
    SCOPED_TRACE(step + " on card " + shortName(&card));
    for (const VxObjectType type : {Control, Group, Button, Field}) {
        for (const VxControlFilter filter :
             {VxControlFilter::None, VxControlFilter::Background, VxControlFilter::Card}) {
            const std::vector<VxControl*> controls = expected(card, type, filter);
            uint32_t count = 0;
            card.countObjects(type, filter, nullptr, count);
            EXPECT_EQ(count, controls.size());
            // The first rounds walk until walking has cost more than a list, even for a type of few controls; the
            // last answers from the list.
            for (int round = 0; round < 4; ++round) {
                for (uint32_t number = 1; number <= controls.size() + 1; ++number) {
                    VxControl* want = number <= controls.size() ? controls[number - 1] : nullptr;
                    EXPECT_EQ(card.getObjectByNumber(number, type, filter), want)
                        << "number " << number << " of type " << static_cast<int>(type) << ", filter "
                        << static_cast<int>(filter);
                }
            }
            for (VxControl* control : controls) {
                if (VxNameIsEmpty(control->getName()))
                    continue;
                const auto first =
                    std::ranges::find(controls, folded(*control), [](VxControl* each) { return folded(*each); });
                EXPECT_EQ(card.getObjectByName(makeName(shortName(control)), type, filter), *first)
                    << shortName(control);
            }
        }
    }
}

void expectStackAsTheWalk(VxStack& stack, const std::string& step)
{
    for (VxCard& card : stack.getCards())
        expectLookupsAsTheWalk(card, step);
    // While a group is edited, the current card is one that stands in.
    if (VxCard* current = stack.getCurrentCard(); current && !stack.getCards().contains(current))
        expectLookupsAsTheWalk(*current, step);
}

// Two cards; on the first: a, b, field f, background bg [c, field f1], group g [d, inner [e]].
struct KeptLookups : testing::Test {
    KeptLookups()
    {
        stack->open();
        runStatements(card, R"(create button `a`
create button `b`
create field `f`
create button `c`
create field `f1`
select button `c` and field `f1`
group
set the name of the selectedObject to `bg`
set the backgroundBehavior of group `bg` to true
create button `d`
create button `e`
select button `e`
group
set the name of the selectedObject to `inner`
select button `d` and group `inner`
group
set the name of the selectedObject to `g`
select empty
create card `two`
go to card 1)");
    }

    VxControl* control(const char* name) { return card.getObjectByName(makeName(name), Control); }
    // Each of the edits that change what a lookup finds, after which every lookup is checked again.
    std::vector<std::pair<const char*, std::function<void()>>> edits()
    {
        const auto script = [&](const char* statements) { return [=, this] { runStatements(card, statements); }; };
        return {
            {"create", script("create button `n1`\ncreate field `n2`")},
            {"delete", script("delete button `a`")},
            {"layer to the bottom", script("set the layer of field `n2` to 1")},
            {"layer into a group", script("set the layer of button `b` to 8")},
            {"rename", script("set the name of button `b` to `D`")},
            {"rename to a name in a group", script("set the name of button `n1` to `c`")},
            {"background flags", script("set the backgroundBehavior of group `g` to true\n"
                                        "set the backgroundBehavior of group `bg` to false")},
            {"group", script("select button `D` and field `n2`\ngroup\n"
                             "set the name of the selectedObject to `new`\nselect empty")},
            {"ungroup", script("ungroup group `g`")},
            {"cut and paste", script("cut button `D`\npaste")},
            {"copy to another card", script("copy group `inner`\ngo to card `two`\npaste\ngo to card 1")},
            {"cut to another card", script("cut field `f`\ngo to card `two`\npaste\ngo to card 1")},
            {"place and remove", script("set the backgroundBehavior of group `new` to true\n"
                                        "place group `new` onto card `two`\nremove group `new` from card 1")},
            {"delete and undo",
             [&] {
                 ASSERT_NE(control("e"), nullptr);
                 VxControl& e = *control("e");
                 VxUndoRecord deletion{.kind = VxUndoKind::Deleted, .layer = card.getLayerOf(e)};
                 ASSERT_TRUE(e.deleteObject());
                 expectStackAsTheWalk(*stack, "deleted");
                 e.undo(deletion);
             }},
            {"edit a group",
             [&] {
                 ASSERT_NE(VxAsGroup(control("inner")), nullptr) << outline();
                 stack->startEditingGroup(*VxAsGroup(control("inner")));
             }},
            {"create in the edited group", script("create button `z`")},
            {"stop editing", [&] { stack->setCard(card); }},
        };
    }
    std::string outline()
    {
        std::string text;
        for (VxControl* each : expected(card, Control, VxControlFilter::None))
            text += shortName(each) + " ";
        return text;
    }

    TestStack stack;
    VxCard& card = *stack->getCard();
};

TEST_F(KeptLookups, AnswerAsTheWalkAfterEachEdit)
{
    ASSERT_EQ(outline(), "a b f bg c f1 g d inner e ");
    expectStackAsTheWalk(*stack, "the start");
    for (const auto& [name, step] : edits()) {
        step();
        expectStackAsTheWalk(*stack, name);
    }
}

// A name that a script works out as it runs is found again from what the card kept of the last lookup by it, which
// every edit since must have let go; the names come in another case too, and some name no control any longer.
TEST_F(KeptLookups, NamesAskedAgainAnswerAsTheWalkAfterEachEdit)
{
    const auto expectNamesAsTheWalk = [&](const std::string& step) {
        SCOPED_TRACE(step);
        VxCard& current = *stack->getCurrentCard();
        const std::vector<VxControl*> controls = expected(current, Control, VxControlFilter::None);
        for (const char* name : {"a", "B", "c", "D", "e", "f", "F1", "g", "bg", "Inner", "n1", "n2", "new", "z"}) {
            std::string lower = name;
            std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
            const auto first = std::ranges::find(controls, lower, [](VxControl* each) { return folded(*each); });
            VxControl* want = first == controls.end() ? nullptr : *first;
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(current.getObjectByName(makeName(name), Control), want) << name;
        }
    };
    expectNamesAsTheWalk("the start");
    for (const auto& [name, step] : edits()) {
        step();
        expectNamesAsTheWalk(name);
    }
}

TEST_F(KeptLookups, AnswerAsTheWalkInAStackReadFromItsFile)
{
    const std::string bytes = stackToBytes(*stack);
    stack->setName(makeName("Left"));
    const LoadedStack loaded = stackFromBytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->countObjects(Control), 10u);
    expectStackAsTheWalk(*loaded, "read back");
}

} // namespace
