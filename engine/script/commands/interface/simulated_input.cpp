// click [with] [button N] at POINT [with KEYS], drag [with] [button N] from POINT to POINT [with KEYS],
// type TEXT [with KEYS], move OBJECT [from POINT] {to | relative} DESTINATION [in TIME [UNITS]]
// [without {messages | waiting}], focus [on] {nothing | OBJECT}, grab OBJECT, and beep [COUNT].

#include "engine/exec/interface/simulated_input.h"
#include "engine/core/input_state.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/objects/control.h"
#include "engine/script/commands/interface/clauses.h"
#include "foundation/string.h"

#include <vector>

namespace VxParseErrors {
constexpr VxParseError ClickButton{45};
constexpr VxParseError ClickPoint{46};
constexpr VxParseError ClickAt{47};
constexpr VxParseError DragButton{86};
constexpr VxParseError DragEnd{87};
constexpr VxParseError DragStart{88};
constexpr VxParseError DragFrom{89};
constexpr VxParseError DragTo{90};
constexpr VxParseError FocusObject{136};
constexpr VxParseError GrabObject{162};
constexpr VxParseError MoveObject{247};
constexpr VxParseError MoveDestination{248};
constexpr VxParseError MoveStart{249};
constexpr VxParseError MoveWithout{250};
constexpr VxParseError MoveTo{251};
constexpr VxParseError TypeText{429};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError BeepCount{44};
constexpr VxExecError ClickPoint{100};
constexpr VxExecError DragEndPoint{173};
constexpr VxExecError DragStartPoint{175};
constexpr VxExecError GrabNoControl{232};
constexpr VxExecError MoveNoObject{325};
constexpr VxExecError MoveDestination{326};
constexpr VxExecError MoveDuration{327};
constexpr VxExecError MoveBadPoint{329};
constexpr VxExecError MoveStartPoint{330};
constexpr VxExecError TypeText{605};
} // namespace VxExecErrors

namespace {

constexpr uint32_t kDefaultButton = VxMouseButton::Left;

// [with] [button N]: the optional button clause that "click" and "drag" begin with.
bool parseButton(VxScriptReader& reader, VxExpressionPtr& button, VxParseError error)
{
    reader.accept(VxRepeatWord::With);
    return !reader.accept(VxChunkType::Button) || reader.requireExpression(button, error);
}

// The statements that hold down modifier keys.
class VxWithKeys : public VxStatement {
protected:
    // A button that is not written is the first.
    static VxSyntaxOperand buttonOperand(const VxExpressionPtr& button)
    {
        return button ? VxSyntaxOperand(button) : VxSyntaxUint(kDefaultButton);
    }

    bool parseKeys(VxScriptReader& reader)
    {
        return !reader.accept(VxRepeatWord::With) || parseModifierKeys(reader, m_keys);
    }

    uint32_t m_keys = 0;
};

class VxClick final : public VxWithKeys {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParsedIf(parseButton(reader, m_button, VxParseErrors::ClickButton) &&
                          reader.require(VxPreposition::At, VxParseErrors::ClickAt) &&
                          reader.requireExpression(m_point, VxParseErrors::ClickPoint) && parseKeys(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        uint32_t button;
        VxPoint point;
        if (context.evalOptionalExprAsUInt(m_button.get(), kDefaultButton, VxExecErrors::ClickButtonNumber, button) &&
            context.evalExprAsPoint(*m_point, VxExecErrors::ClickPoint, point))
            VxInterfaceExecClickCmd(context, button, point, static_cast<uint16_t>(m_keys));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecClickCmd>(factory, {buttonOperand(m_button), m_point, VxSyntaxUint(m_keys)});
    }

private:
    VxExpressionPtr m_button;
    VxExpressionPtr m_point;
};

class VxDrag final : public VxWithKeys {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParsedIf(parseButton(reader, m_button, VxParseErrors::DragButton) &&
                          reader.require(VxPreposition::From, VxParseErrors::DragFrom) &&
                          reader.requireExpression(m_start, VxParseErrors::DragStart) &&
                          reader.require(VxPreposition::To, VxParseErrors::DragTo) &&
                          reader.requireExpression(m_end, VxParseErrors::DragEnd) && parseKeys(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        uint32_t button;
        VxPoint start;
        VxPoint end;
        if (context.evalOptionalExprAsUInt(m_button.get(), kDefaultButton, VxExecErrors::DragButtonNumber, button) &&
            context.evalExprAsPoint(*m_start, VxExecErrors::DragStartPoint, start) &&
            context.evalExprAsPoint(*m_end, VxExecErrors::DragEndPoint, end))
            VxInterfaceExecDrag(context, button, start, end, static_cast<uint16_t>(m_keys));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecDrag>(factory, {buttonOperand(m_button), m_start, m_end, VxSyntaxUint(m_keys)});
    }

private:
    VxExpressionPtr m_button;
    VxExpressionPtr m_start;
    VxExpressionPtr m_end;
};

class VxType final : public VxWithKeys {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParsedIf(reader.requireExpression(m_text, VxParseErrors::TypeText) && parseKeys(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        if (VxOwnedString text; context.evalExprAsString(*m_text, VxExecErrors::TypeText, text))
            VxInterfaceExecType(context, text, static_cast<uint16_t>(m_keys));
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecType>(factory, {m_text, VxSyntaxUint(m_keys)});
    }

private:
    VxExpressionPtr m_text;
};

// One point a line; empty lines are passed over.
bool pointsOf(VxStringRef text, std::vector<VxPoint>& points)
{
    const uint32_t length = VxStringGetLength(text);
    uint32_t start = 0;
    for (uint32_t index = 0; index <= length; ++index) {
        if (index < length && VxStringGetCharAtIndex(text, index) != u'\n' &&
            VxStringGetCharAtIndex(text, index) != u'\r')
            continue;
        if (index > start) {
            VxOwnedString line;
            VxPoint point;
            if (!VxStringCopySubstring(text, {start, index - start}, line.out()) || !VxUtilStringToPoint(line, point))
                return false;
            points.push_back(point);
        }
        start = index + 1;
    }
    return true;
}

class VxMove final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!VxRequireChunk(reader, m_object, VxParseErrors::MoveObject))
            return VxParseStatus::Error;
        if (reader.accept(VxPreposition::From) && !reader.requireExpression(m_start, VxParseErrors::MoveStart))
            return VxParseStatus::Error;
        m_relative = reader.accept(VxPreposition::Relative);
        if (!m_relative && !reader.require(VxPreposition::To, VxParseErrors::MoveTo))
            return VxParseStatus::Error;
        if (!reader.requireExpression(m_destination, VxParseErrors::MoveDestination) ||
            !parseDelay(reader, m_duration, m_unit))
            return VxParseStatus::Error;
        while (reader.accept(VxSyntaxWord::Without)) {
            if (reader.accept(VxWaitWord::Messages))
                m_dispatch = false;
            else if (reader.accept(VxWaitWord::Waiting))
                m_wait = false;
            else
                return reader.fail(VxParseErrors::MoveWithout);
        }
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart object;
        double duration;
        if (!VxResolveAs(context, *m_object, {}, VxExecErrors::MoveNoObject, object) ||
            !context.evalOptionalExprAsDouble(m_duration.get(), 0, VxExecErrors::MoveDuration, duration))
            return;
        if (m_start) {
            VxPoint end;
            VxPoint start;
            if (context.evalExprAsPoint(*m_destination, VxExecErrors::MoveDestination, end) &&
                context.evalExprAsPoint(*m_start, VxExecErrors::MoveStartPoint, start))
                VxInterfaceExecMoveObjectBetween(context, *object.object, start, end, duration, m_unit, m_wait,
                                                 m_dispatch);
            return;
        }
        VxOwnedString path;
        if (!context.evalExprAsString(*m_destination, VxExecErrors::MoveDestination, path))
            return;
        std::vector<VxPoint> points;
        if (!pointsOf(path, points))
            return context.throwError(VxExecErrors::MoveBadPoint);
        VxInterfaceExecMoveObjectAlong(context, *object.object, points, m_relative, duration, m_unit, m_wait,
                                       m_dispatch);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand duration = m_duration ? VxSyntaxOperand(m_duration) : VxSyntaxDouble(0);
        if (m_start)
            return compileCall<&VxInterfaceExecMoveObjectBetween>(factory, {m_object, m_start, m_destination, duration,
                                                                            VxSyntaxUint(m_unit), VxSyntaxBool(m_wait),
                                                                            VxSyntaxBool(m_dispatch)});
        compileCall<&VxInterfaceExecMoveObjectAlong>(factory, {m_object, m_destination, VxSyntaxBool(m_relative),
                                                               duration, VxSyntaxUint(m_unit), VxSyntaxBool(m_wait),
                                                               VxSyntaxBool(m_dispatch)});
    }

private:
    VxChunkPtr m_object;
    VxExpressionPtr m_start;
    VxExpressionPtr m_destination;
    VxExpressionPtr m_duration;
    VxFunctionId m_unit = VxFunctionId::Ticks;
    bool m_relative = false;
    bool m_dispatch = true;
    bool m_wait = true;
};

class VxFocus final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        reader.accept(VxPreposition::On);
        if (reader.accept(VxOptionWord::Nothing))
            return VxParseStatus::Normal;
        return VxParsedIf(VxRequireChunk(reader, m_object, VxParseErrors::FocusObject));
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_object)
            return VxInterfaceExecFocusOnNothing(context);
        VxObjectPart object;
        if (VxResolveAs(context, *m_object, {}, VxExecErrors::FocusNoControl, object) && object.object->isControl())
            VxInterfaceExecFocusOn(context, *object.object);
        else if (!context.hasError())
            context.throwError(VxExecErrors::FocusNoControl);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_object)
            return compileCall<&VxInterfaceExecFocusOnNothing>(factory, {});
        compileCall<&VxInterfaceExecFocusOn>(factory, {m_object});
    }

private:
    VxChunkPtr m_object;
};

class VxGrab final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!parseTargets(reader, m_targets, false) || m_targets.empty())
            return reader.fail(VxParseErrors::GrabObject);
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart object;
        if (VxResolveAs(context, *m_targets.front(), {}, VxExecErrors::GrabNoControl, object) &&
            object.object->isControl())
            VxInterfaceExecGrab(context, static_cast<VxControl&>(*object.object));
        else if (!context.hasError())
            context.throwError(VxExecErrors::GrabNoControl);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecGrab>(factory, {m_targets.front()});
    }

private:
    std::vector<VxChunkPtr> m_targets;
};

class VxBeep final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (!reader.tentative([&] { return reader.parseExpression(m_count) == VxParseStatus::Normal; }))
            m_count.reset();
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (uint32_t count; context.evalOptionalExprAsUInt(m_count.get(), 1, VxExecErrors::BeepCount, count))
            VxInterfaceExecBeep(context, count);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxInterfaceExecBeep>(factory, {m_count ? VxSyntaxOperand(m_count) : VxSyntaxUint(1)});
    }

private:
    VxExpressionPtr m_count;
};

const VxCommandTable kCommands{
    command<VxClick>(VxStatementId::Click), command<VxDrag>(VxStatementId::Drag),
    command<VxType>(VxStatementId::Type),   command<VxMove>(VxStatementId::Move),
    command<VxFocus>(VxStatementId::Focus), command<VxGrab>(VxStatementId::Grab),
    command<VxBeep>(VxStatementId::Beep),
};

} // namespace
