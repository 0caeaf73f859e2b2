// Playing, pausing, stepping and stopping; the selection and the callbacks; what the platform player reports, and the
// messages that it leads to.

#include "engine/media/player.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/number_text.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

// The C library's white space, which is what separates a callback's message from its parameter.
bool isCallbackSpace(char16_t c)
{
    // The range from '\t' to '\r' takes in tab, newline, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

// Times

uint32_t VxPlayer::getDuration() const
{
    // Zero stands for "no movie", and the same holds for the time scale, current time and loaded
    // time below.
    uint32_t duration = 0;
    if (hasMovie())
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Duration,
                                    VxPlatformPropertyType::UInt32, &duration);
    return duration;
}

uint32_t VxPlayer::getTimeScale() const
{
    uint32_t scale = 0;
    if (hasMovie())
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::TimeScale,
                                    VxPlatformPropertyType::UInt32, &scale);
    return scale;
}

uint32_t VxPlayer::getMovieTime() const
{
    uint32_t time = 0;
    if (hasMovie())
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::CurrentTime,
                                    VxPlatformPropertyType::UInt32, &time);
    return time;
}

uint32_t VxPlayer::getLoadedTime() const
{
    uint32_t time = 0;
    if (hasMovie())
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::LoadedTime,
                                    VxPlatformPropertyType::UInt32, &time);
    return time;
}

void VxPlayer::setMovieTime(uint32_t time, bool notify)
{
    // The time is remembered even when there is no movie to move.
    m_lastTime = time;
    if (!hasMovie())
        return;
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::CurrentTime, VxPlatformPropertyType::UInt32,
                                &time);
    // This runs the same handler as a report from the platform player, so it can extend a
    // selection that is being played and queue a CurrentTimeChanged message.
    if (notify)
        handleCurrentTimeChanged();
}

// Pushes m_startTime and m_endTime to the platform player, which happens only when its own pair
// differs. An unchanged selection therefore sends no SelectionChanged.
void VxPlayer::setSelection(bool notify)
{
    if (!hasMovie())
        return;
    using enum VxPlatformPlayerProperty;
    uint32_t start = 0, end = 0;
    VxPlatformGetPlayerProperty(m_platformPlayer, StartTime, VxPlatformPropertyType::UInt32, &start);
    VxPlatformGetPlayerProperty(m_platformPlayer, FinishTime, VxPlatformPropertyType::UInt32, &end);
    if (start != m_startTime || end != m_endTime) {
        // One missing end is enough to drop the whole selection: a start of 500 with no end goes
        // to the player as 0 and 0, while the members keep their values.
        const bool isNone = m_startTime == kVxNoMovieTime || m_endTime == kVxNoMovieTime;
        const uint32_t newStart = isNone ? 0 : m_startTime, newEnd = isNone ? 0 : m_endTime;
        VxPlatformSetPlayerProperty(m_platformPlayer, FinishTime, VxPlatformPropertyType::UInt32, &newEnd);
        VxPlatformSetPlayerProperty(m_platformPlayer, StartTime, VxPlatformPropertyType::UInt32, &newStart);
        if (notify)
            deliverNow(VxNames::SelectionChanged);
        redrawController();
    }
    // While a selection is being played, playPause has turned the player's PlaySelection off, and
    // putting the flag back here would undo that.
    if (!(m_transient & VxPlayerTransient::PlayingSelection))
        setPlaySelection(getFlag(VxPlayerFlags::PlaySelection));
}

void VxPlayer::setStartTime(uint32_t time)
{
    const uint32_t duration = getDuration();
    // A start past the end is pulled back to it: with a duration of 6000, 9000 is stored as 6000.
    // Without a movie the duration is 0, so the stored start is 0 too.
    m_startTime = time != 0 && time > duration ? duration : time;
    if (hasMovie())
        VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::StartTime,
                                    VxPlatformPropertyType::UInt32, &m_startTime);
    redrawController();
}

// Sends m_endTime as it stands. The caller sets the member first, and unlike the start it is not
// limited to the duration here.
void VxPlayer::setEndTime()
{
    if (hasMovie())
        VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::FinishTime,
                                    VxPlatformPropertyType::UInt32, &m_endTime);
    redrawController();
}

// Switches

namespace {

void setPlatformBool(VxPlatformPlayer* player, VxPlatformPlayerProperty id, bool value)
{
    // The property call takes an address, which the by-value parameter provides.
    VxPlatformSetPlayerProperty(player, id, VxPlatformPropertyType::Bool, &value);
}

} // namespace

void VxPlayer::setLooping(bool looping)
{
    if (hasMovie())
        setPlatformBool(m_platformPlayer, VxPlatformPlayerProperty::Loop, looping);
}

void VxPlayer::setShowSelection(bool show)
{
    if (hasMovie())
        setPlatformBool(m_platformPlayer, VxPlatformPlayerProperty::ShowSelection, show);
}

void VxPlayer::setPlaySelection(bool play)
{
    if (hasMovie())
        setPlatformBool(m_platformPlayer, VxPlatformPlayerProperty::PlaySelection, play);
}

void VxPlayer::setMirrored(bool mirrored)
{
    if (hasMovie())
        setPlatformBool(m_platformPlayer, VxPlatformPlayerProperty::Mirrored, mirrored);
}

// Asks the platform player itself, not the Paused state, which changes with the messages in
// timer() and can lag behind it. No movie counts as paused.
bool VxPlayer::isPaused() const
{
    return !hasMovie() || !VxPlatformPlayerIsPlaying(m_platformPlayer);
}

uint16_t VxPlayer::getLoudness()
{
    // The player's volume, when there is one, overwrites m_loudness; otherwise the last stored
    // value is the answer.
    if (isPrepared() && m_platformPlayer)
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Volume, VxPlatformPropertyType::UInt16,
                                    &m_loudness);
    return m_loudness;
}

void VxPlayer::applyLoudness()
{
    if (isPrepared() && m_platformPlayer)
        VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Volume, VxPlatformPropertyType::UInt16,
                                    &m_loudness);
}

// Playback

void VxPlayer::deliverNow(VxNameRef message)
{
    // Calling timer() directly means the message is handled before this returns, whereas messages
    // queued on Vxscreen are handled later.
    timer(message, {});
}

// Prepares the movie, attaches its player to the stack's window if that has not been done, then
// starts it. The result tells whether there was a file to prepare; a failure inside playPause does
// not change it.
bool VxPlayer::playStart()
{
    if (!prepare() || VxStringIsEmpty(m_fileName))
        return false;
    if (m_platformPlayer && !(m_transient & VxPlayerTransient::Attached)) {
        VxPlatformAttachPlayer(m_platformPlayer, getStack() ? getStack()->getWindow() : nullptr);
        // The flag keeps a second start from attaching again; playStop clears it when it detaches.
        setTransientFlag(VxPlayerTransient::Attached, true);
    }
    std::ignore = playPause(false);
    return true;
}

// True pauses and false plays. It fails when the player is not prepared or has no platform player.
bool VxPlayer::playPause(bool pause)
{
    if (!isPrepared())
        return false;
    // Pausing ends the playing of a selection, so a later setSelection applies the PlaySelection
    // flag again.
    if (pause)
        setTransientFlag(VxPlayerTransient::PlayingSelection, false);
    if (!m_platformPlayer)
        return false;
    // deliverNow runs message handling in the middle of this method, and members are still used
    // afterwards, so the object stays pinned until the end.
    const VxObjectPin pin(*this);
    // Read before any message goes out, because timer() changes Paused itself. Comparing with the
    // old state keeps a repeated pause or play from sending its message twice.
    const bool wasPaused = getState(VxPlayerState::Paused);
    if (pause) {
        VxPlatformStopPlayer(m_platformPlayer);
        m_playRate = 0;
        if (!wasPaused)
            deliverNow(VxNames::PlayPaused);
    } else {
        // A selection that is being played grows with the current time, so playback must not be
        // confined to the selection as it is now.
        setPlaySelection(getFlag(VxPlayerFlags::PlaySelection) && !(m_transient & VxPlayerTransient::PlayingSelection));
        m_playRate = 1.0;
        VxPlatformStartPlayer(m_platformPlayer, 1.0);
        if (wasPaused)
            deliverNow(VxNames::PlayStarted);
    }
    // Needed even after a message: it settles the state on what was asked for, whatever handling
    // the message did to it.
    setState(VxPlayerState::Paused, pause);
    redrawController();
    return true;
}

bool VxPlayer::playStop()
{
    m_naturalWidth = m_naturalHeight = 0;
    if (!isPrepared()) {
        // A file made for the player goes even when it never played.
        removeTemporaryFile();
        return false;
    }
    // With Prepared cleared first, a second or nested call takes the early return above and does
    // not stop the player again.
    setState(VxPlayerState::Prepared | VxPlayerState::Paused, false);
    m_lastTime = 0;
    setTransientFlag(VxPlayerTransient::PlayingSelection, false);
    if ((m_transient & VxPlayerTransient::Attached) && m_platformPlayer) {
        VxPlatformStopPlayer(m_platformPlayer);
        VxPlatformDetachPlayer(m_platformPlayer);
        setTransientFlag(VxPlayerTransient::Attached, false);
    } else if (m_platformPlayer) {
        VxPlatformStopPlayer(m_platformPlayer);
    }
    redrawController();
    removeTemporaryFile();
    // A clip's player goes for good once it stops.
    if (m_temporary && !getState(VxPlayerState::Closing) && deleteObject()) {
        // Deletion is scheduled, not done on the spot, as callers such as timer() are still
        // running on this object.
        setTransientFlag(VxPlayerTransient::Discarded, true);
        scheduleDeletion();
    }
    return true;
}

// Makes m_playRate, set beforehand by the caller, take effect. Zero means paused and any other
// rate, negative ones included, means playing. The state and messages follow the rate even when
// there is no movie.
void VxPlayer::applyPlayRate()
{
    if (hasMovie()) {
        VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Rate, VxPlatformPropertyType::Double,
                                    &m_playRate);
        if (m_playRate != 0)
            VxPlatformStartPlayer(m_platformPlayer, m_playRate);
    }
    const VxObjectPin pin(*this);
    const bool wasPaused = getState(VxPlayerState::Paused);
    if (m_playRate != 0) {
        if (wasPaused)
            deliverNow(VxNames::PlayStarted);
        setState(VxPlayerState::Paused, false);
    } else {
        if (!wasPaused)
            deliverNow(VxNames::PlayPaused);
        setState(VxPlayerState::Paused, true);
    }
    redrawController();
}

void VxPlayer::stepForward()
{
    if (isPrepared() && m_platformPlayer)
        VxPlatformStepPlayer(m_platformPlayer, 1);
}

void VxPlayer::stepBackward()
{
    if (isPrepared() && m_platformPlayer)
        VxPlatformStepPlayer(m_platformPlayer, -1);
}

void VxPlayer::togglePlaying()
{
    if (!isPrepared() || getState(VxPlayerState::Paused))
        m_playRate = 1.0;
    // Passing the opposite of Paused does the toggle: a paused player gets playPause(false) and
    // starts. An unprepared one has to go through playStart, since playPause would refuse it.
    if (isPrepared())
        std::ignore = playPause(!getState(VxPlayerState::Paused));
    else
        std::ignore = playStart();
    layerRedrawRect(getPartRect(getControllerRect(), VxPlayerPart::PlayButton));
}

void VxPlayer::playSelection()
{
    // Set before togglePlaying, because playPause reads it to decide whether playback is confined
    // to the selection.
    setTransientFlag(VxPlayerTransient::PlayingSelection, true);
    const uint32_t now = getMovieTime();
    // With no selection yet, both ends start at the current time. Starting at 1000, time reports
    // move the end on, say to 3900; a second call at 4000 pauses and sets the end to 4000, giving
    // 1000 to 4000.
    if (m_startTime == kVxNoMovieTime || m_endTime == kVxNoMovieTime || m_startTime == m_endTime)
        m_startTime = m_endTime = now;
    if (VxStringIsEmpty(m_fileName))
        return;
    togglePlaying();
    if (getState(VxPlayerState::Paused))
        m_endTime = getMovieTime();
    setSelection(true);
}

// The callbacks

void VxPlayer::setCallbacks(VxStringRef callbacks)
{
    m_callbacks = VxRetained(callbacks);
    parseCallbacks();
}

void VxPlayer::parseCallbacks()
{
    // Empty callbacks leave the table and the markers as they were.
    if (!m_platformPlayer || VxStringIsEmpty(m_callbacks))
        return;
    // Each line has the form time, comma, message, then an optional parameter. "1500,showCaption
    // two" gives time 1500, message showCaption and parameter " two", with its leading space;
    // "3000,next" has no parameter, so it gets the time text "3000".
    m_callbackTable.clear();
    const std::u16string text = VxStringConvertToUnicode(m_callbacks);
    for (size_t i = 0; i < text.size();) {
        // A time ends at the next comma, wherever it is. Without one the parse ends: what it has made so far stays
        // in the table, but the platform player keeps the markers it had.
        const size_t comma = text.find(u',', i);
        if (comma == std::u16string::npos)
            return;
        size_t lineEnd = text.find(u'\n', comma);
        lineEnd = lineEnd == std::u16string::npos ? text.size() : lineEnd;
        const std::u16string timeText = text.substr(i, comma - i);
        Callback& entry = m_callbackTable.emplace_back();
        double time = 0;
        const VxOwnedString timeString = VxStringFromUTF16(timeText);
        // A double outside the range of uint32_t must not be cast, hence the checks and the limit:
        // 1500.7 becomes 1500 and 5000000000 becomes 4294967295. A time that fails the checks
        // leaves the entry's initial time, but the entry stays in the table.
        if (VxUtilStringToDouble(timeString, time) && std::isfinite(time) && time >= 0)
            entry.time = static_cast<uint32_t>(std::min<double>(time, UINT32_MAX));
        size_t message = comma + 1;
        while (message < lineEnd && isCallbackSpace(text[message]))
            ++message;
        size_t space = message;
        while (space < lineEnd && !isCallbackSpace(text[space]))
            ++space;
        std::ignore = VxNameCreate(VxStringFromUTF16(text.substr(message, space - message)), entry.message.out());
        entry.parameter =
            space < lineEnd ? VxStringFromUTF16(text.substr(space, lineEnd - space)) : VxOwnedString(timeString);
        // On the last line lineEnd is the text's size, so this steps past it and ends the loop.
        i = lineEnd + 1;
    }
    if (VxStringIsEmpty(m_fileName))
        return;
    std::vector<uint32_t> times;
    times.reserve(m_callbackTable.size());
    for (const Callback& entry : m_callbackTable)
        times.push_back(entry.time);
    // The array merely points into times, which must therefore outlive the call below.
    const VxPlatformUInt32Array markers{times.data(), static_cast<uint32_t>(times.size())};
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Markers,
                                VxPlatformPropertyType::UInt32Array, &markers);
}

// What the platform player reports

void VxPlayer::handleMarkerReached(uint32_t time)
{
    // Times must match exactly. Entries that share a time each queue their message, in the order
    // of the text, and entries without a message are skipped.
    for (const Callback& entry : m_callbackTable) {
        if (entry.time != time || !entry.message)
            continue;
        VxArgumentList arguments;
        arguments.add(VxArgument(entry.parameter.get()));
        Vxscreen->addMessage(*this, entry.message, 0, std::move(arguments));
        VxPlatformBreakWait();
    }
}

void VxPlayer::handleCurrentTimeChanged()
{
    if (m_transient & VxPlayerTransient::PlayingSelection) {
        // With Shift up, a time change ends the playing of the selection. The pause clears
        // PlayingSelection, but this last time is still taken into the selection below.
        if (!(Vxmodifierstate & VxModifiers::Shift))
            std::ignore = playPause(true);
        const uint32_t now = getMovieTime();
        // With a selection of 1000 to 4000, a time of 2000 moves the start to 2000 and 5000 moves
        // the end to 5000. A time before the start, or equal to either end, changes nothing.
        if (now < m_endTime && now > m_startTime)
            m_startTime = now;
        else if (now > m_endTime)
            m_endTime = now;
        setSelection(true);
    }
    redrawController();
    // At most one time change waits in the queue, however often the player reports. timer() clears
    // the state on delivery.
    if (!getState(VxPlayerState::TimeChangeQueued)) {
        setState(VxPlayerState::TimeChangeQueued, true);
        VxArgumentList arguments;
        arguments.add(VxArgument(static_cast<double>(getMovieTime())));
        Vxscreen->addMessage(*this, VxNames::CurrentTimeChanged, 0, std::move(arguments));
        VxPlatformBreakWait();
    }
}

void VxPlayer::handlePlayFinished()
{
    m_playRate = 0;
    // Paused is not set here but when timer() receives PlayStopped.
    Vxscreen->delayMessage(*this, VxNames::PlayStopped);
}

// Messages sent by deliverNow and those from the queue meet here. The player's state is brought up
// to date first, then the message goes on to VxControl.
void VxPlayer::timer(VxNameRef message, VxArguments arguments)
{
    const VxObjectPin pin(*this);
    if (VxNameIsEqualToCaseless(message, VxNames::PlayStarted)) {
        setState(VxPlayerState::Paused, false);
        redrawController();
    } else if (VxNameIsEqualToCaseless(message, VxNames::PlayStopped)) {
        setState(VxPlayerState::Paused, true);
        redrawController();
        setTransientFlag(VxPlayerTransient::PlayingSelection, false);
        if (m_temporary) {
            // Stopping a temporary player can schedule its deletion, so the message goes no
            // further.
            std::ignore = playStop();
            return;
        }
    } else if (VxNameIsEqualToCaseless(message, VxNames::PlayPaused)) {
        setState(VxPlayerState::Paused, true);
        redrawController();
        setTransientFlag(VxPlayerTransient::PlayingSelection, false);
    } else if (VxNameIsEqualToCaseless(message, VxNames::CurrentTimeChanged)) {
        if (!arguments.empty()) {
            // Cleared before the message is passed on, so that a time change during its handling
            // can queue the next one.
            setState(VxPlayerState::TimeChangeQueued, false);
            // The time when it is delivered, not when it was queued.
            VxArgumentList now;
            now.add(VxArgument(static_cast<double>(getMovieTime())));
            return VxControl::timer(message, now);
        }
    } else if (VxNameIsEqualToCaseless(message, VxNames::Internal)) {
        stepRepeat();
        // The timer renews itself for as long as Internal messages arrive, and VxControl does not
        // see them.
        Vxscreen->addTimer(*this, VxNames::Internal, Vxblinkrate);
        return;
    }
    VxControl::timer(message, arguments);
}

// Keys

bool VxPlayer::keyDown(VxStringRef text, uint32_t key)
{
    // With Shift down every key is consumed here, and Space starts or ends the playing of a
    // selection.
    if (Vxmodifierstate & VxModifiers::Shift) {
        if (isPrepared() && key == VxKeys::Space)
            playSelection();
        redrawController();
        return true;
    }
    if (isPrepared()) {
        // Taken before stepping, so that an arrow key pauses a player that was running when the
        // key was pressed.
        const bool wasPaused = isPaused();
        if (key == VxKeys::Left || key == VxKeys::Right) {
            if (key == VxKeys::Left)
                stepBackward();
            else
                stepForward();
            if (!wasPaused)
                std::ignore = playPause(true);
        } else if (key == VxKeys::Space || key == VxKeys::Return) {
            std::ignore = playPause(!wasPaused);
        }
        redrawController();
    }
    // NoMessages stops just the passing on of the key; the player has already acted on it.
    if (getState(VxObjectState::NoMessages))
        return false;
    return VxControl::keyDown(text, key);
}

bool VxPlayer::keyUp(VxStringRef, uint32_t)
{
    return false;
}
