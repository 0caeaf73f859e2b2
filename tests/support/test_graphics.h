// Graphics for tests, set up and read back as a script would.

#pragma once

#include "engine/controls/graphic/graphic.h"
#include "tests/support/test_objects.h"

#include <algorithm>
#include <sstream>

// A back quote stands for a quote.
inline void runStatements(VxObject& object, std::string statements)
{
    std::ranges::replace(statements, '`', '"');
    object.runScriptFragment(VxStringFromUTF8(statements));
}

// The settings are "property value" pairs between semicolons. In a value a space is a line break.
inline void setProperties(VxObject& object, const std::string& settings)
{
    std::istringstream pairs(settings);
    for (std::string pair; std::getline(pairs, pair, ';');) {
        const size_t gap = pair.find(' ');
        runStatements(object, "get `" + pair.substr(gap + 1) + "`\nreplace space with return in it\nset the " +
                                  pair.substr(0, gap) + " of me to it");
    }
}

inline VxGraphic& addGraphic(VxObject& owner, const std::string& settings)
{
    VxGraphic& graphic = attach(owner, std::make_unique<VxGraphic>(), "Shape");
    setProperties(graphic, settings);
    return graphic;
}

// With spaces for line breaks.
inline std::string valueOf(VxObject& object, const std::string& property)
{
    runStatements(object, "global gValue\nput the " + property + " of me into gValue");
    std::string value = takeGlobal("gValue");
    std::ranges::replace(value, '\n', ' ');
    return value;
}
