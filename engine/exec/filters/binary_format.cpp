#include "engine/exec/filters/binary_format.h"

#include "engine/core/util/c_strings.h"
#include "engine/exec/strings/conversions.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

using enum VxBinaryNumberForm::Type;
using std::endian;

constexpr VxBinaryNumberForm kNumberForms[] = {
    {u'c', 1, Signed, endian::native},   {u'C', 1, Unsigned, endian::native}, {u's', 2, Signed, endian::native},
    {u'S', 2, Unsigned, endian::native}, {u'n', 2, Signed, endian::big},      {u'm', 2, Unsigned, endian::big},
    {u'i', 4, Signed, endian::native},   {u'I', 4, Unsigned, endian::native}, {u'N', 4, Signed, endian::big},
    {u'M', 4, Unsigned, endian::big},    {u'f', 4, Real, endian::native},     {u'd', 8, Real, endian::native},
};

// A number that does not fit 32 bits is 0.
uint64_t readCount(VxTextView format, uint32_t& position)
{
    constexpr uint64_t kTooLarge = uint64_t{UINT32_MAX} + 1;
    uint64_t count = 0;
    for (; position < format.length() && VxCharIsDigit(format[position]); ++position)
        count = std::min(count * 10 + (format[position] - u'0'), kTooLarge);
    return count == kTooLarge ? 0 : count;
}

} // namespace

bool VxFiltersParseBinaryFormat(VxStringRef format, uint32_t& position, VxBinaryDirective& directive)
{
    const auto peek = [&] {
        return position < VxStringGetLength(format) ? VxStringGetCharAtIndex(format, position) : u'\0';
    };
    directive = {.letter = peek()};
    ++position;

    if (peek() == u'{') {
        uint32_t end;
        VxOwnedString name;
        if (!VxStringFirstIndexOfChar(format, U'}', position, VxStringOptions::Exact, end) ||
            !VxStringCopySubstring(format, {position, end - position}, name.out()) ||
            !VxStringsLookupEncoding(name, directive.encoding))
            return false;
        position = end + 1;
    }

    if (peek() == u'*') {
        ++position;
        directive.count.reset();
    } else if (VxCharIsDigit(peek())) {
        directive.count = readCount(VxStringGetView(format), position);
    }
    return true;
}

const VxBinaryNumberForm* VxFiltersFindBinaryNumberForm(char16_t letter)
{
    const auto* form = std::ranges::find(kNumberForms, letter, &VxBinaryNumberForm::letter);
    return form != std::end(kNumberForms) ? form : nullptr;
}
