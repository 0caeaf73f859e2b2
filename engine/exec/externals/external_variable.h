// The variable handles that second-generation plug-ins hold, and the conversions between values and C forms.
//
// A handle is counted by the library. Handles that the engine makes for one call (its arguments, its result, "it")
// are destroyed when the call returns, whatever their count. Every conversion answers an interface error code and
// leaves the handle as it was when it fails.

#pragma once

#include "engine/exec/variables/variable.h"
#include "foundation/value.h"
#include "include/norvane/external_v1.h"

#include <cstdint>
#include <optional>
#include <string>

class VxExecutionContext;

// The settings of the handler that is running, or the defaults when none is.
const VxExecutionContext& VxExternalCurrentSettings();

// The conversion options in the high bits of an options word.
struct VxExternalOptions {
    uint32_t word = 0;

    uint8_t valueType() const { return word & 0xFF; }
    bool isSigned() const { return (word & 0xF) == VX_EXTERNAL_OPTION_SIGNED; }
    uint32_t numberFormat() const { return (word >> 26) & 3; }
    bool convertOctals() const;
    bool caseSensitive() const;
};

class VxExternalVariable {
public:
    VxExternalVariable() = default;
    VxExternalVariable(const VxExternalVariable&) = delete;
    VxExternalVariable& operator=(const VxExternalVariable&) = delete;
    virtual ~VxExternalVariable() = default;

    virtual bool isTemporary() const { return false; }
    virtual bool isTransient() const { return false; }
    virtual VxValueRef getValueRef() = 0; // Borrowed.
    [[nodiscard]] virtual bool setValueRef(VxValueRef value) = 0;

    static VxExternalVariable* from(VxExternalVariableRef handle)
    {
        return reinterpret_cast<VxExternalVariable*>(handle);
    }
    VxExternalVariableRef ref() { return reinterpret_cast<VxExternalVariableRef>(this); }

    void retain() { ++m_references; }
    void release();
    // Handles of one call die with it, so that a release too many from the library frees nothing.
    void belongToCall() { m_belongsToCall = true; }
    int32_t getReferenceCount() const { return m_references; }

    uint32_t getFormat();

    VxExternalError store(VxExternalOptions options, const void* value);
    VxExternalError fetch(VxExternalOptions options, void* destination);
    VxExternalError append(VxExternalOptions options, const void* value);

    VxExternalError convertToString(VxExternalOptions options, VxOwnedString& text);

private:
    VxExternalError storeValue(VxValueRef value) { return setValueRef(value) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY; }
    VxExternalError appendText(VxExternalOptions options, VxStringRef text);
    VxExternalError fetchNativeText(VxExternalOptions options, bool asCString);

    int32_t m_references = 1;
    bool m_belongsToCall = false;
    std::optional<std::string> m_buffer; // The native text of the last native fetch.
};

// Holds its own value: an argument or the result of a call.
class VxExternalTransientVariable : public VxExternalVariable {
public:
    explicit VxExternalTransientVariable(VxValueRef value) : m_value(VxRetained(value)) {}
    bool isTransient() const override { return true; }
    VxValueRef getValueRef() override { return m_value; }
    [[nodiscard]] bool setValueRef(VxValueRef value) override
    {
        m_value = VxRetained(value);
        return true;
    }

private:
    VxOwnedValue m_value;
};

// Made by the interface for the library, which releases it.
class VxExternalTemporaryVariable final : public VxExternalTransientVariable {
public:
    using VxExternalTransientVariable::VxExternalTransientVariable;
    bool isTemporary() const override { return true; }
};

// Reads and writes a variable of the engine, which it does not own.
class VxExternalBoundVariable final : public VxExternalVariable {
public:
    explicit VxExternalBoundVariable(VxVariable& variable) : m_variable(variable) {}
    VxValueRef getValueRef() override { return m_variable.getValueRef(); }
    [[nodiscard]] bool setValueRef(VxValueRef value) override { return m_variable.setValueRef(value); }

private:
    VxVariable& m_variable;
};

// The numeric conversions of text, by the rules that libraries were built against.
VxExternalError VxExternalStringToInteger(VxExternalOptions options, VxStringRef text, uint32_t& bits);
VxExternalError VxExternalNumberToInteger(VxExternalOptions options, double number, uint32_t& bits);
VxExternalError VxExternalStringToReal(VxExternalOptions options, VxStringRef text, double& number);
VxExternalError VxExternalStringToBoolean(VxStringRef text, bool& truth);
