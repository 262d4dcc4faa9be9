// The turn of the tutorial's pointing hand around its fingertip, checked on the points of the hand
// itself: the finger and palm of the shape the tutorial draws are sampled, turned by the engine's own
// node rotation and laid on the screen; none of them may fall on a word or number beside the point,
// and the palm stays on the screen.
#include "HandAim.h"
#include "GuideLayer.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

const Rect SCREEN(0, 0, 1136, 640);

// Points of the hand every point apart, at turn 0 around the fingertip: the palm's, or the finger's.
std::vector<Vec2> palmPoints(const HandAim::Shape& shape) {
    std::vector<Vec2> points;
    for (float x = shape.palm.getMinX(); x <= shape.palm.getMaxX(); x += 1) {
        for (float y = shape.palm.getMinY(); y <= shape.palm.getMaxY(); y += 1) {
            points.emplace_back(x, y);
        }
    }
    return points;
}

std::vector<Vec2> fingerPoints(const HandAim::Shape& shape) {
    std::vector<Vec2> points;
    const float r = shape.fingerRadius;
    for (float y = shape.fingerBase.y - r; y <= shape.fingerTip.y + r; y += 0.5f) {
        for (float x = -r; x <= r; x += 0.5f) {
            const float along = std::min(std::max(y, shape.fingerBase.y), shape.fingerTip.y);
            if (Vec2(x, y).distance(Vec2(0, along)) <= r) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

// The points as a node at the target turned by the turn lays them on the screen.
std::vector<Vec2> onScreen(const std::vector<Vec2>& points, const Vec2& target, float turn) {
    Node* hand = Node::create();
    hand->setPosition(target);
    hand->setRotation(turn);
    std::vector<Vec2> placed;
    for (const Vec2& point : points) {
        placed.push_back(hand->convertToWorldSpace(point));
    }
    return placed;
}

// Whether a point lies inside the box by more than a hair.
bool within(const Rect& box, const Vec2& point) {
    return point.x > box.getMinX() + 0.5f && point.x < box.getMaxX() - 0.5f && point.y > box.getMinY() + 0.5f &&
           point.y < box.getMaxY() - 0.5f;
}

int countOn(const std::vector<Vec2>& points, const std::vector<Rect>& figures) {
    int count = 0;
    for (const Vec2& point : points) {
        for (const Rect& figure : figures) {
            count += within(figure, point) ? 1 : 0;
        }
    }
    return count;
}

int countOff(const std::vector<Vec2>& points, const Rect& screen) {
    int count = 0;
    for (const Vec2& point : points) {
        count += screen.containsPoint(point) ? 0 : 1;
    }
    return count;
}

struct Case {
    const char* what;
    Vec2 target;
    std::vector<Rect> figures;
    // Whether the finger may touch a figure (one that lies under the point itself).
    bool fingerMayTouch;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class HandAimTest : public ::testing::TestWithParam<Case> {};

TEST_P(HandAimTest, ThePalmAndFingerCoverNoFigureAndThePalmStaysOnTheScreen) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    const HandAim::Shape shape = GuideLayer::handShape();
    const float turn = HandAim(shape, SCREEN).turnFor(c.target, c.figures);
    const std::vector<Vec2> palm = onScreen(palmPoints(shape), c.target, turn);
    const std::vector<Vec2> finger = onScreen(fingerPoints(shape), c.target, turn);
    EXPECT_EQ(countOn(palm, c.figures), 0) << "the palm covers a figure at turn " << turn;
    EXPECT_EQ(countOff(palm, SCREEN), 0) << "the palm leaves the screen at turn " << turn;
    if (!c.fingerMayTouch) {
        EXPECT_EQ(countOn(finger, c.figures), 0) << "the finger covers a figure at turn " << turn;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, HandAimTest,
    ::testing::Values(
        Case{"a build ring's price under its button", Vec2(358, 460), {Rect(334, 430, 56, 21)}, false},
        Case{"a level's number just right of the button's middle", Vec2(218, 395), {Rect(220, 382.5f, 18, 25)}, false},
        Case{
            "two numbers, right and below", Vec2(218, 395), {Rect(220, 382.5f, 36, 25), Rect(190, 330, 60, 30)}, false},
        Case{"a hero's price under his portrait at the foot of the screen",
             Vec2(217, 38),
             {Rect(180, 8, 75, 20)},
             false},
        Case{"a point at the screen's top right corner", Vec2(1130, 636), {}, false},
        Case{"a point at the screen's left edge", Vec2(3, 300), {}, false},
        Case{"a word under the point itself", Vec2(600, 160), {Rect(575, 150, 60, 24)}, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(HandAimOrderTest, WithNothingAroundTheHandStandsUpright) {
    EXPECT_EQ(HandAim(GuideLayer::handShape(), SCREEN).turnFor(Vec2(568, 320), {}), 0);
}

} // namespace
