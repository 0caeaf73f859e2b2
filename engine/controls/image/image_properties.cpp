// The image's property rows, with the pixels as scripts see them: rows from the top, at the size of the rectangle.

#include "engine/controls/image/image.h"
#include "engine/objects/properties/flag_accessors.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"

#include <algorithm>

namespace {

using Context = VxValueContext;

// Four bytes for each pixel, in the order alpha, red, green, blue. Reading gives the alpha, but
// writing ignores the first byte and keeps the alpha the pixel has, so setting this property
// changes colours and never transparency.
struct ImageData {
    static constexpr size_t kSize = 4;

    static void get(uint32_t pixel, uint8_t* bytes)
    {
        bytes[0] = VxPixelAlpha(pixel);
        bytes[1] = VxPixelRed(pixel);
        bytes[2] = VxPixelGreen(pixel);
        bytes[3] = VxPixelBlue(pixel);
    }

    static uint32_t set(uint32_t pixel, const uint8_t* bytes)
    {
        return VxPixelPack(bytes[1], bytes[2], bytes[3], VxPixelAlpha(pixel));
    }
};

struct AlphaData {
    static constexpr size_t kSize = 1;

    static void get(uint32_t pixel, uint8_t* bytes) { *bytes = VxPixelAlpha(pixel); }
    // The counterpart of ImageData: the colours stay and the alpha is replaced.
    static uint32_t set(uint32_t pixel, const uint8_t* bytes) { return VxPixelWithAlpha(pixel, *bytes); }
};

// The mask knows only all or nothing. An alpha of 1 reads as 255, and writing any byte but 0 gives
// 255, so writing back what was read loses partial transparency.
struct MaskData {
    static constexpr size_t kSize = 1;

    static void get(uint32_t pixel, uint8_t* bytes) { *bytes = VxPixelAlpha(pixel) ? UINT8_MAX : 0; }
    static uint32_t set(uint32_t pixel, const uint8_t* bytes)
    {
        return VxPixelWithAlpha(pixel, *bytes ? UINT8_MAX : 0);
    }
};

template<typename Form>
VxOwnedData getPixels(VxImage& image, Context& context)
{
    // An image without content, or with an empty rectangle, is no error: it reads as zeros for the
    // size of its rectangle. Content that exists but cannot be locked is one.
    const bool hasPixels = image.getRepresentation() && !image.getRect().isEmpty();
    const VxSharedBitmap bitmap = hasPixels ? image.lockBitmap(false) : nullptr;
    // Measured after lockBitmap, which can resize the rectangle of a turned image. The product is
    // formed in 64 bits because two large sides times four bytes do not fit in 32; the limit is
    // checked below.
    const uint64_t size = uint64_t{image.getRect().width} * image.getRect().height * Form::kSize;
    VxOwnedData data, result;
    uint8_t* bytes;
    if ((bitmap || !hasPixels) && size <= INT32_MAX && VxDataCreateMutable(uint32_t(size), data.out()) &&
        VxDataGetMutableBytePtr(data, bytes)) {
        if (!bitmap)
            std::fill_n(bytes, size, 0);
        // The exchange passes the present position on and moves the pointer to the next pixel in
        // one step.
        for (const uint32_t pixel : bitmap ? bitmap->pixels() : std::span<const uint32_t>{})
            Form::get(pixel, std::exchange(bytes, bytes + Form::kSize));
        if (VxDataCopy(data, result.out()))
            return result;
    }
    context.setStatus(VxExecStatus::Error);
    return nullptr;
}

template<typename Form>
void setPixels(VxImage& image, Context& context, VxDataRef data)
{
    if (VxDataGetLength(data) == 0 || image.getRect().isEmpty())
        return;

    // The selection is put down first, so that the copy below includes it.
    image.finishPaintSession();
    VxImageBitmap bitmap = image.copyBitmap(false);
    // An image without content starts from black pixels, so a property that sets only colours or
    // only alpha has something to combine with: ImageData keeps the alpha it finds, AlphaData the
    // colours.
    if (!image.getRepresentation() && VxImageBitmapCreate(image.getRect().width, image.getRect().height, bitmap))
        VxImageBitmapFill(bitmap, kVxPixelBlack);
    if (!bitmap)
        return context.setStatus(VxExecStatus::Error);

    // The row length follows from the amount of data, so short data fills the left part of each
    // row. For 10 by 10 pixels of four bytes, 400 bytes give rows of 40, and 200 bytes give rows
    // of 20, or 5 pixels. Longer data is cut to the bitmap's width, with the surplus left unread
    // at the end. The height is not 0, as an empty rectangle has returned above.
    const size_t rowSize = std::min<size_t>(VxDataGetLength(data) / bitmap.height, bitmap.width * Form::kSize);
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const uint8_t* bytes = VxDataGetBytePtr(data) + rowSize * y;
        // The division drops an incomplete pixel at the end of a row. Pixels beyond the data keep
        // their present value.
        for (uint32_t& pixel : bitmap.row(y).first(rowSize / Form::kSize))
            pixel = Form::set(pixel, std::exchange(bytes, bytes + Form::kSize));
    }
    // The loop may have changed the alpha, so the flag is worked out before the bitmap is handed
    // over.
    VxImageBitmapCheckTransparency(bitmap);
    if (!image.setBitmap(std::move(bitmap), false))
        return context.setStatus(VxExecStatus::Error);
    image.adoptContentSize();
}

template<uint32_t VxImageSize::*side>
uint32_t getFormatted(const VxImage& image)
{
    // This is the content's own size, whatever the rectangle is scaled to, and 0 for an image
    // without content.
    return image.getContentGeometry().value_or(VxImageSize{}).*side;
}

VxImageCompression getPaintCompression(const VxImage& image)
{
    // An image without content reports RunLength.
    return image.getRepresentation() ? image.getRepresentation()->getCompression() : VxImageCompression::RunLength;
}

// The density is all that there is, whatever the key.
VxOwnedValue getMetadataElement(const VxImage& image, VxNameRef key)
{
    const VxImageRepRef& rep = image.getRepresentation();
    const std::optional<double> density = rep ? rep->getMetadata().density : std::nullopt;
    VxOwnedNumber number;
    // A missing density gives the empty array, with or without a key.
    if (!density || !VxNumberCreateWithReal(*density, number.out()))
        return VxRetained(VxValueRef{kVxEmptyArray});
    // With a key the bare number is returned. Without one, as getMetadata asks, it is wrapped in
    // an array under the name density.
    if (key && !VxNameIsEmpty(key))
        return VxRetained(VxValueRef{number.get()});

    VxOwnedArray elements, array;
    // The steps stop at the first failure, and the empty array is returned in that case.
    const bool isMade = VxArrayCreateMutable(elements.out()) &&
                        VxArrayStoreValue(elements, false, VxNAME("density"), number) &&
                        VxArrayCopy(elements, array.out());
    // The local owners let go at the end of the function, so the result needs a reference of its
    // own.
    return VxRetained(VxValueRef{isMade ? array.get() : kVxEmptyArray});
}

VxOwnedValue getMetadata(const VxImage& image)
{
    return getMetadataElement(image, nullptr);
}

// Old stacks still read and set the ids of pixel maps.
std::optional<uint16_t> getPixmapId()
{
    return std::nullopt;
}

void setPixmapId(std::optional<uint16_t>) {}

constexpr VxExecEnumElement kQualities[] = {
    {"normal", VxImageResizeQuality::Normal},
    {"good", VxImageResizeQuality::Good},
    {"best", VxImageResizeQuality::Best},
};
constexpr VxExecEnumTypeInfo kQualityType{kQualities};

constexpr VxExecEnumElement kCompressions[] = {
    {"png", VxImageCompression::Png},      {"jpeg", VxImageCompression::Jpeg},     {"gif", VxImageCompression::Gif},
    {"pict", VxImageCompression::Picture}, {"rle", VxImageCompression::RunLength},
};
constexpr VxExecEnumTypeInfo kCompressionType{kCompressions};

using Id = VxPropertyId;

// Rows without a setter can only be read. Metadata stands here twice, once for access with a key
// and once for the whole. The three pixel rows share getPixels and setPixels and differ only in
// the form that packs a pixel.
constexpr VxPropertyInfo kRows[] = {
    property<&VxImage::GetXHot, &VxImage::SetXHot>(Id::XHot),
    property<&VxImage::GetYHot, &VxImage::SetYHot>(Id::YHot),
    property<&VxImage::getHotSpot, &VxImage::SetHotSpot>(Id::Hotspot),
    property<&VxImage::GetFileName, &VxImage::SetFileName>(Id::Filename),
    property<&VxImage::GetText, &VxImage::SetText>(Id::Text),
    property<&VxImage::GetSize>(Id::Size),
    property<&getPaintCompression>(Id::PaintCompression, kCompressionType),
    property<&getMetadataElement>(Id::Metadata),
    property<&getMetadata>(Id::Metadata),
    property<&getFormatted<&VxImageSize::width>>(Id::FormattedWidth),
    property<&getFormatted<&VxImageSize::height>>(Id::FormattedHeight),

    property<&getPixels<ImageData>, &setPixels<ImageData>>(Id::ImageData),
    property<&getPixels<AlphaData>, &setPixels<AlphaData>>(Id::AlphaData),
    property<&getPixels<MaskData>, &setPixels<MaskData>>(Id::MaskData),
    property<&getPixmapId, &setPixmapId>(Id::ImagePixmapId),
    property<&getPixmapId, &setPixmapId>(Id::MaskPixmapId),

    property<&VxImage::GetCurrentFrame, &VxImage::SetCurrentFrame>(Id::CurrentFrame),
    property<&VxImage::GetFrameCount>(Id::FrameCount),
    property<&VxImage::GetRepeatCount, &VxImage::SetRepeatCount>(Id::RepeatCount),
    visibleFlagProperty<VxImageFlags::PalindromeFrames>(Id::PalindromeFrames),
    visibleFlagProperty<VxImageFlags::ConstantMask>(Id::ConstantMask),

    visibleFlagProperty<VxImageFlags::AlwaysBuffer>(Id::AlwaysBuffer),
    flagProperty<VxImageFlags::DontDither>(Id::DontDither),
    property<&VxImage::isMagnified, &VxImage::SetMagnify>(Id::Magnify),
    property<&VxImage::GetResizeQuality, &VxImage::SetResizeQuality>(Id::ResizeQuality, kQualityType),
    property<&VxImage::GetAngle, &VxImage::SetAngle>(Id::Angle),
    property<&VxImage::GetCenterRect, &VxImage::SetCenterRect>(Id::CenterRectangle),
};

// Being set up at compile time, the table is ready before kRegistration adds the rows at start-up.
constinit VxPropertyTable imageProperties(&Vxcontrolproperties);
const VxPropertyRegistration kRegistration(imageProperties, kRows);

int16_t clampHotSpot(int16_t position, uint32_t length)
{
    // Positions count from 1. The lower limit is applied last, so even content of length 0 gives
    // 1. In a width of 32, 50 becomes 32 and -3 becomes 1. The wider type lets a negative position
    // be compared with an unsigned length.
    return static_cast<int16_t>(std::max<int64_t>(std::min<int64_t>(position, length), 1));
}

} // namespace

VX_PROPERTY_HOME_ROWS(Image, kRows);

const VxPropertyTable& VxImage::getPropertyTable() const
{
    return imageProperties;
}

void VxImage::SetXHot(int16_t x)
{
    // The limit is the width of the content, not that of the rectangle, so scaling the image does
    // not affect it.
    m_hotSpot.x = clampHotSpot(x, getContentSize().width);
}

void VxImage::SetYHot(int16_t y)
{
    m_hotSpot.y = clampHotSpot(y, getContentSize().height);
}

void VxImage::SetHotSpot(VxPoint point)
{
    SetXHot(point.x);
    SetYHot(point.y);
}

void VxImage::SetCenterRect(std::optional<VxRectangle> rect)
{
    // A negative corner is moved to 0 while the size stays, so (-5, 0) with 20 by 20 becomes (0,
    // 0) with 20 by 20. No value at all clears the center rectangle, after which getDrawSource may
    // resample again.
    if (rect)
        rect = VxUtilMakeRect(std::max<int16_t>(rect->x, 0), std::max<int16_t>(rect->y, 0), rect->width, rect->height);
    m_centerRect = rect;
    notifyDependants();
    redrawIfOpen();
}
