// The engine's typed view of a clipboard: text, styled text, RTF, HTML, images, file lists, pickled objects and a value
// that never leaves the process. Content is offered in several representations at once, and read in the order that
// keeps the most of it.
//
// Every add, test and read locks the clipboard for its own work: the first lock pulls the platform's contents and the
// last unlock pushes the engine's changes. Inside an outer lock nothing moves until the outermost unlock. New content
// never joins contents that were pulled from another program: they are cleared first.
//
// Text forms: plain text is a string with line feeds; styled text is the pickle of a VxStyledText; RTF and HTML are
// data in the native character set; a file list is paths separated by line feeds.

#pragma once

#include "foundation/value.h"
#include "platform/clipboard/raw_clipboard.h"

#include <memory>

class VxField;
class VxObject;
class VxParagraphList;

class VxClipboard {
public:
    // Locks for the lifetime of the scope; the first lock pulls.
    class Hold {
    public:
        explicit Hold(VxClipboard& clipboard) : m_clipboard(clipboard), m_isPulled(clipboard.lock()) {}
        Hold(const Hold&) = delete;
        ~Hold() { (void)m_clipboard.unlock(); }
        bool isPulled() const { return m_isPulled; }

    private:
        VxClipboard& m_clipboard;
        bool m_isPulled;
    };

    explicit VxClipboard(std::shared_ptr<VxRawClipboard> raw) : m_raw(std::move(raw)) {}

    // The drag board starts cleared and locked once, so that adding to it never pushes by itself.
    void startAsDragBoard();

    // Protocol

    // The first lock pulls, unless told not to; the result is that of the pull.
    bool lock(bool skipPull = false);
    // The last unlock pushes what changed.
    bool unlock();
    bool pushUpdates(bool force);
    bool pullUpdates() { return m_raw->pullUpdates(); }
    bool isLocked() const { return m_lockCount != 0; }
    bool isOwned() { return m_raw->isOwned(); }
    bool isEmpty() const { return m_raw->getItemCount() == 0 && !m_private; }
    void clear();
    void releaseExternalContents();
    bool flushOnExit() { return m_raw->flushData(); }
    VxRawClipboard& getRawClipboard() { return *m_raw; }
    void setRawClipboard(std::shared_ptr<VxRawClipboard> raw) { m_raw = std::move(raw); }

    // Adding

    bool addText(VxStringRef text);
    bool addStyledText(VxDataRef pickle);
    bool addStyledTextArray(VxValueRef array);
    bool addHtmlText(VxDataRef html);
    bool addRtfText(VxDataRef rtf);
    bool addObjects(VxDataRef pickle) { return addData(VxRawClipboardKind::Objects, pickle); }
    bool addRtf(VxDataRef rtf) { return addData(VxRawClipboardKind::Rtf, rtf); }
    bool addHtml(VxDataRef html) { return addData(VxRawClipboardKind::Html, html); }
    bool addPng(VxDataRef png) { return addData(VxRawClipboardKind::Png, png); }
    bool addGif(VxDataRef gif) { return addData(VxRawClipboardKind::Gif, gif); }
    bool addJpeg(VxDataRef jpeg) { return addData(VxRawClipboardKind::Jpeg, jpeg); }
    // By the data's signature: PNG, GIF or JPEG.
    bool addImage(VxDataRef image);
    bool addFileList(VxStringRef paths);
    void setPrivateData(VxDataRef data);
    // Plain text alone, in every plain-text kind.
    bool addPlainText(VxStringRef text);
    // The first item, made when there is none. Whatever is added to it is pushed at the last unlock.
    VxRawClipboardItem* obtainFirstItem();

    // Testing, on the first item

    bool hasText()
    {
        return hasAny({Kind::Utf8Text, Kind::Utf16Text, Kind::Latin1Text, Kind::NativeText, Kind::Windows1252Text});
    }
    bool hasStyledText() { return hasAny({Kind::StyledText}); }
    bool hasRtf() { return hasAny({Kind::Rtf}); }
    bool hasHtml() { return hasAny({Kind::Html}); }
    bool hasStyledTextOrConvertible() { return hasAny({Kind::StyledText, Kind::Rtf, Kind::Html}); }
    bool hasTextOrConvertible() { return hasText() || hasStyledTextOrConvertible() || hasFileList(); }
    bool hasObjects() { return hasAny({Kind::Objects}); }
    bool hasPng() { return hasAny({Kind::Tiff, Kind::Png}); }
    bool hasGif() { return hasAny({Kind::Gif}); }
    bool hasJpeg() { return hasAny({Kind::Jpeg}); }
    bool hasImage() { return hasPng() || hasGif() || hasJpeg(); }
    bool hasFileList();
    bool hasPrivateData() const { return m_private; }

    // Reading

    bool copyAsText(VxOwnedString& text);
    bool copyAsFileList(VxOwnedString& paths);
    bool copyAsStyledText(VxOwnedData& pickle);
    bool copyAsStyledTextArray(VxOwnedArray& array);
    bool copyAsRtfText(VxOwnedData& rtf);
    bool copyAsHtmlText(VxOwnedData& html);
    // Owned by the field, and never empty on success.
    std::unique_ptr<VxParagraphList> copyAsParagraphs(VxField& field);
    bool copyAsObjects(VxOwnedData& pickle) { return copyData(VxRawClipboardKind::Objects, pickle); }
    bool copyAsRtf(VxOwnedData& rtf) { return copyData(VxRawClipboardKind::Rtf, rtf); }
    bool copyAsHtml(VxOwnedData& html) { return copyData(VxRawClipboardKind::Html, html); }
    bool copyAsGif(VxOwnedData& gif) { return copyData(VxRawClipboardKind::Gif, gif); }
    bool copyAsJpeg(VxOwnedData& jpeg) { return copyData(VxRawClipboardKind::Jpeg, jpeg); }
    bool copyAsPng(VxOwnedData& png);
    bool copyAsImage(VxOwnedData& image);
    bool copyPrivateData(VxOwnedData& data) const;
    // The representation of that kind as it is.
    bool copyData(VxRawClipboardKind kind, VxOwnedData& data);

private:
    using Kind = VxRawClipboardKind;

    bool hasAny(std::initializer_list<Kind> kinds);
    bool addData(Kind kind, VxDataRef data);
    // Empties the clipboard when it holds another program's contents.
    void clearExternal();
    bool addTextToItem(VxRawClipboardItem& item, VxStringRef text);
    bool addParagraphs(std::unique_ptr<VxParagraphList> paragraphs, VxObject* owner);

    std::shared_ptr<VxRawClipboard> m_raw;
    int32_t m_lockCount = 0;
    VxOwnedData m_private;
    bool m_isModified = false;
};

// The system clipboard, the selection that a middle click pastes, and the data that drags carry. They are made on first
// use and live as long as the process.
VxClipboard& Vxclipboard();
VxClipboard& Vxselection();
VxClipboard& Vxdragboard();
