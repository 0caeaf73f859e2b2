// The commands that play and record.

#pragma once

#include "engine/exec/context.h"
class VxObject;

void VxMultimediaExecStartPlayer(VxExecutionContext& context, VxObject& player);
// Closes a player made for a video clip and pauses any other. For anything but a player, stops the sound.
void VxMultimediaExecStopPlayingObject(VxExecutionContext& context, VxObject& object);
// TODO(#15): nothing can be recording yet.
inline void VxMultimediaExecStopRecording(VxExecutionContext&) {}

// TODO(#15): the visual effect and recording format dialogs; until there is a player they cannot be shown.
inline void VxMultimediaExecAnswerEffect(VxExecutionContext& context)
{
    context.setError();
}
inline void VxMultimediaExecAnswerRecord(VxExecutionContext& context)
{
    context.setError();
}
