#pragma once
// Sounds through SDL2_mixer: one music stream and effects on mixer channels. Files are read
// through FileUtils into memory and decoded by the mixer (MP3, WAV, OGG).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Data.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace CocosDenshion {

class MixerPlayer {
public:
    /** Opens the audio device (SDL's dummy driver when no device opens); null when even that fails. */
    static std::unique_ptr<MixerPlayer> open();
    ~MixerPlayer();
    MixerPlayer(const MixerPlayer&) = delete;
    MixerPlayer& operator=(const MixerPlayer&) = delete;

    bool preloadMusic(const std::string& path);
    bool playMusic(const std::string& path, bool loop);
    void stopMusic(bool releaseData);
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    void setMusicVolume(float volume);

    bool preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    bool playEffect(unsigned int soundId, const std::string& path, bool loop, float pan, float gain, float volume);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void stopEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);

    /** The SDL audio driver in use ("dummy" after the fallback). */
    std::string driverName() const;

private:
    MixerPlayer() = default;
    Mix_Chunk* chunkFor(const std::string& path);
    /** The channel playing soundId, or -1 when it finished or was replaced. */
    int channelOf(unsigned int soundId) const;
    void ensureChannels(int count);

    std::map<std::string, Mix_Chunk*> _chunks;
    Mix_Music* _music = nullptr;
    std::string _musicPath;
    cocos2d::Data _musicData;              // the mixer streams music from this memory
    std::vector<unsigned int> _channelIds; // the sound id each channel plays
    std::vector<float> _channelGains;
};

} // namespace CocosDenshion
