// The frames and backgrounds of the theme, and the choice among all its elements.

#include "platform/theme/painter.h"

#include "engine/core/services.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

namespace Palette = VxThemePalette;

constexpr float kPaneRadius = 6;
constexpr float kFocusRingRadius = 4;
constexpr float kFocusRingWidth = 3;
constexpr int32_t kGapBelowLabel = 2;

// Moves the top edge and leaves the bottom where it is. A rectangle from 10 to 110 with a new top
// of 28 becomes 82 high; a top below the bottom gives height 0.
VxRectangle below(const VxRectangle& rect, int32_t top)
{
    return VxUtilMakeRect(rect.x, top, rect.width, std::max(rect.bottom() - top, 0));
}

void drawFrame(VxThemePainter& painter)
{
    const VxGColor outline = painter.isDisabled() ? Palette::OutlineDisabled : Palette::Outline;
    painter.ring(VxUtilRectInset(painter.rect(), 1), 0, 1, outline);
}

void drawPane(VxThemePainter& painter, const VxRectangle& rect, VxGColor fill)
{
    painter.box(rect, kPaneRadius, {fill, painter.isDisabled() ? Palette::OutlineDisabled : Palette::PaneOutline});
}

void drawGroupBox(VxThemePainter& painter)
{
    const VxThemeWidgetInfo& widget = painter.widget();
    // The label's rectangle is in the same coordinates as the widget's. A label that ends at 26
    // starts the box at 28; without a label the box takes the whole rectangle.
    const auto* label = std::get_if<VxRectangle>(&widget.data);
    const VxRectangle rect = label ? below(painter.rect(), label->bottom() + kGapBelowLabel) : painter.rect();
    switch (widget.type) {
    case VxThemeWidgetType::GroupFill: return drawPane(painter, rect, Palette::Pane);
    case VxThemeWidgetType::SecondaryGroupFill: return drawPane(painter, rect, Palette::InnerPane);
    // The remaining group types are frames: no fill, only the outline.
    default: return drawPane(painter, rect, Palette::None);
    }
}

void drawElement(VxGContextRef graphics, VxThemeElement type, const VxThemeDrawInfo& element)
{
    using enum VxThemeElement;
    // The painter lives for this one element, and is gone before drawAlone copies the pixels.
    VxThemePainter painter(graphics, element);
    switch (type) {
    case Slider: VxThemeDrawSlider(painter); break;
    case Scrollbar: VxThemeDrawScrollbar(painter); break;
    case ProgressBar: VxThemeDrawProgressBar(painter); break;
    case Button: VxThemeDrawButton(painter); break;
    case Frame: drawFrame(painter); break;
    case GroupBox: drawGroupBox(painter); break;
    case Tab: VxThemeDrawTab(painter); break;
    case TabPane: drawPane(painter, below(element.rect, element.rect.y + 1), Palette::Pane); break;
    case FocusRing: painter.ring(element.rect, kFocusRingRadius, kFocusRingWidth, Palette::FocusRing); break;
    case Background: painter.box(element.rect, 0, {Palette::Metal}); break;
    }
}

// A card of many buttons draws the same few elements again and again, and each costs several fills. So each look of
// an element is drawn once, by itself, and then copied: the same pixels, since an element's shapes lie on whole pixels
// from its corner and its outer ink and opacity reach the copy as they reach the layer that the painter opens.
class ElementCache {
public:
    // False means that the element was not drawn and the caller must draw it directly; it is not
    // an error.
    bool draw(VxGContextRef graphics, VxThemeElement type, const VxThemeDrawInfo& element)
    {
        const VxGAffineTransform device = VxGContextGetDeviceTransform(graphics);
        // A copy matches only when it lands on whole device pixels at its own scale. An offset of
        // 10 qualifies; 10.5, or any scaling or rotation, does not. The size limit keeps large
        // elements from filling memory: 512 is still copied, 513 is not.
        if (!isCopied(type, element) || !device.isTranslation() || device.tx != std::floor(device.tx) ||
            device.ty != std::floor(device.ty) || element.rect.width > kLargestSide ||
            element.rect.height > kLargestSide)
            return false;
        const Key key = keyOf(type, element);
        auto found = m_images.find(key);
        if (found == m_images.end()) {
            // A full cache is emptied at once, with no record of which image was used last. It
            // happens before the new image is added, so that one survives, and the iterator is set
            // anew by the insertion.
            if (m_images.size() >= kMostImages)
                m_images.clear();
            VxGOwnedImage image;
            // Nothing is stored on failure, so the next draw of this look tries again.
            if (!drawAlone(type, element, image))
                return false;
            found = m_images.emplace(key, std::move(image)).first;
        }
        const VxRectangle& rect = element.rect;
        VxGContextDrawImage(graphics, found->second.get(),
                            {float(rect.x), float(rect.y), float(rect.width), float(rect.height)},
                            VxGImageFilter::None);
        return true;
    }

private:
    static constexpr size_t kMostImages = 512;
    static constexpr uint16_t kLargestSide = 512;

    // Everything that can alter the pixels of a copied element must be here, or two looks would
    // share one image. The position is left out on purpose, since a copy can be placed anywhere.
    struct Key {
        VxThemeElement type;
        VxThemeWidgetType widget;
        VxThemePart part;
        uint8_t phase;
        uint16_t width, height;
        uint32_t state, attributes;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const
        {
            // Type, widget, part and phase are set side by side at bits 0, 8, 16 and 24, then
            // mixed with the size: 80 by 22 enters as 80 * 65536 + 22 = 5242902. The later shift
            // by 32 counts on a 64-bit size_t. A collision costs only time, as the full keys are
            // compared as well.
            size_t hash = size_t(key.type) | size_t(key.widget) << 8 | size_t(key.part) << 16 | size_t(key.phase) << 24;
            hash = hash * 0x9E3779B97F4A7C15u ^ (size_t(key.width) << 16 | key.height);
            return hash * 0x9E3779B97F4A7C15u ^ (size_t(key.state) << 32 | key.attributes);
        }
    };

    // Only elements that depend on nothing but their size and state: not those that show values.
    static bool isCopied(VxThemeElement type, const VxThemeDrawInfo& element)
    {
        using enum VxThemeWidgetType;
        // Widget data is not part of the key, so an element that carries values or a label's
        // rectangle must be refused here.
        if (!std::holds_alternative<std::monostate>(element.widget.data))
            return false;
        switch (type) {
        case VxThemeElement::Button:
            switch (element.widget.type) {
            case PushButton:
            case BevelButton:
            case CheckBox:
            case RadioButton:
            case OptionMenu:
            case ComboBox:
            case ComboButton:
            case PulldownMenu: return true;
            // Little arrows also come as a Button element, with a scrollbar's widget type, and are
            // drawn directly.
            default: return false;
            }
        case VxThemeElement::Frame:
        case VxThemeElement::Tab:
        case VxThemeElement::FocusRing: return true;
        default: return false;
        }
    }

    static Key keyOf(VxThemeElement type, const VxThemeDrawInfo& element)
    {
        const VxThemeWidgetInfo& widget = element.widget;
        // The values are matched to the fields of Key by position, so the two orders must change
        // together.
        return {type,         widget.type,      widget.part, element.phase, element.rect.width, element.rect.height,
                widget.state, widget.attributes};
    }

    static bool drawAlone(VxThemeElement type, const VxThemeDrawInfo& element, VxGOwnedImage& image)
    {
        VxGOwnedContext alone;
        if (!VxGContextCreate(element.rect.width, element.rect.height, true, alone))
            return false;
        // Only the rectangle moves to the corner. Coordinates inside the widget data would stay
        // behind, which is one more reason why isCopied admits no data.
        VxThemeDrawInfo atCorner = element;
        atCorner.rect.x = 0;
        atCorner.rect.y = 0;
        drawElement(alone.get(), type, atCorner);
        // The context is checked after the drawing, so that a drawing that failed midway is not
        // kept as the image of this look.
        return VxGContextIsValid(alone.get()) && VxGContextCopyImage(alone.get(), image);
    }

public:
    void clear() { m_images.clear(); }

private:
    std::unordered_map<Key, VxGOwnedImage, KeyHash> m_images;
};

ElementCache elementCache;
// Releases the images at the theme's stage of shutdown, ahead of the destruction of static
// objects.
const VxShutdownStep kDropElements{VxShutdownStage::Theme, [] { elementCache.clear(); }};

} // namespace

bool VxThemeDrawElement(VxGContextRef graphics, int32_t type, const VxThemeDrawInfo& element)
{
    using enum VxThemeElement;
    // Background must remain the last enumerator for this test to admit every element. The number
    // comes in unchecked, and drawElement has no default case.
    if (type < 0 || type > static_cast<int32_t>(Background))
        return false;
    // An empty element of a known type counts as drawn, because false is kept for types the theme
    // lacks. It also keeps contexts of no size from being created.
    if (element.rect.isEmpty())
        return true;
    const auto kind = static_cast<VxThemeElement>(type);
    if (!elementCache.draw(graphics, kind, element))
        drawElement(graphics, kind, element);
    return true;
}
