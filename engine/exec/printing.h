// The commands and properties of printing. They all work on the current printer, Vxprinter: the system printer, or
// the printer of a named destination while a job goes there.

#pragma once

#include "engine/kernel/util/geometry.h"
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecAnswerPageSetup>{
    "Printing.AnswerPageSetup", VxExecArityOf(&VxPrintingExecAnswerPageSetup)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecAnswerPrinter>{
    "Printing.AnswerPrinter", VxExecArityOf(&VxPrintingExecAnswerPrinter)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecCancelPrinting>{
    "Printing.CancelPrinting", VxExecArityOf(&VxPrintingExecCancelPrinting)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecClosePrinting>{
    "Printing.ClosePrinting", VxExecArityOf(&VxPrintingExecClosePrinting)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecOpenPrinting>{"Printing.OpenPrinting",
                                                                            VxExecArityOf(&VxPrintingExecOpenPrinting)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecOpenPrintingToDestination>{
    "Printing.OpenPrintingToDestination", VxExecArityOf(&VxPrintingExecOpenPrintingToDestination)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecOpenPrintingWithDialog>{
    "Printing.OpenPrintingWithDialog", VxExecArityOf(&VxPrintingExecOpenPrintingWithDialog)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintAllCards>{
    "Printing.PrintAllCards", VxExecArityOf(&VxPrintingExecPrintAllCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintAnchor>{"Printing.PrintAnchor",
                                                                           VxExecArityOf(&VxPrintingExecPrintAnchor)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintBreak>{"Printing.PrintBreak",
                                                                          VxExecArityOf(&VxPrintingExecPrintBreak)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintCard>{"Printing.PrintCard",
                                                                         VxExecArityOf(&VxPrintingExecPrintCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintCardIntoRect>{
    "Printing.PrintCardIntoRect", VxExecArityOf(&VxPrintingExecPrintCardIntoRect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintLink>{"Printing.PrintLink",
                                                                         VxExecArityOf(&VxPrintingExecPrintLink)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintNativeBookmark>{
    "Printing.PrintNativeBookmark", VxExecArityOf(&VxPrintingExecPrintNativeBookmark)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintRectOfAllCards>{
    "Printing.PrintRectOfAllCards", VxExecArityOf(&VxPrintingExecPrintRectOfAllCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintRectOfCard>{
    "Printing.PrintRectOfCard", VxExecArityOf(&VxPrintingExecPrintRectOfCard)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintRectOfCardIntoRect>{
    "Printing.PrintRectOfCardIntoRect", VxExecArityOf(&VxPrintingExecPrintRectOfCardIntoRect)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintRectOfSomeCards>{
    "Printing.PrintRectOfSomeCards", VxExecArityOf(&VxPrintingExecPrintRectOfSomeCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintSomeCards>{
    "Printing.PrintSomeCards", VxExecArityOf(&VxPrintingExecPrintSomeCards)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecPrintUnicodeBookmark>{
    "Printing.PrintUnicodeBookmark", VxExecArityOf(&VxPrintingExecPrintUnicodeBookmark)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxPrintingExecResetPrinting>{
    "Printing.ResetPrinting", VxExecArityOf(&VxPrintingExecResetPrinting)};
