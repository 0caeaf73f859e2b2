/*
 * Holds the one definition of the appearance settings, initialised at compile time.
 */
#include "engine/core/settings/appearance.h"

constinit VxAppearanceSettings Vxappearance;
