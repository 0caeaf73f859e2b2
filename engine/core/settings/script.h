// Settings that change how scripts are read and what they may do. Each is the global property of the same name.

#pragma once

#include "engine/core/owned_state.h"

#include <cstdint>

// One object holds them all; the engine's names of the single settings are references into it.
struct VxScriptSettings {
    bool explicitVariables = false;
    bool preserveVariables = false;
    bool twelveHourTime = true;
    // The last seed of the random generator. Whoever changes it calls VxUtilRandomReseed.
    int32_t randomSeed = 0;

    // Kept for scripts that set them; the engine does not act on them.
    bool blindTyping = true;
    bool powerKeys = true;
    bool userModify = true;
    uint16_t userLevel = 8;
    uint16_t scriptTextSize = 0;
    uint32_t ambRuntimeBehaviour = 0;
    bool lockColormap = false;
};

inline constinit VxScriptSettings Vxscriptsettings;
VX_OWNS_STATE(VxScriptSettings, Vxscriptsettings)

inline constexpr bool& Vxexplicitvariables = Vxscriptsettings.explicitVariables;
inline constexpr bool& Vxpreservevariables = Vxscriptsettings.preserveVariables;
inline constexpr bool& Vxtwelvehourtime = Vxscriptsettings.twelveHourTime;
inline constexpr int32_t& Vxrandomseed = Vxscriptsettings.randomSeed;
inline constexpr bool& Vxblindtyping = Vxscriptsettings.blindTyping;
inline constexpr bool& Vxpowerkeys = Vxscriptsettings.powerKeys;
inline constexpr bool& Vxusermodify = Vxscriptsettings.userModify;
inline constexpr uint16_t& Vxuserlevel = Vxscriptsettings.userLevel;
inline constexpr uint16_t& Vxscripttextsize = Vxscriptsettings.scriptTextSize;
inline constexpr uint32_t& Vxambruntimebehaviour = Vxscriptsettings.ambRuntimeBehaviour;
inline constexpr bool& Vxlockcolormap = Vxscriptsettings.lockColormap;
