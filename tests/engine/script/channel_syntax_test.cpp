/*
 * Checks the syntax of the statements that open, close, read, write and otherwise use files,
 * sockets, processes and printing, without executing them. complaintAbout turns one line into a
 * statement node, has the node parse the rest and reduces the outcome to a short string, which the
 * table of cases compares with the expected code. The error list Vxparseerrors is shared, so it is
 * emptied after each parse.
 */
#include "engine/exec/context.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/command.h"
#include "engine/script/handler_list.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// The code that the statement itself adds, or nothing when it is read to its end.
std::string complaintAbout(std::string_view line)
{
    const TestStack stack;
    VxScriptHandlerList handlers;
    VxScriptReader reader(stack.get(), &handlers, VxStringFromUTF8(line));
    // The statement id comes from the line's first word, so that word must be read before the
    // lookup, and a case has to begin with a command word.
    reader.nextToken();
    const VxStatementPtr statement = VxSyntaxCreateStatement(reader.lookup<VxStatementId>().value());
    const bool isRead = statement->parse(reader) == VxParseStatus::Normal;
    const std::string codes = takeErrorCodes(Vxparseerrors);
    if (isRead)
        return reader.atEndOfLine() ? "" : "words left over";
    // The codes are separated by spaces and the statement's own comes last: "114 264" gives "264".
    // With a single code rfind finds no space, and npos + 1 wraps to 0, which keeps the whole
    // string.
    return codes.empty() ? "no code" : codes.substr(codes.rfind(' ') + 1);
}

TEST(ChannelSyntax, EveryFormIsReadAndEveryMistakeHasItsCode)
{
    const std::pair<const char*, const char*> cases[] = {
        {"open", "264"},
        {"open file 1 for", "263"},
        {"open file 1 for text 2", "260"},
        {"open file 1 for 8 binary read", "547"},
        {"open secure socket to 1 with verification for host 2", ""},
        {"open secure socket to 1 with message 2 without verification", ""},
        {"open socket 1 with 2 with certificate", "259"},
        {"open printing with dialog as sheet", ""},
        {"open printing to pdf 1 with options 2", ""},
        {"open stack 1", ""},
        {"close", "52"},
        {"close card window", ""},
        {"secure socket 1 with certificate", "541"},
        {"secure socket 1 with verification for 2", "549"},
        {"kill 9 1", "211"},
        {"read file 1", "311"},
        {"read from file 1", "310"},
        {"read from stdin for 1 line in", "449"},
        {"read from socket 1 for 2 lines with message 3", ""},
        {"read from socket 1 until no callback", ""},
        {"write 1 to", "458"},
        {"write 1 to socket 2 with message 3", ""},
        {"seek to 1 in", "363"},
        {"seek to 1 in process 2", "359"},
        {"accept datagram connections on port 80 with message 1", ""},
        {"accept secure 80 with 1 with certificate", "259"},
        {"request appleEvent", "347"},
        {"request ae name", "348"},
        {"post 1 relative url 2", ""},
        {"launch url 1 in widget 2", ""},
        {"encrypt 1 using 2 with password 3 and salt 4 and iv 5 at 256 bit", ""},
        {"decrypt 1 using rsa with private key 2 and passphrase 3", ""},
        {"encrypt 1 using 2 with key 3 and salt 4", "469"},
        {"encrypt 1 using 2 with 3 at 256", "462"},
    };
    for (const auto& [line, code] : cases)
        EXPECT_EQ(complaintAbout(line), code) << line;
}

} // namespace
