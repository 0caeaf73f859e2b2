// A stretch of a paragraph's text whose characters share their attributes.
//
// Runs are plain values. Whatever depends on a field, such as fonts, images and widths, belongs to the layout.

#pragma once

#include "engine/core/util/color.h"
#include "engine/text/text_types.h"
#include "foundation/value.h"

#include <memory>
#include <optional>

// The attributes that text has of its own. What is absent comes from the field, or does not apply.
struct VxRunStyle {
    std::optional<VxColor> foreColor;
    std::optional<VxColor> backColor;
    VxOwnedString linkText;
    VxOwnedString imageSource;
    VxOwnedString metadata;
    VxOwnedName textFont;
    std::optional<uint16_t> textSize;
    std::optional<uint16_t> textStyle;
    std::optional<int16_t> textShift; // Positive moves the text down.

    bool isEmpty() const;
    bool hasFontAttributes() const { return textFont || textSize || textStyle; }
    // Takes every attribute that the other has.
    void overlay(const VxRunStyle& other);
    bool operator==(const VxRunStyle& other) const;
};

// States of a run that are no part of its style.
namespace VxTextRunFlags {
constexpr uint8_t Flagged = 0x01;
constexpr uint8_t LinkHilited = 0x02;
constexpr uint8_t LinkVisited = 0x04;
} // namespace VxTextRunFlags

struct VxRunFont {
    VxNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
};

class VxTextRun {
public:
    VxTextRun() = default;
    explicit VxTextRun(VxIndexRange range) : m_range(range) {}

    VxIndexRange getRange() const { return m_range; }
    uint32_t getStart() const { return m_range.start; }
    uint32_t getEnd() const { return m_range.end; }
    uint32_t getLength() const { return m_range.length(); }
    bool isEmpty() const { return m_range.isEmpty(); }

    // Odd levels run right to left. They are those of the paragraph's last layout.
    uint8_t getBidiLevel() const { return m_bidiLevel; }

    bool hasAttributes() const { return m_style != nullptr; }
    const VxRunStyle& getStyle() const;
    // Empty texts and a text style or shift of 0 count as absent.
    void setStyle(VxRunStyle style);
    // Sets what the style has, and keeps the rest.
    void importStyle(const VxRunStyle& style);
    template<typename Change>
    void changeStyle(Change change)
    {
        VxRunStyle style = getStyle();
        change(style);
        setStyle(std::move(style));
    }
    void clearAttributes() { m_style.reset(); }
    // What a new run over the range is: no attributes, flags or level.
    void makePlain(VxIndexRange range)
    {
        m_style.reset();
        m_range = range;
        m_flags = 0;
        m_bidiLevel = 0;
    }

    bool hasImageSource() const { return m_style && m_style->imageSource; }
    // Whether its own text style makes it a link.
    bool isLink() const;
    // Its own font attributes over the field's.
    VxRunFont getFontAttributes(const VxRunFont& inherited) const;

    bool getFlag(uint8_t flag) const { return (m_flags & flag) != 0; }
    void setFlag(uint8_t flag, bool on) { m_flags = uint8_t(on ? m_flags | flag : m_flags & ~flag); }

    // Whether the two could be one run. Images never can. The lenient form overlooks the flags.
    bool sameAttributes(const VxTextRun& other, bool lenient = false) const;

private:
    friend class VxParagraph;

    // An image belongs to its character: when that goes, so do the attributes.
    void setRange(VxIndexRange range);
    VxTextRun withRange(VxIndexRange range) const;

    std::shared_ptr<const VxRunStyle> m_style; // Null for plain text; shared by copies.
    VxIndexRange m_range;
    uint8_t m_flags = 0;
    uint8_t m_bidiLevel = 0;
};
