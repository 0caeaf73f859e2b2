/*
 * Moves content between the engine's own forms and the typed representations of a raw clipboard.
 * Styled input, whether a string, an array, HTML or RTF, is first parsed to a paragraph list and
 * pickled; addStyledText then offers that pickle together with the RTF, HTML and plain text
 * derived from it. Reading runs the other way: copyAsStyledText yields a pickle from the best kind
 * present, and the array, RTF and HTML readers export from it again. The lock count and the
 * modified flag tie this together: adding sets the flag under a Hold, and the unlock that brings
 * the count to zero pushes.
 */
#include "platform/clipboard/clipboard.h"

#include "engine/controls/field/field.h"
#include "engine/controls/field/styled_text.h"
#include "engine/core/services.h"
#include "engine/images/codecs/image_loader.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/text_encodings.h"
#include "engine/text/paragraph_list.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <array>

namespace {

using Kind = VxRawClipboardKind;

// Pairs a clipboard kind with the encoding of its bytes, so that addTextToItem and copyAsText
// convert by the same table and cannot disagree.
struct TextKind {
    Kind kind;
    VxStringEncoding encoding;
};

// In the order in which text is written and read.
constexpr std::array kTextKinds = {
    TextKind{Kind::Utf8Text, VxStringEncoding::Utf8},
    TextKind{Kind::Utf16Text, VxStringEncoding::Utf16},
    TextKind{Kind::Latin1Text, VxStringEncoding::Latin1},
    TextKind{Kind::NativeText, VxStringEncoding::Native},
    TextKind{Kind::Windows1252Text, VxStringEncoding::Windows1252},
};

constexpr VxIndexRange kWholeText{0, kVxNoTextIndex};

// Null when the data cannot be made, which is why callers test the result with get().
VxOwnedData dataOf(std::string_view bytes)
{
    VxOwnedData data;
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        data.reset();
    return data;
}

std::string bytesOf(VxDataRef data)
{
    return std::string(VxDataGetView(data));
}

std::string nativeBytesOf(VxStringRef text)
{
    return VxField::nativeBytesOf(text);
}

// The template stack has to exist before anything is unpickled: unlike the template field, it is
// not tested for null here.
VxStack& pickleStack()
{
    return *Vxtemplatestack;
}

VxObject* templateFieldOwner()
{
    return Vxtemplatefield ? Vxtemplatefield->getOwner() : nullptr;
}

// The clipboard writes RTF with the template field's defaults, and reads it without them.
VxTextDefaults templateFieldDefaults()
{
    return Vxtemplatefield ? Vxtemplatefield->getTextDefaults() : VxTextDefaults();
}

// Null unless the pickle holds exactly one object and that object is a styled text. The paragraphs
// are taken out of it because the unpickled objects die with this scope.
std::unique_ptr<VxParagraphList> unpickleParagraphs(VxDataRef pickle, VxField* field)
{
    std::vector<std::unique_ptr<VxObject>> objects = VxUnpickleObjects(pickle, pickleStack());
    auto* text = objects.size() == 1 ? dynamic_cast<VxStyledText*>(objects.front().get()) : nullptr;
    return text ? text->takeParagraphs(field) : nullptr;
}

// Consumes the paragraphs by lending them to a temporary styled text, the only form in which they
// are pickled here. A null list gives false, so callers can pass a parser's result straight in.
bool pickleParagraphs(std::unique_ptr<VxParagraphList> paragraphs, VxObject* owner, VxOwnedData& pickle)
{
    if (!paragraphs)
        return false;
    VxStyledText text;
    text.setOwner(owner);
    text.setParagraphs(std::move(paragraphs));
    return VxPickleObject(text, 0, pickle);
}

// A null string counts as empty text.
std::unique_ptr<VxParagraphList> paragraphsOfText(VxStringRef text)
{
    return VxParagraphList::fromText(text ? text : kVxEmptyString);
}

// The styled text on the clipboard, for the template field to export; null when there is none, or no template field.
std::unique_ptr<VxParagraphList> styledParagraphs(VxClipboard& clipboard)
{
    VxOwnedData pickle;
    // Callers use the template field without a test of their own once they have a list, so this
    // check has to stay.
    if (!clipboard.copyAsStyledText(pickle) || !Vxtemplatefield)
        return nullptr;
    return unpickleParagraphs(pickle, nullptr);
}

} // namespace

// Sets the count directly instead of calling lock, so nothing is pulled. A later Hold takes the
// count from 1 to 2 and back to 1; it never reaches zero, so the changes wait for pushUpdates or
// for an unlock that gives up this standing lock.
void VxClipboard::startAsDragBoard()
{
    m_raw->clear();
    m_isModified = true;
    m_lockCount = 1;
}

// Protocol

bool VxClipboard::lock(bool skipPull)
{
    // The count rises even when the pull is skipped or fails, so each call needs its unlock
    // whatever the result.
    if (m_lockCount++ == 0 && !skipPull)
        return m_raw->pullUpdates();
    return true;
}

bool VxClipboard::unlock()
{
    // An unlock without a lock does nothing, which keeps the count from going negative.
    if (m_lockCount == 0)
        return true;
    // With two nested locks the count goes 2, 1, 0, and only the step to 0 can push. Without a
    // modification there is no push, so merely reading leaves the platform's contents alone.
    if (--m_lockCount == 0 && m_isModified) {
        m_isModified = false;
        m_raw->markChanged();
        return m_raw->pushUpdates();
    }
    return true;
}

// Ignores the lock count, so it can push while a lock is still held. The flag is lowered here too,
// so the final unlock does not push the same changes again.
bool VxClipboard::pushUpdates(bool force)
{
    if (!m_isModified && !force)
        return true;
    m_isModified = false;
    m_raw->markChanged();
    return m_raw->pushUpdates();
}

void VxClipboard::clear()
{
    m_private.reset();
    // The lock comes before the clearing because its pull would otherwise bring the old contents
    // back. The flag set below makes the unlock push the emptied clipboard.
    const Hold hold(*this);
    m_raw->clear();
    m_isModified = true;
}

// Drops only the local copy of foreign contents: the modified flag and the private data stay as
// they are, so this causes no push. clearExternal, by contrast, goes through clear and changes
// both.
void VxClipboard::releaseExternalContents()
{
    if (m_raw->isExternalData())
        m_raw->clear();
}

// The adders call this after taking their Hold, so that the question is asked of freshly pulled
// contents.
void VxClipboard::clearExternal()
{
    if (m_raw->isExternalData())
        clear();
}

// Takes no lock itself; the caller's Hold is what turns the flag set here into a push. An existing
// item is flagged as well, since the caller is about to write to it. The pointer is borrowed from
// the clipboard and null when a new item is refused.
VxRawClipboardItem* VxClipboard::obtainFirstItem()
{
    if (VxRawClipboardItem* item = m_raw->getItemAtIndex(0)) {
        m_isModified = true;
        return item;
    }
    std::shared_ptr<VxRawClipboardItem> item = m_raw->createNewItem();
    // Kept before the shared pointer is moved away.
    VxRawClipboardItem* first = item.get();
    if (!m_raw->addItem(std::move(item)))
        return nullptr;
    m_isModified = true;
    return first;
}

// Adding

bool VxClipboard::addData(Kind kind, VxDataRef data)
{
    const Hold hold(*this);
    clearExternal();
    const char* type = VxRawClipboard::getKnownTypeString(kind);
    // Type and data are checked before an item is obtained, so an add that cannot succeed leaves
    // no empty item behind.
    VxRawClipboardItem* item = type && data ? obtainFirstItem() : nullptr;
    return item && item->addRepresentation(type, bytesOf(data));
}

// Kinds without a type string are passed over. A failed conversion or a refused representation
// ends the loop with false, while the kinds added before it remain on the item.
bool VxClipboard::addTextToItem(VxRawClipboardItem& item, VxStringRef text)
{
    for (const TextKind& textKind : kTextKinds) {
        const char* type = VxRawClipboard::getKnownTypeString(textKind.kind);
        if (type == nullptr)
            continue;
        std::string bytes;
        if (!VxStringConvertToBytes(text, textKind.encoding, bytes) || !item.addRepresentation(type, std::move(bytes)))
            return false;
    }
    return true;
}

// Null fails here, whereas addText takes it as empty text and also offers styled forms.
bool VxClipboard::addPlainText(VxStringRef text)
{
    const Hold hold(*this);
    clearExternal();
    VxRawClipboardItem* item = text ? obtainFirstItem() : nullptr;
    return item && addTextToItem(*item, text);
}

bool VxClipboard::addStyledText(VxDataRef pickle)
{
    const Hold hold(*this);
    clearExternal();
    VxRawClipboardItem* item = pickle ? obtainFirstItem() : nullptr;
    if (item == nullptr ||
        !item->addRepresentation(VxRawClipboard::getKnownTypeString(Kind::StyledText), bytesOf(pickle)))
        return false;
    // The pickle stored above is opened again because the exporters work on paragraphs, not on
    // pickles.
    std::unique_ptr<VxParagraphList> paragraphs = unpickleParagraphs(pickle, Vxtemplatefield.get());
    if (!paragraphs || !Vxtemplatefield)
        return false;
    // A conversion that gives nothing only leaves its representation out.
    const std::string rtf = nativeBytesOf(Vxtemplatefield->exportAsRtf(*paragraphs, kWholeText));
    if (!rtf.empty() && !item->addRepresentation(VxRawClipboard::getKnownTypeString(Kind::Rtf), rtf))
        return false;
    const std::string html = nativeBytesOf(Vxtemplatefield->exportAsHtml(*paragraphs, kWholeText, false));
    if (!html.empty() && !item->addRepresentation(VxRawClipboard::getKnownTypeString(Kind::Html), html))
        return false;
    return addTextToItem(*item, paragraphs->getText());
}

// Pickling comes first, so input that gives no paragraphs fails before the clipboard is locked or
// foreign contents are cleared.
bool VxClipboard::addParagraphs(std::unique_ptr<VxParagraphList> paragraphs, VxObject* owner)
{
    VxOwnedData pickle;
    return pickleParagraphs(std::move(paragraphs), owner, pickle) && addStyledText(pickle);
}

bool VxClipboard::addText(VxStringRef text)
{
    return addParagraphs(paragraphsOfText(text), nullptr);
}

bool VxClipboard::addStyledTextArray(VxValueRef array)
{
    if (!array || VxValueGetTypeCode(array) != VxValueTypeCode::Array || !Vxtemplatefield)
        return false;
    return addParagraphs(Vxtemplatefield->styledArrayToParagraphs(array), Vxdefaultstack);
}

// Unlike addHtml, which stores the given bytes as they are, this parses them; the HTML then on
// offer is a fresh export from the paragraphs.
bool VxClipboard::addHtmlText(VxDataRef html)
{
    return addParagraphs(VxField::parseHtmlToParagraphs(VxValueOf(html)), templateFieldOwner());
}

bool VxClipboard::addRtfText(VxDataRef rtf)
{
    return addParagraphs(
        VxField::parseRtfToParagraphs(rtf ? VxDataGetView(rtf) : std::string_view(), templateFieldDefaults()),
        templateFieldOwner());
}

// Data that matches none of the three signatures returns false with the clipboard untouched.
bool VxClipboard::addImage(VxDataRef image)
{
    const VxBytes bytes = image ? VxDataGetBytes(image) : VxBytes();
    if (VxImageDataIsPng(bytes))
        return addPng(image);
    if (VxImageDataIsGif(bytes))
        return addGif(image);
    if (VxImageDataIsJpeg(bytes))
        return addJpeg(image);
    return false;
}

bool VxClipboard::addFileList(VxStringRef paths)
{
    const Hold hold(*this);
    clearExternal();
    const std::string list = paths ? VxStringConvertToUTF8(paths) : std::string();
    // A clipboard limited to one item carries the whole list in a single representation; otherwise
    // each path gets an item of its own. copyAsFileList makes the same choice by the same test,
    // and the two must stay in step.
    if (m_raw->getMaximumItemCount() < 2) {
        VxRawClipboardItem* item = obtainFirstItem();
        const char* type = VxRawClipboard::getKnownTypeString(Kind::FileList);
        return item && type && item->addRepresentation(type, VxRawClipboard::encodeFileListForTransfer(list)) &&
               (hasText() || addTextToItem(*item, paths));
    }
    size_t start = 0;
    // For "/a\n/b", of length 5, the first pass takes positions 0 to 2 and sets start to 3; the
    // second finds no line feed, takes "/b" up to 5 and sets start to 6, which ends the loop.
    for (size_t index = 0; start <= list.size(); ++index) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string path = list.substr(start, end - start);
        start = end + 1;
        // Items already present are reused by index, so the first path can share an item with text
        // added earlier.
        VxRawClipboardItem* item = m_raw->getItemAtIndex(index);
        if (item == nullptr) {
            std::shared_ptr<VxRawClipboardItem> made = m_raw->createNewItem();
            item = made.get();
            if (!m_raw->addItem(std::move(made)))
                return false;
        }
        // Set by hand because this branch does not go through obtainFirstItem.
        m_isModified = true;
        if (!item->addRepresentation(VxRawClipboard::getKnownTypeString(Kind::FileUrl),
                                     VxRawClipboard::encodeFileListForTransfer(path)))
            return false;
        // The first item also offers the entire list as plain text, unless it has text already,
        // which is then kept.
        if (index == 0 && !hasText() && !addTextToItem(*item, paths))
            return false;
    }
    return true;
}

void VxClipboard::setPrivateData(VxDataRef data)
{
    // Has to come before the assignment: clearing also resets the private data and would drop the
    // new value.
    clearExternal();
    m_private = VxRetained(data);
    if (m_raw->getItemCount() == 0)
        (void)m_raw->addItem(m_raw->createNewItem());
}

// Testing

bool VxClipboard::hasAny(std::initializer_list<Kind> kinds)
{
    const Hold hold(*this);
    VxRawClipboardItem* item = m_raw->getItemAtIndex(0);
    if (item == nullptr)
        return false;
    // A kind without a type string on this platform counts as absent.
    for (const Kind kind : kinds) {
        const char* type = VxRawClipboard::getKnownTypeString(kind);
        if (type && item->hasRepresentation(type))
            return true;
    }
    return false;
}

bool VxClipboard::hasFileList()
{
    VxRawClipboardItem* item = m_raw->getItemAtIndex(0);
    if (item == nullptr)
        return false;
    for (const Kind kind : {Kind::FileUrl, Kind::FileList}) {
        const char* type = VxRawClipboard::getKnownTypeString(kind);
        if (type && item->hasRepresentation(type))
            return true;
    }
    return false;
}

// Reading

bool VxClipboard::copyData(Kind kind, VxOwnedData& data)
{
    const Hold hold(*this);
    const char* type = VxRawClipboard::getKnownTypeString(kind);
    VxRawClipboardItem* item = type ? m_raw->getItemAtIndex(0) : nullptr;
    VxRawClipboardItemRep* rep = item ? item->fetchRepresentationByType(type) : nullptr;
    // The bytes are optional: a representation that cannot supply them is treated like a missing
    // one, and the output is then left untouched.
    const std::optional<std::string>* bytes = rep ? &rep->getData() : nullptr;
    if (bytes == nullptr || !*bytes)
        return false;
    data = dataOf(**bytes);
    return data.get() != nullptr;
}

// A kind that is missing or does not decode gives way to the next in the table. When none serves,
// the file list stands in as text, one path to a line.
bool VxClipboard::copyAsText(VxOwnedString& text)
{
    const Hold hold(*this);
    if (VxRawClipboardItem* item = m_raw->getItemAtIndex(0)) {
        for (const TextKind& textKind : kTextKinds) {
            const char* type = VxRawClipboard::getKnownTypeString(textKind.kind);
            VxRawClipboardItemRep* rep = type ? item->fetchRepresentationByType(type) : nullptr;
            const std::optional<std::string>* bytes = rep ? &rep->getData() : nullptr;
            if (bytes == nullptr || !*bytes)
                continue;
            VxOwnedString decoded;
            if (!VxStringCreateWithBytes((*bytes)->data(), (*bytes)->size(), textKind.encoding, decoded.out()))
                continue;
            return VxUtilStringNormalizeLineEndings(decoded, text);
        }
    }
    return copyAsFileList(text);
}

bool VxClipboard::copyAsFileList(VxOwnedString& paths)
{
    const Hold hold(*this);
    if (m_raw->getMaximumItemCount() < 2) {
        VxRawClipboardItem* item = m_raw->getItemAtIndex(0);
        const char* type = VxRawClipboard::getKnownTypeString(Kind::FileList);
        VxRawClipboardItemRep* rep = item && type ? item->fetchRepresentationByType(type) : nullptr;
        const std::optional<std::string>* bytes = rep ? &rep->getData() : nullptr;
        if (bytes == nullptr || !*bytes)
            return false;
        paths = VxStringFromUTF8(VxRawClipboard::decodeTransferredFileList(**bytes));
        return true;
    }
    std::string list;
    bool isFirst = true;
    for (size_t index = 0; index < m_raw->getItemCount(); ++index) {
        VxRawClipboardItemRep* rep =
            m_raw->getItemAtIndex(index)->fetchRepresentationByType(VxRawClipboard::getKnownTypeString(Kind::FileUrl));
        const std::optional<std::string>* bytes = rep ? &rep->getData() : nullptr;
        // One item without a file URL fails the whole call, so mixed contents are not reported as
        // a file list.
        if (bytes == nullptr || !*bytes)
            return false;
        const std::string path = VxRawClipboard::decodeTransferredFileList(**bytes);
        // A name with a line feed would read as two.
        if (path.find('\n') != std::string::npos)
            continue;
        // The separator depends on whether a path has been kept, not on the index: if the first
        // name is skipped for its line feed, the second still starts the list without an empty
        // line before it.
        list += (std::exchange(isFirst, false) ? "" : "\n") + path;
    }
    paths = VxStringFromUTF8(list);
    return true;
}

// The first kind found decides: the pickle, then RTF, HTML and plain text. A parse that fails is
// reported as false and does not lead on to the next kind.
bool VxClipboard::copyAsStyledText(VxOwnedData& pickle)
{
    // Held across all the attempts, so the nested locks do not pull again and each kind is looked
    // up in the same contents.
    const Hold hold(*this);
    if (copyData(Kind::StyledText, pickle))
        return true;
    VxOwnedData markup;
    if (copyData(Kind::Rtf, markup))
        return pickleParagraphs(VxField::parseRtfToParagraphs(VxDataGetView(markup), templateFieldDefaults()),
                                templateFieldOwner(), pickle);
    if (copyData(Kind::Html, markup)) {
        // As native text, which the reader takes as it is whatever the document says of its encoding.
        const VxOwnedString html = VxStringFromNative(VxDataGetView(markup));
        return pickleParagraphs(VxField::parseHtmlToParagraphs(VxValueOf(html.get())), templateFieldOwner(), pickle);
    }
    VxOwnedString text;
    return copyAsText(text) && pickleParagraphs(paragraphsOfText(text), nullptr, pickle);
}

bool VxClipboard::copyAsStyledTextArray(VxOwnedArray& array)
{
    const std::unique_ptr<VxParagraphList> paragraphs = styledParagraphs(*this);
    return paragraphs && Vxtemplatefield->exportAsStyledArray(*paragraphs, kWholeText, false, false, array);
}

// Gives RTF even when the clipboard holds only HTML or plain text, because it exports from the
// styled form. copyAsRtf returns just the stored bytes.
bool VxClipboard::copyAsRtfText(VxOwnedData& rtf)
{
    const std::unique_ptr<VxParagraphList> paragraphs = styledParagraphs(*this);
    if (!paragraphs)
        return false;
    rtf = dataOf(nativeBytesOf(Vxtemplatefield->exportAsRtf(*paragraphs, kWholeText)));
    return rtf.get() != nullptr;
}

bool VxClipboard::copyAsHtmlText(VxOwnedData& html)
{
    const std::unique_ptr<VxParagraphList> paragraphs = styledParagraphs(*this);
    if (!paragraphs)
        return false;
    html = dataOf(nativeBytesOf(Vxtemplatefield->exportAsHtml(*paragraphs, kWholeText, false)));
    return html.get() != nullptr;
}

std::unique_ptr<VxParagraphList> VxClipboard::copyAsParagraphs(VxField& field)
{
    VxOwnedData pickle;
    if (copyAsStyledText(pickle)) {
        if (std::unique_ptr<VxParagraphList> paragraphs = unpickleParagraphs(pickle, &field))
            return paragraphs;
    }
    // Reached when no pickle could be made or when it did not hold a single styled text; plain
    // text may still be readable then.
    VxOwnedString text;
    if (!copyAsText(text))
        return nullptr;
    std::unique_ptr<VxParagraphList> paragraphs = paragraphsOfText(text);
    paragraphs->setOwner(&field);
    return paragraphs;
}

// TIFF is converted only when there is no PNG, which matches hasPng accepting either kind.
bool VxClipboard::copyAsPng(VxOwnedData& png)
{
    const Hold hold(*this);
    if (copyData(Kind::Png, png))
        return true;
    VxOwnedData tiff;
    std::string converted;
    if (!copyData(Kind::Tiff, tiff) || !VxPlatformConvertImageDataToPng(bytesOf(tiff), converted))
        return false;
    png = dataOf(converted);
    return png.get() != nullptr;
}

bool VxClipboard::copyAsImage(VxOwnedData& image)
{
    const Hold hold(*this);
    // The order is PNG, including converted TIFF, then JPEG, then GIF; the first success ends the
    // search.
    return copyAsPng(image) || copyAsJpeg(image) || copyAsGif(image);
}

// Needs no lock, because the private data is kept here and not in the raw clipboard.
bool VxClipboard::copyPrivateData(VxOwnedData& data) const
{
    if (!m_private)
        return false;
    data = VxRetained(m_private.get());
    return true;
}

// The three clipboards, which are never destroyed: their contents may outlive the value library.

VxClipboard& Vxclipboard()
{
    static VxClipboard* const clipboard = new VxClipboard(VxRawClipboard::createSystemClipboard());
    return *clipboard;
}

VxClipboard& Vxselection()
{
    static VxClipboard* const selection = new VxClipboard(VxRawClipboard::createSelectionClipboard());
    return *selection;
}

VxClipboard& Vxdragboard()
{
    // The initialiser runs once, so the board is already cleared and locked when the first caller
    // receives it, and later calls do not clear it again.
    static VxClipboard* const board = [] {
        auto* made = new VxClipboard(VxRawClipboard::createDragClipboard());
        made->startAsDragBoard();
        return made;
    }();
    return *board;
}

namespace {

// What was copied stays with the system after the program ends.
const VxShutdownStep kFlush{VxShutdownStage::Processes, [] { (void)Vxclipboard().flushOnExit(); }};

} // namespace
