// A walk over paragraphs and their runs, as part of a walk over objects or alone. An entry answers true to go on and
// false to stop the walk. A visitor must not change the text.

#pragma once

#include <cstdint>

class VxParagraph;
class VxTextRun;

namespace VxVisitStyle {
constexpr uint32_t Recursive = 0x1;
constexpr uint32_t ChildrenFirst = 0x2;
} // namespace VxVisitStyle

class VxParagraphVisitor {
public:
    virtual ~VxParagraphVisitor() = default;

    virtual bool onParagraph(VxParagraph&) { return true; }
    virtual bool onTextRun(VxParagraph&, const VxTextRun&) { return true; }
};
