/*
 * Writes a textual account of pushes and calls, one line per entry, through the virtual write that
 * a subclass supplies. Registers are plain counters: each push or eval names the next one in its
 * line and returns it, and the caller hands those numbers back as the arguments of a later list,
 * exec or eval. The count restarts with each statement, so a register means something only within
 * the statement that gave it.
 */
#include "engine/script/syntax_factory.h"

#include "foundation/string.h"

#include <cstdio>

namespace {

std::string number(double value)
{
    // Seventeen significant digits let any double be read back exactly, so 0.1 shows as
    // 0.10000000000000001. The longest result, such as a negative number with a three-digit
    // exponent, takes 24 characters and fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string joined(std::span<const VxSyntaxRegister> registers)
{
    std::string text;
    for (const VxSyntaxRegister number : registers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

} // namespace

void VxSyntaxFactory::beginStatement(uint32_t line, uint32_t column)
{
    m_nextRegister = 0;
    write("begin statement " + std::to_string(line) + ":" + std::to_string(column));
}

void VxSyntaxFactory::endStatement()
{
    write("end statement");
}

void VxSyntaxFactory::beginExpression(uint32_t line, uint32_t column)
{
    // The count is not reset here, so registers pushed earlier in the statement stay distinct from
    // those of the expression.
    write("begin expression " + std::to_string(line) + ":" + std::to_string(column));
}

void VxSyntaxFactory::endExpression()
{
    write("end expression");
}

VxSyntaxRegister VxSyntaxFactory::push(std::string_view what)
{
    // The line is written before the count moves on, so it names the register that is returned:
    // the first push of 5 in a statement writes "0: push int 5" and returns 0.
    write(std::to_string(m_nextRegister) + ": push " + std::string(what));
    return m_nextRegister++;
}

VxSyntaxRegister VxSyntaxFactory::pushInt(int64_t value)
{
    return push("int " + std::to_string(value));
}

VxSyntaxRegister VxSyntaxFactory::pushUint(uint64_t value)
{
    return push("uint " + std::to_string(value));
}

VxSyntaxRegister VxSyntaxFactory::pushDouble(double value)
{
    return push("double " + number(value));
}

VxSyntaxRegister VxSyntaxFactory::pushBool(bool value)
{
    return push(value ? "bool true" : "bool false");
}

VxSyntaxRegister VxSyntaxFactory::pushNil()
{
    return push("nil");
}

VxSyntaxRegister VxSyntaxFactory::pushList(std::span<const VxSyntaxRegister> elements)
{
    return push("list (" + joined(elements) + ")");
}

VxSyntaxRegister VxSyntaxFactory::pushValue(VxValueRef value)
{
    VxOwnedString description;
    // A null value, or one without a description, still takes a register, so the numbering does
    // not depend on the description.
    if (value == nullptr || !VxValueCopyDescription(value, description.out()))
        return push("value");
    return push("value " + VxStringConvertToUTF8(description));
}

VxSyntaxRegister VxSyntaxFactory::pushEnum(uint32_t value)
{
    return push("enum " + std::to_string(value));
}

void VxSyntaxFactory::exec(const VxExecMethodInfo& method, std::span<const VxSyntaxRegister> arguments)
{
    // A command yields no register, so a dash stands in the number's place and the count stays
    // put.
    write(std::string("-: exec ") + method.name + "(" + joined(arguments) + ")");
}

void VxSyntaxFactory::execUnimplemented()
{
    write("-: exec unimplemented");
}

VxSyntaxRegister VxSyntaxFactory::eval(const VxExecMethodInfo& method, std::span<const VxSyntaxRegister> arguments)
{
    // The arguments already hold their registers, so the result comes after them: with two pushed
    // first, the line starts "2: eval" and ends "(0, 1)".
    write(std::to_string(m_nextRegister) + ": eval " + method.name + "(" + joined(arguments) + ")");
    return m_nextRegister++;
}

VxSyntaxRegister VxSyntaxFactory::evalUnimplemented()
{
    write(std::to_string(m_nextRegister) + ": eval unimplemented");
    return m_nextRegister++;
}

void VxSyntaxTextLog::write(std::string_view line)
{
    m_text += line;
    m_text += '\n';
}
