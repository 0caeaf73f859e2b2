// The raw clipboards over the window system's clipboard and drags. The window system knows one item with many targets,
// named as MIME types or by atoms of its own; the engine's type strings are translated here and nowhere else. File
// URLs, one to an item here, travel together as one URI list. HTML travels as UTF-8 and is kept as ASCII, with
// references for every other character, since the engine reads HTML data as Mac OS Roman unless it says otherwise.

#include "foundation/string.h"
#include "platform/clipboard/raw_clipboard.h"
#include "platform/input/backend_link.h"

#include <array>
#include <utility>

namespace {

using enum VxRawClipboardKind;

struct Translation {
    VxRawClipboardKind kind;
    const char* target;
};

constexpr std::array kTranslations = {
    Translation{Utf8Text, "UTF8_STRING"}, Translation{Html, "text/html"}, Translation{Rtf, "text/rtf"},
    Translation{Png, "image/png"},        Translation{Gif, "image/gif"},  Translation{Jpeg, "image/jpeg"},
    Translation{Tiff, "image/tiff"},
};

constexpr std::string_view kUriList = "text/uri-list";

// A type string may name a type by a tag of one of its classes, as the class, a colon and the tag. The window system
// names its types by their MIME types, so a MIME type is a target as it stands; tags of other classes have no target
// of their own here and travel under the whole string.
constexpr std::string_view kMimeTagClass = "public.mime-type:";

std::string targetOf(const std::string& type)
{
    for (const Translation& translation : kTranslations) {
        if (type == VxRawClipboard::getKnownTypeString(translation.kind))
            return translation.target;
    }
    if (type.starts_with(kMimeTagClass) && type.size() > kMimeTagClass.size())
        return type.substr(kMimeTagClass.size());
    return type;
}

std::string typeOf(const std::string& target)
{
    for (const Translation& translation : kTranslations) {
        if (target == translation.target)
            return VxRawClipboard::getKnownTypeString(translation.kind);
    }
    return target;
}

bool isFileUrl(const std::string& type)
{
    return type == VxRawClipboard::getKnownTypeString(FileUrl);
}

std::string htmlToTarget(const std::string& native)
{
    return VxStringConvertToUTF8(VxStringFromNative(native));
}

std::string htmlFromTarget(const std::string& bytes)
{
    const bool isUtf16 =
        bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    VxOwnedString text;
    if (isUtf16) {
        const bool isLittle = bytes[0] == '\xFF';
        std::u16string units;
        for (size_t index = 2; index + 1 < bytes.size(); index += 2) {
            const auto first = static_cast<unsigned char>(bytes[index]);
            const auto second = static_cast<unsigned char>(bytes[index + 1]);
            units += static_cast<char16_t>(isLittle ? second << 8 | first : first << 8 | second);
        }
        text = VxStringFromUTF16(units);
    } else {
        text = VxStringFromUTF8(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
    }
    std::u32string codes;
    if (!VxStringConvertToUTF32(text, codes))
        return {};
    std::string ascii;
    ascii.reserve(codes.size());
    for (const char32_t code : codes) {
        if (code < 0x80)
            ascii += static_cast<char>(code);
        else
            ascii += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
    return ascii;
}

// The local path that a file URL names, as the URL's path: the host is left out, the query and fragment end it, and
// escapes are decoded once. A file URL's representation holds this path, as it does on every desktop, so that readers
// do not decode a name a second time. Nothing for a URL of another scheme, or whose path is empty.
std::optional<std::string> pathOfFileUrl(std::string_view url)
{
    constexpr std::string_view kScheme = "file://";
    if (!url.starts_with(kScheme))
        return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    rest = rest.substr(slash);
    rest = rest.substr(0, rest.find_first_of("?#"));
    std::string path = VxRawClipboard::decodeTransferredFileList(std::string(kScheme) + std::string(rest));
    if (path.empty())
        return std::nullopt;
    return path;
}

// The paths of the file URLs of a URI list. Comments and URLs of other schemes are left out, and so are names with a
// line feed, which would read as two names.
std::vector<std::string> filePathsOf(const std::string& list)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::optional<std::string> path = pathOfFileUrl(line);
        if (path && path->find('\n') == std::string::npos)
            paths.push_back(std::move(*path));
    }
    return paths;
}

class VxDesktopRawClipboard final : public VxRawClipboard {
public:
    explicit VxDesktopRawClipboard(VxBoardKind kind) : m_kind(kind) {}

    bool isOwned() override
    {
        VxBoardPeer* peer = board();
        return peer == nullptr || peer->isOwned();
    }

    bool flushData() override
    {
        VxBoardPeer* peer = board();
        return peer == nullptr || peer->store();
    }

protected:
    bool write(const VxRawClipboardItems& items) override;
    std::optional<VxRawClipboardItems> read() override;
    bool isUnchangedSinceRead() override
    {
        VxBoardPeer* peer = board();
        return peer != nullptr && m_readCount == peer->getChangeCount();
    }

private:
    VxBoardPeer* board() const { return Vxbackend ? &Vxbackend->getBoard(m_kind) : nullptr; }

    VxBoardKind m_kind;
    std::optional<uint32_t> m_readCount;
};

bool VxDesktopRawClipboard::write(const VxRawClipboardItems& items)
{
    VxBoardPeer* peer = board();
    if (peer == nullptr)
        return true;
    std::vector<VxBackendRepresentation> representations;
    std::string uris;
    for (size_t index = 0; index < items.size(); ++index) {
        VxRawClipboardItem& item = *items[index];
        for (size_t number = 0; number < item.getRepresentationCount(); ++number) {
            VxRawClipboardItemRep& rep = *item.fetchRepresentationAtIndex(number);
            const std::optional<std::string>& data = rep.getData();
            if (!data)
                continue;
            if (isFileUrl(rep.getType()))
                uris += *data + "\r\n";
            else if (index == 0)
                representations.push_back(
                    {targetOf(rep.getType()),
                     rep.getType() == VxRawClipboard::getKnownTypeString(Html) ? htmlToTarget(*data) : *data});
        }
    }
    if (!uris.empty())
        representations.push_back({std::string(kUriList), std::move(uris)});
    return peer->offer(std::move(representations));
}

std::optional<VxRawClipboardItems> VxDesktopRawClipboard::read()
{
    VxBoardPeer* peer = board();
    if (peer == nullptr)
        return std::nullopt;
    // A program that did not answer is asked again next time.
    m_readCount.reset();
    const uint32_t count = peer->getChangeCount();
    const std::optional<std::vector<std::string>> targets = peer->getTargets();
    if (!targets)
        return std::nullopt;
    m_readCount = count;

    VxRawClipboardItems items;
    auto first = std::make_shared<VxRawClipboardItem>();
    std::vector<std::string> paths;
    for (const std::string& target : *targets) {
        if (target == kUriList) {
            if (std::optional<std::string> list = peer->fetch(target))
                paths = filePathsOf(*list);
            continue;
        }
        const std::string type = typeOf(target);
        if (first->hasRepresentation(type))
            continue;
        const bool isHtml = type == VxRawClipboard::getKnownTypeString(Html);
        // The board outlives every clipboard, and answers only while the same contents are on it.
        first->addFetchedRepresentation(type, [peer, target, isHtml, count]() -> std::optional<std::string> {
            if (peer->getChangeCount() != count)
                return std::nullopt;
            std::optional<std::string> bytes = peer->fetch(target);
            if (bytes && isHtml)
                bytes = htmlFromTarget(*bytes);
            return bytes;
        });
    }
    items.push_back(first);
    for (size_t index = 0; index < paths.size(); ++index) {
        if (index != 0)
            items.push_back(std::make_shared<VxRawClipboardItem>());
        (void)items.back()->addRepresentation(VxRawClipboard::getKnownTypeString(FileUrl), std::move(paths[index]));
    }
    if (items.size() == 1 && first->getRepresentationCount() == 0)
        items.clear();
    return items;
}

} // namespace

std::shared_ptr<VxRawClipboard> VxRawClipboard::createSystemClipboard()
{
    return std::make_shared<VxDesktopRawClipboard>(VxBoardKind::Clipboard);
}

std::shared_ptr<VxRawClipboard> VxRawClipboard::createDragClipboard()
{
    return std::make_shared<VxDesktopRawClipboard>(VxBoardKind::Drag);
}

bool VxPlatformConvertImageDataToPng(const std::string& image, std::string& png)
{
    if (image.starts_with("\x89PNG")) {
        png = image;
        return true;
    }
    std::optional<std::string> converted = Vxbackend ? Vxbackend->convertImageToPng(image) : std::nullopt;
    if (converted)
        png = std::move(*converted);
    return converted.has_value();
}
