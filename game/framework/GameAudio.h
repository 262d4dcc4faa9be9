// The game's calls into the engine's audio (CocosDenshion::SimpleAudioEngine), in one place.
#pragma once

namespace GameAudio {

void playBackgroundMusic(const char* file, bool loop);
void stopBackgroundMusic();
void pauseBackgroundMusic();
void resumeBackgroundMusic();
bool isBackgroundMusicPlaying();
unsigned int playEffect(const char* file, bool loop);
void stopEffect(unsigned int id);
void pauseEffect(unsigned int id);
void stopAllEffects();
void pauseAllEffects();
void resumeAllEffects();

} // namespace GameAudio
