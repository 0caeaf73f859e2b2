// get value; set [the] property to value; return value [with [url] content].

#include <cmath>
#include <optional>

#include "engine/exec/context.h"
#include "engine/exec/engine/assignment.h"
#include "engine/exec/method_infos.h"
#include "engine/script/commands/command.h"
#include "engine/script/handler_call.h"
#include "engine/script/literal.h"
#include "engine/script/operators/simple_sum.h"
#include "engine/script/property_expression.h"
#include "engine/script/variable_reference.h"

namespace VxParseErrors {
constexpr VxParseError GetBadValue{147};
constexpr VxParseError ReturnBadValue{351};
constexpr VxParseError SetBadValue{372};
constexpr VxParseError SetBadProperty{373};
constexpr VxParseError SetBadToken{374};
constexpr VxParseError SetNeedsTo{375};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError GetBadValue{223};
constexpr VxExecError SetBadValue{534};
} // namespace VxExecErrors

namespace {

VxParseStatus statusOf(bool parsed)
{
    return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
}

class VxGet final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return statusOf(reader.requireExpression(m_value, VxParseErrors::GetBadValue));
    }

    void exec(VxExecutionContext& context) override
    {
        if (VxExecValue value; context.evalExpr(*m_value, VxExecErrors::GetBadValue, value))
            context.setItToExecValue(std::move(value));
    }

    void compile(VxSyntaxFactory& factory) const override { compileCall(factory, VxExecMethods::EngineGet, {m_value}); }

private:
    VxExpressionPtr m_value;
};

class VxSet final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.skipToken(VxKeywordTable::Factor, VxTokenType::The) == VxParseStatus::Error)
            return reader.fail(VxParseErrors::SetBadToken);
        if (m_property.parse(reader, true) != VxParseStatus::Normal)
            return reader.fail(VxParseErrors::SetBadProperty);
        return statusOf(reader.require(VxTokenType::To, VxParseErrors::SetNeedsTo) &&
                        reader.requireExpression(m_value, VxParseErrors::SetBadValue));
    }

    void exec(VxExecutionContext& context) override
    {
        VxExecValue value;
        if (!context.evalExpr(*m_value, VxExecErrors::SetBadValue, value))
            return;
        // A fraction, a truth value or a value already boxed converts as its boxed form would; other numbers (whose
        // integer kinds keep their bits) and structured kinds such as rectangles are boxed as they always were.
        if (!value.isValueRef() && !value.isDouble() && value.kind() != VxExecValueKind::Bool) {
            VxOwnedValue boxed;
            if (!context.convertExecValue(value, boxed)) {
                context.throwError(VxExecErrors::SetBadValue);
                return;
            }
            value = VxExecValue(std::move(boxed));
        }
        context.setTheResultToEmpty();
        VxEngineExecSetToExecValue(context, m_property, std::move(value));
    }

private:
    VxProperty m_property;
    VxExpressionPtr m_value;
};

class VxReturn final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.requireExpression(m_value, VxParseErrors::ReturnBadValue))
            return VxParseStatus::Error;
        const bool parsed = !reader.accept(VxRepeatWord::With) || parseUrlResult(reader);
        m_returnsNumber = !m_urlResult && m_value->givesNumber();
        if (const auto* variable = dynamic_cast<const VxVariableReference*>(m_value.get());
            variable != nullptr && variable->isPlainLocal() && !m_urlResult)
            m_localSlot = variable->slot();
        if (const auto* literal = dynamic_cast<const VxLiteral*>(m_value.get()); literal != nullptr && !m_urlResult)
            m_written = literal->value();
        if (auto* call = dynamic_cast<VxFunctionCall*>(m_value.get()); call != nullptr && !m_urlResult) {
            m_call = call;
            m_localSlot = kReturnsCall;
        }
        if (m_localSlot == kNoLocalSlot && !m_urlResult) {
            if ((m_sum = VxSimpleSum::of(*m_value)))
                m_localSlot = kReturnsSum;
        }
        return statusOf(parsed);
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_localSlot != kNoLocalSlot) {
            // A function's value is in the result when its call ends, so it stays there as it is.
            if (m_localSlot == kReturnsCall)
                return m_call->callForReturn(context);
            if (m_localSlot == kReturnsSum)
                return execSum(context);
            // Reading a local cannot fail, and its value is shared as it stands.
            VxExecValue value(context.frameSlots()[m_localSlot].value());
            context.setStatus(VxExecStatus::Return);
            return Vxresult->assign(std::move(value));
        }
        execExpression(context);
    }

    std::optional<uint32_t> returnedLocal() const override
    {
        return m_localSlot >= kReturnsSum ? std::nullopt : std::optional(m_localSlot);
    }
    VxValueRef returnedWritten() const override { return m_written; }
    const VxExpression* returnedValue() const override { return m_urlResult ? nullptr : m_value.get(); }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_urlVariable)
            compileCall<&VxNetworkExecReturnValueAndUrlResultFromVar>(factory, {m_value, m_urlResult});
        else if (m_urlResult)
            compileCall<&VxNetworkExecReturnValueAndUrlResult>(factory, {m_value, m_urlResult});
        else
            compileCall(factory, VxExecMethods::EngineReturnValue, {m_value});
    }

private:
    // A sum of locals and written numbers is worked out where it stands, as a call's argument is; one that gives no
    // finite number is left to its node, which reports what it must. Kept apart, as execExpression is.
    [[gnu::noinline]] void execSum(VxExecutionContext& context)
    {
        if (const double number = m_sum->run(context.frameSlots()); std::isfinite(number)) {
            Vxresult->setNumber(number);
            return context.setStatus(VxExecStatus::Return);
        }
        execExpression(context);
    }

    // Kept apart, so that returning a local needs no stack frame.
    [[gnu::noinline]] void execExpression(VxExecutionContext& context)
    {
        VxExecValue value;
        if (m_returnsNumber) {
            // Arithmetic: its number becomes the result without a value of its own.
            if (const double number = m_value->evalNumber(context, value); VxIsNumber(number)) {
                Vxresult->setNumber(number);
                return context.setStatus(VxExecStatus::Return);
            }
        } else {
            m_value->eval(context, value);
        }
        if (context.hasError()) [[unlikely]]
            return context.throwError(VxExecErrors::ReturnBadValue);

        if (!m_urlResult) [[likely]]
            Vxresult->assign(std::move(value));
        else if (!returnWithUrlResult(context, std::move(value)))
            return;
        context.setStatus(VxExecStatus::Return);
    }

    bool parseUrlResult(VxScriptReader& reader)
    {
        reader.accept(VxChunkType::Url);
        if (reader.accept(VxTokenKind::Word)) {
            if (std::unique_ptr<VxVariableReference> variable = reader.findVariable(reader.getTokenName())) {
                m_urlVariable = variable.get();
                m_urlResult = std::move(variable);
                return m_urlVariable->parseSubscripts(reader) == VxParseStatus::Normal;
            }
            reader.backup();
        }
        return reader.requireExpression(m_urlResult, VxParseErrors::ReturnBadValue);
    }

    [[gnu::noinline]] bool returnWithUrlResult(VxExecutionContext& context, VxExecValue&& value)
    {
        if (m_urlVariable)
            VxNetworkExecReturnValueAndUrlResultFromVar(context, std::move(value), *m_urlVariable);
        else if (VxExecValue urlResult; context.evalExpr(*m_urlResult, VxExecErrors::ReturnBadValue, urlResult))
            VxNetworkExecReturnValueAndUrlResult(context, std::move(value), std::move(urlResult));
        return !context.hasError();
    }

    static constexpr uint32_t kNoLocalSlot = UINT32_MAX;

    VxExpressionPtr m_value;
    VxExpressionPtr m_urlResult;
    VxVariableReference* m_urlVariable = nullptr; // The URL result, when that is a variable.
    bool m_returnsNumber = false;                 // The value is arithmetic, and there is no URL result.
    // The value is a call (kReturnsCall), a sum (kReturnsSum) or a plain local, and there is no URL result; one test
    // tells them all.
    static constexpr uint32_t kReturnsCall = kNoLocalSlot - 1;
    static constexpr uint32_t kReturnsSum = kNoLocalSlot - 2;
    uint32_t m_localSlot = kNoLocalSlot;
    VxValueRef m_written = nullptr;   // The value is written, held by m_value; no URL result.
    VxFunctionCall* m_call = nullptr; // The value is a call of a handler, held by m_value; no URL result.
    std::optional<VxSimpleSum> m_sum; // The value is a sum of locals and written numbers, held by m_value.
};

const VxCommandTable kCommands{
    command<VxGet>(VxStatementId::Get),
    command<VxSet>(VxStatementId::Set),
    command<VxReturn>(VxStatementId::Return),
};

} // namespace
