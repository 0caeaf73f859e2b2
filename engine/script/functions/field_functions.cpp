// The functions that name text of a field: where the mouse was clicked or is now, what "find" found and what is
// selected.

#include "engine/exec/chunks/field_chunks.h"
#include "engine/script/functions/function_table.h"

namespace {

using enum VxFunctionId;

template<VxFunctionId Id>
void evalFieldText(VxExecutionContext& context, VxOwnedString& value)
{
    VxFieldChunkEvalFunction(context, Id, value);
}

const VxFunctionTable kFunctions{
    function<evalFieldText<ClickChar>>(ClickChar),
    function<evalFieldText<ClickCharChunk>>(ClickCharChunk),
    function<evalFieldText<ClickChunk>>(ClickChunk),
    function<evalFieldText<ClickLine>>(ClickLine),
    function<evalFieldText<ClickText>>(ClickText),
    function<evalFieldText<MouseChar>>(MouseChar),
    function<evalFieldText<MouseCharChunk>>(MouseCharChunk),
    function<evalFieldText<MouseChunk>>(MouseChunk),
    function<evalFieldText<MouseLine>>(MouseLine),
    function<evalFieldText<MouseText>>(MouseText),
    function<evalFieldText<FoundChunk>>(FoundChunk),
    function<evalFieldText<FoundLine>>(FoundLine),
    function<evalFieldText<FoundLoc>>(FoundLoc),
    function<evalFieldText<FoundText>>(FoundText),
    function<evalFieldText<SelectedChunk>>(SelectedChunk),
    function<evalFieldText<SelectedLine>>(SelectedLine),
    function<evalFieldText<SelectedLoc>>(SelectedLoc),
    function<evalFieldText<SelectedText>>(SelectedText),
};

} // namespace
