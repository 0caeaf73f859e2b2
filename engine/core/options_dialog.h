// A dialog of a few menus, each with a label, from which the user picks one choice apiece.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VxOptionsDialogField {
    std::string label;
    std::vector<std::string> choices;
    uint32_t chosen = 0; // An index into the choices.
};
