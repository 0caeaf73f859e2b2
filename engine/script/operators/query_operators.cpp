// "is" in all its forms, and "there is".

#include "engine/core/util/value_helpers.h"
#include "engine/exec/files/existence.h"
#include "engine/exec/membership.h"
#include "engine/exec/method_infos.h"
#include "engine/exec/strings/conversions.h"
#include "engine/exec/type_queries.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/reference_text.h"
#include "engine/script/commands/command.h"
#include "engine/script/operators/operator_families.h"

namespace VxParseErrors {
constexpr VxParseError IsAmongBadUnit{203};
constexpr VxParseError IsBadType{204};
constexpr VxParseError IsWithoutOperand{205};
constexpr VxParseError IsIncomplete{206};
constexpr VxParseError ThereIsBadName{416};
constexpr VxParseError ThereWithoutIs{417};
constexpr VxParseError ThereIsBadObject{418};
constexpr VxParseError IsStrictlyWithoutArticle{562};
constexpr VxParseError IsStrictlyBinaryWithoutString{563};
constexpr VxParseError IsStrictlyBadType{564};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError IsLeft{268};
constexpr VxExecError IsRight{269};
constexpr VxExecError ThereIsName{591};
} // namespace VxExecErrors

namespace {

using namespace VxExecErrors;

VxTypeQuery* queryOf(VxTypeWord type)
{
    switch (type) {
    case VxTypeWord::Boolean: return VxLogicEvalIsABoolean;
    case VxTypeWord::Color: return VxGraphicsEvalIsAColor;
    case VxTypeWord::Date: return VxDateTimeEvalIsADate;
    case VxTypeWord::Integer: return VxMathEvalIsAnInteger;
    case VxTypeWord::Number: return VxMathEvalIsANumber;
    case VxTypeWord::Point: return VxGraphicsEvalIsAPoint;
    case VxTypeWord::Rectangle: return VxGraphicsEvalIsARectangle;
    case VxTypeWord::Array: return VxArraysEvalIsAnArray;
    case VxTypeWord::Ascii: return VxStringsEvalIsAscii;
    case VxTypeWord::Article:
    case VxTypeWord::Among: break;
    }
    return nullptr;
}

// The record of each type query that "is a" and "is strictly a" may make.
const VxExecMethodInfo& recordOf(VxTypeQuery* query)
{
    static constexpr std::pair<VxTypeQuery*, const VxExecMethodInfo&> kRecords[] = {
        {VxLogicEvalIsABoolean, VxExecMethod<&VxLogicEvalIsABoolean>},
        {VxGraphicsEvalIsAColor, VxExecMethod<&VxGraphicsEvalIsAColor>},
        {VxDateTimeEvalIsADate, VxExecMethod<&VxDateTimeEvalIsADate>},
        {VxMathEvalIsAnInteger, VxExecMethod<&VxMathEvalIsAnInteger>},
        {VxMathEvalIsANumber, VxExecMethod<&VxMathEvalIsANumber>},
        {VxGraphicsEvalIsAPoint, VxExecMethod<&VxGraphicsEvalIsAPoint>},
        {VxGraphicsEvalIsARectangle, VxExecMethod<&VxGraphicsEvalIsARectangle>},
        {VxArraysEvalIsAnArray, VxExecMethod<&VxArraysEvalIsAnArray>},
        {VxStringsEvalIsAscii, VxExecMethod<&VxStringsEvalIsAscii>},
        {VxEngineEvalIsStrictlyNothing, VxExecMethod<&VxEngineEvalIsStrictlyNothing>},
        {VxEngineEvalIsStrictlyABinaryString, VxExecMethod<&VxEngineEvalIsStrictlyABinaryString>},
        {VxEngineEvalIsStrictlyABoolean, VxExecMethod<&VxEngineEvalIsStrictlyABoolean>},
        {VxEngineEvalIsStrictlyAnArray, VxExecMethod<&VxEngineEvalIsStrictlyAnArray>},
        {VxEngineEvalIsStrictlyAString, VxExecMethod<&VxEngineEvalIsStrictlyAString>},
        {VxEngineEvalIsStrictlyAnInteger, VxExecMethod<&VxEngineEvalIsStrictlyAnInteger>},
        {VxEngineEvalIsStrictlyAReal, VxExecMethod<&VxEngineEvalIsStrictlyAReal>},
    };
    for (const auto& [known, record] : kRecords)
        if (known == query)
            return record;
    static constexpr VxExecMethodInfo kNone{};
    return kNone;
}

// A negated test is described as the test, then its negation.
VxSyntaxRegister compileNegation(VxSyntaxFactory& factory, VxSyntaxRegister test, bool negated)
{
    return negated ? factory.eval(VxExecMethods::LogicNot, {test}) : test;
}

bool isPasteboard(VxPropertyId property)
{
    using enum VxPropertyId;
    return property == DragData || property == ClipboardData || property == RawDragData ||
           property == RawClipboardData || property == FullDragData || property == FullClipboardData;
}

class VxIsOperator final : public VxPredicateOperator {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override;

    bool evalCondition(VxExecutionContext& context) override
    {
        // One native character in a local beside one written character, as "tChar is space" asks of each character
        // of a text, or in the table of written text, as "tChar is in "0123456789"" asks: compared as the written
        // words below compare them, or looked up as isIn looks it up. A text with a gap, or of any other length or
        // kind, or a table not yet made for the context's options, is left to the ways out of line, so that this one
        // calls nothing and saves no registers.
        if (m_characterTest != CharacterTest::None) {
            const VxExecValue& value = *m_left.peekLocal(context);
            if (value.kind() == VxExecValueKind::StringRef) {
                const VxStringRef text = value.asString();
                if ((text->flags & (__VxString::kNotNative | __VxString::kGap)) == 0 && text->length == 1) {
                    const VxNativeChar one = *static_cast<const VxNativeChar*>(text->chars);
                    const std::optional<bool> holds = m_characterTest == CharacterTest::In
                                                          ? m_characters->containsIfMade(context.compareOptions(), one)
                                                          : equalsWrittenChar(context, one);
                    if (holds) [[likely]]
                        return *holds != m_negated && !context.hasError();
                }
            }
        }
        if (m_isEvaluatedBesideWords)
            return evalBesideWords(context);
        if (m_isElementBesideEmpty)
            return evalElementIsEmpty(context);
        return evalConditionOtherwise(context);
    }

    // A value that only its node gives beside written words, as "the label of button i is "n3"" asks: compared as
    // text at once. Out of line, so that the tests above save no registers; it is never a local, which the character
    // tests take.
    [[gnu::noinline]] bool evalBesideWords(VxExecutionContext& context)
    {
        return VxOperandEqualsWrittenWords(context, m_left, m_right) != m_negated && !context.hasError();
    }

    // An element of a local beside written empty text, as "tSeen[tCell] is not empty" asks: found where it lies, and
    // equal only when it is empty, as a missing one is, as the comparison would answer.
    [[gnu::noinline]] bool evalElementIsEmpty(VxExecutionContext& context)
    {
        if (const VxValueRef element = m_left.peekElementOfLocal(context))
            return VxUtilValueIsEmpty(element) != m_negated && !context.hasError();
        return evalConditionOtherwise(context);
    }

    [[gnu::noinline]] bool evalConditionOtherwise(VxExecutionContext& context)
    {
        // One native character of a local by a place at hand, as "char i of tText is quote" or "char i of tText is in
        // "0123456789"" asks, the same way, or in the table of the written text.
        if (const VxChunk* chunk = m_characterOfLocal) {
            if (VxNativeChar one = 0; chunk->peekNativeCharacter(context, one)) {
                const bool holds = m_form == Form::In ? m_characters->contains(context.compareOptions(), one)
                                                      : equalsWrittenChar(context, one);
                return holds != m_negated && !context.hasError();
            }
        }
        // One native character at hand in the table of the written text, as "tChar is in "0123456789"" asks.
        if (const VxStringRef needle = m_characters != nullptr ? m_left.peekText(context) : nullptr;
            needle != nullptr && VxStringIsNative(needle) && VxStringGetLength(needle) == 1) {
            const VxNativeChar one = VxStringGetViewOfRange(needle, {0, 1}).native()[0];
            return m_characters->contains(context.compareOptions(), one) != m_negated && !context.hasError();
        }
        if (const VxExecValue* value = m_form == Form::Equal ? m_left.peekLocal(context) : nullptr) {
            // Text in a local beside written empty text, as "it is empty" asks after each read: equal only when it
            // has no characters, as the comparison would answer.
            if (m_right.isEmptyText() && value->kind() == VxExecValueKind::StringRef)
                return VxStringIsEmpty(value->asString()) != m_negated && !context.hasError();
            // Text in a local beside written text that cannot read as a number, as "tChar is space" asks: the two
            // compare as text, as the comparison would compare them.
            if (m_right.isWrittenWords()) {
                if (const VxStringRef text = VxOperand::textOf(*value))
                    return m_right.isWrittenWordsOf(text, context.compareOptions()) != m_negated && !context.hasError();
            }
        }
        const bool holds = m_form == Form::Equal ? VxOperandsAreEqual(context, m_left, m_right) : test(context);
        return holds != m_negated && !context.hasError();
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        factory.beginExpression(line(), column());
        const VxSyntaxRegister result =
            compileNegation(factory, compileTest(factory), m_negated && m_form != Form::Equal);
        factory.endExpression();
        return result;
    }

private:
    enum class Form : uint8_t { Equal, OfType, In, Within, AmongChunks, AmongBytes, AmongKeys, AmongPasteboardKeys };

    VxParseStatus parseStrictType(VxScriptReader& reader);
    VxParseStatus parseType(VxScriptReader& reader);
    VxParseStatus parseAmong(VxScriptReader& reader);
    VxParseStatus parseAmongKeys(VxScriptReader& reader);
    VxParseStatus become(Form form);
    VxParseStatus become(VxTypeQuery* query);
    bool test(VxExecutionContext& context) const;
    bool isIn(VxExecutionContext& context) const;
    std::optional<bool> isPieceIn(VxExecutionContext& context, const VxChunk& chunk) const;
    VxSyntaxRegister compileTest(VxSyntaxFactory& factory) const;

    void operandsSet() override
    {
        if (m_form == Form::In && m_right.writtenText() != nullptr) {
            m_characters = VxStringsCharacterTable::makeFor(m_right.writtenText());
            m_characterOfLocal = m_left.pieceOfLocal();
        }
        m_isElementBesideEmpty = m_form == Form::Equal && m_right.isEmptyText() && m_left.namesElementOfLocal();
        m_isEvaluatedBesideWords = m_form == Form::Equal && m_right.isWrittenWords() && m_left.needsItsNode();
        const bool isLocal = m_left.localSlot().has_value();
        if (m_characters != nullptr && isLocal)
            m_characterTest = CharacterTest::In;
        if (m_form == Form::Equal && m_right.isWrittenWords()) {
            if (const VxTextView right = VxStringGetView(m_right.writtenText());
                right.isNative() && right.length() == 1) {
                m_writtenChar = right.native()[0];
                m_lowerWrittenChar = VxNativeCharLowercase(m_writtenChar);
                for (unsigned other = 0; other <= 0xFF; ++other)
                    if (other != m_writtenChar && VxNativeCharLowercase(VxNativeChar(other)) == m_lowerWrittenChar)
                        m_writtenCharHasCase = true;
                m_characterOfLocal = m_left.pieceOfLocal();
                if (isLocal)
                    m_characterTest = CharacterTest::Equal;
            }
        }
    }

    // Whether one native character equals the written one, as text compares: where no other character has the same
    // lower case, as for digits, marks and space, only the character itself does, whatever caseSensitive says.
    bool equalsWrittenChar(const VxExecutionContext& context, VxNativeChar one) const
    {
        return one == m_writtenChar ||
               (m_writtenCharHasCase && !context.caseSensitive() && VxNativeCharLowercase(one) == m_lowerWrittenChar);
    }

    template<typename Left, typename Right>
    bool testOperands(VxExecutionContext& context, auto operation) const
    {
        Left left;
        Right right;
        bool holds = false;
        if (evalOperands(context, {IsLeft, IsRight}, left, right))
            operation(context, left, right, holds);
        return holds;
    }

    Form m_form = Form::Equal;
    bool m_negated = false;
    VxChunkType m_unit = VxChunkType::None;
    VxPropertyId m_pasteboard = VxPropertyId::None;
    VxTypeQuery* m_query = nullptr;
    // What written text on the right of "is in" contains, for a left side of one native character.
    std::unique_ptr<VxStringsCharacterTable> m_characters;
    // The test that evalCondition makes where a plain local on the left holds one native character: beside the
    // written character below, or in the table of m_characters.
    enum class CharacterTest : uint8_t { None, Equal, In };
    CharacterTest m_characterTest = CharacterTest::None;
    // The right side, when it is one written native character that cannot read as a number, and its lower case.
    VxNativeChar m_writtenChar = 0;
    VxNativeChar m_lowerWrittenChar = 0;
    // Some other native character has the written character's lower case.
    bool m_writtenCharHasCase = false;
    // The left side, when it is a piece of a local beside written text of one character or after "is in".
    const VxChunk* m_characterOfLocal = nullptr;
    // The left side names an element of a local, and the right is written empty text.
    bool m_isElementBesideEmpty = false;
    // The left side is one that only its node gives, as a property is, and the right side written words.
    bool m_isEvaluatedBesideWords = false;
};

VxParseStatus VxIsOperator::parse(VxScriptReader& reader, bool)
{
    initPosition(reader);
    m_negated = reader.accept(VxOperatorId::Not);
    if (reader.accept(VxOptionWord::Strictly))
        return parseStrictType(reader);
    if (!reader.nextToken())
        return reader.fail(VxParseErrors::IsWithoutOperand);

    // A word of expressions, such as "number" or "date", begins the right operand although it is a type word too.
    if (const VxKeywordEntry* word = reader.lookup(VxKeywordTable::Factor)) {
        if (word->is(VxFunctionId::Within))
            return become(Form::Within);
        if (word->is(VxPreposition::In)) {
            setRank(VxOperatorRank::Comparison);
            return become(Form::In);
        }
    } else if (const std::optional<VxTypeWord> typeWord = reader.lookup<VxTypeWord>()) {
        if (typeWord == VxTypeWord::Among)
            return parseAmong(reader);
        return typeWord == VxTypeWord::Article ? parseType(reader) : reader.fail(VxParseErrors::IsIncomplete);
    }
    reader.backup();
    return become(Form::Equal);
}

VxParseStatus VxIsOperator::parseStrictType(VxScriptReader& reader)
{
    if (reader.accept(VxOptionWord::Nothing))
        return become(VxEngineEvalIsStrictlyNothing);
    if (!reader.accept(VxTypeWord::Article))
        return reader.fail(VxParseErrors::IsStrictlyWithoutArticle);
    if (reader.accept(VxSortWord::Binary))
        return reader.accept(VxOptionWord::String) ? become(VxEngineEvalIsStrictlyABinaryString)
                                                   : reader.fail(VxParseErrors::IsStrictlyBinaryWithoutString);

    static constexpr std::pair<VxKeyword, VxTypeQuery*> kTypes[] = {
        {VxOptionWord::Nothing, VxEngineEvalIsStrictlyNothing}, {VxTypeWord::Boolean, VxEngineEvalIsStrictlyABoolean},
        {VxTypeWord::Array, VxEngineEvalIsStrictlyAnArray},     {VxOptionWord::String, VxEngineEvalIsStrictlyAString},
        {VxTypeWord::Integer, VxEngineEvalIsStrictlyAnInteger}, {VxOptionWord::Real, VxEngineEvalIsStrictlyAReal},
    };
    for (const auto& [word, query] : kTypes)
        if (reader.accept(word))
            return become(query);
    return reader.fail(VxParseErrors::IsStrictlyBadType);
}

VxParseStatus VxIsOperator::parseType(VxScriptReader& reader)
{
    if (!reader.nextToken())
        return reader.fail(VxParseErrors::IsIncomplete);
    const VxTypeWord type = reader.lookup<VxTypeWord>().value_or(VxTypeWord::Article);
    if (queryOf(type) == nullptr || (type == VxTypeWord::Ascii && !reader.accept(VxOptionWord::String)))
        return reader.fail(VxParseErrors::IsBadType);
    return become(queryOf(type));
}

VxParseStatus VxIsOperator::parseAmong(VxScriptReader& reader)
{
    reader.accept(VxSyntaxWord::The);
    if (!reader.nextToken())
        return reader.fail(VxParseErrors::IsIncomplete);
    if (reader.tokenIs(VxFunctionId::Keys))
        return parseAmongKeys(reader);

    const VxKeywordEntry* word = reader.lookup(VxKeywordTable::Factor);
    if (word == nullptr || word->type != VxTokenType::PluralChunk || word->is(VxPlural(VxChunkType::Element)))
        return reader.fail(VxParseErrors::IsAmongBadUnit);
    reader.accept(VxTokenType::Of);

    m_unit = word->as<VxChunkType>();
    if (m_unit == VxChunkType::Character)
        return become(Form::In);
    if (m_unit == VxChunkType::Byte)
        return become(Form::AmongBytes);
    if (!VxChunkTypeIsText(m_unit))
        m_unit = VxChunkType::Token;
    return become(Form::AmongChunks);
}

VxParseStatus VxIsOperator::parseAmongKeys(VxScriptReader& reader)
{
    reader.accept(VxTokenType::Of);
    const bool namesPasteboard = reader.tentative([&] {
        if (reader.accept(VxSyntaxWord::The))
            m_pasteboard = reader.acceptAny<VxPropertyId>().value_or(VxPropertyId::None);
        return isPasteboard(m_pasteboard);
    });
    return become(namesPasteboard ? Form::AmongPasteboardKeys : Form::AmongKeys);
}

VxParseStatus VxIsOperator::become(Form form)
{
    m_form = form;
    return form == Form::OfType || form == Form::AmongPasteboardKeys ? VxParseStatus::OperandRead
                                                                     : VxParseStatus::Normal;
}

VxParseStatus VxIsOperator::become(VxTypeQuery* query)
{
    m_query = query;
    return become(Form::OfType);
}

// The forms with one operand find it on the right, though it was written on the left.
bool VxIsOperator::test(VxExecutionContext& context) const
{
    bool holds = false;
    switch (m_form) {
    case Form::Equal: break;
    case Form::OfType:
        // A local's text is asked where it lies: reading it runs nothing, and the query keeps no reference.
        if (const VxExecValue* local = m_right.peekLocal(context); local && local->kind() == VxExecValueKind::StringRef)
            m_query(context, local->asString(), holds);
        else if (VxOwnedValue value; context.evalExprAsValue(*m_right, IsLeft, value))
            m_query(context, value, holds);
        break;
    case Form::AmongPasteboardKeys:
        if (VxOwnedName key; context.evalExprAsName(*m_right, IsLeft, key))
            VxPasteboardEvalIsAmongTheKeysOf(context, m_pasteboard, key, holds);
        break;
    case Form::AmongKeys:
        if (VxOwnedName key; context.evalExprAsName(*m_left, IsLeft, key))
            VxArraysEvalIsAmongTheKeysOf(context, key, context.evalExprAsArrayOrEmpty(*m_right), holds);
        break;
    case Form::In: return isIn(context);
    case Form::AmongChunks:
        if (VxOwnedString needle, text; evalOperands(context, {IsLeft, IsRight}, needle, text))
            VxStringsEvalIsAmongTheChunksOf(context, m_unit, needle, text, holds);
        break;
    case Form::AmongBytes: return testOperands<VxOwnedData, VxOwnedData>(context, VxStringsEvalIsAmongTheBytesOf);
    case Form::Within: return testOperands<VxPoint, VxRectangle>(context, VxGraphicsEvalIsWithin);
    }
    return holds;
}

// Texts that can be had without evaluating anything are searched where they lie, and one native character in written
// text is looked up in its table.
bool VxIsOperator::isIn(VxExecutionContext& context) const
{
    bool holds = false;
    if (const VxChunk* chunk = m_characters != nullptr ? m_left.pieceOfLocal() : nullptr)
        if (const std::optional<bool> found = isPieceIn(context, *chunk))
            return *found;
    if (const VxStringRef needle = m_left.peekText(context)) {
        if (m_characters != nullptr && VxStringIsNative(needle) && VxStringGetLength(needle) == 1)
            return m_characters->contains(context.compareOptions(), VxStringGetView(needle).native()[0]);
        if (const VxStringRef text = m_right.peekText(context)) {
            VxStringsEvalContains(context, text, needle, holds);
            return holds;
        }
    }
    if (VxOwnedString needle, text; evalOperands(context, {IsLeft, IsRight}, needle, text))
        VxStringsEvalContains(context, text, needle, holds);
    return holds;
}

// A piece of a local, as "char i of tText is in ..." asks, is looked for where it lies: one native character in the
// written text's table, and any other piece as a text of its own. Nullopt, having evaluated nothing, when the local
// holds no text.
std::optional<bool> VxIsOperator::isPieceIn(VxExecutionContext& context, const VxChunk& chunk) const
{
    if (VxNativeChar character = 0; chunk.peekNativeCharacter(context, character)) [[likely]]
        return m_characters->contains(context.compareOptions(), character);
    VxStringRef text = nullptr;
    VxRange range;
    VxOwnedString held;
    switch (chunk.findPieceOfLocal(context, text, range, held)) {
    case VxChunk::PieceRead::Unavailable: return std::nullopt;
    case VxChunk::PieceRead::Failed: context.throwError(IsLeft); return false;
    case VxChunk::PieceRead::Found: break;
    }
    if (const VxTextView piece = VxStringGetViewOfRange(text, range).slice(range);
        piece.isNative() && piece.length() == 1)
        return m_characters->contains(context.compareOptions(), piece.native()[0]);
    VxOwnedString needle;
    if (!VxStringCopySubstring(text, range, needle.out())) {
        context.setError();
        return false;
    }
    bool holds = false;
    VxStringsEvalContains(context, m_right.writtenText(), needle, holds);
    return holds;
}

// The operands are described in the order written, and named in the order of the record.
VxSyntaxRegister VxIsOperator::compileTest(VxSyntaxFactory& factory) const
{
    const auto right = [&] { return m_right->compile(factory); };
    if (m_form == Form::OfType)
        return factory.eval(recordOf(m_query), {right()});
    if (m_form == Form::AmongPasteboardKeys) {
        const VxSyntaxRegister pasteboard = factory.pushUint(static_cast<uint32_t>(m_pasteboard));
        return factory.eval(VxExecMethod<&VxPasteboardEvalIsAmongTheKeysOf>, {pasteboard, right()});
    }
    const VxSyntaxRegister unit = m_form == Form::AmongChunks ? factory.pushUint(static_cast<uint32_t>(m_unit)) : 0;
    const VxSyntaxRegister left = m_left->compile(factory);
    const VxSyntaxRegister other = right();
    switch (m_form) {
    case Form::Equal:
        return factory.eval(m_negated ? VxExecMethods::LogicIsNotEqualTo : VxExecMethods::LogicIsEqualTo,
                            {left, other});
    case Form::AmongKeys: return factory.eval(VxExecMethod<&VxArraysEvalIsAmongTheKeysOf>, {left, other});
    case Form::In: return factory.eval(VxExecMethod<&VxStringsEvalContains>, {other, left});
    case Form::AmongChunks: return factory.eval(VxExecMethod<&VxStringsEvalIsAmongTheChunksOf>, {unit, left, other});
    case Form::AmongBytes: return factory.eval(VxExecMethod<&VxStringsEvalIsAmongTheBytesOf>, {left, other});
    case Form::Within: return factory.eval(VxExecMethod<&VxGraphicsEvalIsWithin>, {left, other});
    default: return factory.evalUnimplemented();
    }
}

class VxThereIsOperator final : public VxPredicateOperator {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
        if (!reader.accept(VxOperatorId::Is))
            return reader.fail(VxParseErrors::ThereWithoutIs);
        m_negated = reader.accept(VxOperatorId::Not);
        reader.accept(VxTypeWord::Article);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::ThereIsBadObject);

        m_kind = reader.acceptAny<VxThereWord>();
        const bool parsed =
            m_kind ? reader.requireExpression(m_name, VxParseErrors::ThereIsBadName, VxExpressionForm::Factor)
                   : VxRequireChunk(reader, m_object, VxParseErrors::ThereIsBadObject);
        return parsed ? VxParseStatus::OperandRead : VxParseStatus::Error;
    }

    bool evalCondition(VxExecutionContext& context) override
    {
        bool exists = false;
        VxOwnedString name;
        if (m_object)
            VxInterfaceEvalThereIsAnObject(context, *m_object, exists);
        else if (!context.evalExprAsString(*m_name, ThereIsName, name))
            return false;
        else if (m_kind == VxThereWord::File)
            VxFilesEvalThereIsAFile(context, name, exists);
        else if (m_kind == VxThereWord::Process)
            VxFilesEvalThereIsAProcess(context, name, exists);
        else
            VxFilesEvalThereIsAFolder(context, name, exists); // A url is tested as a folder too.
        return exists != m_negated && !context.hasError();
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        factory.beginExpression(line(), column());
        VxSyntaxRegister result;
        if (m_object) {
            const VxSyntaxRegister object = m_object->compile(factory);
            result = factory.eval(m_negated ? VxExecMethod<&VxInterfaceEvalThereIsNotAnObject>
                                            : VxExecMethod<&VxInterfaceEvalThereIsAnObject>,
                                  {object});
        } else {
            const VxSyntaxRegister name = m_name->compile(factory);
            const VxExecMethodInfo& record = m_kind == VxThereWord::File ? VxExecMethod<&VxFilesEvalThereIsAFile>
                                             : m_kind == VxThereWord::Process
                                                 ? VxExecMethod<&VxFilesEvalThereIsAProcess>
                                                 : VxExecMethod<&VxFilesEvalThereIsAFolder>;
            result = compileNegation(factory, factory.eval(record, {name}), m_negated);
        }
        factory.endExpression();
        return result;
    }

private:
    bool m_negated = false;
    std::optional<VxThereWord> m_kind;
    VxExpressionPtr m_name;
    std::unique_ptr<VxChunk> m_object;
};

} // namespace

VxOperatorPtr VxCreateQueryOperator(VxOperatorId id)
{
    switch (id) {
    case VxOperatorId::Is: return std::make_unique<VxIsOperator>();
    case VxOperatorId::There: return std::make_unique<VxThereIsOperator>();
    default: return nullptr;
    }
}
