/*
 * Turns operand descriptions into pushes on a syntax factory. The VxSyntax functions each set a
 * kind and the one field that belongs to it, and compile switches on that kind to read the same
 * field back. Expressions, lists and nodes are held as plain pointers, so the syntax tree has to
 * outlive the operand.
 */
#include "engine/script/syntax_operand.h"

VxSyntaxRegister VxSyntaxOperand::compileElement(const VxExpression* element, VxSyntaxFactory& factory)
{
    return element ? element->compile(factory) : factory.pushNil();
}

// An argument left empty is the empty text.
VxSyntaxRegister VxSyntaxOperand::compileElement(const VxParameter& element, VxSyntaxFactory& factory)
{
    return compileElement(element.expression(), factory);
}

VxSyntaxRegister VxSyntaxOperand::compile(VxSyntaxFactory& factory) const
{
    switch (m_kind) {
    case Kind::Expression: return compileElement(m_expression, factory);
    case Kind::List: {
        std::vector<VxSyntaxRegister> elements;
        // The compiler function was chosen together with the pointer by the constructor, which is
        // what makes its cast from void back to the list type valid.
        m_compileList(m_list, factory, elements);
        return factory.pushList(elements);
    }
    case Kind::Node: return m_compileNode(m_list, factory);
    case Kind::Operands: {
        std::vector<VxSyntaxRegister> elements;
        elements.reserve(m_operands.size());
        // Elements are pushed before the list that names them: two integers at the start of a
        // statement take registers 0 and 1, and the list takes 2.
        for (const VxSyntaxOperand& element : m_operands)
            elements.push_back(element.compile(factory));
        return factory.pushList(elements);
    }
    case Kind::Int: return factory.pushInt(m_int);
    case Kind::Uint: return factory.pushUint(m_uint);
    case Kind::Double: return factory.pushDouble(m_double);
    case Kind::Bool: return factory.pushBool(m_uint != 0);
    case Kind::Value: return factory.pushValue(m_value);
    // A caller has to ask sharedOperand first and reuse that register; compiling such an operand
    // pushes a nil into a new one.
    case Kind::Same: break; // The statement gives the register.
    }
    return factory.pushNil();
}

VxSyntaxOperand VxSyntaxInt(int64_t value)
{
    VxSyntaxOperand operand(VxSyntaxOperand::Kind::Int);
    operand.m_int = value;
    return operand;
}

VxSyntaxOperand VxSyntaxUint(uint64_t value)
{
    VxSyntaxOperand operand(VxSyntaxOperand::Kind::Uint);
    operand.m_uint = value;
    return operand;
}

VxSyntaxOperand VxSyntaxDouble(double value)
{
    VxSyntaxOperand operand(VxSyntaxOperand::Kind::Double);
    operand.m_double = value;
    return operand;
}

VxSyntaxOperand VxSyntaxBool(bool value)
{
    VxSyntaxOperand operand(VxSyntaxOperand::Kind::Bool);
    // A truth value shares the unsigned field as 0 or 1, and compile tests it against zero.
    operand.m_uint = value;
    return operand;
}

VxSyntaxOperand VxSyntaxNil()
{
    // Nil is an expression operand with a null pointer, which compileElement pushes as nil.
    return VxSyntaxOperand(static_cast<const VxExpression*>(nullptr));
}

VxSyntaxOperand VxSyntaxValue(VxValueRef value)
{
    VxSyntaxOperand operand(VxSyntaxOperand::Kind::Value);
    operand.m_value = value;
    return operand;
}

VxSyntaxOperand VxSyntaxSameAs(uint32_t operand)
{
    VxSyntaxOperand same(VxSyntaxOperand::Kind::Same);
    // The index, not a register, is kept here; sharedOperand returns it, so 0 refers to the first
    // operand while other kinds answer -1.
    same.m_uint = operand;
    return same;
}

VxSyntaxOperand VxSyntaxListOf(std::vector<VxSyntaxOperand> elements)
{
    VxSyntaxOperand list(VxSyntaxOperand::Kind::Operands);
    list.m_operands = std::move(elements);
    return list;
}
