// The functions that convert, measure and search text.

#include "engine/exec/strings/conversions.h"
#include "engine/exec/strings/patterns.h"
#include "engine/exec/strings/searching.h"
#include "engine/exec/strings/templates.h"
#include "engine/script/functions/function_table.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Adapts the script's text functions to the shared string operations and lists them in one table.
// The small wrappers fill in operands that the script left out, or fix the chunk type, and then
// pass everything on. A row ties a wrapper to its id and error codes, and describedBy points it at
// the record of the operation beneath, since the wrapper is not that operation. The offset
// functions all get their rows from one helper, so their error codes and evaluation order stay
// alike.
constexpr VxParseError OffsetArguments{258};
constexpr VxParseError NumToByteArguments{474};
constexpr VxParseError TextDecodeArguments{542};
constexpr VxParseError TextEncodeArguments{543};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError OffsetSkip{364};
constexpr VxExecError OffsetNeedle{365};
constexpr VxExecError OffsetText{366};
constexpr VxExecError NumToByteOperand{668};
constexpr VxExecError TextDecodeData{832};
constexpr VxExecError TextEncodeText{835};
} // namespace VxExecErrors

namespace {

void evalNumToByte(VxExecutionContext& context, int32_t code, VxOwnedData& result)
{
    // The cast wraps a negative code instead of rejecting it: -1 arrives as 4294967295, so the
    // operation sees no sign.
    VxStringsEvalNumToByte(context, static_cast<uint32_t>(code), result);
}

void evalTextDecode(VxExecutionContext& context, VxDataRef data, std::optional<VxStringRef> encoding,
                    VxOwnedString& result)
{
    // The default applies only when the operand is absent. An encoding that the script gives, even
    // an empty one, is passed on as it is.
    VxStringsEvalTextDecode(context, data, encoding.value_or(VxSTR("native")), result);
}

void evalTextEncode(VxExecutionContext& context, VxStringRef text, std::optional<VxStringRef> encoding,
                    VxOwnedData& result)
{
    VxStringsEvalTextEncode(context, text, encoding.value_or(VxSTR("native")), result);
}

// The chunk type is a template parameter so that each instance is a plain function with the same
// signature, which a table row can take as its operation.
template<VxChunkType unit>
void evalOffset(VxExecutionContext& context, VxStringRef needle, VxStringRef text, std::optional<uint32_t> skip,
                uint32_t& result)
{
    // Without a skip operand the count is 0, so no chunk is skipped.
    VxStringsEvalChunkOffset(context, unit, needle, text, skip.value_or(0), result);
}

// Needle and data are taken as binary data, not as strings, so this cannot be one more instance of
// evalOffset.
void evalByteOffset(VxExecutionContext& context, VxDataRef needle, VxDataRef data, std::optional<uint32_t> skip,
                    uint32_t& result)
{
    VxStringsEvalByteOffset(context, needle, data, skip.value_or(0), result);
}

// The offsets of the text chunks share one operation; each function has a record of its own, of the needle, the text,
// the count of chunks to skip and the result.
constexpr VxExecMethodInfo kChunkOffsetRecords[] = {
    {"Strings.Offset", 4},         {"Strings.CodepointOffset", 4}, {"Strings.CodeunitOffset", 4},
    {"Strings.ItemOffset", 4},     {"Strings.LineOffset", 4},      {"Strings.ParagraphOffset", 4},
    {"Strings.SentenceOffset", 4}, {"Strings.TrueWordOffset", 4},  {"Strings.WordOffset", 4},
};

// The operation is an auto parameter because evalByteOffset and the evalOffset instances have
// different function types.
template<auto operation>
constexpr VxFunctionRow offsetFunction(VxFunctionId id)
{
    // The error codes follow the wrapper's operands: needle, text, skip. The evaluation order
    // differs from that: 3, 1, 2 takes the skip first, then the needle, then the text, which shows
    // when the operands have side effects or more than one fails.
    return function<operation>(id, VxParseErrors::OffsetArguments, VxExecErrors::OffsetNeedle, VxExecErrors::OffsetText,
                               VxExecErrors::OffsetSkip)
        .evaluatedInOrder(3, 1, 2);
}

using enum VxFunctionId;

// In each chunk row the chunk type, the function id and the record index must agree, and the
// compiler does not check it. Word, for example, goes with WordOffset and record 8,
// "Strings.WordOffset"; reordering kChunkOffsetRecords means renumbering these rows.
constexpr VxFunctionRow kFunctionRows[] = {
    function<evalNumToByte>(NumToByte, VxParseErrors::NumToByteArguments, VxExecErrors::NumToByteOperand)
        .describedBy(VxExecMethod<&VxStringsEvalNumToByte>),

    function<evalTextDecode>(TextDecode, VxParseErrors::TextDecodeArguments, VxExecErrors::TextDecodeData,
                             VxExecErrors::TextDecodeUnknownEncoding)
        .describedBy(VxExecMethod<&VxStringsEvalTextDecode>),
    function<evalTextEncode>(TextEncode, VxParseErrors::TextEncodeArguments, VxExecErrors::TextEncodeText,
                             VxExecErrors::TextEncodeUnknownEncoding)
        .describedBy(VxExecMethod<&VxStringsEvalTextEncode>),

    offsetFunction<evalByteOffset>(ByteOffset).describedBy(VxExecMethod<&VxStringsEvalByteOffset>),
    offsetFunction<evalOffset<VxChunkType::Character>>(Offset).describedBy(kChunkOffsetRecords[0]),
    offsetFunction<evalOffset<VxChunkType::Codepoint>>(CodepointOffset).describedBy(kChunkOffsetRecords[1]),
    offsetFunction<evalOffset<VxChunkType::Codeunit>>(CodeunitOffset).describedBy(kChunkOffsetRecords[2]),
    offsetFunction<evalOffset<VxChunkType::Item>>(ItemOffset).describedBy(kChunkOffsetRecords[3]),
    offsetFunction<evalOffset<VxChunkType::Line>>(LineOffset).describedBy(kChunkOffsetRecords[4]),
    offsetFunction<evalOffset<VxChunkType::Paragraph>>(ParagraphOffset).describedBy(kChunkOffsetRecords[5]),
    offsetFunction<evalOffset<VxChunkType::Sentence>>(SentenceOffset).describedBy(kChunkOffsetRecords[6]),
    offsetFunction<evalOffset<VxChunkType::TrueWord>>(TrueWordOffset).describedBy(kChunkOffsetRecords[7]),
    offsetFunction<evalOffset<VxChunkType::Word>>(WordOffset).describedBy(kChunkOffsetRecords[8]),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Text, kFunctionRows);
