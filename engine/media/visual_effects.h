// The transitions that scripts queue, and that play when a card changes, an object shows or the screen is unlocked.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class VxStack;

// The words of the effect table, by the codes that queued effects keep.
namespace VxVisualEffectCode {
constexpr uint16_t None = 0;
constexpr uint16_t BarnDoor = 14, Checkerboard = 16, Dissolve = 17, Iris = 18, Plain = 19, Push = 20, Reveal = 21,
                   Scroll = 22, Shrink = 23, Stretch = 24, Venetian = 25, Wipe = 27, Zoom = 28;
constexpr uint16_t Close = 3, Open = 4, In = 5, Out = 6, Down = 7, Left = 8, Right = 9, Up = 10, Bottom = 11,
                   Center = 12, Top = 13;
constexpr uint16_t Very = 29, VerySlow = 30, Slow = 31, Normal = 32, Fast = 33, VeryFast = 34;
constexpr uint16_t Black = 37, Card = 38, Gray = 39, Inverse = 40, White = 41;
constexpr uint16_t Named = 44;    // While it runs, an effect that was found by its name or code.
constexpr uint16_t Filtered = 46; // While it runs, an effect that a transition filter draws.
} // namespace VxVisualEffectCode

struct VxVisualEffectArgument {
    VxOwnedString key;
    VxOwnedString value;
};

// One queued effect. The type is the code of the name's first word when that is an effect word, else 0.
struct VxVisualEffect {
    VxOwnedString name;
    VxOwnedString sound; // Null when there is none.
    std::vector<VxVisualEffectArgument> arguments;
    uint16_t type = VxVisualEffectCode::None;
    uint16_t direction = VxVisualEffectCode::None;
    uint16_t speed = VxVisualEffectCode::Normal;
    uint16_t image = VxVisualEffectCode::None;
};

// The queue, in the order the commands ran. Playing always empties it.
extern std::vector<VxVisualEffect>
    Vxeffectlist; // Defined in the file of this stem, which alone registers its destructor.

// What was captured when the screen was locked for an effect.
inline VxRectangle Vxeffectrect{};

inline bool VxVisualEffectsAreQueued()
{
    return !Vxeffectlist.empty();
}

// An empty sound is kept as none.
void VxInterfaceQueueVisualEffect(VxVisualEffect effect);

// Milliseconds that an effect lasts at the given effect rate, never below 1.
uint32_t VxVisualEffectDuration(const VxVisualEffect& effect, uint16_t rate);

// Keeps the picture of the stack's window that the effects start from. Nothing without a window.
void VxStackSnapshotForEffect(VxStack& stack, const VxRectangle& area);

// While the screen is locked over that picture, a new opacity of the stack's window waits for the effects, which
// fade to it.
bool VxStackDefersOpacity(const VxStack& stack);

// Forgets that picture once the window has been brought up to date, for it no longer shows what the effects are to
// start from.
void VxStackReleaseEffectSnapshot(const VxStack& stack);

// Whether effects are playing over the stack's window. Its animated images then keep their frame.
bool VxStackIsPlayingEffects(const VxStack& stack);

// Plays and empties the queue over the area, in stack coordinates, from the snapshot to what the stack shows now.
// Without a window or a snapshot the queue is dropped. False when the user aborts.
bool VxStackPlayVisualEffects(VxStack& stack, const VxRectangle& area);
