/*
 * Holds the engine's single menu state, initialized before any code runs.
 */
#include "engine/objects/menu_state.h"

constinit VxMenuState Vxmenus;
