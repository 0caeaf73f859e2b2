#include "engine/script/commands/interface/clauses.h"

#include "engine/objects/object.h"

#include <utility>

bool VxAtEndOfStatement(const VxScriptReader& reader)
{
    return reader.atEndOfLine() || reader.comesNext(VxControlWord::Else);
}

VxExpressionPtr VxAcceptExpression(VxScriptReader& reader)
{
    VxExpressionPtr expression;
    if (VxAtEndOfStatement(reader) ||
        !reader.tentative([&] { return reader.parseExpression(expression) == VxParseStatus::Normal && expression; }))
        return nullptr;
    return expression;
}

bool VxParseEffectClause(VxScriptReader& reader, VxStatementPtr& effect, VxParseError code)
{
    if (!reader.accept(VxRepeatWord::With))
        return true;
    reader.accept(VxStatementId::Visual);
    effect = VxSyntaxCreateStatement(VxStatementId::Visual);
    if (effect->parse(reader) == VxParseStatus::Normal)
        return true;
    reader.fail(code);
    return false;
}

std::optional<VxStackMode> VxStackModeOfCommand(VxStatementId command)
{
    using enum VxStatementId;
    constexpr std::pair<VxStatementId, VxStackMode> kModes[] = {
        {Toplevel, VxStackMode::TopLevel}, {Modeless, VxStackMode::Modeless}, {Palette, VxStackMode::Palette},
        {Modal, VxStackMode::Modal},       {Sheet, VxStackMode::Sheet},       {Pulldown, VxStackMode::Pulldown},
        {Popup, VxStackMode::Popup},       {Option, VxStackMode::Option},     {Drawer, VxStackMode::Drawer},
    };
    for (const auto& [word, mode] : kModes)
        if (word == command)
            return mode;
    return std::nullopt;
}

bool VxResolveAll(VxExecutionContext& context, const VxChunkList& targets, VxExecError code, VxHeldObjects& objects)
{
    for (const VxChunkPtr& target : targets) {
        VxObjectPart object;
        if (!target->getObject(context, object)) {
            if (code != VxExecError::None)
                context.throwError(code);
            return false;
        }
        objects.emplace_back(object);
    }
    return true;
}

VxObject* VxResolveExactly(VxExecutionContext& context, VxChunk& chunk, VxObjectType type, VxExecError missing,
                           VxExecError otherType)
{
    VxObjectPart found;
    if (chunk.getObject(context, found) && found.object->getType() == type)
        return found.object;
    context.throwError(found.object ? otherType : missing);
    return nullptr;
}

bool VxEvalOptionalPoint(VxExecutionContext& context, VxExpression* expression, VxExecError code,
                         std::optional<VxPoint>& point)
{
    return expression == nullptr || context.evalExprAsPoint(*expression, code, point.emplace());
}
