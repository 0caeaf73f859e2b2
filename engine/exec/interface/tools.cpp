/*
 * Switches the current tool, resets cursors and object templates, looks up images for scripts and
 * carries out menu items by name. The choose command and the tool property both end in
 * VxInterfaceExecChooseTool, which settles on a tool and calls changeTool only if it differs from
 * the current one. changeTool then brings the paint code, undo list, selection, focused field,
 * cursor and open stacks into line before it sends a message about the change. Menu items are
 * looked up in a table of short scripts, which run in the object that is executing.
 */
#include "engine/exec/interface/tools.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/paint.h"
#include "engine/exec/context.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/objects/templates.h"

#include <array>
#include <string_view>

namespace VxExecErrors {
constexpr VxExecError ChooseUnknownTool{61};
}

namespace {

// Indexed by VxTool.
constexpr std::array<const char*, 27> kToolNames{"undefined",
                                                 "browse",
                                                 "brush",
                                                 "bucket",
                                                 "button",
                                                 "curve",
                                                 "dropper",
                                                 "eraser",
                                                 "field",
                                                 "graphic",
                                                 "help",
                                                 "image",
                                                 "lasso",
                                                 "line",
                                                 "oval",
                                                 "pencil",
                                                 "pointer",
                                                 "polygon",
                                                 "rectangle",
                                                 "regular polygon",
                                                 "rounded rectangle",
                                                 "scrollbar",
                                                 "player",
                                                 "browser",
                                                 "select",
                                                 "spray",
                                                 "text"};

// The first tool whose name begins with the same three letters.
std::optional<VxTool> toolOfName(VxStringRef name)
{
    constexpr uint32_t kCompared = 3;
    // Fewer than three letters could never match a whole prefix, so "te" names no tool.
    if (VxStringGetLength(name) < kCompared)
        return std::nullopt;
    for (size_t index = 0; index < kToolNames.size(); ++index) {
        // Whatever follows the third letter is ignored, as is case. So "field tool", the form in
        // which VxInterfaceGetTool reports it, can be set again as the property's value.
        if (VxStringBeginsWithCString(name, std::string_view(kToolNames[index]).substr(0, kCompared),
                                      VxStringOptions::Caseless))
            return static_cast<VxTool>(index);
    }
    return std::nullopt;
}

// The object whose script is running, or the default stack when the context has none.
VxObject& runningObject(const VxExecutionContext& context)
{
    return context.object() ? *context.object() : *Vxdefaultstack;
}

void changeTool(VxExecutionContext& context, VxTool tool)
{
    // Called while Vxtool still holds the previous tool; the steps after the assignment see the
    // new one.
    VxPaintToolChanged(tool);
    Vxtool = tool;
    // Undo entries do not survive a change of tool.
    Vxundos.clear();
    // The pointer is the one tool under which selected objects stay selected.
    if (tool != VxTool::Pointer)
        Vxselected.clear(true);
    // The focused field keeps the focus only if its stack's effective tool for it is Browse. A
    // field that has no stack is left alone.
    if (Vxactivefield) {
        if (VxStack* stack = Vxactivefield->getStack();
            stack && stack->getEffectiveTool(*Vxactivefield.get()) != VxTool::Browse)
            stack->focusOut();
    }
    VxObject& running = runningObject(context);
    VxCursorRefresh(running.getStack(), true);
    // Goes over a snapshot of handles, so that the walk holds up if the list changes in a
    // toolChanged call. A handle whose stack has gone tests false and is skipped.
    for (const VxHandleOf<VxStack>& stack : Vxstacks.snapshot()) {
        if (stack)
            stack->toolChanged(tool);
    }
    // The handler of the message can run any script, even one that deletes this object, so it is
    // pinned until the send returns. The message goes last, when the new tool is in force
    // everywhere.
    const VxObjectPin pin(running);
    // The message names the tool as the table does, without the word that the property adds.
    running.sendMessageWithValues(VxNames::NewTool, {VxStringFormatted("%s", kToolNames[static_cast<size_t>(tool)])});
}

void setTool(VxExecutionContext& context, VxStringRef name)
{
    // Undefined tells VxInterfaceExecChooseTool to work the tool out from the name.
    VxInterfaceExecChooseTool(context, name, VxTool::Undefined);
}

// Leaves the answer in the script's `it`: the long id of the image, or empty if none was found.
// Not finding one is no error.
void resolveImage(VxExecutionContext& context, VxObject* image)
{
    if (image != nullptr)
        context.setItToValue(image->getLongId());
    else
        context.setItToEmpty();
}

struct MenuCommand {
    // Compared as a whole apart from case, so the dots in "new stack..." are part of the name.
    std::string_view item;
    // May hold several statements, separated by newlines.
    const char* script;
};

// Searched from the last row up.
constexpr MenuCommand kMenuCommands[] = {
    {"new stack...", "create stack\nset the mainStack of the topStack to \"Home\"\nmodal \"Stack Properties\""},
    {"open stack...", "answer file \"Choose a stack to open...\"\nif it is not empty then\nset the cursor to "
                      "watch\ntopLevel it\nend if"},
    {"close stack", "close this stack"},
    {"compact stack", "compact stack"},
    {"print card", "print this card"},
    {"print stack...", "print this stack"},
    {"quit hypercard", "quit"},
    {"quit", "quit"},
    {"undo", "undo"},
    {"cut", "cut"},
    {"copy", "copy"},
    {"paste", "paste"},
    {"new card", "create card"},
    {"delete card", "delete this card"},
    {"cut card", "cut this card"},
    {"copy card", "copy this card"},
    {"background", "edit background"},
    {"back", "go back"},
    {"home", "go home"},
    {"help", "help"},
    {"recent", "go recent"},
    {"first", "go to first card"},
    {"prev", "go to prev card"},
    {"next", "go to next card"},
    {"last", "go to last card"},
    {"find...", "modeless \"Find\""},
    {"message", "modeless \"Message Box\""},
    {"bring closer", "set the layer of the selobj to the layer of the selobj+1"},
    {"send farther", "set the layer of the selobj to the layer of the selobj-1"},
    {"new button", "create button"},
    {"new field", "create field"},
    {"new background", "create background"},
};

// Ties the tool property to its getter and setter, so that setting it goes the same way as the
// choose command.
constexpr VxPropertyInfo kRows[] = {
    property<&VxInterfaceGetTool, &setTool>(VxPropertyId::Tool),
};

// Registers the rows when its constructor runs during static initialisation. The rows are
// constexpr, so they are ready by then.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Tools, kRows);

void VxInterfaceExecChooseTool(VxExecutionContext& context, VxStringRef name, VxTool tool)
{
    // Must come before changeTool, which overwrites Vxtool.
    Vxoldtool = Vxtool;
    // The name is read only when no tool is given; a definite tool makes it irrelevant.
    if (tool == VxTool::Undefined) {
        const std::optional<VxTool> named = toolOfName(name);
        if (!named)
            return context.throwError(VxExecErrors::ChooseUnknownTool);
        tool = *named;
    }
    // Choosing the current tool again has no side effects: the undo list and selection stay, and
    // no message is sent.
    if (tool != Vxtool)
        changeTool(context, tool);
}

VxOwnedString VxInterfaceGetTool()
{
    // The table is indexed by the tool's value, so the pencil gives "pencil tool".
    return VxStringFormatted("%s tool", kToolNames[static_cast<size_t>(Vxtool)]);
}

void VxInterfaceExecResetCursors(VxExecutionContext&)
{
    Vxscreen->resetSystemSettings();
}

void VxInterfaceExecResetTemplate(VxExecutionContext&, VxObjectType type)
{
    VxObjectTemplate::reset(type);
}

void VxInterfaceExecResolveImageById(VxExecutionContext& context, VxObject& object, uint32_t id)
{
    // The search starts from the given object, and resolveImage accepts the null of a failed
    // search.
    resolveImage(context, object.resolveImageById(id));
}

void VxInterfaceExecResolveImageByName(VxExecutionContext& context, VxObject& object, VxNameRef name)
{
    resolveImage(context, object.resolveImageByName(name));
}

void VxLegacyExecDoMenu(VxExecutionContext& context, VxStringRef item)
{
    for (auto command = std::rbegin(kMenuCommands); command != std::rend(kMenuCommands); ++command) {
        // The match is exact apart from case: "Quit" runs "quit", but "New Stack" without its dots
        // matches no row.
        if (VxStringIsEqualToCString(item, command->item, VxStringOptions::Caseless)) {
            VxObject& running = runningObject(context);
            // Scripts such as "close this stack" may do away with the object they run in, so it is
            // pinned for as long as the fragment runs.
            const VxObjectPin pin(running);
            // The script is passed as an argument to "%s", so a percent sign in it would not be
            // read as a format.
            if (!running.runScriptFragment(VxStringFormatted("%s", command->script)))
                context.setError();
            return;
        }
    }
    // An unknown item does not stop the script. It finds the notice in the result, such as: doMenu
    // "Foo" not implemented.
    VxExecutionContext::setTheResultToValue(VxStringFormatted("doMenu \"%@\" not implemented", item));
}
