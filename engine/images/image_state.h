// What images keep for the whole run: the limit of their cache and what the paint tools (controls/image/paint/) are
// doing.
//
// The engine's names of the single values are references into it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/owned_state.h"

#include <cstdint>
#include <memory>

class VxImage;
class VxPattern;

struct VxImageState {
    // Bytes of decoded frames. Past the limit, those that were used longest ago are dropped.
    uint32_t cacheLimit = 256 << 20;
    // Where a paint tool was last pressed.
    VxHandleOf<VxImage> paintImage;
    // How far the dashes around a selection and the stripes around the magnified area have crept.
    uint8_t marqueePhase = 0;
    // While one is held, the tool paints with it instead of its colour.
    std::shared_ptr<VxPattern> loadedPenPattern;
    std::shared_ptr<VxPattern> loadedBrushPattern;
};

// Defined once (image_state.cpp), so that only one file registers the handles' destructor.
extern VxImageState Vximages;
VX_OWNS_STATE(VxImageState, Vximages)

inline constexpr uint32_t& Vximagecachelimit = Vximages.cacheLimit;
inline constexpr VxHandleOf<VxImage>& Vxpaintimage = Vximages.paintImage;
inline constexpr uint8_t& Vxmarqueephase = Vximages.marqueePhase;
inline constexpr std::shared_ptr<VxPattern>& Vxloadedpenpattern = Vximages.loadedPenPattern;
inline constexpr std::shared_ptr<VxPattern>& Vxloadedbrushpattern = Vximages.loadedBrushPattern;
