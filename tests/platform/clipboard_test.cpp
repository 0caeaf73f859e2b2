/*
 * Runs clipboard and drag scripts in the engine against a fake desktop, and checks both what
 * scripts read from a board that a test fills and what the board holds after a script has set it.
 * The clipboard tests go through run, which wraps lines in a handler of a short-lived stack and
 * hands back the global gOut. The field tests open stacks in fake windows, post drag phases or
 * pointer moves, let the queued events settle, and then send "report" to fetch the field's text.
 * The clipboard is reached through a global function, so the fixture clears it after a test.
 */
#include "engine/controls/field/field.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/raw_clipboard.h"
#include "platform/desktop/engine_handlers.h"
#include "platform/windows/platform_window.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// Runs the lines in a handler, and gives what they put into gOut.
std::string run(const std::string& lines)
{
    // The line feeds on both sides let a caller leave out the last one. Declaring gOut global is
    // what lets the value be read from outside the handler.
    const TestStack stack("on test\nglobal gOut\n" + lines + "\nend test");
    stack->sendMessage(VxNAME("test"));
    return takeGlobal("gOut");
}

// The targets are joined in the board's own order, so a comparison with the string checks the
// order of the offers as well as their presence. An empty board gives "".
std::string targetsOf(const FakeBoard& board)
{
    std::string targets;
    for (const VxBackendRepresentation& representation : board.contents)
        targets += (targets.empty() ? "" : " ") + representation.target;
    return targets;
}

// The first representation with the target wins. A missing target gives "(none)", which keeps it
// apart from one that is offered with no bytes.
std::string bytesOf(const FakeBoard& board, const std::string& target)
{
    for (const VxBackendRepresentation& representation : board.contents) {
        if (representation.target == target)
            return representation.bytes;
    }
    return "(none)";
}

// A stack whose setUp makes field "F" and runs the lines given, and whose "report" puts the field into gOut.
std::string fieldScript(const std::string& setUp, const std::string& handlers = "")
{
    // The field fills the upper half of the 200 by 200 window that openAndSetUp makes. "end setUp"
    // is joined straight onto setUp, so its last line must bring its own line feed; handlers come
    // last and can do without.
    return "on setUp\ncreate field \"F\"\nset the rect of field \"F\" to 0,0,200,100\n" + setUp +
           "end setUp\non report\nglobal gOut\nput field \"F\" into gOut\nend report\n" + handlers;
}

class Clipboard : public testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the fake desktop is still
    // there while the clipboard is cleared.
    ~Clipboard() override { Vxclipboard().clear(); }

    // Shows the stack in a window of its own and sends it "setUp".
    static FakeWindow& openAndSetUp(const TestStack& stack)
    {
        stack->setRect(VxUtilMakeRect(100, 100, 200, 200));
        stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
        // Events queued by the opening are handled first, so that setUp creates and selects in a
        // window that is already up.
        FakeDesktop::settle();
        stack->sendMessage(VxNAME("setUp"));
        return FakeDesktop::windowOf(*stack);
    }

    void drag(FakeWindow& window, VxDragPhase phase, VxBackendPoint point)
    {
        // The point is relative to the window, unlike those given to moveTo, to which the tests
        // add the content's origin. Posting only queues the event; the window's answer can be read
        // once it has settled.
        desktop->post(&window, VxDragCrossed{phase, point, 0});
        FakeDesktop::settle();
    }

    // Must stay above board, which refers into it: members are initialised in the order of their
    // declaration.
    FakeDesktop desktop;
    FakeBoard& board = desktop->clipboard;
};

TEST_F(Clipboard, TextFromAnotherProgramReadsWithLineFeeds)
{
    board.fill({{"UTF8_STRING", "caf\xC3\xA9\r\nend\rlast"}, {"TIMESTAMP-ish", "x"}});
    // CR LF and a lone CR each become one line feed, and the bytes C3 A9 become the single
    // character U+00E9.
    EXPECT_EQ(run("put the clipboard & \"|\" & the clipboardData into gOut"), "text|caf\u00E9\nend\nlast");
    // Only what was asked for was fetched.
    EXPECT_EQ(board.fetched, (std::vector<std::string>{"UTF8_STRING"}));
}

TEST_F(Clipboard, CopiedTextIsOfferedInTheDesktopsTypesAndReplacesForeignContents)
{
    board.fill({{"image/png", "\x89PNG\r\n\x1A\n"}});
    EXPECT_EQ(run("set the clipboardData to \"caf\u00E9\"\nput the clipboard into gOut"), "text");
    EXPECT_EQ(run("set the fullClipboardData[\"html\"] to \"<p>caf\u00E9\"\nput the clipboard into gOut"), "text");
    EXPECT_TRUE(board.owned);
    // The list is complete and in order, so the missing image/png shows that the foreign contents
    // are gone. A type added to what the engine offers has to be added here too.
    EXPECT_EQ(targetsOf(board), "com.halvet.norvane.text-styled-1 text/rtf text/html UTF8_STRING "
                                "public.utf16-external-plain-text com.apple.traditional-mac-plain-text");
    EXPECT_EQ(bytesOf(board, "UTF8_STRING"), "caf\xC3\xA9");
    // HTML goes out as UTF-8.
    EXPECT_EQ(bytesOf(board, "text/html"), "<p>caf\xC3\xA9");

    // What the engine still owns is not read back, and an unchanged clipboard is not written again.
    const uint32_t offers = board.offers;
    // Emptied so that the check below speaks of this one read; the earlier scripts may have
    // fetched something themselves.
    board.fetched.clear();
    EXPECT_EQ(run("put the clipboardData into gOut"), "caf\u00E9");
    EXPECT_TRUE(board.fetched.empty());
    EXPECT_EQ(board.offers, offers);
}

TEST_F(Clipboard, HtmlFromAnotherProgramKeepsEveryCharacter)
{
    board.fill({{"text/html", "<meta charset=\"utf-8\"><p>\xC3\xA9 \xE2\x82\xAC <b>x</b></p>"}});
    EXPECT_EQ(run("put the clipboard into gOut"), "text");
    // Char 5 is the bold x: é, space, € and space come before it.
    EXPECT_EQ(run("create field \"F\"\nset the htmlText of field \"F\" to the clipboardData[\"htmltext\"]\n"
                  "put field \"F\" & \"|\" & the textStyle of char 5 of field \"F\" into gOut"),
              "\u00E9 \u20AC x|bold");

    // UTF-16 with its mark is read too.
    board.fill({{"text/html", std::string("\xFF\xFE<\0p\0>\0\xAC\x20", 10)}});
    // The literal holds zero bytes, so the string above needs its explicit length of 10. After the
    // mark FF FE the pairs are little-endian: 3C 00 is "<", and AC 20 is 0x20AC, or 8364, which
    // comes back as a numeric entity.
    EXPECT_EQ(run("lock clipboard\nput the rawClipboardData[\"public.html\"] into gOut\nunlock clipboard"),
              "<p>&#8364;");
}

TEST_F(Clipboard, FileListsTravelAsOneUriList)
{
    board.fill({{"text/uri-list", "# a comment\r\nfile:///tmp/a%20b\r\nfile:///tmp/bad%0Aname\r\nhttp://x/\r\n"
                                  "file:///tmp/c%2Bd%25e\r\n"}});
    // The comment, the http address and the name with an encoded line feed are left out; that name
    // would read as two paths in a list with one path a line. Decoding happens once: "%25e" gives
    // "%e", which is not decoded again.
    EXPECT_EQ(run("put the clipboard & \"|\" & the clipboardData[\"files\"] into gOut"), "files|/tmp/a b\n/tmp/c+d%e");

    EXPECT_EQ(run("set the clipboardData[\"files\"] to \"/tmp/x y\" & return & \"/tmp/z\"\nput the clipboard into "
                  "gOut"),
              "files");
    // Spaces are encoded on the way out, and every URI ends in CR LF, the last included. The plain
    // text beside it has the bare paths, with line feeds only between them.
    EXPECT_EQ(bytesOf(board, "text/uri-list"), "file:///tmp/x%20y\r\nfile:///tmp/z\r\n");
    EXPECT_EQ(bytesOf(board, "UTF8_STRING"), "/tmp/x y\n/tmp/z");
}

TEST_F(Clipboard, AnOwnerThatDoesNotAnswerGivesNothing)
{
    board.fill({{"UTF8_STRING", "never"}});
    // The board lists the text but does not hand it over. The script gets empty data, and only the
    // result tells this from a clipboard with empty text.
    board.silent = {"UTF8_STRING"};
    EXPECT_EQ(run("put the clipboardData & \"|\" & the result into gOut"), "|format not available");
}

TEST_F(Clipboard, TiffIsReadAsPng)
{
    board.fill({{"image/tiff", "II*rest"}});
    EXPECT_EQ(run("put the clipboard && (\"png\" is among the keys of the fullClipboardData) into gOut"), "image true");
    // The first byte of a PNG is 0x89, which is not valid UTF-8 on its own, so the comparison
    // starts at byte 2. "rest" after the signature comes from the TIFF, which shows that its data
    // went through the conversion.
    EXPECT_EQ(run("put byte 2 to -1 of the clipboardData[\"image\"] into gOut"), "PNG\r\n\x1A\nrest");
}

TEST_F(Clipboard, ImagesThatCannotBeConvertedFallBackToTheNextKind)
{
    // The first entry lacks the "II*" mark of the TIFF above, so its conversion fails and the JPEG
    // behind it is taken. Bytes 1 to 4 are its binary start, hence the read from byte 5.
    board.fill({{"image/tiff", "not a tiff"}, {"image/jpeg", "\xFF\xD8\xFF\xE1 exif"}});
    EXPECT_EQ(run("put byte 5 to -1 of the clipboardData[\"image\"] into gOut"), " exif");
    // A camera's JPEG goes on the clipboard too.
    EXPECT_EQ(run("set the clipboardData[\"image\"] to numToByte(255) & numToByte(216) & numToByte(255) & "
                  "numToByte(225) & \"camera data\"\nput the clipboard into gOut"),
              "image");
    // The literal is split because a hex escape takes in all hex digits that follow: in one piece,
    // the "ca" of "camera" would become part of \xE1.
    EXPECT_EQ(bytesOf(board, "image/jpeg"), "\xFF\xD8\xFF\xE1"
                                            "camera data");
}

TEST_F(Clipboard, TheClipboardIsLeftWithTheSystemAtTheEnd)
{
    EXPECT_EQ(run("set the clipboardData to \"kept\"\nput the clipboard into gOut"), "text");
    EXPECT_TRUE(Vxclipboard().flushOnExit());
    // Setting and flushing together may hand the contents over only once.
    EXPECT_EQ(board.stored, 1u);
}

// A drag from another program, over a window of the engine: a field takes its text, the card refuses it.
TEST_F(Clipboard, TextDroppedOnAFieldGoesIn)
{
    const TestStack stack(fieldScript("put \"ab\" into field \"F\"\n"));
    FakeWindow& window = openAndSetUp(stack);

    desktop->dragBoard.fill({{"UTF8_STRING", "dropped"}});
    // 150,10 lies inside the field and to the right of "ab", so the text lands at the end.
    drag(window, VxDragPhase::Enter, {150, 10});
    // An assertion and not an expectation, since back() on an empty vector is undefined.
    ASSERT_FALSE(window.dragAnswers.empty());
    EXPECT_EQ(window.dragAnswers.back(), VxDragActions::Copy);
    drag(window, VxDragPhase::Drop, {150, 10});
    EXPECT_EQ(window.dropAnswer, VxDragActions::Copy);
    stack->sendMessage(VxNAME("report"));
    EXPECT_EQ(takeGlobal("gOut"), "abdropped");

    desktop->dragBoard.fill({{"UTF8_STRING", "again"}});
    // At y 180 the pointer is below the field, whose bottom is at 100, so the card is asked. An
    // answer of 0 means that no action is accepted.
    drag(window, VxDragPhase::Enter, {50, 180});
    drag(window, VxDragPhase::Drop, {50, 180});
    EXPECT_EQ(window.dropAnswer, 0u);
}

// A field whose script takes "dragEnter" decides itself: left as it was, the drop would do nothing.
TEST_F(Clipboard, AFieldThatTakesDragEnterDecidesTheDrop)
{
    // The field's handler is empty and does not pass the message on, so nothing accepts the drag:
    // the answer is 0 and the text stays "ab".
    const TestStack stack(
        fieldScript("put \"ab\" into field \"F\"\n"
                    "set the script of field \"F\" to \"on dragEnter\" & return & \"end dragEnter\"\n"));
    FakeWindow& window = openAndSetUp(stack);

    desktop->dragBoard.fill({{"UTF8_STRING", "dropped"}});
    drag(window, VxDragPhase::Enter, {150, 10});
    ASSERT_FALSE(window.dragAnswers.empty());
    EXPECT_EQ(window.dragAnswers.back(), 0u);
    drag(window, VxDragPhase::Drop, {150, 10});
    EXPECT_EQ(window.dropAnswer, 0u);
    stack->sendMessage(VxNAME("report"));
    EXPECT_EQ(takeGlobal("gOut"), "ab");
}

// Text dragged out of a field to another program leaves the field when the other program moved it.
TEST_F(Clipboard, TextMovedToAnotherProgramLeavesTheField)
{
    // Chars 6 to 10 of "drag these words" are "these"; the spaces on both sides stay, so two
    // remain once the word is gone. dragEnd adds to gOut and does not replace it, so a second
    // message would show, and it passes the message on to the engine.
    const TestStack stack(fieldScript(
        "put \"drag these words\" into field \"F\"\nselect char 6 to 10 of field \"F\"\n",
        "on dragEnd\nglobal gOut\nput \"ended \" & the dragAction & \";\" after gOut\npass dragEnd\nend dragEnd"));
    const VxBackendRect content = openAndSetUp(stack).geometry.content;
    uint32_t offered = 0;
    std::string carried;
    // Plays the other program: it gets the actions that the engine allows, reads the board while
    // the drag is on, and returns what it did. It captures locals by reference, so the drag has to
    // end within this test.
    desktop->onDrag = [&](uint32_t allowed) {
        offered = allowed;
        carried = bytesOf(desktop->dragBoard, "UTF8_STRING");
        return VxDragActions::Move;
    };

    // A press on the selected word, and a move farther than the drag distance.
    desktop->moveTo(content.x + 60, content.y + 12);
    desktop->press();
    desktop->moveTo(content.x + 90, content.y + 40);
    FakeDesktop::settle();
    desktop->release();
    FakeDesktop::settle();

    EXPECT_EQ(desktop->drags, 1u);
    EXPECT_EQ(offered, VxDragActions::Copy | VxDragActions::Move);
    EXPECT_EQ(carried, "these");
    EXPECT_EQ(takeGlobal("gOut"), "ended move;");
    stack->sendMessage(VxNAME("report"));
    EXPECT_EQ(takeGlobal("gOut"), "drag  words");
}

// The pointer came over another window before the drag took it over, and the window system told of that first: the
// drag, not the plain mouse, comes into the field there, which takes the text.
TEST_F(Clipboard, APointerMoveFromBeforeTheDragDoesNotTakeTheMouseIntoAnotherWindow)
{
    const TestStack stack(
        fieldScript("put \"drag these words\" into field \"F\"\nselect char 6 to 10 of field \"F\"\n"));
    const VxBackendRect content = openAndSetUp(stack).geometry.content;
    const TestStack other(fieldScript("put \"into here\" into field \"F\"\n"), "Other");
    // The first window ends at x 300 and this one starts at 400, so a point belongs to one of them
    // at most.
    other->setRect(VxUtilMakeRect(400, 100, 200, 200));
    other->openWindow(other->getRect(), VxStackMode::TopLevel);
    FakeDesktop::settle();
    other->sendMessage(VxNAME("setUp"));
    FakeWindow& target = FakeDesktop::windowOf(*other);
    const VxBackendRect into = target.geometry.content;
    desktop->onDrag = [](uint32_t) { return VxDragActions::Move; };
    // Called in the middle of the source's drag. The plain move is settled before Enter is posted,
    // which makes the order that this test is about.
    desktop->whileDragging = [&] {
        desktop->moveTo(into.x + 150, into.y + 12);
        FakeDesktop::settle();
        drag(target, VxDragPhase::Enter, {150, 12});
        // A failed assertion returns from this lambda only, and the test body goes on.
        ASSERT_FALSE(target.dragAnswers.empty());
        // A drag between two windows of the engine is answered with a move, while text from
        // another program is answered with a copy.
        EXPECT_EQ(target.dragAnswers.back(), VxDragActions::Move);
        drag(target, VxDragPhase::Drop, {150, 12});
        EXPECT_EQ(target.dropAnswer, VxDragActions::Move);
    };

    desktop->moveTo(content.x + 60, content.y + 12);
    desktop->press();
    desktop->moveTo(content.x + 90, content.y + 40);
    FakeDesktop::settle();
    desktop->release();
    FakeDesktop::settle();

    // Had no drag begun, the checks in whileDragging would not have run at all; the count shows
    // that they did.
    ASSERT_EQ(desktop->drags, 1u);
    stack->sendMessage(VxNAME("report"));
    EXPECT_EQ(takeGlobal("gOut"), "drag  words");
    other->sendMessage(VxNAME("report"));
    EXPECT_EQ(takeGlobal("gOut"), "into herethese");
}

} // namespace
