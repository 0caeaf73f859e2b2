// relayer CONTROL [before | after | to { front | back } of] { layer NUMBER | owner | OBJECT }

#include "engine/exec/interface/editing/grouping.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError RelayerControl{519};
constexpr VxParseError RelayerEnd{520};
constexpr VxParseError RelayerTarget{521};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError RelayerNoControl{769};
constexpr VxExecError RelayerLayer{773};
} // namespace VxExecErrors

namespace {

// The destination is held by what is set: m_layer for a layer number, m_target for an object,
// neither for the owner. parse sets at most one of them, so the order of the tests in exec does
// not change the outcome.
class VxRelayer final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!VxRequireChunk(reader, m_control, VxParseErrors::RelayerControl) || !parsePosition(reader))
            return VxParseStatus::Error;
        if (reader.accept(VxPropertyId::Layer))
            return VxParsedIf(reader.requireExpression(m_layer, VxParseErrors::RelayerTarget));
        // `owner` is taken from the reader but stored nowhere; both fields staying null is what
        // marks it.
        return VxParsedIf(reader.accept(VxFunctionId::Owner) ||
                          VxRequireChunk(reader, m_target, VxParseErrors::RelayerTarget));
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart control, target;
        uint32_t layer = 0;
        if (!VxResolveAs(context, *m_control, {}, VxExecErrors::RelayerNoControl, control))
            return;
        // Evaluating the target or the layer can run after the control was resolved, so a handle
        // is taken first and tested again before use. If it has become empty by then, 769 is
        // thrown and nothing is moved.
        const VxObjectHandle held = control.object;
        if ((m_target && !VxResolveAs(context, *m_target, {}, VxExecErrors::RelayerNoTarget, target)) ||
            (m_layer && !context.evalExprAsUInt(*m_layer, VxExecErrors::RelayerLayer, layer)))
            return;

        if (!held)
            context.throwError(VxExecErrors::RelayerNoControl);
        else if (m_target)
            VxInterfaceExecRelayerRelativeToControl(context, m_position, control, target);
        else if (m_layer)
            VxInterfaceExecRelayer(context, m_position, control, layer);
        else
            VxInterfaceExecRelayerRelativeToOwner(context, m_position, control);
    }

private:
    // `before` and no position at all both keep the default, Before; `after` changes it. The `to`
    // forms need `front` or `back` and then `of`, while `before` and `after` take no `of`.
    bool parsePosition(VxScriptReader& reader)
    {
        if (!reader.accept(VxPreposition::To)) {
            if (!reader.accept(VxPreposition::Before) && reader.accept(VxPreposition::After))
                m_position = VxRelayerPosition::After;
            return true;
        }
        // Back is assumed when `front` is missing, and the next statement then requires the word,
        // so any other word gives 520.
        m_position = reader.accept(VxInsertWord::Front) ? VxRelayerPosition::Front : VxRelayerPosition::Back;
        return (m_position == VxRelayerPosition::Front ||
                reader.require(VxInsertWord::Back, VxParseErrors::RelayerEnd)) &&
               reader.require(VxTokenType::Of, VxParseErrors::RelayerTarget);
    }

    VxChunkPtr m_control;
    VxRelayerPosition m_position = VxRelayerPosition::Before;
    VxExpressionPtr m_layer;
    VxChunkPtr m_target;
};

const VxCommandTable kCommands{command<VxRelayer>(VxStatementId::Relayer)};

} // namespace
