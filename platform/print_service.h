// The system's print service: its printers, for the system printer and for scripts that list them.

#pragma once

#include "engine/drawing/printing/printer.h"

#include <string>
#include <vector>

std::vector<std::string> VxPrintServiceListPrinters();
