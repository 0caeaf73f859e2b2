// visual [effect] NAME {direction | speed | image | effect word} [with [sound SOUND] {[and] KEY [id] VALUE}]
//
// The name may be a variable that holds the effect words, so each run reads its text again as an effect of its own.

#include "engine/core/error_list.h"
#include "engine/exec/context.h"
#include "engine/exec/method_infos.h"
#include "engine/media/visual_effects.h"
#include "engine/script/commands/command.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/script/expression.h"
#include "foundation/string.h"

#include <utility>
#include <vector>

namespace VxParseErrors {
constexpr VxParseError VisualDirection{444};
constexpr VxParseError VisualWord{448};
constexpr VxParseError VisualArgument{471};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError VisualValue{623};
} // namespace VxExecErrors

namespace {

using namespace VxVisualEffectCode;

struct VxVisualEffectArgumentNode {
    VxOwnedString key;
    bool isId = false;
    VxExpressionPtr value;
};

class VxVisualEffectCommand final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxVisualWord::Effect);
        if (!reader.nextToken())
            return reader.fail(VxParseErrors::VisualWord);
        if (const std::optional<VxVisualWord> word = reader.lookup<VxVisualWord>();
            word && word != VxVisualWord::Effect)
            m_kind = static_cast<uint16_t>(*word);
        reader.backup();
        if (!reader.requireExpression(m_name, VxParseErrors::VisualWord))
            return VxParseStatus::Error;
        return parseWords(reader);
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString name;
        VxOwnedString sound;
        if (!context.evalExprAsString(*m_name, VxExecErrors::VisualValue, name) ||
            (m_sound && !context.evalExprAsString(*m_sound, VxExecErrors::VisualValue, sound)))
            return;

        // The text is read into a copy for this run only, so nothing of it stays for the next run.
        VxVisualEffectCommand run;
        run.m_kind = m_kind;
        run.m_image = m_image;
        run.m_direction = None;
        run.m_speed = Normal;
        {
            const VxErrorLock lock;
            VxScriptReader reader = VxScriptReader::createForContext(context, name);
            if (run.parse(reader) != VxParseStatus::Normal)
                run.m_arguments.clear();
        }
        if (run.m_direction == None)
            run.m_direction = m_direction;
        if (run.m_speed == Normal)
            run.m_speed = m_speed;
        if (!m_sound && run.m_sound && !context.evalExprAsString(*run.m_sound, VxExecErrors::VisualValue, sound))
            return;

        VxVisualEffect effect;
        effect.name = std::move(name);
        effect.sound = std::move(sound);
        effect.type = run.m_kind;
        effect.direction = run.m_direction;
        effect.speed = run.m_speed;
        effect.image = run.m_image;
        const std::vector<VxVisualEffectArgumentNode>& arguments =
            run.m_arguments.empty() ? m_arguments : run.m_arguments;
        for (const VxVisualEffectArgumentNode& argument : arguments) {
            VxOwnedString value;
            if (!context.evalExprAsString(*argument.value, VxExecErrors::VisualValue, value))
                return;
            if (argument.isId) {
                VxOwnedString withId;
                if (!VxStringFormat(withId.out(), "id %@", value.get()))
                    return context.throwError(VxExecErrors::VisualValue);
                value = std::move(withId);
            }
            effect.arguments.push_back({argument.key, std::move(value)});
        }
        VxInterfaceQueueVisualEffect(std::move(effect));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        factory.beginStatement(line(), column());
        factory.exec(VxExecMethods::InterfaceQueueVisualEffect, {compileEffect(factory)});
        factory.endStatement();
    }

    // The effect as one value, for this statement and for the commands that take one in their "with effect" clause.
    VxSyntaxRegister compileEffect(VxSyntaxFactory& factory) const
    {
        const VxSyntaxRegister name = m_name->compile(factory);
        const VxSyntaxRegister sound = m_sound ? m_sound->compile(factory) : factory.pushNil();
        std::vector<VxSyntaxRegister> arguments;
        for (const VxVisualEffectArgumentNode& argument : m_arguments) {
            factory.beginExpression(line(), column());
            const VxSyntaxRegister value = argument.value->compile(factory);
            const VxSyntaxRegister key = factory.pushValue(argument.key);
            const VxSyntaxRegister isId = factory.pushBool(argument.isId);
            arguments.push_back(factory.eval(VxExecMethods::InterfaceVisualEffectArgument, {value, key, isId}));
            factory.endExpression();
        }
        const VxSyntaxRegister list = factory.pushList(arguments);
        const VxSyntaxRegister fields[] = {factory.pushInt(m_kind), factory.pushInt(m_direction),
                                           factory.pushInt(m_speed), factory.pushInt(m_image)};
        return factory.eval(VxExecMethods::InterfaceVisualEffect,
                            {name, sound, list, fields[0], fields[1], fields[2], fields[3]});
    }

private:
    VxParseStatus parseWords(VxScriptReader& reader)
    {
        for (;;) {
            if (!reader.nextToken())
                return VxParseStatus::Normal;
            if (reader.tokenKind() != VxTokenKind::Word && reader.tokenKind() != VxTokenKind::Quoted) {
                reader.backup();
                return VxParseStatus::Normal;
            }
            const std::optional<VxVisualWord> word = reader.lookup<VxVisualWord>();
            if (!word)
                return reader.fail(VxParseErrors::VisualWord);
            const auto code = static_cast<uint16_t>(*word);
            if (code >= Close && code <= Top) {
                if (m_direction != None)
                    return reader.fail(VxParseErrors::VisualDirection);
                m_direction = code;
            } else if (code == Very || (code >= Slow && code <= Fast)) {
                if (m_speed == Very)
                    m_speed = code == Fast ? VeryFast : VerySlow;
                else
                    m_speed = code;
            } else if (code >= Black && code <= White) {
                m_image = code;
            } else if (*word == VxVisualWord::With) {
                return parseWith(reader);
            }
        }
    }

    VxParseStatus parseWith(VxScriptReader& reader)
    {
        if (reader.accept(VxVisualWord::Sound)) {
            if (!reader.requireExpression(m_sound, VxParseErrors::VisualWord, VxExpressionForm::Factor))
                return VxParseStatus::Error;
            if (!reader.accept(VxOperatorId::And))
                return VxParseStatus::Normal;
        }
        for (;;) {
            VxVisualEffectArgumentNode argument;
            if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::Word)
                return reader.fail(VxParseErrors::VisualArgument);
            argument.key = VxRetained(reader.getToken());
            argument.isId = reader.acceptWord("id");
            if (reader.parseExpression(argument.value, VxExpressionForm::Factor) != VxParseStatus::Normal)
                return reader.fail(VxParseErrors::VisualArgument);
            m_arguments.push_back(std::move(argument));
            if (!reader.accept(VxOperatorId::And))
                return VxParseStatus::Normal;
        }
    }

    VxExpressionPtr m_name;
    VxExpressionPtr m_sound;
    std::vector<VxVisualEffectArgumentNode> m_arguments;
    uint16_t m_kind = None;
    uint16_t m_direction = None;
    uint16_t m_speed = Normal;
    uint16_t m_image = Card;
};

const VxCommandTable kCommands{
    command<VxVisualEffectCommand>(VxStatementId::Visual),
};

} // namespace

// Only VxParseEffectClause makes the effects of other commands, and it makes them of this class.
VxSyntaxOperand VxEffectOperand(const VxStatementPtr& effect)
{
    return {effect.get(), [](const void* node, VxSyntaxFactory& factory) {
                return static_cast<const VxVisualEffectCommand*>(static_cast<const VxStatement*>(node))
                    ->compileEffect(factory);
            }};
}
