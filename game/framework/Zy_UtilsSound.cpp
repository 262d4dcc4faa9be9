// Zy_Utils: music and rate-limited sound effects under the player's sound switches
// ("k2" music, "k3" effects, "k4" voices).
#include "Zy_Utils.h"

#include "Zy_SoundUtil.h"

#include "SimpleAudioEngine.h"

#include <cctype>

namespace {

CocosDenshion::SimpleAudioEngine* audio() {
    return CocosDenshion::SimpleAudioEngine::getInstance();
}

} // namespace

// Saves the switch under "k2" and keeps it for playMusic and stopMusic. With no current file
// nothing plays or pauses. Only 1 starts playback, from the start of the file and not while a
// video holds it; any other non-zero value is stored but plays nothing here.
void Zy_Utils::setMusicOn(int on) {
    setIntegerForKey("k2", on);
    m_musicOn = on;
    if (m_musicFile.empty()) {
        return;
    }
    if (on == 0) {
        if (audio()->isBackgroundMusicPlaying()) {
            audio()->pauseBackgroundMusic();
        }
    } else if (on == 1 && !m_musicPausedForVideo) {
        audio()->playBackgroundMusic(m_musicFile.c_str(), true);
    }
}

void Zy_Utils::playMusic(const char* file, bool force) {
    // A repeat of the current file is ignored unless forced or a video pause is pending; after
    // pauseMusicForVideo this call restarts the file and lifts the pause.
    if (m_musicFile == file && !force && !m_musicPausedForVideo) {
        return;
    }
    m_musicPausedForVideo = false;
    m_musicFile = file;
    if (m_musicOn) {
        audio()->playBackgroundMusic(file, true);
    } else {
        // With music off the file is still remembered, so a later setMusicOn(1) can start it.
        audio()->pauseBackgroundMusic();
    }
}

void Zy_Utils::stopMusic() {
    m_musicFile.clear();
    if (m_musicOn) {
        audio()->stopBackgroundMusic();
    }
}

void Zy_Utils::pauseMusicForVideo() {
    m_musicPausedForVideo = true;
    audio()->pauseBackgroundMusic();
}

void Zy_Utils::resumeMusicAfterVideo() {
    m_musicPausedForVideo = false;
    if (m_musicOn) {
        audio()->resumeBackgroundMusic();
    }
}

// One limiter per file, made on its first request; the minInterval and maxCount of later calls do
// not change it.
Zy_SoundUtil* Zy_Utils::soundUtilFor(const std::string& file, int minInterval, int maxCount) {
    auto found = m_soundUtils.find(file);
    if (found != m_soundUtils.end()) {
        return found->second.get();
    }
    auto limiter = std::make_unique<Zy_SoundUtil>();
    limiter->setMinInterval(minInterval);
    limiter->setMaxCount(maxCount);
    Zy_SoundUtil* created = limiter.get();
    m_soundUtils.emplace(file, std::move(limiter));
    return created;
}

// An unset "k3" counts as on; when it is off, -1 comes back and no limiter is made.
int Zy_Utils::playEffect(const char* file, int, bool loop, int minInterval, int maxCount) {
    if (getIntegerForKey("k3", 1) == 0) {
        return -1;
    }
    return soundUtilFor(file, minInterval, maxCount)->playEffect(file, loop);
}

int Zy_Utils::playVoice(const char* file, bool loop, int minInterval, int maxCount) {
    if (getIntegerForKey("k4", 1) == 0) {
        return -1;
    }
    // Effects and voices of one file share one limiter.
    return soundUtilFor(file, minInterval, maxCount)->playEffect(file, loop);
}

void Zy_Utils::stopEffectByFile(const char* file) {
    auto found = m_soundUtils.find(file);
    if (found != m_soundUtils.end()) {
        found->second->stopAllEffects();
    } else {
        // A file never played through a limiter is stopped by its hashed id.
        audio()->stopEffect(getEffectId(file));
    }
}

void Zy_Utils::stopEffect(unsigned int id) {
    audio()->stopEffect(id);
}

void Zy_Utils::pauseEffect(unsigned int id) {
    audio()->pauseEffect(id);
}

void Zy_Utils::stopAllEffects() {
    audio()->stopAllEffects();
}

void Zy_Utils::pauseAllEffects() {
    audio()->pauseAllEffects();
}

void Zy_Utils::resumeAllEffects() {
    if (getIntegerForKey("k3", 1) != 0) {
        audio()->resumeAllEffects();
    } else {
        // Stopping instead of leaving them paused means they cannot be resumed while the switch is
        // off.
        audio()->stopAllEffects();
    }
}

std::uint32_t Zy_Utils::getEffectId(const char* file) {
    std::uint32_t hash = 0;
    // Multiply, then xor each upper-cased byte, so case is ignored: "a" and "A" both give 65; a
    // null or empty name gives 0.
    for (const char* c = file; c != nullptr && *c != '\0'; ++c) {
        hash = (hash * 16777619u) ^ static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return hash;
}
