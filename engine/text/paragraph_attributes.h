// The attributes that a paragraph has of its own. What is absent comes from the field, or is 0.

#pragma once

#include "engine/core/appearance_values.h"
#include "engine/text/text_types.h"
#include "foundation/value.h"

#include <optional>
#include <vector>

class VxFileHandle;
enum class VxIOStatus : uint8_t;

enum class VxListStyle : uint8_t {
    None = 0,
    Disc = 1,
    Circle = 2,
    Square = 3,
    Decimal = 4,
    LowerLatin = 5,
    UpperLatin = 6,
    LowerRoman = 7,
    UpperRoman = 8,
    Skip = 9, // Keeps its place in the list, without a marker.
};

constexpr bool VxListStyleIsBullet(VxListStyle style)
{
    return style >= VxListStyle::Disc && style <= VxListStyle::Square;
}

constexpr bool VxListStyleIsNumbered(VxListStyle style)
{
    return style >= VxListStyle::Decimal && style <= VxListStyle::UpperRoman;
}

constexpr uint32_t kVxMaxListDepth = 16;

struct VxParagraphAttributes {
    std::optional<VxTextAlign> textAlign;
    VxListStyle listStyle = VxListStyle::None;
    uint8_t listDepth = 0;  // Counted from 0.
    uint16_t listIndex = 0; // The number that the item shows; 0 to count on.
    // The first indent and the list indent are one value, which either or both may claim.
    int16_t indent = 0;
    bool hasFirstIndent = false;
    bool hasListIndent = false;
    std::optional<int16_t> leftIndent;
    std::optional<int16_t> rightIndent;
    std::optional<int16_t> spaceAbove;
    std::optional<int16_t> spaceBelow;
    std::vector<uint16_t> tabStops;
    std::optional<std::vector<VxTabAlign>> tabAligns;
    std::optional<uint32_t> backgroundColor; // Packed pixels.
    std::optional<uint32_t> borderColor;
    std::optional<uint8_t> borderWidth;
    std::optional<uint8_t> padding;
    std::optional<bool> hGrid;
    std::optional<bool> vGrid;
    std::optional<bool> dontWrap;
    bool hidden = false;
    VxOwnedString metadata;

    bool isEmpty() const;
    bool isList() const { return listStyle != VxListStyle::None; }
    std::optional<int16_t> getFirstIndent() const;
    std::optional<int32_t> getListIndent() const; // Never negative.

    // The attributes that have rules beyond assignment. No value clears.

    void setListStyle(VxListStyle style);
    // Counted from 1. False, with no change, outside 1 to kVxMaxListDepth.
    [[nodiscard]] bool setListDepth(uint32_t depth);
    void setListIndex(std::optional<int64_t> index);
    void setListIndent(std::optional<int16_t> value);
    void setFirstIndent(std::optional<int16_t> value);
    void setSpaceAbove(std::optional<int64_t> space);
    void setSpaceBelow(std::optional<int64_t> space);
    void setMetadata(VxStringRef textOrNull);

    // Applies the "style" of a paragraph in a styled-text array. What does not convert is skipped.
    void setFromArray(VxArrayRef style);

    VxIOStatus save(VxFileHandle& file, uint32_t version) const;
    VxIOStatus load(VxFileHandle& file, uint32_t version);
};

// The attributes as they travel to an exporter or from an importer, without tab alignments.
using VxParagraphStyle = VxParagraphAttributes;

struct VxExecEnumTypeInfo;
extern const VxExecEnumTypeInfo kVxListStyleType;
