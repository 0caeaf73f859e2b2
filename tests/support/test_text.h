// Fields and paragraphs for tests, and a way to read their runs and lines as text.

#pragma once

#include "engine/controls/field/field.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/text/paragraph_list.h"
#include "tests/support/test_objects.h"

constexpr VxTextStyle kTestBold = VxTextStyleWithWeight(VxTextStyles::Plain, kVxTextWeightBold);

inline void setTextStyle(VxParagraph& paragraph, VxIndexRange range, VxTextStyle style = kTestBold)
{
    paragraph.changeRuns(range, [style](VxTextRun& run) { run.importStyle({.textStyle = style}); });
}

inline std::string textOf(const VxParagraph& paragraph, VxIndexRange range)
{
    return VxStringConvertToUTF8(paragraph.copyRange(range)->getText());
}

// Runs with attributes are in square brackets and the others in round ones. A slash is a paragraph break.
inline std::string runsOf(const VxParagraphList& paragraphs)
{
    std::string text;
    for (const VxParagraph& paragraph : paragraphs) {
        text += paragraph.prev() ? "/" : "";
        for (const VxTextRun& run : paragraph.getRuns())
            text += (run.hasAttributes() ? "[" : "(") + textOf(paragraph, run.getRange()) +
                    (run.hasAttributes() ? "]" : ")");
    }
    return text;
}

// A bar is the end of a line.
inline std::string linesOf(VxParagraph& paragraph)
{
    std::string text;
    for (uint32_t line = 0; line < paragraph.getLineCount(); ++line)
        text += (line > 0 ? "|" : "") + textOf(paragraph, paragraph.getLineRange(line));
    return text;
}

// An open field on the card of a stack of its own.
class TestField {
public:
    explicit TestField(int32_t layoutWidth = 400) : m_field(attach(*stack->getCard(), std::make_unique<VxField>(), "F"))
    {
        stack->open();
        setLayoutWidth(layoutWidth);
    }
    ~TestField() { stack->close(); }

    VxField& operator*() const { return m_field; }
    VxField* operator->() const { return &m_field; }
    VxParagraphList& paragraphs() const { return *m_field.getShownParagraphs(); }

    // Answers the first paragraph.
    VxParagraph& show(std::string_view text) const
    {
        m_field.replaceAllText(0, VxStringFromUTF8(text));
        return *paragraphs().first();
    }

    void setLayoutWidth(int32_t width) const
    {
        m_field.setRect(VxUtilMakeRect(0, 0, width + 2 * VxField::kDefaultMargin, 300));
    }

    void setFlag(uint32_t flag, bool on = true) const
    {
        m_field.setFlag(flag, on);
        m_field.recomputeLayout(true);
    }

    int32_t widthOf(std::string_view text) const
    {
        return VxTextRoundUp(VxFontMeasureTextFloat(m_field.getFont().get(), VxStringFromUTF8(text)));
    }

    TestStack stack;

private:
    VxField& m_field;
};
