/*
 * Plays sounds and movies for scripts, steers players, imports clips and records sound. Audio and
 * video are looked for as a clip of the stack first, then as a file, then at a URL; audio plays in
 * a clip, while a movie gets a player cloned from the template and placed on the current card.
 * Later statements find that player by walking the shared Vxplayers list, so nothing here keeps a
 * pointer to it. Recording works through one shared recorder, which takes the record settings
 * before it starts. What goes wrong mostly reaches the script as text in the result, while imports
 * throw errors.
 */
#include "engine/exec/multimedia.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/settings/media.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/interface/image_transfer.h"
#include "engine/exec/network/url_io.h"
#include "engine/media/audio_clip.h"
#include "engine/media/named_effects.h"
#include "engine/media/player.h"
#include "engine/media/video_clip.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "engine/system/services.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "platform/media/media_library.h"
#include "platform/media/platform_player.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>

namespace {

// A player made for a video clip that is still open on its card (one that has closed waits to be destroyed).
bool isOnCardClipPlayer(const VxPlayer& player)
{
    return player.isShowingClip() && player.isOpen();
}

// Takes plain decimal digits only: "0012" gives 12, while "", "-1" and "12a" are refused. On
// failure id keeps its former value, so callers may go on to treat the same text as a name.
bool parseId(VxStringRef text, uint32_t& id)
{
    const std::string digits = VxStringConvertToUTF8(text);
    // Nine digits at most keep the number within 32 bits, as 999999999 fits and some numbers of
    // ten digits do not. The checks also keep std::stoul from throwing, since it sees nothing but
    // a short run of digits.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
        return false;
    id = static_cast<uint32_t>(std::stoul(digits));
    return true;
}

// Scripts receive these texts as the result, so a change of wording is visible to them.
constexpr const char* kNoAudioData = "no data in audioClip";
constexpr const char* kAudioReadError = "error reading audioClip";
constexpr const char* kVideoNotPlaying = "videoClip is not playing";
constexpr const char* kNoVideoData = "no data in videoClip";

// An empty file that opens counts as read and leaves bytes empty; false means that the path did
// not resolve, does not exist or did not open, and bytes is then as the caller left it.
bool readFile(VxStringRef path, std::vector<uint8_t>& bytes)
{
    VxOwnedString resolved;
    if (!VxSystemResolvePath(path, resolved) || !VxSystemPathExists(resolved, true))
        return false;
    std::ifstream file(VxStringConvertToUTF8(resolved), std::ios::binary);
    if (!file)
        return false;
    // Stream buffer iterators take every byte as it stands, where formatted reading would skip
    // white space and so damage the data.
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// The bytes at a URL; none when it gives nothing.
void fetchUrl(VxExecutionContext& context, VxStringRef url, std::vector<uint8_t>& bytes)
{
    // Data is copied byte for byte and a string as its native characters. A value of another type,
    // or none, leaves bytes untouched, so callers pass an empty vector and take emptiness as
    // failure.
    VxOwnedValue data;
    VxUtilGetUrl(context, url, data);
    // The type code must be tested before the cast, which checks nothing itself.
    if (data && VxValueGetTypeCode(data) == VxValueTypeCode::Data) {
        const auto* start = VxDataGetBytePtr(reinterpret_cast<VxDataRef>(data.get()));
        bytes.assign(start, start + VxDataGetLength(reinterpret_cast<VxDataRef>(data.get())));
    } else if (data && VxValueGetTypeCode(data) == VxValueTypeCode::String) {
        const std::string text = VxStringConvertToNative(reinterpret_cast<VxStringRef>(data.get()));
        bytes.assign(text.begin(), text.end());
    }
}

// The id is tried first, and the name whenever that finds nothing: "12" asked for by id still
// finds a clip named "12" if no audio clip has that id. The stack keeps ownership of the clip, and
// null means that neither matched.
VxAudioClip* findClip(VxStack& stack, bool byId, VxStringRef name)
{
    VxObject* clip = nullptr;
    if (uint32_t id = 0; byId && parseId(name, id))
        clip = stack.getClipById(VxObjectType::AudioClip, id);
    VxOwnedName asName;
    if (!clip && VxNameCreate(name, asName.out()))
        clip = stack.getObjectByName(VxObjectType::AudioClip, asName);
    // The cast holds because both lookups ask for audio clips alone; a null pointer stays null
    // through it.
    return static_cast<VxAudioClip*>(clip);
}

// The common end of the three statements that steer a player, whether it was found by object, by
// clip or as the last one opened. Failures are not reported to the script.
void applyOperation(VxPlayer& player, VxMultimediaPlayOperation operation)
{
    using enum VxMultimediaPlayOperation;
    switch (operation) {
    case Play:
    case Resume:
        // A player that refuses to go on is stopped rather than left half started.
        if (!player.playPause(false))
            std::ignore = player.playStop();
        break;
    case Back: player.stepBackward(); break;
    case Forward: player.stepForward(); break;
    case Pause: std::ignore = player.playPause(true); break;
    case Stop:
        // Only a temporary player is really stopped; another is paused.
        // VxMultimediaExecStopPlayingObject makes the same choice, so the two must change
        // together.
        if (player.isTemporary())
            std::ignore = player.playStop();
        else
            std::ignore = player.playPause(true);
        break;
    }
}

} // namespace

// An object that is not a player is passed over without an error.
void VxMultimediaExecStartPlayer(VxExecutionContext&, VxObject& player)
{
    if (player.getType() == VxObjectType::Player)
        std::ignore = static_cast<VxPlayer&>(player).playStart();
}

// For anything but a player this stops the current sound, whichever clip it comes from: the object
// itself is not compared with the clip that plays.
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
    // The current sound ends before anything is looked up, so it falls silent even when the new
    // clip turns out not to exist.
    VxSoundStopPlayback();
    if (!VxAudioClipIsInitialised())
        return;
    if (stack == nullptr)
        stack = Vxdefaultstack;
    // With neither a given nor a default stack the search for a clip is skipped, and the name is
    // still tried as a file and a URL.
    if (VxAudioClip* found = stack ? findClip(*stack, byId, clip) : nullptr) {
        VxAudioClipStartPlaying(*found, looping);
        return;
    }

    // A file, else a URL, plays once in a clip of its own.
    std::vector<uint8_t> bytes;
    // The URL is tried only when no file could be read. A file that is read but empty does not
    // count as missing: it goes on to the import, which judges it.
    if (!readFile(clip, bytes)) {
        fetchUrl(context, clip, bytes);
        if (bytes.empty())
            return VxExecutionContext::setTheResultToCString(kNoAudioData);
    }
    auto disposable = std::make_unique<VxAudioClip>();
    // Bytes that cannot be imported set the error as well as the result, whereas finding no bytes
    // at all sets the result alone.
    if (!disposable->import(VxStringConvertToUTF8(clip), bytes)) {
        VxExecutionContext::setTheResultToCString(kAudioReadError);
        return context.setError();
    }
    // The reference is taken before the pointer is moved. Within one call the order of the
    // arguments is unspecified, so *disposable could otherwise be evaluated after the move had
    // emptied it.
    VxAudioClip& playing = *disposable;
    VxAudioClipStartPlaying(playing, looping, std::move(disposable));
}

// Looks on the current card of the stack only, among the controls that the part filter admits.
// Without a stack, a card or a match, the script hears that the video is not playing.
void VxMultimediaExecPlayPlayerOperation(VxExecutionContext&, VxStack* stack, bool byId, VxStringRef name,
                                         VxControlFilter part, VxMultimediaPlayOperation operation)
{
    if (stack == nullptr)
        stack = Vxdefaultstack;
    VxCard* card = stack ? stack->getCurrentCard() : nullptr;
    VxControl* player = nullptr;
    if (card) {
        // Unlike findClip, a number given as an id is final: if no player has the id 12, "12" is
        // not tried as a name. The name serves only when no id was asked for or the text is not a
        // number.
        if (uint32_t id = 0; byId && parseId(name, id))
            player = card->getObjectById(id, VxObjectType::Player, part);
        else if (VxOwnedName asName; VxNameCreate(name, asName.out()))
            player = card->getObjectByName(asName, VxObjectType::Player, part);
    }
    if (player == nullptr)
        return VxExecutionContext::setTheResultToCString(kVideoNotPlaying);
    applyOperation(static_cast<VxPlayer&>(*player), operation);
}

void VxMultimediaExecPlayLastVideoOperation(VxExecutionContext&, VxMultimediaPlayOperation operation)
{
    // The newest player that is open: the template and players that have gone do not count.
    VxPlayer* player = Vxplayers;
    while (player && !player->isOpen())
        player = player->next();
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
    // Having no default stack is treated like a locked one. Both errors are thrown, the reason
    // first and then the failed import, and no file is read.
    if (!Vxdefaultstack || Vxdefaultstack->getCantModify()) {
        context.throwError(ImportIntoLockedStack);
        return context.throwError(ImportCannotOpen);
    }
    std::vector<uint8_t> bytes;
    if (!readFile(file, bytes))
        return context.throwError(ImportCannotOpen);
    // The clip stays outside the stack until its import is over, so an audio file that cannot be
    // read leaves the stack unchanged.
    auto clip = std::make_unique<Clip>();
    const std::string path = VxStringConvertToUTF8(file);
    // Only the audio import has its answer tested. The choice is made at compile time, so the test
    // is never instantiated for a video clip.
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

// The first match in the list wins when several clip players share a name; null when none is open.
VxPlayer* VxMultimediaFindClipPlayer(VxNameRef name)
{
    for (VxPlayer* player = Vxplayers; player; player = player->next())
        if (isOnCardClipPlayer(*player) && player->hasName(name))
            return player;
    return nullptr;
}

// A current clip alone is not enough: unless it is also playing, the answer is "done", just as
// with no clip.
void VxMultimediaEvalSound(VxExecutionContext&, VxOwnedString& result)
{
    if (Vxplayingaudioclip && VxAudioClipIsPlaying())
        result = VxRetained(VxNameGetString(Vxplayingaudioclip->getName()));
    else
        result = VxStringFromUTF8("done");
}

// Without a media library, or with dontUseQt set, the version is "0.0" rather than empty.
void VxMultimediaEvalQTVersion(VxExecutionContext&, VxOwnedString& result)
{
    // dontUseQt keeps the framework out of sight.
    const VxMediaLibrary* library = Vxdontuseqt ? nullptr : VxMediaLibraryGet();
    result = VxStringFromUTF8(library ? library->getVersion() : "0.0");
}

// One name on each line, with no line break at the end; empty when dontUseQt is set.
void VxMultimediaEvalQTEffects(VxExecutionContext&, VxOwnedString& result)
{
    std::string names;
    for (const std::string_view name : Vxdontuseqt ? std::vector<std::string_view>() : VxNamedEffectNames())
        names.append(names.empty() ? "" : "\n").append(name);
    result = VxStringFromUTF8(names);
}

// The command is ignored: the function gives a fixed text, and the result is emptied so that
// nothing from an earlier statement remains in it.
void VxMultimediaEvalMCISendString(VxExecutionContext& context, VxStringRef, VxOwnedString& result)
{
    result = VxStringFromNative(kVxNotSupported);
    context.setTheResultToEmpty();
}

// Gives the names of the open clip players, one on each line in the order of the list, or "done"
// when there are none.
void VxMultimediaEvalMovie(VxExecutionContext&, VxOwnedString& result)
{
    // The messages that are due go first, so that a movie that has ended has closed its player.
    std::ignore = Vxscreen->wait(0, true, false);
    std::string names;
    for (VxPlayer* player = Vxplayers; player; player = player->next())
        if (isOnCardClipPlayer(*player))
            names += (names.empty() ? "" : "\n") + VxStringConvertToUTF8(VxNameGetString(player->getName()));
    result = VxStringFromUTF8(names.empty() ? "done" : names);
}

namespace {

constexpr const char* kTemporaryOpenError = "error opening temp file";
constexpr const char* kVideoWriteError = "error writing videoClip";
constexpr const char* kMovieLoadFailure = "could not create movie reference";
// A name this long is the movie itself rather than the name of a file or a URL.
constexpr size_t kLongestMovieName = 4096;

// The player made for a video clip, by the player's alternate id or by its name.
VxPlayer* findClipPlayer(bool byId, VxStringRef clip)
{
    uint32_t id = 0;
    // When the text is a valid id, the players are compared by alternate id alone and their names
    // are not looked at. Otherwise the name decides, and if no name can be made of the text
    // nothing matches.
    const bool hasId = byId && parseId(clip, id);
    VxOwnedName name;
    const bool hasName = VxNameCreate(clip, name.out());
    for (VxPlayer* player = Vxplayers; player; player = player->next())
        if (isOnCardClipPlayer(*player) && (hasId ? player->getAltId() == id : hasName && player->hasName(name)))
            return player;
    return nullptr;
}

// The movie at a URL, or the movie data given in place of a name, goes to a temporary file that the player deletes.
bool writeFetchedMovie(VxExecutionContext& context, VxStringRef clip, std::string& path)
{
    // On false the result already holds the reason, so the caller just returns. On true path names
    // the file written, which the caller must hand over as temporary.
    std::vector<uint8_t> bytes;
    // The length decides before anything is fetched: a text of 4096 characters or more is turned
    // into bytes directly, while one of 4095 is taken for a URL.
    if (VxStringGetLength(clip) >= kLongestMovieName) {
        const std::string text = VxStringConvertToNative(clip);
        bytes.assign(text.begin(), text.end());
    } else {
        fetchUrl(context, clip, bytes);
    }
    if (bytes.empty()) {
        VxExecutionContext::setTheResultToCString(kNoVideoData);
        return false;
    }
    switch (VxSystemWriteTemporaryFile(bytes, path)) {
    case VxTemporaryFileStatus::Written: return true;
    case VxTemporaryFileStatus::CannotOpen: VxExecutionContext::setTheResultToCString(kTemporaryOpenError); break;
    case VxTemporaryFileStatus::CannotWrite: VxExecutionContext::setTheResultToCString(kVideoWriteError); break;
    }
    return false;
}

// Finds the movie, sets up a clone of the template player while it is still unattached, places it
// on the card, and then starts it or only prepares it. Without a card or a template player it does
// nothing and leaves the result alone.
void makeVideoClipPlayer(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                         const VxVideoClipPlacement& placement, bool start)
{
    if (stack == nullptr)
        stack = Vxdefaultstack;
    VxCard* card = stack ? stack->getCurrentCard() : nullptr;
    if (card == nullptr || !Vxtemplateplayer)
        return;

    // A clip's movie goes to a file that the player deletes when it is done with it; so does a fetched one.
    std::string path;
    // Becomes true only for files written here, from a clip or from fetched bytes. A movie played
    // from the user's own file must keep it false, or the player would delete that file.
    bool isTemporary = false;
    // Scale and refreshing come from the template video clip unless a clip of the stack is found,
    // whose own settings then replace it.
    const VxVideoClip* settings = Vxtemplatevideoclip.get();
    VxObject* found = nullptr;
    if (uint32_t id = 0; byId && parseId(clip, id))
        found = stack->getClipById(VxObjectType::VideoClip, id);
    // As with audio clips, the name is tried when the id finds nothing.
    if (VxOwnedName asName; !found && VxNameCreate(clip, asName.out()))
        found = stack->getObjectByName(VxObjectType::VideoClip, asName);
    if (auto* video = static_cast<VxVideoClip*>(found)) {
        if (!video->exportToTemporaryFile(path))
            return VxExecutionContext::setTheResultToCString(kNoVideoData);
        isTemporary = true;
        settings = video;
    } else if (VxOwnedString resolved; VxStringGetLength(clip) < kLongestMovieName &&
                                       VxSystemResolvePath(clip, resolved) && VxSystemPathExists(resolved, true)) {
        // The file is played where it lies, without a copy. The length was tested before the path
        // was resolved, so that movie data is never taken for a path.
        path = VxStringConvertToUTF8(resolved);
    } else if (writeFetchedMovie(context, clip, path)) {
        isTemporary = true;
    } else {
        return;
    }

    // Working on a clone leaves the template as it was for the next clip. The reference below
    // stays good after copy is moved, since the move passes on the pointer and not the object.
    std::unique_ptr<VxControl> copy = Vxtemplateplayer->clone();
    auto& player = static_cast<VxPlayer&>(*copy);
    player.setFlag(VxObjectFlags::ShowBorder, false);
    player.setupForVideoClip(VxStringFromUTF8(path), isTemporary);
    if (VxOwnedName name; VxStringGetLength(clip) < kLongestMovieName && VxNameCreate(clip, name.out()))
        player.setName(name);
    // The clip's player is found again by the clip's id, which it carries as its alternate id.
    if (found)
        player.setAltId(static_cast<uint16_t>(found->getId()));
    // A player that is only prepared stays hidden until VxMultimediaExecPlayVideoClip finds it and
    // makes it visible.
    if (!start)
        player.setFlag(VxObjectFlags::Visible, false);
    const VxRectangle cardRect = card->getRect();
    // Without a location the movie's corner, not its middle, goes to the centre of the card: on a
    // card of 640 by 480 that is 320,240.
    const VxPoint corner = placement.location ? *placement.location
                                              : VxPoint{static_cast<int16_t>(cardRect.width / 2),
                                                        static_cast<int16_t>(cardRect.height / 2)};
    player.setRect({corner.x, corner.y, 1, 1});
    player.setLooping(placement.looping);
    // The template video clip may be missing, in which case the scale is 1 and DontRefresh is off.
    player.setScale(settings ? settings->getScale() : 1);
    player.setFlag(VxPlayerFlags::DontRefresh, settings && settings->GetDontRefresh());
    copy->setOwner(card);
    // Ownership passes to the card's side here, so copy is empty from now on and the player is
    // reached through the handle, which is tested before use.
    const VxHandleOf<VxControl> placed = VxControl::attachNew(std::move(copy), VxPlacement::None, false);
    // A player that cannot show its movie goes, with its file.
    auto* shown = static_cast<VxPlayer*>(placed.get());
    if (shown && !(start ? shown->playStart() : shown->prepare()) && shown->isTemporary()) {
        // Noted before the stop, so that stopping cannot alter the answer. Only a player that
        // never got as far as being prepared is deleted here and reported.
        const bool prepared = shown->isPrepared();
        std::ignore = shown->playStop();
        if (!prepared && shown->deleteObject()) {
            // The messages of the deletion leave their own result: the script hears why the movie did not come.
            VxExecutionContext::setTheResultToCString(kMovieLoadFailure);
        }
    }
}

} // namespace

// The search covers all open clip players, not just those of the given stack. When one is found
// the placement is ignored, so the movie stays where it was first put.
void VxMultimediaExecPlayVideoClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                   const VxVideoClipPlacement& placement)
{
    // A clip that has a player already goes on in it.
    if (VxPlayer* player = findClipPlayer(byId, clip)) {
        // A prepared player was made hidden: playing it shows it.
        if (!player->getFlag(VxObjectFlags::Visible))
            player->SetVisible(true);
        // The same fallback as in applyOperation: a player that cannot start is stopped.
        if (!player->playStart())
            std::ignore = player->playStop();
        return;
    }
    makeVideoClipPlayer(context, stack, byId, clip, placement, true);
}

// Makes the player without starting it. It carries the clip's name, and its id where a clip was
// found, and by these the later play statement picks it up.
void VxMultimediaExecPrepareVideoClip(VxExecutionContext& context, VxStack* stack, bool byId, VxStringRef clip,
                                      const VxVideoClipPlacement& placement)
{
    makeVideoClipPlayer(context, stack, byId, clip, placement, false);
}

// The stack has no part in the search: clip players are found through the shared list, whatever
// stack they were made for.
void VxMultimediaExecPlayVideoOperation(VxExecutionContext&, VxStack*, bool byId, VxStringRef clip,
                                        VxMultimediaPlayOperation operation)
{
    if (VxPlayer* player = findClipPlayer(byId, clip))
        return applyOperation(*player, operation);
    VxExecutionContext::setTheResultToCString(kVideoNotPlaying);
}

// Recording

namespace {

// Made on first use, and kept: it remembers what its dialog chose.
VxPlatformSoundRecorder* recorder = nullptr;

// May give null when the platform makes no recorder; callers test for that, and the next call
// tries again. Statements that only stop, pause or query look at the variable directly, so that
// they do not create a recorder for nothing.
VxPlatformSoundRecorder* getRecorder()
{
    if (recorder == nullptr)
        recorder = VxPlatformCreateSoundRecorder();
    return recorder;
}

// Packs four characters with the first in the highest byte: "WAVE" becomes 0x57415645. The cast to
// an unsigned byte keeps a negative char from spreading its sign over the bytes already packed.
uint32_t codeOf(const std::array<char, 4>& text)
{
    uint32_t code = 0;
    for (char each : text)
        code = code << 8 | static_cast<uint8_t>(each);
    return code;
}

// The reverse of codeOf: 0x6C70636D gives "lpcm". The text has exactly four characters, which
// takeSettings relies on.
std::string textOf(uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>(code >> shift));
    return text;
}

constexpr uint32_t kLinearPcm = 0x6C70636D; // 'lpcm'

// A recording that still runs when the engine closes is finished and written, and its temporary file goes.
const VxShutdownStep finishRecording{VxShutdownStage::Files, [] {
                                         if (recorder) {
                                             // The recording is stopped before the release. The
                                             // pointer is emptied before the release begins, so
                                             // whatever asks later, such as
                                             // VxMultimediaIsRecording, finds no recorder instead
                                             // of a released one.
                                             VxPlatformStopSoundRecording(recorder);
                                             VxPlatformReleaseSoundRecorder(std::exchange(recorder, nullptr));
                                         }
                                     }};

// The recorder takes the record settings as they are now; extra data of another compression no longer applies.
void applySettings(VxPlatformSoundRecorder& target)
{
    // Starts from the recorder's present configuration, so that whatever is not set below, such as
    // extra data from a dialog, is carried over.
    VxPlatformSoundRecorderConfiguration configuration = VxPlatformGetSoundRecorderConfiguration(&target);
    configuration.sampleRate = Vxrecordrate;
    configuration.sampleSize = Vxrecordsamplesize;
    configuration.channelCount = Vxrecordchannels;
    // The record settings write linear PCM as "raw ", the recorder as 'lpcm'; every other code
    // passes unchanged. takeSettings translates back, so the two must agree.
    const uint32_t compression =
        Vxrecordcompression == std::array{'r', 'a', 'w', ' '} ? kLinearPcm : codeOf(Vxrecordcompression);
    // The comparison has to come before the new compression is stored, or the two would always be
    // equal and stale extra data would stay.
    if (compression != configuration.compressionType)
        configuration.extraData.clear();
    configuration.compressionType = compression;
    configuration.input = codeOf(Vxrecordinput);
    switch (Vxrecordformat) {
    case VxRecordFormat::Wave: configuration.fileType = codeOf({'W', 'A', 'V', 'E'}); break;
    case VxRecordFormat::Ulaw: configuration.fileType = codeOf({'U', 'L', 'A', 'W'}); break;
    case VxRecordFormat::Movie: configuration.fileType = codeOf({'M', 'o', 'o', 'V'}); break;
    default: configuration.fileType = codeOf({'A', 'I', 'F', 'F'}); break;
    }
    VxPlatformSetSoundRecorderConfiguration(&target, configuration);
}

// What a dialog accepted becomes the record settings.
void takeSettings(const VxPlatformSoundRecorder& source)
{
    // Rate, sample size, channels and compression are taken over; the file format and the input
    // keep their former settings.
    const VxPlatformSoundRecorderConfiguration configuration = VxPlatformGetSoundRecorderConfiguration(&source);
    Vxrecordrate = configuration.sampleRate;
    Vxrecordsamplesize = static_cast<uint16_t>(configuration.sampleSize);
    Vxrecordchannels = static_cast<uint16_t>(configuration.channelCount);
    const std::string code =
        configuration.compressionType == kLinearPcm ? std::string("raw ") : textOf(configuration.compressionType);
    std::copy_n(code.begin(), 4, Vxrecordcompression.begin());
}

} // namespace

// Permission, path and recorder are checked before anything is stopped, so a refused or
// unresolvable request leaves a running recording alone.
void VxMultimediaExecRecord(VxExecutionContext& context, VxStringRef file)
{
    if (!context.ensurePrivacyIsAllowed())
        return;
    VxOwnedString resolved;
    if (!VxSystemResolvePath(file, resolved))
        return;
    VxPlatformSoundRecorder* target = getRecorder();
    if (target == nullptr)
        return;
    // The running recording is finished first, with the settings that it began with.
    VxPlatformStopSoundRecording(target);
    applySettings(*target);
    // A failure to start is not reported here: the script can ask whether a recording is running.
    std::ignore = VxPlatformStartSoundRecording(target, VxStringConvertToUTF8(resolved));
}

void VxMultimediaExecStopRecording(VxExecutionContext&)
{
    VxMultimediaStopRecorder();
}

void VxMultimediaExecPauseRecording(VxExecutionContext&)
{
    if (recorder)
        VxPlatformPauseSoundRecording(recorder);
}

void VxMultimediaExecResumeRecording(VxExecutionContext&)
{
    if (recorder)
        VxPlatformResumeSoundRecording(recorder);
}

bool VxMultimediaIsRecording()
{
    return recorder && VxPlatformSoundRecorderIsRecording(recorder);
}

// Does nothing when no recorder was ever made. The recorder itself is kept for the next recording.
void VxMultimediaStopRecorder()
{
    if (recorder)
        VxPlatformStopSoundRecording(recorder);
}

// Gives one line for each compressor, its name and its four-character code with a comma between.
// Asking may create the recorder; if there is none, the list is empty.
void VxMultimediaEvalRecordCompressionTypes(VxExecutionContext&, VxOwnedString& result)
{
    std::string lines;
    if (VxPlatformSoundRecorder* target = getRecorder())
        std::ignore = VxPlatformListSoundRecorderCompressors(
            target,
            [](void* list, uint32_t id, const char* name) {
                auto& text = *static_cast<std::string*>(list);
                text += (text.empty() ? "" : "\n") + std::string(name) + "," + textOf(id);
                return true;
            },
            &lines);
    result = VxStringFromUTF8(lines);
}

void VxMultimediaEvalRecordLoudness(VxExecutionContext&, uint32_t& result)
{
    // Rounds down to a whole number, so 37.9 gives 37; without a recorder the loudness is 0.
    result = recorder ? static_cast<uint32_t>(std::floor(VxPlatformGetSoundRecorderLoudness(recorder))) : 0;
}

// The result stays empty when the settings are accepted and becomes "Cancel" when the user
// declines. The dialog opens with the present record settings, because they are applied first.
void VxMultimediaExecAnswerRecord(VxExecutionContext&)
{
    VxExecutionContext::setTheResultToEmpty();
    VxPlatformSoundRecorder* target = getRecorder();
    if (target == nullptr)
        return;
    applySettings(*target);
    VxPlatformBeginSoundRecorderDialog(target);
    // The dialog may run while events are handled; it ends when the user closes it, and the wait stops early when
    // the script is aborted or the program quits.
    while (VxPlatformEndSoundRecorderDialog(target) == VxPlatformDialogResult::Running) {
        if (!Vxscreen || Vxscreen->wait(10, true, true))
            break;
    }
    // Asked again because the loop can also be left while the dialog is still running. In that
    // case the default branch changes neither the settings nor the result.
    switch (VxPlatformEndSoundRecorderDialog(target)) {
    case VxPlatformDialogResult::Done: takeSettings(*target); break;
    case VxPlatformDialogResult::Cancelled: VxExecutionContext::setTheResultToCString("Cancel"); break;
    default: break;
    }
}

// An accepted choice goes into "it" as a description and leaves the result empty. With dontUseQt
// set, the statement ends at once with an empty result and "it" unchanged.
void VxMultimediaExecAnswerEffect(VxExecutionContext& context)
{
    VxExecutionContext::setTheResultToEmpty();
    if (Vxdontuseqt)
        return;
    const std::vector<std::string_view> names = VxNamedEffectNames();
    std::vector<VxOptionsDialogField> fields(1);
    fields[0].label = "Effect:";
    fields[0].choices.assign(names.begin(), names.end());
    bool accepted = false;
    // An empty list, a missing screen and a dialog that fails all give the same message. Testing
    // for the empty list first also ensures that there is a name to index afterwards.
    if (names.empty() || !Vxscreen || !Vxscreen->showOptionsDialog("Visual Effect", fields, accepted))
        return VxExecutionContext::setTheResultToCString("can't get effect list");
    if (!accepted)
        return VxExecutionContext::setTheResultToCString("Cancel");
    VxOwnedString description;
    // The chosen position indexes names directly, which works because the choices were copied from
    // it in the same order; sorting only one of them would describe the wrong effect.
    if (!VxNamedEffectDescribe(names[fields[0].chosen], description))
        return context.setError();
    context.setItToValue(description);
}

namespace {

// Each row ties a function's id to the evaluation that answers it. VxMultimediaEvalMCISendString
// has no row in this table.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxMultimediaEvalSound>(VxFunctionId::Sound),
    function<VxMultimediaEvalMovie>(VxFunctionId::Movie),
    function<VxMultimediaEvalQTVersion>(VxFunctionId::QtVersion),
    function<VxMultimediaEvalQTEffects>(VxFunctionId::QtEffects),
    function<VxMultimediaEvalRecordCompressionTypes>(VxFunctionId::RecordCompressionTypes),
    function<VxMultimediaEvalRecordLoudness>(VxFunctionId::RecordLoudness),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Multimedia, kFunctionRows);
