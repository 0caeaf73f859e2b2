// What the input method needs of the control that has the keyboard focus. Ranges count UTF-16 units of its text, and
// may reach beyond the end. Points and rectangles are in stack coordinates.
// VxField is one.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/text/edit_action.h"
#include "foundation/string.h"

#include <optional>

class VxTextInputTarget {
public:
    virtual bool isTextLocked() const = 0;
    virtual VxRange getSelectionRange() const = 0;
    virtual void setSelectionRange(VxRange range, bool takeFocus) = 0;
    virtual VxOwnedString copyTextRange(VxRange range) = 0;
    // Of the part of the range that is on its first line.
    virtual VxRectangle getTextRangeRect(VxRange range) = 0;
    virtual std::optional<uint32_t> locateTextAtPoint(VxPoint point) = 0;

    // Nothing while no composition is under way.
    virtual std::optional<VxRange> getCompositionRange() const = 0;
    virtual void startComposition() = 0;
    // Ends the composition, and deletes its text.
    virtual void stopComposition() = 0;
    virtual void setCompositionCaretOffset(uint32_t offset) = 0;

    // As typed, or as composed during a composition. It replaces the selection.
    virtual void insertText(VxStringRef text) = 0;
    virtual void deleteSelection() = 0;
    // A move extends the selection while Shift is in the engine's modifier state.
    virtual void performEditAction(VxFieldEditAction action) = 0;

protected:
    ~VxTextInputTarget() = default;
};

// The active field.
VxTextInputTarget* VxGetTextInputTarget();
