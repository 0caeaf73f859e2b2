// The functions that name what the clipboard holds and the ends of a drag.

#include "engine/exec/pasteboard.h"
#include "engine/script/functions/function_table.h"

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxPasteboardEvalClipboard>(VxFunctionId::Clipboard),
    function<VxPasteboardEvalDropChunk>(VxFunctionId::DropChunk),
    function<VxPasteboardEvalDragSource>(VxFunctionId::DragSource),
    function<VxPasteboardEvalDragDestination>(VxFunctionId::DragDestination),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Pasteboard, kFunctionRows);
