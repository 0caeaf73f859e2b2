/*
 * Carries objects along paths of points, one straight segment at a time. start derives one speed
 * for the whole path, puts the object on the first point and adds a move to m_moves. step hands
 * each move to advance, which works out the position from the elapsed time and goes on to the next
 * segment when one ends. Since positions follow the clock and not the number of steps, a late step
 * makes an object jump further but not arrive later. start and setLocked share m_lockedAt, which
 * stands in for the current time while moves are locked.
 */
#include "platform/object_moves.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "engine/objects/control.h"
#include "engine/system/system.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace {

double lengthOf(VxPoint from, VxPoint to)
{
    return std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
}

// The top left corner that puts the centre of the object on the point.
VxPoint cornerFor(const VxObject& object, VxPoint centre)
{
    const VxRectangle& rect = object.getRect();
    return VxUtilMakePoint(centre.x - rect.width / 2, centre.y - rect.height / 2);
}

void place(VxObject& object, VxPoint corner)
{
    // Nothing is set when the corner is unchanged, so a step too short to shift the object by a
    // whole unit costs no layer update.
    const VxRectangle& rect = object.getRect();
    if (rect.x == corner.x && rect.y == corner.y)
        return;
    const VxRectangle moved{corner.x, corner.y, rect.width, rect.height};
    if (object.isControl())
        static_cast<VxControl&>(object).layerSetRect(moved, false);
    else
        object.setRectAndUpdateLayer(moved);
}

} // namespace

void VxObjectMoves::beginSegment(Move& move, size_t segment, double start, double duration) const
{
    VxObject& object = *move.object.get();
    const VxPoint from = move.points[segment];
    const VxPoint to = move.points[segment + 1];
    move.segment = segment;
    move.dx = static_cast<double>(to.x) - from.x;
    move.dy = static_cast<double>(to.y) - from.y;
    move.segmentEnd = cornerFor(object, to);
    move.segmentStart = start;
    move.segmentDuration = duration;
}

void VxObjectMoves::start(VxObject& object, std::vector<VxPoint> points, double& duration, bool waited)
{
    // Comes before the check of the path, so a path of fewer than two points still ends the move
    // that the object had.
    forget(object);
    if (points.size() < 2)
        return;
    double length = 0;
    for (size_t index = 1; index < points.size(); ++index)
        length += lengthOf(points[index - 1], points[index]);

    Move move{.object = &object, .points = std::move(points), .waited = waited};
    // A path 300 long with a duration of 2 gets a speed of 150. With a duration of 0 and a
    // Vxmovespeed of 200, the speed is 200 and the caller gets back 1.5.
    if (duration != 0) {
        move.speed = length / duration;
    } else {
        move.speed = Vxmovespeed == 0 ? 1 : Vxmovespeed;
        duration = length / move.speed;
    }
    // A move started under a lock begins at the time of the lock, because unlocking adds the whole
    // locked span: locked at 10, started at 12 and unlocked at 15, it begins at 10 + 5 = 15.
    const double now = m_isLocked ? m_lockedAt : VxSystemGetCurrentTime();
    // A path of no length takes no time, however long it was asked to take.
    const double first = move.speed > 0 ? lengthOf(move.points[0], move.points[1]) / move.speed : 0;
    beginSegment(move, 0, now, first);
    place(object, cornerFor(object, move.points[0]));
    m_moves.push_back(std::move(move));
}

void VxObjectMoves::forget(const VxObject& object)
{
    std::erase_if(m_moves, [&](const Move& move) { return move.object == &object || !move.object; });
}

void VxObjectMoves::stop(const VxObject& object, bool finish)
{
    const auto found = std::ranges::find_if(m_moves, [&](const Move& move) { return move.object == &object; });
    if (found == m_moves.end())
        return;
    // The move leaves the list before the object is placed, so no iterator into m_moves is in use
    // while the object changes.
    Move move = std::move(*found);
    m_moves.erase(found);
    if (finish && move.object)
        place(*move.object.get(), cornerFor(*move.object.get(), move.points.back()));
}

void VxObjectMoves::setLocked(bool locked, double now)
{
    // Setting the state it already has does nothing, so a second lock does not shift m_lockedAt
    // and lose part of the pause.
    if (std::exchange(m_isLocked, locked) == locked)
        return;
    if (locked) {
        m_lockedAt = now;
        return;
    }
    for (Move& move : m_moves)
        move.segmentStart += now - m_lockedAt;
}

bool VxObjectMoves::list(VxOwnedString& ids) const
{
    if (!VxStringMutableCopy(kVxEmptyString, ids.out()))
        return false;
    bool isFirst = true;
    for (const Move& move : m_moves) {
        if (!move.object)
            continue;
        const VxOwnedString id = move.object->getLongId();
        // The line break goes before each id but the first, so the list does not end with one. On
        // failure ids may hold part of the list.
        if (!id || (!std::exchange(isFirst, false) && !VxStringAppendChar(ids, u'\n')) || !VxStringAppend(ids, id))
            return false;
    }
    return true;
}

bool VxObjectMoves::advance(Move& move, double now, bool& moved)
{
    VxObject& object = *move.object.get();
    const double elapsed = now - move.segmentStart;
    const VxRectangle& rect = object.getRect();
    VxPoint corner;
    double leftOver = 0;
    bool isFinished;
    // A segment also ends early when the object is already at its end. leftOver is then negative
    // and lengthens the next segment, which keeps the path on schedule: 0.1 early, a segment of 1
    // runs for 1.1.
    if (elapsed >= move.segmentDuration || (rect.x == move.segmentEnd.x && rect.y == move.segmentEnd.y)) {
        corner = move.segmentEnd;
        leftOver = elapsed - move.segmentDuration;
        isFinished = true;
    } else {
        const VxPoint from = move.points[move.segment];
        const double part = elapsed / move.segmentDuration;
        // The offset is taken from the start of the segment each time, so the rounding towards
        // zero does not add up over the steps.
        corner = cornerFor(object, VxUtilMakePoint(from.x + static_cast<int32_t>(move.dx * part),
                                                   from.y + static_cast<int32_t>(move.dy * part)));
        isFinished = false;
    }
    if (corner.x != rect.x || corner.y != rect.y) {
        place(object, corner);
        moved = true;
    }
    if (!isFinished)
        return true;

    size_t segment = move.segment + 1;
    const size_t last = move.points.size() - 1;
    if (segment >= last)
        return false;
    // Segments that the time has passed are skipped; the one that is reached runs for what is left of it.
    double remaining = 0;
    // With 0.5 left over and segments of 0.2, 0.2 and 1 to come, two are skipped and the third
    // gets 0.9. The last segment is not skipped, so that the next step can put the object on the
    // final point.
    while (true) {
        const double length = lengthOf(move.points[segment], move.points[segment + 1]);
        const double duration = move.speed > 0 ? length / move.speed : 0;
        if (leftOver < duration || segment + 1 >= last) {
            remaining = duration - leftOver;
            break;
        }
        leftOver -= duration;
        ++segment;
    }
    // The whole segment is covered in the time that remains, so the object catches up by moving
    // faster. An overrun last segment gets 0 and ends at the next step.
    beginSegment(move, segment, now, std::max(remaining, 0.0));
    return true;
}

bool VxObjectMoves::step(double now)
{
    if (m_isLocked || m_moves.empty())
        return false;
    bool moved = false;
    // Handlers of "moveStopped" may start, stop or end moves, so the walk goes by handles.
    std::vector<VxObjectHandle> objects;
    objects.reserve(m_moves.size());
    for (const Move& move : m_moves)
        objects.push_back(move.object);
    for (const VxObjectHandle& handle : objects) {
        const auto found = std::ranges::find_if(m_moves, [&](const Move& move) { return move.object == handle.get(); });
        if (!handle || found == m_moves.end())
            continue;
        VxObject& object = *handle.get();
        const VxObjectPin pin(object);
        if (advance(*found, now, moved))
            continue;
        // Read before the erase, which invalidates found. The move is gone before the message is
        // sent, so a handler can start a new one for the same object.
        const bool waited = found->waited;
        m_moves.erase(found);
        if (waited)
            continue;
        if (Vxlockmessages)
            Vxscreen->delayMessage(object, VxNames::MoveStopped);
        else
            object.sendMessage(VxNames::MoveStopped);
    }
    std::erase_if(m_moves, [](const Move& move) { return !move.object; });
    if (moved && Vxdeferredactions != 0)
        VxUtilRunDeferredActions(kVxDeferredRedraw);
    return moved;
}
