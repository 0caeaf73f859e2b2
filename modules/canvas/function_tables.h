// The foreign handlers of com.norvane.canvas. Each table is in the file of its functions.

#pragma once

#include "vm/builtin_function.h"

// A const at namespace scope is private to its file unless first declared extern. The files that
// define these spans must therefore include this header, or their tables could not be linked.
// Order of initialisation does not matter for tables defined constinit.
extern const std::span<const VxBuiltinFunction> kVxCanvasGeometryFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasTransformFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasImageFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasPaintFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasPathFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasEffectFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasFontFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasStateFunctions;
extern const std::span<const VxBuiltinFunction> kVxCanvasDrawingFunctions;
