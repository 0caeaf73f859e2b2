#include "engine/core/engine_state.h"

bool Vxnoui = false;
bool Vxquit = false;
int32_t Vxexitcode = 0;
bool Vxabortscript = false;
bool Vxinterrupt = false;
bool Vxallowinterrupts = true;
bool Vxlockmessages = false;
bool Vxlockrecent = false;
bool Vxlockmenus = false;
bool Vxlockerrors = false;
VxObjectHandle Vxerrorlockobject;
VxObjectHandle Vxerrorobject;
VxHandleOf<VxCard> Vxdynamiccard;
uint16_t Vxdragspeed = 0;
bool Vxselectionneedsredraw = false;
uint32_t Vxclipboardlocks = 0;
