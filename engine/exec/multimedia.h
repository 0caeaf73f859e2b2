// The commands that play and record.
// TODO(#15): nothing can be playing or recording yet.

#pragma once

#include "engine/exec/context.h"
class VxObject;

inline void VxMultimediaExecStartPlayer(VxExecutionContext&, VxObject& /* player */) {}
// For anything but a player, stops the sound.
inline void VxMultimediaExecStopPlayingObject(VxExecutionContext&, VxObject&) {}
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
