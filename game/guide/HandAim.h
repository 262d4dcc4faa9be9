// Which way the tutorial's pointing hand is turned around its fingertip. The fingertip stays on the
// point the step names; the hand's body (palm and cuff) goes where it covers none of the words and
// numbers the player reads there (a build ring's price under its button, a level's number beside
// the button's middle, a hero's price under his portrait) and stays on the screen. Turns are
// clockwise degrees; at 0 the finger points up and the body hangs below the fingertip.
#pragma once

#include "math/Geometry.h"
#include "math/Vec2.h"

#include <array>
#include <vector>

class HandAim {
public:
    // The hand's picture around its fingertip at turn 0, in the points the hand is drawn at, over
    // the whole of its poke: the finger (every point within its radius of the line from the middle
    // of its round tip down to where the palm hides it), and the palm with the cuff.
    struct Shape {
        cocos2d::Vec2 fingerTip;
        cocos2d::Vec2 fingerBase;
        float fingerRadius;
        cocos2d::Rect palm;
    };
    using Corners = std::array<cocos2d::Vec2, 4>;

    // The turns tried, the most natural first: straight up, leaning either way, from above, from
    // the side.
    static const std::vector<float>& turns();
    // The corners of a part of the hand turned around the fingertip standing at the target.
    static Corners place(const cocos2d::Rect& part, const cocos2d::Vec2& target, float turn);
    // A point of the hand turned around the fingertip standing at the target.
    static cocos2d::Vec2 place(const cocos2d::Vec2& point, const cocos2d::Vec2& target, float turn);
    // Whether the turned part and the box share more than a hair.
    static bool overlaps(const Corners& part, const cocos2d::Rect& box);
    // Whether the points within the radius of the segment reach more than a hair into the box.
    static bool overlaps(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float radius, const cocos2d::Rect& box);

    HandAim(const Shape& shape, const cocos2d::Rect& screen);

    // The first turn whose hand covers no figure and whose palm stays on the screen. When every turn
    // covers something (a figure under the fingertip itself), the first whose palm is clear and on
    // the screen, then the first whose palm is on the screen.
    float turnFor(const cocos2d::Vec2& target, const std::vector<cocos2d::Rect>& figures) const;

private:
    // What a turn covers: 2 for a palm on a figure or off the screen, 1 for a finger on a figure.
    int cost(const cocos2d::Vec2& target, float turn, const std::vector<cocos2d::Rect>& figures) const;

    Shape _shape;
    cocos2d::Rect _screen;
};
