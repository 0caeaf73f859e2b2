/*
 * Finds or makes platform fonts, and answers questions about font names and styles. One table
 * holds fonts requested by name, size and style, another those that came as handles, and both
 * share their entries with the callers. A third remembers family names, including the lack of one.
 * Adding or removing a font file drops the metrics of the listed fonts but keeps the entries, so
 * that existing users see the new values when they next ask.
 */
#include "engine/drawing/fonts/platform_fonts.h"

#include "engine/drawing/fonts/text_style.h"
#include "foundation/name.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/text/font_system.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using SharedInfo = std::shared_ptr<VxPlatformFontInfo>;

constexpr const char* kThemeFontNames[] = {"(System)", "(Styled Text)", "(Text)", "(Menu)", "(Message)", "(Tooltip)"};
constexpr const char* kThemeFamily = "sans-serif";
// Fonts requested with size 0 are made at this size, while their entry still records 0.
constexpr uint16_t kSizeForZero = 12;
constexpr uint32_t kLongestListedName = 255;

// By the caseless key of their name, which they keep alive. The oldest comes first.
std::unordered_map<VxNameRef, std::vector<SharedInfo>> namedFonts;
// The key is a bare reference, kept alive by the handle that its entry retains.
std::unordered_map<VxGPlatformFontRef, SharedInfo> handleFonts;
// What VxPlatformGetFontFamilyName answered for a name (null for none), by the name's caseless key, which it keeps.
std::unordered_map<VxNameRef, std::pair<VxOwnedName, VxOwnedString>> familyNameCache;

SharedInfo createInfo(VxNameRef name, uint16_t size, VxTextStyle style)
{
    const std::u16string fullName = VxStringConvertToUnicode(VxNameGetString(name));
    // Only the part before the first comma picks the face: "Serif,Latin" asks for "Serif". Without
    // a comma, find answers npos and substr takes the whole name. The entry keeps the full name
    // either way.
    const VxOwnedString family = VxStringFromUTF16(fullName.substr(0, fullName.find(u',')));
    const bool bold = VxTextStyleGetWeight(style) > kVxTextWeightMedium;
    return std::make_shared<VxPlatformFontInfo>(VxPlatformCreateFont(family, size, bold, style & VxTextStyles::Italic),
                                                name, size, style);
}

// Falls back to the empty name when none can be made from the face's full name.
VxOwnedName faceNameOf(VxGPlatformFontRef handle)
{
    VxOwnedName name;
    if (!VxNameCreate(VxStringFromUTF8(VxGPlatformFontGetDescription(handle).fullName), name.out()))
        return VxRetained(kVxEmptyName);
    return name;
}

bool isListed(const std::string& name)
{
    const VxOwnedString text = VxStringFromUTF8(name);
    return !name.starts_with('%') && !name.starts_with('.') && VxStringCanBeNative(text) &&
           VxStringGetLength(text) <= kLongestListedName;
}

// Any font may have come to mean another face.
void forgetAllMetrics()
{
    for (const auto& [key, infos] : namedFonts) {
        for (const SharedInfo& info : infos)
            info->forgetMetrics();
    }
    for (const auto& [handle, info] : handleFonts)
        info->forgetMetrics();
}

} // namespace

VxPlatformFontInfo::VxPlatformFontInfo(VxGOwnedPlatformFont handle, VxNameRef name, uint16_t size,
                                       std::optional<uint16_t> style)
    : m_handle(std::move(handle)), m_name(VxRetained(name)), m_size(size), m_style(style)
{}

// Metrics are fetched on the first call and kept until forgetMetrics, so a font that is never
// measured costs no query.
const VxGFontMetrics& VxPlatformFontInfo::getMetrics()
{
    if (!m_metrics)
        m_metrics = VxGPlatformFontGetMetrics(m_handle);
    return *m_metrics;
}

SharedInfo VxPlatformFontListGetFont(VxNameRef name, uint16_t size, uint16_t style)
{
    std::vector<SharedInfo>& infos = namedFonts[VxNameGetCaselessSearchKey(name)];
    const auto found = std::ranges::find_if(infos, [&](const SharedInfo& info) {
        // Size 0 accepts whatever comes first, of any size and style. After requests for 14 and
        // then 18 it gets the 14; only for a name without entries is a font made.
        return size == 0 || (info->getSize() == size && info->getStyle() == style);
    });
    return found != infos.end() ? *found : infos.emplace_back(createInfo(name, size, style));
}

SharedInfo VxPlatformFontListGetFontWithHandle(VxGPlatformFontRef handle, VxNameRef nameOrNull)
{
    // The lookup itself creates an empty slot, which is filled below through the reference. For a
    // handle already listed, the name passed in is ignored.
    SharedInfo& info = handleFonts[handle];
    if (!info) {
        const VxOwnedName name = nameOrNull ? VxRetained(nameOrNull) : faceNameOf(handle);
        info = std::make_shared<VxPlatformFontInfo>(VxGOwnedPlatformFont::retained(handle), name,
                                                    VxSaturate<uint16_t>(VxGPlatformFontGetSize(handle)), std::nullopt);
    }
    return info;
}

// Entries that a VxFont still holds live on outside the tables; a later request makes a new one.
void VxPlatformFontListClear()
{
    namedFonts.clear();
    handleFonts.clear();
    familyNameCache.clear();
}

bool VxPlatformIsThemeFontName(VxStringRef name)
{
    return std::ranges::any_of(kThemeFontNames, [&](const char* themeName) {
        return VxStringIsEqualToCString(name, themeName, VxStringOptions::Caseless);
    });
}

VxGOwnedPlatformFont VxPlatformCreateFont(VxStringRef name, uint16_t size, bool bold, bool italic)
{
    // Theme names stand for no real family, so they are replaced before the system is asked.
    return VxGPlatformFontCreate(VxPlatformIsThemeFontName(name) ? kThemeFamily : VxStringConvertToUTF8(name),
                                 size == 0 ? kSizeForZero : size, bold, italic);
}

VxOwnedString VxPlatformResolveThemeFontName(VxStringRef name)
{
    if (!VxPlatformIsThemeFontName(name))
        return VxRetained(name);
    // The size does not matter here: the font is made only to learn which family the system chose
    // for the theme name.
    const std::string family = VxGPlatformFontGetDescription(VxPlatformCreateFont(name, 0, false, false)).family;
    return family.empty() ? VxRetained(name) : VxStringFromUTF8(family);
}

VxOwnedString VxPlatformGetFontFamilyName(VxStringRef name)
{
    if (VxStringIsEmpty(name))
        return nullptr;
    VxOwnedName key;
    if (!VxNameCreate(name, key.out()))
        return nullptr;
    const VxNameRef searchKey = VxNameGetCaselessSearchKey(key);
    // An entry with a null string is an answer too: the name was looked up before and no font
    // bears it.
    if (const auto known = familyNameCache.find(searchKey); known != familyNameCache.end())
        return known->second.second ? VxRetained(known->second.second.get()) : nullptr;

    // Only the font of that very name: the nearest match that the system offers for any name would rename every font
    // that it does not have.
    const VxGOwnedPlatformFont font = VxPlatformCreateFont(name, 0, false, false);
    const VxGFontDescription description = VxGPlatformFontGetDescription(font);
    const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
    // An empty description must not count as a match, hence the first test.
    const auto isNamed = [&](const std::string& text) {
        return !text.empty() && VxStringIsEqualTo(VxStringFromUTF8(text), name, VxStringOptions::Caseless);
    };
    VxOwnedString family;
    if (isNamed(description.family) || isNamed(description.fullName) || (face && isNamed(face->postScriptName))) {
        std::string fullName = description.fullName;
        // The longest suffix comes first: "Serif Bold Italic" becomes "Serif", whereas trying "
        // Italic" first would leave "Serif Bold". The loop stops after one match, so a single
        // suffix is removed.
        for (const std::string_view style : {" Bold Italic", " Bold", " Italic"}) {
            if (fullName.ends_with(style)) {
                fullName.resize(fullName.size() - style.size());
                break;
            }
        }
        if (!fullName.empty())
            family = VxStringFromUTF8(fullName);
    }
    // The local key ends with this call, so the entry retains the search key that the map refers
    // to. A null family is stored as well, which spares the next lookup the making of a font.
    familyNameCache.emplace(searchKey,
                            std::pair{VxRetained(searchKey), family ? VxRetained(family.get()) : VxOwnedString()});
    return family;
}

VxOwnedString VxPlatformListFontNames()
{
    std::string lines;
    for (const std::string& name : VxGPlatformFontListNames()) {
        // The separator goes before each name but the first, so the list has no trailing line
        // break.
        if (isListed(name))
            lines.append(lines.empty() ? "" : "\n").append(name);
    }
    return VxStringFromUTF8(lines);
}

VxOwnedString VxPlatformListFontStyles(VxStringRef name, uint16_t size)
{
    const VxGFontDescription face = VxGPlatformFontGetDescription(VxPlatformCreateFont(name, size, false, false));
    if (face.family.empty())
        return VxRetained(kVxEmptyString);
    // Plain is listed in every case. A face that is both bold and italic gives all four lines; one
    // that is only bold gives "plain" and "bold".
    return VxStringFormatted("plain%s%s%s", face.isBold ? "\nbold" : "", face.isItalic ? "\nitalic" : "",
                             face.isBold && face.isItalic ? "\nbold-italic" : "");
}

bool VxPlatformRegisterFontFile(VxStringRef path)
{
    // Metrics are dropped whether or not the file can be added; the cost of a failure is only that
    // they are fetched again.
    forgetAllMetrics();
    return VxGPlatformFontAddFile(VxStringConvertToUTF8(path));
}

bool VxPlatformUnregisterFontFile(VxStringRef path)
{
    // Removing a file can change what a name stands for just as adding one can, so the metrics go
    // here too.
    forgetAllMetrics();
    return VxGPlatformFontRemoveFile(VxStringConvertToUTF8(path));
}
