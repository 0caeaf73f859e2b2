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
VX_EXEC_METHOD(VxFiltersEvalBase64Decode, "Filters.Base64Decode");
VX_EXEC_METHOD(VxFiltersEvalBase64Encode, "Filters.Base64Encode");
VX_EXEC_METHOD(VxFiltersEvalCompress, "Filters.Compress");
VX_EXEC_METHOD(VxFiltersEvalDecompress, "Filters.Decompress");
VX_EXEC_METHOD(VxFiltersEvalIsoToMac, "Filters.IsoToMac");
VX_EXEC_METHOD(VxFiltersEvalMD5Digest, "Filters.MD5Digest");
VX_EXEC_METHOD(VxFiltersEvalMacToIso, "Filters.MacToIso");
VX_EXEC_METHOD(VxFiltersEvalSHA1Digest, "Filters.SHA1Digest");
VX_EXEC_METHOD(VxFiltersEvalUniDecode, "Filters.UniDecode");
VX_EXEC_METHOD(VxFiltersEvalUniDecodeFromUtf16, "Filters.UniDecodeFromUtf16");
VX_EXEC_METHOD(VxFiltersEvalUniEncode, "Filters.UniEncode");
VX_EXEC_METHOD(VxFiltersEvalUniEncodeToUtf16, "Filters.UniEncodeToUtf16");
VX_EXEC_METHOD(VxFiltersEvalUrlDecode, "Filters.UrlDecode");
VX_EXEC_METHOD(VxFiltersEvalUrlEncode, "Filters.UrlEncode");
