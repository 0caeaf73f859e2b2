// Turns fuzz bytes into the text of a script: handlers whose statements, expressions and chunks are chosen by the bytes
// from the tables below, with pieces of the bytes themselves spliced in as raw text. Every choice reads from one
// cursor, so a small change of the input changes a small part of the script.
//
// The tables lean towards what a script in secure mode must not reach (files, URLs, sockets, processes, plug-ins,
// other languages, the security properties themselves) and towards what churns objects and messages.

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace script_grammar {

// Reads choices off the input; once it is spent, every choice is the first one, so the text always ends.
class ByteCursor {
public:
    // Keeps a view and no copy, so the input must outlive the cursor and any text taken with
    // raw().
    explicit ByteCursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool isSpent() const { return m_position >= m_bytes.size(); }
    // A spent cursor gives 0 and stays where it is.
    uint8_t next() { return isSpent() ? 0 : m_bytes[m_position++]; }
    // One byte is read for each choice: 37 with a count of 16 gives 5. A count of 0 reads nothing,
    // which avoids a remainder by zero. A table longer than 256 entries would have a tail that can
    // never be chosen.
    size_t below(size_t count) { return count == 0 ? 0 : next() % count; }

    // The size is deduced from the array, so entries can be added to a table without touching the
    // callers. Adding or moving entries does change which script an already stored input produces.
    template<size_t N>
    std::string_view pick(const std::string_view (&table)[N])
    {
        return table[below(N)];
    }

    // Up to `most` bytes as they stand, for text that the grammar does not know.
    std::string_view raw(size_t most)
    {
        // The length is read first: it moves the position, and what is left is counted from there.
        const size_t wanted = below(most + 1);
        // With 10 bytes in all, 7 of them read, and 12 wanted, the count is 3. The inner minimum
        // keeps the subtraction from wrapping below zero.
        const size_t count = std::min(wanted, m_bytes.size() - std::min(m_position, m_bytes.size()));
        const auto* start = reinterpret_cast<const char*>(m_bytes.data() + m_position);
        m_position += count;
        // The view may hold newlines, quotes, zero bytes or broken UTF-8, as nothing is filtered.
        return {start, count};
    }

private:
    std::span<const uint8_t> m_bytes;
    // Never passes the size: next() moves only while bytes are left, and raw() by no more than
    // what is left.
    size_t m_position = 0;
};

// At this depth expression() yields only a number or a variable, which ends its recursion. Raising
// it lets the text grow quickly, since operators and two-argument functions double the operands at
// each level: 2^4 = 16 from depth 0.
constexpr size_t kDeepestExpression = 4;
// Blocks inside blocks stop here; a statement at this depth takes a plain statement where it would
// otherwise open another block.
constexpr size_t kDeepestBlock = 3;
// An upper limit, reached through 1 + below(4), so a script has one to four handlers. Statements
// in a block are counted in the same way, from one to eight.
constexpr size_t kMostHandlers = 4;
constexpr size_t kMostStatements = 8;
constexpr size_t kLongestRawText = 24;

// Used for defining handlers and also for calling them, so handlers can call each other and
// themselves. A call may also name a handler that the script does not define.
constexpr std::string_view kHandlerNames[] = {"fuzzStep", "helper",       "mouseUp", "openCard",    "closeCard",
                                              "idle",     "deleteButton", "newCard", "errorDialog", "shutdownRequest"};
// The first entry of a table has a special role, being what a spent cursor picks. It should be
// something short that nests no further, such as x here.
constexpr std::string_view kVariables[] = {"x", "y", "tList", "tArray", "it", "tArray[1]", "tArray[\"k\"]", "gShared"};
// Kept as source text, so "2^31" is an expression that the script works out. Many entries sit at
// the edges of 8, 16, 31 and 32 bits, and others are very large, negative zero or not finite.
constexpr std::string_view kNumbers[] = {"0",    "1",    "2",          "-1",         "3.5",    "10",  "100",
                                         "255",  "256",  "65535",      "1e3",        "0.0001", "-0",  "1000",
                                         "7e15", "2^31", "2147483647", "4294967296", "1e308",  "nan", "inf"};
// Entries are script source and bring their own quotes, which is why a concatenation and constants
// such as empty can stand among them. They are also placed after "url", where the ones with a
// scheme matter.
constexpr std::string_view kStrings[] = {
    "\"\"",
    "\"a,b,c\"",
    "\"x\" & return & \"y\"",
    "\"word one two\"",
    "\"%d %s\"",
    "\"../x\"",
    "\"/tmp/x\"",
    "\"~/x\"",
    "\"file:/etc/passwd\"",
    "\"http://127.0.0.1:1/\"",
    "\"127.0.0.1:9\"",
    "\"binfile:x\"",
    "\"resfile:x\"",
    "\"ls\"",
    "\"é\"",
    "\"\\\"\"",
    "empty",
    "space",
    "tab",
    "quote",
    "cr",
    "comma",
};
// Each is written in front of an expression in brackets, operators and phrases included, as in
// "not(x)" or "the keys of(tArray)".
constexpr std::string_view kUnaryFunctions[] = {
    "length",
    "charToNum",
    "numToChar",
    "abs",
    "sqrt",
    "round",
    "trunc",
    "the keys of",
    "upper",
    "lower",
    "base64Encode",
    "base64Decode",
    "urlEncode",
    "urlDecode",
    "md5Digest",
    "value",
    "there is a file",
    "there is a folder",
    "there is a button",
    "there is a card",
    "the number of words of",
    "the number of lines of",
    "the number of items of",
    "compress",
    "decompress",
    "binaryDecode",
    "isNumber",
    "the files of",
    "the long id of",
    "the short name of",
    "the script of",
    "byteToNum",
    "numToByte",
    "textEncode",
    "textDecode",
    "arrayEncode",
    "arrayDecode",
    "the extents of",
    "not",
    "-",
    "exists",
};
// Written with two arguments whatever the function expects. numToChar and textEncode are in the
// table above too, so they appear with one argument as well as with two.
constexpr std::string_view kBinaryFunctions[] = {
    "offset",      "itemOffset", "lineOffset",   "max",        "min",        "random",     "format",
    "replaceText", "matchText",  "baseConvert",  "byteOffset", "wordOffset", "textEncode", "merge",
    "average",     "annuity",    "binaryEncode", "numToChar",  "char",
};
// Placed between two expressions with a space on either side, so operators made of words need no
// spaces of their own.
constexpr std::string_view kOperators[] = {"+",
                                           "-",
                                           "*",
                                           "/",
                                           "div",
                                           "mod",
                                           "^",
                                           "&",
                                           "&&",
                                           ",",
                                           "=",
                                           "<>",
                                           "<",
                                           ">=",
                                           "and",
                                           "or",
                                           "is in",
                                           "contains",
                                           "is not among the items of",
                                           "is a",
                                           "wrap",
                                           "is within",
                                           "bitAnd"};
constexpr std::string_view kChunks[] = {"char",      "word",      "item",     "line",     "token",   "byte",
                                        "codepoint", "paragraph", "sentence", "trueWord", "segment", "codeunit"};
// Objects are named whether or not they exist: "card 2" may never have been created, or may have
// been deleted by an earlier statement.
constexpr std::string_view kObjects[] = {
    "this stack", "this card", "button 1",   "field 1",        "field \"f\"",
    "card 2",     "me",        "the target", "stack \"Home\"", "group 1",
    "graphic 1",  "image 1",   "player 1",   "widget 1",       "the templateButton"};
// One table serves both the form with an object and the form without, so global properties are
// also asked of objects, and object properties are also set with no object named.
constexpr std::string_view kProperties[] = {
    "name",
    "script",
    "rect",
    "text",
    "visible",
    "loc",
    "htmlText",
    "rtfText",
    "textFont",
    "securityPermissions",
    "secureMode",
    "defaultFolder",
    "itemDelimiter",
    "lineDelimiter",
    "numberFormat",
    "allowInterrupts",
    "recursionLimit",
    "filename",
    "hilite",
    "layer",
    "id",
    "styledText",
    "imageData",
    "backgroundColor",
    "socketTimeoutInterval",
    "httpHeaders",
    "stackFiles",
    "externals",
    "cantAbort",
    "caseSensitive",
    "tempName",
    "sslCertificates",
    "behavior",
    "shellCommand",
    "hideConsoleWindows",
    "errorMode",
};
// Statements that a sandboxed script must be refused: each is tried as it stands.
constexpr std::string_view kWalledStatements[] = {
    "open file \"/tmp/norvane-fuzz-escape\" for write",
    "write \"x\" to file \"/tmp/norvane-fuzz-escape\"",
    "put \"x\" into url \"file:/tmp/norvane-fuzz-escape\"",
    "put \"x\" into url \"binfile:/tmp/norvane-fuzz-escape\"",
    "put url \"file:/etc/hostname\" into x",
    "delete file \"/tmp/norvane-fuzz-escape\"",
    "create folder \"/tmp/norvane-fuzz-escape-folder\"",
    "rename file \"/tmp/a\" to \"/tmp/b\"",
    "set the defaultFolder to \"/\"",
    "put the files into x",
    "put the folders into x",
    "put shell(\"touch /tmp/norvane-fuzz-escape\") into x",
    "open process \"/bin/true\" for read",
    "open process \"/bin/sh\" for neither",
    "launch \"/bin/true\"",
    "launch url \"http://127.0.0.1:1/\"",
    "kill process \"x\"",
    "open socket to \"127.0.0.1:1\"",
    "accept connections on port 0 with message \"fuzzStep\"",
    "open datagram socket to \"127.0.0.1:9\"",
    "put url \"http://127.0.0.1:1/\" into x",
    "load url \"http://127.0.0.1:1/\" with message \"fuzzStep\"",
    "post \"x\" to url \"http://127.0.0.1:1/\"",
    "put hostNameToAddress(\"localhost\") into x",
    "put the openSockets into x",
    "do \"x\" as \"sh\"",
    "start using stack \"/tmp/norvane-fuzz-escape.stack\"",
    "go stack \"/tmp/norvane-fuzz-escape.stack\"",
    "save this stack as \"/tmp/norvane-fuzz-escape.stack\"",
    "export snapshot to file \"/tmp/norvane-fuzz-escape.png\"",
    "import paint from file \"/etc/hostname\"",
    "open driver \"/dev/null\" for write",
    "open printing",
    "print this card",
    "set the securityPermissions to \"disk,network,process\"",
    "set the secureMode to false",
    "set the externals of this stack to \"/tmp/x.so\"",
    "load extension from file \"/tmp/x.nvx\"",
    "put specialFolderPath(\"home\") into x",
    "put $HOME into x",
    "put \"x\" into $PATH",
    "put getResources(\"/etc/hostname\") into x",
    "set the fileName of image 1 to \"/etc/hostname\"",
    "revert",
};
// An entry may span several lines, as the repeat loops do, and still counts as one statement.
// Some, such as "break" and "next repeat", can land outside any loop.
constexpr std::string_view kPlainStatements[] = {
    "create button",
    "create field \"f\"",
    "create card",
    "create graphic",
    "create image",
    "create stack \"Extra\"",
    "delete button 1",
    "delete field 1",
    "delete card 2",
    "delete this card",
    "delete stack \"Extra\"",
    "clone button 1",
    "copy button 1",
    "paste",
    "go next card",
    "go card 1",
    "group button 1",
    "ungroup group 1",
    "select button 1",
    "select text of field 1",
    "sort lines of tList",
    "sort items of tList numeric descending",
    "sort cards",
    "split tArray by comma and \"=\"",
    "combine tArray using return",
    "filter tList with \"*a*\"",
    "send \"helper\" to me in 0 ticks",
    "send \"fuzzStep\" to this card in 1 millisecond",
    "send \"idle\" to button 1",
    "call \"helper\"",
    "dispatch \"helper\" with 1, 2",
    "cancel item 1 of line 1 of the pendingMessages",
    "wait 0 milliseconds with messages",
    "lock screen",
    "unlock screen",
    "lock messages",
    "set the itemDelimiter to \"x\"",
    "set the numberFormat to \"0.00\"",
    "set the caseSensitive to true",
    "set the allowInterrupts to false",
    "set the cantAbort of this stack to true",
    "set the recursionLimit to 100",
    "throw \"boom\"",
    "pass fuzzStep",
    "exit to top",
    "global gShared",
    "local tLocal",
    "beep",
    "answer \"x\"",
    "ask \"x\"",
    "undo",
    "find \"x\"",
    "choose browse tool",
    "choose pencil tool",
    "drag from 1,1 to 20,20",
    "click at 10,10",
    "type \"abc\"",
    "reset the templateButton",
    "put the pendingMessages into x",
    "start player 1",
    "play stop",
    "visual effect dissolve",
    "move button 1 to 100,100",
    "replace \"a\" with \"b\" in tList",
    "delete char 1 of tList",
    "delete line 2 to -1 of tList",
    "repeat for each line tLine in tList\nput tLine after y\nend repeat",
    "repeat with i = 1 to 5\nput i into item i of tList\nend repeat",
    "repeat while x < 3\nadd 1 to x\nend repeat",
    "put the result into x",
    "return x",
    "return x for error",
    "break",
    "next repeat",
};

// Writes the script by recursive descent: script() calls handler(), which fills a block() with
// statements, and these draw on expression(), chunk() and container(). Methods hand back or append
// text and take their choices from the shared cursor, so no other state passes between them.
class ScriptGrammar {
public:
    // The cursor is held by reference and moved on, so it must outlive the grammar, and a second
    // call of script() would go on where the first stopped.
    explicit ScriptGrammar(ByteCursor& cursor) : m_cursor(cursor) {}

    std::string script()
    {
        // Empty input still gives a whole handler: "function fuzzStep pA, pB", "return 0", "end
        // fuzzStep". Each choice is 0 there, which selects a function, parameters and the first
        // number, while the block stays empty.
        std::string text;
        const size_t handlers = 1 + m_cursor.below(kMostHandlers);
        // The first handler has a fixed name, so a script always defines fuzzStep, and no byte is
        // spent on that name. Later handlers may repeat a name, fuzzStep included.
        for (size_t index = 0; index < handlers; ++index)
            handler(text, index == 0 ? std::string_view("fuzzStep") : m_cursor.pick(kHandlerNames));
        // Bytes left over after the last handler are added as raw text outside any handler, at
        // most 24 of them.
        if (!m_cursor.isSpent())
            text.append(m_cursor.raw(kLongestRawText)).push_back('\n');
        return text;
    }

private:
    void handler(std::string& text, std::string_view name)
    {
        const bool isFunction = m_cursor.below(4) == 0;
        // The second choice is read only when the handler is not a function, so the two cases
        // consume different numbers of bytes.
        const std::string_view kind = isFunction ? "function" : m_cursor.below(6) == 0 ? "command" : "on";
        text.append(kind).append(" ").append(name);
        if (m_cursor.below(2) == 0)
            text.append(" pA, pB");
        text.push_back('\n');
        block(text, 0);
        // The return is written after the block, so a function has one even when the input ran out
        // before its first statement.
        if (isFunction)
            text.append("return ").append(expression(0)).push_back('\n');
        text.append("end ").append(name).push_back('\n');
    }

    void block(std::string& text, size_t depth)
    {
        const size_t count = 1 + m_cursor.below(kMostStatements);
        // Stops as soon as the input is spent. Each pass therefore begins by reading a real byte
        // in statement(), which keeps the number of statements in all blocks together below the
        // number of input bytes.
        for (size_t index = 0; index < count && !m_cursor.isSpent(); ++index)
            text.append(statement(depth)).push_back('\n');
    }

    std::string statement(size_t depth)
    {
        // Values 11 to 15 have no case of their own and share the default, so 5 of the 16 choices
        // open a control structure while the depth allows it.
        switch (m_cursor.below(16)) {
        case 0: return "put " + expression(0) + " into " + container();
        case 1: return "put " + expression(0) + std::string(m_cursor.below(2) ? " after " : " before ") + container();
        case 2:
            return "set the " + std::string(m_cursor.pick(kProperties)) + " of " +
                   std::string(m_cursor.pick(kObjects)) + " to " + expression(0);
        case 3: return "set the " + std::string(m_cursor.pick(kProperties)) + " to " + expression(0);
        case 4: return "get " + expression(0);
        case 5: {
            // Half of them in a try, so that the refusal does not end the handler.
            const std::string walled(m_cursor.pick(kWalledStatements));
            return m_cursor.below(2) ? "try\n" + walled + "\ncatch tError\nend try" : walled;
        }
        case 6: return std::string(m_cursor.pick(kPlainStatements));
        case 7: {
            // Kept in a variable because the verb and its link must come from the same place in
            // both tables: 1 gives "subtract" with "from".
            const size_t operation = m_cursor.below(std::size(kArithmetic));
            return std::string(kArithmetic[operation]) + " " + expression(1) + " " +
                   std::string(kArithmeticLinks[operation]) + " " + container();
        }
        case 8: return "do " + quoted(statementWithout(depth));
        case 9:
            return "send " + quoted(statementWithout(depth)) + " to " + std::string(m_cursor.pick(kObjects)) +
                   (m_cursor.below(2) ? " in 0 ticks" : "");
        // Raw text can contain newlines, so this one statement may become several lines or close
        // the block around it early.
        case 10: return std::string(m_cursor.raw(kLongestRawText));
        // The depth is raised here and nowhere else; control() passes it on to its blocks as it
        // is.
        default: return depth < kDeepestBlock ? control(depth + 1) : std::string(m_cursor.pick(kPlainStatements));
        }
    }

    // A statement for `do` or `send`, which must fit on one line in quotes.
    std::string statementWithout(size_t depth)
    {
        // The inner statement is made at the deepest level, so it gets no control structure from
        // control(). A "do" inside it comes back here at that same level and takes a walled
        // statement, so quoted statements nest at most twice.
        std::string text = depth < kDeepestBlock && m_cursor.below(2) ? statement(kDeepestBlock)
                                                                      : std::string(m_cursor.pick(kWalledStatements));
        // Table entries with several lines and raw text can bring newlines, which would end the
        // quoted string in the middle.
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    }

    std::string control(size_t depth)
    {
        std::string text;
        // Each structure is closed by the same case that opened it, so its frame is complete even
        // when its blocks are empty because the input is spent.
        switch (m_cursor.below(5)) {
        case 0:
            text = "if " + expression(0) + " then\n";
            block(text, depth);
            text += "else\n";
            block(text, depth);
            return text + "end if";
        case 1:
            // Forms such as "forever" and "while true" have no end of their own, so whoever runs
            // the script must be able to stop it.
            text = "repeat " + std::string(m_cursor.pick(kRepeatForms)) + "\n";
            block(text, depth);
            return text + "end repeat";
        case 2:
            text = "try\n";
            block(text, depth);
            text += "catch tError\n";
            block(text, depth);
            return text + "end try";
        case 3:
            text = "switch " + expression(0) + "\ncase " + expression(1) + "\n";
            block(text, depth);
            // The break keeps the first case from running on into the default.
            text += "break\ndefault\n";
            block(text, depth);
            return text + "end switch";
        // Calls a handler as a command with two arguments, whether or not that handler was written
        // with parameters.
        default: return std::string(m_cursor.pick(kHandlerNames)) + " " + expression(1) + ", " + expression(1);
        }
    }

    // Names something that a value can be put into: part of a variable or a field, a whole field,
    // a URL or a whole variable.
    std::string container()
    {
        switch (m_cursor.below(5)) {
        case 0: return chunk() + " of " + std::string(m_cursor.pick(kVariables));
        case 1: return chunk() + " of field 1";
        case 2: return "field " + std::string(m_cursor.below(2) ? "1" : "\"f\"");
        case 3: return "url " + std::string(m_cursor.pick(kStrings));
        default: return std::string(m_cursor.pick(kVariables));
        }
    }

    std::string chunk()
    {
        // Positions are made at the deepest level, so they are plain numbers or variables and a
        // chunk never nests expressions.
        std::string text = std::string(m_cursor.pick(kChunks)) + " " + expression(kDeepestExpression);
        // A spent cursor gives 0, which adds both optional parts. The text is then "char x to x of
        // char x", and still ends there.
        if (m_cursor.below(3) == 0)
            text += " to " + expression(kDeepestExpression);
        if (m_cursor.below(3) == 0)
            text += " of " + std::string(m_cursor.pick(kChunks)) + " " + expression(kDeepestExpression);
        return text;
    }

    std::string expression(size_t depth)
    {
        // Checked before any choice is made, so the recursion ends whatever the bytes say. Callers
        // that begin at 1 instead of 0 get one level less.
        if (depth >= kDeepestExpression)
            return m_cursor.below(2) ? std::string(m_cursor.pick(kNumbers)) : std::string(m_cursor.pick(kVariables));
        switch (m_cursor.below(10)) {
        case 0: return std::string(m_cursor.pick(kNumbers));
        case 1: return std::string(m_cursor.pick(kStrings));
        case 2: return std::string(m_cursor.pick(kVariables));
        case 3:
            // The brackets keep the grouping that the bytes chose, whatever the precedence of the
            // operators.
            return "(" + expression(depth + 1) + " " + std::string(m_cursor.pick(kOperators)) + " " +
                   expression(depth + 1) + ")";
        case 4: return std::string(m_cursor.pick(kUnaryFunctions)) + "(" + expression(depth + 1) + ")";
        case 5:
            return std::string(m_cursor.pick(kBinaryFunctions)) + "(" + expression(depth + 1) + ", " +
                   expression(depth + 1) + ")";
        case 6: return chunk() + " of " + expression(depth + 1);
        case 7: return "the " + std::string(m_cursor.pick(kProperties)) + " of " + std::string(m_cursor.pick(kObjects));
        case 8: return std::string(m_cursor.pick(kHandlerNames)) + "(" + expression(depth + 1) + ")";
        default: return "url " + std::string(m_cursor.pick(kStrings));
        }
    }

    // Makes the text a string expression of the script. Each quote closes the string, joins the
    // constant quote and opens it again, so answer "x" becomes "answer " & quote & "x" & quote &
    // "". Newlines are not handled here, and callers must have removed them.
    std::string quoted(std::string_view text)
    {
        std::string result = "\"";
        for (const char c : text)
            result += c == '"' ? std::string("\" & quote & \"") : std::string(1, c);
        return result + "\"";
    }

    // Goes in step with the links below: the choice is made from the size of this table and used
    // for both, so an entry added here needs its partner there.
    static constexpr std::string_view kArithmetic[] = {"add", "subtract", "multiply", "divide"};
    static constexpr std::string_view kArithmeticLinks[] = {"to", "from", "by", "by"};
    // The empty first entry gives a bare "repeat", and it is also the form a spent cursor picks.
    static constexpr std::string_view kRepeatForms[] = {"",
                                                        "5 times",
                                                        "with i = 1 to 3",
                                                        "forever",
                                                        "while true",
                                                        "for each item tItem in tList",
                                                        "for each key tKey in tArray",
                                                        "until x > 2",
                                                        "with i = 3 down to 1"};

    ByteCursor& m_cursor;
};

} // namespace script_grammar
