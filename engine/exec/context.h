// The state of one running handler, which every operation receives: the value context (core/values/value_context.h),
// that is the status, the settings and the conversions, and besides it the handler that runs, its frame and variables,
// and the evaluation of syntax nodes. An operation fails by leaving an error status here, usually through throwError.
//
// The evaluations are given the error code of the operand; when one returns false it has thrown that code, and its
// caller has only to return.

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/defined_above/result.h"
#include "engine/core/error_codes.h"
#include "engine/core/util/number_format.h"
#include "engine/core/values/value_context.h"
#include "foundation/value.h"

class VxCallFrame;
class VxExpression;
class VxParentScriptUse;
class VxScriptHandler;
class VxScriptHandlerList;
class VxVariable;
class VxVariableReference;

class VxExecutionContext final : public VxValueContext {
public:
    // The default context, for text that is run outside any handler.
    VxExecutionContext() = default;
    explicit VxExecutionContext(VxObject* object, VxScriptHandlerList* handlerList = nullptr,
                                VxScriptHandler* handler = nullptr, VxParentScriptUse* parentScriptUse = nullptr)
        : VxValueContext(object), m_parentScriptUse(parentScriptUse), m_handlerList(handlerList), m_handler(handler)
    {}

    // The handler that runs. The handler, its script and the frame of its run are the script layer's, which answers
    // what the operations ask of them (defined_above/running_handler.h).

    VxParentScriptUse* parentScriptUse() const { return m_parentScriptUse; }
    void setParentScriptUse(VxParentScriptUse* use) { m_parentScriptUse = use; }
    VxScriptHandlerList* handlerList() const { return m_handlerList; }
    VxScriptHandler* handler() const { return m_handler; }
    void setHandler(VxScriptHandlerList* handlerList, VxScriptHandler* handler)
    {
        m_handlerList = handlerList;
        m_handler = handler;
    }

    // The parameters and locals of the handler's run; absent outside one.
    VxCallFrame* frame() const { return m_frame; }
    VxVariable* frameSlots() const { return m_frameSlots; }
    void setFrame(VxCallFrame* frame, VxVariable* slots)
    {
        m_frame = frame;
        m_frameSlots = slots;
    }

    // Elements of an array of options. A missing key fails the plain forms and gives false or empty in the optional.

    [[nodiscard]] bool fetchArrayElementAsBoolean(VxArrayRef, bool caseSensitive, VxNameRef key, bool&);
    [[nodiscard]] bool fetchArrayElementAsString(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedString&);
    [[nodiscard]] bool fetchArrayElementAsNumber(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedNumber&);
    [[nodiscard]] bool fetchArrayElementAsInteger(VxArrayRef, bool caseSensitive, VxNameRef key, int32_t&);
    [[nodiscard]] bool fetchArrayElementAsUnsignedInteger(VxArrayRef, bool caseSensitive, VxNameRef key, uint32_t&);
    [[nodiscard]] bool fetchArrayElementAsReal(VxArrayRef, bool caseSensitive, VxNameRef key, double&);
    [[nodiscard]] bool fetchArrayElementAsArray(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedArray&);
    [[nodiscard]] bool fetchArrayElementAsStringList(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedArray&);
    [[nodiscard]] bool fetchArrayElementAsPath(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedString&);
    [[nodiscard]] bool fetchArrayElementAsPathList(VxArrayRef, bool caseSensitive, VxNameRef key, VxOwnedArray&);
    [[nodiscard]] bool fetchArrayElementAsEnum(VxArrayRef, bool caseSensitive, VxNameRef key, const VxExecEnumTypeInfo&,
                                               int32_t&);
    [[nodiscard]] bool fetchOptionalArrayElementAsBoolean(VxArrayRef, bool caseSensitive, VxNameRef, bool&);
    [[nodiscard]] bool fetchOptionalArrayElementAsString(VxArrayRef, bool caseSensitive, VxNameRef, VxOwnedString&);
    [[nodiscard]] bool fetchOptionalArrayElementAsStringList(VxArrayRef, bool caseSensitive, VxNameRef, VxOwnedArray&);
    [[nodiscard]] bool fetchOptionalArrayElementAsPath(VxArrayRef, bool caseSensitive, VxNameRef, VxOwnedString&);
    [[nodiscard]] bool fetchOptionalArrayElementAsPathList(VxArrayRef, bool caseSensitive, VxNameRef, VxOwnedArray&);
    [[nodiscard]] bool fetchOptionalArrayElementAsArray(VxArrayRef, bool caseSensitive, VxNameRef, VxOwnedArray&);

    // Typed evaluation. What a node is, only the script layer knows: it defines these
    // (engine/script/typed_evaluation.cpp).

    // The value as the node produces it.
    [[nodiscard]] bool evalExpr(VxExpression& expression, VxExecError code, VxExecValue& value);

    // Any type that convertExecValue gives.
    template<typename Type>
    [[nodiscard]] bool evalExprAs(VxExpression& expression, VxExecError code, Type& result);

    // The same for an operand that may be absent. A reference as the fallback is borrowed and may be null.
    template<typename Type, typename Fallback>
    [[nodiscard]] bool evalOptionalExprAs(VxExpression* expression, const Fallback& fallback, VxExecError code,
                                          Type& result)
    {
        if (expression != nullptr)
            return evalExprAs(*expression, code, result);
        if constexpr (std::is_pointer_v<Fallback>)
            result = VxRetained(fallback);
        else
            result = fallback;
        return true;
    }

// Declares evalExprAsName (expression, code, result) and evalOptionalExprAsName (expression, fallback, code, result).
// Result is the reference that receives the value, so that the macro never has to add to a type it is given.
#define VX_TYPED_EVALUATION(Name, Result, Fallback)                                                                    \
    [[nodiscard]] bool evalExprAs##Name(VxExpression& expression, VxExecError code, Result result)                     \
    {                                                                                                                  \
        return evalExprAs(expression, code, result);                                                                   \
    }                                                                                                                  \
    [[nodiscard]] bool evalOptionalExprAs##Name(VxExpression* expression, Fallback fallback, VxExecError code,         \
                                                Result result)                                                         \
    {                                                                                                                  \
        return evalOptionalExprAs(expression, fallback, code, result);                                                 \
    }

    VX_TYPED_EVALUATION(Value, VxOwnedValue&, VxValueRef)
    VX_TYPED_EVALUATION(Boolean, VxOwnedBoolean&, VxBooleanRef)
    VX_TYPED_EVALUATION(String, VxOwnedString&, VxStringRef)
    VX_TYPED_EVALUATION(Name, VxOwnedName&, VxNameRef)
    VX_TYPED_EVALUATION(Data, VxOwnedData&, VxDataRef)
    VX_TYPED_EVALUATION(Array, VxOwnedArray&, VxArrayRef)
    VX_TYPED_EVALUATION(Number, VxOwnedNumber&, VxNumberRef)
    VX_TYPED_EVALUATION(UInt, uint32_t&, uint32_t)
    VX_TYPED_EVALUATION(Int, int32_t&, int32_t)
    VX_TYPED_EVALUATION(Bool, bool&, bool)
    VX_TYPED_EVALUATION(Double, double&, double)
    VX_TYPED_EVALUATION(Char, uint8_t&, uint8_t)
#undef VX_TYPED_EVALUATION

    [[nodiscard]] bool evalExprAsPoint(VxExpression& expression, VxExecError code, VxPoint& point);
    [[nodiscard]] bool evalExprAsColor(VxExpression& expression, VxExecError code, VxColor& color);
    [[nodiscard]] bool evalExprAsRectangle(VxExpression& expression, VxExecError code, VxRectangle& rectangle);
    [[nodiscard]] bool evalExprAsMutableString(VxExpression& expression, VxExecError code, VxOwnedString& string);
    // True for the text "true" in any case; any other text is false rather than an error.
    [[nodiscard]] bool evalExprAsNonStrictBool(VxExpression& expression, VxExecError code, bool& truth);
    // Empty is an error rather than zero.
    [[nodiscard]] bool evalExprAsStrictUInt(VxExpression& expression, VxExecError code, uint32_t& number);
    [[nodiscard]] bool evalExprAsStrictInt(VxExpression& expression, VxExecError code, int32_t& number);
    // A failure is dropped and gives the empty array.
    VxOwnedArray evalExprAsArrayOrEmpty(VxExpression& expression);
    // False when the operand is absent or fails. A failure is recorded, but the command goes on.
    [[nodiscard]] bool evalOptionalExprAsNullableColor(VxExpression* expression, VxExecError code, VxColor& color);

    // The operands of control structures and calls: a failure is offered to the debugger, which may have it tried
    // again.

    [[nodiscard]] bool evalExprWithRetry(VxExpression& expression, VxExecError code, VxExecValue& value);
    [[nodiscard]] bool evalExprAsValueWithRetry(VxExpression& expression, VxExecError code, VxOwnedValue& value);
    [[nodiscard]] bool evalExprAsNumberKindWithRetry(VxExpression& expression, VxExecError code, double& number);
    [[nodiscard]] bool evalExprAsNonStrictBoolWithRetry(VxExpression& expression, VxExecError code, bool& truth);
    [[nodiscard]] bool storeNumberWithRetry(VxVariableReference& variable, VxExecError code, double number);

    // Variables. Setting "it" outside a handler does nothing.

    void setItToValue(VxValueRef value);
    void setItToExecValue(VxExecValue value);
    void setItToEmpty();
    // Native text, written over the text that "it" holds when nothing else holds that.
    void setItToNativeText(std::string_view text);

    static void setTheResultToExecValue(VxExecValue value);

    // Running text with this context's variables. Only the script layer can read the text; it defines these
    // (engine/script/script_text.cpp).

    [[nodiscard]] bool evalExprText(VxStringRef text, VxOwnedValue& value);
    [[nodiscard]] bool evalExprTextAsExecValue(VxStringRef text, VxExecValue& value);
    void doScriptText(VxStringRef text, uint32_t line, uint32_t column);

private:
    VxVariable* m_frameSlots = nullptr;
    VxCallFrame* m_frame = nullptr;
    VxParentScriptUse* m_parentScriptUse = nullptr;
    VxScriptHandlerList* m_handlerList = nullptr;
    VxScriptHandler* m_handler = nullptr;
};
