// The current tool and the settings of the paint tools. Each setting is the global property of the same name.

#pragma once

#include "engine/core/owned_state.h"
#include "engine/core/settings/named_color.h"
#include "engine/core/tool_id.h"

#include <cstdint>
#include <vector>

enum class VxPaintCompression : uint8_t { Gif = 4, Jpeg = 5, Rle = 6, Png = 7 };

// One object holds them all; the engine's names of the single settings are references into it.
struct VxPaintSettings {
    VxTool tool = VxTool::Browse;
    VxTool oldTool = VxTool::Browse;

    // Image ids.
    uint32_t brush = 108;
    uint32_t spray = 134;
    uint32_t eraser = 102;
    uint32_t penPattern = 136;
    uint32_t brushPattern = 136;

    VxNamedColor penColor{kVxBlack};
    VxNamedColor brushColor{kVxWhite};

    bool grid = true;
    uint16_t gridSize = 4;
    uint16_t lineSize = 0;
    uint16_t roundRadius = 15;
    uint16_t startAngle = 0;
    uint16_t arcAngle = 360;
    uint16_t polySides = 4;
    uint16_t slices = 16;
    uint16_t multiSpace = 1;
    uint16_t magnification = 8; // Of the magnifier. Scripts can only reset it.
    bool centered = false;
    bool filled = false;
    bool multiple = false;
    bool roundEnds = false;
    std::vector<uint8_t> dashes;

    VxPaintCompression paintCompression = VxPaintCompression::Rle;
    uint16_t jpegQuality = 100;
};

extern VxPaintSettings Vxpaint; // Defined in the file of this stem, which alone registers its destructor.
VX_OWNS_STATE(VxPaintSettings, Vxpaint)

inline constexpr VxTool& Vxtool = Vxpaint.tool;
inline constexpr VxTool& Vxoldtool = Vxpaint.oldTool;
inline constexpr uint32_t& Vxbrush = Vxpaint.brush;
inline constexpr uint32_t& Vxspray = Vxpaint.spray;
inline constexpr uint32_t& Vxeraser = Vxpaint.eraser;
inline constexpr uint32_t& Vxpenpattern = Vxpaint.penPattern;
inline constexpr uint32_t& Vxbrushpattern = Vxpaint.brushPattern;
inline constexpr VxNamedColor& Vxpencolor = Vxpaint.penColor;
inline constexpr VxNamedColor& Vxbrushcolor = Vxpaint.brushColor;
inline constexpr bool& Vxgrid = Vxpaint.grid;
inline constexpr uint16_t& Vxgridsize = Vxpaint.gridSize;
inline constexpr uint16_t& Vxlinesize = Vxpaint.lineSize;
inline constexpr uint16_t& Vxroundradius = Vxpaint.roundRadius;
inline constexpr uint16_t& Vxstartangle = Vxpaint.startAngle;
inline constexpr uint16_t& Vxarcangle = Vxpaint.arcAngle;
inline constexpr uint16_t& Vxpolysides = Vxpaint.polySides;
inline constexpr uint16_t& Vxslices = Vxpaint.slices;
inline constexpr uint16_t& Vxmultispace = Vxpaint.multiSpace;
inline constexpr uint16_t& Vxmagnification = Vxpaint.magnification;
inline constexpr bool& Vxcentered = Vxpaint.centered;
inline constexpr bool& Vxfilled = Vxpaint.filled;
inline constexpr bool& Vxmultiple = Vxpaint.multiple;
inline constexpr bool& Vxroundends = Vxpaint.roundEnds;
inline constexpr std::vector<uint8_t>& Vxdashes = Vxpaint.dashes;
inline constexpr VxPaintCompression& Vxpaintcompression = Vxpaint.paintCompression;
inline constexpr uint16_t& Vxjpegquality = Vxpaint.jpegQuality;
