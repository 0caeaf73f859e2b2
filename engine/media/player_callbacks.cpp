#include "platform/media/player_callbacks.h"

// TODO(#15): find the player control on the player list.

void VxPlatformCallbackSendPlayerFrameChanged(VxPlatformPlayer*) {}
void VxPlatformCallbackSendPlayerMarkerChanged(VxPlatformPlayer*, uint32_t) {}
void VxPlatformCallbackSendPlayerCurrentTimeChanged(VxPlatformPlayer*) {}
void VxPlatformCallbackSendPlayerFinished(VxPlatformPlayer*) {}
void VxPlatformCallbackSendPlayerBufferUpdated(VxPlatformPlayer*) {}
