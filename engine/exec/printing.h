// The commands and properties of printing. They all work on the current printer, Vxprinter: the system printer, or
// the printer of a named destination while a job goes there.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <cstdint>

class VxCard;
class VxExecutionContext;
class VxPrinter;
class VxStack;

// Job control

void VxPrintingExecOpenPrinting(VxExecutionContext& context);
void VxPrintingExecOpenPrintingWithDialog(VxExecutionContext& context, bool asSheet);
void VxPrintingExecOpenPrintingToDestination(VxExecutionContext& context, VxStringRef destination, VxStringRef path,
                                             VxArrayRef optionsOrNull);
void VxPrintingExecClosePrinting(VxExecutionContext& context);
void VxPrintingExecCancelPrinting(VxExecutionContext& context);
void VxPrintingExecResetPrinting(VxExecutionContext& context);

// The printer and page-setup dialogs: "it" gets the reply, and the result "Cancel" when there is one.
void VxPrintingExecAnswerPrinter(VxExecutionContext& context, bool asSheet);
void VxPrintingExecAnswerPageSetup(VxExecutionContext& context, bool asSheet);

// Printing. A null stack or card is the default stack or its current card.

void VxPrintingExecPrintBreak(VxExecutionContext& context);
void VxPrintingExecPrintAllCards(VxExecutionContext& context, VxStack* stack, bool markedOnly);
void VxPrintingExecPrintRectOfAllCards(VxExecutionContext& context, VxStack* stack, bool markedOnly, VxPoint from,
                                       VxPoint to);
void VxPrintingExecPrintCard(VxExecutionContext& context, VxCard* card);
void VxPrintingExecPrintRectOfCard(VxExecutionContext& context, VxCard* card, VxPoint from, VxPoint to);
void VxPrintingExecPrintSomeCards(VxExecutionContext& context, int32_t count);
void VxPrintingExecPrintRectOfSomeCards(VxExecutionContext& context, int32_t count, VxPoint from, VxPoint to);
void VxPrintingExecPrintCardIntoRect(VxExecutionContext& context, VxCard* card, VxRectangle destination);
void VxPrintingExecPrintRectOfCardIntoRect(VxExecutionContext& context, VxCard* card, VxPoint from, VxPoint to,
                                           VxRectangle destination);
void VxPrintingExecPrintAnchor(VxExecutionContext& context, VxStringRef name, VxPoint location);
// Link type 0 unspecified, 1 an anchor, 2 a URL.
void VxPrintingExecPrintLink(VxExecutionContext& context, int32_t type, VxStringRef target, VxRectangle area);
void VxPrintingExecPrintNativeBookmark(VxExecutionContext& context, VxStringRef title, uint32_t level, VxPoint location,
                                       bool closed);
// The title as UTF-16 in the machine's byte order.
void VxPrintingExecPrintUnicodeBookmark(VxExecutionContext& context, VxDataRef title, uint32_t level, VxPoint location,
                                        bool closed);

// The system printer, made once the screen device is there, and dropped at shut-down.
void VxPrintingStartUp();
// The printer that the printing properties read and set.
VxPrinter& VxPrintingGetPrinter();

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxPrintingExecAnswerPageSetup, "Printing.AnswerPageSetup");
VX_EXEC_METHOD(VxPrintingExecAnswerPrinter, "Printing.AnswerPrinter");
VX_EXEC_METHOD(VxPrintingExecCancelPrinting, "Printing.CancelPrinting");
VX_EXEC_METHOD(VxPrintingExecClosePrinting, "Printing.ClosePrinting");
VX_EXEC_METHOD(VxPrintingExecOpenPrinting, "Printing.OpenPrinting");
VX_EXEC_METHOD(VxPrintingExecOpenPrintingToDestination, "Printing.OpenPrintingToDestination");
VX_EXEC_METHOD(VxPrintingExecOpenPrintingWithDialog, "Printing.OpenPrintingWithDialog");
VX_EXEC_METHOD(VxPrintingExecPrintAllCards, "Printing.PrintAllCards");
VX_EXEC_METHOD(VxPrintingExecPrintAnchor, "Printing.PrintAnchor");
VX_EXEC_METHOD(VxPrintingExecPrintBreak, "Printing.PrintBreak");
VX_EXEC_METHOD(VxPrintingExecPrintCard, "Printing.PrintCard");
VX_EXEC_METHOD(VxPrintingExecPrintCardIntoRect, "Printing.PrintCardIntoRect");
VX_EXEC_METHOD(VxPrintingExecPrintLink, "Printing.PrintLink");
VX_EXEC_METHOD(VxPrintingExecPrintNativeBookmark, "Printing.PrintNativeBookmark");
VX_EXEC_METHOD(VxPrintingExecPrintRectOfAllCards, "Printing.PrintRectOfAllCards");
VX_EXEC_METHOD(VxPrintingExecPrintRectOfCard, "Printing.PrintRectOfCard");
VX_EXEC_METHOD(VxPrintingExecPrintRectOfCardIntoRect, "Printing.PrintRectOfCardIntoRect");
VX_EXEC_METHOD(VxPrintingExecPrintRectOfSomeCards, "Printing.PrintRectOfSomeCards");
VX_EXEC_METHOD(VxPrintingExecPrintSomeCards, "Printing.PrintSomeCards");
VX_EXEC_METHOD(VxPrintingExecPrintUnicodeBookmark, "Printing.PrintUnicodeBookmark");
VX_EXEC_METHOD(VxPrintingExecResetPrinting, "Printing.ResetPrinting");
