/*
 * Keeps the print settings, places cards on pages and runs print jobs, while platform calls and a
 * device object do the output. Settings that affect the paper or the job raise a flag, and the
 * platform is synchronized when the page rectangle or features are next read. The print methods
 * called from outside are bracketed by open() and close(), which nest, so a call made alone is a
 * job of its own and calls inside an open job share it. Device results pass through takeResult(),
 * which turns the first failure into a status that stops further output. That status lasts until
 * the outermost close() has reported it.
 */
#include "engine/drawing/printing/printer.h"

#include "engine/core/defined_above/result.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/card_visit.h"
#include "engine/objects/stack/stack.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

VxPrinter* Vxprinter = nullptr;
VxPrinter* Vxsystemprinter = nullptr;

namespace {

constexpr const char* kUnknownPrinter = "unknown printer";
constexpr const char* kPrintingFailed = "printing failed";

// Clamps before the cast, since converting a double outside the 16-bit range is undefined: 40000
// becomes 32767.
int16_t clamp16(double value)
{
    return static_cast<int16_t>(std::clamp(value, double{INT16_MIN}, double{INT16_MAX}));
}

// Adds in double, so that the right and bottom edges cannot wrap at 16 bits.
VxPrintArea areaOf(const VxRectangle& rect)
{
    const double x = rect.x, y = rect.y;
    return {x, y, x + rect.width, y + rect.height};
}

// Restores the earlier value rather than false, because the scopes nest: printCardArea() takes a
// lock while printCards() still holds one, and the inner one must not unlock for the outer.
class LockedMessages {
public:
    LockedMessages() : m_earlier(Vxlockmessages) { Vxlockmessages = true; }
    ~LockedMessages() { Vxlockmessages = m_earlier; }
    LockedMessages(const LockedMessages&) = delete;
    LockedMessages& operator=(const LockedMessages&) = delete;

private:
    bool m_earlier;
};

// Count cards in card order from the given one on, going round from the last card to the first as often as it takes;
// only the marked ones when asked.
std::vector<VxCard*> cardsFrom(VxStack& stack, VxCard& first, uint32_t count, bool markedOnly)
{
    std::vector<VxCard*> all;
    for (VxCard& card : stack.getCards()) {
        // The first card is listed even when it is unmarked, so that there is a place in card
        // order to start from.
        if (&card == &first || !markedOnly || card.isMarked())
            all.push_back(&card);
    }
    std::vector<VxCard*> order;
    // A first card that is not in the stack gives an empty list.
    const auto start = std::ranges::find(all, &first);
    if (start == all.end())
        return order;
    const size_t offset = static_cast<size_t>(start - all.begin());
    const bool firstCounts = !markedOnly || first.isMarked();
    // With cards A, B and C, of which B and C are marked, starting from A with a count of 3 gives
    // B, C, B. A is passed over on every round.
    for (size_t step = 0; order.size() < count; ++step) {
        VxCard* card = all[(offset + step) % all.size()];
        // When an unmarked first card is the only one listed, nothing could ever be added, so the
        // loop has to be left here or it would not end.
        if (card != &first || firstCounts)
            order.push_back(card);
        else if (all.size() == 1)
            break;
    }
    return order;
}

} // namespace

void VxPrinter::initialize()
{
    // The defaults come first, so that anything the platform sets while starting up is not
    // overwritten.
    setDefaults();
    platformInitialize();
}

void VxPrinter::finalize()
{
    // A job still open is dropped while the platform's printer, which its device uses, is still there.
    m_device.reset();
    m_nesting = 0;
    m_status = VxPrinterStatus::Ok;
    platformFinalize();
    m_outputLocation.clear();
    m_command.clear();
    m_fontTable.clear();
    m_jobName.clear();
    m_ranges.clear();
    m_errorMessage.clear();
}

void VxPrinter::setDefaults()
{
    // Makes the first reading of the page rectangle or features ask the platform instead of
    // trusting the values below.
    m_settingsChanged = true;
    m_outputType = VxPrinterOutputType::Device;
    m_pageRect = {0, 0, 612, 792};
    m_features = 0;
    m_paperWidth = 612;
    m_paperHeight = 792;
    m_orientation = 0;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 72;
    m_pageScale = 1;
    m_copies = 1;
    m_collate = false;
    m_duplex = 0;
    m_color = true;
    m_rangeCount = 0;
    m_showBorders = false;
    m_rowSpacing = m_columnSpacing = 36;
    m_layoutScale = 1;
    m_rowsFirst = true;
    m_nesting = 0;
    m_status = VxPrinterStatus::Ok;
    m_pageNumber = 0;
    // Has to follow the margins, because the layout position is taken from them.
    resetLayout();
}

void VxPrinter::setDeviceName(VxStringRef name)
{
    if (!platformSelectPrinter(name))
        VxResultSetToCString(kUnknownPrinter);
}

void VxPrinter::setDeviceSettings(VxDataRef data)
{
    // Null or empty data goes back to selecting a printer by an empty name. The outcome is
    // dropped, so this path sets no result.
    if (data == nullptr || VxDataIsEmpty(data)) {
        std::ignore = platformSelectPrinter(kVxEmptyString);
        return;
    }
    if (!platformApplySettings(data))
        VxResultSetToCString(kUnknownPrinter);
}

void VxPrinter::setDeviceOutput(VxPrinterOutputType type, std::string location)
{
    m_outputType = type;
    m_outputLocation = std::move(location);
}

VxRectangle VxPrinter::getPageRect()
{
    // The flag is shared with getDeviceFeatures(): whichever is asked first after a change does
    // the synchronizing for both.
    if (m_settingsChanged) {
        platformSyncSettings();
        m_settingsChanged = false;
    }
    return m_pageRect;
}

uint32_t VxPrinter::getDeviceFeatures()
{
    if (m_settingsChanged) {
        platformSyncSettings();
        m_settingsChanged = false;
    }
    return m_features;
}

namespace {
// Only ever raises the flag, so a change stays noted when later settings are the same as before.
// Setting an equal value costs no synchronizing.
template<typename Value>
void change(Value& field, Value value, bool& changed)
{
    if (field != value)
        changed = true;
    field = value;
}
} // namespace

void VxPrinter::setPageSize(int32_t width, int32_t height)
{
    change(m_paperWidth, width, m_settingsChanged);
    change(m_paperHeight, height, m_settingsChanged);
}

void VxPrinter::setPageOrientation(int32_t orientation)
{
    change(m_orientation, orientation, m_settingsChanged);
}

// A scale of 0 or below would divide by zero when the page is measured.
void VxPrinter::setPageScale(double scale)
{
    // NaN fails this comparison too, so the earlier scale stays in place.
    if (scale > 0)
        change(m_pageScale, scale, m_settingsChanged);
}

void VxPrinter::setJobCopies(int32_t copies)
{
    change(m_copies, copies, m_settingsChanged);
}

void VxPrinter::setJobCollate(bool collate)
{
    change(m_collate, collate, m_settingsChanged);
}

void VxPrinter::setJobDuplex(int32_t duplex)
{
    change(m_duplex, duplex, m_settingsChanged);
}

void VxPrinter::setJobRanges(int32_t count, const std::vector<VxPageRange>& ranges)
{
    // The count is kept apart from the list, since it decides in isPageInRanges() whether there is
    // any limit: 0 or less means all pages. A count larger than the list is cut to what is there,
    // so a positive count with no ranges prints no page.
    m_rangeCount = count;
    m_ranges.clear();
    if (count > 0)
        m_ranges.assign(ranges.begin(), ranges.begin() + std::min<size_t>(static_cast<size_t>(count), ranges.size()));
}

// The layout position does not move here. The outermost open() and printBreak() take it to the new
// margins through resetLayout().
void VxPrinter::setLayoutMargins(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
}

void VxPrinter::setLayoutSpacing(int32_t rowSpacing, int32_t columnSpacing)
{
    m_rowSpacing = rowSpacing;
    m_columnSpacing = columnSpacing;
}

void VxPrinter::setLayoutScale(double scale)
{
    // Unlike the page scale, 0 is accepted, because this scale is only multiplied by. Negative
    // values are ignored.
    if (scale >= 0)
        m_layoutScale = scale;
}

VxRectangle VxPrinter::computePageRect() const
{
    int32_t width = static_cast<int32_t>(std::ceil(m_paperWidth / m_pageScale));
    int32_t height = static_cast<int32_t>(std::ceil(m_paperHeight / m_pageScale));
    if (isLandscape())
        std::swap(width, height);
    return {0, 0, static_cast<uint16_t>(std::clamp(width, 0, int32_t{UINT16_MAX})),
            static_cast<uint16_t>(std::clamp(height, 0, int32_t{UINT16_MAX}))};
}

VxRectangle VxPrinter::computePrintableRect(const VxPrintArea& margins) const
{
    // The margins turn with the paper: landscape puts the paper's left edge at the top, reverse landscape its right.
    double left = margins.left, top = margins.top, right = margins.right, bottom = margins.bottom;
    // Each case reads from the unturned margins, never from the locals being assigned. With left
    // 10, top 20, right 30 and bottom 40, orientation 2 gives left 40, top 10, right 20 and bottom
    // 30.
    switch (m_orientation) {
    case 1: left = margins.right, top = margins.bottom, right = margins.left, bottom = margins.top; break;
    case 2: left = margins.bottom, top = margins.left, right = margins.top, bottom = margins.right; break;
    case 3: left = margins.top, top = margins.right, right = margins.bottom, bottom = margins.left; break;
    default: break;
    }
    const double width = (isLandscape() ? m_paperHeight : m_paperWidth) / m_pageScale;
    const double height = (isLandscape() ? m_paperWidth : m_paperHeight) / m_pageScale;
    // The near edges round down and the far edges up, so the whole pixels cover the printable
    // area. At scale 1 on a width of 612 with 10.5 at both sides, x is 10, the right edge is 602
    // and the width is 592.
    const double x = std::floor(left / m_pageScale), y = std::floor(top / m_pageScale);
    const double w = std::ceil(width - right / m_pageScale) - x, h = std::ceil(height - bottom / m_pageScale) - y;
    return {static_cast<int16_t>(std::clamp(x, 0.0, double{INT16_MAX})),
            static_cast<int16_t>(std::clamp(y, 0.0, double{INT16_MAX})),
            static_cast<uint16_t>(std::clamp(w, 0.0, double{UINT16_MAX})),
            static_cast<uint16_t>(std::clamp(h, 0.0, double{UINT16_MAX}))};
}

namespace {
std::string dialogAnswer(VxDialogAnswer answer)
{
    // An empty answer means that the dialog was completed.
    switch (answer) {
    case VxDialogAnswer::Done: return {};
    case VxDialogAnswer::Cancelled: return "cancel";
    case VxDialogAnswer::Unavailable: break;
    }
    return "unable to open dialog";
}

bool hasNativeDialogs()
{
    return Vxsystemprintselector && Vxscreen && Vxscreen->hasFeature(VxScreenFeature::PrintDialogs);
}
} // namespace

std::string VxPrinter::doPageSetupDialog(bool asSheet)
{
    if (!hasNativeDialogs())
        return "non-system page setup dialogs not supported";
    return dialogAnswer(platformPageSetupDialog(asSheet));
}

std::string VxPrinter::doPrinterSetupDialog(bool asSheet)
{
    if (!hasNativeDialogs())
        return "non-system page setup dialogs not supported";
    return dialogAnswer(platformPrinterDialog(asSheet));
}

// Jobs

void VxPrinter::takeResult(VxDeviceResult result)
{
    // On failure the platform's job is ended at once, and what that returns is ignored because the
    // failure being handled is the one to report. The nesting is left alone, so each open() still
    // needs its close().
    if (result == VxDeviceResult::Ok)
        return;
    if (result == VxDeviceResult::Cancelled) {
        m_status = VxPrinterStatus::Cancelled;
        m_errorMessage.clear();
    } else {
        m_status = VxPrinterStatus::Error;
        m_errorMessage = kPrintingFailed;
    }
    if (m_device)
        std::ignore = platformEndJob(std::move(m_device));
}

// Also clears the result when all is well, so a message from an earlier call does not linger.
void VxPrinter::reportStatus() const
{
    switch (m_status) {
    case VxPrinterStatus::Error: VxResultSetToCString(m_errorMessage.c_str()); break;
    case VxPrinterStatus::Cancelled: VxResultSetToCString("Cancel"); break;
    case VxPrinterStatus::Ok: VxResultSetToEmpty(); break;
    }
}

void VxPrinter::resetLayout()
{
    m_layoutX = m_marginLeft;
    m_layoutY = m_marginTop;
    m_lineExtent = 0;
}

void VxPrinter::open()
{
    // Only the outermost call starts a job. Its name is the one set, else the title of the default
    // stack's window, else that stack's name.
    if (m_nesting == 0) {
        std::string name = m_jobName;
        if (name.empty() && Vxdefaultstack) {
            name = VxStringConvertToUTF8(Vxdefaultstack->windowSettings().title);
            if (name.empty())
                name = VxStringConvertToUTF8(VxNameGetString(Vxdefaultstack->getName()));
        }
        takeResult(platformBeginJob(name, m_device));
        resetLayout();
        m_pageNumber = 1;
    }
    // Counted even when the job could not begin, so callers close in either case and the status
    // survives until then.
    ++m_nesting;
    reportStatus();
}

void VxPrinter::close()
{
    // A close without an open is ignored.
    if (m_nesting == 0)
        return;
    if (--m_nesting > 0)
        return reportStatus();
    // A job that failed or was cancelled has already been ended by takeResult(), so only a good
    // one is ended here.
    if (m_status == VxPrinterStatus::Ok && m_device)
        takeResult(platformEndJob(std::move(m_device)));
    m_device.reset();
    // Reported before the status is cleared, otherwise the outcome would be lost. Clearing it
    // afterwards lets the next job start afresh.
    reportStatus();
    m_status = VxPrinterStatus::Ok;
    m_errorMessage.clear();
    m_pageNumber = 0;
}

// Leaves the nesting as it is: whoever opened the job must still close it, and until then the
// print calls do nothing on the page.
void VxPrinter::cancel()
{
    if (m_nesting == 0)
        return;
    if (m_status == VxPrinterStatus::Ok && m_device)
        takeResult(m_device->cancel());
    reportStatus();
}

void VxPrinter::reset()
{
    // Each round closes one level. The first cancels the job, and later rounds find the status
    // already changed and only unwind.
    while (m_nesting > 0) {
        cancel();
        close();
    }
    finalize();
    setDefaults();
    platformInitialize();
    // The status is Ok again by now, so this empties the result that the cancelling left.
    reportStatus();
}

bool VxPrinter::isPageInRanges(int32_t page) const
{
    if (m_rangeCount <= 0)
        return true;
    // The pairs are kept in the order given, so each is tried.
    return std::ranges::any_of(m_ranges, [page](const VxPageRange& range) {
        // A pair may be given backwards: 5 to 3 matches pages 3, 4 and 5.
        return page >= std::min(range.from, range.to) && page <= std::max(range.from, range.to);
    });
}

void VxPrinter::newPage()
{
    // A page outside the ranges is not shown but is still counted below, so the ranges refer to
    // the numbering of the whole job.
    if (isPageToBePrinted() && m_device)
        takeResult(m_device->showPage());
    ++m_pageNumber;
}

void VxPrinter::printBreak()
{
    open();
    if (isUsable()) {
        newPage();
        resetLayout();
    }
    close();
}

// Gives the next card its place and moves the position past it. It only says that a new page is
// needed; the caller has to turn the page before drawing.
VxPrinter::Placement VxPrinter::layoutCard(const VxRectangle& area)
{
    const int32_t w = static_cast<int32_t>(std::ceil(area.width * m_layoutScale));
    const int32_t h = static_cast<int32_t>(std::ceil(area.height * m_layoutScale));
    // The usable paper is measured as it is printed: turned, and in card units at the page scale.
    const VxRectangle paper = computePageRect();
    const int32_t right = paper.width - m_marginRight, bottom = paper.height - m_marginBottom;
    Placement placement;
    // The first card on a page is placed even if it is too large, since a new page would offer no
    // more room.
    const bool emptyPage = m_layoutX == m_marginLeft && m_layoutY == m_marginTop;
    if (!emptyPage) {
        // On 612 by 792 paper with margins of 72 and spacing of 36, cards of 200 by 150 start at x
        // 72 and 308. A third would reach 744, past 540, so it wraps to y 258. Rows at 72, 258 and
        // 444 fit; one at 630 would end at 780, past 720, so the seventh card asks for a new page.
        if (m_rowsFirst && m_layoutX + w > right) {
            m_layoutX = m_marginLeft;
            m_layoutY += m_lineExtent + m_rowSpacing;
            m_lineExtent = h;
            placement.newPage = m_layoutY + h > bottom;
        } else if (!m_rowsFirst && m_layoutY + h > bottom) {
            m_layoutY = m_marginTop;
            m_layoutX += m_lineExtent + m_columnSpacing;
            m_lineExtent = w;
            placement.newPage = m_layoutX + w > right;
        }
        if (placement.newPage) {
            m_layoutX = m_marginLeft;
            m_layoutY = m_marginTop;
            // The extent of the abandoned line must not carry over. The card's own size is put in
            // below.
            m_lineExtent = 0;
        }
    }
    placement.rect = {clamp16(m_layoutX), clamp16(m_layoutY), static_cast<uint16_t>(std::clamp(w, 0, 0xFFFF)),
                      static_cast<uint16_t>(std::clamp(h, 0, 0xFFFF))};
    if (m_rowsFirst) {
        m_lineExtent = std::max(m_lineExtent, h);
        m_layoutX += w + m_columnSpacing;
    } else {
        m_lineExtent = std::max(m_lineExtent, w);
        m_layoutY += h + m_rowSpacing;
    }
    return placement;
}

// Neither opens nor closes a job; the callers here do that around it.
void VxPrinter::printCards(uint32_t count, VxCard& first, const VxRectangle& area, bool markedOnly)
{
    VxStack* stack = first.getStack();
    if (stack == nullptr || count == 0 || area.isEmpty())
        return;
    const LockedMessages locked;
    VxCard* remembered = stack->getCurrentCard();
    for (VxCard* card : cardsFrom(*stack, first, count, markedOnly)) {
        // Stops at the first failure or cancelling, but still goes on to restore the current card
        // below.
        if (m_status != VxPrinterStatus::Ok)
            break;
        stack->setCard(*card, false);
        const Placement placement = layoutCard(area);
        // The old page has to be shown before the card is drawn, since its rectangle already
        // belongs to the new one.
        if (placement.newPage && isUsable())
            newPage();
        printCardArea(*card, area, placement.rect);
    }
    if (remembered)
        stack->setCard(*remembered, false);
}

void VxPrinter::printCardArea(VxCard& card, const VxRectangle& area, const VxRectangle& page)
{
    if (!isUsable() || !isPageToBePrinted() || !m_device)
        return;
    VxStack* stack = card.getStack();
    if (stack == nullptr)
        return;
    const LockedMessages locked;
    // Declared after the lock, so it is destroyed first and its cleanup still runs with messages
    // locked.
    const VxCardVisit visit(*stack, card);
    VxDrawingContext* context = nullptr;
    takeResult(m_device->begin(areaOf(area), areaOf(page), context));
    // A failed begin has ended the job inside takeResult(), so the status and device are tested
    // again before drawing.
    if (m_status != VxPrinterStatus::Ok || context == nullptr || !m_device)
        return;
    card.draw(*context, area);
    // Drawn after the card, so that the border lies on top.
    if (m_showBorders)
        card.drawBorder(*context, area, 1);
    takeResult(m_device->end(context));
}

void VxPrinter::printAllCards(VxStack& stack, bool markedOnly, std::optional<VxRectangle> area)
{
    open();
    VxCard* current = stack.getCurrentCard();
    uint32_t count = 0;
    for (const VxCard& card : stack.getCards())
        count += !markedOnly || card.isMarked();
    // With no marked card there is nothing to print, rather than a search for one.
    if (current && count > 0) {
        // Starts at the current card or the next marked one after it. With cards 2 and 4 marked
        // and card 3 current, the order is 4, then 2. The count above zero is what keeps the list
        // from being empty here.
        VxCard* first = cardsFrom(stack, *current, 1, markedOnly).front();
        // Without a given area, the first card's rectangle is used for all the cards.
        printCards(count, *first, area.value_or(first->getRect()), markedOnly);
    }
    close();
}

void VxPrinter::printSomeCards(VxStack& stack, uint32_t count, std::optional<VxRectangle> area)
{
    open();
    if (VxCard* current = stack.getCurrentCard()) {
        VxRectangle rect = area.value_or(current->getRect());
        if (!area) {
            // The part of the card that the stack scrolls out of sight is left off.
            const int32_t scroll = stack.getVScroll();
            rect.y = clamp16(rect.y + scroll);
            // A card 400 high scrolled by 50 prints from 50 down with a height of 350. Scrolling
            // past the end gives 0 rather than a wrapped number.
            rect.height = static_cast<uint16_t>(std::max(0, rect.height - scroll));
        }
        printCards(count, *current, rect, false);
    }
    close();
}

void VxPrinter::printCard(VxCard& card, std::optional<VxRectangle> area)
{
    open();
    if (VxStack* stack = card.getStack()) {
        VxRectangle rect = area.value_or(card.getRect());
        // Scrolling trims only the card's own rectangle; an area given by the caller is used as it
        // is.
        if (!area) {
            const int32_t scroll = stack->getVScroll();
            rect.y = clamp16(rect.y + scroll);
            rect.height = static_cast<uint16_t>(std::max(0, rect.height - scroll));
        }
        printCards(1, card, rect, false);
    }
    close();
}

// Goes round layoutCard(), so the layout position stays put and the next card laid out takes no
// account of this one.
void VxPrinter::printCardIntoRect(VxCard& card, const VxRectangle& source, const VxRectangle& destination)
{
    open();
    if (!source.isEmpty())
        printCardArea(card, source, destination);
    close();
}

void VxPrinter::printAnchor(VxStringRef name, int32_t x, int32_t y)
{
    open();
    // Tested after open(), which may have failed. On a page outside the ranges the anchor is
    // dropped, as links and bookmarks are.
    if (isUsable() && isPageToBePrinted() && m_device)
        takeResult(m_device->anchor(VxStringConvertToUTF8(name), x, y));
    close();
}

void VxPrinter::printLink(VxStringRef target, const VxRectangle& area, int32_t type)
{
    open();
    if (isUsable() && isPageToBePrinted() && m_device)
        takeResult(m_device->link(VxStringConvertToUTF8(target), areaOf(area), type));
    close();
}

void VxPrinter::printBookmark(VxStringRef title, int32_t x, int32_t y, uint32_t depth, bool closed)
{
    open();
    if (isUsable() && isPageToBePrinted() && m_device)
        takeResult(m_device->bookmark(VxStringConvertToUTF8(title), x, y, depth, closed));
    close();
}
