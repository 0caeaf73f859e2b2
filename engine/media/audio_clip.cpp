/*
 * Keeps, plays and saves sounds, with one platform sound shared by all clips.
 * VxAudioClipStartPlaying ends what plays, records the clip, the default stack and the looping
 * flag in the shared state, and calls play(), which creates the platform sound. The end reaches
 * the clip as an internal timer message: timer() releases the sound, and finishSound() clears the
 * state and sends "playStopped". A clip made for one play is owned here until then and leaves
 * through the deletion pool.
 */
#include "engine/media/audio_clip.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/services.h"
#include "engine/media/sound_playback.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "engine/system/files.h"
#include "engine/system/streams/record_tags.h"
#include "engine/system/streams/stream_io.h"
#include "engine/system/system.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "platform/media/platform_sound.h"
#include "platform/media/system_volume.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

constinit VxSoundState Vxsound;

namespace {

using enum VxPropertyId;

const VxObjectClass kClass{VxRecordTag::AudioClip, VxObjectClass::construct<VxAudioClip>};
const VxObjectTemplate kTemplate{VxObjectType::AudioClip, Vxtemplateaudioclip};

constinit VxPropertyTable properties(&Vxobjectproperties);

constexpr VxExecEnumElement kDestinations[] = {
    {"external", VxPlayDestination::External},
    {"internal", VxPlayDestination::Internal},
};
constexpr VxExecEnumTypeInfo kDestinationType{kDestinations};

constexpr VxPropertyInfo kRows[] = {
    property<&VxAudioClip::GetSize>(Size),
    property<&VxAudioClip::GetPlayDestination, &VxAudioClip::SetPlayDestination>(PlayDestination, kDestinationType),
    property<&VxAudioClip::GetPlayLoudness, &VxAudioClip::SetPlayLoudness>(PlayLoudness),
};
const VxPropertyRegistration kRegistration(properties, kRows);

// The template takes the system volume as its loudness.
const VxStartupStep kReadLoudness{VxStartupStage::Objects, [] {
                                      VxAudioClipReadSystemLoudness(*Vxtemplateaudioclip);
                                      return true;
                                  }};

// The one sound of the engine, which belongs to the playing clip, and the clip that plays it when no stack owns it.
VxPlatformSound* currentSound = nullptr;
std::unique_ptr<VxAudioClip> disposableClip;

void releaseSound()
{
    VxPlatformSoundStop(currentSound);
    // The pointer must be emptied along with the release, because play() takes a non-null one for
    // a sound that has already been started.
    VxPlatformSoundRelease(std::exchange(currentSound, nullptr));
}

// A sound still playing when the engine closes stops without a word, and the clip made for it goes while the screen
// that holds its timer is still there.
const VxShutdownStep stopSound{VxShutdownStage::Objects, [] {
                                   // Calls stop() directly, since VxSoundStopPlayback would go on
                                   // to send "playStopped" while the engine closes.
                                   if (Vxplayingaudioclip)
                                       Vxplayingaudioclip->stop();
                                   // Cleared before the clip is destroyed; otherwise its
                                   // destructor would find itself playing and do the clean-up
                                   // again.
                                   Vxplayingaudioclip = nullptr;
                                   disposableClip.reset();
                               }};

void sendPlayStopped(VxStack* stack, const VxAudioClip& clip)
{
    // The card is looked up at the moment of sending. With no stack, a closed one or one without a
    // current card, nothing is sent.
    if (VxCard* card = stack && stack->isOpen() ? stack->getCurrentCard() : nullptr)
        card->sendMessageWithValues(VxNames::PlayStopped, {VxNameGetString(clip.getName())});
}

} // namespace

VxAudioClip::VxAudioClip() : VxObject(VxObjectType::AudioClip) {}

// The loudness goes through getLoudness(), so a source that still follows the system reads the
// volume now and the copy gets a settled number. The copy's own m_loudnessFollowsSystem and
// m_disposable start out false.
VxAudioClip::VxAudioClip(const VxAudioClip& source)
    : VxObject(source), m_sound(source.m_sound), m_loudness(source.getLoudness())
{}

VxAudioClip::~VxAudioClip()
{
    // A clip can go while it plays. Its queued timer and the shared pointer would then refer to a
    // destroyed object.
    if (Vxplayingaudioclip == this) {
        Vxscreen->cancelMessageObject(*this);
        releaseSound();
        Vxplayingaudioclip = nullptr;
    }
}

const VxPropertyTable& VxAudioClip::getPropertyTable() const
{
    return properties;
}

// Properties

VxPlayDestination VxAudioClip::GetPlayDestination() const
{
    return getFlag(VxAudioClipFlags::ExternalDestination) ? VxPlayDestination::External : VxPlayDestination::Internal;
}

void VxAudioClip::SetPlayDestination(VxPlayDestination destination)
{
    setFlag(VxAudioClipFlags::ExternalDestination, destination == VxPlayDestination::External);
}

uint16_t VxAudioClip::getLoudness() const
{
    // The system volume is taken once: the first call stores it and clears the flag, so later
    // changes of the volume do not reach this clip. The two fields are mutable to let a const
    // getter do this.
    if (m_loudnessFollowsSystem) {
        m_loudnessFollowsSystem = false;
        m_loudness = VxAudioClipGetSystemLoudness();
    }
    return m_loudness;
}

void VxAudioClip::SetPlayLoudness(int16_t loudness)
{
    // A loudness set by hand ends the following of the system; with the flag left on, the next
    // getLoudness() would overwrite it.
    m_loudnessFollowsSystem = false;
    m_loudness = static_cast<uint16_t>(std::clamp<int16_t>(loudness, 0, 100));
    // The flag decides whether save() writes the loudness. For example, 130 is clamped to 100 and
    // clears it, while -5 becomes 0 and sets it.
    setFlag(VxAudioClipFlags::HasLoudness, m_loudness != 100);
}

// Life

bool VxAudioClip::deleteObject()
{
    // The answer is kept in a local because the clip itself is handed to VxStackDeleteClip; no
    // member is used after that call.
    const bool deleted = VxObject::deleteObject();
    VxStackDeleteClip(*this);
    return deleted;
}

void VxAudioClip::paste()
{
    // The default stack gets a copy and this clip stays as it is. Without a default stack nothing
    // happens.
    if (Vxdefaultstack)
        Vxdefaultstack->appendClip(std::make_unique<VxAudioClip>(*this));
}

// Importing and playing

bool VxAudioClip::import(const std::string& path, std::span<const uint8_t> file)
{
    if (!VxSoundFileRead(file, m_sound))
        return false;
    // The name is the part after the last slash: "sounds/ding.wav" gives "ding.wav", and a path
    // without a slash is used whole. If the name cannot be made, the import still succeeds and the
    // clip keeps the name it had.
    const size_t slash = path.rfind('/');
    VxOwnedName name;
    if (VxNameCreate(VxStringFromUTF8(slash == std::string::npos ? path : path.substr(slash + 1)), name.out()))
        setName(name);
    return true;
}

bool VxAudioClip::play()
{
    // Only a call that finds no sound creates and starts one. A later call skips to the checks
    // below, so the volume and looping are not applied again.
    if (currentSound == nullptr) {
        const std::vector<uint8_t> image = VxSoundImageCreate(m_sound);
        currentSound = VxPlatformSoundCreateWithData(image);
        if (currentSound) {
            // The loudness of 0 to 100 becomes a fraction, so 25 gives 0.25.
            VxPlatformSoundSetVolume(currentSound, getLoudness() / 100.0);
            VxPlatformSoundSetLooping(currentSound, Vxaudiolooping);
            VxPlatformSoundPlay(currentSound);
        }
    }
    if (currentSound == nullptr)
        return false;
    // Without a valid stack there would be no card to tell of the end, so the default stack takes
    // its place.
    if (!Vxaudioclipstack.isValid())
        Vxaudioclipstack = Vxdefaultstack;
    if (VxPlatformSoundIsPlaying(currentSound))
        return true;
    // The sound is over or never began. Releasing it lets the next play() start afresh;
    // Vxplayingaudioclip is left for the caller to deal with.
    Vxscreen->cancelMessageObject(*this);
    releaseSound();
    return false;
}

// Silences the clip and no more: it stays the playing clip and no message is sent.
// VxSoundStopPlayback calls timer() afterwards to complete the end.
void VxAudioClip::stop()
{
    Vxscreen->cancelMessageObject(*this);
    releaseSound();
}

// The sound has ended, or could not play: the card that started it hears of it, and a clip made for the one play goes.
void VxAudioClip::finishSound()
{
    const VxObjectPin pin(*this);
    // The clip and the stack are both taken out of the shared state before the message goes. A
    // handler that starts another sound then finds nothing playing, and what it records is not
    // wiped afterwards.
    if (Vxplayingaudioclip == this)
        Vxplayingaudioclip = nullptr;
    VxStack* stack = static_cast<VxStack*>(std::exchange(Vxaudioclipstack, nullptr).get());
    sendPlayStopped(stack, *this);
    if (disposableClip.get() == this)
        VxDeletionPoolQueue(std::move(disposableClip));
}

void VxAudioClip::timer(VxNameRef message, VxArguments arguments)
{
    if (!VxNameIsEqualToCaseless(message, VxNames::Internal)) {
        VxObject::timer(message, arguments);
        return;
    }
    if (Vxplayingaudioclip == this && VxPlatformSoundIsPlaying(currentSound))
        return;
    // The end is told once: a check that is still queued would tell it again, to whoever plays next.
    Vxscreen->cancelMessageObject(*this);
    // Another clip may be the playing one by now, and its sound must not be released.
    if (Vxplayingaudioclip == this)
        releaseSound();
    finishSound();
}

void VxAudioClipStartPlaying(VxAudioClip& clip, bool looping, std::unique_ptr<VxAudioClip> disposable)
{
    // This has to come first: ending the old sound clears the shared state that is filled in
    // below, and it can send "playStopped" to a card.
    VxSoundStopPlayback();
    if (disposable) {
        disposable->setDisposable(true);
        disposableClip = std::move(disposable);
    }
    Vxplayingaudioclip = &clip;
    Vxaudioclipstack = Vxdefaultstack;
    Vxaudiolooping = looping;
    if (clip.play()) {
        Vxscreen->addTimer(clip, VxNames::Internal, looping ? 16 : 1000);
        return;
    }
    // Samples that nothing can play last as long as they would have, and then end all the same.
    if (Vxplayingaudioclip == &clip) {
        const double seconds = VxSoundSamplesGetDuration(clip.getSamples());
        Vxscreen->cancelMessageObject(clip);
        if (VxStack* stack = static_cast<VxStack*>(Vxaudioclipstack.get()); stack && stack->getCurrentCard()) {
            // The message is addressed to the card and carries the clip's name, because a
            // disposable clip is queued for deletion below and cannot wait for the end. Samples
            // that last 2.5 seconds have it sent 2.5 seconds from now.
            VxArgumentList arguments;
            arguments.add(VxArgument(VxNameGetString(clip.getName())));
            Vxscreen->addMessage(*stack->getCurrentCard(), VxNames::PlayStopped, VxSystemGetCurrentTime() + seconds,
                                 std::move(arguments));
        }
        // The state is cleared at once, so VxAudioClipIsPlaying answers false during that wait.
        Vxplayingaudioclip = nullptr;
        Vxaudioclipstack = nullptr;
        if (disposableClip.get() == &clip)
            VxDeletionPoolQueue(std::move(disposableClip));
    }
}

void VxAudioClipPlayNamed(VxStack& stack, VxStringRef sound)
{
    VxOwnedName name;
    if (VxNameCreate(sound, name.out())) {
        // A clip in the stack wins over a file of the same name.
        if (auto* clip = static_cast<VxAudioClip*>(stack.getObjectByName(VxObjectType::AudioClip, name))) {
            VxAudioClipStartPlaying(*clip, false);
            return;
        }
    }
    VxOwnedString path;
    if (!VxSystemResolvePath(sound, path) || !VxSystemPathExists(path, true))
        return;
    std::ifstream file(VxStringConvertToUTF8(path), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto disposable = std::make_unique<VxAudioClip>();
    // A file that cannot be opened also gives no bytes, so it ends here like an empty one.
    if (bytes.empty() || !disposable->import(VxStringConvertToUTF8(sound), bytes))
        return;
    // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the object
    // where it is, so the reference still holds when disposableClip becomes the owner.
    VxAudioClip& clip = *disposable;
    VxAudioClipStartPlaying(clip, false, std::move(disposable));
}

void VxSoundStopPlayback()
{
    if (VxAudioClip* clip = Vxplayingaudioclip) {
        // The clip is pinned because timer() can queue it for deletion if it is disposable.
        const VxObjectPin pin(*clip);
        // The sound has to be stopped before timer() is called, which returns early while the
        // sound still plays.
        clip->stop();
        clip->timer(VxNames::Internal, {});
    }
}

void VxSoundCheckPlaybackFinished()
{
    // A playing clip without a platform sound is left alone here, since there is no sound whose
    // end could be checked.
    if (VxAudioClip* clip = Vxplayingaudioclip; clip && currentSound && !VxPlatformSoundIsPlaying(currentSound))
        clip->timer(VxNames::Internal, {});
}

void VxAudioClipReadSystemLoudness(VxAudioClip& clip)
{
    // No volume is read at this point; the flag leaves that to the first getLoudness().
    clip.m_loudnessFollowsSystem = true;
    Vxsoundready = true;
}

bool VxAudioClipIsInitialised()
{
    return Vxsoundready;
}

bool VxAudioClipIsPlaying()
{
    return Vxplayingaudioclip && VxPlatformSoundIsPlaying(currentSound);
}

uint16_t VxAudioClipGetSystemLoudness()
{
    // Rounding matters: as doubles, 0.29 * 100 comes out just below 29 and would be cut to 28.
    return VxSaturate<uint16_t>(std::round(VxSoundGetSystemVolume() * 100));
}

void VxAudioClipSetSystemLoudness(uint16_t loudness)
{
    // Values above 100 count as 100, so the volume set is at most 1.0.
    VxSoundSetSystemVolume(std::min<uint16_t>(loudness, 100) / 100.0);
}

// The end of a sound, as the media module tells it. The sound is let go by the clip's timer, since the player that
// reports this is still at work on its messages.
void VxPlatformCallbackSendSoundFinished()
{
    if (VxAudioClip* clip = Vxplayingaudioclip)
        Vxscreen->addTimer(*clip, VxNames::Internal, 0);
}

// Stack files

VxIOStatus VxAudioClip::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    // The order of the writes is the layout of the record, and load() must read the fields in the
    // same order. It starts after this tag, which it does not read itself.
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::AudioClip));
    VX_IO_TRY(VxObject::save(file, part, forceExtended, version));
    VX_IO_TRY(VxIoWriteInteger(file, static_cast<uint32_t>(m_sound.bytes.size())));
    VX_IO_TRY(VxIoWrite(file, m_sound.bytes.data(), m_sound.bytes.size()));
    VX_IO_TRY(VxIoWriteIntegers(file, static_cast<uint16_t>(m_sound.format), m_sound.channels, m_sound.sampleSize,
                                m_sound.rate));
    // load() tests the same flag to know whether these two bytes are there, so the flag and the
    // field must stay in step.
    if (getFlag(VxAudioClipFlags::HasLoudness))
        VX_IO_TRY(VxIoWriteInteger(file, getLoudness()));
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxAudioClip::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxObject::load(file, version));
    uint32_t count = 0;
    VX_IO_TRY(VxIoReadInteger(file, count));
    if (count != 0) {
        std::string bytes;
        VX_IO_TRY(VxIoReadBytes(file, count, bytes));
        // The bytes pass through a local string, so the samples are replaced only after the read
        // has succeeded.
        m_sound.bytes.assign(bytes.begin(), bytes.end());
    }
    uint16_t format = 0;
    VX_IO_TRY(VxIoReadIntegers(file, format, m_sound.channels, m_sound.sampleSize, m_sound.rate));
    m_sound.format = static_cast<VxAudioClipSampleFormat>(format);
    // Without the flag nothing is read, and a new clip keeps its default of 100.
    if (getFlag(VxAudioClipFlags::HasLoudness))
        VX_IO_TRY(VxIoReadInteger(file, m_loudness));
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxAudioClip::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxAudioClip::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
