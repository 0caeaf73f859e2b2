/*
 * Defines the shared image state, initialised before any dynamic initialisation runs.
 */
#include "engine/images/image_state.h"

constinit VxImageState Vximages;
