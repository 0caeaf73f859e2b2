/*
 * Deletes whatever is selected, a list of objects, or ranges of text in fields and buttons. Both
 * list forms look at each held object again just before using it, because deleting one entry can
 * run handlers that remove the next. Text ranges are worked through from the highest end down, and
 * the ones still waiting are trimmed so that overlapping text goes once.
 */
#include "engine/exec/interface/editing/deletion.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/chunks/field_chunks.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/selection_list.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError DeletionRefused{76};
}

namespace {

// A field replaces the range itself. For a button the whole text is read, the range marked in it,
// and nothing put in its place. Other types are passed over without an error.
void deleteText(VxExecutionContext& context, VxObjectPart container, VxRange range)
{
    if (container.object->getType() == VxObjectType::Field && !VxFieldChunkReplace(container, range, kVxEmptyString))
        context.throwError(VxExecErrors::ChunkCannotSetText);

    VxOwnedString text;
    if (container.object->getType() != VxObjectType::Button ||
        !VxInterfaceEvalTextOfContainer(context, container, text))
        return;
    VxObjectChunk chunk{container, VxChunkType::Character, VxMarkedText(std::move(text))};
    // The range may reach past the end of the text, so it is cut to that end before it becomes the
    // mark.
    range = range.clampedTo(chunk.mark.finish);
    chunk.mark.start = range.offset;
    chunk.mark.finish = range.end();
    VxInterfaceExecPutIntoObject(context, VxExecValue(VxRetained(kVxEmptyString)), VxPutMode::Into, chunk);
}

// Parts are compared by the card they lead to, not by number. An empty container matches nothing.
bool isSameText(VxObjectPart first, VxObjectPart second)
{
    return first.object && first.object == second.object &&
           first.object->getCard(first.part) == second.object->getCard(second.part);
}

} // namespace

void VxInterfaceExecDelete(VxExecutionContext&)
{
    // The selected text of the focused field, else the selected pixels of the image being painted, else the
    // selected objects.
    if (VxField* field = Vxactivefield.get(); field && field->deleteSelectedText())
        return;
    // While an image is being painted, the selected objects stay, whatever its selection holds.
    if (VxImage* image = Vxeditingimage.get())
        return image->deleteSelection();
    Vxselected.deleteSelected();
}

void VxInterfaceExecDeleteObjects(VxExecutionContext& context, const VxHeldObjects& objects)
{
    for (const VxHeldObject& held : objects) {
        VxObject* object = held.object.get();
        if (object == nullptr)
            continue;
        // The pin keeps the object usable for scheduleDeletion after its handlers have run.
        // Objects deleted before a refusal stay deleted.
        const VxObjectPin pin(*object);
        // A handler of the deletion messages may have been quicker.
        if (!object->deleteObject() && held.object)
            return context.throwError(VxExecErrors::DeletionRefused);
        object->scheduleDeletion();
    }
}

// Reorders the caller's span and trims its ranges in place, so they no longer describe what was
// asked for.
void VxInterfaceExecDeleteObjectChunks(VxExecutionContext& context, std::span<VxHeldText> chunks)
{
    // Deleting from the end leaves the earlier ranges where they were.
    std::ranges::stable_sort(chunks, std::greater{}, [](const VxHeldText& chunk) { return chunk.range.end(); });
    for (size_t index = 0; index < chunks.size() && !context.hasError(); ++index) {
        const VxHeldText& deleted = chunks[index];
        if (deleted.container.object)
            deleteText(context, deleted.container.get(), deleted.range);
        // With 2 to 6 and 4 to 9 in one text, 4 to 9 goes first and the other is cut to 2 to 4,
        // since its characters 4 and 5 are already gone.
        for (VxHeldText& later : chunks.subspan(index + 1)) {
            if (isSameText(later.container.get(), deleted.container.get()))
                later.range = later.range.clampedTo(deleted.range.offset);
        }
    }
}
