// Paragraphs in stack files: the text, the attributes if there are any, and then the records of the runs.

#include "engine/core/format_version.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/records/counted_block.h"
#include "engine/text/records/run_record.h"
#include "engine/text/text_client.h"
#include "foundation/name.h"

namespace {

constexpr uint8_t kLegacyLengthWidth = 2;
// The starts of runs wrap round from this index on.
constexpr uint32_t kFirstWrappedIndex = 0x8000;

// Calls take(VxStoredRun&) for as long as run records follow.
template<typename Taker>
VxIOStatus readRuns(VxFileHandle& file, uint32_t version, Taker take)
{
    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        if (!VxRecordTagIsTextRun(tag))
            return VxIoPutBackTag(file, tag);
        VxStoredRun stored;
        VX_IO_TRY(VxTextRunLoad(file, tag, version, stored));
        VX_IO_TRY(take(stored));
    }
}

VxOwnedString decodeLegacyText(std::string bytes, bool isUtf16)
{
    if (!isUtf16) {
        if (VxIoForeignCharset)
            VxIoTranslateToNative(bytes);
        return VxStringFromNative(bytes);
    }
    std::u16string units;
    for (size_t index = 0; index + 1 < bytes.size(); index += 2)
        units += char16_t(uint8_t(bytes[index]) << 8 | uint8_t(bytes[index + 1]));
    if (bytes.size() % 2 != 0)
        units += VxUnicodeCharMapFromNative(VxNativeChar(bytes.back()));
    return VxStringFromUTF16(units);
}

// The lines of a field are found through its paragraphs, so a paragraph never holds a line feed. Files written
// before the importers ended a paragraph where HTML or RTF spelled one can hold it: such a paragraph is split at each,
// from its end, so that every piece is copied once.
void splitAtLineFeeds(VxParagraph& paragraph)
{
    for (;;) {
        const VxTextView text = VxStringGetView(paragraph.getText());
        const size_t feed = text.isNative() ? text.nativeView().rfind('\n') : text.unitsView().rfind(u'\n');
        if (feed == std::string_view::npos)
            return;
        paragraph.split(uint32_t(feed));
    }
}

} // namespace

VxIOStatus VxParagraph::save(VxFileHandle& file, uint32_t version)
{
    mergeEqualRuns();
    const bool unicode = VxFormatIsUnicode(version);
    const VxFontAttributes font =
        getOwner() ? getOwner()->getTextFontAttributes() : VxFontAttributes{VxRetained(kVxEmptyName)};
    const VxRunRecordFormat format{version,
                                   unicode || !VxStringIsNative(m_text),
                                   !unicode && m_list && m_list->isOpen() && layout().segments.size() > 1,
                                   {font.name, font.size, font.style}};

    const bool withAttributes = m_attributes && version >= VxFormatVersion::ParagraphAttributes;
    VX_IO_TRY(VxIoWriteTag(file, withAttributes ? VxRecordTag::ParagraphWithAttributes : VxRecordTag::Paragraph));
    // The older formats refuse a text that is too long for them, rather than lose part of it.
    VX_IO_TRY(unicode ? VxIoWriteStringValue(file, m_text, true)
                      : VxIoWriteEncodedString(file, m_text, format.isUtf16, kLegacyLengthWidth));
    if (withAttributes)
        VX_IO_TRY(m_attributes->save(file, version));
    for (const VxTextRun& run : m_runs)
        VX_IO_TRY(VxTextRunSave(file, run, format));
    return VxIOStatus::Normal;
}

VxIOStatus VxParagraph::load(VxFileHandle& file, uint32_t version, bool withAttributes)
{
    const bool unicode = VxFormatIsUnicode(version);
    VxOwnedString text = VxRetained(kVxEmptyString);
    std::string legacyBytes;
    VX_IO_TRY(unicode ? VxIoReadStringValue(file, text, true)
                      : VxIoReadLegacyString(file, legacyBytes, kLegacyLengthWidth, true, false));
    setText(text);

    VxParagraphAttributes attributes;
    if (withAttributes)
        VX_IO_TRY(attributes.load(file, version));
    setAttributes(std::move(attributes));
    return unicode ? loadRuns(file, version) : loadLegacyRuns(file, version, legacyBytes);
}

// Whatever the records say, the runs come to cover the text exactly.
VxIOStatus VxParagraph::loadRuns(VxFileHandle& file, uint32_t version)
{
    VxTextRunList runs;
    uint32_t covered = 0;
    const auto coverUpTo = [&](uint32_t end, const VxTextRun& run) {
        end = std::clamp(end, covered, getLength());
        runs.push_back(run.withRange({std::exchange(covered, end), end}));
    };
    VX_IO_TRY(readRuns(file, version, [&](const VxStoredRun& stored) {
        const uint32_t start = covered < kFirstWrappedIndex ? stored.byteStart / 2u : covered;
        if (std::min(start, getLength()) > covered)
            coverUpTo(start, VxTextRun());
        if (stored.byteLength == 0 || (covered < getLength() && start + stored.byteLength / 2u > covered))
            coverUpTo(start + stored.byteLength / 2u, stored.run);
        return VxIOStatus::Normal;
    }));
    if (covered < getLength() || runs.empty())
        coverUpTo(getLength(), VxTextRun());
    m_runs = std::move(runs);
    return VxIOStatus::Normal;
}

// Each run has its own encoding, so the text is what the runs make of the bytes.
VxIOStatus VxParagraph::loadLegacyRuns(VxFileHandle& file, uint32_t version, std::string_view bytes)
{
    VxTextRunList runs;
    std::u16string text;
    size_t decodedBytes = 0;
    VX_IO_TRY(readRuns(file, version, [&](const VxStoredRun& stored) {
        if (stored.byteStart > bytes.size())
            return VxIOStatus::Error;
        // Runs that name the same bytes over and over must not make a huge text of a small file.
        const std::string_view own =
            bytes.substr(stored.byteStart, std::min<size_t>(stored.byteLength, bytes.size() - decodedBytes));
        decodedBytes += own.size();
        const auto start = uint32_t(text.size());
        text += VxStringConvertToUnicode(decodeLegacyText(std::string(own), stored.isUtf16));
        runs.push_back(stored.run.withRange({start, uint32_t(text.size())}));
        return VxIOStatus::Normal;
    }));

    setText(text.empty() ? decodeLegacyText(std::string(bytes), false) : VxStringFromUTF16(text));
    if (!runs.empty()) {
        runs.back().setRange({runs.back().getStart(), getLength()});
        m_runs = std::move(runs);
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxParagraphList::save(VxFileHandle& file, uint32_t version)
{
    for (VxParagraph& paragraph : *this)
        VX_IO_TRY(paragraph.save(file, version));
    return VxIOStatus::Normal;
}

VxIOStatus VxParagraphList::load(VxFileHandle& file, uint32_t version)
{
    for (;;) {
        VxRecordTag tag;
        VX_IO_TRY(VxIoReadTag(file, tag));
        if (tag != VxRecordTag::Paragraph && tag != VxRecordTag::ParagraphWithAttributes)
            return VxIoPutBackTag(file, tag);
        auto paragraph = std::make_unique<VxParagraph>();
        VX_IO_TRY(paragraph->load(file, version, tag == VxRecordTag::ParagraphWithAttributes));
        splitAtLineFeeds(append(std::move(paragraph)));
    }
}
