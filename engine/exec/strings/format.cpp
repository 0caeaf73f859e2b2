#include "engine/core/util/c_strings.h"
#include "engine/exec/strings/conversions.h"
#include "engine/exec/strings/templates.h"
#include "engine/exec/strings/text_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace {

// A width or precision beyond this is a mistake, and would only exhaust the memory.
constexpr int64_t kLargestMeasure = 1 << 26;

// The units are written out, so that the compiler compares with each in turn.
template<size_t count>
bool isOneOf(char16_t unit, const char16_t (&units)[count])
{
    return std::find(units, units + count - 1, unit) != units + count - 1;
}

struct Specifier {
    std::string flags;
    int64_t width = 0;
    int64_t precision = -1; // None.
    bool padsWithZeros = false;
    bool isShort = false;
};

class Formatter {
public:
    Formatter(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> arguments)
        : m_context(context), m_format(VxStringGetView(format)), m_arguments(arguments)
    {}

    void run(VxOwnedString& result)
    {
        while (!atEnd()) {
            if (accept(u'\\'))
                appendEscape();
            else if (!accept(u'%'))
                appendPlainRun();
            else if (accept(u'%'))
                m_output.appendNative('%');
            else if (!appendConversion())
                return m_context.throwError(VxExecErrors::FormatArgument, m_badArgument);
        }
        m_output.finish(m_context, result);
    }

private:
    bool atEnd() const { return m_position == m_format.length(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_format[m_position]; }
    char16_t take() { return atEnd() ? u'\0' : m_format[m_position++]; }
    bool accept(char16_t unit) { return peek() == unit && take() == unit; }

    void appendPlainRun()
    {
        const uint32_t start = m_position;
        while (!atEnd() && peek() != u'%' && peek() != u'\\')
            ++m_position;
        m_output.append(m_format.slice({start, m_position - start}));
    }

    void appendEscape()
    {
        constexpr std::u16string_view kLetters = u"abfnrtv\\?'\"";
        constexpr std::u16string_view kCharacters = u"\a\b\f\n\r\t\v\\?'\"";

        uint32_t code = 0;
        if (atEnd()) {
            code = '\\';
        } else if (VxCharIsDigit(peek())) {
            for (int digits = 0; digits < 3 && VxCharIsDigit(peek()); ++digits)
                code = code * 8 + (take() - u'0');
        } else if (accept(u'x')) {
            const int first = VxCharHexValue(take());
            if (first >= 0)
                code = VxCharHexValue(peek()) >= 0 ? first * 16 + VxCharHexValue(take()) : first;
        } else if (const size_t index = kLetters.find(take()); index != kLetters.npos) {
            code = kCharacters[index];
        }
        m_output.appendNative(static_cast<VxNativeChar>(code));
    }

    template<typename Type>
    bool takeArgument(bool (VxExecutionContext::*convert)(VxValueRef, Type&) const, Type& value)
    {
        if (m_arguments.empty())
            return false;
        const VxValueRef argument = m_arguments.front();
        m_arguments = m_arguments.subspan(1);
        if ((m_context.*convert)(argument, value))
            return true;
        m_badArgument = argument;
        return false;
    }

    // Digits, or "*" for the next argument.
    template<typename Integer>
    bool takeMeasure(bool (VxExecutionContext::*convert)(VxValueRef, Integer&) const, int64_t& measure)
    {
        measure = 0;
        if (accept(u'*')) {
            Integer given;
            if (!takeArgument(convert, given))
                return false;
            measure = given;
        } else {
            while (VxCharIsDigit(peek()) && measure <= kLargestMeasure)
                measure = measure * 10 + (take() - u'0');
        }
        return std::abs(measure) <= kLargestMeasure;
    }

    bool takeSpecifier(Specifier& specifier)
    {
        while (isOneOf(peek(), u" #+-0"))
            specifier.flags += static_cast<char>(take());
        specifier.padsWithZeros = specifier.flags.ends_with('0') && VxCharIsDigit(peek());
        if (!takeMeasure(&VxExecutionContext::convertToInteger, specifier.width) ||
            (accept(u'.') && !takeMeasure(&VxExecutionContext::convertToUnsignedInteger, specifier.precision)))
            return false;
        specifier.isShort = accept(u'h');
        while (accept(u'l')) {
        }
        return true;
    }

    bool appendConversion()
    {
        Specifier specifier;
        if (!takeSpecifier(specifier))
            return false;
        const char16_t letter = take();
        if (isOneOf(letter, u"diouxXc"))
            return appendNumber(specifier, specifier.isShort ? "h" : "", letter, &VxExecutionContext::convertToInteger);
        if (isOneOf(letter, u"efgEG"))
            return appendNumber(specifier, "", letter, &VxExecutionContext::convertToReal);
        return letter == u's' && appendText(specifier);
    }

    template<typename Number>
    bool appendNumber(const Specifier& specifier, const char* size, char16_t letter,
                      bool (VxExecutionContext::*convert)(VxValueRef, Number&) const)
    {
        Number number;
        if (!takeArgument(convert, number))
            return false;
        // The sign of a NaN is an accident of the processor, which the string formatter leaves out too.
        if constexpr (std::is_floating_point_v<Number>)
            number = std::isnan(number) ? std::fabs(number) : number;
        if constexpr (std::is_same_v<Number, int32_t>) {
            if (*size == 0 && (letter == u'd' || letter == u'i') && appendPlainInteger(specifier, number))
                return true;
        }
        const std::string conversion = "%" + specifier.flags + "*.*" + size + static_cast<char>(letter);
        const auto width = static_cast<int>(specifier.width);
        const auto precision = static_cast<int>(specifier.precision);
        // Most numbers fit on the stack; the string formatter takes the rest, and reports a failure.
        char usual[64];
        const int length = std::snprintf(usual, sizeof usual, conversion.c_str(), width, precision, number);
        if (length >= 0 && static_cast<size_t>(length) < sizeof usual)
            m_output.append(VxTextView(std::string_view(usual, static_cast<size_t>(length))));
        else
            m_output.appendFormat(conversion.c_str(), width, precision, number);
        return true;
    }

    // "%d" and "%05d", the usual ways of writing a whole number, written as the C library writes them; false, having
    // written nothing, for any other flags, a precision or a width from a negative "*".
    bool appendPlainInteger(const Specifier& specifier, int32_t number)
    {
        constexpr int64_t kWidest = 32;
        const bool zeros = specifier.flags == "0";
        if ((!zeros && !specifier.flags.empty()) || specifier.precision >= 0 || specifier.width < 0 ||
            specifier.width > kWidest)
            return false;
        char digits[16];
        const uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
        const char* const end = std::to_chars(digits, std::end(digits), magnitude).ptr;
        const auto length = static_cast<int64_t>(end - digits) + (number < 0 ? 1 : 0);
        const auto padding = static_cast<size_t>(std::max<int64_t>(specifier.width - length, 0));
        char text[kWidest + sizeof digits];
        char* next = text;
        if (!zeros)
            next = std::fill_n(next, padding, ' ');
        if (number < 0)
            *next++ = '-';
        if (zeros)
            next = std::fill_n(next, padding, '0');
        next = std::copy(static_cast<const char*>(digits), end, next);
        m_output.append(VxTextView(std::string_view(text, static_cast<size_t>(next - text))));
        return true;
    }

    // The width counts characters as the user sees them, and text shorter than it is always padded on the left: "-"
    // and a precision have no effect, and a negative width from "*" is never reached.
    bool appendText(const Specifier& specifier)
    {
        VxOwnedString text;
        if (!takeArgument(&VxExecutionContext::convertToString, text))
            return false;
        uint32_t length = 0;
        if (specifier.width > 0)
            VxStringsEvalLength(m_context, text, length);
        const auto padding = static_cast<size_t>(std::max<int64_t>(specifier.width - length, 0));
        m_output.append(VxTextView(std::string(padding, specifier.padsWithZeros ? '0' : ' ')));
        m_output.append(text);
        return true;
    }

    VxExecutionContext& m_context;
    VxTextView m_format;
    uint32_t m_position = 0;
    std::span<const VxOwnedValue> m_arguments; // Those not yet used.
    VxValueRef m_badArgument = nullptr;
    VxTextBuilder m_output;
};

} // namespace

void VxStringsEvalFormat(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> arguments,
                         VxOwnedString& result)
{
    // Converting an argument may copy it, which moves the text of a mutable string; and the format may be one of them.
    VxOwnedString stable;
    if (!VxStringCopy(format, stable.out()))
        return context.setError();
    Formatter(context, stable, arguments).run(result);
}
