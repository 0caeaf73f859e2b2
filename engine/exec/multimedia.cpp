#include "engine/exec/multimedia.h"

#include "engine/media/player.h"

void VxMultimediaExecStartPlayer(VxExecutionContext&, VxObject& player)
{
    if (player.getType() == VxObjectType::Player)
        std::ignore = static_cast<VxPlayer&>(player).playStart();
}

void VxMultimediaExecStopPlayingObject(VxExecutionContext&, VxObject& object)
{
    if (object.getType() != VxObjectType::Player) {
        // TODO(#15): stop the sound that is playing.
        return;
    }
    auto& player = static_cast<VxPlayer&>(object);
    if (player.isTemporary())
        std::ignore = player.playStop();
    else
        std::ignore = player.playPause(true);
}
