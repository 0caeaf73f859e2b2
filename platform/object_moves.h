// Objects that glide along a path of points over a time: the "move" command.
//
// The screen device keeps one move for each object that moves, and each pass of its wait steps them all. A path point
// is where the object's centre goes. Handlers run while the moves are stepped ("moveStopped"), so an object and its
// move are looked up again after each of them.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class VxObject;

class VxObjectMoves {
public:
    // Replaces any move of the object. A duration of 0 asks for the move speed; the duration in use is returned.
    void start(VxObject& object, std::vector<VxPoint> points, double& duration, bool waited);
    // Places the object at the end of its path first when finishing. Sends nothing.
    void stop(const VxObject& object, bool finish);
    // The object has gone: its move ends, whatever it was.
    void forget(const VxObject& object);
    bool isEmpty() const { return m_moves.empty(); }

    bool isLocked() const { return m_isLocked; }
    // Locked moves stand still, and when unlocked go on from where they were.
    void setLocked(bool locked, double now);

    // The long ids of the moving objects, one to a line.
    [[nodiscard]] bool list(VxOwnedString& ids) const;
    // Advances every move to the time. False when nothing moved. The next step is due a sync interval later.
    bool step(double now);

private:
    struct Move {
        VxObjectHandle object;
        std::vector<VxPoint> points;
        size_t segment = 0;
        VxPoint segmentEnd{}; // The top left corner that the object has when the segment ends.
        double dx = 0;
        double dy = 0;
        double segmentStart = 0;
        double segmentDuration = 0;
        double speed = 0;
        bool waited = false;
    };

    void beginSegment(Move& move, size_t segment, double start, double duration) const;
    // False when the move has ended.
    bool advance(Move& move, double now, bool& moved);

    std::vector<Move> m_moves;
    bool m_isLocked = false;
    double m_lockedAt = 0;
};
