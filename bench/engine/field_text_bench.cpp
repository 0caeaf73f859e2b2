// Edits of a field's text, each followed by reading its extent. Only setting the text should cost more with more lines.

#include "tests/support/test_text.h"

#include <benchmark/benchmark.h>

namespace {

std::string linesOfText(int64_t count)
{
    std::string text;
    for (int64_t line = 0; line < count; ++line)
        text += "Line " + std::to_string(line) + " of a long and rather dull text\n";
    return text;
}

// The edit is given the text and a line of it. The lines are taken far apart, or one after the other as a script that
// goes through them does.
void editField(benchmark::State& state, void (*edit)(VxParagraphList&, VxParagraph&), uint32_t step = 7919)
{
    const TestField field;
    field.show(linesOfText(state.range()));
    // Laying the text out and counting its characters are done once, after it is set, and belong to setting it.
    field->getTextHeight();
    benchmark::DoNotOptimize(field.paragraphs().getLength());
    uint32_t line = 0;
    for ([[maybe_unused]] auto _ : state) {
        line = (line + step) % uint32_t(state.range());
        edit(field.paragraphs(), *field.paragraphs().at(line));
        benchmark::DoNotOptimize(field->getTextHeight());
    }
}

void appendLine(VxParagraphList& text, VxParagraph&)
{
    text.replaceRange({kVxNoTextIndex, kVxNoTextIndex}, VxSTR("One more line\n"));
}

void readLine(VxParagraphList& text, VxParagraph& line)
{
    benchmark::DoNotOptimize(text.getText({text.startOf(line), text.startOf(line) + line.getLength()}));
}

void styleLine(VxParagraphList&, VxParagraph& line)
{
    setTextStyle(line, {0, line.getLength()});
}

void typeAndErase(VxParagraphList&, VxParagraph& line)
{
    line.setFocusIndex(3);
    line.insertText(VxSTR("x"));
    benchmark::DoNotOptimize(line.getCaretRect(4));
    line.deleteRange({3, 4});
}

// A key typed into the focused field and taken back with Backspace, as a user does it: with the undo step, the caret
// and the redraw of the line.
void keystroke(benchmark::State& state)
{
    const TestField field;
    field.show(linesOfText(state.range()));
    (void)field->requestFocus();
    uint32_t line = 0;
    for ([[maybe_unused]] auto _ : state) {
        line = (line + 7919) % uint32_t(state.range());
        const uint32_t start = field.paragraphs().startOf(*field.paragraphs().at(line)) + 3;
        (void)field->setSelection({start, start}, false, false);
        field->keyDown(VxSTR("x"), 'x');
        field->keyDown(kVxEmptyString, 0xFF08);
        benchmark::DoNotOptimize(field->getTextHeight());
    }
}

void setText(benchmark::State& state)
{
    const TestField field;
    const VxOwnedString text = VxStringFromUTF8(linesOfText(state.range()));
    for ([[maybe_unused]] auto _ : state) {
        field->SetText(0, text);
        if (state.range(1))
            benchmark::DoNotOptimize(field->getTextHeight());
    }
}

BENCHMARK_CAPTURE(editField, appendLine, appendLine)->Arg(1000)->Arg(100000)->Iterations(1000);
BENCHMARK_CAPTURE(editField, readLine, readLine)->Arg(1000)->Arg(100000)->Iterations(20000);
BENCHMARK_CAPTURE(editField, readNextLine, readLine, 1)->Arg(1000)->Arg(100000)->Iterations(20000);
BENCHMARK_CAPTURE(editField, styleLine, styleLine)->Arg(1000)->Arg(100000)->Iterations(1000);
BENCHMARK_CAPTURE(editField, typeAndErase, typeAndErase)->Arg(1000)->Arg(100000)->Iterations(1000);
BENCHMARK(keystroke)->Arg(1000)->Arg(100000)->Iterations(1000);
BENCHMARK(setText)
    ->ArgNames({"lines", "laidOut"})
    ->ArgsProduct({{1000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
