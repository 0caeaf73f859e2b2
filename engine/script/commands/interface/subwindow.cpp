// toplevel, modeless, palette, modal, sheet, drawer, pulldown, popup and option:
//
//     MODE { STACK | BUTTON | widget KIND } [at PLACE] [in { this | stack PARENT }] [aligned [to] SIDE] [with
//     PROPERTIES]

#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/interface/clauses.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError Subwindow{407};
}

namespace {

struct DrawerSide {
    const char* word;
    VxPlacement asPosition;
    VxPlacement asAlignment;
};

// The positions are the numbers 5 to 8 of the platform's drawer edges, which share the type of the placements.
constexpr DrawerSide kDrawerSides[] = {
    {"right", VxPlacement::RightOf, VxPlacement::RightOf},
    {"left", VxPlacement::Above, VxPlacement::LeftOf},
    {"top", VxPlacement::AlignTop, VxPlacement::Above},
    {"bottom", VxPlacement::Middle, VxPlacement::Below},
};

DrawerSide findDrawerSide(VxStringRef word)
{
    for (const DrawerSide& side : kDrawerSides) {
        if (VxStringIsEqualToCString(word, side.word, VxStringOptions::Caseless))
            return side;
    }
    return {"", VxPlacement::None, VxPlacement::Center};
}

class VxSubwindow final : public VxStatement {
public:
    // Made only for the commands that name a mode.
    explicit VxSubwindow(VxStatementId id) : m_mode(VxStackModeOfCommand(id).value()) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        const auto require = [&](VxExpressionPtr& operand) {
            return reader.requireExpression(operand, VxParseErrors::Subwindow);
        };
        if (reader.accept(VxChunkType::Widget) ? !require(m_widgetKind)
                                               : !VxRequireChunk(reader, m_target, VxParseErrors::Subwindow))
            return VxParseStatus::Error;
        if ((reader.accept(VxPreposition::At) && !require(m_at)) ||
            (reader.accept(VxPreposition::In) && !parseParent(reader)))
            return VxParseStatus::Error;
        if (reader.accept(VxPreposition::Aligned)) {
            reader.accept(VxPreposition::To);
            if (!require(m_alignment))
                return VxParseStatus::Error;
        }
        if (!reader.accept(VxRepeatWord::With))
            return VxParseStatus::Normal;
        reader.accept(VxPropertyId::Properties);
        return VxParsedIf(require(m_properties));
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_widgetKind)
            return popUpWidget(context);
        context.setTheResultToEmpty();
        const VxObjectHandle target = findTarget(context);
        if (!target)
            return;
        if (!target->isStack() && m_mode != VxStackMode::Popup)
            return context.throwError(VxExecErrors::SubwindowCannotPopUp);

        if (VxStackModeIsMenu(m_mode))
            popUp(context, target);
        else if (m_mode == VxStackMode::Sheet || m_mode == VxStackMode::Drawer)
            openOnParent(context, target);
        else
            VxInterfaceExecOpenStack(context, *target->getStack(), m_mode);
    }

    // Whether the target is a stack or a button shows only when it runs; a menu mode describes it as a stack.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand mode = VxSyntaxUint(m_mode);
        const VxSyntaxOperand parent = VxSyntaxListOf({VxSyntaxOperand(m_parent), VxSyntaxBool(m_inThis)});
        if (m_widgetKind)
            compileCall<&VxInterfaceExecPopupWidget>(factory, {m_widgetKind, m_at, m_properties});
        else if (VxStackModeIsMenu(m_mode))
            compileCall<&VxInterfaceExecPopupStack>(factory, {m_target, m_at, mode});
        else if (m_mode == VxStackMode::Sheet)
            compileCall<&VxInterfaceExecSheetStack>(factory, {m_target, parent});
        else if (m_mode == VxStackMode::Drawer)
            compileCall<&VxInterfaceExecDrawerStack>(factory, {m_target, parent, m_at, m_alignment});
        else
            compileCall<&VxInterfaceExecOpenStack>(factory, {m_target, mode});
    }

private:
    static constexpr VxExecError kOperand = VxExecErrors::SubwindowOperand;

    bool parseParent(VxScriptReader& reader)
    {
        m_inThis = reader.accept(VxChunkType::This);
        if (m_inThis) {
            reader.accept(VxChunkType::Stack);
            return true;
        }
        if (!reader.require(VxChunkType::Stack, VxParseErrors::Subwindow))
            return false;
        reader.accept(VxTokenType::Of);
        reader.accept(VxChunkType::Stack);
        return reader.requireExpression(m_parent, VxParseErrors::Subwindow);
    }

    // A stack or a button.
    VxObject* findTarget(VxExecutionContext& context) const
    {
        {
            const VxErrorLock quiet;
            VxObject* object = m_target->resolveObject(context).object;
            context.ignoreError();
            if (object && object->getOwner() && (object->isStack() || object->getType() == VxObjectType::Button))
                return object;
        }
        VxOwnedName name;
        return context.evalExprAsName(*m_target, kOperand, name) ? VxInterfaceFindStackToOpen(context, name) : nullptr;
    }

    void popUpWidget(VxExecutionContext& context) const
    {
        VxOwnedName kind;
        std::optional<VxPoint> at;
        VxOwnedArray properties;
        if (context.evalExprAsName(*m_widgetKind, kOperand, kind) &&
            VxEvalOptionalPoint(context, m_at.get(), kOperand, at) &&
            context.evalOptionalExprAsArray(m_properties.get(), kVxEmptyArray, kOperand, properties))
            VxInterfaceExecPopupWidget(context, kind, at, properties);
    }

    void popUp(VxExecutionContext& context, const VxObjectHandle& target) const
    {
        std::optional<VxPoint> at;
        if (!VxEvalOptionalPoint(context, m_at.get(), kOperand, at) || !target)
            return;
        if (target->isStack())
            VxInterfaceExecPopupStack(context, *target->getStack(), at, m_mode);
        else
            VxInterfaceExecPopupButton(context, *target.get(), at);
    }

    void openOnParent(VxExecutionContext& context, const VxObjectHandle& target) const
    {
        VxOwnedName parent;
        if (!context.evalOptionalExprAsName(m_parent.get(), nullptr, kOperand, parent) || !target)
            return;
        if (m_mode == VxStackMode::Sheet)
            return VxInterfaceExecSheetStack(context, *target->getStack(), {parent, m_inThis});
        VxOwnedString position, alignment;
        if (evalDrawerSides(context, position, alignment) && target)
            VxInterfaceExecDrawerStack(context, *target->getStack(), {parent, m_inThis},
                                       findDrawerSide(position).asPosition, findDrawerSide(alignment).asAlignment);
    }

    // Without "aligned", the alignment may follow the position after a comma.
    bool evalDrawerSides(VxExecutionContext& context, VxOwnedString& position, VxOwnedString& alignment) const
    {
        alignment = VxRetained(kVxEmptyString);
        if (!context.evalOptionalExprAsString(m_at.get(), kVxEmptyString, kOperand, position))
            return false;
        if (m_at && m_alignment)
            return context.evalExprAsString(*m_alignment, kOperand, alignment);
        if (std::vector<VxOwnedString> parts; VxStringsSplitAtChar(position, ',', parts) && parts.size() > 1) {
            position = parts[0];
            alignment = parts[1];
        }
        return true;
    }

    const VxStackMode m_mode;
    VxChunkPtr m_target;
    VxExpressionPtr m_widgetKind;
    VxExpressionPtr m_at;
    VxExpressionPtr m_parent;
    VxExpressionPtr m_alignment;
    VxExpressionPtr m_properties;
    bool m_inThis = false;
};

template<VxStatementId id>
constexpr VxCommandRow kRow = command<VxSubwindow, id>(id);

using enum VxStatementId;

const VxCommandTable kCommands{
    kRow<Toplevel>, kRow<Modeless>, kRow<Palette>, kRow<Modal>,  kRow<Sheet>,
    kRow<Drawer>,   kRow<Pulldown>, kRow<Popup>,   kRow<Option>,
};

} // namespace
