// The small window that shows the tooltip of the control under the mouse.
//
// There is one, made with the dispatcher. A control gives it its text when the mouse enters it, and the card the
// position on each move; the tip opens after the tooltip delay and closes five seconds after the last move, or when
// the text changes. Once a tip has timed out it stays away until the text is given anew.

#pragma once

#include "engine/objects/stack/stack.h"

class VxFont;

class VxTooltip final : public VxStack {
public:
    static constexpr uint32_t kDisplayTime = 5000; // Milliseconds after the last move.

    VxTooltip();
    ~VxTooltip() override;

    VxStringRef getTip() const { return m_text; }
    VxControl* getControl() const { return m_control.get(); }
    void setTip(VxStringRef text);
    void clearTip();
    // The position is in the coordinates of the control's stack.
    void setPosition(int16_t x, int16_t y, VxControl* control);
    void forgetControl(const VxObject& object);
    // Closes the tip and lets go of its font, as any key does.
    void dismiss();

    void timer(VxNameRef message, VxArguments arguments) override;
    uint32_t getThemeClass() const override;
    void render(VxDrawingContext& context, const VxRectangle& dirty) override;

private:
    void openTip();
    void closeWindow();
    int32_t getLineStep() const;

    VxOwnedString m_text;
    VxPoint m_position{};
    VxHandleOf<VxControl> m_control;
    std::shared_ptr<VxFont> m_tipFont;
    bool m_shown = false; // The tip with this text has been on show, and has gone.
};

// Null before the object model starts and after it ends.
inline VxTooltip* Vxtooltip = nullptr;
