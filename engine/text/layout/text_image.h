// An image that stands in a text. It is kept open while a layout shows it, and may be deleted at any time.

#pragma once

#include "engine/core/object_handle.h"
#include "engine/text/text_types.h"
#include "foundation/value.h"

#include <memory>

class VxDrawingContext;
class VxField;
class VxImage;

class VxTextImage {
public:
    // The source is an id or a name. Null when there is no such image.
    static std::shared_ptr<VxTextImage> resolve(VxField& field, VxStringRef source);

    explicit VxTextImage(VxImage& image);
    ~VxTextImage();
    VxTextImage(const VxTextImage&) = delete;
    VxTextImage& operator=(const VxTextImage&) = delete;

    // An image that has gone may have been any.
    bool mayBe(const VxObject& image) const { return m_image == &image || !m_image; }
    // As they were when the text was laid out.
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    void draw(VxDrawingContext& context, VxTextPoint bottomLeft) const;

private:
    VxHandleOf<VxImage> m_image;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
