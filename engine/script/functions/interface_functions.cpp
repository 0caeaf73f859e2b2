// The functions that ask about the mouse, the last click, the modifier keys, the selection and moving objects.

#include "engine/core/property_id.h"
#include "engine/exec/interface/pointer_queries.h"
#include "engine/exec/interface/stack_queries.h"
#include "engine/exec/method_infos.h"
#include "engine/objects/card.h"
#include "engine/objects/object.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression_errors.h"
#include "engine/script/functions/function_table.h"

#include <algorithm>

namespace VxParseErrors {
constexpr VxParseError IntersectObject{202};
constexpr VxParseError WithinObject{451};
constexpr VxParseError WithinPoint{452};
constexpr VxParseError SelectedButtonFamilyWord{367};
constexpr VxParseError SelectedButtonObject{368};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError IntersectNoObject{267};
constexpr VxExecError WithinNoObject{627};
constexpr VxExecError WithinPoint{628};
constexpr VxExecError IntersectThresholdText{747};
constexpr VxExecError SelectedButtonFamily{526};
constexpr VxExecError SelectedButtonCard{527};
constexpr VxExecError TextHeightSumNoObject{590};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

// "within(OBJECT, POINT)".
class VxWithinFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
        // The chain stops at the first step that fails, so the steps after it add no errors of
        // their own. On success both members are set, and eval relies on that when it dereferences
        // them unchecked.
        const bool parsed = reader.require(VxTokenKind::LeftParenthesis, VxParseErrors::ArgumentsNotOpened) &&
                            VxRequireChunk(reader, m_object, VxParseErrors::WithinObject) &&
                            reader.require(VxTokenKind::Comma, VxParseErrors::WithinPoint) &&
                            reader.requireExpression(m_point, VxParseErrors::WithinPoint) &&
                            reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed);
        return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart object;
        VxPoint point;
        // The object is resolved before the point is evaluated, so the object's error comes first
        // when both are bad.
        if (!m_object->getObject(context, object))
            return context.throwError(VxExecErrors::WithinNoObject);
        if (!context.evalExprAsPoint(*m_point, VxExecErrors::WithinPoint, point))
            return;
        bool within = false;
        VxInterfaceEvalWithin(context, *object.object, point, within);
        if (!context.hasError())
            result.set(within);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxInterfaceEvalWithin>(factory, {m_object, m_point});
    }

private:
    std::unique_ptr<VxChunk> m_object;
    VxExpressionPtr m_point;
};

// "intersect(OBJECT, OBJECT [, THRESHOLD])".
class VxIntersectFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
        bool parsed = reader.require(VxTokenKind::LeftParenthesis, VxParseErrors::ArgumentsNotOpened) &&
                      VxRequireChunk(reader, m_first, VxParseErrors::IntersectObject) &&
                      reader.require(VxTokenKind::Comma, VxParseErrors::IntersectObject) &&
                      VxRequireChunk(reader, m_second, VxParseErrors::IntersectObject);
        // The threshold is optional, but a second comma commits to it: "intersect(a, b)" leaves
        // m_threshold null, while "intersect(a, b,)" is an error.
        if (parsed && reader.accept(VxTokenKind::Comma))
            parsed = reader.requireExpression(m_threshold, VxParseErrors::IntersectObject, VxExpressionForm::Argument);
        // Testing parsed first keeps a failure above from adding a second error about the closing
        // parenthesis.
        parsed = parsed && reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed);
        return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart first;
        VxObjectPart second;
        if (!m_first->getObject(context, first) || !m_second->getObject(context, second))
            return context.throwError(VxExecErrors::IntersectNoObject);
        // Stays as constructed when no threshold was written; the operation is called with it all
        // the same.
        VxOwnedString threshold;
        if (m_threshold && !context.evalExprAsString(*m_threshold, VxExecErrors::IntersectThresholdText, threshold))
            return;
        bool intersects = false;
        VxInterfaceEvalIntersect(context, *first.object, *second.object, threshold, intersects);
        if (!context.hasError())
            result.set(intersects);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        // m_threshold is listed even when null, so the list has the same three places with or
        // without a threshold.
        return compileWithMethod<&VxInterfaceEvalIntersect>(factory, {m_first, m_second, m_threshold});
    }

private:
    std::unique_ptr<VxChunk> m_first;
    std::unique_ptr<VxChunk> m_second;
    VxExpressionPtr m_threshold;
};

// "the working screenRect" and "the effective screenRects": "working" is the only adjective that they allow.
template<bool plural>
void evalScreenRect(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& result)
{
    VxOwnedString rects;
    // The three flags are working, plural and effective, in that order. The adjective's code is
    // tested for nonzero alone, since it can stand for no other adjective here.
    VxInterfaceEvalScreenRect(context, adjectives.code != 0, plural, adjectives.effective, rects);
    result.set(std::move(rects));
}

// "the screenRect" and "the screenRects" without adjectives: the whole of the main screen, or of each screen.
class VxScreenRectFunction final : public VxFunction {
public:
    explicit VxScreenRectFunction(bool isPlural) : m_isPlural(isPlural) {}

    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override { return parseNoArgument(reader, afterThe); }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString rects;
        VxInterfaceEvalScreenRect(context, false, m_isPlural, false, rects);
        result.set(std::move(rects));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        // The constants repeat the flags that eval passes. Working and effective are false because
        // the phrases with those words go through the adjective forms.
        return compileWithMethod<&VxInterfaceEvalScreenRect>(
            factory, {VxSyntaxBool(false), VxSyntaxBool(m_isPlural), VxSyntaxBool(false)});
    }

private:
    bool m_isPlural;
};

// These forms serve the phrases with an adjective, while the rows in kFunctionRows serve the plain
// words under the same ids. Both end in VxInterfaceEvalScreenRect, so a change to its flags
// touches evalScreenRect as well as the eval and compile of the class.
const VxAdjectiveFormTable kForms{{ScreenRect, evalScreenRect<false>}, {ScreenRects, evalScreenRect<true>}};

// "the selectedButton of [background|card] family N [of CARD]": the first hilited button of the family there.
class VxSelectedButtonFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
        // With or without "the", the word must be followed by "of"; a form with parentheses is not
        // accepted.
        if (!reader.require(VxTokenType::Of, VxParseErrors::ArgumentWithoutOf))
            return VxParseStatus::Error;
        m_isBackground = acceptAnyWord(reader, {"background", "bg", "bkgnd"});
        // The card is the default, so its word is consumed and otherwise ignored: "card family 2"
        // and "family 2" give the same node.
        if (!m_isBackground)
            (void)acceptAnyWord(reader, {"card", "cards", "cd", "cds"});
        if (!reader.acceptWord("family"))
            return reader.fail(VxParseErrors::SelectedButtonFamilyWord);
        // Read as a factor, the number leaves a following "of" for the test below, which takes it
        // as the start of the card.
        if (!reader.requireExpression(m_family, VxParseErrors::BadArgument, VxExpressionForm::Factor))
            return VxParseStatus::Error;
        if (reader.accept(VxTokenType::Of) && !VxRequireChunk(reader, m_card, VxParseErrors::SelectedButtonObject))
            return VxParseStatus::Error;
        return VxParseStatus::Normal;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        int32_t family = 0;
        if (!context.evalExprAsInt(*m_family, VxExecErrors::SelectedButtonFamily, family))
            return;
        // When the phrase names no card, the current card of the default stack is searched. With
        // no default stack the pointer is null, and the answer below is the empty string.
        VxCard* card = Vxdefaultstack ? &Vxdefaultstack->ensureCurrentCard() : nullptr;
        if (m_card) {
            VxObjectPart object;
            // A stack stands for its current card, and any other kind of object is an error. The
            // casts below depend on this test: what is not a card there must be a stack.
            if (!m_card->getObject(context, object) || !(object.object->isCard() || object.object->isStack()))
                return context.throwError(VxExecErrors::SelectedButtonCard);
            card = object.object->isCard() ? static_cast<VxCard*>(object.object)
                                           : &static_cast<VxStack*>(object.object)->ensureCurrentCard();
        }
        // The range is checked before the cast to 16 bits, which would wrap: 65537 would become
        // family 1, and -1 would become 65535. Such numbers give the empty string rather than an
        // error.
        const bool isFamily = family >= 0 && family <= UINT16_MAX;
        result.set(card && isFamily ? card->getSelectedButtonName(static_cast<uint16_t>(family), m_isBackground)
                                    : VxRetained(kVxEmptyString));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        // The phrases with and without a card have a record each, so an absent card is left out of
        // the operands.
        if (m_card)
            return compileWithMethod(factory, VxExecMethods::LegacySelectedButtonOf,
                                     {VxSyntaxBool(m_isBackground), m_family, m_card});
        return compileWithMethod(factory, VxExecMethods::LegacySelectedButton,
                                 {VxSyntaxBool(m_isBackground), m_family});
    }

private:
    static bool acceptAnyWord(VxScriptReader& reader, std::initializer_list<std::string_view> words)
    {
        // The search stops at the first word accepted, so at most one word of the list is
        // consumed.
        return std::ranges::any_of(words, [&](std::string_view word) { return reader.acceptWord(word); });
    }

    bool m_isBackground = false;
    VxExpressionPtr m_family;
    // Null when the phrase names no card.
    std::unique_ptr<VxChunk> m_card;
};

// "the textHeightSum of X" and "textHeightSum(X)": the height of all the text of a field.
class VxTextHeightSumFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The object is required here, so a successful parse leaves m_object set for eval and
        // compile, and a bare "the textHeightSum" is refused.
        return getObjectParam(reader, afterThe, true, m_object) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart object;
        if (!m_object->getObject(context, object))
            return context.throwError(VxExecErrors::TextHeightSumNoObject);
        int32_t height = 0;
        // The height is the FormattedHeight property, read for the part that was found along with
        // the object. If the read fails, result is left as it was.
        if (object.object->getPropertyAs(context, object.part, VxPropertyId::FormattedHeight, false, height))
            result.set(height);
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod(factory, VxExecMethods::LegacyTextHeightSum, {m_object});
    }

private:
    std::unique_ptr<VxChunk> m_object;
};

// Rows are looked up by id, and an id may have one row across all the homes. The bool after
// VxScreenRectFunction is its isPlural.
constexpr VxFunctionRow kFunctionRows[] = {
    functionClass<VxScreenRectFunction, false>(ScreenRect),
    functionClass<VxScreenRectFunction, true>(ScreenRects),
    functionClass<VxSelectedButtonFunction>(SelectedButton),
    functionClass<VxTextHeightSumFunction>(TextHeightSum),
    functionClass<VxWithinFunction>(Within),
    functionClass<VxIntersectFunction>(Intersect),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Interface, kFunctionRows);
