// com.norvane.canvas: drawing for widgets and libraries, on the graphics library.

#include "modules/canvas/function_tables.h"
#include "vm/building/module_writer.h"
#include "vm/builtin_module.h"

namespace {

void defineTypes(VxScriptModuleWriter& module)
{
    // The second argument is built from the name, so "Paint" goes with "VxCanvasPaintTypeInfo". A
    // new type fits here only if its symbol follows that pattern.
    for (const std::string name : {"Rectangle", "Point", "Color", "Transform", "Paint", "SolidPaint", "Pattern",
                                   "Gradient", "GradientStop", "Image", "Path", "Effect", "Font"})
        module.foreignType(name, "VxCanvas" + name + "TypeInfo");
    // Kept out of the loop, which would build "VxCanvasCanvasTypeInfo".
    module.foreignType("Canvas", "VxCanvasTypeInfo");
}

// Ties the type definitions and the function tables to the module's id. A function whose table is
// not listed here is not part of this registration.
const VxBuiltinModuleRegistration
    kModule({.id = VxBuiltinModuleId::Canvas,
             .defineTypes = defineTypes,
             .functionTables = {kVxCanvasGeometryFunctions, kVxCanvasTransformFunctions, kVxCanvasImageFunctions,
                                kVxCanvasPaintFunctions, kVxCanvasPathFunctions, kVxCanvasEffectFunctions,
                                kVxCanvasFontFunctions, kVxCanvasStateFunctions, kVxCanvasDrawingFunctions}});

} // namespace
