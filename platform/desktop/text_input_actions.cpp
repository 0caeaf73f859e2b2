// The system's standard editing commands, in the terms of a field.

#include "engine/core/input_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_keys.h"
#include "platform/desktop/key_handlers.h"
#include "platform/desktop/text_input_target.h"

#include <algorithm>

namespace {

using Command = VxTextInputAction;
using Edit = VxFieldEditAction;

// How a command is carried out: Plain under the modifiers as they are, WithShift as if Shift alone
// were held, UnlessLocked only if the text of the target may change.
enum class Manner : uint8_t { Plain, WithShift, UnlessLocked };

// One row of the table. Rows that name no manner are Plain, which suits moves and scrolling.
struct Meaning {
    Command command;
    Edit edit;
    Manner manner = Manner::Plain;
};

// The first row with the command wins, so a command should appear once. A move and its selecting
// twin share one edit and differ in manner: MoveLeft and SelectLeft are both CharLeft, the second
// with Shift. The left and right ends of a line are taken as its start and end.
constexpr Meaning kMeanings[] = {
    {Command::DeleteBackward, Edit::DeleteCharBefore, Manner::UnlessLocked},
    {Command::DeleteBackwardByDecomposing, Edit::DeleteCodePointBefore, Manner::UnlessLocked},
    {Command::DeleteForward, Edit::DeleteCharAfter, Manner::UnlessLocked},
    {Command::DeleteToBeginningOfLine, Edit::DeleteToLineStart, Manner::UnlessLocked},
    {Command::DeleteToBeginningOfParagraph, Edit::DeleteToParagraphStart, Manner::UnlessLocked},
    {Command::DeleteToEndOfLine, Edit::DeleteToLineEnd, Manner::UnlessLocked},
    {Command::DeleteToEndOfParagraph, Edit::DeleteToParagraphEnd, Manner::UnlessLocked},
    {Command::DeleteWordBackward, Edit::DeleteWordBefore, Manner::UnlessLocked},
    {Command::DeleteWordForward, Edit::DeleteWordAfter, Manner::UnlessLocked},
    {Command::MoveBackward, Edit::CharBack},
    {Command::SelectBackward, Edit::CharBack, Manner::WithShift},
    {Command::SelectParagraphForward, Edit::ParagraphForward, Manner::WithShift},
    {Command::SelectParagraphBackward, Edit::ParagraphBack, Manner::WithShift},
    {Command::SelectToBeginningOfDocument, Edit::TextStart, Manner::WithShift},
    {Command::SelectToEndOfDocument, Edit::TextEnd, Manner::WithShift},
    {Command::SelectToBeginningOfLine, Edit::LineStart, Manner::WithShift},
    {Command::SelectToEndOfLine, Edit::LineEnd, Manner::WithShift},
    {Command::SelectToBeginningOfParagraph, Edit::ParagraphStart, Manner::WithShift},
    {Command::SelectToEndOfParagraph, Edit::ParagraphEnd, Manner::WithShift},
    {Command::MoveToLeftEndOfLine, Edit::LineStart},
    {Command::SelectToLeftEndOfLine, Edit::LineStart, Manner::WithShift},
    {Command::MoveToRightEndOfLine, Edit::LineEnd},
    {Command::SelectToRightEndOfLine, Edit::LineEnd, Manner::WithShift},
    {Command::MoveDown, Edit::LineDown},
    {Command::SelectDown, Edit::LineDown, Manner::WithShift},
    {Command::MoveForward, Edit::CharForward},
    {Command::SelectForward, Edit::CharForward, Manner::WithShift},
    {Command::MoveLeft, Edit::CharLeft},
    {Command::SelectLeft, Edit::CharLeft, Manner::WithShift},
    {Command::MoveRight, Edit::CharRight},
    {Command::SelectRight, Edit::CharRight, Manner::WithShift},
    {Command::MoveToBeginningOfDocument, Edit::TextStart},
    {Command::MoveToBeginningOfLine, Edit::LineStart},
    {Command::MoveToBeginningOfParagraph, Edit::ParagraphStart},
    {Command::MoveToEndOfDocument, Edit::TextEnd},
    {Command::MoveToEndOfLine, Edit::LineEnd},
    {Command::MoveToEndOfParagraph, Edit::ParagraphEnd},
    {Command::MoveUp, Edit::LineUp},
    {Command::SelectUp, Edit::LineUp, Manner::WithShift},
    {Command::MoveWordBackward, Edit::WordBack},
    {Command::SelectWordBackward, Edit::WordBack, Manner::WithShift},
    {Command::MoveWordForward, Edit::WordForward},
    {Command::SelectWordForward, Edit::WordForward, Manner::WithShift},
    {Command::MoveWordLeft, Edit::WordLeft},
    {Command::SelectWordLeft, Edit::WordLeft, Manner::WithShift},
    {Command::MoveWordRight, Edit::WordRight},
    {Command::SelectWordRight, Edit::WordRight, Manner::WithShift},
    {Command::PageUp, Edit::PageUp},
    {Command::SelectPageUp, Edit::PageUp, Manner::WithShift},
    {Command::PageDown, Edit::PageDown},
    {Command::SelectPageDown, Edit::PageDown, Manner::WithShift},
    {Command::ScrollToBeginningOfDocument, Edit::ScrollToTop},
    {Command::ScrollToEndOfDocument, Edit::ScrollToEnd},
    {Command::ScrollLineUp, Edit::ScrollUp},
    {Command::ScrollLineDown, Edit::ScrollDown},
    {Command::ScrollPageUp, Edit::ScrollPageUp},
    {Command::ScrollPageDown, Edit::ScrollPageDown},
    {Command::Cut, Edit::Cut, Manner::UnlessLocked},
    {Command::Copy, Edit::Copy, Manner::UnlessLocked},
    {Command::Paste, Edit::Paste, Manner::UnlessLocked},
    {Command::Undo, Edit::Undo, Manner::UnlessLocked},
};

// Plays a whole key stroke through the dispatcher, so the window handles it like a typed key and
// the field is not edited directly. The release must follow the press, or the key would seem to be
// held.
void pressKey(VxPlatformWindow& window, VxStringRef text, uint32_t key)
{
    Vxdispatcher->windowKeyDown(&window, text, key);
    Vxdispatcher->windowKeyUp(&window, text, key);
}

void perform(VxTextInputTarget& target, Command command)
{
    // The search compares the command member of each row. A command without a row ends at the
    // check below and does nothing, as does an UnlessLocked one on locked text.
    const auto meaning = std::ranges::find(kMeanings, command, &Meaning::command);
    if (meaning == std::end(kMeanings) || (meaning->manner == Manner::UnlessLocked && target.isTextLocked()))
        return;
    // performEditAction reads Vxmodifierstate to tell a move from a selection, so the state is
    // replaced for the length of that call and then restored. With Control held, SelectWordLeft
    // runs WordLeft under Shift only, and Control is back afterwards. In the other manners the
    // state is set to its own value, which changes nothing.
    const VxScopedValue modifiers(Vxmodifierstate,
                                  meaning->manner == Manner::WithShift ? VxModifiers::Shift : Vxmodifierstate);
    target.performEditAction(meaning->edit);
}

} // namespace

// Commands that stand for a key become key strokes, Delete is done here, and the rest go by the
// table. Without a target nothing happens at all, even for the key strokes, which go to the window
// and not to the target.
void VxEngineHandleTextInputAction(VxPlatformWindow& window, VxTextInputAction action)
{
    VxTextInputTarget* target = VxGetTextInputTarget();
    if (target == nullptr)
        return;
    switch (action) {
    // A line break has text but no key code, which sets it apart from Return below.
    case Command::InsertLineBreak: pressKey(window, VxSTR("\v"), 0); break;
    case Command::InsertNewline:
    case Command::InsertParagraphSeparator: pressKey(window, VxSTR("\n"), VxKeys::Return); break;
    case Command::InsertTab: pressKey(window, VxSTR("\t"), VxKeys::Tab); break;
    // Deleting the selection is a call of its own on the target and not an edit action, so it has
    // no row in the table and must check the lock itself.
    case Command::Delete:
        if (!target->isTextLocked())
            target->deleteSelection();
        break;
    // A new command that maps to an edit needs only a row in kMeanings. A row for a command with a
    // case above would never be reached.
    default: perform(*target, action);
    }
}
