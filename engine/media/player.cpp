// A player's life: the player list, opening and closing, preparing the movie and fitting the player to it.

#include "engine/media/player.h"

#include "engine/core/defined_above/result.h"
#include "engine/core/engine_state.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/context.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "engine/system/files.h"
#include "foundation/string.h"

#include <algorithm>

// constinit makes the table constant-initialised, so dynamic initialisers in other files find it
// ready.
constinit VxPropertyTable Vxplayerproperties(&Vxcontrolproperties);
std::unique_ptr<VxPlayer> Vxtemplateplayer;

namespace {

constexpr uint16_t kNewPlayerSide = 128;
constexpr const char* kLoadFailure = "could not create movie reference";

const VxObjectTemplate kTemplate{VxObjectType::Player, Vxtemplateplayer};

// The length is tested first because std::equal takes no end for text and would read past a
// shorter one. The casts matter too: std::tolower is undefined for a negative char, which bytes of
// non-ASCII UTF-8 can be.
bool hasPrefixCaseless(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Names that the platform player takes as URLs rather than paths.
bool isUrl(VxStringRef source)
{
    const std::string text = VxStringConvertToUTF8(source);
    constexpr std::string_view kSchemes[] = {"https:", "http:", "ftp:", "file:", "rtsp:"};
    return std::ranges::any_of(kSchemes, [&](std::string_view scheme) { return hasPrefixCaseless(text, scheme); });
}

} // namespace

VxPlayer::VxPlayer() : VxControl(VxObjectType::Player), m_fileName(VxRetained(kVxEmptyString))
{
    // mouseDown gives the keyboard focus to a player that has this flag.
    m_flags |= VxObjectFlags::TraversalOn;
    m_rect.width = m_rect.height = kNewPlayerSide;
    m_resolvedSource = VxRetained(kVxEmptyString);
    m_callbacks = VxRetained(kVxEmptyString);
    // Puts the player at the head of the list: exchange returns the old head, which becomes the
    // next one.
    m_next = std::exchange(Vxplayers, this);
}

// The platform player, the parsed callback table and the temporary file are left out on purpose:
// the copy makes its own platform player in prepare, and the file stays with the one player that
// is to delete it.
VxPlayer::VxPlayer(const VxPlayer& source)
    : VxControl(source),
      m_fileName(source.m_fileName),
      m_resolvedSource(source.m_resolvedSource),
      m_playRate(source.m_playRate),
      m_startTime(source.m_startTime),
      m_endTime(source.m_endTime),
      m_callbacks(source.m_callbacks),
      m_loudness(source.m_loudness),
      m_lastTime(source.m_lastTime)
{
    // If Prepared came over from the source, prepare would return at once and the copy would be
    // left without a platform player.
    setState(VxPlayerState::Prepared | VxPlayerState::Paused | VxPlayerState::TimeChangeQueued, false);
    m_next = std::exchange(Vxplayers, this);
}

VxPlayer::~VxPlayer()
{
    closeCompletely();
    std::ignore = playStop();
    if (m_temporaryFile)
        removeTemporaryFile();
    // Walking the links rather than the players spares a special case for the head. The loop has
    // no test for the end of the list: it relies on both constructors having put the player there.
    VxPlayer** link = &Vxplayers;
    while (*link != this)
        link = &(*link)->m_next;
    *link = m_next;
}

std::unique_ptr<VxControl> VxPlayer::clone() const
{
    return std::make_unique<VxPlayer>(*this);
}

const VxPropertyTable& VxPlayer::getPropertyTable() const
{
    return Vxplayerproperties;
}

VxPlayer* VxPlayer::findByPlatformPlayer(const VxPlatformPlayer* platformPlayer)
{
    // A null argument matches the first player that has no platform player at the time.
    for (VxPlayer* player = Vxplayers; player != nullptr; player = player->m_next)
        if (player->m_platformPlayer.get() == platformPlayer)
            return player;
    return nullptr;
}

// Opening and closing

void VxPlayer::open()
{
    // The order counts: prepare gives up on a player that is not open, and attach acts on the
    // ReadyToAttach bit that a successful prepare sets. After a failed load that bit is off, so
    // attach does nothing.
    VxControl::open();
    std::ignore = prepare();
    attach();
}

void VxPlayer::close()
{
    // A clip's player discards itself when it stops, and the lines after playStop still use the
    // members, hence the pin.
    const VxObjectPin pin(*this);
    VxControl::close();
    // A player may be opened more than once, so it stops with the last close. The Closing bit is
    // up just while playStop runs, so that code reached from there can tell this stop from an
    // ordinary one.
    if (m_openCount == 0) {
        setState(VxPlayerState::Closing, true);
        std::ignore = playStop();
        setState(VxPlayerState::Closing, false);
    }
    closePopups();
    if (m_platformPlayer) {
        detach();
        // detach has just set this bit for a player that was attached. It must be cleared after
        // detach, or a later attach, such as the one that ends a VxPlayersDetachedScope, would put
        // the closed player back in the window. RecreatePlatform makes the next prepare build a
        // new platform player.
        setTransientFlag(VxPlayerTransient::ReadyToAttach, false);
        setTransientFlag(VxPlayerTransient::RecreatePlatform, true);
    }
}

void VxPlayer::attach()
{
    // Attached and ReadyToAttach hand over to each other: attach turns the second into the first,
    // and detach turns it back. A player that is neither, because it is closed or its movie failed
    // to load, is left alone by both.
    if (!m_platformPlayer || (m_transient & VxPlayerTransient::Attached) ||
        !(m_transient & VxPlayerTransient::ReadyToAttach))
        return;
    VxPlatformAttachPlayer(m_platformPlayer, getStack() ? getStack()->getWindow() : nullptr);
    setTransientFlag(VxPlayerTransient::Attached, true);
    setTransientFlag(VxPlayerTransient::ReadyToAttach, false);
}

void VxPlayer::detach()
{
    if (!m_platformPlayer || !(m_transient & VxPlayerTransient::Attached))
        return;
    VxPlatformDetachPlayer(m_platformPlayer);
    setTransientFlag(VxPlayerTransient::Attached, false);
    setTransientFlag(VxPlayerTransient::ReadyToAttach, true);
}

// The file name

bool VxPlayer::resolveFileName(VxStringRef name, VxOwnedString& resolved) const
{
    // Absolute paths and the listed URLs are taken as they stand, with no check that anything is
    // there. Another name, such as "movies/a.mov", is looked for relative to the stack first and
    // then in the current folder, and must exist.
    const std::string text = VxStringConvertToUTF8(name);
    constexpr std::string_view kUnchanged[] = {"http://", "https://", "ftp://", "file://"};
    if (text.starts_with('/') ||
        std::ranges::any_of(kUnchanged, [&](std::string_view scheme) { return hasPrefixCaseless(text, scheme); })) {
        resolved = VxRetained(name);
        return true;
    }
    if (text.empty())
        return false;
    const VxStack* stack = getStack();
    if (stack && stack->resolveRelativePath(name, resolved) && VxSystemPathExists(resolved, true))
        return true;
    // resolved is filled in even when the file is missing, so callers go by the return value;
    // prepare drops the path in that case.
    resolved = VxStack::resolveFromCurrentFolder(name);
    return VxSystemPathExists(resolved, true);
}

void VxPlayer::removeTemporaryFile()
{
    // Only a file that the engine made for the player, and only once.
    const VxOwnedString file = std::move(m_temporaryFile);
    if (file && !VxStringIsEmpty(file))
        std::ignore = VxSystemDeleteFile(file);
}

void VxPlayer::setupForVideoClip(VxStringRef fileName, bool deleteWhenDone)
{
    // A null name becomes the empty string, since the members are tested with VxStringIsEmpty.
    m_fileName = VxRetained(fileName ? fileName : kVxEmptyString);
    m_temporary = true;
    // A reference of its own to the name: if m_fileName changes later, the file to delete stays
    // the same.
    if (deleteWhenDone)
        m_temporaryFile = m_fileName;
}

// Preparing the movie

bool VxPlayer::prepare()
{
    // Cleared before any early return, so that an attach after a failed prepare finds nothing to
    // do. An attached player that is already prepared keeps its Attached bit.
    setTransientFlag(VxPlayerTransient::ReadyToAttach, false);
    if (isPrepared())
        return true;
    if (!isOpen())
        return false;
    // While m_dontUseQt is on, an existing platform player is used again unless close has marked
    // it. A new one belongs to no window yet, so Attached goes off together with the mark.
    if ((m_transient & VxPlayerTransient::RecreatePlatform) || !m_platformPlayer || !m_dontUseQt) {
        m_platformPlayer = VxOwnedPlatformPlayer::adopted(VxPlatformCreatePlayer(m_dontUseQt));
        setTransientFlag(VxPlayerTransient::RecreatePlatform | VxPlayerTransient::Attached, false);
    }
    VxOwnedString resolved;
    const bool isResolved = resolveFileName(m_fileName, resolved);
    // A name that was not found gives an empty source, so the platform player is not handed a path
    // known to be missing.
    m_resolvedSource = isResolved ? std::move(resolved) : VxRetained(kVxEmptyString);
    if (m_platformPlayer) {
        const std::string source = VxStringConvertToUTF8(m_resolvedSource);
        const auto id = isUrl(m_resolvedSource) ? VxPlatformPlayerProperty::Url : VxPlatformPlayerProperty::FilePath;
        VxPlatformSetPlayerProperty(m_platformPlayer, id, VxPlatformPropertyType::String, &source);
    }
    // Having nothing to load counts as success, but Prepared and ReadyToAttach stay off, so the
    // next call runs through here again and attach passes the player by.
    if (VxStringIsEmpty(m_fileName))
        return true;

    VxRectangle natural{};
    // Starts as true so that a missing platform player counts as a failed load.
    bool loadFailed = true;
    if (m_platformPlayer) {
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::NaturalBounds,
                                    VxPlatformPropertyType::Rectangle, &natural);
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::LoadFailed,
                                    VxPlatformPropertyType::Bool, &loadFailed);
    }
    if (loadFailed || !isResolved) {
        VxResultSetToCString(kLoadFailure);
        return false;
    }

    using enum VxPlatformPlayerProperty;
    using Type = VxPlatformPropertyType;
    VxPlatformPlayer* platform = m_platformPlayer;
    const auto setBool = [platform](VxPlatformPlayerProperty id, bool value) {
        VxPlatformSetPlayerProperty(platform, id, Type::Bool, &value);
    };
    // fitToMovie may change m_rect, from which syncMovieRect works out the movie's place, so it
    // goes first.
    fitToMovie(natural);
    syncMovieRect();
    // The movie takes up the time last stored, which a copied player also inherits from its
    // source.
    VxPlatformSetPlayerProperty(platform, CurrentTime, Type::UInt32, &m_lastTime);
    setBool(Loop, getFlag(VxPlayerFlags::Looping));
    setBool(ShowSelection, getFlag(VxPlayerFlags::ShowSelection));
    setBool(Mirrored, getFlag(VxPlayerFlags::Mirrored));
    // A prepared movie stands still; the Paused bit set below agrees with this.
    m_playRate = 0;
    // Passes on the selection without notifying, as preparing is no change made by the user or a
    // script.
    setSelection(false);
    setBool(PlaySelection, getFlag(VxPlayerFlags::PlaySelection));
    parseCallbacks();
    setBool(Offscreen, getFlag(VxPlayerFlags::AlwaysBuffer));
    setBool(Visible, getFlag(VxObjectFlags::Visible));
    // detach sets ReadyToAttach just for a player that was attached, so for a new platform player
    // the two bits are set by hand.
    detach();
    setTransientFlag(VxPlayerTransient::Attached, false);
    setTransientFlag(VxPlayerTransient::ReadyToAttach, true);
    layerRedrawAll();
    applyLoudness();
    // Clears the message that an earlier failed load may have left in the result.
    VxResultSetToEmpty();
    // Prepared is set here, after all the rest has succeeded, so a player whose movie failed to
    // load tries again at the next prepare.
    setState(VxPlayerState::Prepared | VxPlayerState::Paused, true);
    return true;
}

int32_t VxPlayer::getShownBorderWidth() const
{
    return getFlag(VxObjectFlags::ShowBorder) ? appearance().borderWidth : 0;
}

// Returns the rectangle that the movie and the controller share.
VxRectangle VxPlayer::fitToMovie(const VxRectangle& natural)
{
    m_naturalWidth = natural.width;
    m_naturalHeight = natural.height;
    const VxRectangle old = m_rect;
    const int32_t border = getShownBorderWidth();
    VxRectangle content;
    // A locked player keeps its rectangle, and the movie is fitted into what the border leaves.
    if (getFlag(VxObjectFlags::LockLocation)) {
        content = VxUtilRectInset(m_rect, border);
    } else if (natural.height == 0) {
        // No height means there is no picture, as with a sound: the player shrinks to the height
        // of the strip and keeps its place and width.
        content = VxUtilMakeRect(m_rect.x, m_rect.y, m_rect.width, kVxControllerHeight);
        m_rect = content;
    } else {
        // The player grows or shrinks about its old centre. A 320 by 240 movie at scale 1 with the
        // strip needs 320 by 266. From an old rectangle of 128 by 128 at (100, 100) the content
        // lands at x = 100 + 64 - 160 = 4 and y = 100 + 64 - 133 = 31. The border is then added
        // outside it.
        const int32_t width = static_cast<int32_t>(natural.width * m_scale);
        const int32_t height = static_cast<int32_t>(natural.height * m_scale) +
                               (getFlag(VxPlayerFlags::ShowController) ? kVxControllerHeight : 0);
        content = VxUtilMakeRect(old.x + old.width / 2 - width / 2, old.y + old.height / 2 - height / 2, width, height);
        m_rect = VxUtilRectInset(content, -border);
    }
    if (!(m_rect == old))
        layerChangeRect(old, true);
    return content;
}

VxRectangle VxPlayer::getContentRect() const
{
    return VxUtilRectInset(m_rect, getShownBorderWidth());
}

VxRectangle VxPlayer::getMovieArea() const
{
    VxRectangle movie = getContentRect();
    // The strip takes the bottom 26 units. The clamp is needed because the height is unsigned: 20
    // - 26 would otherwise wrap round to 65530.
    if (getFlag(VxPlayerFlags::ShowController))
        movie.height = static_cast<uint16_t>(std::max(0, movie.height - kVxControllerHeight));
    return movie;
}

void VxPlayer::syncMovieRect()
{
    if (!m_platformPlayer)
        return;
    const VxStack* stack = getStack();
    // The player's rectangles are in the stack's coordinates and the platform player wants the
    // window's. Without a stack there is nothing to convert by, and the rectangle goes as it is.
    const VxRectangle movieRect = stack ? stack->stackToWindowRect(getMovieArea()) : getMovieArea();
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::MovieRect,
                                VxPlatformPropertyType::Rectangle, &movieRect);
}

VxRectangle VxPlayer::getPreferredRect() const
{
    // A prepared player asks for the size afresh. Otherwise the answer is the size that fitToMovie
    // last stored, 0 by 0 if no movie has been fitted yet.
    if (isPrepared() && m_platformPlayer) {
        VxRectangle natural{};
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::NaturalBounds,
                                    VxPlatformPropertyType::Rectangle, &natural);
        if (getFlag(VxPlayerFlags::ShowController))
            natural.height = static_cast<uint16_t>(natural.height + kVxControllerHeight);
        return natural;
    }
    return VxUtilMakeRect(0, 0, m_naturalWidth, m_naturalHeight);
}

// Geometry and switches

void VxPlayer::setRect(const VxRectangle& rect)
{
    // Stored first, because syncMovieRect reads m_rect.
    m_rect = rect;
    syncMovieRect();
}

void VxPlayer::select()
{
    VxControl::select();
    // Follows the base call, because syncOffscreen reads the Selected state. Null stands for no
    // drawing in progress.
    syncOffscreen(nullptr);
}

void VxPlayer::deselect()
{
    VxControl::deselect();
    syncOffscreen(nullptr);
}

void VxPlayer::SetShowBorder(bool show)
{
    VxControl::SetShowBorder(show);
    // The outer rectangle does not change, but the movie's area inside it does, so the same
    // rectangle is set again to pass the new area on.
    setRectAndUpdateLayer(m_rect);
    redrawIfVisible();
}

void VxPlayer::SetBorderWidth(uint16_t width)
{
    VxControl::SetBorderWidth(width);
    setRectAndUpdateLayer(m_rect);
    redrawIfVisible();
}

void VxPlayer::SetVisible(bool visible)
{
    VxControl::SetVisible(visible);
    syncVisibility();
}

void VxPlayer::syncVisibility()
{
    if (!m_platformPlayer)
        return;
    const bool visible = getFlag(VxObjectFlags::Visible);
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Visible, VxPlatformPropertyType::Bool,
                                &visible);
}

void VxPlayer::syncScaleFactor()
{
    const VxStack* stack = getStack();
    if (!m_platformPlayer || !stack)
        return;
    // The transform's a is its horizontal scale, which stands for both directions here. The
    // movie's window rectangle depends on the same transform and is sent again after it.
    const double factor = stack->getViewTransform().a;
    VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::ScaleFactor, VxPlatformPropertyType::Double,
                                &factor);
    syncMovieRect();
}

void VxPlayersSyncScaleFactor(const VxStack& stack)
{
    for (VxPlayer* player = Vxplayers; player != nullptr; player = player->next())
        if (player->getStack() == &stack)
            player->syncScaleFactor();
}

VxPlayersDetachedScope::VxPlayersDetachedScope(const VxStack& stack) : m_stack(stack)
{
    // Players that were attached come out of detach marked ReadyToAttach, which is how the
    // destructor knows them. The scope keeps a reference to the stack, so the stack must outlive
    // it.
    for (VxPlayer* player = Vxplayers; player != nullptr; player = player->next())
        if (player->getStack() == &m_stack)
            player->detach();
}

// Players may have come or gone meanwhile: the list is walked afresh.
VxPlayersDetachedScope::~VxPlayersDetachedScope()
{
    for (VxPlayer* player = Vxplayers; player != nullptr; player = player->next())
        if (player->getStack() == &m_stack)
            player->attach();
}

void VxPlayer::syncOffscreen(const VxDrawingContext* context)
{
    const VxStack* stack = getStack();
    // One reason is enough: the player is selected, it asks for buffering, the drawing goes
    // elsewhere than to the screen, there is no user interface, or a tool other than Browse
    // applies to it. The context may be null, and then the third reason drops out.
    const bool offscreen = getState(VxObjectState::Selected) || getFlag(VxPlayerFlags::AlwaysBuffer) ||
                           (context && context->getType() != VxDrawingContextType::Screen) || Vxnoui ||
                           (stack && stack->getEffectiveTool(*this) != VxTool::Browse);
    if (m_platformPlayer)
        VxPlatformSetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Offscreen, VxPlatformPropertyType::Bool,
                                    &offscreen);
}

bool VxPlayer::isOffscreen() const
{
    // Stays false for a player without a platform player or a file name.
    bool offscreen = false;
    if (hasMovie())
        VxPlatformGetPlayerProperty(m_platformPlayer, VxPlatformPlayerProperty::Offscreen, VxPlatformPropertyType::Bool,
                                    &offscreen);
    return offscreen;
}

void VxPlayer::showController(bool grow)
{
    if (!m_platformPlayer)
        return;
    // Makes room for the strip or takes it away, by 26 units at the bottom and never below a
    // height of 0. The ShowController flag itself is not touched here.
    VxRectangle rect = m_rect;
    rect.height = static_cast<uint16_t>(grow ? rect.height + kVxControllerHeight
                                             : std::max(0, rect.height - kVxControllerHeight));
    layerSetRect(rect, true);
}

void VxPlayer::redrawIfVisible()
{
    if (isOpen() && getFlag(VxObjectFlags::Visible))
        layerRedrawAll();
}

void VxPlayer::redrawController()
{
    if (getFlag(VxPlayerFlags::ShowController) && isOpen())
        layerRedrawRect(getControllerRect());
}
