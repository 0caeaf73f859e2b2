// The properties that a player adds to those of every control.

#include "engine/media/player.h"

#include "engine/core/properties/property_table.h"
#include "engine/core/values/value_context.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

using enum VxPropertyId;
namespace Flags = VxPlayerFlags;

constexpr const char* kLoadFailure = "could not create movie reference";

// "flash" has no bit of its own and shares that of "sprite".
constexpr VxExecSetElement kMediaTypes[] = {
    {"video", 0}, {"audio", 1}, {"text", 2}, {"qtvr", 3}, {"sprite", 4}, {"flash", 4},
};
constexpr VxExecSetTypeInfo kMediaTypesType{kMediaTypes};

constexpr VxExecEnumElement kStatuses[] = {
    {"", VxPlayerStatus::None, true},
    {"loading", VxPlayerStatus::Loading, true},
    {"playing", VxPlayerStatus::Playing, true},
    {"paused", VxPlayerStatus::Paused, true},
};
// GetStatus returns only the last three of these, never None.
constexpr VxExecEnumTypeInfo kStatusType{kStatuses};

// A row with one accessor has a getter and no setter, as with Duration and Tracks, so the property
// can only be read. The rows with a type argument name the type that describes their values.
constexpr VxPropertyInfo kRows[] = {
    property<&VxPlayer::GetFileName, &VxPlayer::SetFileName>(Filename),
    property<&VxPlayer::GetDontRefresh, &VxPlayer::SetDontRefresh>(DontRefresh),
    property<&VxPlayer::GetCurrentTime, &VxPlayer::SetCurrentTime>(CurrentTime),
    property<&VxPlayer::GetLoadedTime>(LoadedTime),
    property<&VxPlayer::GetDuration>(Duration),
    property<&VxPlayer::GetLooping, &VxPlayer::SetLooping>(Looping),
    property<&VxPlayer::GetPaused, &VxPlayer::SetPaused>(Paused),
    property<&VxPlayer::GetAlwaysBuffer, &VxPlayer::SetAlwaysBuffer>(AlwaysBuffer),
    property<&VxPlayer::GetPlayRate, &VxPlayer::SetPlayRate>(PlayRate),
    property<&VxPlayer::GetStartTime, &VxPlayer::SetStartTime>(StartTime),
    property<&VxPlayer::GetEndTime, &VxPlayer::SetEndTime>(EndTime),
    property<&VxPlayer::GetShowBadge, &VxPlayer::SetShowBadge>(ShowBadge),
    property<&VxPlayer::GetShowController, &VxPlayer::SetShowController>(ShowController),
    property<&VxPlayer::GetPlaySelection, &VxPlayer::SetPlaySelection>(PlaySelection),
    property<&VxPlayer::GetShowSelection, &VxPlayer::SetShowSelection>(ShowSelection),
    property<&VxPlayer::GetCallbacks, &VxPlayer::SetCallbacks>(Callbacks),
    property<&VxPlayer::GetMovieControllerId, &VxPlayer::SetMovieControllerId>(MovieControllerId),
    property<&VxPlayer::GetMediaTypes>(MediaTypes, kMediaTypesType),
    property<&VxPlayer::GetCurrentNode, &VxPlayer::SetCurrentNode>(CurrentNode),
    property<&VxPlayer::GetPan, &VxPlayer::SetPan>(Pan),
    property<&VxPlayer::GetTilt, &VxPlayer::SetTilt>(Tilt),
    property<&VxPlayer::GetZoom, &VxPlayer::SetZoom>(Zoom),
    property<&VxPlayer::GetTracks>(Tracks),
    property<&VxPlayer::GetTrackCount>(TrackCount),
    property<&VxPlayer::GetNodes>(Nodes),
    property<&VxPlayer::GetHotspots>(Hotspots),
    property<&VxPlayer::GetConstraints>(Constraints),
    property<&VxPlayer::GetEnabledTracks, &VxPlayer::SetEnabledTracks>(EnabledTracks, kVxLines),
    property<&VxPlayer::GetPlayLoudness, &VxPlayer::SetPlayLoudness>(PlayLoudness),
    property<&VxPlayer::GetTimeScale>(TimeScale),
    property<&VxPlayer::GetFormattedHeight>(FormattedHeight),
    property<&VxPlayer::GetFormattedWidth>(FormattedWidth),
    property<&VxPlayer::GetDontUseQt, &VxPlayer::SetDontUseQt>(DontUseQt),
    property<&VxPlayer::GetStatus>(Status, kStatusType),
    property<&VxPlayer::GetMirrored, &VxPlayer::SetMirrored>(Mirrored),
};

const VxPropertyRegistration kRegistration(Vxplayerproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Player, kRows);

void VxPlayer::SetFileName(VxValueContext&, VxStringRef name)
{
    // Keeps the player alive to the end, as stopping the old movie and preparing the new one come
    // before the last uses of its members.
    const VxObjectPin pin(*this);
    VxOwnedString resolved;
    const bool isResolved = resolveFileName(name, resolved);
    // Only setting the same name again, when it does not resolve, is refused, and the player is
    // then left as it was. With "a.mov" set and missing, "a.mov" again reports the failure, while
    // a missing "b.mov" goes on and replaces the name. An empty name also goes on.
    if (!VxStringIsEmpty(m_fileName) && !VxStringIsEmpty(name) && !isResolved &&
        VxStringIsEqualTo(name, m_fileName, VxStringOptions::Exact)) {
        VxResultSetToCString(kLoadFailure);
        return;
    }
    // Stops the old movie first, so that what it leaves behind is its own.
    std::ignore = playStop();
    // The selection was measured in the old movie's time, so it is dropped with that movie.
    m_startTime = m_endTime = kVxNoMovieTime;
    // The name is kept as it was given, not as resolved, so GetFileName can return what was set.
    m_fileName = VxRetained(name);
    std::ignore = prepare();
    attach();
    redrawIfVisible();
}

void VxPlayer::SetDontRefresh(bool on)
{
    if (changeFlag(Flags::DontRefresh, on))
        redrawIfVisible();
}

void VxPlayer::SetCurrentTime(uint32_t time)
{
    // Off screen, the whole player is redrawn to show the frame at the new time. Otherwise only
    // the controller strip needs to follow.
    setMovieTime(time, false);
    if (isOffscreen())
        redrawIfVisible();
    else
        redrawController();
}

void VxPlayer::SetLooping(bool on)
{
    if (changeFlag(Flags::Looping, on)) {
        setLooping(on);
        redrawIfVisible();
    }
}

void VxPlayer::SetAlwaysBuffer(bool on)
{
    // changeFlag has to stand first: with the operands swapped, an open player would skip it and
    // the flag would never be set. An open player is redrawn even when the flag already had this
    // value.
    if (changeFlag(Flags::AlwaysBuffer, on) || isOpen())
        redrawIfVisible();
}

// A rate that is no finite number stops the movie: the back end cannot play at one.
void VxPlayer::SetPlayRate(double rate)
{
    // Stored before it is applied, since applyPlayRate takes no argument. The rate is not limited
    // to the range of the rate popup, so 10 is kept as 10.
    m_playRate = std::isfinite(rate) ? rate : 0;
    applyPlayRate();
}

std::optional<uint32_t> VxPlayer::GetStartTime() const
{
    // kVxNoMovieTime marks an unset time and is turned into an empty value here, so the marker
    // does not reach the property.
    return m_startTime == kVxNoMovieTime ? std::nullopt : std::optional(m_startTime);
}

std::optional<uint32_t> VxPlayer::GetEndTime() const
{
    return m_endTime == kVxNoMovieTime ? std::nullopt : std::optional(m_endTime);
}

void VxPlayer::SetStartTime(std::optional<uint32_t> time)
{
    if (!time) {
        // The two times are set and cleared together, so clearing the start clears the end as
        // well. SetEndTime and SetFileName keep to the same rule.
        m_startTime = m_endTime = kVxNoMovieTime;
    } else {
        // The new start is kept as given and the end gives way. In a movie of 5000 with no
        // selection, a start of 3000 selects 3000 to 5000. With 1000 to 2000 selected, a start of
        // 3000 gives 3000 to 3000.
        m_startTime = *time;
        // The selection never ends before it starts.
        if (m_endTime == kVxNoMovieTime)
            m_endTime = getDuration();
        if (m_endTime < m_startTime)
            m_endTime = m_startTime;
    }
    // Called once both times agree, so that the selection passed on is never a reversed one.
    setSelection(false);
}

void VxPlayer::SetEndTime(std::optional<uint32_t> time)
{
    if (!time) {
        m_startTime = m_endTime = kVxNoMovieTime;
    } else {
        // The mirror of SetStartTime: the end is kept as given and the start gives way. With no
        // selection, an end of 500 selects 0 to 500. With 1000 to 2000 selected, it gives 500 to
        // 500.
        m_endTime = *time;
        if (m_startTime == kVxNoMovieTime)
            m_startTime = 0;
        if (m_startTime > m_endTime)
            m_startTime = m_endTime;
    }
    setSelection(false);
}

void VxPlayer::SetShowBadge(bool on)
{
    // While AlwaysBuffer is on, the request is dropped before changeFlag runs, so the ShowBadge
    // flag itself keeps its old value.
    if (getFlag(Flags::AlwaysBuffer) || !changeFlag(Flags::ShowBadge, on))
        return;
    redrawIfVisible();
}

void VxPlayer::SetShowController(bool on)
{
    // The strip comes and goes with the flag, whether or not the player shows.
    if (changeFlag(Flags::ShowController, on))
        showController(on);
}

void VxPlayer::SetPlaySelection(bool on)
{
    if (changeFlag(Flags::PlaySelection, on))
        setPlaySelection(on);
}

void VxPlayer::SetShowSelection(bool on)
{
    if (changeFlag(Flags::ShowSelection, on)) {
        setShowSelection(on);
        redrawController();
    }
}

void VxPlayer::SetMirrored(bool on)
{
    if (changeFlag(Flags::Mirrored, on))
        setMirrored(on);
}

uint32_t VxPlayer::GetMediaTypes() const
{
    // Stays 0, meaning no media types, while there is no platform player. The other getters that
    // ask the platform player start from a zero value in the same way.
    uint32_t types = 0;
    if (m_platformPlayer)
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::MediaTypes,
                                    VxPlatformPropertyType::MediaTypes, &types);
    return types;
}

// Panoramas

uint16_t VxPlayer::GetCurrentNode() const
{
    uint16_t node = 0;
    if (m_platformPlayer)
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::QTVRNode,
                                    VxPlatformPropertyType::UInt16, &node);
    return node;
}

void VxPlayer::SetCurrentNode(uint16_t node)
{
    if (!m_platformPlayer)
        return;
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::QTVRNode, VxPlatformPropertyType::UInt16,
                                &node);
    // Redrawn without asking isOffscreen, unlike setViewProperty, which redraws only an offscreen
    // player.
    redrawIfVisible();
}

double VxPlayer::getDoubleProperty(VxPlatformPlayerProperty id) const
{
    // Without a platform player the result is 0, which a caller can't tell from a property that is
    // really 0.
    double value = 0;
    if (m_platformPlayer)
        VxPlatformGetPlayerProperty(m_platformPlayer, id, VxPlatformPropertyType::Double, &value);
    return value;
}

void VxPlayer::setViewProperty(VxPlatformPlayerProperty id, double value)
{
    if (!m_platformPlayer)
        return;
    VxPlatformSetPlayerProperty(m_platformPlayer, id, VxPlatformPropertyType::Double, &value);
    if (isOffscreen())
        redrawIfVisible();
}

VxOwnedString VxPlayer::GetConstraints() const
{
    VxPlatformQTVRConstraints limits;
    if (m_platformPlayer)
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::QTVRConstraints,
                                    VxPlatformPropertyType::QTVRConstraints, &limits);
    // Three lines in the order pan, tilt, zoom, each with the minimum before the maximum. %f
    // writes six decimals, so a pan from -180 to 180 reads "-180.000000,180.000000".
    return VxStringFormatted("%f,%f\n%f,%f\n%f,%f", double(limits.minPan), double(limits.maxPan),
                             double(limits.minTilt), double(limits.maxTilt), double(limits.minZoom),
                             double(limits.maxZoom));
}

// Tracks

uint32_t VxPlayer::GetTrackCount() const
{
    uint32_t count = 0;
    if (m_platformPlayer)
        VxPlatformCountPlayerTracks(m_platformPlayer, count);
    return count;
}

VxOwnedString VxPlayer::GetTracks() const
{
    // Asks for more than GetTrackCount does: the player must be prepared as well, so the count can
    // be above 0 while this list is empty.
    if (!isPrepared() || !m_platformPlayer)
        return VxRetained(kVxEmptyString);
    using enum VxPlatformPlayerTrackProperty;
    using Type = VxPlatformPropertyType;
    std::string lines;
    const uint32_t count = GetTrackCount();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, offset = 0, duration = 0;
        std::string name;
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, Id, Type::UInt32, &id);
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, Name, Type::String, &name);
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, Offset, Type::UInt32, &offset);
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, Duration, Type::UInt32, &duration);
        // The separator goes before every line but the first, so the text has no trailing newline.
        if (i != 0)
            lines += '\n';
        // One line holds id, name, offset and duration, for example "1,Video,0,6000".
        lines += std::to_string(id) + ',' + name + ',' + std::to_string(offset) + ',' + std::to_string(duration);
    }
    return VxStringFromUTF8(lines);
}

std::vector<uint32_t> VxPlayer::GetEnabledTracks() const
{
    std::vector<uint32_t> ids;
    // The count is 0 without a platform player, so the loop below never passes a null one on.
    const uint32_t count = GetTrackCount();
    for (uint32_t i = 0; i < count; ++i) {
        bool enabled = false;
        uint32_t id = 0;
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, VxPlatformPlayerTrackProperty::Enabled,
                                         VxPlatformPropertyType::Bool, &enabled);
        VxPlatformGetPlayerTrackProperty(m_platformPlayer, i, VxPlatformPlayerTrackProperty::Id,
                                         VxPlatformPropertyType::UInt32, &id);
        // Ids are collected, not indexes, because SetEnabledTracks takes ids. They come in track
        // order.
        if (enabled)
            ids.push_back(id);
    }
    return ids;
}

void VxPlayer::SetEnabledTracks(const std::vector<uint32_t>& ids)
{
    if (!isPrepared() || !m_platformPlayer)
        return;
    // All tracks are turned off first, so the list replaces the enabled set and does not add to
    // it. With tracks 1, 2 and 3 enabled, setting {2} leaves only 2.
    const uint32_t count = GetTrackCount();
    for (uint32_t i = 0; i < count; ++i) {
        const bool off = false;
        VxPlatformSetPlayerTrackProperty(m_platformPlayer, i, VxPlatformPlayerTrackProperty::Enabled,
                                         VxPlatformPropertyType::Bool, &off);
    }
    for (const uint32_t id : ids) {
        // Tracks are addressed by index, so each id is looked up first. An id of 0 is skipped
        // without a lookup.
        uint32_t index = 0;
        if (id == 0)
            continue;
        if (!VxPlatformFindPlayerTrackWithId(m_platformPlayer, id, index))
            return;
        const bool on = true;
        VxPlatformSetPlayerTrackProperty(m_platformPlayer, index, VxPlatformPlayerTrackProperty::Enabled,
                                         VxPlatformPropertyType::Bool, &on);
    }
    // Read again only after the tracks have been switched, since the movie's natural size can
    // depend on which of them are enabled.
    VxRectangle natural{};
    VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::NaturalBounds,
                                VxPlatformPropertyType::Rectangle, &natural);
    fitToMovie(natural);
    setRectAndUpdateLayer(m_rect);
}

void VxPlayer::SetPlayLoudness(uint16_t loudness)
{
    // Stored first, because applyLoudness takes no argument. The volume popup's setFrom follows
    // the same two steps.
    storeLoudness(loudness);
    applyLoudness();
}

VxPlayerStatus VxPlayer::GetStatus() const
{
    const uint32_t loaded = getLoadedTime();
    // Loading takes precedence over the other two: 2000 loaded out of 5000 reports Loading even
    // when the player is paused. With nothing loaded, or everything, the answer depends on
    // isPaused alone.
    if (loaded != 0 && loaded < getDuration())
        return VxPlayerStatus::Loading;
    return isPaused() ? VxPlayerStatus::Paused : VxPlayerStatus::Playing;
}
