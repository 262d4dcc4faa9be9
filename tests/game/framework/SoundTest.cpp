// The per-file sound limiter, the sound switches and the owners' sound maps.
#include "FrameworkFixture.h"

#include "SoundIdMap.h"
#include "Zy_SoundUtil.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

namespace {

class SoundTest : public fwtest::FrameworkTest {
protected:
    // Plays at the given wall-clock offsets (ms from the start) and answers which were accepted.
    std::vector<bool> playAt(Zy_SoundUtil& limiter, const std::vector<int>& offsets) {
        const std::int64_t start = wallMicros();
        std::vector<bool> accepted;
        for (int offset : offsets) {
            setWallSeconds(0);
            advanceWallMillis(start / 1000 + offset);
            accepted.push_back(limiter.playEffect("sound/mp3/tower/Pin.mp3", false) != -1);
        }
        return accepted;
    }
};

TEST_F(SoundTest, APlayTooSoonAfterTheLastIsRefused) {
    Zy_SoundUtil limiter;
    limiter.setMinInterval(10);
    limiter.setMaxCount(3);
    EXPECT_EQ(playAt(limiter, {0, 5, 10, 11}), (std::vector<bool>{true, false, false, true}));
}

TEST_F(SoundTest, AtMostMaxCountPlusOnePlaysStartWithin650Ms) {
    Zy_SoundUtil limiter;
    limiter.setMinInterval(10);
    limiter.setMaxCount(3);
    // The fifth play, 80 ms after the first, is refused; 651 ms after the oldest kept one is fine.
    EXPECT_EQ(playAt(limiter, {0, 20, 40, 60, 80, 650, 651}),
              (std::vector<bool>{true, true, true, true, false, false, true}));
}

TEST_F(SoundTest, ALongPauseStartsTheBookkeepingAfresh) {
    Zy_SoundUtil limiter;
    limiter.setMinInterval(10);
    limiter.setMaxCount(1);
    EXPECT_EQ(playAt(limiter, {0, 20, 40, 10041, 10061, 10081}),
              (std::vector<bool>{true, true, false, true, true, false}));
}

TEST_F(SoundTest, AClockSteppingBackRefusesThePlayThatNoticesIt) {
    Zy_SoundUtil limiter;
    EXPECT_EQ(playAt(limiter, {1000, 500, 520}), (std::vector<bool>{true, false, true}));
}

TEST_F(SoundTest, SwitchedOffSoundsAreNotPlayed) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey("k3", 0);
    EXPECT_EQ(utils->playEffect("sound/mp3/a.mp3", 1, false, 10, 3), -1);
    utils->setIntegerForKey("k3", 1);
    utils->setIntegerForKey("k4", 0);
    EXPECT_EQ(utils->playVoice("sound/mp3/b.mp3", false, 100, 1), -1);
    EXPECT_NE(utils->playEffect("sound/mp3/b.mp3", 1, false, 10, 3), -1);
}

TEST_F(SoundTest, TheFirstPlayOfAFileFixesItsLimiter) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    EXPECT_NE(utils->playVoice("sound/mp3/v.mp3", false, 100, 1), -1);
    advanceWallMillis(50);
    // A later call with a shorter interval does not change the file's limiter.
    EXPECT_EQ(utils->playEffect("sound/mp3/v.mp3", 1, false, 10, 3), -1);
    advanceWallMillis(51);
    EXPECT_NE(utils->playEffect("sound/mp3/v.mp3", 1, false, 10, 3), -1);
}

TEST_F(SoundTest, SoundMapsKeepOneIdPerFile) {
    SoundIdMap sounds;
    sounds.playSound("loop.mp3", false, 1, true);
    const int first = sounds.getSoundId("loop.mp3");
    EXPECT_NE(first, -1);
    advanceWallMillis(100);
    // Playing the same file again stops the first loop and keeps the new id.
    sounds.playSound("loop.mp3", false, 1, true);
    EXPECT_NE(sounds.getSoundId("loop.mp3"), -1);
    EXPECT_NE(sounds.getSoundId("loop.mp3"), first);
    sounds.stopSound("loop.mp3");
    EXPECT_EQ(sounds.getSoundId("loop.mp3"), -2);
    sounds.stopSound("never.mp3");
    EXPECT_EQ(sounds.size(), 0u);
}

TEST_F(SoundTest, ALoopStartedAfterARefusedPlayCanStillBeStopped) {
    SoundIdMap sounds;
    sounds.playSound("a.mp3", false, 1, false);
    sounds.playSound("b.mp3", false, 1, false);
    // A second play of b at once is refused: b's entry stays as it was.
    SoundIdMap other;
    other.playSound("b.mp3", false, 1, true);
    EXPECT_EQ(other.getSoundId("b.mp3"), -1);
    advanceWallMillis(100);
    other.playSound("b.mp3", false, 1, true);
    EXPECT_NE(other.getSoundId("b.mp3"), -1);
    other.stopAllSounds();
    sounds.stopAllSounds();
    EXPECT_EQ(other.size(), 0u);
    EXPECT_EQ(sounds.size(), 0u);
}

} // namespace
