// The drawing target: a bitmap with a stack of states, a stack of transparency layers and a pending path. No operation
// reports an error. One that fails makes the context invalid for good, and a null or invalid context ignores everything
// but the getters, so a caller draws a whole frame and tests VxGContextIsValid once. Text is in text.h and layer
// effects are in effects.h.

#pragma once

#include <span>

#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "graphics/image.h"
#include "graphics/paint.h"

// Creation

// On new pixels, all zero, in rows of width x 4 bytes.
[[nodiscard]] bool VxGContextCreate(uint32_t width, uint32_t height, bool hasAlpha, VxGOwnedContext& context);
// On pixels that the caller keeps alive. Unpremultiplied ones are copied, so drawing never reaches them.
[[nodiscard]] bool VxGContextCreateWithRaster(const VxGRaster& raster, VxGOwnedContext& context);
[[nodiscard]] bool VxGContextCreateWithPixels(uint32_t width, uint32_t height, uint32_t stride, void* pixels,
                                              bool hasAlpha, VxGOwnedContext& context);
bool VxGContextIsValid(VxGContextRef context);

// Of the bitmap that the context was made on, also while layers are open.
void* VxGContextGetPixelPtr(VxGContextRef context);
uint32_t VxGContextGetWidth(VxGContextRef context);
uint32_t VxGContextGetHeight(VxGContextRef context);
// An image that shares the top layer's pixels, so that later drawing shows in it. Taking it ends a drawing: the blurs
// of the shadows and glows drawn after it have the context's whole budget again.
[[nodiscard]] bool VxGContextCopyImage(VxGContextRef context, VxGOwnedImage& image);

// State and layers

void VxGContextSave(VxGContextRef context);
void VxGContextRestore(VxGContextRef context);
// Reaches layers, when they end, and colour images. It does not reach fills, strokes or text.
void VxGContextSetOpacity(VxGContextRef context, float opacity);
void VxGContextSetBlendMode(VxGContextRef context, VxGBlendMode mode);
void VxGContextSetFlatness(VxGContextRef context, float flatness);
void VxGContextSetShouldAntialias(VxGContextRef context, bool antialias);

// What is drawn between these two is composited as one, with the opacity and blend mode that held at the beginning.
// Unless forced, no layer is made where it could make no difference to source-over drawing.
void VxGContextBegin(VxGContextRef context, bool force);
void VxGContextEnd(VxGContextRef context);

// Transform and clip. Inside a layer, device space is the layer's own pixel grid.

void VxGContextConcatCTM(VxGContextRef context, const VxGAffineTransform& transform);
void VxGContextTranslateCTM(VxGContextRef context, float tx, float ty);
void VxGContextScaleCTM(VxGContextRef context, float sx, float sy);
void VxGContextResetCTM(VxGContextRef context);
VxGAffineTransform VxGContextGetDeviceTransform(VxGContextRef context);

void VxGContextSetClipToRect(VxGContextRef context, const VxGRectangle& rectangle);
void VxGContextClipToRect(VxGContextRef context, const VxGRectangle& rectangle);
void VxGContextClipToRegion(VxGContextRef context, VxGRegionRef region);
VxGRectangle VxGContextGetClipBounds(VxGContextRef context);
VxGRectangle VxGContextGetDeviceClipBounds(VxGContextRef context);

// Paints. A colour, paint style, pattern or gradient drops the earlier pattern or gradient. The colour always stays:
// its alpha scales a pattern, but not a gradient.

// Stops are used in the order given. The transform maps the gradient's unit square into user space.
void VxGContextSetFillGradient(VxGContextRef context, VxGGradientFunction function, std::span<const float> offsets,
                               std::span<const VxGColor> colors, bool mirror, bool wrap, uint32_t repeats,
                               const VxGAffineTransform& transform, VxGImageFilter filter);
void VxGContextSetFillPattern(VxGContextRef context, VxGImageRef image, const VxGAffineTransform& transform,
                              VxGImageFilter filter);
void VxGContextSetFillRGBAColor(VxGContextRef context, float red, float green, float blue, float alpha);
void VxGContextSetFillColor(VxGContextRef context, VxGColor color);
void VxGContextSetFillPaintStyle(VxGContextRef context, VxGPaintStyle style);
void VxGContextSetFillRule(VxGContextRef context, VxGFillRule rule);

void VxGContextSetStrokeGradient(VxGContextRef context, VxGGradientFunction function, std::span<const float> offsets,
                                 std::span<const VxGColor> colors, bool mirror, bool wrap, uint32_t repeats,
                                 const VxGAffineTransform& transform, VxGImageFilter filter);
void VxGContextSetStrokePattern(VxGContextRef context, VxGImageRef image, const VxGAffineTransform& transform,
                                VxGImageFilter filter);
void VxGContextSetStrokeRGBAColor(VxGContextRef context, float red, float green, float blue, float alpha);
void VxGContextSetStrokeColor(VxGContextRef context, VxGColor color);
void VxGContextSetStrokePaintStyle(VxGContextRef context, VxGPaintStyle style);
// Width 0 is a hairline: one device pixel wide at any scale.
void VxGContextSetStrokeWidth(VxGContextRef context, float width);
void VxGContextSetStrokeMiterLimit(VxGContextRef context, float limit);
void VxGContextSetStrokeJoinStyle(VxGContextRef context, VxGJoinStyle style);
void VxGContextSetStrokeCapStyle(VxGContextRef context, VxGCapStyle style);
// No lengths, a negative or non-finite length, a sum of 0 or a phase that is not finite strokes solid. A negative
// phase counts back from the end of the pattern.
void VxGContextSetStrokeDashes(VxGContextRef context, float phase, std::span<const float> lengths);

// The pending path. Adding to it begins one where none is pending; beginning a second one is a failure.

void VxGContextBeginPath(VxGContextRef context);
void VxGContextMoveTo(VxGContextRef context, VxGPoint point);
void VxGContextLineTo(VxGContextRef context, VxGPoint end);
void VxGContextQuadraticTo(VxGContextRef context, VxGPoint control, VxGPoint end);
void VxGContextCubicTo(VxGContextRef context, VxGPoint firstControl, VxGPoint secondControl, VxGPoint end);
void VxGContextCloseSubpath(VxGContextRef context);
void VxGContextAddRectangle(VxGContextRef context, const VxGRectangle& rectangle);
void VxGContextAddRoundedRectangle(VxGContextRef context, const VxGRectangle& rectangle, VxGSize cornerRadii);
void VxGContextAddArc(VxGContextRef context, VxGPoint center, VxGSize radii, float rotation, float startAngle,
                      float endAngle);
void VxGContextAddLine(VxGContextRef context, VxGPoint from, VxGPoint to);
void VxGContextAddPolygon(VxGContextRef context, std::span<const VxGPoint> points);
void VxGContextAddPolyline(VxGContextRef context, std::span<const VxGPoint> points);
void VxGContextAddDot(VxGContextRef context, VxGPoint point);
void VxGContextAddPath(VxGContextRef context, VxGPathRef path);

// Painting

// Both use up the pending path.
void VxGContextFill(VxGContextRef context);
void VxGContextStroke(VxGContextRef context);

// An alpha image is a mask through which the fill paint is drawn.
void VxGContextDrawImage(VxGContextRef context, VxGImageRef image, const VxGRectangle& destination,
                         VxGImageFilter filter);
void VxGContextDrawRectOfImage(VxGContextRef context, VxGImageRef image, const VxGRectangle& source,
                               const VxGRectangle& destination, VxGImageFilter filter);
void VxGContextDrawPixels(VxGContextRef context, const VxGRaster& raster, const VxGRectangle& destination,
                          VxGImageFilter filter);
