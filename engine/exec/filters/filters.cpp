#include "engine/exec/filters/filters.h"

#include "engine/exec/context.h"
#include "engine/exec/filters/url_encoding.h"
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
    std::iota(inverse.begin(), inverse.end(), uint8_t{0});
    for (size_t byte = 0; byte < table.size(); ++byte)
        inverse[table[byte]] = static_cast<uint8_t>(byte);
    return inverse;
}

bool translate(VxDataRef data, const ByteTable& table, VxOwnedData& result)
{
    std::string bytes(VxDataGetView(data));
    for (char& byte : bytes)
        byte = static_cast<char>(table[static_cast<uint8_t>(byte)]);
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), result.out());
}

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

void VxFiltersEvalUniEncodeToUtf16(VxExecutionContext& context, VxStringRef text, VxOwnedData& result)
{
    failUnless(context, VxStringEncode(text, VxStringEncoding::Utf16, result.out()));
}

void VxFiltersEvalUniDecodeFromUtf16(VxExecutionContext& context, VxDataRef data, VxOwnedString& result)
{
    failUnless(context, VxStringDecode(data, VxStringEncoding::Utf16, result.out()));
}
