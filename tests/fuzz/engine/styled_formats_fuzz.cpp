// Takes bytes as HTML, RTF or a styled-text array to read. Whatever a field makes of it, writing that out in each of
// the three forms and reading it back must give the same text.

#include "foundation/unicode/native_charset.h"
#include "tests/support/test_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Says which check failed, since the checks are alike.
void require(bool holds, int line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "check on line %d failed\n", line);
    std::abort();
}

std::u16string textOf(const VxParagraphList& paragraphs)
{
    return VxStringConvertToUnicode(paragraphs.getText());
}

// HTML writes the characters 127 to 159 as numeric references, and reads the references 128 to 159 as the characters
// of those bytes in Windows-1252.
std::u16string asReadBackFromHtml(std::u16string text)
{
    for (char16_t& unit : text) {
        if (unit >= 128 && unit < 160)
            unit = VxUnicodeMapFromWindows1252(uint8_t(unit));
    }
    return text;
}

std::u16string withoutVerticalTabs(std::u16string text)
{
    std::erase(text, u'\v');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TestField field(80);
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<VxParagraphList> read;
    if (data[0] % 2 == 0)
        read = VxField::parseHtmlToParagraphs(VxValueOf(VxStringFromNative(input).get()));
    else
        read = VxField::parseRtfToParagraphs(input);
    require(read && !read->isEmpty());
    field->installParagraphs(0, std::move(read));
    VxParagraphList& shown = field.paragraphs();
    const std::u16string text = textOf(shown);
    const VxIndexRange all{0, kVxNoTextIndex};

    const VxOwnedString html = field->exportAsHtml(shown, all, data[0] & 2);
    require(textOf(*VxField::parseHtmlToParagraphs(VxValueOf(html.get()))) == asReadBackFromHtml(text));

    VxOwnedArray array;
    require(field->exportAsStyledArray(shown, all, false, data[0] & 4, array));
    require(textOf(*field->styledArrayToParagraphs(VxValueOf(array.get()))) == text);

    // The formatted form ends every laid-out line but the last of a paragraph with one vertical tab, also where the
    // text has one of its own.
    require(field->exportAsStyledArray(shown, all, true, false, array));
    const std::u16string formatted = textOf(*field->styledArrayToParagraphs(VxValueOf(array.get())));
    size_t lineEnds = 0;
    for (VxParagraph& paragraph : shown)
        lineEnds += paragraph.getLineCount() - 1;
    require(size_t(std::ranges::count(formatted, u'\v')) == lineEnds);
    require(withoutVerticalTabs(formatted) == withoutVerticalTabs(text));

    // RTF has no native form for every character, so only the paragraphs are counted; a vertical tab stays inside its
    // paragraph. A line separator is written as its Unicode escape, which reads back as a paragraph break, so a text
    // that has one is not counted.
    const VxOwnedString rtf = field->exportAsRtf(shown, all);
    if (text.find(u'\u2028') == std::u16string::npos)
        require(VxField::parseRtfToParagraphs(VxField::nativeBytesOf(rtf))->count() == shown.count());
    return 0;
}
