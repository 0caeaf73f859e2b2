#include "engine/core/util/c_strings.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "engine/exec/strings/c_conversions.h"
#include "engine/exec/strings/conversions.h"
#include "engine/exec/strings/templates.h"
#include "engine/exec/strings/text_builder.h"

#include <algorithm>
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
    VxCConversion measured; // The flags again, and the width and the precision.
    bool padsWithZeros = false;
    bool isShort = false;
};

} // namespace

// A run of text, then the conversion that follows it unless the letter is 0.
struct VxStringsPreparedFormat::Step {
    std::string text;
    Specifier specifier;
    char16_t letter;
    // Known when the format is read: no conversion, a "d" or "i" that VxStringsWriteCDecimal writes, an "s", an "f"
    // that VxStringsWriteCFixed may write, or any other. In the order of how often scripts write them.
    enum class Form : uint8_t { none, decimal, text, fixed, general } form = Form::none;
};

namespace {

// The arguments not yet used, each taken once and converted as its conversion asks. An unboxed number (a VxExecValue)
// gives what its boxed number would give, without being boxed.
template<typename Argument>
class Arguments {
public:
    explicit Arguments(std::span<const Argument> arguments) : m_rest(arguments) {}

    // `convert` is one of the context's conversions to `Type`, the only one that gives a `Type`.
    template<typename Type>
    bool take(const VxExecutionContext& context, bool (VxValueContext::*convert)(VxValueRef, Type&) const, Type& value)
    {
        if (m_rest.empty())
            return false;
        const Argument& argument = m_rest.front();
        m_rest = m_rest.subspan(1);
        if constexpr (std::is_same_v<Argument, VxExecValue>) {
            if constexpr (std::is_arithmetic_v<Type>) {
                if (argument.isNumber()) {
                    value = fromNumber<Type>(argument.numberAsDouble());
                    return true;
                }
            }
            if (!argument.isValueRef()) {
                m_boxed = argument.box();
                return m_boxed && convertOrKeep(context, convert, m_boxed.get(), value);
            }
            return convertOrKeep(context, convert, argument.asValue(), value);
        } else {
            return convertOrKeep(context, convert, argument.get(), value);
        }
    }

    // The argument that could not be converted, or null.
    VxValueRef failed() const { return m_failed; }

private:
    template<typename Type>
    static Type fromNumber(double number)
    {
        if constexpr (std::is_same_v<Type, int32_t>)
            return VxExecutionContext::integerOf(number);
        else if constexpr (std::is_same_v<Type, uint32_t>)
            return VxExecutionContext::unsignedIntegerOf(number);
        else
            return number;
    }

    template<typename Type>
    bool convertOrKeep(const VxExecutionContext& context, bool (VxValueContext::*convert)(VxValueRef, Type&) const,
                       VxValueRef argument, Type& value)
    {
        if ((context.*convert)(argument, value))
            return true;
        m_failed = argument;
        return false;
    }

    std::span<const Argument> m_rest;
    VxValueRef m_failed = nullptr;
    VxOwnedValue m_boxed; // An unboxed value that is not a number, boxed to be converted.
};

// Reads a format, handing its runs of text, its escapes and its conversions to a sink in order. False as soon as the
// sink refuses one, or a measure is out of bounds.
//
// The sink gives: text(VxTextView), character(VxNativeChar) and conversion(const Specifier&, char16_t letter), each
// true to go on, and measure(bool isPrecision, int64_t&) for a width or precision written "*".
template<typename Sink>
class FormatReader {
public:
    FormatReader(VxTextView format, Sink& sink) : m_format(format), m_sink(sink) {}

    bool read()
    {
        while (!atEnd()) {
            bool going;
            if (accept(u'\\'))
                going = m_sink.character(readEscape());
            else if (!accept(u'%'))
                going = m_sink.text(takePlainRun());
            else if (accept(u'%'))
                going = m_sink.character('%');
            else
                going = readConversion();
            if (!going)
                return false;
        }
        return true;
    }

private:
    bool atEnd() const { return m_position == m_format.length(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_format[m_position]; }
    char16_t take() { return atEnd() ? u'\0' : m_format[m_position++]; }
    bool accept(char16_t unit) { return peek() == unit && take() == unit; }

    VxTextView takePlainRun()
    {
        const uint32_t start = m_position;
        while (!atEnd() && peek() != u'%' && peek() != u'\\')
            ++m_position;
        return m_format.slice({start, m_position - start});
    }

    VxNativeChar readEscape()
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
        return static_cast<VxNativeChar>(code);
    }

    // Digits, or "*" for the sink to fill.
    bool readMeasure(bool isPrecision, int64_t& measure)
    {
        measure = 0;
        if (accept(u'*')) {
            if (!m_sink.measure(isPrecision, measure))
                return false;
        } else {
            while (VxCharIsDigit(peek()) && measure <= kLargestMeasure)
                measure = measure * 10 + (take() - u'0');
        }
        return std::abs(measure) <= kLargestMeasure;
    }

    bool readConversion()
    {
        Specifier specifier;
        while (isOneOf(peek(), u" #+-0"))
            specifier.flags += static_cast<char>(take());
        specifier.padsWithZeros = specifier.flags.ends_with('0') && VxCharIsDigit(peek());
        VxCConversion& measured = specifier.measured;
        if (!readMeasure(false, measured.width) || (accept(u'.') && !readMeasure(true, measured.precision)))
            return false;
        for (const char flag : specifier.flags) {
            measured.left |= flag == '-';
            measured.plus |= flag == '+';
            measured.space |= flag == ' ';
            measured.alternate |= flag == '#';
            measured.zeros |= flag == '0';
        }
        specifier.isShort = accept(u'h');
        while (accept(u'l')) {
        }
        return m_sink.conversion(specifier, take());
    }

    VxTextView m_format;
    uint32_t m_position = 0;
    Sink& m_sink;
};

// The conversions' letters, each with the kind of value it takes.
bool takesInteger(char16_t letter)
{
    return isOneOf(letter, u"diouxXc");
}

bool takesReal(char16_t letter)
{
    return isOneOf(letter, u"efgEG");
}

// Writes a format's text and conversions, with the arguments they take, into a new string.
template<typename Argument>
class Writer {
public:
    Writer(VxExecutionContext& context, std::span<const Argument> arguments, VxTextBuilder& output)
        : m_context(context), m_arguments(arguments), m_output(output)
    {}

    bool text(VxTextView text)
    {
        m_output.append(text);
        return true;
    }

    bool character(VxNativeChar character)
    {
        m_output.appendNative(character);
        return true;
    }

    bool measure(bool isPrecision, int64_t& measure)
    {
        if (isPrecision)
            return takeMeasure(&VxExecutionContext::convertToUnsignedInteger, measure);
        return takeMeasure(&VxExecutionContext::convertToInteger, measure);
    }

    // Inline in each of the loops that write, which run it for every conversion.
    [[gnu::always_inline]] bool conversion(const Specifier& specifier, char16_t letter)
    {
        if (letter == u's')
            return appendText(specifier);
        if (takesInteger(letter))
            return appendNumber(specifier, specifier.isShort ? "h" : "", letter, &VxExecutionContext::convertToInteger);
        return takesReal(letter) && appendNumber(specifier, "", letter, &VxExecutionContext::convertToReal);
    }

    // What conversion() writes for a "d" or "i" that VxStringsIsCDecimal takes, without asking again for the letter and
    // the measures.
    [[gnu::always_inline]] bool appendDecimal(const Specifier& specifier)
    {
        int32_t number;
        if (!m_arguments.take(m_context, &VxExecutionContext::convertToInteger, number))
            return false;
        VxCConversionText room;
        m_output.append(VxTextView(VxStringsWriteCDecimal(room, specifier.measured,
                                                          specifier.isShort ? static_cast<int16_t>(number) : number)));
        return true;
    }

    // What conversion() writes for an "f" that VxStringsIsCFixed takes, without asking again for the letter and the
    // measures; a number of more digits than the quick way writes, or one that is not finite, goes the usual way. Out
    // of line, so that the loops that write keep the registers of their quick decimals.
    [[gnu::noinline]] bool appendFixed(const Specifier& specifier)
    {
        double number;
        if (!m_arguments.take(m_context, &VxExecutionContext::convertToReal, number))
            return false;
        VxCConversionText room;
        if (const std::string_view fixed = VxStringsWriteCFixed(room, specifier.measured, number); !fixed.empty())
            m_output.append(VxTextView(fixed));
        else
            appendTaken(specifier, "", u'f', number);
        return true;
    }

    // The width counts characters as the user sees them, and text shorter than it is always padded on the left: "-"
    // and a precision have no effect, and a negative width from "*" is never reached.
    bool appendText(const Specifier& specifier)
    {
        VxOwnedString text;
        if (!m_arguments.take(m_context, &VxExecutionContext::convertToString, text))
            return false;
        uint32_t length = 0;
        const int64_t width = specifier.measured.width;
        if (width > 0)
            VxStringsEvalLength(m_context, text, length);
        if (width > length)
            m_output.appendNativeRepeated(specifier.padsWithZeros ? '0' : ' ', static_cast<size_t>(width - length));
        m_output.append(text);
        return true;
    }

    void fail() { m_context.throwError(VxExecErrors::FormatArgument, m_arguments.failed()); }
    void finish(VxOwnedString& result) { m_output.finish(m_context, result); }

private:
    template<typename Integer>
    bool takeMeasure(bool (VxValueContext::*convert)(VxValueRef, Integer&) const, int64_t& measure)
    {
        Integer given;
        if (!m_arguments.take(m_context, convert, given))
            return false;
        measure = given;
        return true;
    }

    template<typename Number>
    [[gnu::always_inline]] bool appendNumber(const Specifier& specifier, const char* size, char16_t letter,
                                             bool (VxValueContext::*convert)(VxValueRef, Number&) const)
    {
        Number number;
        if (!m_arguments.take(m_context, convert, number))
            return false;
        appendTaken(specifier, size, letter, number);
        return true;
    }

    template<typename Number>
    [[gnu::always_inline]] void appendTaken(const Specifier& specifier, const char* size, char16_t letter,
                                            Number number)
    {
        // The sign of a NaN is an accident of the processor, which the string formatter leaves out too.
        if constexpr (std::is_floating_point_v<Number>)
            number = std::isnan(number) ? std::fabs(number) : number;
        // A negative width from "*" means "-", which the C library works out.
        if (letter != u'c' && specifier.measured.width >= 0) {
            VxCConversionText room;
            std::string_view text;
            if constexpr (std::is_same_v<Number, int32_t>)
                text = VxStringsWriteCInteger(room, specifier.measured, static_cast<char>(letter), number, *size != 0);
            else
                text = VxStringsWriteCReal(room, specifier.measured, static_cast<char>(letter), number);
            if (!text.empty()) {
                m_output.append(VxTextView(text));
                return;
            }
        }
        const std::string conversion = "%" + specifier.flags + "*.*" + size + static_cast<char>(letter);
        const auto width = static_cast<int>(specifier.measured.width);
        const auto precision = static_cast<int>(specifier.measured.precision);
        // Most numbers fit on the stack; the string formatter takes the rest, and reports a failure.
        char usual[64];
        const int length = std::snprintf(usual, sizeof usual, conversion.c_str(), width, precision, number);
        if (length >= 0 && static_cast<size_t>(length) < sizeof usual)
            m_output.append(VxTextView(std::string_view(usual, static_cast<size_t>(length))));
        else
            m_output.appendFormat(conversion.c_str(), width, precision, number);
    }

    VxExecutionContext& m_context;
    Arguments<Argument> m_arguments;
    VxTextBuilder& m_output;
};

// Keeps what a format reader hands it, for a format read once and written many times; refuses what depends on the
// arguments or would fail (a measure "*", an unknown conversion), and text of more than native characters.
class Recorder {
public:
    explicit Recorder(std::vector<VxStringsPreparedFormat::Step>& steps) : m_steps(steps) {}

    bool text(VxTextView text)
    {
        if (!text.isNative())
            return false;
        m_text += text.nativeView();
        return true;
    }

    bool character(VxNativeChar character)
    {
        m_text += static_cast<char>(character);
        return true;
    }

    static bool measure(bool, int64_t&) { return false; }

    bool conversion(const Specifier& specifier, char16_t letter)
    {
        if (!takesInteger(letter) && !takesReal(letter) && letter != u's')
            return false;
        using Form = VxStringsPreparedFormat::Step::Form;
        Form form = Form::general;
        if ((letter == u'd' || letter == u'i') && VxStringsIsCDecimal(specifier.measured))
            form = Form::decimal;
        else if (letter == u's')
            form = Form::text;
        else if (letter == u'f' && VxStringsIsCFixed(specifier.measured))
            form = Form::fixed;
        m_steps.push_back({std::move(m_text), specifier, letter, form});
        m_text.clear();
        return true;
    }

    // The text after the last conversion.
    void finish()
    {
        if (!m_text.empty())
            m_steps.push_back({std::move(m_text), {}, 0});
    }

private:
    std::vector<VxStringsPreparedFormat::Step>& m_steps;
    std::string m_text;
};

} // namespace

namespace {

template<typename Argument>
void evalFormat(VxExecutionContext& context, VxStringRef format, std::span<const Argument> arguments,
                VxOwnedString& result)
{
    // Converting an argument may copy it, which moves the text of a mutable string; and the format may be one of them.
    VxOwnedString stable;
    if (!VxStringCopy(format, stable.out()))
        return context.setError();
    VxTextBuilder text;
    Writer<Argument> writer(context, arguments, text);
    if (!FormatReader(VxStringGetView(stable), writer).read())
        return writer.fail();
    writer.finish(result);
}

} // namespace

void VxStringsEvalFormat(VxExecutionContext& context, VxStringRef format, std::span<const VxOwnedValue> arguments,
                         VxOwnedString& result)
{
    evalFormat(context, format, arguments, result);
}

void VxStringsEvalFormatUnboxed(VxExecutionContext& context, VxStringRef format, std::span<const VxExecValue> arguments,
                                VxOwnedString& result)
{
    evalFormat(context, format, arguments, result);
}

VxStringsPreparedFormat::VxStringsPreparedFormat() = default;
VxStringsPreparedFormat::~VxStringsPreparedFormat() = default;

std::unique_ptr<const VxStringsPreparedFormat> VxStringsPreparedFormat::prepare(VxStringRef format)
{
    auto prepared = std::make_unique<VxStringsPreparedFormat>();
    Recorder recorder(prepared->m_steps);
    if (!FormatReader(VxStringGetView(format), recorder).read())
        return nullptr;
    recorder.finish();
    return prepared;
}

namespace {

// Inline in both ways of writing, as the loop was before there were two.
[[gnu::always_inline]] inline bool writeSteps(std::span<const VxStringsPreparedFormat::Step> steps,
                                              Writer<VxExecValue>& writer)
{
    for (const VxStringsPreparedFormat::Step& step : steps) {
        writer.text(VxTextView(std::string_view(step.text)));
        using Form = VxStringsPreparedFormat::Step::Form;
        if (step.form == Form::none)
            continue;
        const bool written = step.form == Form::decimal ? writer.appendDecimal(step.specifier)
                             : step.form == Form::text  ? writer.appendText(step.specifier)
                             : step.form == Form::fixed ? writer.appendFixed(step.specifier)
                                                        : writer.conversion(step.specifier, step.letter);
        if (!written) {
            writer.fail();
            return false;
        }
    }
    return true;
}

} // namespace

void VxStringsPreparedFormat::eval(VxExecutionContext& context, std::span<const VxExecValue> arguments,
                                   VxOwnedString& result) const
{
    VxTextBuilder text;
    Writer<VxExecValue> writer(context, arguments, text);
    if (writeSteps(m_steps, writer))
        writer.finish(result);
}

// The measures of a prepared format are written in it, so each conversion takes the next argument.
bool VxStringsPreparedFormat::readsAsNumber(size_t argument) const
{
    for (const Step& step : m_steps) {
        if (step.letter != 0 && argument-- == 0)
            return takesInteger(step.letter) || takesReal(step.letter);
    }
    return false;
}

void VxStringsPreparedFormat::append(VxExecutionContext& context, std::span<const VxExecValue> arguments,
                                     VxTextBuilder& text) const
{
    Writer<VxExecValue> writer(context, arguments, text);
    std::ignore = writeSteps(m_steps, writer);
}
