// The objects that are selected with the pointer tool.
// TODO(#7): nothing can be selected yet.

#pragma once

class VxObject;

class VxSelectionList {
public:
    // With `sendMessage`, each sends "selectedObjectChanged". Clearing empties the undo list as well.
    void add(VxObject&, bool /* sendMessage */) {}
    void remove(VxObject&, bool /* sendMessage */) {}
    void clear(bool /* sendMessage */) {}
    void redraw() {}
};

inline VxSelectionList Vxselected;
