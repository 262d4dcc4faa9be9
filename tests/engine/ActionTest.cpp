/*
 * Runs engine actions on a node inside a headless scene and checks where the node stands after
 * each harness step. Each test builds a Running fixture, starts actions with runAction, and
 * advances time with step and runFrames in kDt16 steps of 1/16 s (0.0625). The first step after
 * runAction counts no time, so a 0.25 s action needs that step plus four more. Two eased
 * subclasses read the engine's protected start and delta fields, and a parameterised table checks
 * the end state of many stock actions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

// Fixture for every test here: a scene holding one node, made the running scene of a headless
// harness. The zero-time step leaves the scene running before a test starts, so actions given to
// node start at once, while a node outside a running scene waits (see
// ActionsOfANodeThatIsNotRunningStartWhenItEnters).
struct Running {
    HeadlessHarness harness;
    Scene* scene;
    Node* node;
    Running() {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.runWithScene(scene);
        harness.step(0);
    }
};

// The game's own eased actions derive from the engine's and read its protected fields.
class FifthPowerScaleTo : public ScaleTo {
public:
    // Engine-style creation: construct, init with duration and end scale, then hand the object to
    // the autorelease pool, so it must be run or retained before the pool drains.
    static FifthPowerScaleTo* create(float duration, float scale) {
        auto* action = new FifthPowerScaleTo();
        action->initWithDuration(duration, scale);
        action->autorelease();
        return action;
    }
    // Replaces the linear step with t^5 on x and y; at t = 0.5 the factor is 1/32, so a 1 to 3
    // scale stands at 1 + 2/32.
    void update(float t) override {
        float f = std::pow(t, 5.0f);
        _target->setScaleX(_startScaleX + _deltaX * f);
        _target->setScaleY(_startScaleY + _deltaY * f);
        // Z jumps to its end value on every update instead of following the curve.
        _target->setScaleZ(_endScaleZ);
    }
};

// MoveTo whose progress follows sqrt(t), so it covers half the way at a quarter of the time.
class SqrtMoveTo : public MoveTo {
public:
    static SqrtMoveTo* create(float duration, const Vec2& position) {
        auto* action = new SqrtMoveTo();
        action->initWithDuration(duration, position);
        action->autorelease();
        return action;
    }
    void update(float t) override {
        Vec3 current = _target->getPosition3D();
        // Movement made by anyone else since the last update (current minus the position this
        // action last set) shifts the start, so an outside offset is kept rather than overwritten;
        // this only works because _previousPosition is stored after each set.
        _startPosition = _startPosition + (current - _previousPosition);
        Vec3 next = _startPosition + _positionDelta * std::sqrt(t);
        _target->setPosition3D(next);
        _previousPosition = next;
    }
};

} // namespace

TEST(Actions, FirstStepAppliesTheStartThenTimeAccumulates) {
    Running run;
    run.node->runAction(MoveBy::create(0.25f, Vec2(64, 0)));
    run.harness.step(kDt16); // first step counts no time
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 0);
    run.harness.step(kDt16);
    // One 1/16 s step of a 0.25 s, 64 px move: 64 * 0.0625 / 0.25 = 16.
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 16);
    run.harness.runFrames(3, kDt16);
    // Three more steps bring elapsed time to 4/16 = 0.25 s, and the finished action is removed
    // from the node.
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 64);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 0);
}

TEST(Actions, SequenceCarriesTheOvershootIntoTheNextPart) {
    Running run;
    run.node->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(1.0f, Vec2(100, 0)), nullptr));
    run.harness.step(kDt16);
    run.harness.step(kDt16); // 0.0625
    run.harness.step(kDt16); // 0.125: 0.025 into the move
    // The third step ends at 0.125 s; the 0.1 s delay ended inside it and the 0.025 s left over
    // goes to the move: 100 * 0.025 = 2.5.
    EXPECT_NEAR(run.node->getPositionX(), 2.5f, 1e-3f);
    run.harness.runFrames(16, kDt16); // 1.125: the move is done
    EXPECT_NEAR(run.node->getPositionX(), 100, 1e-3f);
}

TEST(Actions, TrailingInstantActionsRunInTheUpdateThatEndsThePreviousPart) {
    Running run;
    std::vector<std::string> log;
    run.node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(64, 0)),
                                         CallFunc::create([&] { log.push_back("a"); }),
                                         CallFunc::create([&] { log.push_back("b"); }), nullptr));
    run.harness.runFrames(4, kDt16); // first step + 3/16
    EXPECT_TRUE(log.empty());
    run.harness.step(kDt16); // reaches 0.25
    // Both callbacks run, in order, in the update that finishes the move; the later frames show
    // neither runs again.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    run.harness.runFrames(5, kDt16);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Actions, InstantPartsRunOnceEvenWhenOneFramePassesSeveral) {
    Running run;
    int a = 0, b = 0, c = 0;
    run.node->runAction(Sequence::create(CallFunc::create([&] { ++a; }), DelayTime::create(0.1f),
                                         CallFunc::create([&] { ++b; }), DelayTime::create(0.1f),
                                         CallFunc::create([&] { ++c; }), nullptr));
    run.harness.step(kDt16); // first step: time 0 reaches the first instant
    EXPECT_EQ(a, 1);
    run.harness.step(1.0f); // passes everything at once
    // The 1.0 s step covers both 0.1 s delays, so b and c each fire once and a is not repeated.
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(1, 1, 1));
}

TEST(Actions, RepeatForeverRestartsWithoutDrift) {
    Running run;
    int calls = 0;
    run.node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }), nullptr)));
    run.harness.step(kDt16);
    run.harness.runFrames(40, kDt16); // 2.5 s
    // After the no-time first step, 40 * 1/16 = 2.5 s holds ten 0.25 s rounds.
    EXPECT_EQ(calls, 10);
    run.harness.runFrames(40, 3.0f / 64); // 1.875 s more: rounds end at 2.75, 3.0, ... 4.25
    // At 3/64 s a frame the round ends never fall on frame edges; 17 is reached only if each
    // round's leftover time is carried into the next, since dropping it would stretch every round
    // to six frames (0.28125 s).
    EXPECT_EQ(calls, 17);
}

TEST(Actions, RepeatRunsItsRoundsAndStops) {
    Running run;
    int calls = 0;
    run.node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }), nullptr), 3));
    run.harness.step(kDt16);
    run.harness.step(2.0f); // all three rounds owed at once
    // The 2.0 s step would cover eight rounds, but Repeat stops at its count of three and leaves
    // the node.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 0);
}

TEST(Actions, SpawnLastsAsLongAsItsLongestPart) {
    Running run;
    auto spawn = Spawn::create(MoveBy::create(0.25f, Vec2(10, 0)), FadeTo::create(0.5f, 0), nullptr);
    // A Spawn lasts as long as its longest part: max(0.25, 0.5).
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    run.node->runAction(spawn);
    run.harness.step(kDt16);
    run.harness.runFrames(4, kDt16);
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 10);
    // At 0.25 s the move is done but the spawn still runs for the fade.
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 1);
    run.harness.runFrames(4, kDt16);
    EXPECT_EQ(run.node->getOpacity(), 0);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 0);
}

TEST(Actions, ActionsOfANodeThatIsNotRunningStartWhenItEnters) {
    Running run;
    auto node = Node::create();
    // The node belongs to no scene yet, so it is retained to outlive the autorelease pool over the
    // frames below, and released at the end.
    node->retain();
    node->runAction(MoveBy::create(0.25f, Vec2(64, 0)));
    run.harness.runFrames(10, kDt16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    run.scene->addChild(node);
    run.harness.runFrames(3, kDt16);
    // Of the three frames after entering, the first counts no time: 64 * 2/16 / 0.25 = 32.
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    node->removeFromParentAndCleanup(false); // leaving pauses
    run.harness.runFrames(5, kDt16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    run.scene->addChild(node);
    run.harness.runFrames(2, kDt16);
    // After re-entry both frames count, so the remaining 0.125 s brings x to 64.
    EXPECT_FLOAT_EQ(node->getPositionX(), 64);
    node->release();
}

TEST(Actions, NodeRemovedByItsOwnActionLivesUntilTheStepReturns) {
    Running run;
    int destroyed = 0;
    std::vector<std::string> log;
    auto victim = TraceNode::create("victim", &log);
    victim->countDestructionIn(&destroyed);
    run.scene->addChild(victim);
    bool aliveInCallback = false;
    victim->runAction(Sequence::create(
        DelayTime::create(kDt16), RemoveSelf::create(),
        CallFuncN::create([&](Node* n) { aliveInCallback = destroyed == 0 && n->getParent() == nullptr; }), nullptr));
    run.harness.runFrames(3, kDt16);
    EXPECT_TRUE(aliveInCallback);
    // The callback ran after RemoveSelf had detached the node but before it was freed; once the
    // three frames have passed it has been destroyed exactly once.
    EXPECT_EQ(destroyed, 1);
    // Removal by its own action gives onExit then cleanup, with no second onEnter.
    EXPECT_EQ(log, (std::vector<std::string>{"victim:onEnter", "victim:onExit", "victim:cleanup"}));
}

TEST(Actions, CallFuncMayRemoveAndRerunActionsOnItsOwnNode) {
    Running run;
    int rounds = 0;
    std::function<void()> again;
    // again stops every action on the node, including the sequence now calling it, then starts a
    // new one until three rounds have run; CallFunc::create gets a copy of the function that still
    // reaches again and rounds by reference.
    again = [&] {
        ++rounds;
        run.node->stopAllActions();
        if (rounds < 3)
            run.node->runAction(Sequence::create(DelayTime::create(kDt16), CallFunc::create(again), nullptr));
    };
    run.node->runAction(Sequence::create(DelayTime::create(kDt16), CallFunc::create(again), nullptr));
    run.harness.runFrames(20, kDt16);
    // Each round waits one frame, so 20 frames are plenty; the third round stops all and starts
    // nothing, leaving no action.
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 0);
}

TEST(Actions, MovesStackOnOneNode) {
    Running run;
    run.node->runAction(MoveBy::create(0.5f, Vec2(64, 0)));
    run.node->runAction(MoveBy::create(0.5f, Vec2(0, 32)));
    run.node->runAction(MoveTo::create(0.5f, Vec2(16, 0))); // its delta is taken at start: +16 x
    run.harness.step(kDt16);
    run.harness.runFrames(8, kDt16);
    // The moves add up: 64 from the first plus 16 from the MoveTo, whose delta is taken from x = 0
    // when it starts; y gets only the second move's 32.
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 80);
    EXPECT_FLOAT_EQ(run.node->getPositionY(), 32);
}

TEST(Actions, SubclassesReadTheProtectedStartAndDeltaFields) {
    Running run;
    run.node->setScale(1.0f);
    run.node->runAction(FifthPowerScaleTo::create(1.0f, 3.0f));
    run.harness.step(kDt16);
    run.harness.runFrames(8, kDt16); // t = 0.5
    EXPECT_NEAR(run.node->getScaleX(), 1.0f + 2.0f / 32, 1e-5f);

    auto mover = Node::create();
    run.scene->addChild(mover);
    mover->runAction(SqrtMoveTo::create(1.0f, Vec2(100, 0)));
    run.harness.step(kDt16);
    run.harness.runFrames(4, kDt16); // t = 0.25
    // sqrt(0.25) = 0.5 of the 100 px move.
    EXPECT_NEAR(mover->getPositionX(), 50, 1e-3f);
    mover->setPositionY(mover->getPositionY() + 7); // moved by someone else: carried along
    run.harness.runFrames(12, kDt16);
    EXPECT_NEAR(mover->getPositionX(), 100, 1e-3f);
    // x still ends at 100 while the outside offset of 7 in y stays, because update adds it into
    // the start.
    EXPECT_NEAR(mover->getPositionY(), 7, 1e-3f);

    auto clone = FifthPowerScaleTo::create(1.0f, 2.0f)->clone();
    // clone is not overridden, so a copy is a plain ScaleTo and loses the fifth-power curve.
    EXPECT_EQ(typeid(*clone), typeid(ScaleTo)); // clones are the engine's own kind
}

// One row of the end-state table: make builds the action, prepare (may be empty) sets the node up
// first, check runs once the action should be over, and name becomes the gtest case name.
struct EndStateCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;
    std::function<void(Node*)> check;
};

class EndStates : public ::testing::TestWithParam<EndStateCase> {};

TEST_P(EndStates, ReachExactly) {
    Running run;
    const auto& c = GetParam();
    if (c.prepare)
        c.prepare(run.node);
    run.node->runAction(c.make());
    run.harness.step(kDt16);
    // The first step plus 40 frames is 2.5 s, longer than any row; the longest is the Speed row, a
    // 4 s move at speed 2 taking 2 s.
    run.harness.runFrames(40, kDt16);
    c.check(run.node);
}

// RotateTo from 350 to 10 turns +20 and ends at 370 rather than wrapping; TintBy starts from the
// node's white and ends at 255-55, 255, 255-255; Hide, Show, Toggle leaves the node hidden.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndStates,
    ::testing::Values(
        EndStateCase{"RotateToTakesTheShortWay", [] { return RotateTo::create(1.0f, 10.0f); },
                     [](Node* n) { n->setRotation(350); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370); }},
        EndStateCase{"RotateBy", [] { return RotateBy::create(1.0f, -90.0f); }, nullptr,
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -90); }},
        EndStateCase{"ScaleBy", [] { return ScaleBy::create(1.0f, 2.0f, 3.0f); }, [](Node* n) { n->setScale(2); },
                     [](Node* n) {
                         // ScaleBy multiplies the prepared scale of 2 by 2 on x and 3 on y.
                         EXPECT_FLOAT_EQ(n->getScaleX(), 4);
                         EXPECT_FLOAT_EQ(n->getScaleY(), 6);
                     }},
        EndStateCase{"FadeInFromCurrent", [] { return FadeIn::create(0.5f); }, [](Node* n) { n->setOpacity(10); },
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        EndStateCase{"FadeOut", [] { return FadeOut::create(0.5f); }, nullptr,
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        EndStateCase{"TintToZeroSecondsAppliesAtOnce", [] { return TintTo::create(0, 166, 166, 166); }, nullptr,
                     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(166, 166, 166)); }},
        EndStateCase{"TintBy", [] { return TintBy::create(0.5f, -55, 0, -255); }, nullptr,
                     [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 255, 0)); }},
        EndStateCase{"BlinkRestoresVisibility", [] { return Blink::create(0.8f, 4); }, nullptr,
                     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        EndStateCase{"JumpToEndsOnTheGround", [] { return JumpTo::create(1.0f, Vec2(40, 0), 30, 3); }, nullptr,
                     [](Node* n) { EXPECT_NEAR(n->getPositionY(), 0, 1e-3f); }},
        EndStateCase{"BezierTo",
                     [] {
                         // Fields in order are the end position, then the two control points, so
                         // the node must end at (100, 50).
                         ccBezierConfig c{Vec2(100, 50), Vec2(0, 100), Vec2(100, 100)};
                         return BezierTo::create(1.0f, c);
                     },
                     nullptr,
                     [](Node* n) {
                         EXPECT_NEAR(n->getPositionX(), 100, 1e-3f);
                         EXPECT_NEAR(n->getPositionY(), 50, 1e-3f);
                     }},
        EndStateCase{"EaseBackOutEndsAtTheTarget",
                     [] { return EaseBackOut::create(MoveTo::create(1.0f, Vec2(0, 320))); }, nullptr,
                     [](Node* n) { EXPECT_NEAR(n->getPositionY(), 320, 1e-3f); }},
        EndStateCase{
            "ShowHideToggle",
            [] { return Sequence::create(Hide::create(), Show::create(), ToggleVisibility::create(), nullptr); },
            nullptr, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        EndStateCase{"Place", [] { return Place::create(Vec2(3, 4)); }, nullptr,
                     [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 4)); }},
        EndStateCase{"SpeedRunsInnerFaster", [] { return Speed::create(MoveBy::create(4.0f, Vec2(40, 0)), 2.0f); },
                     nullptr, [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 40); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return std::string(info.param.name); });

// The action is run by node but moves other; node stays put.
TEST(Actions, TargetedActionRunsOnItsOwnTarget) {
    Running run;
    auto other = Node::create();
    run.scene->addChild(other);
    run.node->runAction(TargetedAction::create(other, MoveBy::create(0.25f, Vec2(8, 0))));
    run.harness.step(kDt16);
    run.harness.runFrames(4, kDt16);
    EXPECT_FLOAT_EQ(other->getPositionX(), 8);
    EXPECT_FLOAT_EQ(run.node->getPositionX(), 0);
}

TEST(Actions, StopAndQueryByTag) {
    Running run;
    run.node->runAction(MoveBy::create(1, Vec2(1, 0)))->setTag(5);
    run.node->runAction(MoveBy::create(1, Vec2(1, 0)))->setTag(5);
    run.node->runAction(MoveBy::create(1, Vec2(1, 0)))->setTag(6);
    EXPECT_EQ(run.node->getNumberOfRunningActionsByTag(5), 2);
    EXPECT_NE(run.node->getActionByTag(6), nullptr);
    // Removes only one of the two actions tagged 5, so two of three remain.
    run.node->stopActionByTag(5);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 2);
    // Removes the remaining tag-5 action, leaving only the one tagged 6.
    run.node->stopAllActionsByTag(5);
    EXPECT_EQ(run.node->getNumberOfRunningActions(), 1);
    run.node->stopAllActions();
    EXPECT_EQ(run.node->getActionByTag(6), nullptr);
}
