// The scrollbar control in its three styles: the scrollbar proper, the scale and the progress bar. Fields and groups
// embed scrollbars, which they drive through the few operations meant for them.
//
// The range runs from the start value at the top or left to the end value, which may be the lower of the two.

#pragma once

#include "engine/core/theme/widget_info.h"
#include "engine/core/util/number_format.h"
#include "engine/objects/control.h"

namespace VxScrollbarFlags {
constexpr uint32_t Orientation = 0x00007;
constexpr uint32_t Horizontal = 0x00001; // A value of the orientation, which follows the rectangle at each drawing.
constexpr uint32_t ValuesStored = 0x04000;
constexpr uint32_t Scale = 0x08000;
constexpr uint32_t CustomRange = 0x10000; // The record also holds the range and the number format.
constexpr uint32_t ShowValue = 0x20000;
constexpr uint32_t Progress = 0x40000;
} // namespace VxScrollbarFlags

namespace VxScrollbarState {
constexpr uint32_t Dragging = 0x2000;
} // namespace VxScrollbarState

enum class VxScrollbarStyle : uint8_t { Scrollbar = 0, Scale = 1, Progress = 2 };
enum class VxScrollbarOrientation : uint8_t { Vertical = 0, Horizontal = 1 };

// What a press is doing. None is also the dragging of the thumb.
enum class VxScrollbarMode : uint8_t { None, Beginning, End, LineBack, LineForward, PageBack, PageForward };

class VxScrollbar;

extern VxPropertyTable Vxscrollbarproperties;
extern std::unique_ptr<VxScrollbar> Vxtemplatescrollbar;

class VxScrollbar final : public VxControl {
public:
    static constexpr double kDefaultEnd = 65535;
    static constexpr VxNumberFormat kWholeNumbers{0, 0, 0};

    VxScrollbar();
    VxScrollbar(const VxScrollbar& source);

    // Null for anything else.
    static VxScrollbar* from(VxObject* object)
    {
        return object && object->getType() == VxObjectType::Scrollbar ? static_cast<VxScrollbar*>(object) : nullptr;
    }

    std::unique_ptr<VxControl> clone() const override;
    void open() override;
    uint32_t getThemeClass() const override;
    const VxPropertyTable& getPropertyTable() const override { return Vxscrollbarproperties; }

    // Events

    bool keyDown(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;
    void timer(VxNameRef message, VxArguments arguments) override;

    // The thumb

    const VxScrollbarThemeValues& values() const { return m_values; }
    // What the press of this scrollbar is doing; None once it is let go. Its painter draws a held arrow from it.
    VxScrollbarMode pressMode() const { return m_pressMode; }
    // How the user and scripts move the thumb: it stays within the range, and the message tells of it.
    void updateThumbPosition(double position, VxNameRef message);
    VxOwnedString formatThumbPosition() const;
    // Disabled, or with nothing to scroll.
    bool hasNoThumb() const;

    // For a field or a group. None of these sends a message.

    void becomeEmbedded(VxScrollAxis axis) override;
    // The range starts at 0, and a page is as long as the thumb. Does not redraw.
    void setScrollParameters(double position, double size, double lineIncrement, double end);
    void moveThumbTo(double position);
    double queryThumbPosition() const { return m_values.position; }
    void setBorderWidthKeepingCentre(uint8_t width);
    void redraw();

    // Properties

    VxScrollbarStyle GetStyle() const;
    void SetStyle(VxScrollbarStyle style);
    VxScrollbarOrientation GetOrientation() const;
    double GetThumbSize() const { return m_values.thumbSize; }
    void SetThumbSize(double size);
    // Rounded to the number format.
    double GetThumbPosition(VxValueContext& context) const;
    void SetThumbPosition(double position);
    double GetLineInc() const { return m_values.lineIncrement; }
    void SetLineInc(double increment);
    double GetPageInc() const { return m_values.pageIncrement; }
    void SetPageInc(double increment);
    VxOwnedString GetNumberFormat(VxValueContext& context) const;
    void SetNumberFormat(VxStringRef pattern);
    VxStringRef GetStartValue() const { return m_startText; }
    void SetStartValue(VxValueContext& context, VxStringRef text);
    VxStringRef GetEndValue() const { return m_endText; }
    void SetEndValue(VxValueContext& context, VxStringRef text);
    bool GetShowValue() const { return getFlag(VxScrollbarFlags::ShowValue); }
    void SetShowValue(bool show);

    // Geometry and drawing

    bool isScale() const { return getFlag(VxScrollbarFlags::Scale); }
    bool isProgressBar() const { return getFlag(VxScrollbarFlags::Progress); }
    bool isPlain() const { return !isScale() && !isProgressBar(); }
    bool isHorizontal() const { return (m_flags & VxScrollbarFlags::Orientation) == VxScrollbarFlags::Horizontal; }
    // A horizontal scale is a knob on a groove in every look but Motif, where it lies in a trough.
    bool isSlider() const;
    // The rectangle without the room for a shown value.
    VxRectangle getBarRect() const;
    // Where the thumb would be at this position. Empty when there is no room for one.
    VxRectangle computeThumbRect(double position) const;
    VxThemeWidgetType getWidgetType() const;
    VxThemeWidgetInfo getThemeInfo(VxThemeWidgetType type) const override;
    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;

    // Stack files

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    double range() const { return m_values.end - m_values.start; }
    // An amount, with the sign that leads from the start towards the end.
    double forwards(double amount) const;
    // How much of the range the thumb takes up, with that sign.
    double thumbSpan() const;
    void setRangeEnd(VxValueContext& context, VxStringRef text, double& value, VxOwnedString& keptText);
    void resetRange();
    void relayout();
    VxIOStatus loadValues(VxFileHandle& file, uint32_t version);

    bool pressInBrowse();
    // A press of the middle button puts the thumb under the mouse.
    void jumpToMouse();
    void dragThumb();
    VxScrollbarMode getModeAt(VxPoint point) const;
    // One step of the held arrow or page area; repeats while the button is held.
    void repeatStep(VxNameRef message);
    bool tracksHover() const;
    bool isArrowHeld() const
    {
        return m_pressMode == VxScrollbarMode::LineBack || m_pressMode == VxScrollbarMode::LineForward;
    }

    uint16_t getBarThickness() const;
    bool isSmall() const;
    VxRectangle computeKnobRect(const VxRectangle& track, double position) const;
    VxRectangle computePlainThumbRect(const VxRectangle& trough, double position) const;

    // Along the bar.
    int32_t along(VxPoint point) const { return isHorizontal() ? point.x : point.y; }
    int32_t startOf(const VxRectangle& rect) const { return isHorizontal() ? rect.x : rect.y; }
    int32_t lengthOf(const VxRectangle& rect) const { return isHorizontal() ? rect.width : rect.height; }
    int32_t getArrowLength() const;

    VxScrollbarThemeValues m_values{.end = kDefaultEnd, .thumbSize = 8192, .pageIncrement = 8192, .lineIncrement = 512};
    VxNumberFormat m_numberFormat = kWholeNumbers;
    VxOwnedString m_startText; // The two ends as a script gave them.
    VxOwnedString m_endText;
    VxThemePart m_hoverPart = VxThemePart::None;
    VxPoint m_pressPosition{}; // Where the mouse went down; a drag is measured from there.
    VxScrollbarMode m_pressMode = VxScrollbarMode::None;
    double m_dragStartValue = 0; // Where the thumb was when the drag began.
    bool m_isEmbedded = false;
    bool m_isAnimationPending = false;
};
