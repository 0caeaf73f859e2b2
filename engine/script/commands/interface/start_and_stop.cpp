// { start | stop } using { STACK | NAME | font file PATH [globally] }, and library STACK.
// start { editing GROUP | PLAYER }, and stop { editing [GROUP] | moving OBJECT | playing OBJECT | PLAYER | recording }.

#include "engine/exec/engine/libraries.h"
#include "engine/exec/interface/editing/grouping.h"
#include "engine/exec/interface/simulated_input.h"
#include "engine/exec/multimedia.h"
#include "engine/exec/text/font_operations.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError StartOperand{388};
constexpr VxParseError StartBadWord{389};
constexpr VxParseError StartNothing{390};
constexpr VxParseError StopObject{401};
constexpr VxParseError StopBadWord{402};
constexpr VxParseError StopNothing{403};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError StartBadObject{570};
constexpr VxExecError StopNoObject{575};
constexpr VxExecError StopEditingNeedsGroup{576};
constexpr VxExecError FontFilePath{798};
} // namespace VxExecErrors

namespace {

// What is started or stopped.
class VxActivityStatement : public VxStatement {
protected:
    // "player" and "me" are also the first word of the object.
    bool parseActivity(VxScriptReader& reader, VxParseError nothing, VxParseError badWord)
    {
        const bool hasWord = reader.nextToken();
        m_activity = hasWord ? reader.lookup<VxStartWord>() : std::nullopt;
        if (!m_activity)
            reader.fail(hasWord ? badWord : nothing);
        if (m_activity == VxStartWord::Player)
            reader.backup();
        return m_activity.has_value();
    }

    bool parseUsed(VxScriptReader& reader)
    {
        if (reader.comesNext(VxChunkType::Stack) || reader.comesNext(VxChunkType::This))
            return VxRequireChunk(reader, m_object, VxParseErrors::StartOperand);
        if (!reader.accept(VxOptionWord::Font))
            return reader.requireExpression(m_stackName, VxParseErrors::StartOperand);
        return reader.require(VxOptionWord::File, VxParseErrors::StartOperand) &&
               reader.requireExpression(m_fontFile, VxParseErrors::StartOperand);
    }

    std::optional<VxStartWord> m_activity;
    VxChunkPtr m_object;
    VxExpressionPtr m_stackName;
    VxExpressionPtr m_fontFile;
};

class VxStart final : public VxActivityStatement {
public:
    VxStart() = default;
    explicit VxStart(VxStartWord activity) { m_activity = activity; }

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!m_activity && !parseActivity(reader, VxParseErrors::StartNothing, VxParseErrors::StartBadWord))
            return VxParseStatus::Error;
        if (m_activity == VxStartWord::Session)
            return VxParseStatus::Normal;
        if (m_activity != VxStartWord::Library)
            return VxParsedIf(VxRequireChunk(reader, m_object, VxParseErrors::StartOperand));
        if (!parseUsed(reader))
            return VxParseStatus::Error;
        m_globally = m_fontFile && reader.accept(VxOptionWord::Globally);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString text;
        VxObjectPart target;
        if (m_activity == VxStartWord::Session) {
            context.throwError(VxExecErrors::SessionOutsideServer);
        } else if (m_fontFile) {
            if (context.ensureDiskAccessIsAllowed() &&
                context.evalExprAsString(*m_fontFile, VxExecErrors::FontFilePath, text))
                VxTextExecStartUsingFont(context, text, m_globally);
        } else if (m_stackName) {
            if (context.evalExprAsString(*m_stackName, VxExecErrors::LibraryNotFound, text))
                VxEngineExecStartUsingStackByName(context, text);
        } else if (VxResolveAs(context, *m_object, {}, VxExecErrors::LibraryNotFound, target)) {
            start(context, *target.object);
        }
    }

    // Whether the object is a player or a group shows only when it runs: "start player" is described as a player.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_activity == VxStartWord::Session)
            VxStatement::compile(factory); // Only a server has sessions.
        else if (m_fontFile)
            compileCall<&VxTextExecStartUsingFont>(factory, {m_fontFile, VxSyntaxBool(m_globally)});
        else if (m_stackName)
            compileCall<&VxEngineExecStartUsingStackByName>(factory, {m_stackName});
        else if (m_activity == VxStartWord::Library)
            compileCall<&VxEngineExecStartUsingStack>(factory, {m_object});
        else if (m_activity == VxStartWord::Player || m_activity == VxStartWord::Playing)
            compileCall<&VxMultimediaExecStartPlayer>(factory, {m_object});
        else
            compileCall<&VxInterfaceExecStartEditingGroup>(factory, {m_object});
    }

private:
    void start(VxExecutionContext& context, VxObject& object) const
    {
        if (m_activity == VxStartWord::Library && object.isStack())
            VxEngineExecStartUsingStack(context, static_cast<VxStack&>(object));
        else if (m_activity == VxStartWord::Library)
            context.throwError(VxExecErrors::LibraryNotFound);
        else if (object.getType() == VxObjectType::Player)
            VxMultimediaExecStartPlayer(context, object);
        else if (VxGroup* group = VxAsGroup(&object))
            VxInterfaceExecStartEditingGroup(context, *group);
        else
            context.throwError(VxExecErrors::StartBadObject);
    }

    bool m_globally = false;
};

class VxStop final : public VxActivityStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!parseActivity(reader, VxParseErrors::StopNothing, VxParseErrors::StopBadWord))
            return VxParseStatus::Error;
        if (m_activity == VxStartWord::Recording || m_activity == VxStartWord::Session)
            return VxParseStatus::Normal;
        if (m_activity == VxStartWord::Library)
            return VxParsedIf(parseUsed(reader));
        if (!VxAtEndOfStatement(reader))
            m_object = VxAcceptChunk(reader);
        return m_object || m_activity == VxStartWord::Editing ? VxParseStatus::Normal
                                                              : reader.fail(VxParseErrors::StopObject);
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart target;
        if (m_object && !VxResolveAs(context, *m_object, {}, VxExecErrors::StopNoObject, target))
            return;
        switch (m_activity.value()) { // Parsing has named it.
        case VxStartWord::Library: return stopUsing(context, target.object);
        case VxStartWord::Editing: return stopEditing(context, target.object);
        case VxStartWord::Moving: return VxInterfaceExecStopMovingObject(context, *target.object);
        case VxStartWord::Player:
        case VxStartWord::Playing: return VxMultimediaExecStopPlayingObject(context, *target.object);
        case VxStartWord::Recording: return VxMultimediaExecStopRecording(context);
        case VxStartWord::Session: return context.throwError(VxExecErrors::SessionOutsideServer);
        case VxStartWord::Drag: return;
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        switch (m_activity.value()) {
        case VxStartWord::Library: return compileStopUsing(factory);
        case VxStartWord::Editing:
            if (!m_object)
                return compileCall<&VxInterfaceExecStopEditingDefaultStack>(factory, {});
            return compileCall<&VxInterfaceExecStopEditingGroup>(factory, {m_object});
        case VxStartWord::Moving: return compileCall<&VxInterfaceExecStopMovingObject>(factory, {m_object});
        case VxStartWord::Player:
        case VxStartWord::Playing: return compileCall<&VxMultimediaExecStopPlayingObject>(factory, {m_object});
        case VxStartWord::Recording: return compileCall<&VxMultimediaExecStopRecording>(factory, {});
        case VxStartWord::Session:
        case VxStartWord::Drag: return VxStatement::compile(factory);
        }
    }

private:
    void stopUsing(VxExecutionContext& context, VxObject* object) const
    {
        VxOwnedString text;
        if (m_fontFile) {
            if (context.evalExprAsString(*m_fontFile, VxExecErrors::FontFilePath, text))
                VxTextExecStopUsingFont(context, text);
        } else if (m_stackName) {
            if (context.evalExprAsString(*m_stackName, VxExecErrors::StopNoObject, text))
                VxEngineExecStopUsingStackByName(context, text);
        } else if (object->isStack()) {
            VxEngineExecStopUsingStack(context, static_cast<VxStack&>(*object));
        } else {
            context.throwError(VxExecErrors::StopNoObject);
        }
    }

    void compileStopUsing(VxSyntaxFactory& factory) const
    {
        if (m_fontFile)
            compileCall<&VxTextExecStopUsingFont>(factory, {m_fontFile});
        else if (m_stackName)
            compileCall<&VxEngineExecStopUsingStackByName>(factory, {m_stackName});
        else
            compileCall<&VxEngineExecStopUsingStack>(factory, {m_object});
    }

    static void stopEditing(VxExecutionContext& context, VxObject* object)
    {
        if (object == nullptr)
            VxInterfaceExecStopEditingDefaultStack(context);
        else if (VxGroup* group = VxAsGroup(object))
            VxInterfaceExecStopEditingGroup(context, *group);
        else
            context.throwError(VxExecErrors::StopEditingNeedsGroup);
    }
};

const VxCommandTable kCommands{
    command<VxStart>(VxStatementId::Start),
    command<VxStart, VxStartWord::Library>(VxStatementId::Library),
    command<VxStop>(VxStatementId::Stop),
};

} // namespace
