// Frame and movement events of armatures: timing against the scheduler, several keyframes in one
// update (an update's frame events go out before its movement events), loop wraps, hidden
// armatures, speed, restarts and callbacks that change the armature.

#include <gtest/gtest.h>

#include <random>

#include "ArmatureTestSupport.h"
#include "EngineTestSupport.h"

USING_NS_CC;
using namespace cocostudio;
using namespace enginetest;

namespace {

using Log = std::vector<std::string>;

// Seconds for a number of data frames at speed 1 (1/60 s each).
float framesToSeconds(float frames) {
    return frames / 60.0f;
}

} // namespace

TEST(ArmatureEvents, BlendInThenKeyframesAtTheirFramesThenComplete) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack"); // blend-in 6 frames; keyframes 0..24 over 24 frames

    // 1/64 s is 0.9375 data frames: START after update 7 (6.56 frames), "shoot" (frame 8) in
    // update 15, "shootPoint" (12) in 20, the last frame (24) and COMPLETE exactly in update 32.
    std::map<int, Log> byUpdate;
    for (int update = 1; update <= 40; ++update) {
        world.harness.step(kDt64);
        Log events = world.take();
        if (!events.empty())
            byUpdate[update] = events;
    }
    std::map<int, Log> expected = {
        {7, {"START attack"}},
        {15, {"arm:shoot@8"}},
        {20, {"arm:shootPoint@12"}},
        {32, {"body:attackover@24", "COMPLETE attack"}},
    };
    EXPECT_EQ(byUpdate, expected);
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    EXPECT_TRUE(hero->getAnimation()->isComplete());
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "attack");
}

TEST(ArmatureEvents, OneUpdateSpanningSeveralKeyframesFiresEachInOrder) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack", 0); // no blend-in

    world.harness.step(framesToSeconds(13));
    EXPECT_EQ(world.take(), (Log{"arm:shoot@8", "arm:shootPoint@12", "START attack"}));
    world.harness.step(framesToSeconds(40));
    EXPECT_EQ(world.take(), (Log{"body:attackover@24", "COMPLETE attack"}));
    world.harness.step(framesToSeconds(40));
    EXPECT_TRUE(world.take().empty());
}

TEST(ArmatureEvents, LoopWrapsInsideOneUpdateKeepEveryEventAndLoopInOrder) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("idle"); // 30 frames a loop: step@0, mid@15 (at 15.5), tick@29 (at 30)

    world.harness.step(framesToSeconds(75)); // two and a half loops
    Log loop = {"body:step@0", "arm:mid@15", "body:tick@29"};
    Log expected;
    expected.insert(expected.end(), loop.begin(), loop.end());
    expected.insert(expected.end(), loop.begin(), loop.end());
    expected.push_back("body:step@0");
    expected.insert(expected.end(), {"START idle", "LOOP idle", "LOOP idle"});
    EXPECT_EQ(world.take(), expected);

    world.harness.step(framesToSeconds(1)); // the third loop's "mid" lies at 75.5
    EXPECT_EQ(world.take(), (Log{"arm:mid@15"}));
}

TEST(ArmatureEvents, EveryEventOnceAcrossRandomFrameTimes) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("idle");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> dt(0.0f, 0.3f); // up to 18 frames, often across a wrap
    Log keyframes;
    Log movements;
    for (int i = 0; i < 2000; ++i) {
        world.harness.step(dt(random));
        bool movementSeen = false;
        for (const std::string& event : world.take()) {
            const bool isMovement = event.find(':') == std::string::npos;
            ASSERT_FALSE(movementSeen && !isMovement) << "a keyframe after a movement event in update " << i;
            movementSeen = movementSeen || isMovement;
            (isMovement ? movements : keyframes).push_back(event);
        }
    }
    ASSERT_GT(keyframes.size(), 100u);
    const Log cycle = {"body:step@0", "arm:mid@15", "body:tick@29"};
    for (size_t i = 0; i < keyframes.size(); ++i)
        ASSERT_EQ(keyframes[i], cycle[i % cycle.size()]) << "at keyframe " << i;
    ASSERT_EQ(movements.front(), "START idle");
    // Every loop that ends passes its last keyframe ("tick" lies on the loop's end).
    EXPECT_EQ(std::count(movements.begin(), movements.end(), "LOOP idle"),
              std::count(keyframes.begin(), keyframes.end(), "body:tick@29"));
    EXPECT_EQ(std::count(movements.begin(), movements.end(), "START idle"), 1);
}

TEST(ArmatureEvents, LastFrameEventOfAOneFrameMovementAndOlderFilesWithDurations) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("oneframe"); // one keyframe, one frame long
    world.harness.step(kDt64);
    EXPECT_EQ(world.take(), (Log{"body:only@0", "START oneframe"}));
    world.harness.step(kDt64);
    EXPECT_EQ(world.take(), (Log{"COMPLETE oneframe"}));

    // Keyframes given by durations (4, 4, 1) lie on frames 0, 4 and 8.
    hero->getAnimation()->play("oldstyle");
    world.harness.step(framesToSeconds(5));
    EXPECT_EQ(world.take(), (Log{"body:first@0", "body:second@4", "START oldstyle"}));
    world.harness.step(framesToSeconds(5));
    EXPECT_EQ(world.take(), (Log{"body:third@8", "COMPLETE oldstyle"}));
}

TEST(ArmatureEvents, HiddenArmaturesAndArmaturesUnderHiddenParentsStillFire) {
    ArmatureWorld world;
    world.load();
    auto* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    world.scene->addChild(hiddenParent);
    auto* underHidden = Armature::create("hero");
    world.listen(underHidden, "p:");
    hiddenParent->addChild(underHidden);
    Armature* hidden = world.make("hero", "h:");
    hidden->setVisible(false);

    hidden->getAnimation()->play("attack", 0);
    underHidden->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(30));
    Log log = world.take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "h:arm:shoot@8"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:arm:shoot@8"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h:COMPLETE attack"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p:COMPLETE attack"), 1);
}

TEST(ArmatureEvents, NothingAdvancesOutsideTheRunningScene) {
    ArmatureWorld world;
    world.load();
    auto* hero = Armature::create("hero");
    hero->retain(); // outside the scene only this reference keeps it
    world.listen(hero);
    hero->getAnimation()->play("attack", 0);
    world.harness.runFrames(60);
    EXPECT_TRUE(world.take().empty());
    EXPECT_EQ(hero->getAnimation()->getCurrentFrameIndex(), 0);

    world.scene->addChild(hero);
    world.harness.step(framesToSeconds(9));
    EXPECT_EQ(world.take(), (Log{"arm:shoot@8", "START attack"}));
    hero->removeFromParentAndCleanup(false);
    world.harness.runFrames(60);
    EXPECT_TRUE(world.take().empty());
    hero->release();
}

struct SpeedCase {
    const char* name;
    float speedScale;     // setSpeedScale
    float timeScale;      // scheduler time scale (game speed)
    const char* movement; // "fast" carries sc 2 in its data
    int frames;           // frames of 1/60 s until COMPLETE-like loop ends
};

TEST(ArmatureEvents, SpeedScaleTimeScaleAndMovementSpeedMultiply) {
    // "idle" loops every 30 frames; "fast" every 10 at sc 2, so every 5.
    const SpeedCase cases[] = {
        {"plain", 1.0f, 1.0f, "idle", 30},        {"speed scale 2", 2.0f, 1.0f, "idle", 15},
        {"game speed 2", 1.0f, 2.0f, "idle", 15}, {"both", 2.0f, 2.0f, "idle", 8},
        {"data sc 2", 1.0f, 1.0f, "fast", 5},     {"data sc and 0.75 at game speed 2", 0.75f, 2.0f, "fast", 4},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ArmatureWorld world;
        world.load();
        Armature* hero = world.make("hero");
        world.harness.director()->getScheduler()->setTimeScale(c.timeScale);
        hero->getAnimation()->setSpeedScale(c.speedScale);
        hero->getAnimation()->play(c.movement);
        int firstLoopAt = -1;
        for (int frame = 1; frame <= 60 && firstLoopAt < 0; ++frame) {
            world.harness.step(1.0f / 60);
            for (const std::string& e : world.take())
                if (e.rfind("LOOP", 0) == 0)
                    firstLoopAt = frame;
        }
        EXPECT_EQ(firstLoopAt, c.frames);
    }
}

TEST(ArmatureEvents, PlayingTheCurrentMovementRestartsIt) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(10));
    EXPECT_EQ(world.take(), (Log{"arm:shoot@8", "START attack"}));
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(10));
    EXPECT_EQ(world.take(), (Log{"arm:shoot@8", "START attack"}));
}

TEST(ArmatureEvents, LoopArgumentOverridesTheDataAndDataDecidesWithMinusOne) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack", 0, 1); // once in the data, looped here
    world.harness.step(framesToSeconds(30));
    Log log = world.take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "LOOP attack"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "COMPLETE attack"), 0);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());

    hero->getAnimation()->play("idle", -1, 0); // a loop in the data, once here
    world.harness.step(framesToSeconds(31));
    log = world.take();
    EXPECT_EQ(log.back(), "COMPLETE idle");
    EXPECT_EQ(std::count(log.begin(), log.end(), "LOOP idle"), 0);
}

TEST(ArmatureEvents, CallbacksMayPlayMovementsOnTheirOwnArmature) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->setMovementEventCallFunc(
        [&](Armature* armature, MovementEventType type, const std::string& id) {
            world.log.push_back(movementEventText(type, id));
            if (type == MovementEventType::COMPLETE && id == "attack")
                armature->getAnimation()->play("idle");
        });
    bool restarted = false;
    hero->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string& name, int, int) {
        world.log.push_back(bone->getName() + ":" + name);
        if (name == "shoot" && !restarted) {
            restarted = true;
            bone->getArmature()->getAnimation()->play("attack", 0); // a replay from inside
        }
    });
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(10)); // "shoot" replays the movement
    EXPECT_EQ(world.take(), (Log{"arm:shoot", "START attack"}));
    world.harness.step(framesToSeconds(10)); // the replay from its start
    EXPECT_EQ(world.take(), (Log{"arm:shoot", "START attack"}));
    world.harness.step(framesToSeconds(40)); // its end plays "idle"
    EXPECT_EQ(world.take(), (Log{"arm:shootPoint", "body:attackover", "COMPLETE attack"}));
    world.harness.step(framesToSeconds(1));
    EXPECT_EQ(world.take(), (Log{"body:step", "START idle"}));
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "idle");
}

TEST(ArmatureEvents, ACallbackRemovingTheArmatureEndsItsEventsSafely) {
    ArmatureWorld world;
    world.load();
    int ownerGone = 0;
    std::vector<std::string> trace;
    auto* owner = TraceNode::create("owner", &trace);
    owner->countDestructionIn(&ownerGone);
    world.scene->addChild(owner);
    auto* hero = Armature::create("hero");
    owner->addChild(hero);
    std::vector<std::string> seen;
    hero->getAnimation()->setFrameEventCallFunc([&seen, owner](Bone*, const std::string& name, int, int) {
        seen.push_back(name);
        if (name == "shoot")
            owner->removeFromParent(); // the owner goes: the callback's captured pointer dangles after
    });
    hero->getAnimation()->setMovementEventCallFunc([&seen](Armature*, MovementEventType type, const std::string&) {
        seen.push_back(movementEventText(type, ""));
    });
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(30)); // shoot, shootPoint, attackover, START, COMPLETE due
    EXPECT_EQ(seen, (std::vector<std::string>{"shoot"}));
    EXPECT_EQ(ownerGone, 1);
    world.harness.runFrames(5);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(ArmatureEvents, PauseHoldsThePositionAndResumeGoesOn) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(6));
    EXPECT_EQ(world.take(), (Log{"START attack"}));
    hero->getAnimation()->pause();
    EXPECT_TRUE(hero->getAnimation()->isPause());
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    world.harness.runFrames(120);
    EXPECT_TRUE(world.take().empty());
    hero->getAnimation()->resume();
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    world.harness.step(framesToSeconds(1.5f)); // 7.5: not yet
    EXPECT_TRUE(world.take().empty());
    world.harness.step(framesToSeconds(1)); // 8.5
    EXPECT_EQ(world.take(), (Log{"arm:shoot@8"}));

    hero->getAnimation()->stop();
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    world.harness.runFrames(120);
    EXPECT_TRUE(world.take().empty());
}

TEST(ArmatureEvents, GameSpeedTwoHeadlessRunCountsEveryEvent) {
    // A battle at game speed 2: the scheduler's time scale is 2 and the monster rule of 0.75
    // speed applies on top. 590 frames of 1/60 s are 1180 frames of game time.
    ArmatureWorld world;
    world.load();
    world.harness.director()->getScheduler()->setTimeScale(2.0f);
    Armature* walker = world.make("hero", "w:");
    walker->getAnimation()->setSpeedScale(0.75f);
    walker->getAnimation()->play("idle"); // 30 data frames a loop, 40 game frames at speed 0.75
    Armature* shooter = world.make("hero", "s:");
    int attacks = 0;
    shooter->getAnimation()->setMovementEventCallFunc(
        [&](Armature* armature, MovementEventType type, const std::string& id) {
            world.log.push_back("s:" + movementEventText(type, id));
            if (type == MovementEventType::COMPLETE) {
                ++attacks;
                armature->getAnimation()->play("attack"); // 6 frames of blend-in + 24: 30 game frames
            }
        });
    shooter->getAnimation()->play("attack");
    world.harness.runFrames(590);
    Log log = world.take();
    auto count = [&log](const std::string& text) { return std::count(log.begin(), log.end(), text); };
    // Walker: 1180 / 40 = 29.5 loops; the 30th loop has begun but not reached its "mid" (15.5).
    EXPECT_EQ(count("w:LOOP idle"), 29);
    EXPECT_EQ(count("w:body:step@0"), 30);
    EXPECT_EQ(count("w:arm:mid@15"), 29);
    EXPECT_EQ(count("w:body:tick@29"), 29);
    // Shooter: 1180 / 30 = 39.3 attacks; the 40th has started (START at 1176) but not shot (1184).
    EXPECT_EQ(attacks, 39);
    EXPECT_EQ(count("s:START attack"), 40);
    EXPECT_EQ(count("s:arm:shoot@8"), 39);
    EXPECT_EQ(count("s:arm:shootPoint@12"), 39);
    EXPECT_EQ(count("s:body:attackover@24"), 39);
}
