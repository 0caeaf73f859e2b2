// One operand of an operation that a statement describes to the syntax factory: an expression, which may be absent, a
// list of them, or a field that the parse fixed. Statements list their operands in the order of the operation's
// parameters, and the description pushes them in that order.

#pragma once

#include "engine/script/expression.h"
#include "engine/script/parameter.h"
#include "engine/script/syntax_factory.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

class VxSyntaxOperand {
public:
    // An absent expression is pushed as nil.
    VxSyntaxOperand(const VxExpression* expression) : m_kind(Kind::Expression), m_expression(expression) {}
    template<std::derived_from<VxExpression> Node>
    VxSyntaxOperand(const std::unique_ptr<Node>& expression) : VxSyntaxOperand(expression.get())
    {}
    // The arguments of a call, or the targets of a statement, as one list.
    VxSyntaxOperand(const VxParameterList& list)
        : m_kind(Kind::List), m_list(&list), m_compileList(compileEach<VxParameterList>)
    {}
    template<std::derived_from<VxExpression> Node>
    VxSyntaxOperand(const std::vector<std::unique_ptr<Node>>& list)
        : m_kind(Kind::List), m_list(&list), m_compileList(compileEach<std::vector<std::unique_ptr<Node>>>)
    {}

    // A node that is neither an expression nor a list, with the function that describes it. An absent node is nil.
    using NodeCompiler = VxSyntaxRegister (*)(const void* node, VxSyntaxFactory& factory);
    VxSyntaxOperand(const void* node, NodeCompiler compileNode)
        : m_kind(node ? Kind::Node : Kind::Expression), m_list(node), m_compileNode(compileNode)
    {}

    VxSyntaxRegister compile(VxSyntaxFactory& factory) const;

    friend VxSyntaxOperand VxSyntaxInt(int64_t value);
    friend VxSyntaxOperand VxSyntaxUint(uint64_t value);
    friend VxSyntaxOperand VxSyntaxDouble(double value);
    friend VxSyntaxOperand VxSyntaxBool(bool value);
    friend VxSyntaxOperand VxSyntaxNil();
    friend VxSyntaxOperand VxSyntaxValue(VxValueRef value);
    friend VxSyntaxOperand VxSyntaxSameAs(uint32_t operand);
    friend VxSyntaxOperand VxSyntaxListOf(std::vector<VxSyntaxOperand> elements);

    // The operand whose register this one shares, or -1.
    int32_t sharedOperand() const { return m_kind == Kind::Same ? static_cast<int32_t>(m_uint) : -1; }

private:
    enum class Kind : uint8_t { Expression, List, Int, Uint, Double, Bool, Value, Same, Operands, Node };
    using ListCompiler = void (*)(const void* list, VxSyntaxFactory& factory, std::vector<VxSyntaxRegister>& elements);

    explicit VxSyntaxOperand(Kind kind) : m_kind(kind) {}

    static VxSyntaxRegister compileElement(const VxParameter& element, VxSyntaxFactory& factory);
    static VxSyntaxRegister compileElement(const VxExpression* element, VxSyntaxFactory& factory);
    template<std::derived_from<VxExpression> Node>
    static VxSyntaxRegister compileElement(const std::unique_ptr<Node>& element, VxSyntaxFactory& factory)
    {
        return compileElement(element.get(), factory);
    }
    template<typename List>
    static void compileEach(const void* list, VxSyntaxFactory& factory, std::vector<VxSyntaxRegister>& elements)
    {
        for (const auto& element : *static_cast<const List*>(list))
            elements.push_back(compileElement(element, factory));
    }

    Kind m_kind;
    const VxExpression* m_expression = nullptr;
    const void* m_list = nullptr;
    ListCompiler m_compileList = nullptr;
    NodeCompiler m_compileNode = nullptr;
    int64_t m_int = 0;
    uint64_t m_uint = 0;
    double m_double = 0;
    VxValueRef m_value = nullptr;
    std::vector<VxSyntaxOperand> m_operands;
};

VxSyntaxOperand VxSyntaxInt(int64_t value);
VxSyntaxOperand VxSyntaxUint(uint64_t value);
VxSyntaxOperand VxSyntaxDouble(double value);
VxSyntaxOperand VxSyntaxBool(bool value);
VxSyntaxOperand VxSyntaxNil();
// A constant that the parse read, as a value.
VxSyntaxOperand VxSyntaxValue(VxValueRef value);
// The register of an earlier operand, counted from 0: where an operation's result goes back into its container.
VxSyntaxOperand VxSyntaxSameAs(uint32_t operand);
// Operands that make one parameter, such as the fields of a record, as a list.
VxSyntaxOperand VxSyntaxListOf(std::vector<VxSyntaxOperand> elements);

// A field of an enumeration, pushed as its number.
template<typename Enumeration>
requires std::is_enum_v<Enumeration> VxSyntaxOperand VxSyntaxUint(Enumeration value)
{
    return VxSyntaxUint(static_cast<uint64_t>(static_cast<std::underlying_type_t<Enumeration>>(value)));
}
