// The functions that convert, measure and search text.

#include "engine/exec/strings/conversions.h"
#include "engine/exec/strings/patterns.h"
#include "engine/exec/strings/searching.h"
#include "engine/exec/strings/templates.h"
#include "engine/script/functions/function_table.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError CharToNumArguments{31};
constexpr VxParseError LengthArguments{213};
constexpr VxParseError MergeArguments{244};
constexpr VxParseError NumToCharArguments{257};
constexpr VxParseError OffsetArguments{258};
constexpr VxParseError ReplaceTextArguments{342};
constexpr VxParseError ToLowerArguments{420};
constexpr VxParseError ToUpperArguments{422};
constexpr VxParseError NumToByteArguments{474};
constexpr VxParseError ByteToNumArguments{475};
constexpr VxParseError TextDecodeArguments{542};
constexpr VxParseError TextEncodeArguments{543};
constexpr VxParseError NormalizeTextArguments{544};
constexpr VxParseError CodepointPropertyArguments{545};
constexpr VxParseError BidiDirectionArguments{552};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError CharToNumOperand{59};
constexpr VxExecError LengthOperand{281};
constexpr VxExecError MergeOperand{310};
constexpr VxExecError NumToCharOperand{341};
constexpr VxExecError OffsetSkip{364};
constexpr VxExecError OffsetNeedle{365};
constexpr VxExecError OffsetText{366};
constexpr VxExecError ReplaceTextOperand{502};
constexpr VxExecError ToLowerOperand{597};
constexpr VxExecError ToUpperOperand{599};
constexpr VxExecError NumToByteOperand{668};
constexpr VxExecError TextDecodeData{832};
constexpr VxExecError TextEncodeText{835};
constexpr VxExecError NormalizeTextOperand{839};
constexpr VxExecError BidiDirectionOperand{844};
} // namespace VxExecErrors

namespace {

void evalNumToByte(VxExecutionContext& context, int32_t code, VxOwnedData& result)
{
    VxStringsEvalNumToByte(context, static_cast<uint32_t>(code), result);
}

void evalTextDecode(VxExecutionContext& context, VxDataRef data, std::optional<VxStringRef> encoding,
                    VxOwnedString& result)
{
    VxStringsEvalTextDecode(context, data, encoding.value_or(VxSTR("native")), result);
}

void evalTextEncode(VxExecutionContext& context, VxStringRef text, std::optional<VxStringRef> encoding,
                    VxOwnedData& result)
{
    VxStringsEvalTextEncode(context, text, encoding.value_or(VxSTR("native")), result);
}

template<VxChunkType unit>
void evalOffset(VxExecutionContext& context, VxStringRef needle, VxStringRef text, std::optional<uint32_t> skip,
                uint32_t& result)
{
    VxStringsEvalChunkOffset(context, unit, needle, text, skip.value_or(0), result);
}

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

template<auto operation>
constexpr VxFunctionRow offsetFunction(VxFunctionId id)
{
    return function<operation>(id, VxParseErrors::OffsetArguments, VxExecErrors::OffsetNeedle, VxExecErrors::OffsetText,
                               VxExecErrors::OffsetSkip)
        .evaluatedInOrder(3, 1, 2);
}

using enum VxFunctionId;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalBidiDirection>(BidiDirection, VxParseErrors::BidiDirectionArguments,
                                         VxExecErrors::BidiDirectionOperand),
    function<VxStringsEvalLength>(Length, VxParseErrors::LengthArguments, VxExecErrors::LengthOperand),
    function<VxStringsEvalMerge>(Merge, VxParseErrors::MergeArguments, VxExecErrors::MergeOperand),
    function<VxStringsEvalToLower>(ToLower, VxParseErrors::ToLowerArguments, VxExecErrors::ToLowerOperand),
    function<VxStringsEvalToUpper>(ToUpper, VxParseErrors::ToUpperArguments, VxExecErrors::ToUpperOperand),

    function<VxStringsEvalCharToNum>(CharToNum, VxParseErrors::CharToNumArguments, VxExecErrors::CharToNumOperand),
    function<VxStringsEvalNativeCharToNum>(NativeCharToNum, VxParseErrors::CharToNumArguments,
                                           VxExecErrors::CharToNumOperand),
    function<VxStringsEvalUnicodeCharToNum>(CodepointToNum, VxParseErrors::CharToNumArguments,
                                            VxExecErrors::CharToNumOperand),
    function<VxStringsEvalNumToChar>(NumToChar, VxParseErrors::NumToCharArguments, VxExecErrors::NumToCharOperand),
    function<VxStringsEvalNumToNativeChar>(NumToNativeChar, VxParseErrors::NumToCharArguments,
                                           VxExecErrors::NumToCharOperand),
    function<VxStringsEvalNumToUnicodeChar>(NumToCodepoint, VxParseErrors::NumToCharArguments,
                                            VxExecErrors::NumToCharOperand),
    function<VxStringsEvalByteToNum>(ByteToNum, VxParseErrors::ByteToNumArguments, VxExecErrors::ByteToNumSource),
    function<evalNumToByte>(NumToByte, VxParseErrors::NumToByteArguments, VxExecErrors::NumToByteOperand)
        .describedBy(VxExecMethod<&VxStringsEvalNumToByte>),

    function<evalTextDecode>(TextDecode, VxParseErrors::TextDecodeArguments, VxExecErrors::TextDecodeData,
                             VxExecErrors::TextDecodeUnknownEncoding)
        .describedBy(VxExecMethod<&VxStringsEvalTextDecode>),
    function<evalTextEncode>(TextEncode, VxParseErrors::TextEncodeArguments, VxExecErrors::TextEncodeText,
                             VxExecErrors::TextEncodeUnknownEncoding)
        .describedBy(VxExecMethod<&VxStringsEvalTextEncode>),
    function<VxStringsEvalNormalizeText>(NormalizeText, VxParseErrors::NormalizeTextArguments,
                                         VxExecErrors::NormalizeTextOperand, VxExecErrors::NormalizeTextUnknownForm),
    function<VxStringsEvalCodepointProperty>(CodepointProperty, VxParseErrors::CodepointPropertyArguments,
                                             VxExecErrors::CodepointPropertyBadCharacter,
                                             VxExecErrors::CodepointPropertyUnknown),
    function<VxStringsEvalReplaceText>(ReplaceText, VxParseErrors::ReplaceTextArguments,
                                       VxExecErrors::ReplaceTextOperand, VxExecErrors::ReplaceTextPattern,
                                       VxExecErrors::ReplaceTextOperand),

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
const VxFunctionTable kFunctions(kFunctionRows);

} // namespace

VX_FUNCTION_HOME_ROWS(Text, kFunctionRows);
