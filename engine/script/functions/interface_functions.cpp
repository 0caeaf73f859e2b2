// The functions that ask about the mouse, the last click, the modifier keys, the selection and moving objects.

#include "engine/exec/interface/pointer_queries.h"
#include "engine/exec/interface/stack_queries.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression_errors.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
constexpr VxParseError MouseArgument{246};
constexpr VxParseError FlushEventsArgument{135};
constexpr VxParseError GlobalLocArgument{149};
constexpr VxParseError LocalLocArgument{221};
constexpr VxParseError TopStackArgument{421};
constexpr VxParseError ControlAtLocArgument{522};
constexpr VxParseError IntersectObject{202};
constexpr VxParseError WithinObject{451};
constexpr VxParseError WithinPoint{452};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MouseButton{323};
constexpr VxExecError FlushEventsName{212};
constexpr VxExecError GlobalLocPoint{225};
constexpr VxExecError LocalLocPoint{290};
constexpr VxExecError TopStackIndex{598};
constexpr VxExecError ControlAtLocPoint{777};
constexpr VxExecError IntersectNoObject{267};
constexpr VxExecError WithinNoObject{627};
constexpr VxExecError WithinPoint{628};
constexpr VxExecError IntersectThresholdText{747};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

// "within(OBJECT, POINT)".
class VxWithinFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        initPosition(reader);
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
        if (!m_object->getObject(context, object))
            return context.throwError(VxExecErrors::WithinNoObject);
        if (!context.evalExprAsPoint(*m_point, VxExecErrors::WithinPoint, point))
            return;
        bool within = false;
        VxInterfaceEvalWithin(context, *object.object, point, within);
        if (!context.hasError())
            result.set(within);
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
        if (parsed && reader.accept(VxTokenKind::Comma))
            parsed = reader.requireExpression(m_threshold, VxParseErrors::IntersectObject, VxExpressionForm::Argument);
        parsed = parsed && reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed);
        return parsed ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxObjectPart first;
        VxObjectPart second;
        if (!m_first->getObject(context, first) || !m_second->getObject(context, second))
            return context.throwError(VxExecErrors::IntersectNoObject);
        VxOwnedString threshold;
        if (m_threshold && !context.evalExprAsString(*m_threshold, VxExecErrors::IntersectThresholdText, threshold))
            return;
        bool intersects = false;
        VxInterfaceEvalIntersect(context, *first.object, *second.object, threshold, intersects);
        if (!context.hasError())
            result.set(intersects);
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
    VxInterfaceEvalScreenRect(context, adjectives.code != 0, plural, adjectives.effective, rects);
    result.set(std::move(rects));
}

template<bool plural>
void evalPlainScreenRect(VxExecutionContext& context, VxOwnedString& rects)
{
    VxInterfaceEvalScreenRect(context, false, plural, false, rects);
}

const VxAdjectiveFormTable kForms{{ScreenRect, evalScreenRect<false>}, {ScreenRects, evalScreenRect<true>}};

const VxFunctionTable kFunctions{
    function<VxInterfaceEvalClickH>(ClickH),
    function<VxInterfaceEvalClickV>(ClickV),
    function<VxInterfaceEvalClickLoc>(ClickLoc),
    function<VxInterfaceEvalClickStack>(ClickStack),
    function<VxInterfaceEvalMouseH>(MouseH),
    function<VxInterfaceEvalMouseV>(MouseV),
    function<VxInterfaceEvalMouseLoc>(MouseLoc),
    function<VxInterfaceEvalMouseStack>(MouseStack),
    function<VxInterfaceEvalMouseControl>(MouseControl),
    function<VxInterfaceEvalMouse>(Mouse, VxParseErrors::MouseArgument, VxExecErrors::MouseButton),
    function<VxInterfaceEvalMouseClick>(MouseClick),
    function<VxInterfaceEvalShiftKey>(ShiftKey),
    function<VxInterfaceEvalCommandKey>(CommandKey),
    function<VxInterfaceEvalOptionKey>(OptionKey),
    function<VxInterfaceEvalControlKey>(ControlKey),
    function<VxInterfaceEvalCapsLockKey>(CapsLockKey),
    function<evalPlainScreenRect<false>>(ScreenRect),
    function<evalPlainScreenRect<true>>(ScreenRects),
    function<VxInterfaceEvalScreenLoc>(ScreenLoc),
    function<VxInterfaceEvalScreenDepth>(ScreenDepth),
    function<VxInterfaceEvalScreenColors>(ScreenColors),
    function<VxInterfaceEvalScreenName>(ScreenName),
    function<VxInterfaceEvalTopStack>(TopStack, VxParseErrors::TopStackArgument, VxExecErrors::TopStackIndex),
    function<VxInterfaceEvalOpenStacks>(OpenStacks),
    function<VxInterfaceEvalStacks>(Stacks),
    function<VxInterfaceEvalMainStacks>(MainStacks),
    function<VxInterfaceEvalWaitDepth>(WaitDepth),
    function<VxInterfaceEvalKeysDown>(KeysDown),
    function<VxInterfaceEvalFlushEvents>(FlushEvents, VxParseErrors::FlushEventsArgument,
                                         VxExecErrors::FlushEventsName),
    function<VxInterfaceEvalMouseColor>(MouseColor),
    function<VxInterfaceEvalGlobalLoc>(GlobalLoc, VxParseErrors::GlobalLocArgument, VxExecErrors::GlobalLocPoint),
    function<VxInterfaceEvalLocalLoc>(LocalLoc, VxParseErrors::LocalLocArgument, VxExecErrors::LocalLocPoint),
    function<VxInterfaceEvalControlAtLoc>(ControlAtLoc, VxParseErrors::ControlAtLocArgument,
                                          VxExecErrors::ControlAtLocPoint),
    function<VxInterfaceEvalControlAtScreenLoc>(ControlAtScreenLoc, VxParseErrors::ControlAtLocArgument,
                                                VxExecErrors::ControlAtLocPoint),
    functionClass<VxWithinFunction>(Within),
    functionClass<VxIntersectFunction>(Intersect),
    function<VxInterfaceEvalClickField>(ClickField),
    function<VxInterfaceEvalSelectedField>(SelectedField),
    function<VxInterfaceEvalSelectedImage>(SelectedImage),
    function<VxInterfaceEvalSelectedObject>(SelectedObject),
    function<VxInterfaceEvalFocusedObject>(FocusedObject),
    function<VxInterfaceEvalMovingControls>(MovingControls),
};

} // namespace
