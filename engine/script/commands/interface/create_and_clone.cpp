// create [invisible] TYPE [NAME] [as KIND] [{ in | with } CONTAINER]
// create { script only stack [NAME] | folder PATH | alias PATH to [file | folder] TARGET }
// clone [invisible] OBJECT [as NAME]

#include "engine/exec/files/file_system.h"
#include "engine/exec/interface/editing/creation.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/script/commands/shared_errors.h"

namespace VxParseErrors {
constexpr VxParseError CloneObject{48};
constexpr VxParseError CloneName{49};
constexpr VxParseError CreateAliasTarget{66};
constexpr VxParseError CreateBadType{67};
constexpr VxParseError CreateAliasWithoutTo{68};
constexpr VxParseError CreateWithoutPath{69};
constexpr VxParseError CreateUnknownWord{70};
constexpr VxParseError CreateNothing{71};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError CloneName{103};
constexpr VxExecError CloneNoObject{106};
constexpr VxExecError CreateOperand{132};
constexpr VxExecError CreateAliasPath{133};
} // namespace VxExecErrors

namespace {

bool canBeCreated(VxChunkType type)
{
    using enum VxChunkType;
    for (const VxChunkType other : {AudioClip, VideoClip, Marked, Control, Magnifier, ColorPalette}) {
        if (type == other)
            return false;
    }
    return VxChunkTypeIsObject(type);
}

class VxCreate final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_invisible = reader.accept(VxPropertyId::Invisible);
        if (const VxParseError error = parseKind(reader); error != VxParseError::None)
            return reader.fail(error);
        // "with" would be read as a name.
        if (m_type != VxObjectType::Stack || !reader.comesNext(VxRepeatWord::With))
            m_name = VxAcceptExpression(reader);
        if (m_form == Form::Folder || m_form == Form::Alias)
            return parsePaths(reader);

        if (m_type == VxObjectType::Widget && !(reader.require(VxPreposition::As, VxParseErrors::CreateBadType) &&
                                                reader.requireExpression(m_widgetKind, VxParseErrors::CreateBadType)))
            return VxParseStatus::Error;
        if (!reader.accept(VxPreposition::In) && !(m_type == VxObjectType::Stack && reader.accept(VxRepeatWord::With)))
            return VxParseStatus::Normal;
        if (m_form == Form::ScriptOnlyStack)
            return reader.fail(VxParseErrors::CreateBadType);
        return VxParsedIf(VxRequireChunk(reader, m_container, VxParseErrors::ObjectContainer));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString name, target;
        const VxExecError badName = m_form == Form::Alias ? VxExecErrors::CreateAliasPath : VxExecErrors::CreateOperand;
        if (!context.evalOptionalExprAsString(m_name.get(), nullptr, badName, name) ||
            !context.evalOptionalExprAsString(m_aliasTarget.get(), nullptr, VxExecErrors::CreateOperand, target))
            return;
        switch (m_form) {
        case Form::Folder: return VxFilesExecCreateFolder(context, name);
        case Form::Alias: return VxFilesExecCreateAlias(context, target, name);
        case Form::ScriptOnlyStack: return VxInterfaceExecCreateScriptOnlyStack(context, name);
        case Form::Object: return createObject(context, name);
        }
    }

    // Whether a stack goes into a group shows only when it runs; it is described as a new stack.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand invisible = VxSyntaxBool(m_invisible);
        if (m_form == Form::Folder)
            compileCall<&VxFilesExecCreateFolder>(factory, {m_name});
        else if (m_form == Form::Alias)
            compileCall<&VxFilesExecCreateAlias>(factory, {m_aliasTarget, m_name});
        else if (m_form == Form::ScriptOnlyStack)
            compileCall<&VxInterfaceExecCreateScriptOnlyStack>(factory, {m_name});
        else if (m_type == VxObjectType::Card)
            compileCall<&VxInterfaceExecCreateCard>(factory, {m_name});
        else if (m_type == VxObjectType::Widget)
            compileCall<&VxInterfaceExecCreateWidget>(factory, {m_name, m_widgetKind, m_container, invisible});
        else if (m_type != VxObjectType::Stack)
            compileCall<&VxInterfaceExecCreateControl>(factory, {m_name, VxSyntaxUint(m_type), m_container, invisible});
        else
            compileCall<&VxInterfaceExecCreateStack>(factory, {m_container, m_name, invisible});
    }

private:
    enum class Form : uint8_t { Object, ScriptOnlyStack, Folder, Alias };

    VxParseError parseKind(VxScriptReader& reader)
    {
        if (!reader.nextToken())
            return VxParseErrors::CreateNothing;
        if (reader.lookup(VxKeywordTable::Factor) == nullptr)
            return VxParseErrors::CreateUnknownWord;
        m_type = reader.lookup<VxChunkType>().value_or(VxChunkType::None);
        if (reader.tokenIs(VxPropertyId::DefaultFolder)) {
            m_form = Form::Folder;
        } else if (m_type == VxChunkType::Alias) {
            m_form = Form::Alias;
        } else if (reader.tokenIs(VxPropertyId::Script) && reader.accept(VxOptionWord::Only) &&
                   reader.accept(VxChunkType::Stack)) {
            m_form = Form::ScriptOnlyStack;
            m_type = VxObjectType::Stack;
        } else if (!canBeCreated(m_type)) {
            return VxParseErrors::CreateBadType;
        }
        return VxParseError::None;
    }

    VxParseStatus parsePaths(VxScriptReader& reader)
    {
        if (!m_name)
            return reader.fail(VxParseErrors::CreateWithoutPath);
        if (m_form == Form::Folder)
            return VxParseStatus::Normal;
        if (!reader.require(VxPreposition::To, VxParseErrors::CreateAliasWithoutTo))
            return VxParseStatus::Error;
        if (!reader.accept(VxThereWord::File))
            reader.accept(VxThereWord::Folder);
        return VxParsedIf(reader.requireExpression(m_aliasTarget, VxParseErrors::CreateAliasTarget));
    }

    // A group or, for a new stack, a stack. A template holds nothing.
    bool resolveContainer(VxExecutionContext& context, VxObjectPart& container) const
    {
        if (m_container->getObject(context, container) && container.object->getOwner() &&
            (container.object->isGroup() || (container.object->isStack() && m_type == VxObjectType::Stack)))
            return true;
        context.throwError(VxExecErrors::CreateBadContainer);
        return false;
    }

    void createObject(VxExecutionContext& context, VxStringRef name) const
    {
        if (m_type == VxObjectType::Card)
            return VxInterfaceExecCreateCard(context, name);
        VxOwnedName kind;
        VxObjectPart container;
        if (!context.evalOptionalExprAsName(m_widgetKind.get(), nullptr, VxExecErrors::CreateOperand, kind) ||
            (m_container && !resolveContainer(context, container)))
            return;

        VxGroup* group = VxAsGroup(container.object);
        if (m_type == VxObjectType::Widget)
            VxInterfaceExecCreateWidget(context, name, kind, group, m_invisible);
        else if (m_type != VxObjectType::Stack)
            VxInterfaceExecCreateControl(context, name, m_type, group, m_invisible);
        else if (group)
            VxInterfaceExecCreateStackWithGroup(context, *group, name, m_invisible);
        else
            VxInterfaceExecCreateStack(context, static_cast<VxStack*>(container.object), name, m_invisible);
    }

    Form m_form = Form::Object;
    VxObjectType m_type = VxObjectType::None;
    VxExpressionPtr m_name;
    VxExpressionPtr m_aliasTarget;
    VxExpressionPtr m_widgetKind;
    VxChunkPtr m_container;
    bool m_invisible = false;
};

class VxClone final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_invisible = reader.accept(VxPropertyId::Invisible);
        return VxParsedIf(
            VxRequireChunk(reader, m_object, VxParseErrors::CloneObject) &&
            (!reader.accept(VxPreposition::As) || reader.requireExpression(m_name, VxParseErrors::CloneName)));
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart resolved;
        if (!VxResolveAs(context, *m_object, {}, VxExecErrors::CloneNoObject, resolved))
            return;
        const VxObjectHandle object = resolved.object;
        VxOwnedString name;
        if (!context.evalOptionalExprAsString(m_name.get(), nullptr, VxExecErrors::CloneName, name))
            return;
        if (object)
            VxInterfaceExecClone(context, *object.get(), name, m_invisible);
        else
            context.throwError(VxExecErrors::CloneNoObject);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecClone>(factory, {m_object, m_name, VxSyntaxBool(m_invisible)});
    }

private:
    VxChunkPtr m_object;
    VxExpressionPtr m_name;
    bool m_invisible = false;
};

const VxCommandTable kCommands{
    command<VxCreate>(VxStatementId::Create),
    command<VxClone>(VxStatementId::Clone),
};

} // namespace
