// The control that shows a movie or plays a sound on a card. It decodes nothing itself: it owns a platform player,
// hands it the movie's source, rectangle, times and switches, draws the frames that it gives and a controller strip of
// its own, and turns what the platform player reports into messages to its script.
//
// Movie times are unsigned 32-bit counts in the movie's own units; the time scale tells how many make a second. A
// selection time of kVxNoMovieTime means that there is none.

#pragma once

#include "engine/objects/control.h"
#include "foundation/string.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "platform/media/platform_player.h"

#include <optional>
#include <vector>

class VxValueContext;

using VxOwnedPlatformPlayer = VxGOwned<VxPlatformPlayer*, nullptr, VxPlatformReleasePlayer>;

constexpr uint32_t kVxNoMovieTime = UINT32_MAX;
constexpr int32_t kVxControllerHeight = 26;

namespace VxPlayerFlags {
constexpr uint32_t AlwaysBuffer = 0x00008000;
constexpr uint32_t DontRefresh = 0x00010000;
constexpr uint32_t ShowController = 0x00020000;
constexpr uint32_t ShowBadge = 0x00040000;
constexpr uint32_t Looping = 0x00080000;
constexpr uint32_t PlaySelection = 0x00100000;
constexpr uint32_t ShowSelection = 0x00200000;
constexpr uint32_t Mirrored = 0x00800000;
} // namespace VxPlayerFlags

namespace VxPlayerState {
constexpr uint32_t Prepared = 0x00002000;
constexpr uint32_t Paused = 0x00008000;
constexpr uint32_t Closing = 0x00010000;
constexpr uint32_t TimeChangeQueued = 0x00040000;
} // namespace VxPlayerState

// What the player itself keeps from moment to moment; nothing of it is saved.
namespace VxPlayerTransient {
constexpr uint16_t WasPaused = 0x0001;     // When a step button was pressed.
constexpr uint16_t InPressedPart = 0x0002; // The mouse is inside the pressed controller button.
constexpr uint16_t VolumeShown = 0x0004;
constexpr uint16_t StepBackPressed = 0x0008;
constexpr uint16_t StepForwardPressed = 0x0010;
constexpr uint16_t PlayingSelection = 0x0020; // Shift-space: the selection follows playback.
constexpr uint16_t Attached = 0x0040;
constexpr uint16_t ReadyToAttach = 0x0080;
constexpr uint16_t RecreatePlatform = 0x0100;
constexpr uint16_t Discarded = 0x0200; // A clip's player that has stopped and waits to be deleted.
constexpr uint16_t Initial = WasPaused;
} // namespace VxPlayerTransient

// The parts of the controller strip, by the codes that hit tests and tracking use.
enum class VxPlayerPart : uint8_t {
    None = 0,
    VolumeButton = 1,
    VolumeArea = 2,
    VolumeTrack = 3,
    VolumeKnob = 4,
    PlayButton = 8,
    StepBack = 9,
    StepForward = 10,
    Thumb = 11,
    Track = 12,
    SelectionStart = 13,
    SelectionEnd = 14,
    SelectionBand = 15,
    VolumeLevel = 16,
    PlayedBand = 17,
    LoadedBand = 18,
};

enum class VxPlayerStatus : uint8_t { None = 0, Loading = 1, Playing = 2, Paused = 3 };

class VxPlayer;

// Every player, newest first, from its construction to its destruction. Platform notifications find their player here.
inline VxPlayer* Vxplayers = nullptr;

class VxPlayer final : public VxControl {
public:
    VxPlayer();
    VxPlayer(const VxPlayer& source);
    ~VxPlayer() override;

    // The next on the list of every player (Vxplayers).
    VxPlayer* next() const { return m_next; }
    static VxPlayer* findByPlatformPlayer(const VxPlatformPlayer* platformPlayer);

    std::unique_ptr<VxControl> clone() const override;
    const VxPropertyTable& getPropertyTable() const override;
    void open() override;
    void close() override;
    void setRect(const VxRectangle& rect) override;
    void select() override;
    void deselect() override;
    void SetShowBorder(bool show) override;
    void SetBorderWidth(uint16_t width) override;
    void SetVisible(bool visible) override;
    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    bool keyDown(VxStringRef text, uint32_t key) override;
    bool keyUp(VxStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

    // The movie

    // True when the player is prepared, or has nothing to load.
    bool prepare();
    void attach();
    void detach();
    bool isPrepared() const { return getState(VxPlayerState::Prepared); }
    uint32_t getDuration() const;
    uint32_t getTimeScale() const;
    uint32_t getMovieTime() const;
    uint32_t getLoadedTime() const;
    void setMovieTime(uint32_t time, bool notify);
    void setSelection(bool notify);
    void setStartTime(uint32_t time);
    void setEndTime();
    void setLastTime(uint32_t time) { m_lastTime = time; }
    void setLooping(bool looping);
    void setShowSelection(bool show);
    void setPlaySelection(bool play);
    void setMirrored(bool mirrored);
    void showController(bool grow);
    bool isPaused() const;
    bool isOffscreen() const;
    void syncOffscreen(const VxDrawingContext* context);
    void syncVisibility();
    void syncScaleFactor();
    VxRectangle getPreferredRect() const;
    uint16_t getLoudness();
    void storeLoudness(uint16_t loudness) { m_loudness = std::min<uint16_t>(loudness, 100); }
    void applyLoudness();
    // The factor by which the player sizes itself to its movie.
    void setScale(double scale) { m_scale = scale; }
    double getPlayRate() const { return m_playRate; }
    void setPlayRate(double rate) { m_playRate = rate; }
    void applyPlayRate();

    // Playback. Each is false when the player is not prepared.
    bool playStart();
    bool playPause(bool pause);
    bool playStop();
    void playSelection();
    // What the play button does: starts a paused player and pauses a playing one.
    void togglePlaying();
    void stepForward();
    void stepBackward();
    // Makes the player one that plays a video clip and deletes itself when it stops.
    void setupForVideoClip(VxStringRef fileName, bool deleteWhenDone);
    bool isTemporary() const { return m_temporary; }
    // A clip's player that still shows its clip: it has not stopped and gone.
    bool isShowingClip() const { return m_temporary && !(m_transient & VxPlayerTransient::Discarded); }

    // The callbacks: lines of a time, a comma, a message and an optional parameter.
    void setCallbacks(VxStringRef callbacks);

    // What the platform player reports.
    void handleMarkerReached(uint32_t time);
    void handleCurrentTimeChanged();
    void handlePlayFinished();

    void redrawController();
    // Redraws the whole player when it is open and visible.
    void redrawIfVisible();
    bool resolveFileName(VxStringRef name, VxOwnedString& resolved) const;

    // The controller strip, in card coordinates.
    VxRectangle getControllerRect() const;
    VxRectangle getPartRect(const VxRectangle& controller, VxPlayerPart part) const;
    // The part of the controller under a point in card coordinates. It stands beside the control's hit test, which
    // the card asks and the player leaves as it is: the two answer different questions, and tell each other apart by
    // their arguments.
    using VxControl::hitTest;
    VxPlayerPart hitTest(VxPoint point) const;
    // Closes the volume or rate popup that this player opened.
    void closePopups();
    // The player's own hilite colour, or the engine's.
    VxColor getHiliteColor() const;
    uint16_t getTransientFlags() const { return m_transient; }
    void setTransientFlag(uint16_t bits, bool on) { changeBits(m_transient, bits, on); }

    // Properties

    VxStringRef GetFileName() const { return m_fileName; }
    void SetFileName(VxValueContext& context, VxStringRef name);
    bool GetDontRefresh() const { return getFlag(VxPlayerFlags::DontRefresh); }
    void SetDontRefresh(bool on);
    uint32_t GetCurrentTime() const { return getMovieTime(); }
    void SetCurrentTime(uint32_t time);
    uint32_t GetLoadedTime() const { return getLoadedTime(); }
    uint32_t GetDuration() const { return getDuration(); }
    bool GetLooping() const { return getFlag(VxPlayerFlags::Looping); }
    void SetLooping(bool on);
    bool GetPaused() const { return isPaused(); }
    void SetPaused(bool paused) { std::ignore = playPause(paused); }
    bool GetAlwaysBuffer() const { return getFlag(VxPlayerFlags::AlwaysBuffer); }
    void SetAlwaysBuffer(bool on);
    double GetPlayRate() const { return m_playRate; }
    void SetPlayRate(double rate);
    std::optional<uint32_t> GetStartTime() const;
    void SetStartTime(std::optional<uint32_t> time);
    std::optional<uint32_t> GetEndTime() const;
    void SetEndTime(std::optional<uint32_t> time);
    bool GetShowBadge() const { return getFlag(VxPlayerFlags::ShowBadge); }
    void SetShowBadge(bool on);
    bool GetShowController() const { return getFlag(VxPlayerFlags::ShowController); }
    void SetShowController(bool on);
    bool GetPlaySelection() const { return getFlag(VxPlayerFlags::PlaySelection); }
    void SetPlaySelection(bool on);
    bool GetShowSelection() const { return getFlag(VxPlayerFlags::ShowSelection); }
    void SetShowSelection(bool on);
    VxStringRef GetCallbacks() const { return m_callbacks; }
    void SetCallbacks(VxStringRef callbacks) { setCallbacks(callbacks); }
    int32_t GetMovieControllerId() const { return 0; }
    void SetMovieControllerId(int32_t) {}
    uint32_t GetMediaTypes() const;
    uint16_t GetCurrentNode() const;
    void SetCurrentNode(uint16_t node);
    double GetPan() const { return getDoubleProperty(VxPlatformPlayerProperty::Pan); }
    void SetPan(double pan) { setViewProperty(VxPlatformPlayerProperty::Pan, pan); }
    double GetTilt() const { return getDoubleProperty(VxPlatformPlayerProperty::Tilt); }
    void SetTilt(double tilt) { setViewProperty(VxPlatformPlayerProperty::Tilt, tilt); }
    double GetZoom() const { return getDoubleProperty(VxPlatformPlayerProperty::Zoom); }
    void SetZoom(double zoom) { setViewProperty(VxPlatformPlayerProperty::Zoom, zoom); }
    VxOwnedString GetTracks() const;
    uint32_t GetTrackCount() const;
    VxStringRef GetNodes() const { return kVxEmptyString; }
    VxStringRef GetHotspots() const { return kVxEmptyString; }
    VxOwnedString GetConstraints() const;
    std::vector<uint32_t> GetEnabledTracks() const;
    void SetEnabledTracks(const std::vector<uint32_t>& ids);
    uint16_t GetPlayLoudness() { return getLoudness(); }
    void SetPlayLoudness(uint16_t loudness);
    uint32_t GetTimeScale() const { return getTimeScale(); }
    int32_t GetFormattedWidth() const { return getPreferredRect().width; }
    int32_t GetFormattedHeight() const { return getPreferredRect().height; }
    bool GetDontUseQt() const { return m_dontUseQt; }
    void SetDontUseQt(bool on) { m_dontUseQt = on; }
    VxPlayerStatus GetStatus() const;
    bool GetMirrored() const { return getFlag(VxPlayerFlags::Mirrored); }
    void SetMirrored(bool on);

private:
    struct Callback {
        VxOwnedName message;
        VxOwnedString parameter;
        uint32_t time = 0;
    };

    bool hasMovie() const { return m_platformPlayer && !VxStringIsEmpty(m_fileName); }
    int32_t getShownBorderWidth() const;
    VxRectangle getContentRect() const;
    VxRectangle fitToMovie(const VxRectangle& natural);
    // Where the frames are drawn, on the card.
    VxRectangle getMovieArea() const;
    // Tells the platform player where the movie lies in the window.
    void syncMovieRect();
    void parseCallbacks();
    void removeTemporaryFile();
    void deliverNow(VxNameRef message);
    double getDoubleProperty(VxPlatformPlayerProperty id) const;
    void setViewProperty(VxPlatformPlayerProperty id, double value);
    uint32_t timeAtX(int32_t x) const;

    // Mouse handling of the controller strip.
    void pressController(int16_t x, int16_t y);
    void pressControllerWithShift(int16_t x, int16_t y);
    void releaseController();
    void trackController(int16_t x, int16_t y);
    void stepRepeat();
    void drawController(VxDrawingContext& context);
    void paintController(VxGContextRef graphics, const VxRectangle& controller);
    // The selection shows as a band and two markers on the track.
    bool showsSelectionMarkers() const;

    VxPlayer* m_next = nullptr;

    VxOwnedString m_fileName;
    VxOwnedString m_resolvedSource;
    VxOwnedString m_temporaryFile; // Made by the engine for a video clip, and deleted once, when done.
    bool m_temporary = false;
    double m_scale = 1.0;
    double m_playRate = 1.0;
    uint32_t m_startTime = kVxNoMovieTime;
    uint32_t m_endTime = kVxNoMovieTime;
    VxOwnedString m_callbacks;
    uint16_t m_naturalWidth = 0, m_naturalHeight = 0;
    uint16_t m_loudness = 100;
    uint32_t m_lastTime = 0;
    bool m_dontUseQt = true;
    VxOwnedPlatformPlayer m_platformPlayer;
    std::vector<Callback> m_callbackTable;
    VxPlayerPart m_trackedPart = VxPlayerPart::None;
    uint16_t m_transient = VxPlayerTransient::Initial;
};

// The drawing that the strip and its popups share: a dark well sunk into the strip, and the grey and white knob.
void VxPlayerFillWell(VxGContextRef graphics, const VxGRectangle& rect, float radius);
void VxPlayerFillKnob(VxGContextRef graphics, VxGPoint centre, VxGSize radii);

// While it lives, the players of the stack are detached from its window: the stack holds one while it sends the
// messages that precede opening it or a card, and the players that are ready are attached again afterwards.
class VxPlayersDetachedScope {
public:
    explicit VxPlayersDetachedScope(const VxStack& stack);
    ~VxPlayersDetachedScope();
    VxPlayersDetachedScope(const VxPlayersDetachedScope&) = delete;
    VxPlayersDetachedScope& operator=(const VxPlayersDetachedScope&) = delete;

private:
    const VxStack& m_stack;
};

// After the stack's scale factor has changed.
void VxPlayersSyncScaleFactor(const VxStack& stack);

extern std::unique_ptr<VxPlayer> Vxtemplateplayer;
extern VxPropertyTable Vxplayerproperties;
