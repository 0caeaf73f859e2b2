// The commands and properties of printing.

#pragma once

class VxExecutionContext;

// TODO(#14): there is no print job to cancel until there is a printer.
inline void VxPrintingExecCancelPrinting(VxExecutionContext&) {}
// TODO(#14): nor are there settings to put back.
inline void VxPrintingExecResetPrinting(VxExecutionContext&) {}
