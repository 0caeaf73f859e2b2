/*
 * Exercises page layout, job nesting and failure reporting of a printer without any real output. A
 * printer subclass supplies the platform hooks and hands out a device that counts calls and gives
 * a preset answer to anchors. Layout tests open a job, place cards one after another and compare
 * rectangles, each placement depending on those before it. Job tests open, print and close, then
 * read the counts and the text left in the global result.
 */
#include "engine/drawing/printing/printer.h"
#include "foundation/string.h"
#include "tests/support/engine_stack_files.h"

#include <gtest/gtest.h>

namespace {

// Held by the printer rather than the device, so the counts can still be read after a job has
// ended and its device is gone.
struct Calls {
    int begun = 0, ended = 0, pages = 0, cancelled = 0;
    std::vector<std::string> places;
};

class RecordingDevice final : public VxPrinterDevice {
public:
    explicit RecordingDevice(Calls& calls, VxDeviceResult answer) : m_calls(calls), m_answer(answer) {}

    bool getError() override { return false; }
    // Counts the call and answers `Cancelled`, the result that the job tests see reported as
    // "Cancel".
    VxDeviceResult cancel() override
    {
        ++m_calls.cancelled;
        return VxDeviceResult::Cancelled;
    }
    VxDeviceResult showPage() override
    {
        ++m_calls.pages;
        return VxDeviceResult::Ok;
    }
    // Succeeds but hands back a null drawing context, so these tests print only things that need
    // none, such as anchors and page breaks.
    VxDeviceResult begin(const VxPrintArea&, const VxPrintArea&, VxDrawingContext*& context) override
    {
        context = nullptr;
        return VxDeviceResult::Ok;
    }
    VxDeviceResult end(VxDrawingContext*) override { return VxDeviceResult::Ok; }
    // The name is noted before the answer is given, so an anchor that fails is still counted as
    // having reached the device.
    VxDeviceResult anchor(const std::string& name, double, double) override
    {
        m_calls.places.push_back(name);
        return m_answer;
    }
    VxDeviceResult link(const std::string&, const VxPrintArea&, int32_t) override { return m_answer; }
    VxDeviceResult bookmark(const std::string&, double, double, uint32_t, bool) override { return m_answer; }

private:
    Calls& m_calls;
    VxDeviceResult m_answer;
};

// A printer whose device records what a job does, and answers anchors with the given result.
class RecordingPrinter final : public VxPrinter {
public:
    // `initialize()` is called here and not left to the base constructor, because only from this
    // point do virtual calls reach the platform overrides below.
    explicit RecordingPrinter(VxDeviceResult answer = VxDeviceResult::Ok) : m_answer(answer) { initialize(); }

    Calls calls;

protected:
    void platformInitialize() override {}
    void platformFinalize() override {}
    bool platformSelectPrinter(VxStringRef) override { return false; }
    bool platformApplySettings(VxDataRef) override { return false; }
    std::string platformGetPrinterName() override { return "recorder"; }
    std::vector<uint8_t> platformGetSettings() override { return {}; }
    void platformSyncSettings() override {}
    VxDialogAnswer platformPrinterDialog(bool) override { return VxDialogAnswer::Cancelled; }
    VxDialogAnswer platformPageSetupDialog(bool) override { return VxDialogAnswer::Cancelled; }
    // Each job gets a fresh device that writes into the same counts, so they add up over several
    // jobs on one printer.
    VxDeviceResult platformBeginJob(const std::string&, std::unique_ptr<VxPrinterDevice>& device) override
    {
        ++calls.begun;
        device = std::make_unique<RecordingDevice>(calls, m_answer);
        return VxDeviceResult::Ok;
    }
    // Takes the device by value, so it is destroyed as the call finishes; only the count remains.
    VxDeviceResult platformEndJob(std::unique_ptr<VxPrinterDevice>) override
    {
        ++calls.ended;
        return VxDeviceResult::Ok;
    }

private:
    VxDeviceResult m_answer;
};

// Lays out one card and moves the layout on, so the order and number of calls matter even where
// the result is ignored.
VxRectangle placed(VxPrinter& printer, uint16_t width, uint16_t height, bool* newPage = nullptr)
{
    const VxPrinter::Placement placement = printer.layoutCard({0, 0, width, height});
    if (newPage)
        *newPage = placement.newPage;
    return placement.rect;
}

TEST(PrinterLayout, FillsRowsThenStartsRowsAndPages)
{
    RecordingPrinter printer;
    printer.open();
    // The paper is 612 by 792 with margins of 72 and gaps of 36. The second card starts at 72 +
    // 200 + 36 = 308 and ends at 508, within 612 - 72 = 540. A third would start at 544, so it
    // opens a row at 72 + 100 + 36 = 208.
    EXPECT_EQ(placed(printer, 200, 100), (VxRectangle{72, 72, 200, 100}));
    EXPECT_EQ(placed(printer, 200, 100), (VxRectangle{308, 72, 200, 100}));
    EXPECT_EQ(placed(printer, 200, 100), (VxRectangle{72, 208, 200, 100}));
    // Five rows, from 72 to 616, end above 720; a sixth does not.
    placed(printer, 200, 100);
    // The card above completes the second row and these six fill the third to fifth, ten cards in
    // all. The eleventh would need a row at 752, so it goes to a new page.
    for (int row = 0; row < 3; ++row) {
        placed(printer, 200, 100);
        placed(printer, 200, 100);
    }
    bool newPage = false;
    EXPECT_EQ(placed(printer, 200, 100, &newPage), (VxRectangle{72, 72, 200, 100}));
    EXPECT_TRUE(newPage);
    printer.close();
}

TEST(PrinterLayout, PutsAnOversizedCardAtTheMarginsOfAnEmptyPage)
{
    RecordingPrinter printer;
    printer.open();
    // Starts as true so that the check below proves the call wrote false. An oversized card turns
    // the page only if something is already on it, since a fresh page would give it no more room.
    bool newPage = true;
    EXPECT_EQ(placed(printer, 1000, 1000, &newPage), (VxRectangle{72, 72, 1000, 1000}));
    EXPECT_FALSE(newPage);
    placed(printer, 1000, 1000, &newPage);
    EXPECT_TRUE(newPage);
    printer.close();
}

TEST(PrinterLayout, FillsColumnsWhenAsked)
{
    RecordingPrinter printer;
    printer.setLayoutRowsFirst(false);
    printer.open();
    EXPECT_EQ(placed(printer, 200, 300), (VxRectangle{72, 72, 200, 300}));
    // Down the column, 72 + 300 + 36 = 408, and the card ends at 708, within 720. A third would
    // start at 744, so it opens a column at 72 + 200 + 36 = 308.
    EXPECT_EQ(placed(printer, 200, 300), (VxRectangle{72, 408, 200, 300}));
    EXPECT_EQ(placed(printer, 200, 300), (VxRectangle{308, 72, 200, 300}));
    printer.close();
}

TEST(PrinterLayout, MeasuresThePaperTurnedAndScaled)
{
    RecordingPrinter printer;
    printer.setPageScale(2);
    // The page is measured in card units: at scale 2 the 612 by 792 paper holds 306 by 396.
    // Orientation 2 swaps the sides.
    EXPECT_EQ(printer.computePageRect(), (VxRectangle{0, 0, 306, 396}));
    printer.setPageOrientation(2);
    EXPECT_EQ(printer.computePageRect(), (VxRectangle{0, 0, 396, 306}));
    // Scales of zero or less are ignored and the earlier value stays, for the page scale and for
    // the layout scale alike.
    printer.setPageScale(0);
    printer.setPageScale(-1);
    EXPECT_EQ(printer.getPageScale(), 2);
    printer.setLayoutScale(-0.5);
    EXPECT_EQ(printer.getLayoutScale(), 1);
    // In landscape two wide cards fit beside each other: 72 + 300 + 36 + 300 <= 792 - 72 at scale 1.
    printer.setPageScale(1);
    printer.open();
    placed(printer, 300, 100);
    EXPECT_EQ(placed(printer, 300, 100), (VxRectangle{408, 72, 300, 100}));
    printer.close();
}

TEST(PrinterLayout, LeavesOutTheMarginsOfTheTurnedPaper)
{
    // Margins of 10, 20, 30 and 40 points on the left, top, right and bottom of upright 600 x 800 paper.
    const VxPrintArea margins{10, 20, 30, 40};
    struct Case {
        int32_t orientation;
        double scale;
        VxRectangle printable;
    };
    // Upright, the printable size is 600 - 10 - 30 = 560 by 800 - 20 - 40 = 740. Turning the paper
    // moves each margin to another side, so the corner changes even where the size does not. At
    // scale 3 the edges are rounded outwards: left 10 / 3 to 3 and right 570 / 3 = 190 give width
    // 187; top 20 / 3 to 6 and bottom 760 / 3 to 254 give height 248.
    const Case cases[] = {
        {0, 1, {10, 20, 560, 740}}, // Portrait
        {1, 1, {30, 40, 560, 740}}, // Reverse portrait: turned half round
        {2, 1, {40, 10, 740, 560}}, // Landscape: the paper's left edge on top
        {3, 1, {20, 30, 740, 560}}, // Reverse landscape: its right edge on top
        {0, 3, {3, 6, 187, 248}},   // Card units at the page scale, covering whole units
    };
    for (const Case& c : cases) {
        RecordingPrinter printer;
        printer.setPageSize(600, 800);
        printer.setPageOrientation(c.orientation);
        printer.setPageScale(c.scale);
        EXPECT_EQ(printer.computePrintableRect(margins), c.printable) << c.orientation << " at " << c.scale;
    }
}

TEST(PrinterRanges, HoldPagesInAnyOrder)
{
    RecordingPrinter printer;
    // Both ends of a range belong to it, and the ranges need not be sorted: 5 to 5 is one page,
    // and 1 to 2 holds both.
    printer.setJobRanges(2, {{5, 5}, {1, 2}});
    for (const auto& [page, held] : {std::pair{1, true}, {2, true}, {3, false}, {5, true}, {6, false}})
        EXPECT_EQ(printer.isPageInRanges(page), held) << page;
    // With 0 as the first argument the range passed along is not kept, and every page counts as
    // held, even page 3 outside it.
    printer.setJobRanges(0, {{5, 5}});
    EXPECT_TRUE(printer.isPageInRanges(3));
    EXPECT_TRUE(printer.getJobRanges().empty());
}

TEST(PrinterJobs, EndTheDeviceAtTheOutermostCloseOnly)
{
    RecordingPrinter printer;
    printer.open();
    // A nested open only adds a level: the device is begun once, and the inner close leaves it
    // running.
    printer.open();
    printer.printBreak();
    printer.close();
    EXPECT_EQ(printer.calls.ended, 0);
    EXPECT_EQ(printer.getPageNumber(), 2);
    printer.close();
    EXPECT_EQ(printer.calls.begun, 1);
    EXPECT_EQ(printer.calls.ended, 1);
    // The break showed page 1 and moved on to page 2. Nothing was printed there, so closing the
    // job shows no further page.
    EXPECT_EQ(printer.calls.pages, 1);
    EXPECT_FALSE(printer.isJobOpen());
}

TEST(PrinterJobs, ShowOnlyThePagesInTheRanges)
{
    RecordingPrinter printer;
    printer.setJobRanges(1, {{2, 3}});
    printer.open();
    // Prints one anchor on each of pages 1 to 4. Breaks still advance the page number outside the
    // ranges, which is how the job gets from page 1 to page 2 without showing anything.
    for (int page = 0; page < 4; ++page) {
        printer.printAnchor(VxSTR("place"), 0, 0);
        printer.printBreak();
    }
    printer.close();
    // Pages 2 and 3 took their anchors and were shown.
    EXPECT_EQ(printer.calls.places.size(), 2u);
    EXPECT_EQ(printer.calls.pages, 2);
}

TEST(PrinterJobs, ReportFailuresAndCancellationUntilTheOutermostClose)
{
    // Both ways of stopping follow the same path and differ only in the text left in the result.
    for (const auto& [answer, reported] :
         {std::pair{VxDeviceResult::Error, "printing failed"}, {VxDeviceResult::Cancelled, "Cancel"}}) {
        RecordingPrinter printer(answer);
        printer.open();
        printer.printAnchor(VxSTR("first"), 0, 0);
        EXPECT_EQ(resultText(), reported);
        // The device is ended at once, and later steps do nothing.
        EXPECT_EQ(printer.calls.ended, 1);
        printer.printAnchor(VxSTR("second"), 0, 0);
        // The count stays at one: the first anchor was noted despite its failure, and the second
        // never reached the device.
        EXPECT_EQ(printer.calls.places.size(), 1u);
        EXPECT_EQ(resultText(), reported);
        // The device has already ended, so this close must neither end it again nor clear the
        // reported text. The next open starts with an empty result.
        printer.close();
        EXPECT_EQ(resultText(), reported);
        EXPECT_EQ(printer.calls.ended, 1);
        printer.open();
        EXPECT_EQ(resultText(), "");
        printer.close();
    }
}

TEST(PrinterJobs, CancelAndResetCloseEveryLevel)
{
    RecordingPrinter printer;
    printer.setJobCopies(3);
    printer.open();
    printer.open();
    // Cancelling from the inner level reaches the device once, not once for each open.
    printer.cancel();
    EXPECT_EQ(resultText(), "Cancel");
    EXPECT_EQ(printer.calls.cancelled, 1);
    // One reset undoes both opens, puts the copies back from 3 to 1 and clears the "Cancel" left
    // in the result.
    printer.reset();
    EXPECT_FALSE(printer.isJobOpen());
    EXPECT_EQ(printer.getJobCopies(), 1);
    EXPECT_EQ(resultText(), "");
}

} // namespace
