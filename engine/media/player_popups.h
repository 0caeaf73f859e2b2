// The two small popups of a player's controller strip: one sets the loudness, the other the play rate. Each is a stack
// of its own, made on first use and kept for the rest of the run, shared by every player and acting on the player that
// opened it last, which it holds only weakly.

#pragma once

#include "engine/objects/stack/stack.h"

class VxPlayer;

class VxPlayerPopup final : public VxStack {
public:
    enum class Kind : uint8_t { Volume, Rate };

    // Made on first use.
    static VxPlayerPopup& get(Kind kind);
    // Closes the popups that this player opened.
    static void closeFor(const VxPlayer& player);

    explicit VxPlayerPopup(Kind kind);
    ~VxPlayerPopup() override;

    // Opens over the player's strip.
    void showFor(VxPlayer& owner);
    VxPlayer* getOwner() const;

    void close() override;
    void closeMenu(bool killFocus, bool close) override;
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    void render(VxDrawingContext& context, const VxRectangle& dirty) override;

    // The loudness for a point of the volume popup, and the rate for one of the rate popup.
    uint16_t loudnessAt(int32_t y) const;
    double rateAt(int32_t x) const;
    VxRectangle getKnobRect() const;

private:
    static constexpr int32_t kNeverReleased = -1;

    int32_t hitTest(VxPoint point) const;
    void setFrom(VxPoint point);

    const Kind m_kind;
    VxObjectHandle m_owner;
    VxRectangle m_area{};
    int32_t m_tracked;
};
