// What a text asks of the view that shows it. Paragraphs take the view's settings where they have none of their own,
// are laid out in its box and drawn in its colours and fonts, and find the images that they show through it.
//
// A field is the client of its paragraphs. Paragraphs that no view shows, such as those on their way to the clipboard,
// have none, and then fall back on plain defaults.

#pragma once

#include "engine/core/appearance_values.h"
#include "engine/core/util/geometry.h"
#include "engine/text/text_types.h"
#include "foundation/unicode/bidi.h"
#include "foundation/value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class VxDrawingContext;
class VxFont;
class VxTextImage;
struct VxLinkAttributes;

// The view's switches that paragraphs obey.
enum class VxTextOption : uint8_t { HorizontalGrid, VerticalGrid, DontWrap, AutoArm, ListBehavior };

class VxTextClient {
public:
    // The settings that paragraphs inherit.
    virtual bool hasTextOption(VxTextOption option) const = 0;
    virtual VxTextAlign getTextAlign() const = 0;
    virtual int16_t getFirstIndent() const = 0;
    virtual const std::vector<uint16_t>& getOwnTabStops() const = 0;
    // The view's tab stops, or the default ones.
    virtual std::span<const uint16_t> getTabStops() const = 0;
    virtual std::span<const VxTabAlign> getTabAlignments() const = 0;
    virtual VxBidiDirection getTextDirection() const = 0;
    virtual VxCursorMovement getCursorMovement() const = 0;

    // The box that the text is laid out in.
    virtual int32_t getLayoutWidth() const = 0;
    virtual int32_t getFixedLineHeight() const = 0;
    virtual int32_t getMaxAscent() const = 0;
    virtual int32_t getSpaceWidth() const = 0;
    virtual VxRectangle getTextBox() const = 0;
    virtual VxMargins getTextMargins() const = 0;
    virtual int32_t getTextBorderWidth() const = 0;

    // What the text is drawn with.
    virtual const std::shared_ptr<VxFont>& getTextFont() const = 0;
    virtual VxFontAttributes getTextFontAttributes() const = 0;
    virtual uint32_t getTextPixel(VxColorSlot slot) const = 0;
    virtual void setTextForeground(VxDrawingContext& context, VxColorSlot slot, bool reversed = false,
                                   bool useTheme = false, bool selected = false) const = 0;
    virtual void drawTextHilite(VxDrawingContext& context, const VxRectangle& rect) const = 0;
    virtual void drawTextBevel(VxDrawingContext& context, const VxRectangle& rect, VxBevelStyle style,
                               uint16_t width) const = 0;
    virtual VxLinkAttributes getTextLinkAttributes() const = 0;

    // An image that the text shows, named by its id or its name; null when there is none.
    virtual std::shared_ptr<VxTextImage> resolveTextImage(VxStringRef source) = 0;

protected:
    ~VxTextClient() = default;
};
