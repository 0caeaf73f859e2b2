/*
 * Checks the visual effect command from its parsing to the queue of effects it fills, and how long
 * an effect lasts. One helper parses a single line and returns its last error code; another runs a
 * script and turns the queue into text. The queue and the error lists are globals shared by the
 * tests, so the helpers clear or take them around their work. The last tests look at what empties
 * the queue and at the duration worked out from speed and rate.
 */
#include "engine/core/error_list.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/command.h"
#include "engine/script/handler_list.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string text(VxStringRef string)
{
    return string ? VxStringConvertToUTF8(string) : "<none>";
}

// The parse error the statement ends with, or "" when it reads to the end of the line.
std::string complaintAbout(std::string_view line)
{
    const TestStack stack;
    VxScriptHandlerList handlers;
    VxScriptReader reader(stack.get(), &handlers, VxStringFromUTF8(line));
    // The statement is made directly from its id, so the word "visual" has to be stepped over here
    // before it parses the rest.
    reader.nextToken();
    const VxStatementPtr statement = VxSyntaxCreateStatement(VxStatementId::Visual);
    const bool isRead = statement->parse(reader) == VxParseStatus::Normal;
    // Taken on success too, before either return, so that codes from one line do not show up in
    // the next.
    const std::string codes = takeErrorCodes(Vxparseerrors);
    if (isRead)
        return reader.atEndOfLine() ? "" : "words left over";
    // Gives the last of the codes, which are separated by spaces. With a single code rfind finds
    // nothing, and npos + 1 wraps to 0, which keeps the whole string.
    return codes.empty() ? "no code" : codes.substr(codes.rfind(' ') + 1);
}

// Runs the statements and describes what they queued, one effect a line: "name|type dir speed image|sound|k=v ...".
std::string queued(std::string statements)
{
    // Backquotes stand for the script's double quotes, which would need escaping in the C++
    // literals.
    std::ranges::replace(statements, '`', '"');
    Vxeffectlist.clear();
    const TestStack stack;
    stack->runScriptFragment(VxStringFromUTF8(statements));
    std::string result;
    for (const VxVisualEffect& effect : Vxeffectlist) {
        result += text(effect.name) + "|" + std::to_string(effect.type) + " " + std::to_string(effect.direction) + " " +
                  std::to_string(effect.speed) + " " + std::to_string(effect.image) + "|" + text(effect.sound) + "|";
        for (const VxVisualEffectArgument& argument : effect.arguments)
            result += text(argument.key) + "=" + text(argument.value) + " ";
        result += "\n";
    }
    Vxeffectlist.clear();
    takeErrorCodes(Vxexecerrors);
    return result;
}

TEST(VisualEffectCommand, ReadsEveryFormAndNamesEachMistake)
{
    // 471 is a "with" that lacks a usable key and value, 444 a second direction, 448 a missing
    // effect or a word that does not fit. In the last case the statement itself parses and leaves
    // "+ 1" unread.
    const std::pair<const char*, const char*> cases[] = {
        {"visual effect dissolve slow", ""},
        {"visual wipe left very fast to black", ""},
        {"visual effect \"barn door\" close", ""},
        {"visual effect dissolve with sound \"boing\"", ""},
        {"visual effect \"x\" with sound empty and angle 3 and image id 4", ""},
        {"visual effect \"x\" with angle", "471"},
        {"visual effect \"x\" with and", "471"},
        {"visual effect push up down", "444"},
        {"visual effect dissolve sideways", "448"},
        {"visual effect", "448"},
        {"visual effect iris open + 1", "words left over"},
    };
    for (const auto& [line, complaint] : cases)
        EXPECT_EQ(complaintAbout(line), complaint) << line;
}

TEST(VisualEffectCommand, QueuesTheWordsInTheOrderTheCommandsRan)
{
    // The numbers are the codes of type, direction, speed and image. Direction 0 and image 38 are
    // what an effect gets when the words name none; 37 is black. Speeds run from 30 for very slow
    // to 34 for very fast, with 32 as the default.
    EXPECT_EQ(queued("visual effect dissolve slow\nvisual wipe left very fast to black"),
              "dissolve|17 0 31 38|<none>|\nwipe|27 8 34 37|<none>|\n");
    EXPECT_EQ(queued("visual effect zoom very slow to inverse"), "zoom|28 0 30 40|<none>|\n");
    // An empty sound is no sound; an id argument keeps the word.
    EXPECT_EQ(queued("visual effect `CIFoo` with sound empty and angle 3 and target id 7"),
              "CIFoo|0 0 32 38|<none>|angle=3 target=id 7 \n");
    EXPECT_EQ(queued("visual effect checkerboard with sound `boing`"), "checkerboard|16 0 32 38|boing|\n");
}

TEST(VisualEffectCommand, ReadsTheWordsThatAVariableHoldsAnewEachRun)
{
    // What one run's text sets never leaks into the next run of the same statement.
    EXPECT_EQ(queued("repeat for each item tWords in `iris open,wipe right to white with angle 2,dissolve`\n"
                     "visual effect tWords fast\nend repeat"),
              "iris open|18 4 33 38|<none>|\n"
              "wipe right to white with angle 2|27 9 33 41|<none>|angle=2 \n"
              "dissolve|17 0 33 38|<none>|\n");
    // The statement's own direction and speed return when the text sets none.
    EXPECT_EQ(queued("put `push` into tWords\nvisual effect tWords left slow"), "push|20 8 31 38|<none>|\n");
    // Here the text has its own direction and speed, up and very fast, and these win over the
    // statement's left and slow.
    EXPECT_EQ(queued("put `push up very fast` into tWords\nvisual effect tWords left slow"),
              "push up very fast|20 10 34 38|<none>|\n");
}

TEST(VisualEffectCommand, ACardChangeWithoutAWindowDropsTheQueue)
{
    Vxeffectlist.clear();
    const TestStack stack;
    stack->runScriptFragment(VxStringFromUTF8("create card\nvisual effect dissolve\nvisual effect wipe\ngo card 1"));
    EXPECT_TRUE(Vxeffectlist.empty());
    // While the screen is locked they wait for it to be unlocked.
    stack->runScriptFragment(VxStringFromUTF8("lock screen\nvisual effect dissolve\ngo card 2"));
    // The effects queued before the lock are gone by now, so the one left is the dissolve.
    EXPECT_EQ(Vxeffectlist.size(), 1u);
    stack->runScriptFragment(VxStringFromUTF8("unlock screen"));
    EXPECT_TRUE(Vxeffectlist.empty());
}

TEST(VisualEffectCommand, LastsByTheEffectRateAndSpeed)
{
    // The rate is divided by the speed's place from very slow, 1, to very fast, 5: normal gives
    // 2000 / 3 = 666. A dissolve lasts twice that, doubled after the division has been truncated,
    // so 1332 and not 1333. The least is 1 before doubling, which is why a rate of 0 gives 1 for a
    // wipe and 2 for a dissolve.
    const std::tuple<uint16_t, uint16_t, uint16_t, uint32_t> cases[] = {
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::VerySlow, 2000, 2000},
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::Slow, 2000, 1000},
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::Normal, 2000, 666},
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::Fast, 2000, 500},
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::VeryFast, 2000, 400},
        {VxVisualEffectCode::Dissolve, VxVisualEffectCode::Normal, 2000, 1332},
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::Very, 2000, 2000}, // "very" alone
        {VxVisualEffectCode::Wipe, VxVisualEffectCode::Normal, 0, 1},
        {VxVisualEffectCode::Dissolve, VxVisualEffectCode::Normal, 0, 2},
    };
    for (const auto& [type, speed, rate, duration] : cases) {
        VxVisualEffect effect;
        effect.type = type;
        effect.speed = speed;
        EXPECT_EQ(VxVisualEffectDuration(effect, rate), duration) << type << " " << speed << " " << rate;
    }
}

} // namespace
