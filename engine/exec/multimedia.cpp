#include "engine/exec/multimedia.h"

#include "engine/exec/interface/image_transfer.h"
#include "engine/kernel/util/urls.h"
#include "engine/media/audio_clip.h"
#include "engine/media/player.h"
#include "engine/media/video_clip.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <fstream>
#include <iterator>
#include <type_traits>

namespace {

bool parseId(VxStringRef text, uint32_t& id)
{
    const std::string digits = VxStringConvertToUTF8(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return false;
    id = static_cast<uint32_t>(std::stoul(digits));
    return true;
}

constexpr const char* kNoAudioData = "no data in audioClip";
constexpr const char* kAudioReadError = "error reading audioClip";
constexpr const char* kVideoNotPlaying = "videoClip is not playing";
constexpr const char* kNoVideoData = "no data in videoClip";

bool readFile(VxStringRef path, std::vector<uint8_t>& bytes)
{
    VxOwnedString resolved;
    if (!VxSystemResolvePath(path, resolved) || !VxSystemPathExists(resolved, true))
        return false;
    std::ifstream file(VxStringConvertToUTF8(resolved), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

VxAudioClip* findClip(VxStack& stack, bool byId, VxStringRef name)
{
    VxObject* clip = nullptr;
    if (uint32_t id = 0; byId && parseId(name, id))
        clip = stack.getClipById(VxObjectType::AudioClip, id);
    VxOwnedName asName;
    if (!clip && VxNameCreate(name, asName.out()))
        clip = stack.getObjectByName(VxObjectType::AudioClip, asName);
    return static_cast<VxAudioClip*>(clip);
}

void applyOperation(VxPlayer& player, VxMultimediaPlayOperation operation)
{
    using enum VxMultimediaPlayOperation;
    switch (operation) {
    case Play:
    case Resume:
        if (!player.playPause(false))
            std::ignore = player.playStop();
        break;
    case Back: player.stepBackward(); break;
    case Forward: player.stepForward(); break;
    case Pause: std::ignore = player.playPause(true); break;
    case Stop:
        if (player.isTemporary())
            std::ignore = player.playStop();
        else
            std::ignore = player.playPause(true);
        break;
    }
}

} // namespace

void VxMultimediaExecStartPlayer(VxExecutionContext&, VxObject& player)
{
    if (player.getType() == VxObjectType::Player)
        std::ignore = static_cast<VxPlayer&>(player).playStart();
}

void VxMultimediaExecStopPlayingObject(VxExecutionContext&, VxObject& object)
{
    if (object.getType() != VxObjectType::Player) {
        VxSoundStopPlayback();
        return;
    }
    auto& player = static_cast<VxPlayer&>(object);
    if (player.isTemporary())
        std::ignore = player.playStop();
    else
        std::ignore = player.playPause(true);
}

void VxMultimediaExecStopPlaying(VxExecutionContext&)
{
    VxSoundStopPlayback();
}

void VxMultimediaExecPlayStopAudio(VxExecutionContext&)
{
    VxSoundStopPlayback();
}

void VxMultimediaExecPlayAudioClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                   bool looping)
{
    VxSoundStopPlayback();
    if (stack == nullptr)
        stack = Vxdefaultstack;
    if (VxAudioClip* found = stack ? findClip(*stack, byId, clip) : nullptr) {
        VxAudioClipStartPlaying(*found, looping);
        return;
    }

    // A file, else a URL, plays once in a clip of its own.
    std::vector<uint8_t> bytes;
    if (!readFile(clip, bytes)) {
        VxOwnedValue data;
        VxUtilGetUrl(context, clip, data);
        if (data && VxValueGetTypeCode(data) == VxValueTypeCode::Data) {
            const auto* start = VxDataGetBytePtr(reinterpret_cast<VxDataRef>(data.get()));
            bytes.assign(start, start + VxDataGetLength(reinterpret_cast<VxDataRef>(data.get())));
        } else if (data && VxValueGetTypeCode(data) == VxValueTypeCode::String) {
            const std::string text = VxStringConvertToNative(reinterpret_cast<VxStringRef>(data.get()));
            bytes.assign(text.begin(), text.end());
        }
        if (bytes.empty())
            return VxExecutionContext::setTheResultToCString(kNoAudioData);
    }
    auto disposable = std::make_unique<VxAudioClip>();
    if (!disposable->import(VxStringConvertToUTF8(clip), bytes)) {
        VxExecutionContext::setTheResultToCString(kAudioReadError);
        return context.setError();
    }
    VxAudioClip& playing = *disposable;
    VxAudioClipStartPlaying(playing, looping, std::move(disposable));
}

void VxMultimediaExecPlayPlayerOperation(VxExecutionContext&, VxStack* stack, bool byId, VxStringRef name,
                                         VxMultimediaPlayOperation operation)
{
    if (stack == nullptr)
        stack = Vxdefaultstack;
    VxCard* card = stack ? stack->getCurrentCard() : nullptr;
    VxPlayer* player = nullptr;
    if (card) {
        if (uint32_t id = 0; byId && parseId(name, id)) {
            for (VxPlayer* each = Vxplayers; each && !player; each = each->next())
                if (each->getId() == id && each->getCard() == card)
                    player = each;
        } else if (VxOwnedName asName; VxNameCreate(name, asName.out())) {
            player = static_cast<VxPlayer*>(card->getObjectByName(asName, VxObjectType::Player));
        }
    }
    if (player == nullptr)
        return VxExecutionContext::setTheResultToCString(kVideoNotPlaying);
    applyOperation(*player, operation);
}

void VxMultimediaExecPlayLastVideoOperation(VxExecutionContext&, VxMultimediaPlayOperation operation)
{
    VxPlayer* player = Vxplayers;
    if (player == nullptr)
        return VxExecutionContext::setTheResultToCString(kVideoNotPlaying);
    applyOperation(*player, operation);
}

namespace {

template<typename Clip>
void importClip(VxExecutionContext& context, VxStringRef file)
{
    using namespace VxExecErrors;
    if (!context.ensureDiskAccessIsAllowed())
        return;
    if (!Vxdefaultstack || Vxdefaultstack->getCantModify()) {
        context.throwError(ImportIntoLockedStack);
        return context.throwError(ImportCannotOpen);
    }
    std::vector<uint8_t> bytes;
    if (!readFile(file, bytes))
        return context.throwError(ImportCannotOpen);
    auto clip = std::make_unique<Clip>();
    const std::string path = VxStringConvertToUTF8(file);
    if constexpr (std::is_same_v<Clip, VxAudioClip>) {
        if (!clip->import(path, bytes))
            return context.throwError(ImportCannotRead);
    } else {
        clip->import(path, bytes);
    }
    Vxdefaultstack->appendClip(std::move(clip));
}

} // namespace

void VxInterfaceExecImportAudioClip(VxExecutionContext& context, VxStringRef file)
{
    importClip<VxAudioClip>(context, file);
}

void VxInterfaceExecImportVideoClip(VxExecutionContext& context, VxStringRef file)
{
    importClip<VxVideoClip>(context, file);
}

void VxMultimediaEvalSound(VxExecutionContext&, VxOwnedString& result)
{
    if (Vxplayingaudioclip && VxAudioClipIsPlaying())
        result = VxRetained(VxNameGetString(Vxplayingaudioclip->getName()));
    else
        result = VxStringFromUTF8("done");
}

void VxMultimediaEvalMovie(VxExecutionContext&, VxOwnedString& result)
{
    std::string names;
    for (VxPlayer* player = Vxplayers; player; player = player->next())
        if (player->isTemporary())
            names += (names.empty() ? "" : "\n") + VxStringConvertToUTF8(VxNameGetString(player->getName()));
    result = VxStringFromUTF8(names.empty() ? "done" : names);
}

namespace {

void makeVideoClipPlayer(VxStack* stack, bool byId, VxStringRef clip, bool looping, bool start)
{
    if (stack == nullptr)
        stack = Vxdefaultstack;
    VxCard* card = stack ? stack->getCurrentCard() : nullptr;
    if (card == nullptr || !Vxtemplateplayer)
        return;

    // A clip's movie goes to a file that the player deletes when it is done with it.
    std::string path;
    bool isTemporary = false;
    double scale = Vxtemplatevideoclip ? Vxtemplatevideoclip->getScale() : 1;
    VxObject* found = nullptr;
    if (uint32_t id = 0; byId && parseId(clip, id))
        found = stack->getClipById(VxObjectType::VideoClip, id);
    if (VxOwnedName asName; !found && VxNameCreate(clip, asName.out()))
        found = stack->getObjectByName(VxObjectType::VideoClip, asName);
    if (auto* video = static_cast<VxVideoClip*>(found)) {
        if (!video->exportToTemporaryFile(path))
            return VxExecutionContext::setTheResultToCString(kNoVideoData);
        isTemporary = true;
        scale = video->getScale();
    } else if (VxOwnedString resolved; VxSystemResolvePath(clip, resolved) && VxSystemPathExists(resolved, true)) {
        path = VxStringConvertToUTF8(resolved);
    } else {
        return VxExecutionContext::setTheResultToCString(kNoVideoData);
    }

    std::unique_ptr<VxControl> copy = Vxtemplateplayer->clone();
    auto& player = static_cast<VxPlayer&>(*copy);
    player.setFlag(VxObjectFlags::ShowBorder, false);
    player.setupForVideoClip(VxStringFromUTF8(path), isTemporary);
    if (VxOwnedName name; VxNameCreate(clip, name.out()))
        player.setName(name);
    const VxRectangle cardRect = card->getRect();
    player.setRect({static_cast<int16_t>(cardRect.width / 2), static_cast<int16_t>(cardRect.height / 2), 1, 1});
    player.setLooping(looping);
    player.setScale(scale);
    copy->setOwner(card);
    const VxHandleOf<VxControl> placed = VxControl::attachNew(std::move(copy), VxPlacement::None, false);
    if (auto* shown = static_cast<VxPlayer*>(placed.get());
        start && shown && !shown->playStart() && shown->isTemporary())
        std::ignore = shown->playStop();
}

} // namespace

void VxMultimediaExecPlayVideoClip(VxExecutionContext&, VxStack* stack, bool byId, VxStringRef clip, bool looping)
{
    makeVideoClipPlayer(stack, byId, clip, looping, true);
}

void VxMultimediaExecPrepareVideoClip(VxExecutionContext&, VxStack* stack, bool byId, VxStringRef clip, bool looping)
{
    makeVideoClipPlayer(stack, byId, clip, looping, false);
}

void VxMultimediaExecPlayVideoOperation(VxExecutionContext&, VxStack*, bool byId, VxStringRef clip,
                                        VxMultimediaPlayOperation operation)
{
    uint32_t id = 0;
    const bool hasId = byId && parseId(clip, id);
    VxOwnedName name;
    const bool hasName = VxNameCreate(clip, name.out());
    for (VxPlayer* player = Vxplayers; player; player = player->next()) {
        if (player->isTemporary() && (hasId ? player->getAltId() == id : hasName && player->hasName(name)))
            return applyOperation(*player, operation);
    }
    VxExecutionContext::setTheResultToCString(kVideoNotPlaying);
}

void VxMultimediaExecRecord(VxExecutionContext& context, VxStringRef)
{
    if (!context.ensurePrivacyIsAllowed())
        return;
    VxExecutionContext::setTheResultToCString("could not record");
}

void VxMultimediaExecStopRecording(VxExecutionContext&) {}
void VxMultimediaExecPauseRecording(VxExecutionContext&) {}
void VxMultimediaExecResumeRecording(VxExecutionContext&) {}
