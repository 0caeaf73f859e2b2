// The current tool and the settings of the paint tools. Each setting is the global property of the same name.

#pragma once

#include "engine/core/settings/named_color.h"
#include "engine/core/tool_id.h"

#include <cstdint>
#include <vector>

enum class VxPaintCompression : uint8_t { Gif = 4, Jpeg = 5, Rle = 6, Png = 7 };

inline VxTool Vxtool = VxTool::Browse;
inline VxTool Vxoldtool = VxTool::Browse;

// Image ids.
inline uint32_t Vxbrush = 108;
inline uint32_t Vxspray = 134;
inline uint32_t Vxeraser = 102;
inline uint32_t Vxpenpattern = 136;
inline uint32_t Vxbrushpattern = 136;

inline VxNamedColor Vxpencolor{kVxBlack};
inline VxNamedColor Vxbrushcolor{kVxWhite};

inline bool Vxgrid = true;
inline uint16_t Vxgridsize = 4;
inline uint16_t Vxlinesize = 0;
inline uint16_t Vxroundradius = 15;
inline uint16_t Vxstartangle = 0;
inline uint16_t Vxarcangle = 360;
inline uint16_t Vxpolysides = 4;
inline uint16_t Vxslices = 16;
inline uint16_t Vxmultispace = 1;
inline uint16_t Vxmagnification = 8; // Of the magnifier. Scripts can only reset it.
inline bool Vxcentered = false;
inline bool Vxfilled = false;
inline bool Vxmultiple = false;
inline bool Vxroundends = false;
inline std::vector<uint8_t> Vxdashes;

inline VxPaintCompression Vxpaintcompression = VxPaintCompression::Rle;
inline uint16_t Vxjpegquality = 100;
