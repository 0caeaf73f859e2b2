// The rows of the built-in functions whose syntax follows from their operation. A file of operations holds the rows
// of its functions beside them, in a table that it names after their home in functions.def:
//
//     constexpr VxFunctionRow kFunctionRows[] = {
//         function<VxDateTimeEvalDate>(VxFunctionId::Date),
//         function<VxMathEvalAbs>(VxFunctionId::Abs, VxParseErrors::Abs, VxExecErrors::Abs),
//         function<VxMathEvalAtan2>(VxFunctionId::Atan2, parseError, errorOfY, errorOfX).reportedAtWord(),
//     };
//     VX_FUNCTION_HOME_ROWS(Math, kFunctionRows);
//
// The rest follows from the operation, a function or a lambda of the form `void (VxExecutionContext&, operands...,
// Result&)`. An operand is a borrowed reference or any plain type that an exec value converts to; std::optional makes a
// trailing one optional. The result is an owning handle, a plain type or a VxExecValue.
//
//     no operand                                 "the f", "f()"
//     one, or one and an optional one            "the f of x", "f(x)", "f(x, y)"
//     more                                       "f(x, y, z)"
//     one span of doubles, which it may reorder  "f(1, 2, 3)", "f(commaSeparatedText)", "f(array)"
//
// A function with a grammar of its own is a syntax node of the script layer, whose row is made there
// (engine/script/functions/function_table.h). The script layer reads the rows, makes the nodes and parses them; the
// operands reach an operation here only as nodes to evaluate through the context.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/function_id.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "engine/exec/method_info.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <tuple>

class VxExpression;

enum class VxFunctionForm : uint8_t { NoArgument, IgnoredArgument, Operands, NumberList, OwnClass };

struct VxFunctionRow {
    static constexpr size_t kMaxOperands = 6;

    // There is a slot for every operand, null where an optional one was not written.
    using Call = void (*)(VxExecutionContext&, const VxFunctionRow&, const std::unique_ptr<VxExpression>* operands,
                          VxExecValue&);
    using ListCall = void (*)(VxExecutionContext&, std::span<double>, double&);

    VxFunctionId id = VxFunctionId::None;
    VxFunctionForm form = VxFunctionForm::OwnClass;
    uint8_t requiredOperands = 0;
    uint8_t operandCount = 0;
    bool parseErrorAtWord = false;
    bool nothingAfterThe = false;
    VxParseError parseError = VxParseError::None;
    std::array<VxExecError, kMaxOperands> operandErrors{};
    std::array<uint8_t, kMaxOperands> order{0, 1, 2, 3, 4, 5};
    Call call = nullptr;
    ListCall listCall = nullptr;
    // Makes the node of a function with a grammar of its own.
    std::unique_ptr<VxExpression> (*create)() = nullptr;
    // The operation's record, which describes the function; null for a function without one.
    const VxExecMethodInfo* method = nullptr;
    const VxExecMethodInfo* methodWithoutLast = nullptr;

    // The parse error is placed at the function's word, without a hint, rather than at the token where reading stopped.
    constexpr VxFunctionRow reportedAtWord() const
    {
        VxFunctionRow row = *this;
        row.parseErrorAtWord = true;
        return row;
    }

    // The operands, counted from 1, are evaluated in this order rather than from left to right.
    constexpr VxFunctionRow evaluatedInOrder(auto... numbers) const
    {
        VxFunctionRow row = *this;
        row.order = {static_cast<uint8_t>(numbers - 1)...};
        return row;
    }

    // "the f" takes no operand, not even "the f of x", while "f()" and "f(x)" still may.
    constexpr VxFunctionRow readingNothingAfterThe() const
    {
        VxFunctionRow row = *this;
        row.nothingAfterThe = true;
        return row;
    }

    // The record of the operation that a function of its own glue calls, and the one that it calls when the last
    // operand is not written, if that is another.
    constexpr VxFunctionRow describedBy(const VxExecMethodInfo& record,
                                        const VxExecMethodInfo* withoutLast = nullptr) const
    {
        VxFunctionRow row = *this;
        row.method = &record;
        row.methodWithoutLast = withoutLast;
        return row;
    }

    // A function without operands that also takes "f(x)" and never evaluates x.
    constexpr VxFunctionRow ignoringAnArgument(VxParseError error) const
    {
        VxFunctionRow row = *this;
        row.form = VxFunctionForm::IgnoredArgument;
        row.parseError = error;
        return row;
    }
};

// An operand that must not be empty: "" is an error rather than 0.
struct VxStrictUInt {
    uint32_t value = 0;
};

namespace VxFunctionGlue {

// Holds an operand from its evaluation until the operation has returned.
template<typename Type>
struct Operand {
    static constexpr bool kRequired = true;
    std::conditional_t<std::is_pointer_v<Type>, VxOwned<Type>, Type> value{};

    bool evaluate(VxExecutionContext& context, VxExpression* expression, VxExecError error)
    {
        return context.evalExprAs(*expression, error, value);
    }
    Type get() const { return value; }
};

template<typename Type>
struct Operand<std::optional<Type>> {
    static constexpr bool kRequired = false;
    std::optional<Operand<Type>> value;

    bool evaluate(VxExecutionContext& context, VxExpression* expression, VxExecError error)
    {
        return expression == nullptr || value.emplace().evaluate(context, expression, error);
    }
    std::optional<Type> get() const { return value ? std::optional<Type>(value->get()) : std::nullopt; }
};

template<>
struct Operand<VxStrictUInt> {
    static constexpr bool kRequired = true;
    VxStrictUInt value;

    bool evaluate(VxExecutionContext& context, VxExpression* expression, VxExecError error)
    {
        return context.evalExprAsStrictUInt(*expression, error, value.value);
    }
    VxStrictUInt get() const { return value; }
};

template<auto operation, typename Signature = decltype(+operation)>
struct Caller;

template<auto operation, typename... Parameters>
struct Caller<operation, void (*)(VxExecutionContext&, Parameters...)> {
    template<size_t index>
    using Parameter = std::remove_cvref_t<std::tuple_element_t<index, std::tuple<Parameters...>>>;

    static constexpr size_t kOperandCount = sizeof...(Parameters) - 1;
    static constexpr bool kTakesNumberList = std::is_convertible_v<std::span<double>, Parameter<0>>;
    using Result = Parameter<kOperandCount>;

    static_assert(kOperandCount <= VxFunctionRow::kMaxOperands);

    template<size_t... indices>
    static void call(VxExecutionContext& context, [[maybe_unused]] const VxFunctionRow& row,
                     [[maybe_unused]] const std::unique_ptr<VxExpression>* expressions, VxExecValue& result)
    {
        [[maybe_unused]] std::tuple<Operand<Parameter<indices>>...> operands;
        for (size_t turn = 0; turn != kOperandCount; ++turn) {
            [[maybe_unused]] const size_t due = kOperandCount == 1 ? 0 : row.order[turn];
            if (!((indices != due || std::get<indices>(operands).evaluate(context, expressions[indices].get(),
                                                                          row.operandErrors[indices])) &&
                  ...))
                return;
        }

        Result value{};
        operation(context, std::get<indices>(operands).get()..., value);
        if (context.hasError())
            return;
        if constexpr (std::is_same_v<Result, VxExecValue>)
            result = std::move(value);
        else
            result.set(std::move(value));
    }

    template<size_t... indices>
    static constexpr void describe(VxFunctionRow& row, std::index_sequence<indices...>)
    {
        if constexpr (kTakesNumberList) {
            row.form = VxFunctionForm::NumberList;
            row.listCall = [](VxExecutionContext& context, std::span<double> numbers, double& result) {
                operation(context, numbers, result);
            };
        } else {
            row.form = kOperandCount == 0 ? VxFunctionForm::NoArgument : VxFunctionForm::Operands;
            row.operandCount = kOperandCount;
            row.requiredOperands = (0 + ... + Operand<Parameter<indices>>::kRequired);
            row.call = call<indices...>;
        }
    }
};

} // namespace VxFunctionGlue

// Give one execution error for each operand, or one for them all.
template<auto operation, std::same_as<VxExecError>... Errors>
constexpr VxFunctionRow function(VxFunctionId id, VxParseError parseError = VxParseError::None, Errors... operandErrors)
{
    using Caller = VxFunctionGlue::Caller<operation>;
    static_assert(sizeof...(Errors) == Caller::kOperandCount || sizeof...(Errors) == 1);

    VxFunctionRow row{.id = id, .parseError = parseError, .operandErrors = {operandErrors...}};
    if constexpr (VxExecHasMethod<operation>)
        row.method = &VxExecMethod<operation>;
    if constexpr (sizeof...(Errors) == 1)
        row.operandErrors.fill(operandErrors...);
    Caller::describe(row, std::make_index_sequence<Caller::kOperandCount>());
    return row;
}

namespace VxFunctionGlue {

// The first function of the home that none of the rows makes, or None.
consteval VxFunctionId firstWithoutRow(VxFunctionHome home, std::span<const VxFunctionRow> rows)
{
    constexpr VxFunctionId kIds[] = {
#define VX_FUNCTION(Name, ...) VxFunctionId::Name,
#include "engine/core/vocabulary/functions.def"
    };
    for (const VxFunctionId id : kIds) {
        if (VxFunctionHomeOf(id) != home)
            continue;
        bool isMade = false;
        for (const VxFunctionRow& row : rows)
            isMade = isMade || row.id == id;
        if (!isMade)
            return id;
    }
    return VxFunctionId::None;
}

// Complete only for None, so that the compiler names the function that lacks its row.
template<VxFunctionId withoutRow>
struct FunctionOfThisHomeWithoutRow;
template<>
struct FunctionOfThisHomeWithoutRow<VxFunctionId::None> {
    static constexpr bool kNone = true;
};

} // namespace VxFunctionGlue

// Says that these rows are a home of functions.def, and hands them to the script layer, which finds a function's row by
// its id on first use. The build refuses the file while a function of that home has no row here, and refuses the
// program while a home has no file that says so. After the rows, outside any namespace:
//
//     VX_FUNCTION_HOME_ROWS(Math, kFunctionRows);
#define VX_FUNCTION_HOME_ROWS(Home, rows)                                                                              \
    static_assert(VxFunctionGlue::FunctionOfThisHomeWithoutRow<VxFunctionGlue::firstWithoutRow(VxFunctionHome::Home,   \
                                                                                               rows)>::kNone);         \
    extern const std::span<const VxFunctionRow> kVxFunctionRowsOf##Home;                                               \
    constinit const std::span<const VxFunctionRow> kVxFunctionRowsOf##Home                                             \
    {                                                                                                                  \
        rows                                                                                                           \
    }
