/*
 * Carries out the script's printing commands: opening and ending jobs, running the printer
 * dialogs, and printing cards, anchors, links and bookmarks. Commands reach the current printer
 * through VxPrintingGetPrinter, which creates the system printer on first use. Opening a job to a
 * named destination makes a custom printer current, and once its job is over the system printer
 * takes its place again. The card commands share helpers that find the stack, check permission and
 * that the stack is open, and then print under the busy cursor.
 */
#include "engine/exec/printing.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/defined_above/print_service.h"
#include "engine/drawing/printing/printer.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/dialogs.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxExecErrors {
// Also raised when there is no stack at all, for example when no card was given and there is no
// default stack.
constexpr VxExecError StackNotOpen{411};
constexpr VxExecError UnknownDestination{709};
} // namespace VxExecErrors

namespace {

// Owns the system printer. Vxprinter and Vxsystemprinter are plain pointers to it, or in the case
// of Vxprinter to customPrinter, and must be changed whenever the owner lets go.
std::unique_ptr<VxPrinter> systemPrinter;
// The printer of a named destination while its job is open.
std::unique_ptr<VxPrinter> customPrinter;

// Frees both printers at the printer stage of shutdown and clears the global pointers with them,
// so that neither is left pointing at a destroyed printer.
const VxShutdownStep dropPrinters{VxShutdownStage::Printer, [] {
                                      customPrinter.reset();
                                      systemPrinter.reset();
                                      Vxprinter = Vxsystemprinter = nullptr;
                                  }};

VxPrinter& printer()
{
    return VxPrintingGetPrinter();
}

// Once a job to a destination is over, the system printer is the current one again.
void dropFinishedCustomPrinter()
{
    if (customPrinter && !customPrinter->isJobOpen()) {
        customPrinter.reset();
        // Must follow the reset, as Vxprinter would otherwise still point at the freed printer.
        // While the job is open neither line runs and the custom printer stays current.
        Vxprinter = Vxsystemprinter;
    }
}

// Printing must be allowed, and the stack must be open.
bool mayPrintFrom(VxExecutionContext& context, const VxStack* stack)
{
    if (!context.ensurePrintingIsAllowed())
        return false;
    // Callers may pass a null stack; it is caught here, so they can use the stack and card freely
    // once this returns true.
    if (stack == nullptr || !stack->isOpen()) {
        context.throwError(VxExecErrors::StackNotOpen);
        return false;
    }
    return true;
}

// Runs a printer call with the busy cursor and an emptied result.
template<typename Call>
void printWith(VxStack* stack, Call&& call)
{
    // Emptied before the call and not after it, so that anything the call puts in the result is
    // kept.
    VxExecutionContext::setTheResultToEmpty();
    VxCursorSetBusy(stack, false);
    call(printer());
    VxCursorClearBusy(stack, false);
}

// The points are taken as top left and bottom right. From (10, 20) to (110, 70) gives a width of
// 100 and a height of 50. If the second point lies left of or above the first, that side becomes
// 0, where the cast to an unsigned type would otherwise wrap to a large number.
VxRectangle rectFromPoints(VxPoint from, VxPoint to)
{
    return {from.x, from.y, static_cast<uint16_t>(std::max(0, to.x - from.x)),
            static_cast<uint16_t>(std::max(0, to.y - from.y))};
}

// Falls back to the current card of the default stack, and gives null when there is no default
// stack.
VxCard* cardOrCurrent(VxCard* card)
{
    if (card)
        return card;
    return Vxdefaultstack ? Vxdefaultstack->getCurrentCard() : nullptr;
}

void printAll(VxExecutionContext& context, VxStack* stack, bool markedOnly, std::optional<VxRectangle> area)
{
    // A missing stack means the default one, which may be null too; mayPrintFrom then raises the
    // error.
    if (stack == nullptr)
        stack = Vxdefaultstack;
    if (!mayPrintFrom(context, stack))
        return;
    printWith(stack, [&](VxPrinter& current) { current.printAllCards(*stack, markedOnly, area); });
}

void printOne(VxExecutionContext& context, VxCard* card, std::optional<VxRectangle> area)
{
    card = cardOrCurrent(card);
    // A missing card leaves the stack null, so mayPrintFrom stops the command before the card is
    // dereferenced in the call below.
    VxStack* stack = card ? card->getStack() : nullptr;
    if (!mayPrintFrom(context, stack))
        return;
    printWith(stack, [&](VxPrinter& current) { current.printCard(*card, area); });
}

void printSome(VxExecutionContext& context, int32_t count, std::optional<VxRectangle> area)
{
    VxStack* stack = Vxdefaultstack;
    if (!mayPrintFrom(context, stack))
        return;
    // A count of 0 or less is no error: nothing is printed and the result is emptied. The test
    // also keeps a negative count from turning into a huge one in the unsigned cast below.
    if (count < 1)
        return VxExecutionContext::setTheResultToEmpty();
    printWith(stack, [&](VxPrinter& current) { current.printSomeCards(*stack, static_cast<uint32_t>(count), area); });
}

void printInto(VxExecutionContext& context, VxCard* card, std::optional<VxRectangle> source, VxRectangle destination)
{
    card = cardOrCurrent(card);
    VxStack* stack = card ? card->getStack() : nullptr;
    if (!mayPrintFrom(context, stack))
        return;
    printWith(stack, [&](VxPrinter& current) {
        // Without a source area the whole rectangle of the card is used.
        current.printCardIntoRect(*card, source.value_or(card->getRect()), destination);
    });
}

} // namespace

void VxPrintingStartUp()
{
    // Makes repeated calls harmless: a second printer would free the first while the global
    // pointers still refer to it.
    if (systemPrinter)
        return;
    // The screen device makes the printer if there is one; without a screen the printer is created
    // directly.
    systemPrinter = Vxscreen ? Vxscreen->createPrinter() : VxPrinterCreateSystem();
    Vxprinter = Vxsystemprinter = systemPrinter.get();
}

VxPrinter& VxPrintingGetPrinter()
{
    // Creates the system printer on demand, so commands need no start-up call before them. The
    // reference should not be kept across a command that can end a custom job, since that frees
    // the printer.
    if (Vxprinter == nullptr)
        VxPrintingStartUp();
    return *Vxprinter;
}

// Job control

void VxPrintingExecOpenPrinting(VxExecutionContext& context)
{
    if (context.ensurePrintingIsAllowed())
        printer().open();
}

void VxPrintingExecOpenPrintingWithDialog(VxExecutionContext& context, bool asSheet)
{
    const std::string reply = printer().doPrinterSetupDialog(asSheet);
    // An empty reply means that the dialog was accepted; any text counts as a cancel, and then no
    // job is opened.
    if (!reply.empty()) {
        VxExecutionContext::setTheResultToCString("Cancel");
        return;
    }
    VxExecutionContext::setTheResultToEmpty();
    if (context.ensurePrintingIsAllowed())
        printer().open();
}

void VxPrintingExecOpenPrintingToDestination(VxExecutionContext& context, VxStringRef destination, VxStringRef path,
                                             VxArrayRef optionsOrNull)
{
    // Printing must be allowed before the current printer is touched.
    if (!context.ensurePrintingIsAllowed())
        return;
    // A second job to a destination first ends the one that is open.
    if (customPrinter) {
        // Closing is repeated until no job is open, because dropFinishedCustomPrinter keeps a
        // printer whose job is still running.
        while (customPrinter->isJobOpen())
            customPrinter->close();
        dropFinishedCustomPrinter();
    }
    // Starts as a present but empty list, which is what a missing options array passes on. That
    // differs from the absent list left by a value of the wrong type.
    VxPrinterOptions options{std::in_place};
    uint32_t cursor = 0;
    VxNameRef key;
    VxValueRef value;
    while (optionsOrNull && VxArrayIterate(optionsOrNull, cursor, key, value)) {
        // Strings and names are accepted as option values. Any other type discards the whole list,
        // including the options gathered so far, and ends the loop.
        const VxValueTypeCode type = VxValueGetTypeCode(value);
        if (type == VxValueTypeCode::String)
            options->emplace_back(VxStringConvertToUTF8(VxNameGetString(key)),
                                  VxStringConvertToUTF8(reinterpret_cast<VxStringRef>(value)));
        else if (type == VxValueTypeCode::Name)
            options->emplace_back(VxStringConvertToUTF8(VxNameGetString(key)),
                                  VxStringConvertToUTF8(VxNameGetString(reinterpret_cast<VxNameRef>(value))));
        else
            options.reset();
        if (!options)
            break;
    }
    std::unique_ptr<VxPrinter> created =
        VxPrinterCreateCustom(destination, VxStringConvertToUTF8(path), std::move(options));
    // Checked before the current printer is switched. After a failure the system printer stays
    // current, as an earlier custom one has been dropped above.
    if (!created) {
        context.throwError(VxExecErrors::UnknownDestination);
        return;
    }
    customPrinter = std::move(created);
    // The custom printer is made current before its job opens, so the commands that follow go to
    // the destination until the job is over.
    Vxprinter = customPrinter.get();
    Vxprinter->open();
}

void VxPrintingExecClosePrinting(VxExecutionContext&)
{
    printer().close();
    // Has an effect only if the close left no job open on the custom printer.
    dropFinishedCustomPrinter();
}

void VxPrintingExecCancelPrinting(VxExecutionContext&)
{
    // A cancelled job to a destination keeps its printer until the script closes it, so that what the script prints
    // in between is dropped and told as cancelled instead of going to the system printer.
    printer().cancel();
    dropFinishedCustomPrinter();
}

void VxPrintingExecResetPrinting(VxExecutionContext&)
{
    // The reset goes to the current printer, which can be the custom one; it is dropped afterwards
    // only if no job is open on it.
    printer().reset();
    dropFinishedCustomPrinter();
}

// Dialogs

namespace {

// A dialog stack of the application, unless the platform's dialogs are there and wanted.
void answerDialog(VxExecutionContext& context, bool asSheet, VxNameRef stackName, const char* typeName,
                  std::string (VxPrinter::*platformDialog)(bool))
{
    if (!context.ensurePrintingIsAllowed())
        return;
    VxOwnedString reply;
    // The platform dialog needs all three: the setting that selects it, a screen, and a screen
    // that offers print dialogs. If one is missing, the application's own dialog stack is run.
    if (!Vxsystemprintselector || !Vxscreen || !Vxscreen->hasFeature(VxScreenFeature::PrintDialogs)) {
        reply = VxDialogRunAnswerStack(context, stackName, typeName, asSheet, {});
        // An error in the dialog stack leaves "it" and the result as they were.
        if (context.hasError())
            return;
        // With no dialog stack nobody answered, which is no acceptance: the user saw nothing to accept.
        if (!reply)
            reply = VxStringFromUTF8("cancel");
    } else {
        reply = VxStringFromUTF8((printer().*platformDialog)(asSheet));
    }
    // Either dialog reports acceptance by an empty reply. A reply of "cancel" is put into "it" and
    // sets the result to "Cancel"; an empty one leaves both empty.
    const bool cancelled = !VxStringIsEmpty(reply);
    context.setItToValue(reply ? static_cast<VxValueRef>(reply.get()) : kVxEmptyString);
    if (cancelled)
        VxExecutionContext::setTheResultToCString("Cancel");
    else
        VxExecutionContext::setTheResultToEmpty();
}

} // namespace

void VxPrintingExecAnswerPrinter(VxExecutionContext& context, bool asSheet)
{
    // The last argument is the platform counterpart of the named dialog stack, so the two must ask
    // for the same settings.
    answerDialog(context, asSheet, VxNAME("Print Dialog"), "printer", &VxPrinter::doPrinterSetupDialog);
}

void VxPrintingExecAnswerPageSetup(VxExecutionContext& context, bool asSheet)
{
    answerDialog(context, asSheet, VxNAME("Page Setup Dialog"), "pagesetup", &VxPrinter::doPageSetupDialog);
}

// Printing

void VxPrintingExecPrintBreak(VxExecutionContext& context)
{
    // A break also needs the default stack to be open, although it prints no card.
    if (mayPrintFrom(context, Vxdefaultstack))
        printWith(Vxdefaultstack, [](VxPrinter& current) { current.printBreak(); });
}

void VxPrintingExecPrintAllCards(VxExecutionContext& context, VxStack* stack, bool markedOnly)
{
    printAll(context, stack, markedOnly, std::nullopt);
}

void VxPrintingExecPrintRectOfAllCards(VxExecutionContext& context, VxStack* stack, bool markedOnly, VxPoint from,
                                       VxPoint to)
{
    printAll(context, stack, markedOnly, rectFromPoints(from, to));
}

void VxPrintingExecPrintCard(VxExecutionContext& context, VxCard* card)
{
    printOne(context, card, std::nullopt);
}

void VxPrintingExecPrintRectOfCard(VxExecutionContext& context, VxCard* card, VxPoint from, VxPoint to)
{
    printOne(context, card, rectFromPoints(from, to));
}

void VxPrintingExecPrintSomeCards(VxExecutionContext& context, int32_t count)
{
    printSome(context, count, std::nullopt);
}

void VxPrintingExecPrintRectOfSomeCards(VxExecutionContext& context, int32_t count, VxPoint from, VxPoint to)
{
    printSome(context, count, rectFromPoints(from, to));
}

void VxPrintingExecPrintCardIntoRect(VxExecutionContext& context, VxCard* card, VxRectangle destination)
{
    printInto(context, card, std::nullopt, destination);
}

void VxPrintingExecPrintRectOfCardIntoRect(VxExecutionContext& context, VxCard* card, VxPoint from, VxPoint to,
                                           VxRectangle destination)
{
    printInto(context, card, rectFromPoints(from, to), destination);
}

void VxPrintingExecPrintAnchor(VxExecutionContext& context, VxStringRef name, VxPoint location)
{
    // Anchors, links and bookmarks belong to no stack, so permission alone is checked and the busy
    // cursor is not used.
    if (!context.ensurePrintingIsAllowed())
        return;
    VxExecutionContext::setTheResultToEmpty();
    printer().printAnchor(name, location.x, location.y);
}

void VxPrintingExecPrintLink(VxExecutionContext& context, int32_t type, VxStringRef target, VxRectangle area)
{
    if (!context.ensurePrintingIsAllowed())
        return;
    VxExecutionContext::setTheResultToEmpty();
    printer().printLink(target, area, type);
}

void VxPrintingExecPrintNativeBookmark(VxExecutionContext& context, VxStringRef title, uint32_t level, VxPoint location,
                                       bool closed)
{
    if (!context.ensurePrintingIsAllowed())
        return;
    VxExecutionContext::setTheResultToEmpty();
    printer().printBookmark(title, location.x, location.y, level, closed);
}

void VxPrintingExecPrintUnicodeBookmark(VxExecutionContext& context, VxDataRef title, uint32_t level, VxPoint location,
                                        bool closed)
{
    VxOwnedString text;
    // The title is decoded first, and a failure sets the error and prints nothing. The permission
    // check and the emptying of the result are left to the native command called below.
    if (!VxInterfaceDecodeUnicode(context, title, text)) {
        context.setError();
        return;
    }
    VxPrintingExecPrintNativeBookmark(context, text, level, location, closed);
}
