#include "engine/objects/stack/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

struct Box {
    float x;
    float y;
    float width;
    float height;
};

int16_t clampPosition(double value)
{
    return static_cast<int16_t>(std::clamp(value, double{INT16_MIN}, double{INT16_MAX}));
}

uint16_t clampSize(double value)
{
    return static_cast<uint16_t>(std::clamp(value, 0.0, double{UINT16_MAX}));
}

// Inwards: the origin rounded up, the far edges rounded down.
VxRectangle inner(const Box& box)
{
    const double left = std::ceil(box.x);
    const double top = std::ceil(box.y);
    return {clampPosition(left), clampPosition(top), clampSize(std::floor(box.x + box.width) - left),
            clampSize(std::floor(box.y + box.height) - top)};
}

// Outwards: the origin rounded down, the far edges rounded up.
VxRectangle outer(const Box& box)
{
    const double left = std::floor(box.x);
    const double top = std::floor(box.y);
    return {clampPosition(left), clampPosition(top), clampSize(std::ceil(box.x + box.width) - left),
            clampSize(std::ceil(box.y + box.height) - top)};
}

VxRectangle nearest(const Box& box)
{
    const double left = std::round(box.x);
    const double top = std::round(box.y);
    return {clampPosition(left), clampPosition(top), clampSize(std::round(box.x + box.width) - left),
            clampSize(std::round(box.y + box.height) - top)};
}

} // namespace

VxPoint VxStackViewTransform::apply(VxPoint point) const
{
    return {clampPosition(std::floor(point.x * scaleX + offsetX)),
            clampPosition(std::floor(point.y * scaleY + offsetY))};
}

VxPoint VxStackViewTransform::invert(VxPoint point) const
{
    return {clampPosition(std::floor((point.x - offsetX) / scaleX)),
            clampPosition(std::floor((point.y - offsetY) / scaleY))};
}

VxRectangle VxStackViewTransform::apply(const VxRectangle& rect) const
{
    return outer({rect.x * scaleX + offsetX, rect.y * scaleY + offsetY, rect.width * scaleX, rect.height * scaleY});
}

VxRectangle VxStackViewTransform::invert(const VxRectangle& rect) const
{
    return outer({(rect.x - offsetX) / scaleX, (rect.y - offsetY) / scaleY, rect.width / scaleX, rect.height / scaleY});
}

VxStackView VxStackComputeView(const VxRectangle& requested, float scale, bool fullscreen, VxFullscreenMode mode,
                               const VxRectangle& display)
{
    if (!(scale > 0))
        scale = 1;
    Box box{requested.x * scale, requested.y * scale, requested.width * scale, requested.height * scale};
    if (fullscreen) {
        if (mode == VxFullscreenMode::Resize)
            box = {float(display.x), float(display.y), float(display.width), float(display.height)};
        else if (mode == VxFullscreenMode::NoScale)
            box = {display.x + display.width * 0.5f - box.width * 0.5f,
                   display.y + display.height * 0.5f - box.height * 0.5f, box.width, box.height};
    }
    VxStackView view;
    view.window = fullscreen ? display : inner(box);
    view.adjusted = nearest({box.x / scale, box.y / scale, box.width / scale, box.height / scale});

    // The fullscreen part, in window coordinates, after the scale.
    const VxRectangle content = outer(box);
    const float width = std::max<float>(content.width, 1);
    const float height = std::max<float>(content.height, 1);
    const float windowWidth = view.window.width;
    const float windowHeight = view.window.height;
    VxStackViewTransform fit;
    if (fullscreen) {
        switch (mode) {
        case VxFullscreenMode::ExactFit: fit = {windowWidth / width, windowHeight / height, 0, 0}; break;
        case VxFullscreenMode::Letterbox:
        case VxFullscreenMode::ShowAll:
        case VxFullscreenMode::NoBorder: {
            const float sx = windowWidth / width;
            const float sy = windowHeight / height;
            const float fill = mode == VxFullscreenMode::NoBorder ? std::max(sx, sy) : std::min(sx, sy);
            fit = {fill, fill, windowWidth * 0.5f - width * 0.5f * fill, windowHeight * 0.5f - height * 0.5f * fill};
            break;
        }
        case VxFullscreenMode::NoScale: {
            // Centred on whole pixels.
            const int32_t left = (view.window.width - content.width) / 2;
            const int32_t top = (view.window.height - content.height) / 2;
            fit = {1, 1, float(left), float(top)};
            break;
        }
        default: break;
        }
    }
    view.transform = {scale * fit.scaleX, scale * fit.scaleY, fit.offsetX, fit.offsetY};

    view.visible = view.transform.invert(VxRectangle{0, 0, view.window.width, view.window.height});
    if (fullscreen && (mode == VxFullscreenMode::Letterbox || mode == VxFullscreenMode::NoScale))
        view.visible = VxUtilRectIntersect(view.visible, {0, 0, view.adjusted.width, view.adjusted.height});
    return view;
}
