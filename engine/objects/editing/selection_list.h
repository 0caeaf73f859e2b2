// The objects that are selected with the pointer tool, or by scripts.
//
// The members are all controls of one stack, or else a single card or stack. The first member is the primary one.
// Every member has its selected state for as long as it is in the list; a deleted or destroyed one leaves it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class VxControl;
class VxObject;
class VxStack;
struct VxPoint;

class VxSelectionList {
public:
    bool isEmpty() const { return m_members.empty(); }
    // Null when empty.
    VxObject* getFirst() const;
    bool contains(const VxObject& object) const;
    // In selection order.
    std::vector<VxObject*> getObjects() const;
    // Ordered by the layers of the controls on their card, lowest first.
    std::vector<VxObject*> getObjectsByLayer() const;
    // The long ids, one to a line.
    bool getSelectedObjects(VxOwnedString& ids) const;

    // With `sendMessage`, each sends "selectedObjectChanged". Clearing empties the undo list as well.
    void add(VxObject& object, bool sendMessage);
    void remove(VxObject& object, bool sendMessage);
    void clear(bool sendMessage);
    // Forgets the members, and what they were, without touching them: the engine is closing.
    void clearSilently();
    void selectOnly(VxObject& object);
    void makePrimary(VxObject& object);
    // While locked, clearing leaves the members alone.
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    // A move of the members by the mouse. With `duplicate`, the first change of place moves copies instead.
    void beginMove(int16_t x, int16_t y, bool duplicate);
    void moveTo(int16_t x, int16_t y);
    // Records the move in the undo list, and answers whether there was one.
    bool endMove();
    // Selects copies of the members in their place. Answers the copy of the given control, or null.
    VxControl* duplicate(VxObject& primary);
    // Deletes the selected controls, which undo can bring back. False when nothing was selected.
    bool deleteSelected();
    // Takes the selected objects away for good, stacks too; nothing is left for undo. False when nothing was selected.
    bool cutSelected();
    void redraw();

private:
    void forgetMember(size_t index, bool deselect);
    // The member that dropped out of the list last, for the message of a clear.
    VxObject* clearMembers();

    std::vector<VxObjectHandle> m_members;
    int16_t m_startX = 0;
    int16_t m_startY = 0;
    int16_t m_currentX = 0;
    int16_t m_currentY = 0;
    bool m_locked = false;
    bool m_duplicateOnMove = false;
};

extern VxSelectionList Vxselected; // Defined in the file of this stem, which alone registers its destructor.
