/*
 * Sends each audio call straight to SimpleAudioEngine when its header can be included. Without the
 * header, the same functions only log once, keep a background-music flag and hand out rising
 * effect ids. The choice is made at compile time through TDGAME_ENGINE_AUDIO, so exactly one of
 * the two bodies is built.
 */
#include "GameAudio.h"

// The engine's audio is being built alongside the game. Until its header is part of the engine,
// these calls only log once, and effects get increasing ids so that their bookkeeping still works.
#if __has_include("SimpleAudioEngine.h")
#include "SimpleAudioEngine.h"
#define TDGAME_ENGINE_AUDIO 1
#else
#include "kelno/core/Log.h"
#define TDGAME_ENGINE_AUDIO 0
#endif

namespace GameAudio {

#if TDGAME_ENGINE_AUDIO

namespace {
CocosDenshion::SimpleAudioEngine* audio() {
    return CocosDenshion::SimpleAudioEngine::getInstance();
}
} // namespace

void playBackgroundMusic(const char* file, bool loop) {
    audio()->playBackgroundMusic(file, loop);
}
void stopBackgroundMusic() {
    audio()->stopBackgroundMusic();
}
void pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}
void resumeBackgroundMusic() {
    audio()->resumeBackgroundMusic();
}
bool isBackgroundMusicPlaying() {
    return audio()->isBackgroundMusicPlaying();
}
unsigned int playEffect(const char* file, bool loop) {
    // The engine's playEffect also takes pitch, pan and gain; these are fixed at 1, 0 and 1, so
    // every effect plays unchanged and centred.
    return audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}
void stopEffect(unsigned int id) {
    audio()->stopEffect(id);
}
void pauseEffect(unsigned int id) {
    audio()->pauseEffect(id);
}
void stopAllEffects() {
    audio()->stopAllEffects();
}
void pauseAllEffects() {
    audio()->pauseAllEffects();
}
void resumeAllEffects() {
    audio()->resumeAllEffects();
}

#else

namespace {
// The static flag makes only the first play call of the process write the log line; later calls
// are silent.
void noAudio() {
    static bool logged = false;
    if (!logged) {
        logged = true;
        kelno::logTag("GameAudio", "the engine has no audio yet; sounds are not played");
    }
}
// Set by playBackgroundMusic and cleared by both stop and pause.
bool musicPlaying = false;
// Starts at 1, so the ids handed out are 1, 2, 3 and so on, and two effects never share an id.
unsigned int nextEffectId = 1;
} // namespace

void playBackgroundMusic(const char*, bool) {
    noAudio();
    musicPlaying = true;
}
void stopBackgroundMusic() {
    musicPlaying = false;
}
void pauseBackgroundMusic() {
    musicPlaying = false;
}
// This leaves the flag false, so after a pause isBackgroundMusicPlaying reports false until the
// next playBackgroundMusic.
void resumeBackgroundMusic() {}
bool isBackgroundMusicPlaying() {
    return musicPlaying;
}
unsigned int playEffect(const char*, bool) {
    noAudio();
    return nextEffectId++;
}
// With no engine behind these calls, stopping or pausing an effect has nothing to act on.
void stopEffect(unsigned int) {}
void pauseEffect(unsigned int) {}
void stopAllEffects() {}
void pauseAllEffects() {}
void resumeAllEffects() {}

#endif

} // namespace GameAudio
