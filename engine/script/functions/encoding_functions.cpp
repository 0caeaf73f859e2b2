// The functions that turn text and bytes into other representations.

#include "engine/exec/filters/filters.h"
#include "engine/exec/security/cipher_queries.h"
#include "engine/script/functions/function_table.h"
#include "foundation/name.h"

namespace VxParseErrors {
// Shared by both directions, while the execution errors below tell decoding from encoding and the
// language from the operand.
constexpr VxParseError UniCodingArguments{432};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError UniDecodeLanguage{608};
constexpr VxExecError UniDecodeData{609};
constexpr VxExecError UniEncodeLanguage{610};
constexpr VxExecError UniEncodeValue{611};
} // namespace VxExecErrors

namespace {

// An omitted language and an empty one count as the same thing. The presence test must come first,
// since it guards the dereference.
bool namesLanguage(std::optional<VxNameRef> language)
{
    return language && !VxNameIsEmpty(*language);
}

// The type of the result depends on the language: with one named, the data is converted to bytes
// in that language's encoding; without one, it is read as UTF-16 and the result is text.
void evalUniDecode(VxExecutionContext& context, VxDataRef data, std::optional<VxNameRef> language, VxExecValue& result)
{
    if (VxOwnedData bytes; namesLanguage(language)) {
        VxFiltersEvalUniDecode(context, data, *language, bytes);
        result.set(std::move(bytes));
    } else {
        VxOwnedString text;
        VxFiltersEvalUniDecodeFromUtf16(context, data, text);
        result.set(std::move(text));
    }
}

// Mirrors evalUniDecode: with a language the value is taken as data, without one as text that
// becomes UTF-16.
void evalUniEncode(VxExecutionContext& context, VxValueRef value, std::optional<VxNameRef> language,
                   VxOwnedData& result)
{
    // If a language is named but the value does not convert to data, the second branch is ruled
    // out by its own language test, so control reaches the error and never falls back to UTF-16.
    if (VxOwnedData bytes; namesLanguage(language) && context.convertToData(value, bytes))
        VxFiltersEvalUniEncode(context, bytes, *language, result);
    else if (VxOwnedString text; !namesLanguage(language) && context.convertToString(value, text))
        VxFiltersEvalUniEncodeToUtf16(context, text, result);
    else
        context.throwError(VxExecErrors::UniEncodeValue);
}

using enum VxFunctionId;

// The operand errors are listed in the order of the parameters, value first and language second,
// but evaluation runs the other way round: the second argument, the language, is evaluated before
// the first.
constexpr VxFunctionRow kFunctionRows[] = {
    function<evalUniDecode>(UniDecode, VxParseErrors::UniCodingArguments, VxExecErrors::UniDecodeData,
                            VxExecErrors::UniDecodeLanguage)
        .describedBy(VxExecMethod<&VxFiltersEvalUniDecode>)
        .evaluatedInOrder(2, 1),
    function<evalUniEncode>(UniEncode, VxParseErrors::UniCodingArguments, VxExecErrors::UniEncodeValue,
                            VxExecErrors::UniEncodeLanguage)
        .describedBy(VxExecMethod<&VxFiltersEvalUniEncode>)
        .evaluatedInOrder(2, 1),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Encoding, kFunctionRows);
