// The representations of files and URLs, and the choice among the variants that a file has for other pixel densities.

#include "engine/core/secure_mode.h"
#include "engine/exec/context.h"
#include "engine/exec/network/url_io.h"
#include "engine/images/reps/loadable_rep.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/file_io.h"
#include "engine/system/files.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Ties a density to the suffix of its files. A fallback is a second suffix to try, where an empty
// text means the plain name and no value means that there is nothing more to try.
struct VxImageDensityMapping {
    float density;
    std::string_view suffix;
    std::optional<std::string_view> fallback{};
};

// Kept by rising density, because VxImageRepGetWithPath collects variants in this order and
// chooseVariant relies on it.
constexpr VxImageDensityMapping kDensities[] = {
    {0.25f, "@ultra-low"}, {0.5f, "@extra-low"},      {0.75f, "@low"},    {1, "@medium", ""},
    {1.5f, "@high"},       {2, "@extra-high", "@2x"}, {4, "@ultra-high"},
};

// Finds a representation by its name for as long as anybody holds it.
class SearchKey {
public:
    SearchKey() = default;
    SearchKey(const SearchKey&) = delete;

    // Runs as a member of a representation whose last holder has gone, so its own entry has
    // expired by now. If the name has since been given to a newer representation, that entry is
    // still alive and stays.
    ~SearchKey()
    {
        if (const auto entry = table().find(m_key); entry != table().end() && entry->second.expired())
            table().erase(entry);
    }

    // Returns null both for an unknown name and for one whose representation is gone, so the
    // caller then makes a new one.
    static VxImageRepRef find(const std::string& key)
    {
        const auto entry = table().find(key);
        return entry != table().end() ? entry->second.lock() : nullptr;
    }

    // A template because it sets the searchKey member, which the base class is not used for here.
    // The table holds only a weak reference, so sharing does not keep the representation alive.
    template<typename Rep>
    static VxImageRepRef share(const std::string& key, std::shared_ptr<Rep> rep)
    {
        rep->searchKey.m_key = key;
        table()[key] = rep;
        return rep;
    }

private:
    using Table = std::unordered_map<std::string, std::weak_ptr<VxImageRep>>;

    static Table& table()
    {
        static Table& entries = *new Table; // Outlives every static holder of a representation.
        return entries;
    }

    std::string m_key;
};

class VxReferencedImageRep final : public VxEncodedImageRep {
public:
    explicit VxReferencedImageRep(VxStringRef path) : m_path(VxRetained(path)) {}

    VxImageRepType getType() const override { return VxImageRepType::Referenced; }

    // Once only. It can run scripts, so it is never left to the middle of a drawing.
    void fetch()
    {
        VxExecutionContext context(Vxdefaultstack);
        VxOwnedValue value;
        VxUtilGetUrl(context, m_path, value);
        // An error, no value or empty data all end as null, which openStream later reports as
        // having no stream.
        if (context.hasError() || !value || !context.convertToData(value, m_fetched) || VxDataGetLength(m_fetched) == 0)
            m_fetched = nullptr;
    }

    SearchKey searchKey;

private:
    std::optional<VxBytes> openStream() override
    {
        // A readable file wins over fetched data. When secure mode forbids the disk, only what was
        // fetched earlier can serve.
        const VxOwnedFile file = VxSecureModeCanAccessDisk() ? VxSystemOpenFile(m_path, VxFileMode::Read) : nullptr;
        if (file && VxSystemReadFileToEnd(*file, m_contents) == VxIOStatus::Normal)
            return VxDataGetBytes(m_contents);
        return m_fetched ? std::optional(VxDataGetBytes(m_fetched)) : std::nullopt;
    }

    // Frees the file's contents, which openStream can read again. The fetched data stays, as
    // nothing here fetches it a second time.
    void closeStream() override { m_contents = nullptr; }

    const VxOwnedString m_path;
    VxOwnedData m_contents;
    VxOwnedData m_fetched;
};

// Presents several files as one image. Questions about the image as a whole go to the variant for
// density 1, while a frame comes from the variant that suits the density asked for.
class VxDensityMappedImageRep final : public VxImageRep {
public:
    struct Variant {
        VxImageRepRef rep;
        float density;
    };

    // At least one, by rising density.
    explicit VxDensityMappedImageRep(std::vector<Variant> variants) : m_variants(std::move(variants)) {}

    VxImageRepType getType() const override { return VxImageRepType::Referenced; }
    VxImageCompression getCompression() override { return plain().getCompression(); }
    VxImageMetadata getMetadata() override { return plain().getMetadata(); }
    uint32_t getFrameCount() override { return plain().getFrameCount(); }
    std::optional<uint32_t> getFrameDuration(uint32_t index) override { return plain().getFrameDuration(index); }

    std::optional<VxImageSize> getGeometry() override
    {
        const std::optional<VxImageSize> pixels = plain().getGeometry();
        // Turns the pixels of the variant chosen for density 1 into logical size. If only a file
        // for density 2 exists, its 64 by 32 pixels make an image of 32 by 16. The lower limit of
        // 1 keeps a tiny side from becoming 0, by which lockImageFrame would divide.
        const auto logical = [density = chooseVariant(1).density](uint32_t side) {
            return std::max(static_cast<uint32_t>(side / density), 1u);
        };
        return pixels ? std::optional(VxImageSize{logical(pixels->width), logical(pixels->height)}) : std::nullopt;
    }

    VxSharedBitmap lockBitmapFrame(uint32_t index, float density) override
    {
        return chooseVariant(density).rep->lockBitmapFrame(index, density);
    }

    std::optional<VxImageFrame> lockImageFrame(uint32_t index, float density) override
    {
        std::optional<VxImageFrame> frame = chooseVariant(density).rep->lockImageFrame(index, density);
        const std::optional<VxImageSize> size = getGeometry();
        if (!frame || !size)
            return std::nullopt;
        // Replaces the scale that the variant gave by pixels per logical unit of the whole image.
        // A frame 64 pixels wide in an image 32 wide has a scale of 2.
        frame->xScale = float(VxGImageGetWidth(frame->image)) / size->width;
        frame->yScale = float(VxGImageGetHeight(frame->image)) / size->height;
        return frame;
    }

    SearchKey searchKey;

private:
    // The coarsest that is fine enough, or else the finest.
    const Variant& chooseVariant(float density) const
    {
        // The search leaves out the last variant, so its end is the finest one and always valid.
        // With densities 1, 2 and 4, a request for 1.5 gets 2 and one for 5 gets 4. The vector
        // must not be empty.
        return *std::find_if(m_variants.begin(), m_variants.end() - 1,
                             [density](const Variant& variant) { return variant.density >= density; });
    }

    VxImageRep& plain() const { return *chooseVariant(1).rep; }

    const std::vector<Variant> m_variants;
};

struct DensityName {
    std::string base;
    std::string extension; // From the first dot of the file's name.
    const VxImageDensityMapping* mapping = nullptr;
};

DensityName VxImageSplitDensityName(const std::string& path)
{
    const size_t dot = std::min(path.find('.', path.rfind('/') + 1), path.size());
    DensityName name{path.substr(0, dot), path.substr(dot)};
    for (const VxImageDensityMapping& mapping : kDensities) {
        for (const std::string_view suffix : {mapping.suffix, mapping.fallback.value_or("")}) {
            // Every name ends with the empty text, so without the first test the fallback of
            // density 1 would match any plain name.
            if (!suffix.empty() && name.base.ends_with(suffix)) {
                name.base.resize(name.base.size() - suffix.size());
                name.mapping = &mapping;
                return name;
            }
        }
    }
    return name;
}

// Whichever of its files exists, a variant is known by the name of the first.
VxImageRepRef VxImageRepFindDensityVariant(const DensityName& name, const VxImageDensityMapping& mapping)
{
    const auto pathWith = [&](std::string_view suffix) { return name.base + std::string(suffix) + name.extension; };
    const std::string key = pathWith(mapping.suffix);
    if (VxImageRepRef shared = SearchKey::find(key))
        return shared;

    for (const std::optional<std::string_view> suffix : {std::optional(mapping.suffix), mapping.fallback}) {
        const VxOwnedString path = suffix ? VxStringFromUTF8(pathWith(*suffix)) : nullptr;
        if (path && VxSystemPathExists(path, true))
            return SearchKey::share(key, std::make_shared<VxReferencedImageRep>(path));
    }
    return nullptr;
}

} // namespace

VxImageRepRef VxImageRepGetReferenced(VxStringRef name)
{
    const std::string key = VxStringConvertToUTF8(name);
    if (VxImageRepRef shared = SearchKey::find(key))
        return shared;

    const auto rep = std::make_shared<VxReferencedImageRep>(name);
    // Fetching happens before the representation is shared, and only for a name that is no
    // existing file. A failed fetch still returns a representation, whose stream then cannot be
    // opened.
    if (!VxSystemPathExists(name, true))
        rep->fetch();
    return SearchKey::share(key, rep);
}

VxImageRepRef VxImageRepGetWithPath(VxStringRef path)
{
    const std::string key = VxStringConvertToUTF8(path);
    const DensityName name = VxImageSplitDensityName(key);
    // A path that itself names a variant gets just that file, without a choice among densities.
    if (name.mapping)
        return VxImageRepFindDensityVariant(name, *name.mapping);
    if (VxImageRepRef shared = SearchKey::find(key))
        return shared;

    std::vector<VxDensityMappedImageRep::Variant> variants;
    for (const VxImageDensityMapping& mapping : kDensities) {
        if (VxImageRepRef rep = VxImageRepFindDensityVariant(name, mapping))
            variants.push_back({std::move(rep), mapping.density});
    }
    // Shared under the plain path, while the variant for density 1 has its own key with @medium,
    // so the two do not collide even when that variant reads the plain file.
    return variants.empty() ? nullptr
                            : SearchKey::share(key, std::make_shared<VxDensityMappedImageRep>(std::move(variants)));
}

VxImageRepRef VxImageResolveFileRep(VxStringRef path, const VxStack& stack)
{
    const std::string text = VxStringConvertToUTF8(path);
    // A leading slash or a colon in second place, as in "C:/icon.png", marks an absolute path,
    // which is used as it stands.
    if (text.starts_with('/') || (text.size() > 1 && text[1] == ':'))
        return VxImageRepGetWithPath(path);

    VxOwnedString resolved;
    if (!stack.resolveRelativePath(path, resolved))
        return nullptr;
    // The place relative to the stack comes first, and only when no file is found there is the
    // path resolved by the system. If the stack cannot resolve it at all, the search has already
    // ended.
    if (VxImageRepRef rep = VxImageRepGetWithPath(resolved))
        return rep;
    return VxSystemResolvePath(path, resolved) ? VxImageRepGetWithPath(resolved) : nullptr;
}
