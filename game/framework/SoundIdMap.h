// The effect ids of the long or looping sounds an owner started, by file name, so that it can stop
// a sound by its name. Destroying the map does not stop the sounds.
#pragma once

#include <map>
#include <string>

class SoundIdMap {
public:
    // n is handed on to Zy_Utils::playEffect, where it has no effect.
    void playSound(const std::string& file, bool voice, int n, bool loop);
    void stopSound(const std::string& file);
    void stopAllSounds();

    // The id kept for the file, or -2 when the file has no entry.
    int getSoundId(const std::string& file) const;
    std::size_t size() const { return m_ids.size(); }

private:
    std::map<std::string, int> m_ids; // -1 for a refused play
};
