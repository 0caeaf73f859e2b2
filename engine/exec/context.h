// The state of one running handler, which every operation receives: who is running, the settings that last only as
// long as the handler, and the status. An operation fails by leaving an error status here, usually through throwError.
//
// The conversions report failure by their result alone. The evaluations are given the error code of the operand; when
// one returns false it has thrown that code, and its caller has only to return.

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/defined_above/result.h"
#include "engine/core/error_codes.h"
#include "engine/core/util/number_format.h"
#include "engine/exec/exec_status.h"
#include "engine/exec/exec_value.h"
#include "foundation/value.h"

class VxCallFrame;
class VxExpression;
class VxObject;
class VxParentScriptUse;
class VxScriptHandler;
class VxScriptHandlerList;
class VxVariable;
class VxVariableReference;
struct VxExecEnumTypeInfo;

class VxExecutionContext {
public:
    // The default context, for text that is run outside any handler.
    VxExecutionContext() = default;
    explicit VxExecutionContext(VxObject* object, VxScriptHandlerList* handlerList = nullptr,
                                VxScriptHandler* handler = nullptr, VxParentScriptUse* parentScriptUse = nullptr)
        : m_object(object), m_parentScriptUse(parentScriptUse), m_handlerList(handlerList), m_handler(handler)
    {}

    // Status and position

    VxExecStatus status() const { return m_status; }
    void setStatus(VxExecStatus status) { m_status = status; }
    bool hasError() const { return VxExecStatusIsError(m_status); }
    void setError() { m_status = VxExecStatus::Error; } // Fails without recording a line.
    void ignoreError() { m_status = VxExecStatus::Normal; }

    uint32_t line() const { return m_line; }
    uint32_t column() const { return m_column; }
    void setPosition(uint32_t line, uint32_t column)
    {
        m_line = line;
        m_column = column;
    }

    // Record the code at the current position, with the first line of the hint, and fail.
    [[gnu::cold]] void throwError(VxExecError code, VxValueRef hint = nullptr);
    [[gnu::cold]] void throwErrorWithNumber(VxExecError code, uint32_t number);
    // Replaces the error list by the value's text, to which nothing more is added, and fails.
    void throwValue(VxValueRef value);

    // Who is running

    VxObject* object() const { return m_object; }
    uint32_t partId() const { return m_partId; }
    void setObject(VxObject* object, uint32_t partId = 0)
    {
        m_object = object;
        m_partId = partId;
    }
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

    // Settings

    VxStringRef itemDelimiter() const;
    VxStringRef columnDelimiter() const;
    VxStringRef lineDelimiter() const;
    VxStringRef rowDelimiter() const;
    void setItemDelimiter(VxStringRef delimiter);
    void setColumnDelimiter(VxStringRef delimiter);
    void setLineDelimiter(VxStringRef delimiter);
    void setRowDelimiter(VxStringRef delimiter);

    const VxNumberFormat& numberFormat() const { return m_numberFormat; }
    void setNumberFormat(const VxNumberFormat& format) { m_numberFormat = format; }
    uint16_t centuryCutOff() const { return m_centuryCutOff; }
    void setCenturyCutOff(uint16_t year) { m_centuryCutOff = year; }

    VxStringOptions compareOptions() const
    {
        return static_cast<VxStringOptions>((m_formSensitive ? 0 : uint8_t(VxStringOptions::Normalized)) |
                                            (m_caseSensitive ? 0 : uint8_t(VxStringOptions::Caseless)));
    }
    bool caseSensitive() const { return m_caseSensitive; }
    bool formSensitive() const { return m_formSensitive; }
    bool convertOctals() const { return m_convertOctals; }
    bool wholeMatches() const { return m_wholeMatches; }
    bool useSystemDate() const { return m_useSystemDate; }
    bool useUnicode() const { return m_useUnicode; }
    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    void setFormSensitive(bool on) { m_formSensitive = on; }
    void setConvertOctals(bool on) { m_convertOctals = on; }
    void setWholeMatches(bool on) { m_wholeMatches = on; }
    void setUseSystemDate(bool on) { m_useSystemDate = on; }
    void setUseUnicode(bool on) { m_useUnicode = on; }

    // Conversions of foundation values

    [[nodiscard]] bool convertToString(VxValueRef value, VxOwnedString& string) const;
    [[nodiscard]] bool convertToMutableString(VxValueRef value, VxOwnedString& string) const;
    [[nodiscard]] bool convertToName(VxValueRef value, VxOwnedName& name) const;
    [[nodiscard]] bool convertToData(VxValueRef value, VxOwnedData& data) const;
    // Unless strict, any value with a text form counts as the empty array.
    [[nodiscard]] bool convertToArray(VxValueRef value, VxOwnedArray& array, bool strict = false) const;
    [[nodiscard]] bool convertToNumber(VxValueRef value, VxOwnedNumber& number) const;
    [[nodiscard]] bool convertToReal(VxValueRef value, double& number) const;
    [[nodiscard]] bool convertToInteger(VxValueRef value, int32_t& number) const;
    [[nodiscard]] bool convertToUnsignedInteger(VxValueRef value, uint32_t& number) const;
    // The whole numbers that the two conversions above make of a real, for a caller that holds the real already.
    static int32_t integerOf(double number);
    static uint32_t unsignedIntegerOf(double number);
    [[nodiscard]] bool convertToBoolean(VxValueRef value, VxOwnedBoolean& truth) const;
    [[nodiscard]] bool convertToBool(VxValueRef value, bool& truth) const;
    [[nodiscard]] bool convertToChar(VxValueRef value, uint8_t& nativeChar) const;
    [[nodiscard]] bool convertToPoint(VxValueRef value, VxPoint& point) const;
    [[nodiscard]] bool convertToColor(VxValueRef value, VxColor& color) const;
    // The rectangle is at least one pixel wide and high; the "try" form keeps the differences as they come.
    [[nodiscard]] bool convertToRectangle(VxValueRef value, VxRectangle& rectangle) const;
    [[nodiscard]] bool tryConvertToRectangle(VxValueRef value, VxRectangle& rectangle) const;

    [[nodiscard]] bool formatReal(double number, VxOwnedString& text) const; // By the number format.
    [[nodiscard]] bool formatInteger(int32_t number, VxOwnedString& text) const;
    [[nodiscard]] bool formatUnsignedInteger(uint32_t number, VxOwnedString& text) const;
    [[nodiscard]] bool formatColor(const VxColor& color, VxOwnedString& text) const;

    // Conversions of exec values. The wanted type chooses the rule; a failure also sets the error status.

    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedValue& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedBoolean& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedString& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedName& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedData& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedArray& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxOwnedNumber& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, uint32_t& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, int32_t& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, bool& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, double& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, float& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, uint8_t& nativeChar);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxPoint& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxColor& to);
    [[nodiscard]] bool convertExecValue(const VxExecValue& from, VxRectangle& to);
    [[nodiscard]] bool convertExecValueToKind(VxExecValue& value, VxExecValueKind kind); // In place.

    // Makes an operand of arithmetic a double or an array, in place. Leaves the status alone.
    [[nodiscard]] bool convertExecValueToNumberOrArray(VxExecValue& value) const
    {
        return value.isDouble() || convertOperand(value);
    }
    // The value as a number, where it is one. Leaves the status alone.
    [[nodiscard]] bool tryConvertToReal(const VxExecValue& value, double& number) const;
    [[nodiscard]] bool tryConvertToReal(VxValueRef value, double& number) const { return convertToReal(value, number); }

    // The writable element of that name; throws when there is none.
    [[nodiscard]] bool parseEnumValue(const VxExecValue& text, const VxExecEnumTypeInfo& type, int32_t& value);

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

    // Typed evaluation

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

    VxVariableReference* getItVariable() const;
    void setItToValue(VxValueRef value);
    void setItToExecValue(VxExecValue value);
    void setItToEmpty();
    // Native text, written over the text that "it" holds when nothing else holds that.
    void setItToNativeText(std::string_view text);
    // The variable that the name means to the running handler or script, or null.
    std::unique_ptr<VxVariableReference> findVariable(VxNameRef name) const;

    static void setTheResultToEmpty()
    {
        VxResultSetToEmpty();
    }
    static void setTheResultToValue(VxValueRef value)
    {
        VxResultSetToValue(value);
    }
    static void setTheResultToExecValue(VxExecValue value);
    static void setTheResultToCString(const char* text)
    {
        VxResultSetToCString(text);
    }
    static void setTheResultToNumber(double number)
    {
        VxResultSetToNumber(number);
    }

    // Guards of secure mode: false, with the category's error recorded, when the operation must not go on.

    [[nodiscard]] bool ensureDiskAccessIsAllowed();
    [[nodiscard]] bool ensureNetworkAccessIsAllowed();
    [[nodiscard]] bool ensureProcessIsAllowed();
    [[nodiscard]] bool ensurePrintingIsAllowed();
    [[nodiscard]] bool ensurePrivacyIsAllowed();

    // Running text with this context's variables

    [[nodiscard]] bool evalExprText(VxStringRef text, VxOwnedValue& value);
    [[nodiscard]] bool evalExprTextAsExecValue(VxStringRef text, VxExecValue& value);
    void doScriptText(VxStringRef text, uint32_t line, uint32_t column);

private:
    bool convertOperand(VxExecValue& value) const;
    bool failUnless(bool succeeded)
    {
        if (!succeeded)
            setError();
        return succeeded;
    }
    bool convertToRectangle(VxValueRef value, int32_t minimumSize, VxRectangle& rectangle) const;
    template<typename To>
    bool convertBoxed(const VxExecValue& from, bool (VxExecutionContext::*rule)(VxValueRef, To&) const, To& to);

    VxExecStatus m_status = VxExecStatus::Normal;
    uint32_t m_partId = 0;
    uint32_t m_line = 0;
    uint32_t m_column = 0;
    VxVariable* m_frameSlots = nullptr;
    VxCallFrame* m_frame = nullptr;
    VxObject* m_object = nullptr;
    VxParentScriptUse* m_parentScriptUse = nullptr;
    VxScriptHandlerList* m_handlerList = nullptr;
    VxScriptHandler* m_handler = nullptr;

    // The delimiters that the handler has set, each absent while it has its default. The set is absent until the
    // first is set, so that a call neither takes references nor gives them back.
    class Delimiters {
    public:
        struct Set {
            VxOwnedString item;
            VxOwnedString column;
            VxOwnedString line;
            VxOwnedString row;
        };

        Delimiters() = default;
        Delimiters(const Delimiters& other) : m_set(other.copySet()) {}
        Delimiters& operator=(const Delimiters& other)
        {
            if (this != &other)
                m_set = other.copySet();
            return *this;
        }
        Delimiters(Delimiters&&) noexcept = default;
        Delimiters& operator=(Delimiters&&) noexcept = default;
        ~Delimiters() = default;

        const Set* get() const { return m_set.get(); }
        Set& ensure()
        {
            if (!m_set)
                m_set = std::make_unique<Set>();
            return *m_set;
        }

    private:
        std::unique_ptr<Set> copySet() const
        {
            if (!m_set)
                return nullptr;
            return std::make_unique<Set>(*m_set);
        }

        std::unique_ptr<Set> m_set;
    };
    Delimiters m_delimiters;

    VxNumberFormat m_numberFormat;
    uint16_t m_centuryCutOff = 35;
    bool m_caseSensitive = false;
    bool m_formSensitive = false;
    bool m_convertOctals = false;
    bool m_wholeMatches = false;
    bool m_useSystemDate = false;
    bool m_useUnicode = false;
};
