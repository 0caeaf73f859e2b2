// Fonts, and the measuring and drawing of text in them.
//
// Fonts are shared: there is one for each name, style and size. Making one is cheap, since the system's fonts are not
// looked at until a metric is asked for. A null font has no extent and draws nothing. Widths do not depend on any
// transform. Ranges count code units.

#pragma once

#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

class VxPlatformFontInfo;

using VxFontStyle = uint32_t;

constexpr VxFontStyle kVxFontStyleBold = 1 << 0;
constexpr VxFontStyle kVxFontStyleItalic = 1 << 1;
constexpr VxFontStyle kVxFontStyleOblique = 1 << 2;
constexpr VxFontStyle kVxFontStyleExpanded = 1 << 3;
constexpr VxFontStyle kVxFontStyleCondensed = 1 << 4; // Wins over expanded.
constexpr VxFontStyle kVxFontStyleForPrinting = 1 << 5;

class VxFont {
public:
    VxFont(VxNameRef name, VxFontStyle style, uint32_t size, std::shared_ptr<VxPlatformFontInfo> platformFont);

    VxNameRef getName() const { return m_name; }
    VxFontStyle getStyle() const { return m_style; }
    uint32_t getSize() const { return m_size; }
    VxPlatformFontInfo& getPlatformFont() const { return *m_platformFont; }

private:
    VxOwnedName m_name;
    VxFontStyle m_style;
    uint32_t m_size;
    std::shared_ptr<VxPlatformFontInfo> m_platformFont;
};

// Requests that lead to the same platform font get the same font, with the name and style of the first of them.
std::shared_ptr<VxFont> VxFontCreate(VxNameRef name, VxFontStyle style, uint32_t size);
// Without a name, the font has that of its face.
std::shared_ptr<VxFont> VxFontCreateWithPlatformFont(VxGPlatformFontRef handle, VxNameRef name);

VxFontStyle VxFontStyleFromTextStyle(uint16_t textStyle);
bool VxFontIsFormatForPrinting(const VxFont* font);

float VxFontGetAscent(const VxFont* font);
float VxFontGetDescent(const VxFont* font);
float VxFontGetLeading(const VxFont* font);
float VxFontGetXHeight(const VxFont* font);

// Text is measured in runs, which end before a space or after some sixty units, so that the width of a word is found
// again in any other text. Each run comes between marks that force its direction, and lasts only for the call. Runs
// from right to left start at the end of the range.
void VxFontForEachRun(VxStringRef text, VxRange range, bool rightToLeft,
                      const std::function<void(std::u16string_view run)>& visit);

// The widths of the runs of one text, so that measuring it again, whole or in parts, asks the font system once for
// each run. It holds only while the text is unchanged: clear it before measuring another. Clearing keeps its room.
class VxRunWidths {
public:
    void clear();
    const float* find(const VxFont* font, VxRange run, bool rightToLeft) const;
    void add(const VxFont* font, VxRange run, bool rightToLeft, float width);

private:
    struct Slot {
        const VxFont* font;
        uint32_t start, length;
        float width;
        uint32_t stamp; // Taken while it equals m_stamp.
        bool rightToLeft;
    };

    size_t slotOf(VxRange run, bool rightToLeft) const;
    void grow();

    std::vector<Slot> m_slots; // A power of two, never more than half taken.
    size_t m_taken = 0;
    uint32_t m_stamp = 1;
};

float VxFontMeasureTextFloat(const VxFont* font, VxStringRef text);
// Joined scripts take other shapes, and so another width, when they are forced against their direction.
float VxFontMeasureSubstringFloat(const VxFont* font, VxStringRef text, VxRange range, bool rightToLeft = false);
// The same, taking the width of each run from `known` when it is there, and leaving it there. Native text from left to
// right may stop once its width is past `enough`, and then answers the width that it has reached: the break search
// wants no more than that of a paragraph that goes on for many lines.
float VxFontMeasureSubstringFloat(const VxFont* font, VxStringRef text, VxRange range, bool rightToLeft,
                                  VxRunWidths& known, float enough = std::numeric_limits<float>::infinity());
// The same, rounded down.
int32_t VxFontMeasureText(const VxFont* font, VxStringRef text);
// The width of one space, as VxFontMeasureText measures it, kept with the font until its face may have changed.
int32_t VxFontMeasureSpace(const VxFont* font);
int32_t VxFontMeasureSubstring(const VxFont* font, VxStringRef text, VxRange range);
// Around the ink, relative to the start of the baseline.
VxGRectangle VxFontMeasureTextImageBounds(const VxFont* font, VxStringRef text);

// Unless split into runs, the text is drawn as one line, in the directions that its characters have.
void VxFontDrawText(VxGContextRef graphics, float x, float y, VxStringRef text, const VxFont* font, bool rightToLeft,
                    bool split);
void VxFontDrawSubstring(VxGContextRef graphics, float x, float y, VxStringRef text, VxRange range, const VxFont* font,
                         bool rightToLeft, bool split);
