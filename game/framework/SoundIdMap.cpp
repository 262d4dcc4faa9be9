#include "SoundIdMap.h"

#include "Zy_Utils.h"

void SoundIdMap::playSound(const std::string& file, bool voice, int n, bool loop) {
    auto found = m_ids.find(file);
    if (found != m_ids.end() && found->second != -1) {
        stopSound(file);
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int id =
        voice ? utils->playVoice(file.c_str(), loop, 100, 1) : utils->playEffect(file.c_str(), n, loop, 10, 3);
    // An entry left at -1 by an earlier refused play takes the new id too: otherwise a loop started
    // now could never be stopped by its name.
    auto entry = m_ids.find(file);
    if (entry == m_ids.end()) {
        m_ids.emplace(file, id);
    } else if (entry->second == -1) {
        entry->second = id;
    }
}

void SoundIdMap::stopSound(const std::string& file) {
    auto found = m_ids.find(file);
    if (found == m_ids.end() || found->second == -1) {
        return;
    }
    Zy_Utils::getInstance()->stopEffect(static_cast<unsigned int>(found->second));
    m_ids.erase(found);
}

void SoundIdMap::stopAllSounds() {
    for (const auto& entry : m_ids) {
        if (entry.second != -1) {
            Zy_Utils::getInstance()->stopEffect(static_cast<unsigned int>(entry.second));
        }
    }
    m_ids.clear();
}

int SoundIdMap::getSoundId(const std::string& file) const {
    auto found = m_ids.find(file);
    return found == m_ids.end() ? -2 : found->second;
}
