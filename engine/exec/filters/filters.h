// Other representations of text and bytes: character sets, URL and Base64 text, gzip and digests.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

using VxDataFilter = void(VxExecutionContext& context, VxDataRef data, VxOwnedData& result);
VxDataFilter VxFiltersEvalIsoToMac, VxFiltersEvalMacToIso;
VxDataFilter VxFiltersEvalCompress, VxFiltersEvalDecompress;
VxDataFilter VxFiltersEvalMD5Digest, VxFiltersEvalSHA1Digest;

void VxFiltersEvalUrlEncode(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);
void VxFiltersEvalUrlDecode(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

void VxFiltersEvalBase64Encode(VxExecutionContext& context, VxDataRef data, VxOwnedString& result);
void VxFiltersEvalBase64Decode(VxExecutionContext& context, VxStringRef text, VxOwnedData& result);

// To and from UTF-16 in host order: of bytes in the encoding of a language such as "Japanese", and of text.
void VxFiltersEvalUniEncode(VxExecutionContext& context, VxDataRef data, VxNameRef language, VxOwnedData& result);
void VxFiltersEvalUniDecode(VxExecutionContext& context, VxDataRef data, VxNameRef language, VxOwnedData& result);
void VxFiltersEvalUniEncodeToUtf16(VxExecutionContext& context, VxStringRef text, VxOwnedData& result);
void VxFiltersEvalUniDecodeFromUtf16(VxExecutionContext& context, VxDataRef data, VxOwnedString& result);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalBase64Decode>{"Filters.Base64Decode",
                                                                           VxExecArityOf(&VxFiltersEvalBase64Decode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalBase64Encode>{"Filters.Base64Encode",
                                                                           VxExecArityOf(&VxFiltersEvalBase64Encode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalCompress>{"Filters.Compress",
                                                                       VxExecArityOf(&VxFiltersEvalCompress)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalDecompress>{"Filters.Decompress",
                                                                         VxExecArityOf(&VxFiltersEvalDecompress)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalIsoToMac>{"Filters.IsoToMac",
                                                                       VxExecArityOf(&VxFiltersEvalIsoToMac)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalMD5Digest>{"Filters.MD5Digest",
                                                                        VxExecArityOf(&VxFiltersEvalMD5Digest)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalMacToIso>{"Filters.MacToIso",
                                                                       VxExecArityOf(&VxFiltersEvalMacToIso)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalSHA1Digest>{"Filters.SHA1Digest",
                                                                         VxExecArityOf(&VxFiltersEvalSHA1Digest)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUniDecode>{"Filters.UniDecode",
                                                                        VxExecArityOf(&VxFiltersEvalUniDecode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUniDecodeFromUtf16>{
    "Filters.UniDecodeFromUtf16", VxExecArityOf(&VxFiltersEvalUniDecodeFromUtf16)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUniEncode>{"Filters.UniEncode",
                                                                        VxExecArityOf(&VxFiltersEvalUniEncode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUniEncodeToUtf16>{
    "Filters.UniEncodeToUtf16", VxExecArityOf(&VxFiltersEvalUniEncodeToUtf16)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUrlDecode>{"Filters.UrlDecode",
                                                                        VxExecArityOf(&VxFiltersEvalUrlDecode)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFiltersEvalUrlEncode>{"Filters.UrlEncode",
                                                                        VxExecArityOf(&VxFiltersEvalUrlEncode)};
