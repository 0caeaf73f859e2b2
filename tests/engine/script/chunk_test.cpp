/*
 * Tests how references to text, objects and properties are parsed, and what they resolve to in a
 * small stack. The syntax tests parse a node straight from text and compare the codes left in
 * Vxparseerrors; the object tests evaluate expressions against the cards and groups that a fixture
 * builds. The last test sends messages through a library stack and reads the order of events from
 * a global.
 */
#include "engine/core/properties/property_info.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/libraries.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/keywords.h"
#include "engine/script/property_expression.h"
#include "engine/script/script_reader.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using Case = std::pair<const char*, const char*>;

template<typename Node>
std::string parseErrorsOf(const std::string& text)
{
    // Codes are taken even after a successful parse, so that none of them leak into the next case.
    // A node may stop early without an error, which shows as "unread": "card 1 to card 2" parses,
    // but words remain.
    VxScriptReader reader = VxScriptReader::createForText(VxStringFromUTF8(text));
    Node node;
    const bool parsed = node.parse(reader, true) == VxParseStatus::Normal;
    const std::string codes = takeErrorCodes(Vxparseerrors);
    return parsed ? (reader.atEndOfLine() ? "" : "unread") : codes;
}

TEST(ChunkSyntax, ReportsWhatIsWrong)
{
    const Case cases[] = {
        {"char 2 of line 3 of card field 1 of card id 3 of stack 1 of stack 2", ""},
        {"line 3 of char 2 of 1", "37"},
        {"card 1 of card 2", "37"},
        {"item 2 to 5 to 6 of 1", "39"},
        {"first item to 5 of 1", "39"},
        {"line 1 into", "38"},
        {"line 1", "41"},
        {"card 1 of 2", "41"},
        {"cards", "41"},
        {"line 1 to", "114 42"},
        {"button", "114 43"},
        {"me(1)", "36"},
        {"card 1 to card 2", "unread"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseErrorsOf<VxChunk>(text), expected) << text;

    // Each owner nests one level deeper, so 100000 of them must end in an error rather than use up
    // the machine stack.
    std::string owners;
    for (int count = 0; count < 100000; ++count)
        owners += "owner of ";
    EXPECT_TRUE(parseErrorsOf<VxChunk>(owners + "me").starts_with("290"));
}

TEST(PropertySyntax, ReportsWhatIsWrong)
{
    const Case cases[] = {
        {"long english date", ""},
        {"working screenRects", ""},
        {"home folder", ""},
        {"tool()", ""},
        {"textStyle", ""},
        {"clipboardData[1]", ""},
        {"number of cards", ""},
        {"itemDelimiter of me", "unread"},
        {"textFont to", "unread"},
        {"internet time", "122"},
        {"long screenRect", "122"},
        {"tool(", "125"},
        {"long abs", "144"},
        {"home town", "145"},
        {"short", "146"},
        {"width into", "38 290"},
        {"width[1 of me", "291"},
        {"short width", "292"},
        {"number of lines", "293"},
        {"width of", "294"},
        {"effective", "295"},
        {"cards of me", "296"},
        {"number of lines 1", "298"},
        {"dragData[1", "443"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseErrorsOf<VxProperty>(text), expected) << text;
}

TEST(PropertySyntax, TakesEveryEngineWidePropertyWithoutATarget)
{
    for (const VxPropertyInfo* row : Vxglobalproperties.ownRows()) {
        // The folder properties are recognised by their place in the enum, so the ids from Engine
        // to Home must stay together. Their names need the word folder after them: "home folder"
        // is read, while "home town" gives 145.
        const bool isFolder = row->id >= VxPropertyId::Engine && row->id <= VxPropertyId::Home;
        const std::string words = VxKeywordSpelling(row->id) + std::string(isFolder ? " folder" : "");
        EXPECT_EQ(parseErrorsOf<VxProperty>(words), "") << words;
    }
}

std::string valueOrFirstError(const std::string& expression)
{
    // The search for a space starts at index 6, just past "error ", as sizeof counts the
    // terminating null. So "error 87 12" is cut to "error 87", and a name without a later space
    // comes back whole.
    const std::string result = evaluate(expression);
    return result.substr(0, result.find(' ', sizeof "error"));
}

// Three cards, of which b and c show the background and c is marked. Card a has a group with a group inside.
class ObjectReferences : public testing::Test {
protected:
    ObjectReferences()
    {
        // The group shared is made once with id 50 and placed on b and c by newControl, while a
        // shows outer and, inside it, inner. Tests depend on these ids and on a being the current
        // card.
        VxCard& first = m_stack->ensureCurrentCard();
        first.setNameFromCString("a");
        VxControl& background = m_stack->appendControl(make<VxGroup>("shared", 50));
        VxAsGroup(&background)->setBackground(true);
        m_stack->appendCard(make<VxCard>("b", 20)).newControl(background);
        VxCard& last = m_stack->appendCard(make<VxCard>("c", 30));
        last.newControl(background);
        last.setMarked(true);

        auto& outer = static_cast<VxGroup&>(m_stack->appendControl(make<VxGroup>("outer", 60)));
        outer.setBackground(false);
        first.newControl(outer);
        outer.appendControl(make<VxGroup>("inner", 70));
        m_stack->appendSubstack(make<VxStack>("sub", 100));
    }

    template<typename Object>
    static std::unique_ptr<Object> make(const char* name, uint32_t id)
    {
        auto object = std::make_unique<Object>();
        object->setNameFromCString(name);
        object->setId(id);
        return object;
    }

    TestStack m_stack;
};

TEST_F(ObjectReferences, LeadFromTheOutsideIn)
{
    // The cases start from card a. It does not show shared, hence "group id 50" fails with 87, yet
    // naming the stack finds it. Controls are counted through groups: outer is 1 and inner, inside
    // it, is 2. A string can hold a reference, but words left over in it give 69.
    const Case cases[] = {
        {"this card", "a"},
        {"next card", "b"},
        {"card id 30", "c"},
        {"card \"window\"", "a"},
        {"marked card 1", "c"},
        {"card 1 of background \"shared\"", "b"},
        {"card 1 of background \"missing\"", "a"},
        {"card 1", "a"},
        {"background id 50", "shared"},
        {"group 1 of last card", "shared"},
        {"group 1 of group 1", "inner"},
        {"control 2", "inner"},
        {"control id 50", "shared"},
        {"group id 50 of stack \"Test\"", "shared"},
        {"the owner of group \"inner\"", "outer"},
        {"stack \"sub\" of stack \"Test\"", "sub"},
        {"the owner of stack \"sub\"", "Test"},
        {"the long id of group \"inner\"", "inner"},
        {"\"card 2\"", "b"},
        {"group id 50", "error 87"},
        {"card 4 of background \"shared\"", "error 88"},
        {"marked card 2", "error 88"},
        {"card 1", "a"},
        {"control id 50 of card 1", "error 89"},
        {"audioClip 1", "error 89"},
        {"stack \"Test\" of stack id 9", "error 91"},
        {"first stack", "error 72"},
        {"card id empty", "error 63"},
        {"the owner of this stack", "error 92"},
        {"the selectedField", "error 92"},
        {"\"card 2 and more\"", "error 69"},
        {"char 1 of card 1", "error 65"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(valueOrFirstError("the short name of " + std::string(reference)), expected) << reference;
}

TEST_F(ObjectReferences, AreCounted)
{
    const Case cases[] = {
        {"cards", "3"},           {"marked cards", "1"},        {"cards of background \"shared\"", "2"},
        {"groups", "2"},          {"controls of group 1", "1"}, {"buttons of card 2", "0"},
        {"group \"inner\"", "2"}, {"card \"c\"", "3"},          {"cards of stack \"no such stack\"", "error 91"},
    };
    for (const auto& [counted, expected] : cases)
        EXPECT_EQ(valueOrFirstError("the number of " + std::string(counted)), expected) << counted;
}

TEST_F(ObjectReferences, FollowAChangeOfIdOnEveryCard)
{
    VxExecutionContext context;
    VxControl& background = *m_stack->getControlById(VxObjectType::Group, 50);
    background.SetId(context, 51);
    // Cards b and c must both follow the group to its new id, or they would lose it.
    EXPECT_EQ(evaluate("the id of group 1 of card 2 && the id of group 1 of card 3"), "51 51");
    // Id 70 belongs to inner already, so this change is refused with 257.
    background.SetId(context, 70);
    EXPECT_EQ(takeErrorCodes(Vxexecerrors), "257");
}

TEST(Libraries, AreToldWhenTheyComeIntoUseAndLeaveIt)
{
    TestStack library("global gLog\n"
                      "on libraryStack; put \"+\" after gLog; end libraryStack\n"
                      "on releaseStack; put \"-\" after gLog; end releaseStack\n"
                      "on ping; put \"!\" after gLog; end ping\n",
                      "Library");
    TestStack user;
    VxExecutionContext context;
    // Both ways of starting add a +, although the stack is the same. Ping, sent to user, reaches
    // the library and adds ! while it is in use; stopping adds - and the next ping finds no
    // handler. Inserting the script gives one more !, and removing it silences the last ping.
    VxEngineExecStartUsingStackByName(context, VxSTR("Library"));
    VxEngineExecStartUsingStack(context, *library);
    user->sendMessage(VxNAME("ping"));
    VxEngineExecStopUsingStack(context, *library);
    user->sendMessage(VxNAME("ping"));
    VxEngineExecInsertScriptOfObjectInto(context, *library, true);
    user->sendMessage(VxNAME("ping"));
    VxEngineExecRemoveAllScriptsFrom(context, true);
    user->sendMessage(VxNAME("ping"));
    EXPECT_EQ(takeGlobal("gLog"), "++!-!");

    VxEngineExecStopUsingStackByName(context, VxSTR("no such stack"));
    EXPECT_EQ(takeErrorCodes(Vxexecerrors), "568");
}

} // namespace
