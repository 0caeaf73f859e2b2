// A clipboard as the platform holds it: a list of items, each with the same content in several typed representations.
//
// Scripts see the type strings through the raw clipboard and drag data, so they are the same on every desktop; only the
// bridge to the window system translates them. The list is local: it is written to the platform when it is pushed and
// replaced by the platform's contents when it is pulled while another program owns them. The data of a representation
// that was pulled is fetched when it is first read. Without a window system a clipboard lives in memory alone.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class VxRawClipboardKind : uint8_t {
    Utf8Text = 0,
    Utf16Text = 1,
    Latin1Text = 2,
    NativeText = 3,
    Windows1252Text = 4,
    Rtf = 5,
    Html = 6,
    Png = 7,
    Gif = 8,
    Jpeg = 9,
    Tiff = 10,
    Objects = 15,
    StyledText = 16,
    FileUrl = 17,
    FileList = 18,
    Url = 19,
};

class VxRawClipboardItemRep {
public:
    // Null when the data cannot be had.
    using Fetch = std::function<std::optional<std::string>()>;

    VxRawClipboardItemRep(std::string type, std::string data) : m_type(std::move(type)), m_data(std::move(data)) {}
    VxRawClipboardItemRep(std::string type, Fetch fetch) : m_type(std::move(type)), m_fetch(std::move(fetch)) {}

    const std::string& getType() const { return m_type; }
    // Fetched on first use; an absent representation reads as nothing.
    const std::optional<std::string>& getData();
    void setData(std::string data);

private:
    std::string m_type;
    std::optional<std::string> m_data;
    Fetch m_fetch;
};

class VxRawClipboardItem {
public:
    size_t getRepresentationCount() const { return m_reps.size(); }
    // Null past the end.
    VxRawClipboardItemRep* fetchRepresentationAtIndex(size_t index);
    // Type strings are compared exactly.
    VxRawClipboardItemRep* fetchRepresentationByType(std::string_view type);
    bool hasRepresentation(std::string_view type) { return fetchRepresentationByType(type) != nullptr; }
    // Replaces the data of a representation of that type, or adds one.
    bool addRepresentation(std::string_view type, std::string data);
    void addFetchedRepresentation(std::string type, VxRawClipboardItemRep::Fetch fetch);

private:
    std::vector<VxRawClipboardItemRep> m_reps;
};

using VxRawClipboardItems = std::vector<std::shared_ptr<VxRawClipboardItem>>;

class VxRawClipboard {
public:
    virtual ~VxRawClipboard() = default;

    // One in memory: it always owns its contents, and keeps them only for this process.
    static std::shared_ptr<VxRawClipboard> createLocalClipboard();
    // Over the desktop's clipboard, or over the data of the drags between programs. Both work in memory while there
    // is no window system.
    static std::shared_ptr<VxRawClipboard> createSystemClipboard();
    static std::shared_ptr<VxRawClipboard> createDragClipboard();
    // Private to the process.
    static std::shared_ptr<VxRawClipboard> createSelectionClipboard() { return createLocalClipboard(); }

    size_t getItemCount() const { return m_items.size(); }
    // Null past the end.
    VxRawClipboardItem* getItemAtIndex(size_t index) const;
    // Empties the list, which is then pushed.
    void clear();
    // Whether the platform still holds what was last pushed.
    virtual bool isOwned() = 0;
    // Whether the list was pulled from the platform.
    bool isExternalData() const { return m_isExternal; }
    std::shared_ptr<VxRawClipboardItem> createNewItem() const { return std::make_shared<VxRawClipboardItem>(); }
    bool addItem(std::shared_ptr<VxRawClipboardItem> item);
    // The items changed in place, so the list is to be pushed.
    void markChanged() { m_isDirty = true; }
    // Writes the list to the platform when it changed. A failure keeps it marked, so that the next push tries again.
    bool pushUpdates();
    // Replaces the list by the platform's contents unless they are still this clipboard's own.
    bool pullUpdates();
    // Lets the contents outlive the process.
    virtual bool flushData() { return true; }
    virtual uint32_t getMaximumItemCount() const { return UINT32_MAX; }
    // The type string of a kind, or null for a kind that has none.
    static const char* getKnownTypeString(VxRawClipboardKind kind);

    // A path as a file URL, percent-encoded, and back. Bytes that are no URL are the path itself.
    static std::string encodeFileListForTransfer(std::string_view path);
    static std::string decodeTransferredFileList(std::string_view bytes);

protected:
    virtual bool write(const VxRawClipboardItems& items) = 0;
    // Nothing when the platform's contents cannot be read.
    virtual std::optional<VxRawClipboardItems> read() = 0;
    // Whether the platform's contents are still those that were last read, so that they need not be read again.
    virtual bool isUnchangedSinceRead() { return false; }

private:
    VxRawClipboardItems m_items;
    bool m_isDirty = false;
    bool m_isExternal = false;
};

// Image file data as PNG: PNG as it is, anything else through the window system's image loaders. False when it cannot
// be decoded, or there is no window system.
[[nodiscard]] bool VxPlatformConvertImageDataToPng(const std::string& image, std::string& png);
