/*
 * Defines the shared focus state, constant-initialised and so ready before any dynamic initialiser
 * runs.
 */
#include "engine/objects/current_controls.h"

constinit VxFocusState Vxfocus;
