// The functions that turn text and bytes into other representations.

#include "engine/exec/filters/filters.h"
#include "engine/exec/security/cipher_queries.h"
#include "engine/script/functions/function_table.h"
#include "foundation/name.h"

namespace VxParseErrors {
constexpr VxParseError Base64DecodeArguments{25};
constexpr VxParseError Base64EncodeArguments{26};
constexpr VxParseError CompressArguments{54};
constexpr VxParseError DecompressArguments{74};
constexpr VxParseError ScrambleTextArguments{96};
constexpr VxParseError IsoToMacArguments{208};
constexpr VxParseError MacToIsoArguments{227};
constexpr VxParseError Md5DigestArguments{241};
constexpr VxParseError UniCodingArguments{432};
constexpr VxParseError UrlDecodeArguments{437};
constexpr VxParseError UrlEncodeArguments{438};
constexpr VxParseError RandomBytesArguments{497};
constexpr VxParseError Sha1DigestArguments{498};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError Base64DecodeOperand{37};
constexpr VxExecError Base64EncodeOperand{38};
constexpr VxExecError CompressOperand{114};
constexpr VxExecError DecompressOperand{140};
constexpr VxExecError ScrambleTextOperand{180};
constexpr VxExecError IsoToMacOperand{274};
constexpr VxExecError MacToIsoOperand{296};
constexpr VxExecError Md5DigestOperand{308};
constexpr VxExecError UniDecodeLanguage{608};
constexpr VxExecError UniDecodeData{609};
constexpr VxExecError UniEncodeLanguage{610};
constexpr VxExecError UniEncodeValue{611};
constexpr VxExecError UrlDecodeOperand{614};
constexpr VxExecError UrlEncodeOperand{615};
constexpr VxExecError RandomBytesOperand{717};
constexpr VxExecError Sha1DigestOperand{718};
} // namespace VxExecErrors

namespace {

bool namesLanguage(std::optional<VxNameRef> language)
{
    return language && !VxNameIsEmpty(*language);
}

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

void evalUniEncode(VxExecutionContext& context, VxValueRef value, std::optional<VxNameRef> language,
                   VxOwnedData& result)
{
    if (VxOwnedData bytes; namesLanguage(language) && context.convertToData(value, bytes))
        VxFiltersEvalUniEncode(context, bytes, *language, result);
    else if (VxOwnedString text; !namesLanguage(language) && context.convertToString(value, text))
        VxFiltersEvalUniEncodeToUtf16(context, text, result);
    else
        context.throwError(VxExecErrors::UniEncodeValue);
}

using enum VxFunctionId;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFiltersEvalBase64Decode>(Base64Decode, VxParseErrors::Base64DecodeArguments,
                                        VxExecErrors::Base64DecodeOperand),
    function<VxFiltersEvalBase64Encode>(Base64Encode, VxParseErrors::Base64EncodeArguments,
                                        VxExecErrors::Base64EncodeOperand),
    function<VxFiltersEvalCompress>(Compress, VxParseErrors::CompressArguments, VxExecErrors::CompressOperand),
    function<VxFiltersEvalDecompress>(Decompress, VxParseErrors::DecompressArguments, VxExecErrors::DecompressOperand),
    function<VxFiltersEvalIsoToMac>(IsoToMac, VxParseErrors::IsoToMacArguments, VxExecErrors::IsoToMacOperand),
    function<VxFiltersEvalMacToIso>(MacToIso, VxParseErrors::MacToIsoArguments, VxExecErrors::MacToIsoOperand),
    function<VxFiltersEvalMD5Digest>(Md5Digest, VxParseErrors::Md5DigestArguments, VxExecErrors::Md5DigestOperand),
    function<VxFiltersEvalSHA1Digest>(Sha1Digest, VxParseErrors::Sha1DigestArguments, VxExecErrors::Sha1DigestOperand),
    function<VxFiltersEvalUrlDecode>(UrlDecode, VxParseErrors::UrlDecodeArguments, VxExecErrors::UrlDecodeOperand),
    function<VxFiltersEvalUrlEncode>(UrlEncode, VxParseErrors::UrlEncodeArguments, VxExecErrors::UrlEncodeOperand),
    function<evalUniDecode>(UniDecode, VxParseErrors::UniCodingArguments, VxExecErrors::UniDecodeData,
                            VxExecErrors::UniDecodeLanguage)
        .describedBy(VxExecMethod<&VxFiltersEvalUniDecode>)
        .evaluatedInOrder(2, 1),
    function<evalUniEncode>(UniEncode, VxParseErrors::UniCodingArguments, VxExecErrors::UniEncodeValue,
                            VxExecErrors::UniEncodeLanguage)
        .describedBy(VxExecMethod<&VxFiltersEvalUniEncode>)
        .evaluatedInOrder(2, 1),

    function<VxSecurityEvalCipherNames>(CipherNames),
    function<VxSecurityEvalEncrypt>(Encrypt, VxParseErrors::ScrambleTextArguments, VxExecErrors::ScrambleTextOperand),
    function<VxSecurityEvalRandomBytes>(RandomBytes, VxParseErrors::RandomBytesArguments,
                                        VxExecErrors::RandomBytesOperand),
};
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Encoding, kFunctionRows);
