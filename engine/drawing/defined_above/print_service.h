// The system printer, which the platform's print service makes (platform/print_service.cpp): the printers that the
// print service offers, and files.

#pragma once

#include "engine/drawing/printing/printer.h"

#include <memory>

std::unique_ptr<VxPrinter> VxPrinterCreateSystem();
