// Starting and stopping the foundation. No value may be made before the start or after the stop.
#pragma once

// Stops at the first module that cannot start; the host should then exit.
[[nodiscard]] bool VxInitialize();

// Releases the shared constants. What VxSTR and VxNAME have handed out stays valid, so the library
// may be started again.
void VxFinalize();
