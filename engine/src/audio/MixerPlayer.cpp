/*
 * Plays audio through SDL_mixer: one music stream, plus sound effects decoded once into chunks
 * cached by path. open() brings up the device and is the only way to get a player. The destructor
 * halts everything, frees the music and chunks, then shuts down the mixer and the audio subsystem.
 * Each mixer channel has a slot in _channelIds holding the caller's sound id (0 when free) and a
 * gain in _channelGains, so effects can be found by id and the effects volume can be reapplied per
 * channel. Channels start at 32 and double on demand up to 256.
 */
#include "audio/MixerPlayer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace CocosDenshion {

namespace {
const int kInitialChannels = 32;
const int kMaxChannels = 256;

bool openDevice() {
    // Opens at 44.1 kHz, with 16-bit samples in native byte order, in stereo, with 1024-sample
    // buffers.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
        return true;
    // No usable device (for example no sound server): mix into SDL's dummy driver instead.
    cocos2d::log("SimpleAudioEngine: no audio device (%s); using the dummy audio driver", Mix_GetError());
    // The subsystem is shut down before the hint is set, so the second init picks the dummy
    // driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0)
        return true;
    cocos2d::log("SimpleAudioEngine: the audio mixer does not open: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

SDL_RWops* memoryOf(const cocos2d::Data& data) {
    // Wraps the bytes without copying them, so they must outlive whatever reads from the returned
    // stream.
    return SDL_RWFromConstMem(data.getBytes(), static_cast<int>(data.getSize()));
}

int mixerVolume(float volume) {
    // Clamps to 0..1 and scales to MIX_MAX_VOLUME: 0.5 gives 64, and 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerPlayer> MixerPlayer::open() {
    if (!openDevice())
        return nullptr;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    std::unique_ptr<MixerPlayer> player(new MixerPlayer());
    player->ensureChannels(kInitialChannels);
    return player;
}

MixerPlayer::~MixerPlayer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (_music)
        Mix_FreeMusic(_music);
    for (auto& entry : _chunks)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerPlayer::driverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void MixerPlayer::ensureChannels(int count) {
    count = std::min(count, kMaxChannels);
    // The channel count is never reduced; a request at or below the current count does nothing.
    if (static_cast<int>(_channelIds.size()) >= count)
        return;
    Mix_AllocateChannels(count);
    _channelIds.resize(static_cast<size_t>(count), 0);
    _channelGains.resize(static_cast<size_t>(count), 1.0f);
}

bool MixerPlayer::preloadMusic(const std::string& path) {
    // Asking again for the loaded path does nothing, so playMusic can call this every time.
    if (_music && _musicPath == path)
        return true;
    cocos2d::Data data = cocos2d::FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        cocos2d::log("SimpleAudioEngine: cannot read music %s", path.c_str());
        return false;
    }
    Mix_Music* music = Mix_LoadMUS_RW(memoryOf(data), 1);
    if (!music) {
        cocos2d::log("SimpleAudioEngine: cannot decode music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // The old music is halted and freed only after the new one has decoded, so a failed load
    // leaves the current music in place.
    Mix_HaltMusic();
    if (_music)
        Mix_FreeMusic(_music);
    _music = music;
    _musicPath = path;
    // The file's bytes stay alongside _music, which reads from them, and are released together
    // with it in stopMusic.
    _musicData = std::move(data);
    return true;
}

bool MixerPlayer::playMusic(const std::string& path, bool loop) {
    if (!preloadMusic(path))
        return false;
    if (Mix_PlayMusic(_music, loop ? -1 : 0) != 0) {
        cocos2d::log("SimpleAudioEngine: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerPlayer::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, so the next playMusic of the same path skips
    // decoding.
    if (releaseData && _music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
        _musicData.clear();
    }
}

void MixerPlayer::pauseMusic() {
    Mix_PauseMusic();
}

void MixerPlayer::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerPlayer::rewindMusic() {
    Mix_RewindMusic();
}

void MixerPlayer::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* MixerPlayer::chunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end())
        return it->second;
    cocos2d::Data data = cocos2d::FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        cocos2d::log("SimpleAudioEngine: cannot read effect %s", path.c_str());
        return nullptr;
    }
    // A chunk is decoded whole, so the file's bytes can go afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(memoryOf(data), 1);
    if (!chunk) {
        cocos2d::log("SimpleAudioEngine: cannot decode effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks[path] = chunk;
    return chunk;
}

bool MixerPlayer::preloadEffect(const std::string& path) {
    return chunkFor(path) != nullptr;
}

void MixerPlayer::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end())
        return;
    // Channels still playing this chunk are halted, and their ids cleared, before the chunk is
    // freed.
    for (size_t channel = 0; channel < _channelIds.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == it->second) {
            Mix_HaltChannel(static_cast<int>(channel));
            _channelIds[channel] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

bool MixerPlayer::playEffect(unsigned int soundId, const std::string& path, bool loop, float pan, float gain,
                             float volume) {
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all channels busy, the count doubles once (32, 64, 128, 256) and the play is retried.
    if (channel < 0 && static_cast<int>(_channelIds.size()) < kMaxChannels) {
        ensureChannels(static_cast<int>(_channelIds.size()) * 2);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        cocos2d::log("SimpleAudioEngine: no free channel for %s", path.c_str());
        return false;
    }
    // The id is stored by channel index so that channelOf can find it; a finished effect's id
    // stays until the channel is reused.
    _channelIds[static_cast<size_t>(channel)] = soundId;
    _channelGains[static_cast<size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    // The effective level is volume times gain: 0.8 and 0.5 give 0.4, which is 51 of 128.
    Mix_Volume(channel, mixerVolume(volume * _channelGains[static_cast<size_t>(channel)]));
    // pan -1 (left) .. 1 (right); the centre keeps both sides at full level.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // For example, pan 0.5 gives left 128 and right 255, and pan -1 silences the right side.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return true;
}

int MixerPlayer::channelOf(unsigned int soundId) const {
    // Id 0 marks a free slot, so it never names a sound.
    if (soundId == 0)
        return -1;
    for (size_t channel = 0; channel < _channelIds.size(); ++channel) {
        // The first slot holding the id decides: if that channel no longer plays, the sound counts
        // as gone.
        if (_channelIds[channel] == soundId)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

void MixerPlayer::pauseEffect(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0)
        Mix_Pause(channel);
}

void MixerPlayer::resumeEffect(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0)
        Mix_Resume(channel);
}

void MixerPlayer::stopEffect(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channelIds[static_cast<size_t>(channel)] = 0;
    }
}

void MixerPlayer::pauseAllEffects() {
    Mix_Pause(-1);
}

void MixerPlayer::resumeAllEffects() {
    Mix_Resume(-1);
}

void MixerPlayer::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(_channelIds.begin(), _channelIds.end(), 0);
}

void MixerPlayer::setEffectsVolume(float volume) {
    // The volume is not stored. Each channel is set from it times its own gain, and effects
    // started later use the volume passed to playEffect.
    for (size_t channel = 0; channel < _channelIds.size(); ++channel)
        Mix_Volume(static_cast<int>(channel), mixerVolume(volume * _channelGains[channel]));
}

} // namespace CocosDenshion
