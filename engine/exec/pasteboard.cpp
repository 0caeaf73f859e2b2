#include "engine/exec/pasteboard.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/membership.h"
#include "engine/exec/pasteboard_views.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/clipboard/clipboard.h"

#include <array>

constinit VxDropPlace Vxdropfield;

namespace {

constexpr std::array<const char*, 16> kFormatNames = {
    "",      "text",    "unicode", "styles", "styledtext", "rtftext", "htmltext", "image",
    "files", "private", "objects", "rtf",    "html",       "png",     "gif",      "jpeg",
};

constexpr const char* kCantWrite = "unable to write to clipboard";

// False when nothing went to the clipboard.
bool VxPasteboardCopyObjects(VxExecutionContext& context, const VxHeldObjects& objects, bool cut)
{
    VxPickleContext pickler;
    size_t count = 0;
    for (const VxHeldObject& held : objects) {
        if (VxObject* object = held.object.get()) {
            pickler.addObject(*object, held.part);
            ++count;
        }
    }
    VxOwnedData pickle;
    if (count == 0 || !pickler.finish(pickle) || !pickle) {
        context.throwError(VxExecErrors::OutOfMemory);
        return false;
    }

    VxClipboard& clipboard = Vxclipboard();
    if (!clipboard.lock()) {
        (void)clipboard.unlock();
        context.setTheResultToCString(kCantWrite);
        return false;
    }
    // The objects replace whatever was copied before, which would otherwise paste in their place.
    clipboard.clear();
    bool added = clipboard.addObjects(pickle);
    if (added && count == 1) {
        if (auto* image = dynamic_cast<VxImage*>(objects.front().object.get())) {
            const VxOwnedData file = image->copyCompressedData();
            if (file)
                (void)clipboard.addImage(file);
        }
    }
    if (!clipboard.unlock() || !added) {
        context.setTheResultToCString(kCantWrite);
        return false;
    }
    if (!cut)
        return true;
    for (const VxHeldObject& held : objects) {
        VxObject* object = held.object.get();
        if (object == nullptr)
            continue;
        const VxObjectPin pin(*object);
        if (!object->deleteObject())
            continue;
        if (auto* stack = dynamic_cast<VxStack*>(object))
            Vxstacks.remove(*stack);
        object->scheduleDeletion();
    }
    return true;
}

VxHeldObjects selectedObjects()
{
    VxHeldObjects objects;
    for (VxObject* object : Vxselected.getObjectsByLayer())
        objects.emplace_back(VxObjectPart{object, 0});
    return objects;
}

void describe(const VxObjectHandle& object, VxOwnedString& id)
{
    id = object ? object->getLongId() : VxRetained(kVxEmptyString);
}

} // namespace

VxPasteboardFormat VxPasteboardFormatFromName(VxNameRef name, bool simple)
{
    if (name == nullptr)
        return VxPasteboardFormat::None;
    for (size_t code = 1; code < kFormatNames.size(); ++code) {
        if (VxStringIsEqualToCString(VxNameGetString(name), kFormatNames[code], VxStringOptions::Caseless)) {
            const auto format = static_cast<VxPasteboardFormat>(code);
            if (simple && format == VxPasteboardFormat::Rtf)
                return VxPasteboardFormat::RtfText;
            if (simple && format == VxPasteboardFormat::Html)
                return VxPasteboardFormat::HtmlText;
            return format;
        }
    }
    return VxPasteboardFormat::None;
}

const char* VxPasteboardNameFromFormat(VxPasteboardFormat format, bool simple)
{
    if (simple && format == VxPasteboardFormat::RtfText)
        return "rtf";
    if (simple && format == VxPasteboardFormat::HtmlText)
        return "html";
    const auto code = static_cast<size_t>(format);
    return code < kFormatNames.size() ? kFormatNames[code] : "";
}

// Commands

void VxPasteboardExecCopy(VxExecutionContext& context, bool cut)
{
    // A field without a selection has nothing to give.
    if (VxField* field = Vxactivefield.get()) {
        const VxObjectPin pin(*field);
        cut ? field->cutSelection() : (void)field->copySelection();
        return;
    }
    if (VxImage* image = Vxeditingimage.get()) {
        const VxObjectPin pin(*image);
        if (!(cut ? image->cutSelection() : image->copySelection()))
            context.setTheResultToCString(kCantWrite);
        return;
    }
    const VxHeldObjects objects = selectedObjects();
    if (objects.empty())
        return;
    if (VxPasteboardCopyObjects(context, objects, false) && cut)
        (void)Vxselected.cutSelected();
}

void VxPasteboardExecCopyTextToClipboard(VxExecutionContext& context, const VxObjectChunk& ofField, bool cut)
{
    VxField* field = VxField::from(ofField.object);
    if (field == nullptr)
        return;
    const VxObjectPin pin(*field);
    const VxIndexRange range = ofField.mark.text
                                   ? VxIndexRange{ofField.mark.start, std::max(ofField.mark.start, ofField.mark.finish)}
                                   : VxIndexRange{0, kVxNoTextIndex};
    if (!(cut ? field->cutRange(ofField.part, range) : field->copyRange(ofField.part, range)))
        context.setTheResultToCString(kCantWrite);
}

void VxPasteboardExecCopyObjectsToClipboard(VxExecutionContext& context, const VxHeldObjects& objects, bool cut)
{
    (void)VxPasteboardCopyObjects(context, objects, cut);
}

void VxPasteboardExecPaste(VxExecutionContext& context)
{
    VxObject* pasted = nullptr;
    if (!Vxdispatcher->pasteClipboard(pasted, true))
        return context.setTheResultToCString("can't paste (empty clipboard or locked destination)");
    if (pasted)
        context.setItToValue(VxValueOf(pasted->getLongId().get()));
}

void VxPasteboardExecLockClipboard(VxExecutionContext&)
{
    ++Vxclipboardlocks;
    (void)Vxclipboard().lock();
}

void VxPasteboardExecUnlockClipboard(VxExecutionContext&)
{
    if (Vxclipboardlocks == 0)
        return;
    --Vxclipboardlocks;
    (void)Vxclipboard().unlock();
}

void VxPasteboardReleaseScriptLocks()
{
    for (; Vxclipboardlocks != 0; --Vxclipboardlocks)
        (void)Vxclipboard().unlock();
}

// Functions

void VxPasteboardEvalClipboard(VxExecutionContext& context, VxOwnedName& kind)
{
    VxClipboard& clipboard = Vxclipboard();
    if (!clipboard.lock()) {
        (void)clipboard.unlock();
        kind = VxRetained(kVxEmptyName);
        return context.setTheResultToCString("unable to access clipboard");
    }
    const VxPasteboardFormat main = VxPasteboardMainKind(clipboard);
    (void)clipboard.unlock();
    const char* name = main == VxPasteboardFormat::None ? "empty" : VxPasteboardNameFromFormat(main, true);
    if (!VxNameCreateWithCString(name, kind.out()))
        context.setError();
}

void VxPasteboardEvalDropChunk(VxExecutionContext&, VxOwnedString& chunk)
{
    VxField* field = VxField::from(Vxdropfield.field.get());
    chunk = field ? field->describeDropPosition(Vxdropfield.index) : VxRetained(kVxEmptyString);
}

void VxPasteboardEvalDragSource(VxExecutionContext&, VxOwnedString& id)
{
    describe(Vxdragsource, id);
}

void VxPasteboardEvalDragDestination(VxExecutionContext&, VxOwnedString& id)
{
    describe(Vxdragtarget, id);
}

// Keys

void VxPasteboardEvalIsAmongTheKeysOf(VxExecutionContext& context, VxPropertyId pasteboard, VxNameRef key, bool& result)
{
    result = VxPasteboardHasKey(context, pasteboard, key);
}

void VxPasteboardEvalKeys(VxExecutionContext& context, VxPropertyId pasteboard, VxOwnedString& keys)
{
    VxPasteboardListKeys(context, pasteboard, keys);
}

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxPasteboardEvalClipboard>(VxFunctionId::Clipboard),
    function<VxPasteboardEvalDropChunk>(VxFunctionId::DropChunk),
    function<VxPasteboardEvalDragSource>(VxFunctionId::DragSource),
    function<VxPasteboardEvalDragDestination>(VxFunctionId::DragDestination),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Pasteboard, kFunctionRows);
