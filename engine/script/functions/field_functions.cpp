// The functions that name text of a field: where the mouse was clicked or is now, what "find" found and what is
// selected.

#include "engine/exec/chunks/field_chunks.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/functions/function_table.h"

namespace VxExecErrors {
constexpr VxExecError SelectionOfNoObject{525};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

template<VxFunctionId Id>
void evalFieldText(VxExecutionContext& context, VxOwnedString& value)
{
    VxFieldChunkEvalFunction(context, Id, value);
}

// "the selectedText" is that of the field with the focus; "the selectedText of X" that of the field or button named.
template<VxFunctionId Id>
class VxSelectionFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        return getObjectParam(reader, afterThe, false, m_object) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString value;
        if (m_object == nullptr) {
            VxFieldChunkEvalFunction(context, Id, value);
        } else {
            VxObjectPart object;
            if (!m_object->getObject(context, object))
                return context.throwError(VxExecErrors::SelectionOfNoObject);
            if (!VxFieldChunkEvalFunctionOf(*object.object, Id, value))
                return context.throwError(VxExecErrors::SelectionOfNoObject);
        }
        result.set(std::move(value));
    }

private:
    std::unique_ptr<VxChunk> m_object;
};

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
    functionClass<VxSelectionFunction<SelectedChunk>>(SelectedChunk),
    functionClass<VxSelectionFunction<SelectedLine>>(SelectedLine),
    functionClass<VxSelectionFunction<SelectedLoc>>(SelectedLoc),
    functionClass<VxSelectionFunction<SelectedText>>(SelectedText),
};

} // namespace
