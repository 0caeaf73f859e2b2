// Turns what widget controls hear of the mouse in the run tools into calls of widget handlers: it finds the widget
// under the mouse, follows the one that holds a press, counts clicks, and lets events bubble from a child to its
// owners.
//
// Positions are in card coordinates. Widgets are held by value, so a handler that deletes its control leaves the
// manager with widgets that have no host, which it then ignores.

#pragma once

#include <cstdint>

#include "graphics/geometry.h"
#include "widget/implementation.h"

enum class VxTool : uint8_t;

class VxWidgetEventManager {
public:
    VxWidgetEventManager();

    bool mouseMove(VxWidget& host, int16_t x, int16_t y);
    bool mouseDown(VxWidget& host, uint16_t button);
    bool mouseUp(VxWidget& host, uint16_t button, bool releasedOutside);
    bool doubleDown(VxWidget& host, uint16_t button);
    bool doubleUp(VxWidget& host, uint16_t button);
    bool scrollKey(VxWidget& host, uint32_t key);
    void cancelMouse(VxWidget& host);
    void open(VxWidget& host);
    void close(VxWidget& host);
    void toolChanged(VxWidget& host, VxTool tool);

    void childPlaced(VxWidgetRef child);
    void childUnplaced(VxWidgetRef child);

    VxGPoint getMousePosition() const { return m_mousePosition; }
    VxGPoint getClickPosition() const { return m_clickPosition; }
    uint32_t getClickButton() const { return m_clickButton; }
    uint32_t getClickCount() const { return m_clickCount; }
    VxWidgetRef getTarget() const { return m_target; }
    // Gives the old one.
    VxWidgetRef setTarget(VxWidgetRef target) { return std::exchange(m_target, target); }

private:
    bool belongsTo(VxWidgetRef widget, const VxWidget& host) const;
    void bubble(VxWidgetRef widget, VxNameRef handler, std::span<VxValueRef> arguments, bool alwaysToRoot);
    void enter(VxWidgetRef widget);
    void leave(VxWidgetRef widget);
    void cancel(VxWidgetRef widget);
    void moveAgain(VxWidgetRef child);

    VxGPoint m_mousePosition;
    VxGPoint m_clickPosition;
    uint32_t m_clickTime = 0;
    uint32_t m_clickCount = 0;
    uint32_t m_clickButton = 0;
    uint32_t m_pressedButtons = 0;
    VxOwned<VxWidgetRef> m_mouseWidget;
    VxOwned<VxWidgetRef> m_pressedWidget;
    VxWidgetRef m_target = nullptr; // Not retained: one of the widgets on the chain that is being walked.
    uint32_t m_doubleClickTime;
    float m_doubleClickDistance;
};

// Made during start-up.
VxWidgetEventManager& VxWidgetEvents();
