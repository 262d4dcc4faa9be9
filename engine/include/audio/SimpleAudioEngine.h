#pragma once
// Background music and sound effects. Sounds play through SDL2_mixer when the engine has a window;
// with a headless view (or no view) nothing is played. Either way every call is recorded (its
// kind, the path as given and the path resolved), so tests can assert what would have played.
//
// The path resolver: preloadBackgroundMusic, playBackgroundMusic, playEffect, preloadEffect and
// unloadEffect first hand their path to the resolver installed with setPathResolver (the game
// answers with a copy of a packaged sound); an empty answer, or no resolver, falls back to
// FileUtils::fullPathForFilename. Sound files are read through FileUtils.
//
// A sound to preload or play that no search path or package holds is reported once by name as a
// missing resource (base/ResourceLog.h), with a window or headless; headless, where nothing reads
// the file, its existence is checked instead (once per path, without decoding).
//
// When no audio device opens, the mixer falls back to SDL's dummy driver by itself.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace CocosDenshion {

class MixerPlayer;

/** One call made to the audio engine. */
struct AudioCall {
    enum class Kind {
        PRELOAD_MUSIC,
        PLAY_MUSIC,
        STOP_MUSIC,
        PAUSE_MUSIC,
        RESUME_MUSIC,
        REWIND_MUSIC,
        MUSIC_VOLUME,
        PRELOAD_EFFECT,
        UNLOAD_EFFECT,
        PLAY_EFFECT,
        PAUSE_EFFECT,
        RESUME_EFFECT,
        STOP_EFFECT,
        PAUSE_ALL_EFFECTS,
        RESUME_ALL_EFFECTS,
        STOP_ALL_EFFECTS,
        EFFECTS_VOLUME,
    };
    Kind kind;
    std::string path;         // as the caller gave it ("" for calls without a path)
    std::string resolvedPath; // after the resolver / full-path lookup
    bool loop = false;
    unsigned int soundId = 0; // the effect's id (play, pause, resume, stop)
    float value = 0.0f;       // volume for the volume calls

    static const char* kindName(Kind kind);
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    __attribute__((deprecated)) static SimpleAudioEngine* sharedEngine() { return getInstance(); }
    /** Stops everything, closes the device and deletes the instance (the next getInstance makes a new one). */
    static void end();

    /** Installs the resolver of the five path entry points (null removes it). Survives end(). */
    static void setPathResolver(std::function<std::string(const std::string&)> resolver);
    /** Never open the audio device, even with a window (set before the first sound). */
    static void setSilent(bool silent);

    virtual void preloadBackgroundMusic(const char* filePath);
    /** Starts the music (again from its start when it already plays). */
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    /** True from play (or resume) until stop or pause. */
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);

    /** An id (never 0) that stops, pauses or resumes this play; pitch is not supported by the mixer. */
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                    float gain = 1.0f);
    /** Unknown or finished ids are ignored by these. */
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    /** Unloading an unknown path does nothing (besides being recorded). */
    virtual void unloadEffect(const char* filePath);

    /** The calls made since the instance was made or the record cleared (the latest 10,000). */
    const std::deque<AudioCall>& getCallRecord() const { return _record; }
    /** The recorded calls of one kind. */
    std::vector<AudioCall> getCalls(AudioCall::Kind kind) const;
    void clearCallRecord() { _record.clear(); }
    /** Whether sounds reach an audio device (false headless). */
    bool isPlayingThroughDevice() const;

protected:
    SimpleAudioEngine();
    virtual ~SimpleAudioEngine();

    std::string resolve(const char* filePath) const;
    AudioCall& record(AudioCall::Kind kind, const char* path = nullptr, const std::string& resolved = "");
    /** Reports a sound to load that is not there ("music" or "sound effect"). */
    void checkFound(const char* kind, const char* filePath, const std::string& resolved);
    /** The mixer, opened at the first sound when the engine draws to a window; null when silent. */
    MixerPlayer* player();

    std::deque<AudioCall> _record;
    std::unique_ptr<MixerPlayer> _player;
    bool _playerChecked;
    bool _musicLoaded;
    bool _musicPlaying;
    bool _musicPaused;
    float _musicVolume;
    float _effectsVolume;
    unsigned int _nextSoundId;
    std::unordered_set<std::string> _foundPaths;    // resolved paths known to exist (headless)
    std::unordered_set<std::string> _reportedNames; // missing sounds already reported

    static std::function<std::string(const std::string&)> s_pathResolver;
    static bool s_silent;
};

} // namespace CocosDenshion
