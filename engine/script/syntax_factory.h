// What compiled syntax says of itself: statements and expressions describe, in frames, the values that they push into
// registers and the operations that they would call with them. Scripts run without it; the text log shows a parsed
// handler as the engine understood it.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using VxSyntaxRegister = uint32_t;

class VxSyntaxFactory {
public:
    virtual ~VxSyntaxFactory() = default;

    void beginStatement(uint32_t line, uint32_t column);
    void endStatement();
    void beginExpression(uint32_t line, uint32_t column);
    void endExpression();

    VxSyntaxRegister pushInt(int64_t value);
    VxSyntaxRegister pushUint(uint64_t value);
    VxSyntaxRegister pushDouble(double value);
    VxSyntaxRegister pushBool(bool value);
    VxSyntaxRegister pushNil();
    VxSyntaxRegister pushList(std::span<const VxSyntaxRegister> elements);
    VxSyntaxRegister pushValue(VxValueRef value);
    VxSyntaxRegister pushEnum(uint32_t value);

    // A command: the registers are the record's parameters, in its order.
    void exec(const VxExecMethodInfo& method, std::span<const VxSyntaxRegister> arguments);
    void exec(const VxExecMethodInfo& method, std::initializer_list<VxSyntaxRegister> arguments)
    {
        exec(method, std::span(arguments.begin(), arguments.size()));
    }
    void execUnimplemented();
    // A function: its result goes to a new register.
    VxSyntaxRegister eval(const VxExecMethodInfo& method, std::span<const VxSyntaxRegister> arguments);
    VxSyntaxRegister eval(const VxExecMethodInfo& method, std::initializer_list<VxSyntaxRegister> arguments)
    {
        return eval(method, std::span(arguments.begin(), arguments.size()));
    }
    VxSyntaxRegister evalUnimplemented();

protected:
    virtual void write(std::string_view line) = 0;

private:
    VxSyntaxRegister push(std::string_view what);

    VxSyntaxRegister m_nextRegister = 0;
};

// Writes each entry as a line of text.
class VxSyntaxTextLog final : public VxSyntaxFactory {
public:
    const std::string& text() const { return m_text; }

protected:
    void write(std::string_view line) override;

private:
    std::string m_text;
};
