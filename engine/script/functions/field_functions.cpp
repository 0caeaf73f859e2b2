// The functions that name text of a field: where the mouse was clicked or is now, what "find" found and what is
// selected.

#include "engine/exec/chunks/field_chunks.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/functions/function_table.h"

#include <span>

namespace VxExecErrors {
// Given both when the named object cannot be found and when it is found but the query on it
// reports failure.
constexpr VxExecError SelectionOfNoObject{525};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

// Turns the function id into a template argument, so each function has an evaluator of its own
// with the signature the table expects, while the work stays in one shared query.
template<VxFunctionId Id>
void evalFieldText(VxExecutionContext& context, VxOwnedString& value)
{
    VxFieldChunkEvalFunction(context, Id, value);
}

// The records of what these functions name, each of the result alone.
struct FieldTextRecord {
    VxFunctionId id;
    // The name of the exec method and the number of its parameters, counting the result.
    VxExecMethodInfo record;
};

constexpr FieldTextRecord kFieldTextRecords[] = {
    {ClickChar, {"Interface.ClickChar", 1}},
    {ClickCharChunk, {"Interface.ClickCharChunk", 1}},
    {ClickChunk, {"Interface.ClickChunk", 1}},
    {ClickLine, {"Interface.ClickLine", 1}},
    {ClickText, {"Interface.ClickText", 1}},
    {MouseChar, {"Interface.MouseChar", 1}},
    {MouseCharChunk, {"Interface.MouseCharChunk", 1}},
    {MouseChunk, {"Interface.MouseChunk", 1}},
    {MouseLine, {"Interface.MouseLine", 1}},
    {MouseText, {"Interface.MouseText", 1}},
    {FoundChunk, {"Interface.FoundChunk", 1}},
    {FoundLine, {"Interface.FoundLine", 1}},
    {FoundLoc, {"Interface.FoundLoc", 1}},
    {FoundText, {"Interface.FoundText", 1}},
    {SelectedChunk, {"Interface.SelectedChunk", 1}},
    {SelectedLine, {"Interface.SelectedLine", 1}},
    {SelectedLoc, {"Interface.SelectedLoc", 1}},
    {SelectedText, {"Interface.SelectedText", 1}},
};

// The selection of a field or button that is named: the object, and the result.
constexpr FieldTextRecord kSelectionOfRecords[] = {
    {SelectedChunk, {"Interface.SelectedChunkOf", 2}},
    {SelectedLine, {"Interface.SelectedLineOf", 2}},
    {SelectedLoc, {"Interface.SelectedLocOf", 2}},
    {SelectedText, {"Interface.SelectedTextOf", 2}},
};

// Looks a record up while compiling. The returned reference points into one of the constexpr
// tables, which have static storage, so it stays valid at run time. recordOf(SelectedText) gives
// "Interface.SelectedText" with 1 parameter; with kSelectionOfRecords it gives
// "Interface.SelectedTextOf" with 2.
consteval const VxExecMethodInfo& recordOf(VxFunctionId id,
                                           std::span<const FieldTextRecord> records = kFieldTextRecords)
{
    for (const FieldTextRecord& row : records)
        if (row.id == id)
            return row.record;
    // Reaching a throw in a consteval function is a compile error, so an id without a row stops
    // the build and cannot fail at run time.
    throw "a field text function without a record";
}

// Builds the whole row from the id, so the evaluator, the id and the record cannot get out of
// step.
template<VxFunctionId Id>
constexpr VxFunctionRow fieldText()
{
    return function<evalFieldText<Id>>(Id).describedBy(recordOf(Id));
}

// "the selectedText" is that of the field with the focus; "the selectedText of X" that of the field or button named.
template<VxFunctionId Id>
class VxSelectionFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The false lets the object be left out; m_object is then null, and eval and compile turn
        // to the focused field.
        return getObjectParam(reader, afterThe, false, m_object) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    // Without an object the query goes through the context, which knows the focus. With one, the
    // chunk is resolved first and the query runs on that object alone. Either failure returns
    // before the result is set.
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

    // The two forms have different records, because the one with an object takes an extra
    // parameter. Both lookups happen at compile time, so an id used with this class needs a row in
    // kFieldTextRecords and in kSelectionOfRecords.
    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        if (m_object)
            return compileWithMethod(factory, recordOf(Id, kSelectionOfRecords), {m_object});
        return compileWithMethod(factory, recordOf(Id), {});
    }

private:
    std::unique_ptr<VxChunk> m_object;
};

// The click, mouse and found functions take no operand and share one evaluator template. The four
// selection functions need a class because they may name an object.
constexpr VxFunctionRow kFunctionRows[] = {
    fieldText<ClickChar>(),
    fieldText<ClickCharChunk>(),
    fieldText<ClickChunk>(),
    fieldText<ClickLine>(),
    fieldText<ClickText>(),
    fieldText<MouseChar>(),
    fieldText<MouseCharChunk>(),
    fieldText<MouseChunk>(),
    fieldText<MouseLine>(),
    fieldText<MouseText>(),
    fieldText<FoundChunk>(),
    fieldText<FoundLine>(),
    fieldText<FoundLoc>(),
    fieldText<FoundText>(),
    functionClass<VxSelectionFunction<SelectedChunk>>(SelectedChunk),
    functionClass<VxSelectionFunction<SelectedLine>>(SelectedLine),
    functionClass<VxSelectionFunction<SelectedLoc>>(SelectedLoc),
    functionClass<VxSelectionFunction<SelectedText>>(SelectedText),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Field, kFunctionRows);
