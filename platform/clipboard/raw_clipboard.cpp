/*
 * Keeps a list of clipboard items in memory and exchanges it with the platform through write and
 * read, which subclasses supply. Edits mark the list dirty; pushUpdates writes a dirty list out,
 * and pullUpdates replaces it with the platform's contents while another program owns them. A
 * pulled representation may carry a fetch function instead of data, which getData runs on demand.
 * The file URL helpers at the end are inverses of each other.
 */
#include "platform/clipboard/raw_clipboard.h"

#include "engine/core/util/c_strings.h"

#include <array>

namespace {

// Indexed by the numeric value of the kind, so order matters: Html is 6 and finds public.html.
// Null stands both for kinds without a string and for values that no kind uses, such as 11 to 14.
constexpr std::array<const char*, 20> kTypes = {
    "public.utf8-plain-text",
    "public.utf16-external-plain-text",
    nullptr,
    "com.apple.traditional-mac-plain-text",
    nullptr,
    "public.rtf",
    "public.html",
    "public.png",
    "com.compuserve.gif",
    "public.jpeg",
    "public.tiff",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "com.halvet.norvane.objects-1",
    "com.halvet.norvane.text-styled-1",
    "public.file-url",
    nullptr,
    "public.url",
};

constexpr std::string_view kFileScheme = "file://";

// Nothing to push to and nothing to pull from.
class VxLocalRawClipboard final : public VxRawClipboard {
public:
    bool isOwned() override { return true; }

protected:
    bool write(const VxRawClipboardItems&) override { return true; }
    std::optional<VxRawClipboardItems> read() override { return std::nullopt; }
};

bool staysInUrl(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '*' || byte == '-' || byte == '.' || byte == '_' || byte == '/';
}

} // namespace

const char* VxRawClipboard::getKnownTypeString(VxRawClipboardKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kTypes.size() ? kTypes[index] : nullptr;
}

// Representations

const std::optional<std::string>& VxRawClipboardItemRep::getData()
{
    // The function is taken out before it is called, so it runs at most once. A failed fetch
    // therefore stays absent and is not retried.
    if (m_fetch)
        m_data = std::exchange(m_fetch, nullptr)();
    return m_data;
}

void VxRawClipboardItemRep::setData(std::string data)
{
    // A pending fetch must go, or the next getData would overwrite the new data with its result.
    m_fetch = nullptr;
    m_data = std::move(data);
}

// The pointer goes into a vector, so adding a representation to the item can invalidate it.
VxRawClipboardItemRep* VxRawClipboardItem::fetchRepresentationAtIndex(size_t index)
{
    return index < m_reps.size() ? &m_reps[index] : nullptr;
}

VxRawClipboardItemRep* VxRawClipboardItem::fetchRepresentationByType(std::string_view type)
{
    for (VxRawClipboardItemRep& rep : m_reps) {
        if (rep.getType() == type)
            return &rep;
    }
    return nullptr;
}

bool VxRawClipboardItem::addRepresentation(std::string_view type, std::string data)
{
    if (VxRawClipboardItemRep* rep = fetchRepresentationByType(type))
        rep->setData(std::move(data));
    else
        m_reps.emplace_back(std::string(type), std::move(data));
    return true;
}

void VxRawClipboardItem::addFetchedRepresentation(std::string type, VxRawClipboardItemRep::Fetch fetch)
{
    // No check for a duplicate is made here: a second entry of the same type would be hidden from
    // lookup by type, so callers test hasRepresentation first.
    m_reps.emplace_back(std::move(type), std::move(fetch));
}

// The list

std::shared_ptr<VxRawClipboard> VxRawClipboard::createLocalClipboard()
{
    return std::make_shared<VxLocalRawClipboard>();
}

VxRawClipboardItem* VxRawClipboard::getItemAtIndex(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

void VxRawClipboard::clear()
{
    m_isDirty = true;
    m_isExternal = false;
    m_items.clear();
}

bool VxRawClipboard::addItem(std::shared_ptr<VxRawClipboardItem> item)
{
    if (!item)
        return false;
    m_isDirty = true;
    m_items.push_back(std::move(item));
    return true;
}

bool VxRawClipboard::pushUpdates()
{
    if (!m_isDirty)
        return true;
    if (!write(m_items))
        return false;
    m_isDirty = false;
    return true;
}

bool VxRawClipboard::pullUpdates()
{
    // An owned clipboard keeps its list, including edits not pushed yet. Otherwise reading is
    // skipped only if the list came from the platform and the contents there are still the same.
    if (isOwned() || (m_isExternal && isUnchangedSinceRead()))
        return true;
    std::optional<VxRawClipboardItems> items = read();
    // A failed read empties the list too, so that stale items are not taken for the current
    // contents.
    m_items = items ? std::move(*items) : VxRawClipboardItems();
    m_isExternal = true;
    m_isDirty = false;
    // Moving the list out leaves the optional engaged, so this still tells whether the read
    // succeeded.
    return items.has_value();
}

// File lists

std::string VxRawClipboard::encodeFileListForTransfer(std::string_view path)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string url(kFileScheme);
    for (const char character : path) {
        const auto byte = static_cast<unsigned char>(character);
        if (staysInUrl(byte)) {
            url += character;
        } else {
            // A space, 0x20, becomes %20. The percent sign is escaped as well, so a name that
            // contains %20 survives the round trip.
            url += '%';
            url += kDigits[byte >> 4];
            url += kDigits[byte & 0xF];
        }
    }
    return url;
}

std::string VxRawClipboard::decodeTransferredFileList(std::string_view bytes)
{
    if (!bytes.starts_with(kFileScheme))
        return std::string(bytes);
    bytes.remove_prefix(kFileScheme.size());
    std::string path;
    for (size_t index = 0; index < bytes.size(); ++index) {
        const int high = bytes[index] == '%' && index + 2 < bytes.size() ? VxCharHexValue(bytes[index + 1]) : -1;
        const int low = high >= 0 ? VxCharHexValue(bytes[index + 2]) : -1;
        if (low >= 0) {
            path += static_cast<char>(high << 4 | low);
            index += 2;
        } else {
            path += bytes[index];
        }
    }
    return path;
}
