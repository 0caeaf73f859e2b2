// choose [the] { TOOL [TOOL]... | EXPRESSION } [tool]
// reset [the] { cursors | paint | printing | TEMPLATE }
// resolve image [id] IMAGE relative to OBJECT
// domenu ITEM
// edit [the] script of OBJECT [at POSITION]
// compact STACK

#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/interface/tools.h"
#include "engine/exec/legacy/legacy.h"
#include "engine/exec/method_infos.h"
#include "engine/exec/printing.h"
#include "engine/exec/properties/global/paint_properties.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError ChooseTool{32};
constexpr VxParseError NothingToChooseOrReset{33};
constexpr VxParseError CompactStack{53};
constexpr VxParseError DoMenuItem{85};
constexpr VxParseError EditWithoutOf{93};
constexpr VxParseError EditWithoutProperty{94};
constexpr VxParseError EditObject{95};
constexpr VxParseError ResetWord{349};
constexpr VxParseError ResolveImage{534};
constexpr VxParseError ResolveRelativeTo{535};
constexpr VxParseError EditPosition{536};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError ChooseToolName{60};
constexpr VxExecError CompactNoStack{110};
constexpr VxExecError CompactNotStack{111};
constexpr VxExecError DoMenuItem{169};
constexpr VxExecError EditNoObject{179};
constexpr VxExecError EditPosition{799};
constexpr VxExecError ResolveImage{813};
} // namespace VxExecErrors

namespace {

class VxChoose final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::NothingToChooseOrReset);
        // "spray can", "round rect" and "regular polygon" are one tool.
        if (const std::optional<VxTool> tool = reader.acceptAny<VxTool>(); tool && *tool != VxTool::Undefined) {
            m_tool = *tool;
            while (reader.acceptAny<VxTool>()) {
            }
        } else if (!reader.requireExpression(m_name, VxParseErrors::ChooseTool)) {
            return VxParseStatus::Error;
        }
        reader.accept(VxSyntaxWord::Tool);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString name;
        if (context.evalOptionalExprAsString(m_name.get(), kVxEmptyString, VxExecErrors::ChooseToolName, name))
            VxInterfaceExecChooseTool(context, name, m_tool);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecChooseTool>(factory, {m_name, VxSyntaxUint(m_tool)});
    }

private:
    VxExpressionPtr m_name;
    VxTool m_tool = VxTool::Undefined;
};

std::optional<VxObjectType> templateOf(VxResetWord word)
{
    using enum VxResetWord;
    switch (word) {
    case TemplateAudioClip: return VxObjectType::AudioClip;
    case TemplateButton: return VxObjectType::Button;
    case TemplateCard: return VxObjectType::Card;
    case TemplateEps: return VxObjectType::Eps;
    case TemplateField: return VxObjectType::Field;
    case TemplateGraphic: return VxObjectType::Graphic;
    case TemplateGroup: return VxObjectType::Group;
    case TemplateImage: return VxObjectType::Image;
    case TemplatePlayer: return VxObjectType::Player;
    case TemplateScrollbar: return VxObjectType::Scrollbar;
    case TemplateStack: return VxObjectType::Stack;
    case TemplateVideoClip: return VxObjectType::VideoClip;
    case Cursors:
    case Paint:
    case Printing: break;
    }
    return std::nullopt;
}

class VxReset final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::NothingToChooseOrReset);
        const std::optional<VxResetWord> word = reader.acceptAny<VxResetWord>();
        if (!word) {
            reader.nextToken();
            return reader.fail(VxParseErrors::ResetWord);
        }
        m_word = *word;
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        switch (m_word) {
        case VxResetWord::Cursors: return VxInterfaceExecResetCursors(context);
        case VxResetWord::Paint: return VxGraphicsExecResetPaint();
        case VxResetWord::Printing: return VxPrintingExecResetPrinting(context);
        case VxResetWord::TemplateAudioClip:
        case VxResetWord::TemplateButton:
        case VxResetWord::TemplateCard:
        case VxResetWord::TemplateEps:
        case VxResetWord::TemplateField:
        case VxResetWord::TemplateGraphic:
        case VxResetWord::TemplateGroup:
        case VxResetWord::TemplateImage:
        case VxResetWord::TemplatePlayer:
        case VxResetWord::TemplateScrollbar:
        case VxResetWord::TemplateStack:
        case VxResetWord::TemplateVideoClip:
            if (const std::optional<VxObjectType> type = templateOf(m_word))
                VxInterfaceExecResetTemplate(context, *type);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        switch (m_word) {
        case VxResetWord::Cursors: return compileCall<&VxInterfaceExecResetCursors>(factory, {});
        case VxResetWord::Paint: return compileCall<&VxGraphicsExecResetPaint>(factory, {});
        case VxResetWord::Printing: return compileCall<&VxPrintingExecResetPrinting>(factory, {});
        case VxResetWord::TemplateAudioClip:
        case VxResetWord::TemplateButton:
        case VxResetWord::TemplateCard:
        case VxResetWord::TemplateEps:
        case VxResetWord::TemplateField:
        case VxResetWord::TemplateGraphic:
        case VxResetWord::TemplateGroup:
        case VxResetWord::TemplateImage:
        case VxResetWord::TemplatePlayer:
        case VxResetWord::TemplateScrollbar:
        case VxResetWord::TemplateStack:
        case VxResetWord::TemplateVideoClip:
            if (const std::optional<VxObjectType> type = templateOf(m_word))
                return compileCall<&VxInterfaceExecResetTemplate>(factory, {VxSyntaxUint(*type)});
            VxStatement::compile(factory);
        }
    }

private:
    VxResetWord m_word = VxResetWord::Cursors;
};

class VxResolve final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.require(VxChunkType::Image, VxParseErrors::ResolveImage))
            return VxParseStatus::Error;
        m_byId = reader.accept(VxPropertyId::Id);
        if (!reader.requireExpression(m_image, VxParseErrors::ResolveImage) ||
            !reader.require(VxPreposition::Relative, VxParseErrors::ResolveRelativeTo) ||
            !reader.require(VxPreposition::To, VxParseErrors::ResolveRelativeTo))
            return VxParseStatus::Error;
        return VxParsedIf(VxRequireChunk(reader, m_object, VxParseErrors::ResolveRelativeTo));
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart object;
        if (!m_object->getObject(context, object))
            return context.setError();
        if (m_byId) {
            uint32_t id = 0;
            if (context.evalExprAsUInt(*m_image, VxExecErrors::ResolveImage, id))
                VxInterfaceExecResolveImageById(context, *object.object, id);
        } else if (VxOwnedName name; context.evalExprAsName(*m_image, VxExecErrors::ResolveImage, name)) {
            VxInterfaceExecResolveImageByName(context, *object.object, name);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall(factory,
                    m_byId ? VxExecMethod<&VxInterfaceExecResolveImageById>
                           : VxExecMethod<&VxInterfaceExecResolveImageByName>,
                    {m_object, m_image});
    }

private:
    VxExpressionPtr m_image;
    VxChunkPtr m_object;
    bool m_byId = false;
};

class VxDoMenu final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParsedIf(reader.requireExpression(m_item, VxParseErrors::DoMenuItem));
    }

    void exec(VxExecutionContext& context) override
    {
        if (VxOwnedString item; context.evalExprAsString(*m_item, VxExecErrors::DoMenuItem, item))
            VxLegacyExecDoMenu(context, item);
    }

    void compile(VxSyntaxFactory& factory) const override { compileCall<&VxLegacyExecDoMenu>(factory, {m_item}); }

private:
    VxExpressionPtr m_item;
};

class VxEdit final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxSyntaxWord::The);
        if (!reader.require(VxTokenType::Property, VxParseErrors::EditWithoutProperty) ||
            !reader.require(VxTokenType::Of, VxParseErrors::EditWithoutOf) ||
            !VxRequireChunk(reader, m_object, VxParseErrors::EditObject))
            return VxParseStatus::Error;
        if (reader.accept(VxPreposition::At) && !reader.requireExpression(m_position, VxParseErrors::EditPosition))
            return VxParseStatus::Error;
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart object;
        if (!m_object->getObject(context, object))
            return context.throwError(VxExecErrors::EditNoObject);
        VxOwnedString position;
        if (!context.evalOptionalExprAsString(m_position.get(), nullptr, VxExecErrors::EditPosition, position))
            return;
        // The editor hears of it even while messages are locked.
        const VxScopedValue unlocked(Vxlockmessages, false);
        object.object->editScript(position);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall(factory, VxExecMethods::IdeEditScriptOfObject, {m_object, m_position});
    }

private:
    VxChunkPtr m_object;
    VxExpressionPtr m_position;
};

class VxCompact final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // "compact stack" alone is the default stack.
        if (reader.tentative([&] { return reader.accept(VxChunkType::Stack) && VxAtEndOfStatement(reader); }))
            return VxParseStatus::Normal;
        return VxParsedIf(VxRequireChunk(reader, m_stack, VxParseErrors::CompactStack));
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_stack)
            VxLegacyExecCompactStack(context, *Vxdefaultstack);
        else if (VxObject* stack = VxResolveExactly(context, *m_stack, VxObjectType::Stack,
                                                    VxExecErrors::CompactNoStack, VxExecErrors::CompactNotStack))
            VxLegacyExecCompactStack(context, *static_cast<VxStack*>(stack));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxLegacyExecCompactStack>(factory, {m_stack});
    }

private:
    VxChunkPtr m_stack;
};

const VxCommandTable kCommands{
    command<VxChoose>(VxStatementId::Choose),   command<VxReset>(VxStatementId::Reset),
    command<VxResolve>(VxStatementId::Resolve), command<VxDoMenu>(VxStatementId::DoMenu),
    command<VxEdit>(VxStatementId::Edit),       command<VxCompact>(VxStatementId::Compact),
};

} // namespace
