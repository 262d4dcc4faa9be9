#pragma once
// The sprite sheets of armature files, loaded into and removed from the sprite-frame cache.
// Internal to the cocostudio module.

#include <string>

namespace cocostudio {

void loadSpriteSheet(const std::string& plistPath, const std::string& imagePath);
void unloadSpriteSheet(const std::string& plistPath);

} // namespace cocostudio
