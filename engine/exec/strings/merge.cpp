#include "engine/core/error_list.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/strings/templates.h"
#include "engine/exec/strings/text_builder.h"
#include "engine/exec/variables/variable.h"

#include <optional>
#include <vector>

namespace {

constexpr uint32_t kUnclosed = UINT32_MAX;
constexpr uint32_t kMarkLength = 2; // Of the opening and the closing of a tag alike.

bool hasMark(VxTextView text, uint32_t index, std::u16string_view mark)
{
    return index + 1 < text.length() && text[index] == mark[0] && text[index + 1] == mark[1];
}

// The first place at or after `from` where a tag may open: a template is mostly text between its tags. Native text
// keeps ASCII as it is, so its bytes are compared as they stand.
uint32_t nextOpening(VxTextView text, uint32_t from)
{
    const auto scan = [&](const auto* units) {
        while (from < text.length() && units[from] != '[' && units[from] != '<')
            ++from;
        return from;
    };
    return text.isNative() ? scan(text.native()) : scan(text.units());
}

// Finds the closings of tags, in linear time even when there are none. The bodies must be asked for from left to right.
class TagCloser {
public:
    explicit TagCloser(VxTextView text) : m_text(text) {}

    uint32_t endOfStatements(uint32_t body)
    {
        m_statementsEnd = std::max(m_statementsEnd, body);
        while (m_statementsEnd < m_text.length() && !hasMark(m_text, m_statementsEnd, u"?>"))
            ++m_statementsEnd;
        return m_statementsEnd < m_text.length() ? m_statementsEnd : kUnclosed;
    }

    // The first "]]" outside nested brackets.
    uint32_t endOfExpression(uint32_t body)
    {
        if (m_expressionEnds.empty()) {
            if (const std::optional<uint32_t> end =
                    m_text.isNative() ? plainEnd(m_text.native(), body) : plainEnd(m_text.units(), body))
                return *end;
            findExpressionEnds();
        }
        return m_expressionEnds[body];
    }

private:
    // The end of a body with no opening bracket before its first "]]", which is that "]]" (or none), as the table
    // would give it; nothing for any other body.
    template<typename Unit>
    std::optional<uint32_t> plainEnd(const Unit* units, uint32_t body) const
    {
        for (uint32_t index = body; index < m_text.length(); ++index) {
            if (units[index] == '[')
                return std::nullopt;
            if (units[index] == ']' && index + 1 < m_text.length() && units[index + 1] == ']')
                return index;
        }
        return kUnclosed;
    }

    void findExpressionEnds()
    {
        m_expressionEnds.assign(m_text.length() + 1, kUnclosed);
        if (m_text.isNative())
            findExpressionEnds(m_text.native());
        else
            findExpressionEnds(m_text.units());
    }

    // Over the units as they are stored: the brackets are ASCII, which native text keeps as it is.
    template<typename Unit>
    void findExpressionEnds(const Unit* units)
    {
        const uint32_t length = m_text.length();
        std::vector<uint32_t> unmatched; // The closing brackets to the right, the nearest last.
        for (uint32_t index = length; index-- > 0;) {
            if (units[index] != '[') {
                const bool closes = units[index] == ']' && index + 1 < length && units[index + 1] == ']';
                m_expressionEnds[index] = closes ? index : m_expressionEnds[index + 1];
                if (units[index] == ']')
                    unmatched.push_back(index);
            } else if (!unmatched.empty()) {
                m_expressionEnds[index] = m_expressionEnds[unmatched.back() + 1];
                unmatched.pop_back();
            }
        }
    }

    VxTextView m_text;
    uint32_t m_statementsEnd = 0;
    std::vector<uint32_t> m_expressionEnds; // For a body that starts at each index.
};

// Null when the body fails.
VxOwnedValue evaluateBody(const VxExecutionContext& context, VxTextView body, bool isExpression)
{
    VxOwnedString script;
    if (!VxStringCreateWithText(body, script.out()) || body.empty())
        return script;

    const VxErrorLock lock;
    VxExecutionContext inner = context;
    VxOwnedValue value;
    if (isExpression)
        return inner.evalExprText(script, value) ? value : nullptr;
    inner.doScriptText(script, context.line(), context.column());
    value = Vxresult->copyValue();
    inner.setTheResultToEmpty();
    return inner.hasError() ? nullptr : value;
}

bool VxStringsMerge(const VxExecutionContext& context, VxTextView text, VxOwnedString& result)
{
    VxTextBuilder output;
    TagCloser closer(text);
    uint32_t copied = 0;
    for (uint32_t index = nextOpening(text, 0); index < text.length();
         index = nextOpening(text, std::max(index + 1, copied))) {
        const bool isExpression = hasMark(text, index, u"[[");
        if (!isExpression && !hasMark(text, index, u"<?"))
            continue;
        const uint32_t body = index + kMarkLength;
        const uint32_t end = isExpression ? closer.endOfExpression(body) : closer.endOfStatements(body);
        if (end == kUnclosed)
            continue;
        const VxOwnedValue value = evaluateBody(context, text.slice({body, end - body}), isExpression);
        if (!value)
            continue;

        VxOwnedString replacement;
        if (!context.convertToString(value, replacement))
            return false;
        output.append(text.slice({copied, index - copied}));
        output.append(replacement);
        copied = end + kMarkLength;
    }
    output.append(text.from(copied));
    return output.finish(result);
}

} // namespace

void VxStringsEvalMerge(VxExecutionContext& context, VxStringRef text, VxOwnedString& result)
{
    VxOwnedString stable; // The tags may change the variable that the text came from.
    if (!VxStringCopy(text, stable.out()) || !VxStringsMerge(context, VxStringGetView(stable), result))
        context.setError();
}

namespace VxParseErrors {
constexpr VxParseError MergeArguments{244};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MergeOperand{310};
} // namespace VxExecErrors

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalMerge>(VxFunctionId::Merge, VxParseErrors::MergeArguments, VxExecErrors::MergeOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Merge, kFunctionRows);
