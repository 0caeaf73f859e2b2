#include "engine/core/error_list.h"

#include "engine/core/engine_state.h"
#include "engine/core/invocation.h"
#include "engine/core/values/value_context.h"
#include "foundation/string.h"

#include <cstdio>

VxErrorState Vxerrors;

namespace {

constexpr uint32_t kMaxLines = 1025;

void appendNumber(std::u16string& text, uint32_t number)
{
    const std::string digits = std::to_string(number);
    text.append(digits.begin(), digits.end());
}

} // namespace

void VxErrorList::add(VxErrorCode code, uint32_t line, uint32_t column)
{
    appendLine(code, line, column, {});
}

void VxErrorList::addWithValue(VxErrorCode code, uint32_t line, uint32_t column, VxValueRef hint)
{
    VxOwnedString text;
    if (hint != nullptr && accepts() && VxValueContext().convertToString(hint, text))
        appendLine(code, line, column, VxStringConvertToUnicode(text));
    else
        add(code, line, column);
}

void VxErrorList::addWithCString(VxErrorCode code, uint32_t line, uint32_t column, const char* hint)
{
    addWithValue(code, line, column, VxStringFromNative(hint));
}

void VxErrorList::addWithUInt(VxErrorCode code, uint32_t line, uint32_t column, uint32_t hint)
{
    std::u16string text;
    appendNumber(text, hint);
    appendLine(code, line, column, text);
}

void VxErrorList::setText(VxStringRef text, bool frozen)
{
    m_text = VxStringConvertToUnicode(text);
    m_frozen = frozen;
}

VxOwnedString VxErrorList::copyAsString() const
{
    return VxStringFromUTF16(m_text);
}

void VxErrorList::clear()
{
    *this = {};
    if (this == &Vxexecerrors)
        Vxerrorobject = nullptr;
}

bool VxErrorList::accepts() const
{
    return Vxerrorlock <= 0 && !m_frozen;
}

void VxErrorList::appendLine(VxErrorCode code, uint32_t line, uint32_t column, std::u16string_view hint)
{
    if (!accepts())
        return;
    ++m_offered;
    if (line != 0 && m_first.line == 0)
        m_first = {line, column};
    if (m_count == kMaxLines)
        return;
    ++m_count;

    if (!m_text.empty())
        m_text += u'\n';
    appendNumber(m_text, code.number);
    for (const uint32_t number : {line, column}) {
        m_text += u',';
        appendNumber(m_text, static_cast<uint16_t>(number));
    }
    if (!hint.empty()) {
        m_text += u',';
        m_text += hint.substr(0, hint.find(u'\n'));
    }
}

void VxErrorList::printFirstPosition(const char* kind) const
{
    std::fprintf(stderr, "%s: Script %s error at line %u, column %u\n",
                 Vxcommandname ? VxStringConvertToUTF8(Vxcommandname).c_str() : "", kind, m_first.line, m_first.column);
}
