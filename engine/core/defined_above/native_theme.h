// The platform's own theme, which platform/theme/native_theme.cpp makes: the engine starts with it in use, and a
// script can drop it and take it back by setting the look.

#pragma once

#include "engine/core/theme/theme.h"

#include <memory>

std::unique_ptr<VxTheme> VxThemeCreateNative();

// Loads the platform's own theme, and makes its family the look. False, with no change, when it cannot be used.
bool VxThemeUseNative();
void VxThemeUseNone();
