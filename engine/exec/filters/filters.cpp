/*
 * Converts bytes and text between representations: the ISO and native character tables, gzip, MD5
 * and SHA-1, URL and Base64 text, and UTF-16. Each operation borrows its operand, leaves the
 * answer in an owned result and reports failure through the context. Most hand the success flag of
 * a helper to failUnless, while the two gzip operations raise error codes of their own. The table
 * at the end binds ten of them to function ids, and its glue evaluates the operand before the
 * operation is called.
 */
#include "engine/exec/filters/filters.h"

#include "engine/exec/context.h"
#include "engine/exec/filters/url_encoding.h"
#include "engine/exec/function_rows.h"
#include "engine/system/digests.h"
#include "engine/system/streams/stream_io.h"
#include "engine/system/text_encodings.h"
#include "foundation/data.h"
#include "foundation/data_filters.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <numeric>

namespace VxExecErrors {
constexpr VxExecError CompressFailed{115};
constexpr VxExecError DecompressNotGzip{141};
constexpr VxExecError DecompressFailed{142};
} // namespace VxExecErrors

namespace {

using ByteTable = std::array<uint8_t, 256>;

void failUnless(VxExecutionContext& context, bool succeeded)
{
    if (!succeeded)
        context.setError();
}

// Of two bytes with one image the higher wins, and a byte that is no image stands for itself.
ByteTable inverseOf(const ByteTable& table)
{
    ByteTable inverse;
    // Starting from identity gives every byte an entry, even one that nothing maps to. If 10 and
    // 20 both map to 65 and nothing maps to 200, inverse[65] ends as 20 and inverse[200] stays
    // 200.
    std::iota(inverse.begin(), inverse.end(), uint8_t{0});
    // The counter has to be wider than a byte: a uint8_t would wrap from 255 to 0 and the loop
    // would never end.
    for (size_t byte = 0; byte < table.size(); ++byte)
        inverse[table[byte]] = static_cast<uint8_t>(byte);
    return inverse;
}

bool translate(VxDataRef data, const ByteTable& table, VxOwnedData& result)
{
    std::string bytes(VxDataGetView(data));
    // The cast to uint8_t matters where char is signed: byte 0xE9 would otherwise become index
    // -23.
    for (char& byte : bytes)
        byte = static_cast<char>(table[static_cast<uint8_t>(byte)]);
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), result.out());
}

// Digester needs a default constructor, update(pointer, length) and a digest() whose result has
// data() and size(). Those bytes are stored as they are, with no step to hexadecimal text.
template<typename Digester>
bool digest(VxDataRef data, VxOwnedData& result)
{
    Digester digester;
    digester.update(VxDataGetBytePtr(data), VxDataGetLength(data));
    const auto bytes = digester.digest();
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), result.out());
}

} // namespace

void VxFiltersEvalIsoToMac(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    failUnless(context, translate(data, VxIsoToNativeTable, result));
}

void VxFiltersEvalMacToIso(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    // Built on the first call and kept; C++ initialises a local static once even when threads
    // arrive together.
    static const ByteTable nativeToIso = inverseOf(VxIsoToNativeTable);
    failUnless(context, translate(data, nativeToIso, result));
}

void VxFiltersEvalCompress(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    if (!VxFilterGzipCompress(data, result.out()))
        context.throwError(VxExecErrors::CompressFailed);
}

void VxFiltersEvalDecompress(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    // Tested first so that data in another format gets 141, while data that passes as gzip but
    // cannot be unpacked gets 142.
    if (!VxFilterIsGzip(data))
        context.throwError(VxExecErrors::DecompressNotGzip);
    else if (!VxFilterGzipDecompress(data, result.out()))
        context.throwError(VxExecErrors::DecompressFailed);
}

void VxFiltersEvalMD5Digest(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    failUnless(context, digest<VxMD5Context>(data, result));
}

void VxFiltersEvalSHA1Digest(VxExecutionContext& context, VxDataRef data, VxOwnedData& result)
{
    failUnless(context, digest<VxSHA1Context>(data, result));
}

void VxFiltersEvalUrlEncode(VxExecutionContext& context, VxStringRef text, VxOwnedString& result)
{
    // false selects native bytes over UTF-8, here and in decoding, so the two must change together
    // for text to survive the round trip.
    failUnless(context, VxFiltersUrlEncode(text, false, result));
}

void VxFiltersEvalUrlDecode(VxExecutionContext& context, VxStringRef text, VxOwnedString& result)
{
    failUnless(context, VxFiltersUrlDecode(text, false, result));
}

void VxFiltersEvalBase64Encode(VxExecutionContext& context, VxDataRef data, VxOwnedString& result)
{
    failUnless(context, VxFilterBase64Encode(data, result.out()));
}

void VxFiltersEvalBase64Decode(VxExecutionContext& context, VxStringRef text, VxOwnedData& result)
{
    failUnless(context, VxFilterBase64Decode(text, result.out()));
}

void VxFiltersEvalUniEncode(VxExecutionContext& context, VxDataRef data, VxNameRef language, VxOwnedData& result)
{
    failUnless(context, VxUtilCharsetDataToUnicode(data, VxUtilCharsetNameToId(VxNameGetString(language)), result));
}

void VxFiltersEvalUniDecode(VxExecutionContext& context, VxDataRef data, VxNameRef language, VxOwnedData& result)
{
    failUnless(context, VxUtilUnicodeDataToCharset(data, VxUtilCharsetNameToId(VxNameGetString(language)), result));
}

// Takes no language, unlike the pair above: the operand is text already, so just the target
// encoding has to be given.
void VxFiltersEvalUniEncodeToUtf16(VxExecutionContext& context, VxStringRef text, VxOwnedData& result)
{
    failUnless(context, VxStringEncode(text, VxStringEncoding::Utf16, result.out()));
}

void VxFiltersEvalUniDecodeFromUtf16(VxExecutionContext& context, VxDataRef data, VxOwnedString& result)
{
    failUnless(context, VxStringDecode(data, VxStringEncoding::Utf16, result.out()));
}

namespace VxParseErrors {
constexpr VxParseError Base64DecodeArguments{25};
constexpr VxParseError Base64EncodeArguments{26};
constexpr VxParseError CompressArguments{54};
constexpr VxParseError DecompressArguments{74};
constexpr VxParseError IsoToMacArguments{208};
constexpr VxParseError MacToIsoArguments{227};
constexpr VxParseError Md5DigestArguments{241};
constexpr VxParseError Sha1DigestArguments{498};
constexpr VxParseError UrlDecodeArguments{437};
constexpr VxParseError UrlEncodeArguments{438};
} // namespace VxParseErrors

namespace VxExecErrors {
// Handed to the evaluation of the operand. When that fails, the glue returns before the operation
// runs, so these codes speak of the argument and not of the conversion.
constexpr VxExecError Base64DecodeOperand{37};
constexpr VxExecError Base64EncodeOperand{38};
constexpr VxExecError CompressOperand{114};
constexpr VxExecError DecompressOperand{140};
constexpr VxExecError IsoToMacOperand{274};
constexpr VxExecError MacToIsoOperand{296};
constexpr VxExecError Md5DigestOperand{308};
constexpr VxExecError Sha1DigestOperand{718};
constexpr VxExecError UrlDecodeOperand{614};
constexpr VxExecError UrlEncodeOperand{615};
} // namespace VxExecErrors

namespace {

// One operand code per row is enough, as each of these operations has one operand. Operand count,
// form and call pointer come from the operation's signature, so changing a signature changes how
// the function is parsed and called.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFiltersEvalBase64Decode>(VxFunctionId::Base64Decode, VxParseErrors::Base64DecodeArguments,
                                        VxExecErrors::Base64DecodeOperand),
    function<VxFiltersEvalBase64Encode>(VxFunctionId::Base64Encode, VxParseErrors::Base64EncodeArguments,
                                        VxExecErrors::Base64EncodeOperand),
    function<VxFiltersEvalCompress>(VxFunctionId::Compress, VxParseErrors::CompressArguments,
                                    VxExecErrors::CompressOperand),
    function<VxFiltersEvalDecompress>(VxFunctionId::Decompress, VxParseErrors::DecompressArguments,
                                      VxExecErrors::DecompressOperand),
    function<VxFiltersEvalIsoToMac>(VxFunctionId::IsoToMac, VxParseErrors::IsoToMacArguments,
                                    VxExecErrors::IsoToMacOperand),
    function<VxFiltersEvalMacToIso>(VxFunctionId::MacToIso, VxParseErrors::MacToIsoArguments,
                                    VxExecErrors::MacToIsoOperand),
    function<VxFiltersEvalMD5Digest>(VxFunctionId::Md5Digest, VxParseErrors::Md5DigestArguments,
                                     VxExecErrors::Md5DigestOperand),
    function<VxFiltersEvalSHA1Digest>(VxFunctionId::Sha1Digest, VxParseErrors::Sha1DigestArguments,
                                      VxExecErrors::Sha1DigestOperand),
    function<VxFiltersEvalUrlDecode>(VxFunctionId::UrlDecode, VxParseErrors::UrlDecodeArguments,
                                     VxExecErrors::UrlDecodeOperand),
    function<VxFiltersEvalUrlEncode>(VxFunctionId::UrlEncode, VxParseErrors::UrlEncodeArguments,
                                     VxExecErrors::UrlEncodeOperand),
};

} // namespace

// Stands outside the namespaces because the span it defines needs external linkage, while the rows
// it points to stay private to this unit.
VX_FUNCTION_HOME_ROWS(Filters, kFunctionRows);
