// The vocabulary that fields, paragraphs and their layout share.
//
// A paragraph index counts code units of one paragraph's text. A field index counts through all paragraphs, with one
// unit for each paragraph break. Distances inside a text are 32 bits wide, and shrink to 16 only to be drawn.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// "No index" in a selection; as the end of a range, the end of the text.
constexpr uint32_t kVxNoTextIndex = 0x7FFFFFFF;

constexpr char16_t kVxVerticalTab = 0x000B;
constexpr char16_t kVxLineSeparator = 0x2028;
constexpr char16_t kVxParagraphSeparator = 0x2029;

// The code units from start up to, but not including, end.
struct VxIndexRange {
    uint32_t start = 0;
    uint32_t end = 0;

    constexpr uint32_t length() const { return end - start; }
    constexpr bool isEmpty() const { return end <= start; }
    bool operator==(const VxIndexRange&) const = default;
};

enum class VxTabAlign : uint8_t { Left = 0, Center = 1, Right = 2 };

// How the arrow keys move the caret through text of mixed directions.
enum class VxCursorMovement : uint8_t { Default = 0, Visual = 1, Logical = 2 };

// Whether an index between two runs belongs to the start of the later one or to the end of the earlier one.
enum class VxCaretAffinity : uint8_t { Leading = 0, Trailing = 1 };

// What the text that next takes the place of a deleted range looks like.
enum class VxDeletionMode : uint8_t { Unstyled = 0, LikeTextBefore = 1, LikeDeletedText = 2 };

// Distances are held to this, so that a few of them can be added without overflow.
constexpr int32_t kVxMaxTextDistance = 1 << 28;

constexpr int32_t VxTextDistance(int64_t pixels)
{
    return int32_t(std::clamp<int64_t>(pixels, -kVxMaxTextDistance, kVxMaxTextDistance));
}

// A measured width or height in whole pixels. Layout asks for these for every line and run, so they are inline.
inline int32_t VxTextRoundUp(float pixels)
{
    return VxTextDistance(VxSaturate<int32_t>(std::ceil(pixels)));
}

inline int32_t VxTextRoundDown(float pixels)
{
    return VxTextDistance(VxSaturate<int32_t>(std::floor(pixels)));
}

struct VxTextPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const VxTextPoint&) const = default;
};

struct VxTextRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    static constexpr VxTextRect fromEdges(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        return {left, top, right - left, bottom - top};
    }

    constexpr int32_t right() const { return x + width; }
    constexpr int32_t bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr VxTextRect offsetBy(int32_t dx, int32_t dy) const { return {x + dx, y + dy, width, height}; }
    bool operator==(const VxTextRect&) const = default;

    // The part that window coordinates can express.
    constexpr VxRectangle clipped() const
    {
        const auto narrow = [](int32_t edge) { return std::clamp<int32_t>(edge, INT16_MIN, INT16_MAX); };
        return VxUtilMakeRect(narrow(x), narrow(y), std::max(narrow(right()) - narrow(x), 0),
                              std::max(narrow(bottom()) - narrow(y), 0));
    }
};

// The extent of one paragraph or of a whole text. The ascent includes the leading; both it and the descent are those
// of the line that has the most.
struct VxTextMetrics {
    int32_t width = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
};
