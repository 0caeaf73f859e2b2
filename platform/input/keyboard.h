// Makes the engine's keys out of the window system's, and lets the input method see them first. The engine's key codes
// are X keysyms, so most pass unchanged.

#pragma once

#include <cstdint>

class VxPlatformWindow;
struct VxKeyChanged;
struct VxTextEntered;

// Ctrl is the Command key, Alt the Option key and Super the Control key.
uint16_t VxPlatformMapModifierFlags(uint32_t backendModifiers);

void VxPlatformHandleKey(VxPlatformWindow& window, const VxKeyChanged& event);
void VxPlatformHandleText(VxPlatformWindow& window, const VxTextEntered& event);
