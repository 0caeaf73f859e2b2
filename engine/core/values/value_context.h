// The part of a running handler's state that reading and writing values needs: the status, where the handler stands,
// who is running, the settings that last only as long as the handler, and the conversions that go by them. Objects,
// controls and drawing receive this much; the operations receive the whole execution context (exec/context.h), which
// adds the handler, its variables and the evaluation of syntax nodes.
//
// The conversions report failure by their result alone; the conversions of exec values also set the error status.

#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/defined_above/result.h"
#include "engine/core/error_codes.h"
#include "engine/core/util/number_format.h"
#include "engine/core/values/exec_status.h"
#include "engine/core/values/exec_value.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "foundation/value.h"

class VxObject;
struct VxExecEnumTypeInfo;

class VxValueContext {
public:
    // The default context, for text that is converted outside any handler.
    VxValueContext() = default;
    explicit VxValueContext(VxObject* object) : m_object(object) {}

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

    // Settings

    // In line: every line and item of a chunk asks for its delimiter.
    VxStringRef itemDelimiter() const
    {
        const Delimiters::Set* set = m_delimiters.get();
        return set && set->item ? set->item.get() : kVxCommaString;
    }
    VxStringRef columnDelimiter() const;
    VxStringRef lineDelimiter() const
    {
        const Delimiters::Set* set = m_delimiters.get();
        return set && set->line ? set->line.get() : kVxLineEndString;
    }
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
    static int32_t integerOf(double number)
    {
        constexpr double kHalf = 0.5;
        return VxTruncate<int32_t>(number < 0 ? number - kHalf : number + kHalf);
    }
    static uint32_t unsignedIntegerOf(double number)
    {
        constexpr double kHalf = 0.5;
        return number < 0 ? 0 : VxTruncate<uint32_t>(number + kHalf);
    }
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

    // The result

    static void setTheResultToEmpty() { VxResultSetToEmpty(); }
    static void setTheResultToValue(VxValueRef value) { VxResultSetToValue(value); }
    static void setTheResultToCString(const char* text) { VxResultSetToCString(text); }
    static void setTheResultToNumber(double number) { VxResultSetToNumber(number); }

    // Guards of secure mode: false, with the category's error recorded, when the operation must not go on.

    [[nodiscard]] bool ensureDiskAccessIsAllowed();
    [[nodiscard]] bool ensureNetworkAccessIsAllowed();
    [[nodiscard]] bool ensureProcessIsAllowed();
    [[nodiscard]] bool ensurePrintingIsAllowed();
    [[nodiscard]] bool ensurePrivacyIsAllowed();

protected:
    bool failUnless(bool succeeded)
    {
        if (!succeeded)
            setError();
        return succeeded;
    }

private:
    bool convertOperand(VxExecValue& value) const;
    bool convertToRectangle(VxValueRef value, int32_t minimumSize, VxRectangle& rectangle) const;
    template<typename To>
    bool convertBoxed(const VxExecValue& from, bool (VxValueContext::*rule)(VxValueRef, To&) const, To& to);

    VxExecStatus m_status = VxExecStatus::Normal;
    uint32_t m_partId = 0;
    uint32_t m_line = 0;
    uint32_t m_column = 0;
    VxObject* m_object = nullptr;

    // The delimiters that the handler has set, each absent while it has its default. The set is absent until the
    // first is set, so that a call neither takes references nor gives them back. A set that a run gives up is kept
    // for the next run of the thread that wants one, so that a handler that sets a delimiter each time it is called
    // allocates nothing.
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
                m_set = makeSet();
            return *m_set;
        }

    private:
        struct Recycle {
            void operator()(Set* set) const;
        };
        using SetPtr = std::unique_ptr<Set, Recycle>;

        static SetPtr makeSet();
        // The set that a run of this thread gave up last, emptied, or null.
        static Set*& spare();
        SetPtr copySet() const
        {
            if (!m_set)
                return nullptr;
            SetPtr copy = makeSet();
            *copy = *m_set;
            return copy;
        }

        SetPtr m_set;
    };
    Delimiters m_delimiters;
    void setDelimiter(VxOwnedString Delimiters::Set::*member, VxStringRef delimiter, VxStringRef standard);

    VxNumberFormat m_numberFormat;
    uint16_t m_centuryCutOff = 35;
    bool m_caseSensitive = false;
    bool m_formSensitive = false;
    bool m_convertOctals = false;
    bool m_wholeMatches = false;
    bool m_useSystemDate = false;
    bool m_useUnicode = false;
};
