/*
 * Keeps one engine object that records each call that changes audio state into a bounded history
 * and, when a window with sound is present, passes the call on to a MixerPlayer. Paths go through
 * resolve(), then record() stores the call, then checkFound() reports missing files, and only then
 * is the mixer reached. The mixer is opened lazily by player() on the first preload or play after
 * a view exists. Stop, pause, resume, rewind and volume calls use _player directly and never open
 * it. Music flags and volumes are kept here as well, so queries answer the same with or without a
 * device.
 */
#include "audio/SimpleAudioEngine.h"

#include <algorithm>

#include "audio/MixerPlayer.h"
#include "base/Director.h"
#include "base/ResourceLog.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace CocosDenshion {

namespace {
// Created by the first getInstance() and deleted by end(); the next getInstance() after end()
// starts with an empty history and default volumes.
SimpleAudioEngine* s_instance = nullptr;
// Upper bound on stored AudioCall entries; past it record() drops the oldest, so after 10001 calls
// the first one is gone.
const size_t kRecordLimit = 10000;

// Turns a null C string into an empty string so later code only has to test empty().
std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}
} // namespace

// Both statics live outside the instance, so a resolver or silent flag set before getInstance(),
// or kept across end(), still applies.
std::function<std::string(const std::string&)> SimpleAudioEngine::s_pathResolver;
bool SimpleAudioEngine::s_silent = false;

// Maps each call kind to the name of the engine method that records it; a value outside the enum
// falls through to the empty string.
const char* AudioCall::kindName(Kind kind) {
    switch (kind) {
    case Kind::PRELOAD_MUSIC:
        return "preloadBackgroundMusic";
    case Kind::PLAY_MUSIC:
        return "playBackgroundMusic";
    case Kind::STOP_MUSIC:
        return "stopBackgroundMusic";
    case Kind::PAUSE_MUSIC:
        return "pauseBackgroundMusic";
    case Kind::RESUME_MUSIC:
        return "resumeBackgroundMusic";
    case Kind::REWIND_MUSIC:
        return "rewindBackgroundMusic";
    case Kind::MUSIC_VOLUME:
        return "setBackgroundMusicVolume";
    case Kind::PRELOAD_EFFECT:
        return "preloadEffect";
    case Kind::UNLOAD_EFFECT:
        return "unloadEffect";
    case Kind::PLAY_EFFECT:
        return "playEffect";
    case Kind::PAUSE_EFFECT:
        return "pauseEffect";
    case Kind::RESUME_EFFECT:
        return "resumeEffect";
    case Kind::STOP_EFFECT:
        return "stopEffect";
    case Kind::PAUSE_ALL_EFFECTS:
        return "pauseAllEffects";
    case Kind::RESUME_ALL_EFFECTS:
        return "resumeAllEffects";
    case Kind::STOP_ALL_EFFECTS:
        return "stopAllEffects";
    case Kind::EFFECTS_VOLUME:
        return "setEffectsVolume";
    }
    return "";
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_instance)
        s_instance = new SimpleAudioEngine();
    return s_instance;
}

// Destroys the instance together with its history and the player it holds.
void SimpleAudioEngine::end() {
    delete s_instance;
    s_instance = nullptr;
}

void SimpleAudioEngine::setPathResolver(std::function<std::string(const std::string&)> resolver) {
    s_pathResolver = std::move(resolver);
}

// Read only when player() makes its one-time decision, so setting it after a device has opened
// leaves that device open.
void SimpleAudioEngine::setSilent(bool silent) {
    s_silent = silent;
}

SimpleAudioEngine::SimpleAudioEngine()
    : _playerChecked(false), _musicLoaded(false), _musicPlaying(false), _musicPaused(false), _musicVolume(1.0f),
      _effectsVolume(1.0f), _nextSoundId(1) {}

SimpleAudioEngine::~SimpleAudioEngine() = default;

// Returns the mixer or null. Before any view exists it returns null without settling the decision,
// so a later call tries again. Once a view is seen the choice is fixed for this instance, and a
// headless view, the silent flag or a failed open leaves it null from then on.
MixerPlayer* SimpleAudioEngine::player() {
    if (!_playerChecked) {
        // Decided once a view exists: sound for a window, silence for headless runs (tests, --headless).
        cocos2d::GLView* view = cocos2d::Director::isCreated() ? cocos2d::Director::getInstance()->getOpenGLView()
                                                               : nullptr;
        if (!view)
            return nullptr;
        _playerChecked = true;
        if (!view->isHeadless() && !s_silent) {
            _player = MixerPlayer::open();
            if (_player) {
                // Volumes set before the device opened are carried over here.
                _player->setMusicVolume(_musicVolume);
                _player->setEffectsVolume(_effectsVolume);
            }
        }
    }
    return _player.get();
}

// True only after player() opened a device; false before that decision as well as in silent or
// headless runs.
bool SimpleAudioEngine::isPlayingThroughDevice() const {
    return _player != nullptr;
}

// Empty input stays empty; a resolver's non-empty answer wins, otherwise FileUtils finds the full
// path. Example: a resolver returning an empty string for "a.wav" falls back to FileUtils.
std::string SimpleAudioEngine::resolve(const char* filePath) const {
    std::string path = textOf(filePath);
    if (path.empty())
        return path;
    if (s_pathResolver) {
        std::string resolved = s_pathResolver(path);
        if (!resolved.empty())
            return resolved;
    }
    return cocos2d::FileUtils::getInstance()->fullPathForFilename(path);
}

// Appends a call with its raw and resolved paths and returns it so the caller can fill loop,
// soundId or value in place; callers use the reference at once, before any other record() call.
AudioCall& SimpleAudioEngine::record(AudioCall::Kind kind, const char* path, const std::string& resolved) {
    if (_record.size() >= kRecordLimit)
        _record.pop_front();
    AudioCall call;
    call.kind = kind;
    call.path = textOf(path);
    call.resolvedPath = resolved;
    _record.push_back(call);
    return _record.back();
}

// Without a device, a path found on disk once is remembered in _foundPaths and not checked again.
// An empty name reports nothing, and an empty resolved path is reported under the name as given.
void SimpleAudioEngine::checkFound(const char* kind, const char* filePath, const std::string& resolved) {
    const std::string name = textOf(filePath);
    if (name.empty())
        return;
    if (!resolved.empty()) {
        // With a device the mixer reads the file and says when it cannot.
        if (player() || _foundPaths.count(resolved))
            return;
        if (cocos2d::FileUtils::getInstance()->isFileExist(resolved)) {
            _foundPaths.insert(resolved);
            return;
        }
    }
    // Effects play many times a second: each missing one is named once.
    if (_reportedNames.insert(name).second)
        cocos2d::logMissingResource(kind, resolved.empty() ? name : resolved);
}

// Returns copies in call order, oldest first, covering only what the bounded history still holds.
std::vector<AudioCall> SimpleAudioEngine::getCalls(AudioCall::Kind kind) const {
    std::vector<AudioCall> calls;
    std::copy_if(_record.begin(), _record.end(), std::back_inserter(calls),
                 [kind](const AudioCall& call) { return call.kind == kind; });
    return calls;
}

// ---------------------------------------------------------------------------------------------
// Music

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    std::string path = resolve(filePath);
    record(AudioCall::Kind::PRELOAD_MUSIC, filePath, path);
    checkFound("music", filePath, path);
    if (path.empty())
        return;
    // Marked even without a device, so willPlayBackgroundMusic() answers the same in headless
    // runs.
    _musicLoaded = true;
    if (MixerPlayer* mixer = player())
        mixer->preloadMusic(path);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    std::string path = resolve(filePath);
    record(AudioCall::Kind::PLAY_MUSIC, filePath, path).loop = loop;
    checkFound("music", filePath, path);
    if (path.empty())
        return;
    _musicLoaded = true;
    // Set before the mixer is asked; with a device it is replaced by the mixer's result, so a file
    // the mixer cannot play leaves it false, while without a device it stays true.
    _musicPlaying = true;
    _musicPaused = false;
    if (MixerPlayer* mixer = player())
        _musicPlaying = mixer->playMusic(path, loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    record(AudioCall::Kind::STOP_MUSIC);
    _musicPlaying = false;
    _musicPaused = false;
    // Only a stop that releases data makes willPlayBackgroundMusic() false.
    if (releaseData)
        _musicLoaded = false;
    // Uses _player rather than player(), so stopping never opens a device.
    if (_player)
        _player->stopMusic(releaseData);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record(AudioCall::Kind::PAUSE_MUSIC);
    // Only playing music becomes paused; pausing stopped music leaves both flags as they are,
    // though an open mixer is still told to pause.
    if (_musicPlaying) {
        _musicPlaying = false;
        _musicPaused = true;
    }
    if (_player)
        _player->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record(AudioCall::Kind::RESUME_MUSIC);
    // Only paused music becomes playing again, so resuming after a stop does not set
    // _musicPlaying.
    if (_musicPaused) {
        _musicPaused = false;
        _musicPlaying = true;
    }
    if (_player)
        _player->resumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    record(AudioCall::Kind::REWIND_MUSIC);
    if (_player)
        _player->rewindMusic();
}

// True from a preload or play until stopBackgroundMusic(true); it says nothing about whether the
// track is audible.
bool SimpleAudioEngine::willPlayBackgroundMusic() {
    return _musicLoaded;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return _musicPlaying;
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    return _musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before storing and recording, so 1.5 is kept and logged as 1.0 and -0.2 as 0.0.
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    record(AudioCall::Kind::MUSIC_VOLUME).value = _musicVolume;
    if (_player)
        _player->setMusicVolume(_musicVolume);
}

float SimpleAudioEngine::getEffectsVolume() {
    return _effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    // Clamped like the music volume; the stored value is also passed with every playEffect() call.
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    record(AudioCall::Kind::EFFECTS_VOLUME).value = _effectsVolume;
    if (_player)
        _player->setEffectsVolume(_effectsVolume);
}

// ---------------------------------------------------------------------------------------------
// Effects

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    // pitch is accepted but not passed on.
    CC_UNUSED_PARAM(pitch);
    std::string path = resolve(filePath);
    // Ids come from a counter that advances on every call, even for an empty path; past the
    // largest unsigned value it wraps to 0 and is moved on to 1.
    unsigned int soundId = _nextSoundId++;
    if (_nextSoundId == 0)
        _nextSoundId = 1; // 0 is never an id
    AudioCall& call = record(AudioCall::Kind::PLAY_EFFECT, filePath, path);
    call.loop = loop;
    call.soundId = soundId;
    checkFound("sound effect", filePath, path);
    // An empty path still returns its fresh id, so callers always get a non-zero value to hand to
    // stopEffect() and the others.
    if (path.empty())
        return soundId;
    if (MixerPlayer* mixer = player())
        mixer->playEffect(soundId, path, loop, pan, gain, _effectsVolume);
    return soundId;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    // Effect controls reach only an open mixer; without one they are just recorded.
    record(AudioCall::Kind::PAUSE_EFFECT).soundId = soundId;
    if (_player)
        _player->pauseEffect(soundId);
}

void SimpleAudioEngine::pauseAllEffects() {
    record(AudioCall::Kind::PAUSE_ALL_EFFECTS);
    if (_player)
        _player->pauseAllEffects();
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    record(AudioCall::Kind::RESUME_EFFECT).soundId = soundId;
    if (_player)
        _player->resumeEffect(soundId);
}

void SimpleAudioEngine::resumeAllEffects() {
    record(AudioCall::Kind::RESUME_ALL_EFFECTS);
    if (_player)
        _player->resumeAllEffects();
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    record(AudioCall::Kind::STOP_EFFECT).soundId = soundId;
    if (_player)
        _player->stopEffect(soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    record(AudioCall::Kind::STOP_ALL_EFFECTS);
    if (_player)
        _player->stopAllEffects();
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    std::string path = resolve(filePath);
    record(AudioCall::Kind::PRELOAD_EFFECT, filePath, path);
    checkFound("sound effect", filePath, path);
    if (path.empty())
        return;
    if (MixerPlayer* mixer = player())
        mixer->preloadEffect(path);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    std::string path = resolve(filePath);
    record(AudioCall::Kind::UNLOAD_EFFECT, filePath, path);
    // Unloading reports no missing file and never opens a device.
    if (_player && !path.empty())
        _player->unloadEffect(path);
}

} // namespace CocosDenshion
