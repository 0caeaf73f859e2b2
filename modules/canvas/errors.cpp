/*
 * Turns a VxCanvasError into a thrown script error. The table gives each error its name and
 * message, and VxCanvasThrow creates the matching error type on first use, keeps it, and throws it
 * with the caller's details.
 */
#include "modules/canvas/errors.h"

#include "foundation/foundation.h"

namespace {

// Names and messages, in the order of VxCanvasError.
constexpr std::pair<const char*, const char*> kErrorTypes[] = {
    {"com.norvane.canvas.RectangleListFormatError", "Rectangle parameter must be a list of 4 numbers."},
    {"com.norvane.canvas.PointListFormatError", "Point parameter must be a list of 2 numbers."},
    {"com.norvane.canvas.ColorListFormatError", "Color parameter must be a list of 3 or 4 numbers between 0 and 1."},
    {"com.norvane.canvas.ScaleListFormatError", "Scale parameter must be a list of 1 or 2 numbers."},
    {"com.norvane.canvas.TranslationListFormatError", "Translation parameter must be a list of 2 numbers."},
    {"com.norvane.canvas.SkewListFormatError", "Skew parameter must be a list of 2 numbers."},
    {"com.norvane.canvas.RadiiListFormatError", "Radii parameter must be a list of 2 numbers."},
    {"com.norvane.canvas.ImageSizeListFormatError",
     "image size parameter must be a list of 2 integers greater than 0."},
    {"com.norvane.canvas.TransformMatrixListFormatError", "transform matrix parameter must be a list of 6 numbers."},
    {"com.norvane.canvas.TransformDecomposeError", "Unable to decompose transform matrix."},
    {"com.norvane.canvas.ImageRepReferencedError", "Unable to create image from reference."},
    {"com.norvane.canvas.ImageRepDataError", "Unable to create image from data."},
    {"com.norvane.canvas.ImageRepPixelsError", "Unable to create image with pixels."},
    {"com.norvane.canvas.ImageRepGetGeometryError", "Unable to get image geometry."},
    {"com.norvane.canvas.ImageRepLockError", "Unable to lock image pixels."},
    {"com.norvane.canvas.GradientInvalidRampError", "Gradient ramps must have at least one stop."},
    {"com.norvane.canvas.GradientStopRangeError", "Gradient stop offset must be between 0 and 1."},
    {"com.norvane.canvas.GradientStopOrderError", "Gradient stops must be provided in order of increasing offset."},
    {"com.norvane.canvas.GradientTypeError", "Unrecognised gradient type."},
    {"com.norvane.canvas.EffectInvalidPropertyError", "Unrecognised effect property \"%{property}\"."},
    {"com.norvane.canvas.EffectPropertyNotAvailableError",
     "Property \"%{property}\" not valid for effect type %{type}"},
    {"com.norvane.canvas.EffectPropertyInvalidValueError",
     "Invalid value for effect property \"%{property}\" - %{value}"},
    {"com.norvane.canvas.PathPointListFormatError", "Invalid value in list of points."},
    {"com.norvane.canvas.SVGPathParseError", "Unable to parse path data: \"%{reason}\" at position %{position}"},
};

} // namespace

// The error value is used as an index without a check, so an enumerator with no row in the table
// would read past its end. The details fill the %{...} places in a message, and their keys must be
// spelled as they are there: EffectPropertyNotAvailable needs property and type.
bool VxCanvasThrow(VxCanvasError error, VxErrorDetails details)
{
    // Static storage starts as null, which marks a type not yet created. The size comes from the
    // table, so a new row gets its slot by itself.
    static VxTypeInfoRef types[std::size(kErrorTypes)];
    // A reference, so that the creation below fills the slot and later throws of the same error
    // find it there.
    VxTypeInfoRef& type = types[static_cast<size_t>(error)];
    const auto [name, message] = kErrorTypes[static_cast<size_t>(error)];
    // A cached type skips creation. If creation fails, the && stops before the throw and the
    // result is still false.
    return (type != nullptr || VxNamedErrorTypeInfoCreate(VxNameInternLiteral(name), VxNAME("canvas"),
                                                          VxStringInternLiteral(message), type)) &&
           VxErrorCreateAndThrow(type, details);
}
