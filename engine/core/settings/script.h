// Settings that change how scripts are read and what they may do. Each is the global property of the same name.

#pragma once

#include <cstdint>

inline bool Vxexplicitvariables = false;
inline bool Vxpreservevariables = false;
inline bool Vxtwelvehourtime = true;

// Kept for scripts that set them; the engine does not act on them.
inline bool Vxblindtyping = true;
inline bool Vxpowerkeys = true;
inline bool Vxusermodify = true;
inline uint16_t Vxuserlevel = 8;
inline uint16_t Vxscripttextsize = 0;
inline uint32_t Vxambruntimebehaviour = 0;
inline bool Vxlockcolormap = false;
