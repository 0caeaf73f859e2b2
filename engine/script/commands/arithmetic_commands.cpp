// add, subtract, multiply and divide, which change a container in place.
//
// A value that is neither a number nor an array, on either side, ends the command without a change or an error.

#include "engine/exec/context.h"
#include "engine/exec/math/arithmetic.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/literal.h"
#include "engine/script/variable_reference.h"
#include "foundation/number.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError AddSource{7};
constexpr VxParseError AddPreposition{8};
constexpr VxParseError AddDestination{6};
constexpr VxParseError SubtractSource{405};
constexpr VxParseError SubtractPreposition{406};
constexpr VxParseError SubtractDestination{404};
constexpr VxParseError MultiplySource{253};
constexpr VxParseError MultiplyPreposition{254};
constexpr VxParseError MultiplyDestination{252};
constexpr VxParseError DivideSource{81};
constexpr VxParseError DividePreposition{82};
constexpr VxParseError DivideDestination{80};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError AddSource{10};
constexpr VxExecError AddDestination{9};
constexpr VxExecError AddArrayIntoNumber{12};
constexpr VxExecError AddStore{11};
constexpr VxExecError SubtractSource{579};
constexpr VxExecError SubtractDestination{578};
constexpr VxExecError SubtractArrayIntoNumber{581};
constexpr VxExecError SubtractStore{580};
constexpr VxExecError MultiplySource{334};
constexpr VxExecError MultiplyDestination{333};
constexpr VxExecError MultiplyArrayIntoNumber{336};
constexpr VxExecError MultiplyStore{335};
constexpr VxExecError DivideSource{149};
constexpr VxExecError DivideDestination{148};
constexpr VxExecError DivideArrayIntoNumber{151};
constexpr VxExecError DivideStore{150};
} // namespace VxExecErrors

namespace {

struct ParseErrors {
    VxParseError source, preposition, destination;
};

struct ExecErrors {
    VxExecError source, destination, arrayIntoNumber, store;
};

// What sets one of the four commands apart. Each operation takes the destination first.
struct Form {
    bool sourceFirst;
    VxTokenType preposition;
    ParseErrors parseErrors;
    ExecErrors errors;
    void (*onNumbers)(VxExecutionContext&, double, double, double&);
    VxArrayNumberOperation* onArray;
    VxArrayArrayOperation* onArrays;
    // What the description names: the arithmetic of two numbers, which is the common case.
    const VxExecMethodInfo& method;
    VxNumberStep step; // onNumbers, as a step of a number program.
};

// Of the four, only the sum of two arrays has the keys of the source.
void addArrays(VxExecutionContext& context, VxArrayRef destination, VxArrayRef source, VxOwnedArray& result)
{
    VxMathEvalAddArrayToArray(context, source, destination, result);
}

constexpr Form kAdd{
    .sourceFirst = true,
    .preposition = VxTokenType::To,
    .parseErrors = {VxParseErrors::AddSource, VxParseErrors::AddPreposition, VxParseErrors::AddDestination},
    .errors = {VxExecErrors::AddSource, VxExecErrors::AddDestination, VxExecErrors::AddArrayIntoNumber,
               VxExecErrors::AddStore},
    .onNumbers = VxMathEvalAddNumberToNumber,
    .onArray = VxMathEvalAddNumberToArray,
    .onArrays = addArrays,
    .method = VxExecMethod<&VxMathEvalAddNumberToNumber>,
    .step = VxNumberStep::Add,
};

constexpr Form kSubtract{
    .sourceFirst = true,
    .preposition = VxTokenType::From,
    .parseErrors = {VxParseErrors::SubtractSource, VxParseErrors::SubtractPreposition,
                    VxParseErrors::SubtractDestination},
    .errors = {VxExecErrors::SubtractSource, VxExecErrors::SubtractDestination, VxExecErrors::SubtractArrayIntoNumber,
               VxExecErrors::SubtractStore},
    .onNumbers = VxMathEvalSubtractNumberFromNumber,
    .onArray = VxMathEvalSubtractNumberFromArray,
    .onArrays = VxMathEvalSubtractArrayFromArray,
    .method = VxExecMethod<&VxMathEvalSubtractNumberFromNumber>,
    .step = VxNumberStep::Subtract,
};

constexpr Form kMultiply{
    .sourceFirst = false,
    .preposition = VxTokenType::Preposition,
    .parseErrors = {VxParseErrors::MultiplySource, VxParseErrors::MultiplyPreposition,
                    VxParseErrors::MultiplyDestination},
    .errors = {VxExecErrors::MultiplySource, VxExecErrors::MultiplyDestination, VxExecErrors::MultiplyArrayIntoNumber,
               VxExecErrors::MultiplyStore},
    .onNumbers = VxMathEvalMultiplyNumberByNumber,
    .onArray = VxMathEvalMultiplyArrayByNumber,
    .onArrays = VxMathEvalMultiplyArrayByArray,
    .method = VxExecMethod<&VxMathEvalMultiplyNumberByNumber>,
    .step = VxNumberStep::Multiply,
};

constexpr Form kDivide{
    .sourceFirst = false,
    .preposition = VxTokenType::Preposition,
    .parseErrors = {VxParseErrors::DivideSource, VxParseErrors::DividePreposition, VxParseErrors::DivideDestination},
    .errors = {VxExecErrors::DivideSource, VxExecErrors::DivideDestination, VxExecErrors::DivideArrayIntoNumber,
               VxExecErrors::DivideStore},
    .onNumbers = VxMathEvalDivideNumberByNumber,
    .onArray = VxMathEvalDivideArrayByNumber,
    .onArrays = VxMathEvalDivideArrayByArray,
    .method = VxExecMethod<&VxMathEvalDivideNumberByNumber>,
    .step = VxNumberStep::Divide,
};

// The amount of a command whose chunks begin with the same unit of the destination's local as it does, as in `add item
// 2 of line i of tData to item 3 of line i of tData`: what they found is forgotten each time, before the amount runs.
class VxAmountSharingPlaces final : public VxExpression {
public:
    explicit VxAmountSharingPlaces(VxExpressionPtr amount) : m_amount(std::move(amount)) { takePositionOf(*m_amount); }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxChunk::forgetSharedPlace();
        m_amount->eval(context, result);
    }
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override
    {
        VxChunk::forgetSharedPlace();
        return m_amount->evalNumber(context, other);
    }
    bool givesNumber() const override { return m_amount->givesNumber(); }
    uint32_t compile(VxSyntaxFactory& factory) const override { return m_amount->compile(factory); }

private:
    VxExpressionPtr m_amount;
};

// The operands and their syntax, which do not depend on the arithmetic.
class VxArithmeticStatement : public VxStatement {
protected:
    bool parseOperands(VxScriptReader& reader, const Form& form);
    void execOnValues(VxExecutionContext& context, const Form& form, VxExecValue& source);
    void compileWith(VxSyntaxFactory& factory, const Form& form) const;

    // The amount as a number, at hand without a call when it is written as one, as in add 1 to tCount.
    double evalAmount(VxExecutionContext& context, VxExecValue& other) const
    {
        return VxIsNumber(m_writtenAmount) ? m_writtenAmount : m_source->evalNumber(context, other);
    }

    VxExpressionPtr m_source;
    VxVariableReference* m_variable = nullptr; // The destination, unless that is a piece of text or an object.
    double m_writtenAmount = kVxNoNumber;

private:
    bool parseDestination(VxScriptReader& reader, VxParseError error);
    void changeVariable(VxExecutionContext& context, const Form& form, const VxExecValue& source);
    void changeChunk(VxExecutionContext& context, const Form& form, const VxExecValue& source);

    std::unique_ptr<VxVariableReference> m_namedVariable;
    std::unique_ptr<VxChunk> m_chunk;
};

bool VxArithmeticStatement::parseDestination(VxScriptReader& reader, VxParseError error)
{
    if (reader.nextToken()) {
        if (reader.tokenKind() == VxTokenKind::Word)
            m_namedVariable = reader.findVariable(reader.getTokenName());
        if (!m_namedVariable)
            reader.backup();
    }
    if (m_namedVariable) {
        m_variable = m_namedVariable.get();
        return m_variable->parseSubscripts(reader) == VxParseStatus::Normal ||
               reader.fail(error) != VxParseStatus::Error;
    }

    if (!VxRequireChunk(reader, m_chunk, error, true))
        return false;
    if (m_chunk->isPlainVariable())
        m_variable = m_chunk->destination();
    return true;
}

// The result goes back into the destination's register.
void VxArithmeticStatement::compileWith(VxSyntaxFactory& factory, const Form& form) const
{
    factory.beginStatement(line(), column());
    const VxExpression& destination = m_namedVariable ? *m_namedVariable : static_cast<const VxExpression&>(*m_chunk);
    const VxSyntaxRegister target = destination.compile(factory);
    const VxSyntaxRegister amount = m_source->compile(factory);
    factory.exec(form.method, {target, amount, target});
    factory.endStatement();
}

bool VxArithmeticStatement::parseOperands(VxScriptReader& reader, const Form& form)
{
    initPosition(reader);
    const ParseErrors& errors = form.parseErrors;
    const auto parseOperand = [&](bool isSource) {
        return isSource ? reader.requireExpression(m_source, errors.source)
                        : parseDestination(reader, errors.destination);
    };

    if (!parseOperand(form.sourceFirst))
        return false;
    if (reader.skipToken(VxKeywordTable::Factor, form.preposition) == VxParseStatus::Error) {
        reader.fail(errors.preposition);
        return false;
    }
    if (!parseOperand(!form.sourceFirst))
        return false;
    if (const auto* literal = dynamic_cast<const VxLiteral*>(m_source.get()))
        m_writtenAmount = literal->number();
    else if (m_chunk && m_chunk->isVariableChunk() && m_chunk->shareOuterPlaces(*m_source, false))
        m_source = std::make_unique<VxAmountSharingPlaces>(std::move(m_source));
    return true;
}

// Replaces the destination's value by the result. False when there is nothing to store.
bool combine(VxExecutionContext& context, const Form& form, const VxExecValue& source, VxExecValue& value)
{
    if (!context.convertExecValueToNumberOrArray(value))
        return false;

    if (value.isArray()) {
        VxOwnedArray result;
        if (source.isArray())
            form.onArrays(context, value.asArray(), source.asArray(), result);
        else
            form.onArray(context, value.asArray(), source.asDouble(), result);
        value.setValue(std::move(result));
    } else if (source.isArray()) {
        context.throwError(form.errors.arrayIntoNumber);
    } else {
        double result = 0;
        form.onNumbers(context, value.asDouble(), source.asDouble(), result);
        value.setDouble(result);
    }
    return !context.hasError();
}

// The subscripts are evaluated once, so that the element which is read is the one which is written.
void VxArithmeticStatement::changeVariable(VxExecutionContext& context, const Form& form, const VxExecValue& source)
{
    VxContainer container;
    // A count kept in an element, as in add 1 to tCounts[tWord], is changed where it lies.
    if (source.isDouble()) {
        const auto change = m_variable->changeElementNumber(context, container, form.onNumbers, source.asDouble());
        using enum VxVariable::NumberChange;
        if (!change)
            return context.throwError(form.errors.destination);
        switch (*change) {
        case Changed: return;
        case Failed: return context.hasError() ? void() : context.setError();
        case NotANumber: break;
        }
    } else if (!m_variable->evalContainer(context, container)) {
        return context.throwError(form.errors.destination);
    }
    VxExecValue value = container.evalExecValue(context);
    if (combine(context, form, source, value) && !container.setExecValue(context, std::move(value)))
        context.setError();
}

void VxArithmeticStatement::changeChunk(VxExecutionContext& context, const Form& form, const VxExecValue& source)
{
    if (source.isDouble() &&
        m_chunk->changeNumberAtOwnPlace(context, form.onNumbers, source.asDouble(), form.errors.store))
        return;
    VxExecValue value;
    if (context.evalExpr(*m_chunk, form.errors.destination, value) && combine(context, form, source, value) &&
        !m_chunk->put(context, VxPutMode::Into, std::move(value)))
        context.throwError(form.errors.store);
}

void VxArithmeticStatement::execOnValues(VxExecutionContext& context, const Form& form, VxExecValue& source)
{
    if (context.hasError())
        return context.throwError(form.errors.source);
    if (!context.convertExecValueToNumberOrArray(source))
        return;

    // A variable that was never assigned counts from empty, not from its own name.
    if (VxVariableReference* root = m_variable != nullptr ? m_variable : m_chunk->destination())
        root->clearNeverAssigned(context);
    if (m_variable != nullptr)
        changeVariable(context, form, source);
    else
        changeChunk(context, form, source);
}

// The number that a variable holds boxed, as one put from an element does, or as a written number that remembers its
// value, read as the general way would convert it; a NaN where that way must decide.
[[gnu::noinline]] double boxedNumberIn(const VxVariable& variable)
{
    const VxExecValue& value = variable.value();
    if (variable.isNeverAssigned())
        return kVxNoNumber;
    if (value.kind() == VxExecValueKind::NumberRef)
        return VxNumberFetchAsReal(value.asNumber());
    double number;
    if (value.kind() == VxExecValueKind::NameRef && VxStringGetNumericValue(VxNameGetString(value.asName()), number))
        return number;
    return kVxNoNumber;
}

// The form is a template argument so that a number in a plain variable is changed without a call.
template<const Form& form>
class VxArithmeticCommand final : public VxArithmeticStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        return parseOperands(reader, form) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void exec(VxExecutionContext& context) override
    {
        VxExecValue source;
        if (const double amount = evalAmount(context, source); VxIsNumber(amount)) {
            if (VxVariable* variable = m_variable != nullptr ? m_variable->getVariable(context) : nullptr) [[likely]] {
                const bool holdsDouble = variable->value().isDouble();
                double number = holdsDouble ? variable->value().asDouble() : boxedNumberIn(*variable);
                if (holdsDouble || VxIsNumber(number)) [[likely]] {
                    form.onNumbers(context, number, amount, number);
                    if (!context.hasError()) {
                        variable->setNumber(number);
                        variable->synchronize(context);
                    }
                    return;
                }
            } else if (m_variable != nullptr && m_variable->mayChangeElementByHeldText() && !context.hasError() &&
                       changeElementByHeldText(context, amount)) {
                return;
            }
            source.setDouble(amount);
        }
        execOnValues(context, form, source);
    }

    void compile(VxSyntaxFactory& factory) const override { compileWith(factory, form); }

    // The way of exec above: a number in a plain local changed by a number. A written number that the local holds
    // is read as execOnValues reads it.
    std::optional<VxNumberStore> writeSteps(VxNumberProgramWriter& writer) const override
    {
        if (m_variable == nullptr || !m_variable->isPlainLocal())
            return std::nullopt;
        const std::optional<VxNumberRegister> amount = VxIsNumber(m_writtenAmount)
                                                           ? writer.writeConstant(m_writtenAmount)
                                                           : writer.write(*m_source, VxNumberKind::Number);
        const std::optional<VxNumberRegister> result =
            writer.writeArithmetic(form.step, writer.writeLocal(m_variable->slot(), true), amount);
        if (!result)
            return std::nullopt;
        return VxNumberStore{m_variable->slot(), *result};
    }

private:
    // A count kept under a word, as in `add 1 to tCounts[tWord]`, as changeVariable would change it. False, having
    // changed nothing, where that way must decide.
    bool changeElementByHeldText(VxExecutionContext& context, double amount)
    {
        using enum VxVariable::NumberChange;
        switch (m_variable->changeElementNumberByHeldText(context, form.onNumbers, amount)) {
        case Changed: return true;
        case Failed:
            if (!context.hasError())
                context.setError();
            return true;
        case NotANumber: return false;
        }
        return false;
    }
};

const VxCommandTable kCommands{
    command<VxArithmeticCommand<kAdd>>(VxStatementId::Add),
    command<VxArithmeticCommand<kSubtract>>(VxStatementId::Subtract),
    command<VxArithmeticCommand<kMultiply>>(VxStatementId::Multiply),
    command<VxArithmeticCommand<kDivide>>(VxStatementId::Divide),
};

} // namespace
