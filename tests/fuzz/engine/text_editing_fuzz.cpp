// Takes bytes as a run of edits, style changes, caret moves and clicks. The text must stay equal to a plain model, the
// runs must cover it, and the lines must cover the runs.

#include "tests/support/test_canvas.h"
#include "tests/support/test_text.h"

#include <cstdlib>

namespace {

// Reads the input in steps of four bytes; runStep applies each to a field's paragraphs and makes
// the same text changes to a plain UTF-16 string, the model. The two must match after every step,
// so an edit there has to be made on both sides at the same positions. On steps whose first byte
// is 128 or more, checkCoverage also walks the runs and lines, and the field is drawn. The pieces
// are the texts to insert, among them breaks, tabs, right-to-left letters, a surrogate pair and a
// combining accent.
constexpr std::u16string_view kPieces[] = {
    u"", u"word ", u"\n", u"\t", u"\v", u"a\n\nb", u"  ", u"\u4E00", u"\u05D0\u05D1 1", u"\U0001F600", u"e\u0301"};
constexpr size_t kStepSize = 4;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void checkCoverage(VxParagraph& paragraph)
{
    uint32_t end = 0;
    // The exchange hands back the old end and stores the new one, so the first half rejects a gap
    // or overlap between runs, and the second a run that ends before it starts. Runs 0 to 3 and 3
    // to 5 pass; 0 to 3 and 4 to 5 do not.
    for (const VxTextRun& run : paragraph.getRuns())
        require(run.getStart() == std::exchange(end, run.getEnd()) && run.getStart() <= end);
    // Sets end back to 0 for the walk over the lines. Even an empty paragraph must have a run.
    require(!paragraph.getRuns().empty() && std::exchange(end, 0) == paragraph.getLength());
    for (uint32_t line = 0; line < paragraph.getLineCount(); ++line)
        require(paragraph.getLineRange(line).start == std::exchange(end, paragraph.getLineRange(line).end));
    require(end == paragraph.getLength() && paragraph.getSelectionRange().end <= end);
}

void restyle(VxTextRun& run, uint8_t choice)
{
    // A choice of 6 falls to the last branch, with size 6 / 4 = 1 and style 6 << 7 = 768.
    if (choice % 4 == 0)
        run.clearAttributes();
    else if (choice % 4 == 1)
        run.importStyle({.imageSource = VxRetained(VxSTR("none"))});
    else
        run.importStyle({.textSize = choice / 4, .textStyle = uint16_t(choice << 7)});
}

VxParagraphAttributes attributesFrom(uint8_t first, uint8_t second)
{
    return {.textAlign = VxTextAlign(first % 4 * uint32_t(VxTextAlign::Center)),
            .listStyle = VxListStyle(first % 3 == 0 ? second % 10 : 0),
            .indent = int8_t(second),
            .hasFirstIndent = first % 5 == 0,
            .tabStops = {uint16_t(first % 32), uint16_t(second % 64)},
            .hGrid = first % 2 == 0,
            .vGrid = second % 3 == 0,
            .hidden = second == 0};
}

void runStep(VxParagraphList& text, std::u16string& model, const uint8_t* step)
{
    // The place after the last unit is a valid start, hence the size plus one, which also avoids a
    // division by zero while the model is empty.
    const auto start = uint32_t(step[1] % (model.size() + 1));
    const VxIndexRange range{start, std::min(start + step[2] % 8, uint32_t(model.size()))};
    const auto [paragraph, index] = text.findIndex(start);
    const uint8_t choice = step[3];
    switch (step[0] % 8) {
    case 0:
        text.forEachInRange(range, [choice](VxParagraph& each, VxIndexRange part) {
            each.changeRuns(part, [choice](VxTextRun& run) { restyle(run, choice); });
        });
        break;
    case 1: paragraph->setAttributes(attributesFrom(step[2], choice)); break;
    case 2:
        model.insert(choice % (model.size() + 1), model.substr(start, range.length()));
        text.insertParagraphs(choice % (text.getLength() + 1), *text.copyRange(range));
        break;
    case 3:
        paragraph->setFocusIndex(index);
        paragraph->moveFocus(VxFieldEditAction(uint8_t(VxFieldEditAction::CharLeft) + choice % 10));
        paragraph->getRangeExtent({index, paragraph->getFocusIndex()});
        break;
    case 4:
        paragraph->setFocusFromPoint({int8_t(step[2]), int8_t(choice) / 2},
                                     {bool(step[0] & 8), bool(step[0] & 16), bool(step[0] & 32), bool(step[0] & 64)});
        paragraph->getChunkAtPoint({step[2], choice}, step[0] & 8);
        break;
    default:
        const std::u16string_view piece = kPieces[choice % std::size(kPieces)];
        // Either of the bits 8 and 16 makes this a pure insertion: a first byte of 13 inserts at
        // start, while 5 replaces the range of up to seven units.
        const VxIndexRange replaced = step[0] & 24 ? VxIndexRange{start, start} : range;
        model.replace(start, replaced.length(), piece);
        text.replaceRange(replaced, VxStringFromUTF16(piece), VxDeletionMode(step[0] % 3));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TestField field(70);
    field->setTextDirection(VxBidiDirection(int(size % 3) - 1));
    field.setFlag(VxFieldFlags::FixedLineHeight, size % 2 == 0);
    TestCanvas canvas(90, 90);
    std::u16string model;
    for (size_t offset = 0; offset + kStepSize <= size; offset += kStepSize) {
        runStep(field.paragraphs(), model, data + offset);
        require(VxStringConvertToUnicode(field.paragraphs().getText()) == model);
        if (data[offset] < 128)
            continue;
        for (VxParagraph& paragraph : field.paragraphs())
            checkCoverage(paragraph);
        field->draw(canvas.context, field->getRect(), false, false);
    }
    return 0;
}
