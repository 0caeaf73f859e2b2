/*
 * Shows the dialogs that ask the user for text, a button, a colour, a file or a folder, and hands
 * the outcome to the script. Colour and file requests go to the desktop's own dialog when the
 * setting and the screen device allow it. Otherwise a stack runs: the request is packed into one
 * string and put in Vxdialogdata, the stack opens, and what it leaves there is read back as the
 * reply. A null reply stands for a cancel, which finish reports, so the status must be checked for
 * an error before finish is called.
 */
#include "engine/exec/interface/dialogs.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/settings/appearance.h"
#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/unicode/bidi.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Indexed by the dialog kind, up to Warning.
constexpr std::array<const char*, 15> kTypeNames = {
    "plain",    "clear",   "color",   "effect",   "error",  "file",   "folder",  "information",
    "password", "printer", "program", "question", "record", "titled", "warning",
};

// Kinds past the table fall back to "plain": index 14 gives "warning", 15 gives "plain". The name
// is sent to the dialog stack and also picks the icon.
const char* typeNameOf(VxDialogKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kTypeNames.size() ? kTypeNames[index] : kTypeNames[0];
}

VxNameRef colorChooser()
{
    return VxNAME("Color Chooser");
}

VxNameRef fileSelector()
{
    return VxNAME("File Selector");
}

// The outcome that every dialog gives.
void finish(VxExecutionContext& context, VxStringRef choice, VxStringRef result = nullptr)
{
    // Null means cancelled, while an empty string is an answer: "it" becomes empty in both cases,
    // and just "the result" tells a script which one happened.
    if (choice == nullptr) {
        context.setItToEmpty();
        VxExecutionContext::setTheResultToCString("Cancel");
        return;
    }
    context.setItToValue(choice);
    if (VxStringIsEmpty(result))
        VxExecutionContext::setTheResultToEmpty();
    else
        VxExecutionContext::setTheResultToValue(result);
}

// Packs the verb and type, then a NUL before each argument. A null argument still gets its NUL, so
// the others keep their places: title "Pick" with no colour gives "answer color", NUL, "Pick",
// NUL. Null comes back only when building the string fails.
VxOwnedString buildRequest(const char* verb, const char* typeName, std::span<const VxStringRef> arguments)
{
    VxOwnedString built = VxStringFormatted("%s %s", verb, typeName);
    if (!built || !VxStringMakeMutable(built))
        return {};
    for (VxStringRef argument : arguments) {
        if (!VxStringAppendNativeChar(built, 0) || (argument && !VxStringAppend(built, argument)))
            return {};
    }
    return built;
}

// The desktop's icon of each kind of dialog that has one.
const char* iconOf(const char* typeName)
{
    static constexpr std::array<std::pair<std::string_view, const char*>, 4> kIcons = {{
        {"information", "dialog-information"},
        {"question", "dialog-question"},
        {"warning", "dialog-warning"},
        {"error", "dialog-error"},
    }};
    const auto* found =
        std::ranges::find(kIcons, std::string_view(typeName), &std::pair<std::string_view, const char*>::first);
    return found == kIcons.end() ? nullptr : found->second;
}

// The runtime's own dialog stacks find the icon of their kind in their custom property "dialogIcon", as PNG, or
// nothing there when the kind has none or the desktop lacks it.
void offerIcon(VxExecutionContext& context, VxStack& stack, const char* typeName)
{
    constexpr uint16_t kIconSize = 48;
    const char* icon = iconOf(typeName);
    const std::optional<std::string> png = icon ? Vxscreen->loadThemeIcon(icon, kIconSize) : std::nullopt;
    VxOwnedData data;
    // Without an icon, empty data is stored all the same, which replaces what an earlier dialog of
    // another kind left on this stack. A failure here costs just the icon, so its error is dropped
    // and the dialog still opens.
    if (!VxDataCreateWithBytes(png ? png->data() : nullptr, png ? png->size() : 0, data.out()) ||
        !stack.setCustomProperty(context, kVxEmptyName, VxNAME("dialogIcon"), VxExecValue(std::move(data))))
        VxErrorDiscard();
}

// Null when the dialog was not shown or its reply cannot be read; null with no error when there is no stack, or when
// the dialog closed without a reply (by its close box, say): the request is never taken for the user's answer.
VxOwnedString runStack(VxExecutionContext& context, VxNameRef stackName, const char* verb, const char* typeName,
                       bool asSheet, std::span<const VxStringRef> arguments, bool& found)
{
    found = false;
    const VxOwnedString request = buildRequest(verb, typeName, arguments);
    if (!request) {
        context.setError();
        return {};
    }
    // Has to happen before the stack opens, as this is where the stack finds its request and later
    // leaves its reply.
    Vxdialogdata->assign(VxExecValue(VxRetained(request.get())));
    // The running stack is searched first, so an application can supply a dialog of the same name
    // in place of the runtime's.
    VxStack* running = VxInterfaceGetRunningStack(context);
    VxStack* stack = running ? running->findStackByName(stackName) : nullptr;
    if (stack == nullptr)
        stack = Vxdispatcher->findRuntimeStack(stackName);
    if (stack == nullptr)
        return {};
    // A stack found through the running one may belong to the application, so it gets no
    // dialogIcon property.
    if (Vxdispatcher->isRuntimeStack(*stack))
        offerIcon(context, *stack, typeName);
    found = true;
    const VxObjectPin pin(*stack);
    if (asSheet)
        VxInterfaceExecSheetStack(context, *stack, {});
    else
        VxInterfaceExecOpenStack(context, *stack, VxStackMode::Modal);
    if (context.status() == VxExecStatus::Error)
        return {};
    VxOwnedString reply;
    if (!context.convertExecValue(Vxdialogdata->value(), reply)) {
        context.setError();
        return {};
    }
    // An unchanged request shows that nobody wrote a reply. The exact comparison keeps a reply
    // that differs in letter case alone from being mistaken for the request.
    if (VxStringIsEqualTo(reply, request, VxStringOptions::Exact))
        return {};
    return reply;
}

// The answer forms cancel with an empty reply.
VxOwnedString runAnswer(VxExecutionContext& context, VxNameRef stackName, const char* typeName, bool asSheet,
                        std::span<const VxStringRef> arguments)
{
    VxOwnedString reply = VxDialogRunAnswerStack(context, stackName, typeName, asSheet, arguments);
    // For these forms an empty reply and no reply are the same thing, and null lets finish report
    // both as a cancel.
    return VxStringIsEmpty(reply) ? VxOwnedString() : std::move(reply);
}

VxOwnedString runAsk(VxExecutionContext& context, VxNameRef stackName, const char* typeName, bool asSheet,
                     std::span<const VxStringRef> arguments)
{
    bool cancelled = false;
    VxOwnedString reply = VxDialogRunAskStack(context, stackName, typeName, asSheet, arguments, cancelled);
    // The flag decides here and not the length, so an empty text that the user confirmed survives
    // as an answer.
    return cancelled ? VxOwnedString() : std::move(reply);
}

const char* direction(VxStringRef prompt)
{
    return prompt && VxBidiFirstStrongIsRightToLeft(prompt, 0) ? "true" : "false";
}

// Each type text may hold several types, one to a line.
bool flattenTypes(std::span<const VxOwnedString> types, std::vector<VxOwnedString>& flat)
{
    for (const VxOwnedString& text : types) {
        std::vector<VxOwnedString> lines;
        if (!VxStringsSplitAtChar(text, '\n', lines))
            return false;
        for (VxOwnedString& line : lines)
            flat.push_back(std::move(line));
    }
    return true;
}

// The separator goes between lines only: "OK" and "Cancel" are joined by one line feed, with none
// at the end. No lines give an empty string and not null, since callers take null for a failure.
VxOwnedString joinLines(std::span<const VxOwnedString> lines)
{
    VxStringRef joined = nullptr;
    if (!VxStringCreateMutable(0, joined))
        return {};
    VxOwnedString owned = VxAdopted(joined);
    for (size_t i = 0; i < lines.size(); ++i) {
        if ((i > 0 && !VxStringAppendNativeChar(owned, '\n')) || !VxStringAppend(owned, lines[i]))
            return {};
    }
    return owned;
}

// One request for runFileDialog, valid for the length of that call: its strings and types are
// borrowed from the caller and not retained.
struct FileDialog {
    VxFileDialogKind kind;
    bool several;
    VxStringRef prompt, initialPath, filter, title;
    std::span<const VxOwnedString> types;
    // Tells an empty list of types from a request made without types, which types.empty() could
    // not.
    bool hasTypes;
    bool asSheet;
};

void runFileDialog(VxExecutionContext& context, const FileDialog& dialog)
{
    // Comes before any dialog. A refusal ends the request without finish, so neither "it" nor "the
    // result" is set here.
    if (!context.ensureDiskAccessIsAllowed())
        return;
    std::vector<VxOwnedString> types;
    if (dialog.hasTypes && !flattenTypes(dialog.types, types))
        return context.setError();

    if (Vxsystemfileselector && Vxscreen->hasFeature(VxScreenFeature::FileDialogs)) {
        VxFileDialogRequest request{
            dialog.kind, dialog.title, dialog.prompt, dialog.filter, types, dialog.initialPath, 0};
        if (dialog.asSheet)
            request.flags |= VxFileDialogFlags::AsSheet;
        if (dialog.several)
            request.flags |= VxFileDialogFlags::Several;
        VxFileDialogReply reply;
        // False is a failure of the dialog, not a cancel. Null paths make finish report a cancel,
        // and otherwise the chosen type ends up in "the result".
        if (!Vxscreen->showFileDialog(request, reply))
            return context.setError();
        return finish(context, reply.paths, reply.type);
    }

    const bool isFolder = dialog.kind == VxFileDialogKind::Folder;
    // The plural tells the stack that several choices are allowed. Saving passes several as false,
    // so its type is always "file".
    const char* typeName = isFolder ? (dialog.several ? "folders" : "folder") : (dialog.several ? "files" : "file");
    VxOwnedString joinedTypes;
    if (dialog.hasTypes) {
        joinedTypes = joinLines(types);
        if (!joinedTypes)
            return context.setError();
    }
    // A file dialog always has the place for its types, which stays empty (its NUL alone) without them.
    const std::array<VxStringRef, 5> arguments = {dialog.title, dialog.prompt, isFolder ? nullptr : dialog.filter,
                                                  dialog.initialPath, joinedTypes};
    // The arguments are told apart by position. A folder request stops after title, prompt, an
    // empty filter place and the initial path; a file request adds the types as the fifth.
    const std::span<const VxStringRef> used(arguments.data(), isFolder ? 4 : 5);
    VxOwnedString reply = dialog.kind == VxFileDialogKind::Save
                              ? runAsk(context, fileSelector(), typeName, dialog.asSheet, used)
                              : runAnswer(context, fileSelector(), typeName, dialog.asSheet, used);
    // After an error the reply is null too, and finish would report it to the script as a cancel.
    if (context.status() != VxExecStatus::Error)
        finish(context, reply);
}

} // namespace

VxOwnedString VxDialogRunAnswerStack(VxExecutionContext& context, VxNameRef stackName, const char* typeName,
                                     bool asSheet, std::span<const VxStringRef> arguments)
{
    bool found = false;
    return runStack(context, stackName, "answer", typeName, asSheet, arguments, found);
}

// Cancelling needs a mark of its own, because empty text is a valid answer: the stack replies with
// a single NUL. An error also sets cancelled, so callers must check the status first.
VxOwnedString VxDialogRunAskStack(VxExecutionContext& context, VxNameRef stackName, const char* typeName, bool asSheet,
                                  std::span<const VxStringRef> arguments, bool& cancelled)
{
    bool found = false;
    VxOwnedString reply = runStack(context, stackName, "ask", typeName, asSheet, arguments, found);
    // Without the stack nobody answered: that is a cancel, and the request is not taken for the user's answer.
    cancelled = !found || !reply || (VxStringGetLength(reply) == 1 && VxStringGetCharAtIndex(reply, 0) == 0);
    return reply;
}

void VxDialogExecAnswerColor(VxExecutionContext& context, const std::optional<VxColor>& initial, VxStringRef title,
                             bool asSheet)
{
    if (Vxsystemcolorselector && Vxscreen->hasFeature(VxScreenFeature::ColorDialog)) {
        std::optional<VxColor> chosen;
        // False means that the dialog failed; when it worked but chosen stays empty, the user
        // cancelled.
        if (!Vxscreen->showColorDialog(initial.value_or(Vxscreen->black()), asSheet, chosen))
            return context.setError();
        if (!chosen)
            return finish(context, nullptr);
        // The shift keeps the high byte of each 16-bit channel, which gives the script's range of
        // 0 to 255: 65535 becomes 255 and 32768 becomes 128.
        const VxOwnedString text =
            VxStringFormatted("%d,%d,%d", chosen->red >> 8, chosen->green >> 8, chosen->blue >> 8);
        return finish(context, text);
    }
    VxOwnedString initialText =
        initial ? VxStringFormatted("%d,%d,%d", initial->red >> 8, initial->green >> 8, initial->blue >> 8)
                : VxRetained(kVxEmptyString);
    const std::array<VxStringRef, 2> arguments = {title, initialText};
    VxOwnedString reply = runAnswer(context, colorChooser(), "color", asSheet, arguments);
    if (context.status() != VxExecStatus::Error)
        finish(context, reply);
}

void VxDialogExecAnswerFile(VxExecutionContext& context, bool several, VxStringRef prompt, VxStringRef initialPath,
                            VxStringRef title, bool asSheet)
{
    VxDialogExecAnswerFileWithFilter(context, several, prompt, initialPath, nullptr, title, asSheet);
}

void VxDialogExecAnswerFileWithFilter(VxExecutionContext& context, bool several, VxStringRef prompt,
                                      VxStringRef initialPath, VxStringRef filter, VxStringRef title, bool asSheet)
{
    runFileDialog(context, {VxFileDialogKind::Open, several, prompt, initialPath, filter, title, {}, false, asSheet});
}

void VxDialogExecAnswerFileWithTypes(VxExecutionContext& context, bool several, VxStringRef prompt,
                                     VxStringRef initialPath, std::span<const VxOwnedString> types, VxStringRef title,
                                     bool asSheet)
{
    runFileDialog(context,
                  {VxFileDialogKind::Open, several, prompt, initialPath, nullptr, title, types, true, asSheet});
}

void VxDialogExecAnswerFolder(VxExecutionContext& context, bool several, VxStringRef prompt, VxStringRef initialPath,
                              VxStringRef title, bool asSheet)
{
    runFileDialog(context,
                  {VxFileDialogKind::Folder, several, prompt, initialPath, nullptr, title, {}, false, asSheet});
}

void VxDialogExecAskFile(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath, VxStringRef title,
                         bool asSheet)
{
    VxDialogExecAskFileWithFilter(context, prompt, initialPath, nullptr, title, asSheet);
}

void VxDialogExecAskFileWithFilter(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath,
                                   VxStringRef filter, VxStringRef title, bool asSheet)
{
    runFileDialog(context, {VxFileDialogKind::Save, false, prompt, initialPath, filter, title, {}, false, asSheet});
}

void VxDialogExecAskFileWithTypes(VxExecutionContext& context, VxStringRef prompt, VxStringRef initialPath,
                                  std::span<const VxOwnedString> types, VxStringRef title, bool asSheet)
{
    runFileDialog(context, {VxFileDialogKind::Save, false, prompt, initialPath, nullptr, title, types, true, asSheet});
}

void VxDialogExecAnswerNotify(VxExecutionContext& context, VxDialogKind kind, VxStringRef prompt,
                              std::span<const VxOwnedString> buttons, VxStringRef title, bool asSheet)
{
    const VxOwnedString joined = joinLines(buttons);
    if (!joined)
        return context.setError();
    const VxOwnedString rtl = VxStringFormatted("%s", direction(prompt));
    // The places are fixed: title, prompt, the buttons one to a line, then "true" when the prompt
    // reads from right to left.
    const std::array<VxStringRef, 4> arguments = {title, prompt, joined, rtl};
    VxOwnedString reply = runAnswer(context, VxNAME("Answer Dialog"), typeNameOf(kind), asSheet, arguments);
    if (context.status() != VxExecStatus::Error)
        finish(context, reply);
}

void VxDialogExecAskQuestion(VxExecutionContext& context, VxDialogKind kind, VxStringRef prompt,
                             VxStringRef defaultAnswer, bool /*hint*/, VxStringRef title, bool asSheet)
{
    const VxOwnedString rtl = VxStringFormatted("%s", direction(prompt));
    const std::array<VxStringRef, 4> arguments = {title, prompt, defaultAnswer, rtl};
    // runAsk lets an emptied field come back as an answer; with runAnswer it would count as a
    // cancel.
    VxOwnedString reply = runAsk(context, VxNAME("Ask Dialog"), typeNameOf(kind), asSheet, arguments);
    if (context.status() != VxExecStatus::Error)
        finish(context, reply);
}

void VxDialogExecAskPassword(VxExecutionContext& context, bool clear, VxStringRef prompt, VxStringRef defaultAnswer,
                             bool /*hint*/, VxStringRef title, bool asSheet)
{
    const std::array<VxStringRef, 3> arguments = {title, prompt, defaultAnswer};
    // Both forms use the same stack and differ in the type name alone. Unlike the plain question,
    // no text direction is sent.
    VxOwnedString reply = runAsk(context, VxNAME("Ask Dialog"), clear ? "clear" : "password", asSheet, arguments);
    // The password is not left where any script could read it.
    Vxdialogdata->clear();
    // Vxdialogdata was cleared ahead of this check so that an error leaves no password behind
    // either; reply still holds the text for finish.
    if (context.status() != VxExecStatus::Error)
        finish(context, reply);
}

VxOwnedString VxDialogGetColorDialogColors()
{
    return VxRetained(kVxEmptyString);
}

void VxDialogSetColorDialogColors(VxExecutionContext& context, VxStringRef colors)
{
    // Up to 16 entries; the first that is not a colour ends the list.
    std::vector<VxOwnedString> lines;
    if (!VxStringsSplitAtChar(colors, '\n', lines))
        return context.setError();
    for (size_t i = 0; i < std::min<size_t>(lines.size(), 16); ++i) {
        VxColor color{};
        if (!VxStringIsEmpty(lines[i]) && !Vxscreen->parseColor(lines[i], color))
            break;
    }
}
