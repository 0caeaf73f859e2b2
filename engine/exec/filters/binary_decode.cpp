#include "engine/exec/context.h"
#include "engine/exec/filters/binary_format.h"
#include "foundation/bytes.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError BinaryDecodeBadLetter{46};
}

namespace {

double numberOf(VxBytes bytes, const VxBinaryNumberForm& form)
{
    using enum VxBinaryNumberForm::Type;
    VxByteReader reader(bytes, form.order);
    const auto integer = [&](auto bits) -> double {
        return form.type == Signed ? double(static_cast<std::make_signed_t<decltype(bits)>>(bits)) : double(bits);
    };
    switch (form.size) {
    case sizeof(uint8_t): return integer(reader.read<uint8_t>());
    case sizeof(uint16_t): return integer(reader.read<uint16_t>());
    case sizeof(uint32_t):
        return form.type == Real ? std::bit_cast<float>(reader.read<uint32_t>()) : integer(reader.read<uint32_t>());
    default: return std::bit_cast<double>(reader.read<uint64_t>());
    }
}

class Decoder {
public:
    Decoder(VxExecutionContext& context, VxDataRef data, std::span<VxOwnedValue> slots)
        : m_context(context), m_input(VxDataGetBytes(data), std::endian::native), m_slots(slots)
    {}

    bool run(VxStringRef format, uint32_t& filledCount)
    {
        VxBinaryDirective directive;
        for (uint32_t position = 0; position < VxStringGetLength(format) && m_input.remaining() > 0;) {
            if (!VxFiltersParseBinaryFormat(format, position, directive) ||
                !(directive.doesNothing() || decode(directive)))
                return false;
        }
        filledCount = m_filledCount;
        return true;
    }

private:
    bool fail(VxExecError error)
    {
        m_context.throwError(error);
        return false;
    }

    // For a field that the data is too short for, and that is left unread.
    bool passSlot()
    {
        m_slots = m_slots.subspan(1);
        return true;
    }

    bool fillSlot(VxOwnedValue value)
    {
        m_slots.front() = std::move(value);
        ++m_filledCount;
        return passSlot();
    }

    bool fillSlotWithText(std::string_view bytes, VxStringEncoding encoding)
    {
        VxOwnedString text;
        return VxStringCreateWithBytes(bytes.data(), bytes.size(), encoding, text.out()) && fillSlot(std::move(text));
    }

    bool decode(const VxBinaryDirective& directive)
    {
        if (directive.letter == u'x') {
            m_input.skip(std::min<uint64_t>(directive.count.value_or(UINT64_MAX), m_input.remaining()));
            return m_slots.empty() || fillSlot(nullptr);
        }
        if (m_slots.empty())
            return fail(VxExecErrors::BinaryDecodeContainer);
        if (const VxBinaryNumberForm* form = VxFiltersFindBinaryNumberForm(directive.letter))
            return decodeNumbers(*form, directive.count.value_or(1));

        switch (directive.letter) {
        case u'a':
        case u'A':
        case u'u':
        case u'U': return decodeText(directive);
        case u'b':
        case u'B':
        case u'h':
        case u'H': return decodeDigits(directive);
        default: return fail(VxExecErrors::BinaryDecodeBadLetter);
        }
    }

    bool decodeNumbers(const VxBinaryNumberForm& form, uint64_t count)
    {
        for (; count > 0; --count) {
            if (m_input.remaining() < form.size) {
                m_input.skip(m_input.remaining());
                break;
            }
            if (m_slots.empty())
                return fail(VxExecErrors::BinaryDecodeData);
            VxOwnedValue number = VxExecValue(numberOf(m_input.take(form.size), form)).box();
            if (!number || !fillSlot(std::move(number)))
                return false;
        }
        return true;
    }

    bool decodeText(const VxBinaryDirective& directive)
    {
        const uint64_t size = directive.count.value_or(m_input.remaining());
        if (size > m_input.remaining())
            return passSlot();

        std::string_view bytes = VxTextOf(m_input.take(size));
        if (directive.letter == u'A') {
            while (bytes.ends_with(' ') || bytes.ends_with('\0'))
                bytes.remove_suffix(1);
        } else if (directive.letter == u'U') {
            std::string space;
            if (!VxStringConvertToBytes(VxSTR(" "), directive.encoding, space))
                return false;
            while (bytes.ends_with(space))
                bytes.remove_suffix(space.size());
        }
        const bool isNative = directive.letter == u'a' || directive.letter == u'A';
        return fillSlotWithText(bytes, isNative ? VxStringEncoding::Native : directive.encoding);
    }

    bool decodeDigits(const VxBinaryDirective& directive)
    {
        const VxBinaryDigitLayout layout(directive.letter);
        const uint64_t count = directive.count.value_or(m_input.remaining() * layout.digitsInByte());
        if (layout.bytesFor(count) > m_input.remaining())
            return passSlot();

        const VxBytes bytes = m_input.take(layout.bytesFor(count));
        std::string digits(count, '0');
        for (size_t index = 0; index < count; ++index)
            digits[index] =
                "0123456789abcdef"[(bytes[index / layout.digitsInByte()] >> layout.shiftOf(index)) % layout.base()];
        return fillSlotWithText(digits, VxStringEncoding::Native);
    }

    VxExecutionContext& m_context;
    VxByteReader m_input;
    std::span<VxOwnedValue> m_slots; // Those not yet passed.
    uint32_t m_filledCount = 0;
};

} // namespace

void VxFiltersEvalBinaryDecode(VxExecutionContext& context, VxStringRef format, VxDataRef data,
                               std::span<VxOwnedValue> slots, uint32_t& filledCount)
{
    if (!Decoder(context, data, slots).run(format, filledCount))
        context.setError();
}
