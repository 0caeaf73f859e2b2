// Other representations of text and bytes: character sets, URL and Base64 text, gzip and digests.

#pragma once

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
