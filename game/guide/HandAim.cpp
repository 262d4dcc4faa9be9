/*
 * Scores each candidate turn of the pointing hand and keeps the cheapest. The finger and palm are
 * turned clockwise around the fingertip standing on the target. The palm, a turned box, is tested
 * against each figure by separating axes and against the screen by containment; the finger, a
 * segment with a radius, is tested by its distance to each figure. turnFor walks turns() in order
 * and stops at the first turn that covers nothing.
 */
#include "HandAim.h"

#include <algorithm>
#include <cmath>
#include <limits>

using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

// A palm on a figure or off the screen outweighs a finger on a figure, so a turn with a clear,
// on-screen palm beats any turn without one, whatever its finger covers.
constexpr int PALM_COST = 2;
constexpr int FINGER_COST = 1;
// Boxes that meet along an edge, or by less than this, do not cover each other.
constexpr float HAIR = 0.5f;

// The extent of the corners along the axis.
std::pair<float, float> project(const Vec2* corners, int count, const Vec2& axis) {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (int i = 0; i < count; ++i) {
        const float along = corners[i].dot(axis);
        low = std::min(low, along);
        high = std::max(high, along);
    }
    return {low, high};
}

bool inside(const HandAim::Corners& part, const Rect& box) {
    return std::all_of(part.begin(), part.end(), [&box](const Vec2& corner) {
        // Every corner lies within the box grown by HAIR on each side, so a palm grazing the
        // screen's edge by less still counts as on the screen.
        return corner.x >= box.getMinX() - HAIR && corner.x <= box.getMaxX() + HAIR &&
               corner.y >= box.getMinY() - HAIR && corner.y <= box.getMaxY() + HAIR;
    });
}

float pointToBox(const Vec2& point, const Rect& box) {
    // Zero on an axis where the point lies between the box's sides, so a point inside the box is
    // at distance 0.
    const float dx = std::max({box.getMinX() - point.x, 0.0f, point.x - box.getMaxX()});
    const float dy = std::max({box.getMinY() - point.y, 0.0f, point.y - box.getMaxY()});
    return std::hypot(dx, dy);
}

float pointToSegment(const Vec2& point, const Vec2& from, const Vec2& to) {
    const Vec2 along = to - from;
    const float length = along.dot(along);
    // The point's projection onto the segment, clamped to its ends; a segment of zero length falls
    // back to its start.
    const float t = length > 0 ? std::clamp((point - from).dot(along) / length, 0.0f, 1.0f) : 0.0f;
    return point.distance(from + along * t);
}

// Whether the segment passes through the box: the part of it left after clipping to the box's four
// sides is not empty.
bool crossesBox(const Vec2& from, const Vec2& to, const Rect& box) {
    float enter = 0;
    float leave = 1;
    const Vec2 along = to - from;
    const float starts[2] = {from.x, from.y};
    const float steps[2] = {along.x, along.y};
    const float lows[2] = {box.getMinX(), box.getMinY()};
    const float highs[2] = {box.getMaxX(), box.getMaxY()};
    for (int axis = 0; axis < 2; ++axis) {
        if (steps[axis] == 0) {
            if (starts[axis] < lows[axis] || starts[axis] > highs[axis]) {
                return false;
            }
            continue;
        }
        // Where the segment meets the slab's two sides, swapped when the step is negative; e.g. x
        // from 0 to 10 and a box from 4 to 6 give 0.4 to 0.6.
        float near = (lows[axis] - starts[axis]) / steps[axis];
        float far = (highs[axis] - starts[axis]) / steps[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    return enter <= leave;
}

float segmentToBox(const Vec2& from, const Vec2& to, const Rect& box) {
    if (crossesBox(from, to, box)) {
        return 0;
    }
    // Once apart, the nearest pair is an endpoint to the box or a box corner to the segment.
    float nearest = std::min(pointToBox(from, box), pointToBox(to, box));
    for (const Vec2& corner : {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMinY()),
                               Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMinX(), box.getMaxY())}) {
        nearest = std::min(nearest, pointToSegment(corner, from, to));
    }
    return nearest;
}

} // namespace

const std::vector<float>& HandAim::turns() {
    static const std::vector<float> order = {0, -35, 35, -145, 145, 180, -90, 90};
    return order;
}

Vec2 HandAim::place(const Vec2& point, const Vec2& target, float turn) {
    const float radians = turn * static_cast<float>(M_PI) / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A node turned by a positive rotation turns clockwise.
    return target + Vec2(point.x * c + point.y * s, -point.x * s + point.y * c);
}

HandAim::Corners HandAim::place(const Rect& part, const Vec2& target, float turn) {
    return {place(Vec2(part.getMinX(), part.getMinY()), target, turn),
            place(Vec2(part.getMaxX(), part.getMinY()), target, turn),
            place(Vec2(part.getMaxX(), part.getMaxY()), target, turn),
            place(Vec2(part.getMinX(), part.getMaxY()), target, turn)};
}

// Two convex shapes are apart when some edge's direction separates them: the box's two and the
// turned part's two.
bool HandAim::overlaps(const Corners& part, const Rect& box) {
    const Vec2 boxCorners[4] = {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMinY()),
                                Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMinX(), box.getMaxY())};
    const Vec2 axes[4] = {Vec2(1, 0), Vec2(0, 1), (part[1] - part[0]).getNormalized(),
                          (part[3] - part[0]).getNormalized()};
    for (const Vec2& axis : axes) {
        const auto [partLow, partHigh] = project(part.data(), 4, axis);
        const auto [boxLow, boxHigh] = project(boxCorners, 4, axis);
        // An overlap of HAIR or less along an axis separates the shapes, so edges that touch cover
        // nothing.
        if (std::min(partHigh, boxHigh) - std::max(partLow, boxLow) <= HAIR) {
            return false;
        }
    }
    return true;
}

bool HandAim::overlaps(const Vec2& from, const Vec2& to, float radius, const Rect& box) {
    // At distance 0 (a crossing) any radius above HAIR overlaps.
    return segmentToBox(from, to, box) < radius - HAIR;
}

HandAim::HandAim(const Shape& shape, const Rect& screen) : _shape(shape), _screen(screen) {}

float HandAim::turnFor(const Vec2& target, const std::vector<Rect>& figures) const {
    float best = turns().front();
    int bestCost = std::numeric_limits<int>::max();
    for (float turn : turns()) {
        const int covered = cost(target, turn, figures);
        // Only a strictly lower cost wins, so ties keep the earlier, more natural turn; e.g. costs
        // 3, 2, 2, 1 pick the fourth turn.
        if (covered < bestCost) {
            best = turn;
            bestCost = covered;
        }
        if (covered == 0) {
            break;
        }
    }
    return best;
}

int HandAim::cost(const Vec2& target, float turn, const std::vector<Rect>& figures) const {
    const Corners palm = place(_shape.palm, target, turn);
    const Vec2 tip = place(_shape.fingerTip, target, turn);
    const Vec2 base = place(_shape.fingerBase, target, turn);
    // Only the palm is held to the screen; a finger reaching off it costs nothing.
    bool palmCovers = !inside(palm, _screen);
    bool fingerCovers = false;
    for (const Rect& figure : figures) {
        palmCovers = palmCovers || overlaps(palm, figure);
        fingerCovers = fingerCovers || overlaps(tip, base, _shape.fingerRadius, figure);
    }
    // E.g. a clear palm with a finger on a price scores 1; a palm off the screen with a clear
    // finger scores 2.
    return (palmCovers ? PALM_COST : 0) + (fingerCovers ? FINGER_COST : 0);
}
