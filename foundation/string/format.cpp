// The C library formats one directive at a time, so every argument is taken here, with its own type.

#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/error.h"
#include "foundation/string.h"

namespace {

// A negative precision passed through a star counts as no precision in printf, so this value can
// be handed to the C library as it is.
constexpr int kNoPrecision = -1;

// A width or precision: digits, or a star for one that is among the arguments.
struct Measure {
    int value;
    bool fromArguments = false;
};

// One parsed directive. The views point into the format string, so a directive must not outlive
// it. For "%-08.3lld" the flags are "-0", the width 8, the precision 3, the modifier "ll" and the
// conversion d.
struct Directive {
    std::string_view flags;
    Measure width{0};
    Measure precision{kNoPrecision};
    std::string_view modifier;
    char conversion = 0;

    // The modifier is left out of this test, so a caller to whom it matters checks it separately,
    // as appendInteger does.
    bool isPlain() const { return flags.empty() && width.value == 0 && precision.value == kNoPrecision; }
};

bool accept(std::string_view& format, char character)
{
    if (!format.starts_with(character))
        return false;
    format.remove_prefix(1);
    return true;
}

std::string_view takeRun(std::string_view& format, std::string_view characters)
{
    // When the run reaches the end of the format, find_first_not_of gives npos and substr takes
    // the whole rest.
    const std::string_view run = format.substr(0, format.find_first_not_of(characters));
    format.remove_prefix(run.size());
    return run;
}

Measure takeMeasure(std::string_view& format)
{
    Measure measure{0, accept(format, '*')};
    if (!measure.fromArguments) {
        const std::string_view digits = takeRun(format, "0123456789");
        // Without digits from_chars leaves the value at 0, so "%.f" gets precision 0 and not
        // kNoPrecision. A number too large for an int leaves 0 as well.
        std::from_chars(digits.begin(), digits.end(), measure.value);
    }
    return measure;
}

// Reads from just after the percent sign.
Directive takeDirective(std::string_view& format)
{
    Directive directive;
    // These two conversions right after the percent sign leave nothing for the scans below to
    // find, so they are skipped.
    if (!format.starts_with('@') && !format.starts_with('d')) {
        // Flags go before the width, so that the 0 in "%08d" becomes a flag and the width is 8.
        directive.flags = takeRun(format, " #+-0");
        directive.width = takeMeasure(format);
        if (accept(format, '.'))
            directive.precision = takeMeasure(format);
        directive.modifier = takeRun(format, "hlLjtz");
    }
    // A format that ends in a lone percent sign keeps conversion 0, which appendDirective refuses.
    if (!format.empty()) {
        directive.conversion = format.front();
        format.remove_prefix(1);
    }
    return directive;
}

class Formatter {
public:
    // The copy leaves the caller's list where it was and needs its own va_end, which the
    // destructor supplies.
    Formatter(VxStringRef output, va_list arguments) : m_output(output) { va_copy(m_arguments, arguments); }
    ~Formatter() { va_end(m_arguments); }

    // Alternates between literal text and directives: "a%db" appends "a", then the number, then
    // "b". On failure the output keeps what was appended so far, and VxStringFormatV throws it
    // away.
    bool run(std::string_view format)
    {
        for (;;) {
            const size_t percent = format.find('%');
            if (!VxStringAppendNative(m_output, format.substr(0, percent)))
                return false;
            if (percent == format.npos)
                return true;
            format.remove_prefix(percent + 1);
            if (!appendDirective(takeDirective(format)))
                return false;
        }
    }

private:
    // Type must be what the argument has after default promotion: int for a char or short, double
    // for a float. A wrong type also misplaces the arguments after it.
    template<typename Type>
    Type next()
    {
        return va_arg(m_arguments, Type);
    }

    bool appendDirective(Directive directive)
    {
        // This comes before the stars are read as ints, because a star here stands for a pointer
        // to a VxRange. The range is taken first and the value after it.
        if (directive.conversion == '@')
            return appendValue(directive.width.fromArguments ? *next<const VxRange*>() : kVxWholeRange);

        // Width, then precision, then the value: the order in which the C library expects them
        // among the arguments.
        for (Measure* measure : {&directive.width, &directive.precision}) {
            if (measure->fromArguments)
                measure->value = next<int>();
        }
        switch (directive.conversion) {
        case '%': return VxStringAppendNativeChar(m_output, '%');
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X': return appendInteger(directive);
        // A wide argument is read as 64 bits and narrowed to the int that a plain c takes, so the
        // modifier is not passed on.
        case 'c': return print(directive, "", isWide(directive) ? int(next<long long>()) : next<int>());
        case 'a':
        case 'e':
        case 'f':
        case 'g':
        case 'A':
        case 'E':
        case 'F':
        case 'G':
            return directive.modifier == "L" ? appendReal(directive, "L", next<long double>())
                                             : appendReal(directive, "", next<double>());
        case 's': return appendCString(directive, next<const char*>());
        case 'p': return print(directive, "", next<void*>());
        // An unknown conversion fails the whole format, since the type of its argument, and so the
        // place of the next one, is unknown.
        default: return false;
        }
    }

    bool appendValue(VxRange range)
    {
        const auto value = next<VxValueRef>();
        if (VxValueGetTypeCode(value) == VxValueTypeCode::String)
            return VxStringAppendSubstring(m_output, static_cast<VxStringRef>(value), range);
        VxOwnedString description;
        return VxValueCopyDescription(value, description.out()) &&
               VxStringAppendSubstring(m_output, description, range);
    }

    // Every modifier but "h" and "hh" stands for a 64-bit integer.
    static bool isWide(const Directive& directive)
    {
        return !directive.modifier.empty() && directive.modifier[0] != 'h';
    }

    bool appendInteger(const Directive& directive)
    {
        // One read of a long long serves l, ll, j, t and z alike, which holds only where long and
        // size_t are that wide.
        static_assert(sizeof(long) == sizeof(long long) && sizeof(size_t) == sizeof(long long));
        if (isWide(directive))
            return print(directive, "ll", next<long long>());
        // The modifiers h and hh are passed on, so that the C library narrows the int: "%hhd"
        // prints 300 as 44.
        if (directive.conversion != 'd' || !directive.isPlain() || !directive.modifier.empty())
            return print(directive, directive.modifier, next<int>());
        // digits10 is 9 for a 32-bit int, so there are 11 places: ten digits and a sign, as
        // -2147483648 needs. No terminator is written.
        char digits[std::numeric_limits<int>::digits10 + 2];
        return VxStringAppendNative(m_output, {digits, std::to_chars(digits, std::end(digits), next<int>()).ptr});
    }

    // The sign of a NaN is an accident of the processor.
    bool appendReal(const Directive& directive, std::string_view modifier, auto real)
    {
        return print(directive, modifier, std::isnan(real) ? std::fabs(real) : real);
    }

    bool appendCString(const Directive& directive, const char* text)
    {
        return text && directive.isPlain() ? VxStringAppendNative(m_output, text) : print(directive, "", text);
    }

    // The argument's type must fit the conversion together with the modifier given here, which may
    // differ from the directive's own, since snprintf trusts the format.
    bool print(const Directive& directive, std::string_view modifier, auto argument)
    {
        std::string format = "%";
        // Width and precision go in as arguments whether or not they were given: "%5d" with
        // modifier "h" would become "%*.*hd" with 5 and -1.
        format.append(directive.flags).append("*.*").append(modifier).push_back(directive.conversion);
        const auto printInto = [&](char* buffer, size_t size) {
            return std::snprintf(buffer, size, format.c_str(), directive.width.value, directive.precision.value,
                                 argument);
        };

        char usual[64];
        const int length = printInto(usual, sizeof usual);
        if (length < 0)
            return VxErrorThrowOutOfMemory();
        // snprintf returns the full length without the terminator, even when it cut the text. So
        // 63 characters fit here and 64 do not.
        if (size_t(length) < sizeof usual)
            return VxStringAppendNativeChars(m_output, usual, length);
        std::string text(length, 0);
        // The size counts the terminator, which lands on the one that std::string already keeps
        // after its last character.
        printInto(text.data(), text.size() + 1);
        return VxStringAppendNative(m_output, text);
    }

    VxStringRef m_output;
    va_list m_arguments;
};

} // namespace

// The text is built in a mutable string of its own and made immutable at the end. The caller's
// string is assigned only once everything has succeeded, and ownership passes to it.
bool VxStringFormatV(VxStringRef& string, const char* format, va_list arguments)
{
    VxOwnedString output;
    if (!VxStringCreateMutable(0, output.out()) || !Formatter(output, arguments).run(format) ||
        !VxStringMakeImmutable(output))
        return false;
    string = output.take();
    return true;
}

bool VxStringFormat(VxStringRef& string, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool succeeded = VxStringFormatV(string, format, arguments);
    va_end(arguments);
    return succeeded;
}

// A failure yields the empty string, not a null one, so a caller that must tell the two apart uses
// VxStringFormat.
VxOwnedString VxStringFormatted(const char* format, ...)
{
    VxOwnedString string;
    va_list arguments;
    va_start(arguments, format);
    const bool succeeded = VxStringFormatV(string.out(), format, arguments);
    va_end(arguments);
    return succeeded ? std::move(string) : VxRetained(kVxEmptyString);
}

// The text is complete before anything is appended, so a failed format leaves self as it was, and
// self may be among the arguments.
bool VxStringAppendFormatV(VxStringRef self, const char* format, va_list arguments)
{
    VxOwnedString text;
    return VxStringFormatV(text.out(), format, arguments) && VxStringAppend(self, text);
}

bool VxStringAppendFormat(VxStringRef self, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool succeeded = VxStringAppendFormatV(self, format, arguments);
    va_end(arguments);
    return succeeded;
}
