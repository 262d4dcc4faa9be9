/*
 * Exercises SimpleAudioEngine through its singleton. Headless, each call is recorded with its
 * kind, path, loop flag, sound id and resolved path, and nothing plays. The five path-taking entry
 * points first ask a static path resolver. When the resolver gives an empty answer, they use the
 * engine's full path, which is empty for a file that is not there. Sounds that are not there reach
 * the missing-resource observer once per name. With a view that is not headless, sounds go through
 * the device mixer. The fixture's TearDown ends the engine and clears the resolver, so each test
 * starts with a fresh engine and no resolver.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DrawTestSupport.h"
#include "SimpleAudioEngine.h"
#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace CocosDenshion;
using namespace drawtest;

namespace {

using Kind = AudioCall::Kind;

class AudioTest : public HeadlessDrawTest {
protected:
    // The resolver is static and survives end(), as the last-but-one test shows. The lambdas tests
    // install capture their locals by reference, so leaving one set would let a later test call
    // into destroyed variables.
    void TearDown() override {
        SimpleAudioEngine::end();
        SimpleAudioEngine::setPathResolver(nullptr);
        HeadlessDrawTest::TearDown();
    }
    // After end(), the next call here makes a fresh engine with an empty call record.
    SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }
};

// A short mono 16-bit WAV of silence.
std::string wavBytes(int samples) {
    // Both helpers copy the value's bytes as they lie in memory, so header fields come out in host
    // byte order.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // Two zero bytes per sample, one 16-bit mono sample each: wavBytes(2205) gives 4410 data
    // bytes, a tenth of a second at 22050 Hz.
    std::string data(static_cast<size_t>(samples) * 2, '\0');
    // The RIFF size is 36 plus the data: 4 for "WAVE", 8 + 16 for the fmt chunk and 8 for the data
    // header. The fmt chunk says PCM (1), one channel, 22050 Hz, a byte rate of 44100 = 22050 × 2,
    // block align 2 and 16 bits.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(22050) + u32(44100) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

/** A view that is not headless, so the engine plays sounds (through SDL's dummy driver in tests). */
class WindowLikeView : public GLView {
public:
    WindowLikeView() { setFrameSize(480, 320); }
    bool isOpenGLReady() override { return false; }
};

} // namespace

// Seven calls go in and are read back in order. Sound ids are nonzero and increase. stopEffect
// records its id with an empty path, and calls that return no id record 0.
TEST_F(AudioTest, HeadlessCallsAreRecordedWithTheirPathsAndNothingPlays) {
    unsigned int first = audio()->playEffect("sound/a.mp3", true);
    unsigned int second = audio()->playEffect("sound/b.mp3");
    audio()->stopEffect(first);
    audio()->playBackgroundMusic("music/theme.mp3", true);
    audio()->preloadEffect("sound/c.mp3");
    audio()->unloadEffect("sound/never.mp3");
    audio()->stopAllEffects();

    EXPECT_FALSE(audio()->isPlayingThroughDevice());
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    const auto& calls = audio()->getCallRecord();
    // ASSERT rather than EXPECT, so the loop below never reads past the seven entries of expected.
    ASSERT_EQ(calls.size(), 7u);
    struct Expected {
        Kind kind;
        const char* path;
        bool loop;
        unsigned int id;
    } expected[] = {
        {Kind::PLAY_EFFECT, "sound/a.mp3", true, first}, {Kind::PLAY_EFFECT, "sound/b.mp3", false, second},
        {Kind::STOP_EFFECT, "", false, first},           {Kind::PLAY_MUSIC, "music/theme.mp3", true, 0},
        {Kind::PRELOAD_EFFECT, "sound/c.mp3", false, 0}, {Kind::UNLOAD_EFFECT, "sound/never.mp3", false, 0},
        {Kind::STOP_ALL_EFFECTS, "", false, 0},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // Names the call's kind so a failing field shows which call it belongs to.
        SCOPED_TRACE(AudioCall::kindName(calls[i].kind));
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].loop, expected[i].loop);
        EXPECT_EQ(calls[i].soundId, expected[i].id);
    }
    // getCalls filters the record by kind: two of the seven calls are PLAY_EFFECT.
    EXPECT_EQ(audio()->getCalls(Kind::PLAY_EFFECT).size(), 2u);
}

// preloadBackgroundMusic, playBackgroundMusic, playEffect, preloadEffect and unloadEffect each ask
// the resolver once. A non-empty answer becomes the resolved path. stopEffect and
// pauseBackgroundMusic take no path and ask nothing.
TEST_F(AudioTest, TheFivePathEntryPointsAskTheResolverFirst) {
    std::vector<std::string> asked;
    SimpleAudioEngine::setPathResolver([&asked](const std::string& path) {
        asked.push_back(path);
        // An empty answer means the resolver does not know the path, and the engine falls back to
        // its own lookup.
        return path == "packaged.mp3" ? std::string("/writable/packaged.mp3") : std::string();
    });
    audio()->preloadBackgroundMusic("packaged.mp3");
    audio()->playBackgroundMusic("packaged.mp3", true);
    unsigned int id = audio()->playEffect("packaged.mp3", false, 1.0f, 0.0f, 1.0f);
    audio()->preloadEffect("packaged.mp3");
    audio()->unloadEffect("sheet.png"); // not packaged: the engine's full path
    audio()->stopEffect(id);
    audio()->pauseBackgroundMusic();

    // Five asks for seven calls: the stop and the pause never reach the resolver.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"packaged.mp3", "packaged.mp3", "packaged.mp3", "packaged.mp3", "sheet.png"}));
    const auto& calls = audio()->getCallRecord();
    ASSERT_EQ(calls.size(), 7u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(calls[i].resolvedPath, "/writable/packaged.mp3");
    // The resolver answered empty for sheet.png, so the path is the one found in the fixture
    // folder.
    EXPECT_EQ(calls[4].resolvedPath, fixtureDir() + "sheet.png");
    // calls[5] is stopEffect, which carries no path, so nothing is resolved.
    EXPECT_EQ(calls[5].resolvedPath, "");
}

TEST_F(AudioTest, WithoutAResolverPathsAreTheEnginesFullPaths) {
    audio()->playEffect("sheet.png");
    // missing.mp3 is in no search path, so its resolved path stays empty.
    audio()->playEffect("missing.mp3");
    EXPECT_EQ(audio()->getCallRecord()[0].resolvedPath, fixtureDir() + "sheet.png");
    EXPECT_EQ(audio()->getCallRecord()[1].resolvedPath, "");
}

// Headless nothing reads a sound file, yet a sound that is not there is named, once, like any other
// missing resource; with a device the same names are reported before the mixer is asked.
TEST_F(AudioTest, SoundsThatAreNotThereAreReportedOnceByName) {
    enginetest::TempFolder folder;
    const std::string present = folder.write("beep.wav", wavBytes(10));
    // Names a file in the temporary folder that is never written.
    const std::string gone = folder.path() + "gone.wav";
    // The first pass is headless. The second installs a window-like view, so the engine plays
    // through the device. The same calls must yield the same reports.
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "with a window" : "headless");
        std::vector<std::string> missing;
        setMissingResourceObserver(
            [&missing](const std::string& kind, const std::string& name) { missing.push_back(kind + " " + name); });
        if (window) {
            auto* view = new WindowLikeView();
            view->autorelease();
            director()->setOpenGLView(view);
        }
        // Played twice and preloaded once, yet expected holds sound/missing.mp3 only once. Music
        // likewise is reported once although it is both preloaded and played.
        audio()->playEffect("sound/missing.mp3");
        audio()->playEffect("sound/missing.mp3");
        audio()->preloadEffect("sound/missing.mp3");
        audio()->preloadBackgroundMusic("music/missing.mp3");
        audio()->playBackgroundMusic("music/missing.mp3", true);
        // An unload of a sound that is not there is not expected among the reports.
        audio()->unloadEffect("sound/unloaded.mp3");
        audio()->playEffect("sheet.png");
        audio()->playEffect(present.c_str());
        audio()->playBackgroundMusic(present.c_str());
        audio()->stopBackgroundMusic(true);
        // Reports arrive as kind then name, with the kinds "sound effect" and "music".
        std::vector<std::string> expected = {"sound effect sound/missing.mp3", "music music/missing.mp3"};
        if (!window) {
            // A path the resolver answers that holds no file; with a device the mixer says it cannot read it.
            SimpleAudioEngine::setPathResolver([&gone](const std::string&) { return gone; });
            audio()->playEffect("resolved.wav");
            audio()->preloadEffect("resolved.wav");
            SimpleAudioEngine::setPathResolver(nullptr);
            // The report names the resolved path, not the name asked for. It appears once, though
            // resolved.wav is both played and preloaded.
            expected.push_back("sound effect " + gone);
        }
        // Cleared before the check, so the observer never outlives the missing vector it captures.
        setMissingResourceObserver(nullptr);
        EXPECT_EQ(missing, expected);
        // A fresh engine for the second pass. The second pass expects the same names again, so
        // what has been reported does not carry over end().
        SimpleAudioEngine::end();
    }
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->willPlayBackgroundMusic());
    audio()->playBackgroundMusic("sheet.png", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Resume only restarts paused music; after a stop it does nothing.
    audio()->resumeBackgroundMusic(); // nothing paused: stays stopped
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Starts false and turns true once music has been played; stopping does not turn it back.
    EXPECT_TRUE(audio()->willPlayBackgroundMusic());
    // Volumes are clamped to [0, 1]: 1.7 reads back as 1.0 and -1.0 as 0.0.
    audio()->setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    audio()->setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.0f);
}

// end() empties the call record but keeps the resolver, which is counted once before and once
// after.
TEST_F(AudioTest, EndStartsAFreshEngineButKeepsTheResolver) {
    int resolved = 0;
    SimpleAudioEngine::setPathResolver([&resolved](const std::string&) {
        ++resolved;
        return std::string();
    });
    audio()->playEffect("a.mp3");
    SimpleAudioEngine::end();
    EXPECT_TRUE(audio()->getCallRecord().empty());
    audio()->playEffect("a.mp3");
    EXPECT_EQ(resolved, 2);
}

TEST_F(AudioTest, WithAWindowSoundsGoThroughTheMixer) {
    enginetest::TempFolder folder;
    std::string wav = folder.write("beep.wav", wavBytes(2205));
    std::string broken = folder.write("broken.wav", "RIFF but not really");
    auto* view = new WindowLikeView();
    view->autorelease();
    director()->setOpenGLView(view);

    // The arguments after the path are loop, pitch, pan and gain.
    unsigned int id = audio()->playEffect(wav.c_str(), true, 1.0f, -0.5f, 0.5f);
    ASSERT_TRUE(audio()->isPlayingThroughDevice()); // the dummy driver when no device opens
    EXPECT_NE(id, 0u);
    audio()->pauseEffect(id);
    audio()->resumeEffect(id);
    audio()->stopEffect(id);
    // An id the mixer never handed out is passed here.
    audio()->stopEffect(12345);          // unknown: ignored
    audio()->playEffect(broken.c_str()); // logged, no crash
    audio()->playEffect("nowhere.wav");  // not found, no crash
    audio()->preloadEffect(wav.c_str());
    audio()->unloadEffect(wav.c_str());
    audio()->playBackgroundMusic(wav.c_str(), true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Broken music replaces the playing music and leaves none playing.
    audio()->playBackgroundMusic(broken.c_str());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic(true);
    // Three playEffect calls are recorded even through the device, counting the broken file and
    // the missing one.
    EXPECT_EQ(audio()->getCalls(Kind::PLAY_EFFECT).size(), 3u);
}
