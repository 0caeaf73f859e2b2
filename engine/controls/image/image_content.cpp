// How an image gets its content, and gives it out again.

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/core/values/value_context.h"
#include "engine/images/codecs/image_export.h"
#include "engine/objects/stack/stack.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

constexpr const char* kCouldNotOpen = "could not open image";
constexpr uint32_t kBuiltinImageId = 1;

VxImageRepRef loadFromName(VxStringRef name, const VxStack* stack)
{
    std::string text = VxStringConvertToUTF8(name);
    // Only the prefix up to the first colon goes: "binfile:/a/b.png" becomes "/a/b.png". Web
    // addresses keep theirs, as it is tested below.
    if (text.starts_with("file:") || text.starts_with("binfile:"))
        text.erase(0, text.find(':') + 1);
    const VxOwnedString path = VxStringFromUTF8(text);
    if (text.starts_with("http://") || text.starts_with("https://") || text.starts_with("ftp://"))
        return VxImageRepGetReferenced(path);
    return stack ? VxImageResolveFileRep(path, *stack) : nullptr;
}

// Without partial alpha both forms may use a palette, in which all clear pixels are alike.
bool decodesExactly(const VxImageBitmap& bitmap, VxImageCompression compression)
{
    const bool isLossless = compression == VxImageCompression::RunLength || compression == VxImageCompression::Png;
    // The two flags differ for a bitmap that has clear pixels but no partial alpha. Such pixels
    // have to be decoded from the encoded form.
    return isLossless && bitmap.hasAlpha == bitmap.hasTransparency;
}

bool install(VxImage& image, VxImageImport& import)
{
    // Content that is already compressed is stored as it came, and keeps the angle and the flips;
    // raw pixels are encoded, which ends both. Only the pixels are moved out of the import, so its
    // name and hot spot can still be read afterwards.
    if (!import.compressed)
        return image.setBitmap(std::move(import.bitmap), false);
    image.setCompressedBitmap(std::move(*import.compressed));
    return true;
}

} // namespace

void VxImage::setRepresentation(VxImageRepRef rep)
{
    if (rep == m_rep)
        return;
    // The session is abandoned and not committed, because its pixels are being replaced. The local
    // reference keeps it alive until the end of this block.
    if (const std::shared_ptr<VxEditableImageRep> session = getPaintSession())
        session->abandon();
    m_rep = std::move(rep);
    // Both were worked out from the old content.
    m_transform = {};
    m_resampled = {};
    // Setting the same number again limits it to the new content: frame 7 becomes 3 when there are
    // 4 frames, and 0 for a still picture.
    if (m_currentFrame != 0)
        setCurrentFrame(int32_t(m_currentFrame));
    notifyDependants();
}

// Content of the image's own.
void VxImage::setContent(VxImageRepRef rep)
{
    // The flag and the name change first, because setRepresentation notifies the dependants, who
    // must not find the old name with the new content.
    setFlag(VxImageFlags::HasFileName, false);
    m_fileName = VxRetained(kVxEmptyString);
    setRepresentation(std::move(rep));
}

void VxImage::setCompressedBitmap(VxImageCompressedBitmap content)
{
    setContent(VxImageRepCreateCompressed(std::move(content)));
}

bool VxImage::setBitmap(VxImageBitmap bitmap, bool adoptSize)
{
    // Encoding comes before any change, so a failure leaves the image as it was.
    std::optional<VxImageCompressedBitmap> content =
        bitmap ? VxImageEncodeForPaintCompression(bitmap, !getFlag(VxImageFlags::DontDither)) : std::nullopt;
    if (!content)
        return false;

    m_angle = 0;
    m_flips = {};
    // The size must be read here, before the bitmap is emptied or moved away below.
    if (adoptSize && canResize())
        m_rect = VxUtilMakeRect(m_rect.x, m_rect.y, int32_t(bitmap.width), int32_t(bitmap.height));
    // Pixels that the encoded form would not give back exactly are dropped, so that what is shown
    // is what will be stored.
    if (!decodesExactly(bitmap, content->compression))
        bitmap = {};
    setContent(VxImageRepCreateCompressed(std::move(*content), std::move(bitmap)));
    return true;
}

bool VxImage::setFileName(VxStringRef name)
{
    if (VxStringIsEmpty(name)) {
        setContent(nullptr);
        return true;
    }
    // When nothing is found, the null representation still replaces the old content, and the name
    // is kept for another try.
    VxImageRepRef rep = loadFromName(name, getStack());
    m_fileName = VxRetained(name);
    setFlag(VxImageFlags::HasFileName, true);
    setRepresentation(std::move(rep));
    return m_rep != nullptr;
}

void VxImage::installBuiltinImage(VxBytes gif)
{
    setContent(gif.empty() ? nullptr : VxImageRepCreateResident(gif));
    setId(kBuiltinImageId);
}

bool VxImage::importFromStream(VxStringRef path, VxBytes file, std::optional<VxBytes> mask)
{
    VxImageImport import;
    if (!VxImageDecodeStream(file, mask, import) || !install(*this, import) || !getContentGeometry())
        return false;

    m_hotSpot = import.hotSpot.value_or(VxPoint{1, 1});
    // The image grows from its top left corner here, whereas adoptContentSize keeps the centre.
    if (const VxImageSize size = getContentSize(); canResize())
        m_rect = VxUtilMakeRect(m_rect.x, m_rect.y, int32_t(size.width), int32_t(size.height));
    restartAnimation();

    if (path && (!import.name || VxStringIsEmpty(import.name))) {
        // "icons/star.gif" gives "star.gif". Without a slash, rfind returns npos, and adding 1
        // wraps to 0, which takes the whole text.
        const std::string text = VxStringConvertToUTF8(path);
        import.name = VxStringFromUTF8(text.substr(text.rfind('/') + 1));
    }
    if (VxOwnedName name; isUnnamed() && import.name && VxNameCreate(import.name, name.out()))
        setName(name);
    return true;
}

VxOwnedData VxImage::copyCompressedData()
{
    commitPaintSession();
    const VxImageCompressedBitmap* content = m_rep ? m_rep->getStoredContent() : nullptr;
    // Run-length content is not given out as an image file, so the picture is encoded as PNG the
    // way it is shown. Other content goes out as its stored bytes, without the angle or the flips.
    if (!content || content->compression == VxImageCompression::RunLength) {
        const VxSharedBitmap shown = lockBitmap(false);
        return shown ? VxImageBitmapEncodePng(*shown) : nullptr;
    }
    VxOwnedData data;
    return VxDataCreateWithBytes(content->data.data(), content->data.size(), data.out()) ? data : nullptr;
}

// Sizes

std::optional<VxImageSize> VxImage::getContentGeometry() const
{
    return m_rep ? m_rep->getGeometry() : std::nullopt;
}

VxImageSize VxImage::getContentSize() const
{
    return getContentGeometry().value_or(getRectSize());
}

void VxImage::adoptContentSize()
{
    const VxRectangle before = m_rect;
    if (m_angle != 0)
        updateTransform();
    else if (canResize())
        resizeAboutCenter(getContentSize());
    restartAnimation();
    // The steps above wrote the new rectangle straight into the field. The old one is put back
    // first, because setRectAndRedraw takes the area to be redrawn from there.
    if (m_rect != before)
        setRectAndRedraw(std::exchange(m_rect, before));
    redrawIfOpen();
}

// Properties

void VxImage::SetFileName(VxStringRef name)
{
    // The same name is loaded again only if it refers to a file that gave no representation last
    // time.
    if (VxStringIsEqualTo(name, m_fileName, VxStringOptions::Exact) && (m_rep || !isReferenced()))
        return VxResultSetToEmpty();

    const VxObjectPin pin(*this); // Fetching a URL runs scripts.
    const bool found = setFileName(name);
    adoptContentSize();
    if (found)
        VxResultSetToEmpty();
    else
        VxResultSetToCString(kCouldNotOpen);
}

uint32_t VxImage::GetSize() const
{
    const VxImageCompressedBitmap* content = m_rep ? m_rep->getStoredContent() : nullptr;
    if (!content)
        return 0;
    // The planes are stored beside the main data, so they count too: 1000 bytes with planes of 200
    // and 100 make 1300.
    size_t size = content->data.size();
    for (const std::vector<uint8_t>& plane : content->planes)
        size += plane.size();
    return static_cast<uint32_t>(size);
}

VxOwnedData VxImage::GetText(VxValueContext& context)
{
    // Painting that is still in a session must be encoded first, or it would be missing from the
    // stored content.
    commitPaintSession();
    VxBytes bytes;
    // Content with planes gives only its first one. Without any content the result is empty data,
    // which is not an error.
    if (const VxImageCompressedBitmap* content = m_rep ? m_rep->getStoredContent() : nullptr)
        bytes = content->planes.empty() ? content->data : content->planes.front();
    VxOwnedData data;
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        context.setStatus(VxExecStatus::Error);
    return data;
}

void VxImage::SetText(VxDataRef data)
{
    VxImageImport import;
    if (VxDataGetLength(data) == 0) {
        // Empty data clears an image's own content, but a referenced file stays.
        if (!isReferenced())
            setRepresentation(nullptr);
    } else if (!VxImageDecodeStream(VxDataGetBytes(data), std::nullopt, import) || !install(*this, import)) {
        return VxResultSetToCString(kCouldNotOpen);
    }
    adoptContentSize();
}
