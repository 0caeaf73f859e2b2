// An image that stands in a text. The text's client finds it by its id or its name; it is kept open while a layout
// shows it, and the object behind it may be deleted at any time.

#pragma once

#include "engine/text/text_types.h"

#include <cstdint>

class VxDrawingContext;
class VxObject;

class VxTextImage {
public:
    virtual ~VxTextImage() = default;
    VxTextImage(const VxTextImage&) = delete;
    VxTextImage& operator=(const VxTextImage&) = delete;

    // An image that has gone may have been any.
    virtual bool mayBe(const VxObject& image) const = 0;
    // As they were when the text was laid out.
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    virtual void draw(VxDrawingContext& context, VxTextPoint bottomLeft) const = 0;

protected:
    VxTextImage(int32_t width, int32_t height) : m_width(width), m_height(height) {}

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
};
