#include "engine/core/util/c_strings.h"
#include "engine/exec/context.h"
#include "engine/exec/filters/binary_format.h"
#include "engine/exec/strings/conversions.h"
#include "foundation/bytes.h"
#include "foundation/data.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError BinaryEncodeBadValue{49};
}

namespace {

uint64_t bitsOf(double number, const VxBinaryNumberForm& form)
{
    using enum VxBinaryNumberForm::Type;
    if (form.type == Real && form.size == sizeof(float))
        return std::bit_cast<uint32_t>(static_cast<float>(number));
    if (form.type == Real)
        return std::bit_cast<uint64_t>(number);
    if (form.type == Signed && form.size == sizeof(int32_t))
        return static_cast<uint32_t>(VxTruncate<int32_t>(number));
    return VxTruncate<uint64_t>(number);
}

// The whole characters from the front of the text that fit into so many bytes.
bool encodeCharacters(VxStringRef text, VxStringEncoding encoding, uint64_t room, std::string& bytes)
{
    const uint32_t length = VxStringGetLength(text);
    for (uint32_t start = 0, end; start < length; start = end) {
        end = std::min(VxStringNextGraphemeBreak(text, start), length);
        VxOwnedString character;
        std::string encoded;
        if (!VxStringCopySubstring(text, {start, end - start}, character.out()) ||
            !VxStringConvertToBytes(character, encoding, encoded))
            return false;
        if (bytes.size() + encoded.size() > room)
            break;
        bytes += encoded;
    }
    return true;
}

class Encoder {
public:
    Encoder(VxExecutionContext& context, std::span<const VxOwnedValue> values) : m_context(context), m_values(values) {}

    bool run(VxStringRef format, VxOwnedData& result)
    {
        if (!VxDataCreateMutable(0, m_output.out()))
            return false;
        VxBinaryDirective directive;
        for (uint32_t position = 0; position < VxStringGetLength(format);) {
            if (!VxFiltersParseBinaryFormat(format, position, directive) || !encode(directive))
                return false;
        }
        return VxDataCopy(m_output, result.out());
    }

private:
    bool fail(VxExecError error, VxValueRef hint = nullptr)
    {
        m_context.throwError(error, hint);
        return false;
    }

    bool takeValue()
    {
        if (m_values.empty())
            return fail(VxExecErrors::BinaryEncodeValue);
        m_value = m_values.front();
        m_values = m_values.subspan(1);
        return true;
    }

    // Exactly `size` bytes: as many of these as fit, and then padding.
    bool appendField(std::string_view bytes, uint64_t size, uint8_t padding = 0)
    {
        bytes = bytes.substr(0, size);
        return VxDataGetLength(m_output) + size <= kVxStringMaxLength &&
               VxDataAppendBytes(m_output, bytes.data(), bytes.size()) &&
               VxDataPad(m_output, padding, static_cast<uint32_t>(size - bytes.size()));
    }

    bool encode(const VxBinaryDirective& directive)
    {
        if (directive.doesNothing())
            return m_values.empty() || takeValue();
        if (const VxBinaryNumberForm* form = VxFiltersFindBinaryNumberForm(directive.letter))
            return encodeNumbers(*form, directive.count.value_or(1));

        VxOwnedString text;
        if (!takeValue() || !m_context.convertToString(m_value, text))
            return false;
        switch (directive.letter) {
        case u'a':
        case u'A': return encodeNativeText(directive, VxNativeText(text).span());
        case u'b':
        case u'B':
        case u'h':
        case u'H': return encodeDigits(directive, VxNativeText(text).span());
        case u'u':
        case u'U': return encodeText(directive, text);
        case u'x': return encodeZeros(directive, text);
        default: return fail(VxExecErrors::BinaryEncodeBadValue);
        }
    }

    bool encodeNumbers(const VxBinaryNumberForm& form, uint64_t count)
    {
        std::vector<uint8_t> bytes;
        VxByteWriter writer(bytes, form.order);
        for (; count > 0; --count) {
            double number;
            if (!takeValue())
                return false;
            if (!m_context.convertToReal(m_value, number))
                return fail(VxExecErrors::BinaryEncodeBadValue, m_value);
            const uint64_t bits = bitsOf(number, form);
            switch (form.size) {
            case sizeof(uint8_t): writer.write<uint8_t>(static_cast<uint8_t>(bits)); break;
            case sizeof(uint16_t): writer.write<uint16_t>(static_cast<uint16_t>(bits)); break;
            case sizeof(uint32_t): writer.write<uint32_t>(static_cast<uint32_t>(bits)); break;
            default: writer.write<uint64_t>(bits);
            }
        }
        return appendField(VxTextOf(bytes), bytes.size());
    }

    bool encodeNativeText(const VxBinaryDirective& directive, std::string_view text)
    {
        return appendField(text, directive.count.value_or(text.size()), directive.letter == u'A' ? ' ' : 0);
    }

    bool encodeDigits(const VxBinaryDirective& directive, std::string_view digits)
    {
        const VxBinaryDigitLayout layout(directive.letter);
        const uint64_t count = directive.count.value_or(digits.size());
        digits = digits.substr(0, count);

        std::vector<uint8_t> bytes(layout.bytesFor(digits.size()));
        for (size_t index = 0; index < digits.size(); ++index) {
            const int digit = VxCharHexValue(digits[index]);
            if (digit < 0 || digit >= layout.base())
                return fail(VxExecErrors::BinaryEncodeBadValue, m_value);
            bytes[index / layout.digitsInByte()] |= digit << layout.shiftOf(index);
        }
        return appendField(VxTextOf(bytes), layout.bytesFor(count));
    }

    bool encodeText(const VxBinaryDirective& directive, VxStringRef text)
    {
        std::string bytes;
        if (!directive.count)
            return VxStringConvertToBytes(text, directive.encoding, bytes) && appendField(bytes, bytes.size());

        const uint64_t size = *directive.count;
        std::string space;
        if (size > kVxStringMaxLength || !encodeCharacters(text, directive.encoding, size, bytes) ||
            !VxStringConvertToBytes(VxSTR(" "), directive.encoding, space))
            return false;
        while (directive.letter == u'U' && bytes.size() + space.size() <= size)
            bytes += space;
        return appendField(bytes, size);
    }

    bool encodeZeros(const VxBinaryDirective& directive, VxStringRef text)
    {
        uint32_t length;
        VxStringsEvalLength(m_context, text, length);
        return appendField("", directive.count.value_or(length));
    }

    VxExecutionContext& m_context;
    std::span<const VxOwnedValue> m_values; // Those not yet used.
    VxValueRef m_value = nullptr;
    VxOwnedData m_output;
};

} // namespace

void VxFiltersEvalBinaryEncode(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> values,
                               VxOwnedData& result)
{
    if (!Encoder(context, values).run(format, result))
        context.setError();
}
