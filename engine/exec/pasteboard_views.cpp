/*
 * Lets scripts test, list, read and write the clipboard and the drag board. A property id is
 * turned into a board and a view by boardOf, and the key queries then branch on that view, while
 * the get and set functions are given the board directly. Plain reads start from the main kind of
 * the board, full reads ask for one format whatever else is there, and raw calls work on the typed
 * representations of the first item and need the board locked. Writes convert the script's value
 * before they change the board. Plain reads report failure in the result, while the full and raw
 * views throw errors.
 */
#include "engine/exec/pasteboard_views.h"

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/clipboard/clipboard.h"

#include <vector>

namespace VxExecErrors {
// Covers both an unusable key and a value that cannot be converted or stored, in the full and raw
// views; the plain view does not throw it.
constexpr VxExecError PasteboardFormat{874};
constexpr VxExecError PasteboardNoItem{875};
constexpr VxExecError PasteboardNotLocked{876};
constexpr VxExecError PasteboardForeign{878};
} // namespace VxExecErrors

namespace {

using Format = VxPasteboardFormat;

constexpr const char* kNotAvailable = "format not available";

using Hold = VxClipboard::Hold;

// Plain offers the forms of one main kind, Full tests formats independently of each other, and Raw
// uses the type names of the first item without going through Format.
enum class View : uint8_t { Plain, Full, Raw };

struct Board {
    // Stays null when the property names no board, so callers must test it before they use the
    // view. The board is not owned here.
    VxClipboard* clipboard = nullptr;
    View view = View::Plain;
};

// Pairs the property with one of the two global boards. Other properties give the default Board
// with its null pointer, which the key queries treat as "no keys" and not as an error.
Board boardOf(VxPropertyId property)
{
    using enum VxPropertyId;
    switch (property) {
    case ClipboardData: return {&Vxclipboard(), View::Plain};
    case FullClipboardData: return {&Vxclipboard(), View::Full};
    case RawClipboardData: return {&Vxclipboard(), View::Raw};
    case DragData: return {&Vxdragboard(), View::Plain};
    case FullDragData: return {&Vxdragboard(), View::Full};
    case RawDragData: return {&Vxdragboard(), View::Raw};
    default: return {};
    }
}

// Raw types are the text of the key itself. A null key becomes an empty string, so the name is not
// read through a null reference.
std::string typeOf(VxNameRef key)
{
    return key ? VxStringConvertToUTF8(VxNameGetString(key)) : std::string();
}

VxOwnedString joinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    // The newline goes before a line once something has been joined, so there is none at the end:
    // "files" and "text" give "files\ntext", and an empty list gives an empty string.
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return VxStringFromUTF8(joined);
}

// The value that a failed plain read hands back, so that the script still receives data next to
// the message in the result.
VxOwnedData emptyData()
{
    VxOwnedData data;
    (void)VxDataCreateWithBytes(nullptr, 0, data.out());
    return data;
}

VxOwnedData dataOf(std::string_view bytes)
{
    VxOwnedData data;
    // A failed creation is returned as a null holder. The Unicode read and the HTML branch of
    // prepare test for that and count it as their own failure.
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        data.reset();
    return data;
}

bool isTextForm(Format format)
{
    // A range test, so it depends on the order of the enumerators: a format placed between Unicode
    // and HtmlText counts as a text form. Text itself lies outside this test's purpose, since it
    // equals the main kind when text is on the board.
    return format >= Format::Unicode && format <= Format::HtmlText;
}

bool VxPasteboardHasFormat(VxClipboard& clipboard, Format key)
{
    const Format main = VxPasteboardMainKind(clipboard);
    // Without this test an unknown key on an empty board would match, because both sides would be
    // None.
    if (key == Format::None || main == Format::None)
        return false;
    // With files as the main kind, "files" and "text" are present and "image" is not, even if the
    // board also holds an image. With text as the main kind, the other text forms are present too.
    return key == main || (main == Format::Files && key == Format::Text) || (main == Format::Text && isTextForm(key));
}

bool VxPasteboardHasFullKey(VxClipboard& clipboard, Format key)
{
    switch (key) {
    // A file list also counts as text, in step with the "text" entry of VxPasteboardFullKeys.
    // Unicode has no case here and so is absent from the full view.
    case Format::Text: return clipboard.hasText() || clipboard.hasFileList();
    case Format::Files: return clipboard.hasFileList();
    case Format::Styles:
    case Format::StyledText:
    case Format::RtfText:
    case Format::HtmlText: return clipboard.hasStyledTextOrConvertible();
    case Format::Image: return clipboard.hasImage();
    case Format::Rtf: return clipboard.hasRtf();
    case Format::Html: return clipboard.hasHtml();
    case Format::Png: return clipboard.hasPng();
    case Format::Gif: return clipboard.hasGif();
    case Format::Jpeg: return clipboard.hasJpeg();
    case Format::Objects: return clipboard.hasObjects();
    case Format::Private: return clipboard.hasPrivateData();
    default: return false;
    }
}

// The list follows from the main kind alone; the single forms are not probed. A board with both
// text and an image therefore lists the text forms and leaves "image" out.
std::vector<std::string> VxPasteboardSimpleKeys(VxClipboard& clipboard)
{
    switch (VxPasteboardMainKind(clipboard)) {
    case Format::Objects: return {"objects"};
    case Format::Files: return {"files", "text"};
    case Format::Text: return {"text", "unicode", "styles", "rtf", "html"};
    case Format::Image: return {"image"};
    case Format::Private: return {"private"};
    default: return {};
    }
}

std::vector<std::string> VxPasteboardFullKeys(VxClipboard& clipboard)
{
    std::vector<std::string> keys;
    if (clipboard.hasText() || clipboard.hasFileList())
        keys.emplace_back("text");
    // One test answers for four keys, as it does in VxPasteboardHasFullKey; the two must change
    // together or a listed key could be reported as absent.
    if (clipboard.hasStyledTextOrConvertible())
        keys.insert(keys.end(), {"rtftext", "htmltext", "styles", "styledtext"});
    // The order of this table is the order in which the script sees the keys. A board with nothing
    // but a file list gives "text" from above and then "files".
    const std::pair<bool, const char*> rest[] = {
        {clipboard.hasImage(), "image"},
        {clipboard.hasPng(), "png"},
        {clipboard.hasGif(), "gif"},
        {clipboard.hasJpeg(), "jpeg"},
        {clipboard.hasRtf(), "rtf"},
        {clipboard.hasHtml(), "html"},
        {clipboard.hasObjects(), "objects"},
        {clipboard.hasFileList(), "files"},
        {clipboard.hasPrivateData(), "private"},
    };
    for (const auto& [present, key] : rest) {
        if (present)
            keys.emplace_back(key);
    }
    return keys;
}

std::vector<std::string> VxPasteboardRawKeys(VxClipboard& clipboard)
{
    std::vector<std::string> keys;
    // Only the first item is looked at. A board without items gives an empty list.
    if (VxRawClipboardItem* item = clipboard.getRawClipboard().getItemAtIndex(0)) {
        for (size_t index = 0; index < item->getRepresentationCount(); ++index)
            keys.push_back(item->fetchRepresentationAtIndex(index)->getType());
    }
    return keys;
}

// The plain view's reading of the key, into a value of the form that the key has.
bool readPlain(VxClipboard& clipboard, Format key, VxExecValue& result)
{
    VxOwnedString text;
    VxOwnedData data;
    VxOwnedArray array;
    // The copy call is the argument, so it has already filled the local holder when the body moves
    // it into the result. The comma expression turns a successful read into true; a failed one
    // leaves the result alone.
    const auto giveText = [&](bool read) { return read && (result.setString(std::move(text)), true); };
    const auto giveData = [&](bool read) { return read && (result.setData(std::move(data)), true); };
    switch (VxPasteboardMainKind(clipboard)) {
    // The key is compared first, so a key that does not fit the main kind fails without a copy
    // being attempted.
    case Format::Objects: return key == Format::Objects && giveData(clipboard.copyAsObjects(data));
    case Format::Files:
        // Both keys give the same text, the file list.
        return (key == Format::Files || key == Format::Text) && giveText(clipboard.copyAsFileList(text));
    case Format::Text:
        switch (key) {
        case Format::Text: return giveText(clipboard.copyAsText(text));
        case Format::Unicode: {
            std::string units;
            // The steps depend on each other from left to right: copy the text, encode it as
            // UTF-16, then wrap the bytes as data. The first failure ends the chain with the
            // result unset.
            return clipboard.copyAsText(text) && VxStringConvertToBytes(text, VxStringEncoding::Utf16, units) &&
                   giveData((data = dataOf(units)).get() != nullptr);
        }
        case Format::Styles: return giveData(clipboard.copyAsStyledText(data));
        case Format::StyledText:
            return clipboard.copyAsStyledTextArray(array) && (result.setArray(std::move(array)), true);
        case Format::RtfText: return giveData(clipboard.copyAsRtfText(data));
        case Format::HtmlText: return giveData(clipboard.copyAsHtmlText(data));
        default: return false;
        }
    case Format::Image: return key == Format::Image && giveData(clipboard.copyAsImage(data));
    case Format::Private: return key == Format::Private && giveData(clipboard.copyPrivateData(data));
    default: return false;
    }
}

// A value ready to be added: checked before anything on the board changes.
struct Prepared {
    // prepare fills the member that addPlain and addFull read for the same format: text for Text,
    // Unicode and Files, value for StyledText, data for the others that they name. A new format
    // must use the same member on both sides.
    VxOwnedString text;
    VxOwnedData data;
    VxOwnedValue value;
};

bool prepare(VxExecutionContext& context, Format key, VxExecValue& value, Prepared& prepared)
{
    switch (key) {
    case Format::Unicode: {
        VxOwnedData units;
        // The bytes are taken as UTF-16 and decoded here, so that from now on Unicode is ordinary
        // text and addPlain can store it through addText.
        return context.convertExecValue(value, units) &&
               VxStringCreateWithBytes(VxDataGetBytePtr(units), VxDataGetLength(units), VxStringEncoding::Utf16,
                                       prepared.text.out());
    }
    case Format::StyledText: {
        VxOwnedArray array;
        // A value that is no array, or cannot be converted to one, becomes an empty array instead
        // of a failure. Only a missing array makes this branch fail.
        if (!value.isArray() || !context.convertExecValue(value, array))
            (void)VxArrayCreateMutable(array.out());
        prepared.value = std::move(array);
        return prepared.value.get() != nullptr;
    }
    case Format::HtmlText:
    case Format::Html:
        // Data is taken as the finished bytes of the HTML. Any other value goes through text and
        // is encoded in the native encoding below.
        if (value.isValueRef() && VxValueGetTypeCode(value.asValue()) == VxValueTypeCode::Data)
            return context.convertExecValue(value, prepared.data);
        if (!context.convertExecValue(value, prepared.text))
            return false;
        {
            std::string native;
            (void)VxStringConvertToBytes(prepared.text, VxStringEncoding::Native, native);
            prepared.data = dataOf(native);
        }
        return prepared.data.get() != nullptr;
    case Format::Styles:
    case Format::RtfText:
    case Format::Image:
    case Format::Private:
    case Format::Objects:
    case Format::Rtf:
    case Format::Png:
    case Format::Gif:
    case Format::Jpeg: return context.convertExecValue(value, prepared.data);
    // Text and Files end up here. None would as well, which is why both setters reject it before
    // they call prepare.
    default: return context.convertExecValue(value, prepared.text);
    }
}

bool addPlain(VxClipboard& clipboard, Format key, Prepared& prepared)
{
    switch (key) {
    case Format::Styles: return clipboard.addStyledText(prepared.data);
    case Format::StyledText: return clipboard.addStyledTextArray(prepared.value);
    case Format::RtfText: return clipboard.addRtfText(prepared.data);
    // The plain view stores this form through addHtml, whereas addFull uses addHtmlText for the
    // same format.
    case Format::HtmlText: return clipboard.addHtml(prepared.data);
    case Format::Image: return clipboard.addImage(prepared.data);
    case Format::Files: return clipboard.addFileList(prepared.text);
    // The outcome of setPrivateData is not used; the comma expression reports success to the
    // caller.
    case Format::Private: return clipboard.setPrivateData(prepared.data), true;
    case Format::Objects: return clipboard.addObjects(prepared.data);
    // Serves Text and also Unicode, which prepare has already decoded into the text member.
    default: return clipboard.addText(prepared.text);
    }
}

// Handles the formats that the full view stores in its own way and passes the rest to addPlain.
// Text goes through addPlainText here, not addText.
bool addFull(VxClipboard& clipboard, Format key, Prepared& prepared)
{
    switch (key) {
    case Format::Text: return clipboard.addPlainText(prepared.text);
    case Format::HtmlText: return clipboard.addHtmlText(prepared.data);
    case Format::Rtf: return clipboard.addRtf(prepared.data);
    case Format::Html: return clipboard.addHtml(prepared.data);
    case Format::Png: return clipboard.addPng(prepared.data);
    case Format::Gif: return clipboard.addGif(prepared.data);
    case Format::Jpeg: return clipboard.addJpeg(prepared.data);
    default: return addPlain(clipboard, key, prepared);
    }
}

// Unlike readPlain, this does not ask for the main kind, so an image can be read from a board that
// also holds text. Formats without a case, Unicode among them, return false and leave the result
// unset.
bool readFull(VxClipboard& clipboard, Format key, VxExecValue& result)
{
    VxOwnedString text;
    VxOwnedData data;
    VxOwnedArray array;
    const auto giveText = [&](bool read) { return read && (result.setString(std::move(text)), true); };
    const auto giveData = [&](bool read) { return read && (result.setData(std::move(data)), true); };
    switch (key) {
    case Format::Text: return giveText(clipboard.copyAsText(text));
    // Styles are read by raw kind here, while the plain view goes through copyAsStyledText.
    case Format::Styles: return giveData(clipboard.copyData(VxRawClipboardKind::StyledText, data));
    case Format::StyledText: return clipboard.copyAsStyledTextArray(array) && (result.setArray(std::move(array)), true);
    case Format::RtfText: return giveData(clipboard.copyAsRtfText(data));
    case Format::HtmlText: return giveData(clipboard.copyAsHtmlText(data));
    case Format::Image: return giveData(clipboard.copyAsImage(data));
    case Format::Files: return giveText(clipboard.copyAsFileList(text));
    case Format::Private: return giveData(clipboard.copyPrivateData(data));
    case Format::Objects: return giveData(clipboard.copyAsObjects(data));
    case Format::Rtf: return giveData(clipboard.copyAsRtf(data));
    case Format::Html: return giveData(clipboard.copyAsHtml(data));
    case Format::Png: return giveData(clipboard.copyAsPng(data));
    case Format::Gif: return giveData(clipboard.copyAsGif(data));
    case Format::Jpeg: return giveData(clipboard.copyAsJpeg(data));
    default: return false;
    }
}

// Returns false without throwing; the callers raise the format error. All checks and the
// conversion come before the hold, so a bad key or value leaves the board as it was.
bool setFull(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value)
{
    const Format format = VxPasteboardFormatFromName(key, false);
    Prepared prepared;
    if (format == Format::None || format == Format::Unicode || !prepare(context, format, value, prepared))
        return false;
    const Hold hold(clipboard);
    // Content from outside is removed before the first addition. Otherwise nothing is cleared, so
    // setting "text" and then "png" adds the second to the first, while a plain set replaces the
    // board.
    if (clipboard.getRawClipboard().isExternalData())
        clipboard.clear();
    return addFull(clipboard, format, prepared);
}

// Throws its own error for each failure, unlike setFull, so its callers must not add a second one.
// The lock is the callers' duty to check.
bool setRaw(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value)
{
    VxOwnedData data;
    if (!context.convertExecValue(value, data)) {
        context.throwError(VxExecErrors::PasteboardFormat);
        return false;
    }
    VxRawClipboardItem* item = clipboard.obtainFirstItem();
    if (item == nullptr) {
        context.throwError(VxExecErrors::PasteboardNoItem);
        return false;
    }
    // The bytes are copied into a string of their own, so the representation does not depend on
    // the converted data, which is released on return.
    if (!item->addRepresentation(typeOf(key), std::string(VxDataGetView(data)))) {
        context.throwError(VxExecErrors::PasteboardFormat);
        return false;
    }
    return true;
}

// Each element of the array in turn, stopping at the first that fails; a failure leaves the board empty.
template<typename Set>
void setEach(VxExecutionContext& context, VxClipboard& clipboard, VxExecValue& value, Set set)
{
    VxOwnedArray array;
    // Tested before the clear below, so a value that is no array raises the error and leaves the
    // board unchanged.
    if (!value.isArray() || !context.convertExecValue(value, array))
        return context.throwError(VxExecErrors::PasteboardFormat);
    clipboard.clear();
    uint32_t cursor = 0;
    VxNameRef key = nullptr;
    VxValueRef element = nullptr;
    while (VxArrayIterate(array, cursor, key, element)) {
        VxExecValue item;
        item.setValueRef(element);
        // The callback must raise the error itself, since nothing is thrown here. If the second of
        // three elements fails, the first is removed again by the clear and the third is not
        // tried.
        if (!set(key, item)) {
            clipboard.clear();
            return;
        }
    }
}

} // namespace

// The order of the tests is the rule: files together with an image give Files, and text together
// with an image gives Text. The hold taken here nests inside the one that callers such as
// VxPasteboardGetData already have.
VxPasteboardFormat VxPasteboardMainKind(VxClipboard& clipboard)
{
    const Hold hold(clipboard);
    if (clipboard.hasObjects())
        return Format::Objects;
    if (clipboard.hasFileList())
        return Format::Files;
    if (clipboard.hasTextOrConvertible())
        return Format::Text;
    if (clipboard.hasImage())
        return Format::Image;
    if (clipboard.hasPrivateData())
        return Format::Private;
    return Format::None;
}

bool VxPasteboardHasKey(VxExecutionContext& context, VxPropertyId pasteboard, VxNameRef key)
{
    const Board board = boardOf(pasteboard);
    if (board.clipboard == nullptr)
        return false;
    VxClipboard& clipboard = *board.clipboard;
    switch (board.view) {
    case View::Plain: {
        const Hold hold(clipboard);
        // The flag selects the plain view's reading of key names; the full view passes false.
        // Reading and writing within a view must pass the same flag.
        return VxPasteboardHasFormat(clipboard, VxPasteboardFormatFromName(key, true));
    }
    case View::Full: {
        const Hold hold(clipboard);
        return VxPasteboardHasFullKey(clipboard, VxPasteboardFormatFromName(key, false));
    }
    case View::Raw: {
        // The raw view takes no hold of its own and relies on the script's lock, so this comes
        // before any access to the raw board.
        if (!clipboard.isLocked()) {
            context.throwError(VxExecErrors::PasteboardNotLocked);
            return false;
        }
        VxRawClipboardItem* item = clipboard.getRawClipboard().getItemAtIndex(0);
        // The key is compared as a type name, without the format table. A board without items
        // answers false.
        return item && item->hasRepresentation(typeOf(key));
    }
    }
    return false;
}

void VxPasteboardListKeys(VxExecutionContext& context, VxPropertyId pasteboard, VxOwnedString& keys)
{
    // Set before anything can return early, so the caller has a valid, empty list for an unknown
    // property, a missing lock or a failed query.
    keys = VxRetained(kVxEmptyString);
    const Board board = boardOf(pasteboard);
    if (board.clipboard == nullptr)
        return;
    VxClipboard& clipboard = *board.clipboard;
    if (board.view == View::Raw) {
        if (!clipboard.isLocked())
            return context.throwError(VxExecErrors::PasteboardNotLocked);
        keys = joinLines(VxPasteboardRawKeys(clipboard));
        return;
    }
    const Hold hold(clipboard);
    // A board that could not be pulled is told in the result, not thrown, and the list stays
    // empty.
    if (!hold.isPulled())
        return context.setTheResultToCString("unable to query clipboard");
    keys = joinLines(board.view == View::Plain ? VxPasteboardSimpleKeys(clipboard) : VxPasteboardFullKeys(clipboard));
}

// The plain view

void VxPasteboardGetData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result)
{
    const Hold hold(clipboard);
    if (!hold.isPulled()) {
        // Empty data accompanies the message, so the script gets a value whether or not the read
        // worked. The same is done below when the format is not there.
        result.setData(emptyData());
        return context.setTheResultToCString("unable to query clipboard");
    }
    const Format format = key ? VxPasteboardFormatFromName(key, true) : Format::Text;
    if (!readPlain(clipboard, format, result)) {
        result.setData(emptyData());
        context.setTheResultToCString(kNotAvailable);
    }
}

void VxPasteboardSetData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value)
{
    const Format format = key ? VxPasteboardFormatFromName(key, true) : Format::Text;
    // An unknown key, or a value that the key cannot take, leaves the board as it was.
    if (format == Format::None)
        return context.setTheResultToCString(kNotAvailable);
    Prepared prepared;
    // The conversion must precede the clear, because after it the old content could not be kept if
    // the value proved unusable.
    if (!prepare(context, format, value, prepared))
        return context.setError();
    const Hold hold(clipboard);
    // A plain set replaces the whole board, so afterwards it holds what this one key added.
    clipboard.clear();
    if (!addPlain(clipboard, format, prepared))
        context.setError();
}

// The full view

void VxPasteboardGetFullData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result)
{
    const Hold hold(clipboard);
    // A missing format is an error here, while the plain view answers with empty data and a
    // message.
    if (!readFull(clipboard, VxPasteboardFormatFromName(key, false), result))
        context.throwError(VxExecErrors::PasteboardFormat);
}

void VxPasteboardSetFullData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value)
{
    if (!setFull(context, clipboard, key, value))
        context.throwError(VxExecErrors::PasteboardFormat);
}

void VxPasteboardSetFullDataArray(VxExecutionContext& context, VxClipboard& clipboard, VxExecValue& value)
{
    // Spans the clear and all additions; the hold that setFull takes for each element nests inside
    // it.
    const Hold hold(clipboard);
    setEach(context, clipboard, value, [&](VxNameRef key, VxExecValue& element) {
        if (setFull(context, clipboard, key, element))
            return true;
        // setFull only reports failure, so the error is raised here before setEach empties the
        // board.
        context.throwError(VxExecErrors::PasteboardFormat);
        return false;
    });
}

// The raw view, which the script must have locked

void VxPasteboardGetRawData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& result)
{
    if (!clipboard.isLocked())
        return context.throwError(VxExecErrors::PasteboardNotLocked);
    VxRawClipboardItem* item = clipboard.getRawClipboard().getItemAtIndex(0);
    VxRawClipboardItemRep* rep = item ? item->fetchRepresentationByType(typeOf(key)) : nullptr;
    // There are two ways to have no bytes: a null pointer means no item or no representation of
    // that type, and an empty optional means a representation without data. Both end in the same
    // error.
    const std::optional<std::string>* bytes = rep ? &rep->getData() : nullptr;
    if (bytes == nullptr || !*bytes)
        return context.throwError(VxExecErrors::PasteboardFormat);
    result.setData(dataOf(**bytes));
}

void VxPasteboardSetRawData(VxExecutionContext& context, VxClipboard& clipboard, VxNameRef key, VxExecValue& value)
{
    if (!clipboard.isLocked())
        return context.throwError(VxExecErrors::PasteboardNotLocked);
    // Outside content is refused here, whereas setFull clears it and goes on.
    if (clipboard.getRawClipboard().isExternalData())
        return context.throwError(VxExecErrors::PasteboardForeign);
    (void)setRaw(context, clipboard, key, value);
}

void VxPasteboardGetRawDataArray(VxExecutionContext& context, VxClipboard& clipboard)
{
    context.throwError(clipboard.isLocked() ? VxExecErrors::PasteboardFormat : VxExecErrors::PasteboardNotLocked);
}

void VxPasteboardSetRawDataArray(VxExecutionContext& context, VxClipboard& clipboard, VxExecValue& value)
{
    if (!clipboard.isLocked())
        return context.throwError(VxExecErrors::PasteboardNotLocked);
    // setEach clears the board first, so the array replaces the content, while
    // VxPasteboardSetRawData adds to it.
    setEach(context, clipboard, value,
            [&](VxNameRef key, VxExecValue& element) { return setRaw(context, clipboard, key, element); });
}
