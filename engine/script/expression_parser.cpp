// Turning tokens into an expression tree, by operator precedence.
//
// Operators that still wait for their right operand are kept on a stack of the parser's own; only the operands that
// parse themselves (chunks, functions, properties, subscripts) come back here recursively.

#include "engine/core/machine_stack.h"
#include "engine/core/settings/script.h"
#include "engine/core/util/scoped_value.h"
#include "engine/script/chunk.h"
#include "engine/script/depth_guard.h"
#include "engine/script/functions/function.h"
#include "engine/script/handler_call.h"
#include "engine/script/literal.h"
#include "engine/script/operators/operator.h"
#include "engine/script/property_expression.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <optional>

namespace VxParseErrors {
constexpr VxParseError BadChunkOperand{109};
constexpr VxParseError BadFunctionOperand{110};
constexpr VxParseError OperatorWithoutLeftOperand{112};
constexpr VxParseError PrefixAfterOperand{113};
constexpr VxParseError MissingOperand{114};
constexpr VxParseError UnclosedParenthesis{116};
constexpr VxParseError BadOperand{117};
constexpr VxParseError BadLiteral{118};
constexpr VxParseError StrayTokenInParentheses{119};
} // namespace VxParseErrors

namespace {

// How many parentheses and inner expressions may be open at once.
constexpr uint32_t kMaxNesting = 10000;
uint32_t nesting = 0;

// The height of the tallest expression that the node being parsed has read so far.
uint32_t tallestInnerExpression = 0;

// A finished subtree, and how many of its levels lie above its guards.
struct Subtree {
    VxExpressionPtr node;
    uint32_t height = 0;
};

Subtree guarded(VxExpressionPtr node, uint32_t height)
{
    if (height < VxDepthGuard::kSpacing)
        return {std::move(node), height};
    return {std::make_unique<VxDepthGuard>(std::move(node)), 1};
}

class ExpressionParser {
public:
    ExpressionParser(VxScriptReader& reader, VxExpressionForm form) : m_reader(reader), m_form(form) {}

    bool parse(Subtree& tree);

private:
    enum class Step { Continue, Done, Failed };

    struct WaitingOperator {
        std::unique_ptr<VxOperator> node;
        Subtree left = {};
        bool ignored = false; // It and its right operand are dropped, leaving the left.
    };

    Step readWhereOperandIsDue();
    Step readWhereOperatorIsDue();
    Step readKeyword(const VxKeywordEntry& keyword);
    Step readNumber();
    Step readQuoted();
    Step setWrittenText(std::optional<double> number);
    Step readChunk();
    Step readFunction(VxFunctionId id);
    Step readProperty();
    Step readName();
    Step readPrefixOperator(VxOperatorId id);
    Step readBinaryOperator(std::unique_ptr<VxOperator> node);
    Step readRightParenthesis();
    Step takeWordLiterally();

    VxParseStatus parseNode(VxExpression& node);
    Step parseOperand(VxExpressionPtr node, VxParseError error);
    Step setOperand(VxExpressionPtr node);
    Step operandIsComplete() const;
    void applyLastOperator();
    bool commasJoin() const { return m_form == VxExpressionForm::Whole || m_openGroups != 0; }
    Step stopBeforeToken();
    Step fail(VxParseError error) const;

    VxScriptReader& m_reader;
    const VxExpressionForm m_form;
    std::vector<WaitingOperator> m_waiting;
    Subtree m_operand;             // Empty while one is due.
    bool m_operandIsPlain = false; // It is neither a group nor an operator.
    uint32_t m_openGroups = 0;
    uint32_t m_innerHeight = 0; // Of what the node parsed last has read.
    bool m_afterThe = false;
};

bool ExpressionParser::parse(Subtree& tree)
{
    Step step = Step::Continue;
    while (step == Step::Continue) {
        if (nesting > kMaxNesting || VxMachineStackExhausted())
            step = fail(VxParseErrors::BadOperand);
        else if (m_reader.nextToken())
            step = m_operand.node ? readWhereOperatorIsDue() : readWhereOperandIsDue();
        else if (!m_operand.node)
            step = fail(VxParseErrors::MissingOperand);
        else
            step = m_openGroups != 0 ? fail(VxParseErrors::UnclosedParenthesis) : Step::Done;
    }
    if (step == Step::Failed)
        return false;

    while (!m_waiting.empty())
        applyLastOperator();
    tree = std::move(m_operand);
    return true;
}

ExpressionParser::Step ExpressionParser::readWhereOperandIsDue()
{
    switch (m_reader.tokenKind()) {
    case VxTokenKind::Number: return readNumber();
    case VxTokenKind::Quoted: return readQuoted();
    case VxTokenKind::Comma:
        if (commasJoin())
            return fail(VxParseErrors::OperatorWithoutLeftOperand);
        setOperand(std::make_unique<VxLiteral>(kVxEmptyName));
        return stopBeforeToken();
    default: break;
    }
    if (const VxKeywordEntry* keyword = m_reader.lookup(VxKeywordTable::Factor))
        return readKeyword(*keyword);
    return readName();
}

ExpressionParser::Step ExpressionParser::readWhereOperatorIsDue()
{
    if (m_reader.tokenKind() == VxTokenKind::Comma && commasJoin())
        return readBinaryOperator(VxSyntaxCreateCommaOperator());

    if (const VxKeywordEntry* keyword = m_reader.lookup(VxKeywordTable::Factor)) {
        switch (keyword->type) {
        case VxTokenType::BinaryOperator:
        case VxTokenType::PlusOrMinus: return readBinaryOperator(VxSyntaxCreateOperator(keyword->as<VxOperatorId>()));
        case VxTokenType::UnaryOperator: return readPrefixOperator(keyword->as<VxOperatorId>());
        case VxTokenType::RightParenthesis: return readRightParenthesis();
        default: break;
        }
    } else if (m_reader.tokenKind() == VxTokenKind::Operator) {
        return fail(VxParseErrors::BadOperand);
    }
    return m_openGroups != 0 ? fail(VxParseErrors::StrayTokenInParentheses) : stopBeforeToken();
}

// Operands

ExpressionParser::Step ExpressionParser::readKeyword(const VxKeywordEntry& keyword)
{
    switch (keyword.type) {
    case VxTokenType::The: m_afterThe = true; return Step::Continue;
    case VxTokenType::Chunk: return m_afterThe && keyword.is(VxChunkType::Url) ? readProperty() : readChunk();
    case VxTokenType::Function: return readFunction(keyword.as<VxFunctionId>());
    case VxTokenType::Property: return readProperty();
    case VxTokenType::LeftParenthesis:
    case VxTokenType::UnaryOperator: return readPrefixOperator(keyword.as<VxOperatorId>());
    case VxTokenType::PlusOrMinus:
        // A sign cannot follow another prefix operator.
        if (m_waiting.empty() || m_waiting.back().node->rank() != VxOperatorRank::Prefix)
            return readPrefixOperator(keyword.as<VxOperatorId>());
        [[fallthrough]];
    case VxTokenType::BinaryOperator: return fail(VxParseErrors::OperatorWithoutLeftOperand);
    case VxTokenType::RightParenthesis: return fail(VxParseErrors::MissingOperand);
    default: m_reader.backup(); return fail(VxParseErrors::BadOperand);
    }
}

// The token's string is the one that every literal of the same text shares, across the scripts. Where convertOctals
// could read that text as another number, a number found in it would be lent to them all: such a literal gets a
// string of its own, which takes only the numbers of its own conversions.
bool readsAlikeInEveryBase(VxStringRef text)
{
    double plain, octal;
    const bool isNumber = VxTypeConvertStringToReal(text, plain);
    return isNumber == VxTypeConvertStringToReal(text, octal, true) && (!isNumber || plain == octal);
}

ExpressionParser::Step ExpressionParser::setWrittenText(std::optional<double> number)
{
    const VxStringRef token = m_reader.getToken();
    if (readsAlikeInEveryBase(token)) {
        if (number)
            VxStringSetNumericValue(token, *number);
        return setOperand(std::make_unique<VxLiteral>(m_reader.getTokenName()));
    }
    VxOwnedString own;
    if (!VxStringCreateWithText(VxStringGetView(token), own.out()))
        return fail(VxParseErrors::BadLiteral);
    if (number)
        VxStringSetNumericValue(own, *number);
    return setOperand(std::make_unique<VxLiteral>(own.get()));
}

// A number keeps the text that it was written with.
ExpressionParser::Step ExpressionParser::readNumber()
{
    double number;
    if (!VxTypeConvertStringToReal(m_reader.getToken(), number))
        return fail(VxParseErrors::BadLiteral);
    return setWrittenText(number);
}

ExpressionParser::Step ExpressionParser::readQuoted()
{
    return setWrittenText(std::nullopt);
}

ExpressionParser::Step ExpressionParser::readChunk()
{
    m_reader.backup();
    return parseOperand(std::make_unique<VxChunk>(), VxParseErrors::BadChunkOperand);
}

ExpressionParser::Step ExpressionParser::readFunction(VxFunctionId id)
{
    VxExpressionPtr function = VxSyntaxCreateFunction(id);
    if (!function)
        return fail(VxParseErrors::BadFunctionOperand);
    if (m_afterThe)
        return parseOperand(std::move(function), VxParseErrors::BadFunctionOperand);

    const VxScriptReader atWord = m_reader;
    if (parseNode(*function) == VxParseStatus::Normal)
        return setOperand(std::move(function));

    // It was not meant as a call. The function's errors stay in the list, to explain a failure that follows.
    m_reader = atWord;
    if (m_reader.handler() != nullptr)
        if (VxExpressionPtr variable = m_reader.findVariable(m_reader.getTokenName()))
            return parseOperand(std::move(variable), VxParseErrors::BadOperand);
    return takeWordLiterally();
}

ExpressionParser::Step ExpressionParser::readProperty()
{
    auto property = std::make_unique<VxProperty>();
    if (m_afterThe) {
        // "the" promises a property, so whatever keeps it from being one is an error, told by the property itself.
        m_reader.backup();
        return parseOperand(std::move(property), VxParseErrors::BadOperand);
    }
    const bool parsed = m_reader.tentative([&] {
        m_reader.backup();
        return parseNode(*property) == VxParseStatus::Normal;
    });
    if (parsed)
        return setOperand(std::move(property));
    if (m_reader.lookup(VxKeywordTable::Factor) != nullptr)
        return takeWordLiterally();
    m_reader.backup();
    return fail(VxParseErrors::BadOperand);
}

// A word that is no keyword: a custom property, a constant, a call of a script's function or a variable.
ExpressionParser::Step ExpressionParser::readName()
{
    if (m_afterThe)
        return readProperty();
    if (m_reader.tokenKind() != VxTokenKind::Word)
        return fail(VxParseErrors::BadOperand);
    if (VxExpressionPtr constant = m_reader.lookupConstant())
        return setOperand(std::move(constant));

    const VxOwnedName name = VxRetained(m_reader.getTokenName());
    std::optional<VxTokenKind> following;
    if (m_reader.nextToken()) {
        following = m_reader.tokenKind();
        m_reader.backup();
    }
    if (following == VxTokenKind::LeftParenthesis)
        return parseOperand(std::make_unique<VxFunctionCall>(name), VxParseErrors::BadOperand);

    VxExpressionPtr variable = m_reader.findVariable(name);
    if (!variable && Vxexplicitvariables)
        return fail(VxParseErrors::BadLiteral);
    if (!variable)
        variable = following == VxTokenKind::LeftBracket ? m_reader.findOrCreateVariable(name, kVxEmptyName)
                                                         : m_reader.findOrCreateVariableNoValue(name);
    if (!variable)
        return fail(VxParseErrors::BadOperand);
    return parseOperand(std::move(variable), VxParseErrors::BadOperand);
}

ExpressionParser::Step ExpressionParser::takeWordLiterally()
{
    if (Vxexplicitvariables)
        return fail(VxParseErrors::BadLiteral);
    m_innerHeight = 0;
    return setOperand(std::make_unique<VxLiteral>(m_reader.getTokenName()));
}

VxParseStatus ExpressionParser::parseNode(VxExpression& node)
{
    const VxScopedValue freshCount(tallestInnerExpression, 0u);
    const VxParseStatus status = node.parse(m_reader, std::exchange(m_afterThe, false));
    m_innerHeight = tallestInnerExpression;
    return status;
}

ExpressionParser::Step ExpressionParser::parseOperand(VxExpressionPtr node, VxParseError error)
{
    return parseNode(*node) == VxParseStatus::Normal ? setOperand(std::move(node)) : fail(error);
}

ExpressionParser::Step ExpressionParser::setOperand(VxExpressionPtr node)
{
    m_operand = guarded(std::move(node), std::exchange(m_innerHeight, 0) + 1);
    m_operandIsPlain = true;
    m_afterThe = false;
    return operandIsComplete();
}

ExpressionParser::Step ExpressionParser::operandIsComplete() const
{
    return m_form == VxExpressionForm::Factor && m_openGroups == 0 ? Step::Done : Step::Continue;
}

// Operators

ExpressionParser::Step ExpressionParser::readPrefixOperator(VxOperatorId id)
{
    std::unique_ptr<VxOperator> node = VxSyntaxCreateOperator(id);
    const VxParseStatus status = parseNode(*node);
    if (status == VxParseStatus::Error)
        return Step::Failed;

    // After the very first operand a prefix operator is tolerated, and has no effect.
    const bool ignored = m_operand.node != nullptr;
    if (ignored && !(m_waiting.empty() && m_operandIsPlain))
        return fail(VxParseErrors::PrefixAfterOperand);

    if (status == VxParseStatus::OperandRead) {
        if (!ignored)
            setOperand(std::move(node));
        m_operandIsPlain = false;
        return operandIsComplete();
    }
    if (id == VxOperatorId::Group) {
        ++m_openGroups;
        ++nesting;
    } else {
        node->setRank(VxOperatorRank::Prefix);
    }
    m_waiting.push_back({std::move(node), std::move(m_operand), ignored});
    return Step::Continue;
}

ExpressionParser::Step ExpressionParser::readBinaryOperator(std::unique_ptr<VxOperator> node)
{
    const VxParseStatus status = parseNode(*node);
    if (status == VxParseStatus::Error)
        return Step::Failed;

    // Operators of one rank group to the left, but for "^".
    const VxOperatorRank rank = node->rank();
    const auto bindsFirst = [rank](VxOperatorRank earlier) {
        return earlier > rank || (earlier == rank && rank != VxOperatorRank::Power);
    };
    while (!m_waiting.empty() && bindsFirst(m_waiting.back().node->rank()))
        applyLastOperator();

    // A test such as "is a number" takes the operand before it as its right one, to which tighter operators still
    // apply.
    if (status == VxParseStatus::OperandRead)
        m_waiting.push_back({std::move(node)});
    else
        m_waiting.push_back({std::move(node), std::move(m_operand)});
    return Step::Continue;
}

ExpressionParser::Step ExpressionParser::readRightParenthesis()
{
    if (m_openGroups == 0)
        return stopBeforeToken();
    for (bool closed = false; !closed;) {
        closed = m_waiting.back().node->rank() == VxOperatorRank::Group;
        applyLastOperator();
    }
    --m_openGroups;
    --nesting;
    return operandIsComplete();
}

void ExpressionParser::applyLastOperator()
{
    WaitingOperator last = std::move(m_waiting.back());
    m_waiting.pop_back();
    m_operandIsPlain = false;
    if (last.ignored) {
        m_operand = std::move(last.left);
        return;
    }
    const uint32_t height = std::max(last.left.height, m_operand.height) + 1;
    last.node->setOperands(std::move(last.left.node), std::move(m_operand.node));
    m_operand = guarded(std::move(last.node), height);
}

ExpressionParser::Step ExpressionParser::stopBeforeToken()
{
    m_reader.backup();
    return Step::Done;
}

ExpressionParser::Step ExpressionParser::fail(VxParseError error) const
{
    m_reader.fail(error);
    return Step::Failed;
}

} // namespace

VxParseStatus VxScriptReader::parseExpression(VxExpressionPtr& expression, VxExpressionForm form)
{
    const VxScopedValue deeper(nesting, nesting + 1);
    Subtree tree;
    if (!ExpressionParser(*this, form).parse(tree))
        return VxParseStatus::Error;
    tallestInnerExpression = std::max(tallestInnerExpression, tree.height);
    expression = std::move(tree.node);
    VxInstallNumberPrograms(expression);
    return VxParseStatus::Normal;
}

bool VxScriptReader::requireExpression(VxExpressionPtr& expression, VxParseError code, VxExpressionForm form)
{
    if (parseExpression(expression, form) == VxParseStatus::Normal)
        return true;
    fail(code);
    return false;
}
