/*
 * Defines the current theme pointer, which is null until one is assigned.
 */
#include "engine/core/theme/theme.h"

constinit std::unique_ptr<VxTheme> Vxcurtheme;
