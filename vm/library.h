// Starting and stopping the typed language: its machine, and the C sides of its built-in modules.

#pragma once

// After the foundation and its system layer. The host should exit when either fails.
[[nodiscard]] bool VxScriptInitialize();
[[nodiscard]] bool VxModulesInitialize();

// Everyone else must have let go of their modules and instances.
void VxModulesFinalize();
void VxScriptFinalize();

// Asked before each operation of the file module.
void VxScriptSetFileAccessCallback(bool (*isAllowed)());
