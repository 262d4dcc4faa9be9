// The per-file sound limiter, the sound switches and the owners' sound maps.
#include "FrameworkFixture.h"

#include "SoundIdMap.h"
#include "Zy_SoundUtil.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"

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

// A play refused by the switch makes no limiter: the first play that sounds fixes the file's limits.
TEST_F(SoundTest, ASwitchedOffPlayLeavesTheFileWithoutALimiter) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey("k3", 0);
    EXPECT_EQ(utils->playEffect("sound/mp3/c.mp3", 1, false, 1000, 0), -1);
    utils->setIntegerForKey("k3", 1);
    EXPECT_NE(utils->playEffect("sound/mp3/c.mp3", 1, false, 10, 3), -1);
    advanceWallMillis(20);
    EXPECT_NE(utils->playEffect("sound/mp3/c.mp3", 1, false, 10, 3), -1);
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

namespace {

using CocosDenshion::AudioCall;

class MusicTest : public SoundTest {
protected:
    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const AudioCall& call : audio()->getCalls(AudioCall::Kind::PLAY_MUSIC)) {
            EXPECT_TRUE(call.loop);
            files.push_back(call.path);
        }
        return files;
    }
    int count(AudioCall::Kind kind) { return static_cast<int>(audio()->getCalls(kind).size()); }
    CocosDenshion::SimpleAudioEngine* audio() { return CocosDenshion::SimpleAudioEngine::getInstance(); }
};

TEST_F(MusicTest, TheSameMusicStartsOnceUnlessForced) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->playMusic("sound/mp3/bg/Bg1.mp3", false);
    utils->playMusic("sound/mp3/bg/Bg1.mp3", false);
    EXPECT_EQ(played(), std::vector<std::string>{"sound/mp3/bg/Bg1.mp3"});
    utils->playMusic("sound/mp3/bg/Bg1.mp3", true);
    utils->playMusic("sound/mp3/bg/Bg2.mp3", false);
    EXPECT_EQ(played().size(), 3u);
    // After a rewarded video the same music starts again.
    utils->pauseMusicForVideo();
    EXPECT_EQ(count(AudioCall::Kind::PAUSE_MUSIC), 1);
    utils->playMusic("sound/mp3/bg/Bg2.mp3", false);
    EXPECT_EQ(played().size(), 4u);
}

TEST_F(MusicTest, TheMusicSwitch) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setMusicOn(0); // no music yet: only the switch changes
    EXPECT_EQ(utils->getIntegerForKey("k2", -1), 0);
    EXPECT_TRUE(audio()->getCallRecord().empty());
    utils->playMusic("sound/mp3/bg/Bg1.mp3", false);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(count(AudioCall::Kind::PAUSE_MUSIC), 1);
    utils->setMusicOn(1);
    EXPECT_EQ(played(), std::vector<std::string>{"sound/mp3/bg/Bg1.mp3"});
    utils->pauseMusicForVideo();
    utils->setMusicOn(1); // paused for a video: the switch does not restart it
    EXPECT_EQ(played().size(), 1u);
    utils->resumeMusicAfterVideo();
    EXPECT_EQ(count(AudioCall::Kind::RESUME_MUSIC), 1);
    utils->stopMusic();
    EXPECT_EQ(count(AudioCall::Kind::STOP_MUSIC), 1);
    utils->setMusicOn(1); // no current music any more
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(MusicTest, EffectsReachTheAudioEngineAndStopByFile) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int id = utils->playEffect("sound/mp3/battle/Win.mp3", 1, false, 10, 3);
    ASSERT_NE(id, -1);
    const std::vector<AudioCall> plays = audio()->getCalls(AudioCall::Kind::PLAY_EFFECT);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].soundId, static_cast<unsigned>(id));
    utils->stopEffectByFile("sound/mp3/battle/Win.mp3");
    const std::vector<AudioCall> stops = audio()->getCalls(AudioCall::Kind::STOP_EFFECT);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].soundId, static_cast<unsigned>(id));
    // Resuming with effects switched off stops them instead.
    utils->setIntegerForKey("k3", 0);
    utils->resumeAllEffects();
    EXPECT_EQ(count(AudioCall::Kind::STOP_ALL_EFFECTS), 1);
    EXPECT_EQ(count(AudioCall::Kind::RESUME_ALL_EFFECTS), 0);
}

} // namespace
