// Mouse cursors: one of five standard shapes, or a picture. They need a back end.

#pragma once

#include "engine/core/util/geometry.h"
#include "platform/windows/handles.h"

#include <memory>

class VxCursorPeer;
struct VxImageBitmap;

enum class VxStandardCursor : uint8_t { Hidden = 1, Arrow = 2, Watch = 3, Crosshair = 4, IBeam = 5 };

enum class VxCursorColors : uint8_t { BlackAndWhite, TwoColors, Color, ColorWithAlpha };

// What a picture has to be reduced to before it can be a cursor. The screen device sets both.
inline uint32_t Vxcursormaxsize = 32;
inline VxCursorColors Vxcursorcolors = VxCursorColors::TwoColors;

class VxPlatformCursor {
public:
    explicit VxPlatformCursor(std::unique_ptr<VxCursorPeer> peer);
    ~VxPlatformCursor();

    const VxCursorPeer& getPeer() const { return *m_peer; }

private:
    friend VxPlatformCursor* VxPlatformCursorRetain(VxPlatformCursor*);
    friend void VxPlatformCursorRelease(VxPlatformCursor*);

    uint32_t m_references = 1;
    std::unique_ptr<VxCursorPeer> m_peer;
};

VxOwnedCursor VxPlatformCursorCreateStandard(VxStandardCursor kind);
// A hot spot outside the picture moves onto its edge. Null for an empty bitmap.
VxOwnedCursor VxPlatformCursorCreateWithBitmap(const VxImageBitmap& bitmap, VxPoint hotSpot);

// The shape of one of the engine's cursor ids, where no image has that id.
VxStandardCursor VxPlatformCursorKindForId(uint32_t id);
