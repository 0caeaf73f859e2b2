// The commands and properties of printing.

#pragma once

#include "foundation/value.h"

#include "engine/exec/context.h"

// TODO(#14): there is no print job to cancel until there is a printer.
inline void VxPrintingExecCancelPrinting(VxExecutionContext&) {}
// TODO(#14): nor are there settings to put back.
inline void VxPrintingExecResetPrinting(VxExecutionContext&) {}

// TODO(#14): nor one to open or close.
inline void VxPrintingExecOpenPrinting(VxExecutionContext&) {}
inline void VxPrintingExecOpenPrintingWithDialog(VxExecutionContext&, bool /*asSheet*/) {}
inline void VxPrintingExecOpenPrintingToDestination(VxExecutionContext&, VxStringRef /*destination*/,
                                                    VxStringRef /*path*/, VxArrayRef /*optionsOrNull*/)
{}
inline void VxPrintingExecClosePrinting(VxExecutionContext&) {}

// TODO(#14): the printer and page setup dialogs; until there are printers they cannot be shown.
inline void VxPrintingExecAnswerPrinter(VxExecutionContext& context, bool /*asSheet*/)
{
    context.setError();
}
inline void VxPrintingExecAnswerPageSetup(VxExecutionContext& context, bool /*asSheet*/)
{
    context.setError();
}
