// The commands that play and record.
// TODO(#15): nothing can be playing or recording yet.

#pragma once

class VxExecutionContext;
class VxObject;

inline void VxMultimediaExecStartPlayer(VxExecutionContext&, VxObject& /* player */) {}
// For anything but a player, stops the sound.
inline void VxMultimediaExecStopPlayingObject(VxExecutionContext&, VxObject&) {}
inline void VxMultimediaExecStopRecording(VxExecutionContext&) {}
