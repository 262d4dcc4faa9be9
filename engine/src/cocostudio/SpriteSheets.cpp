#include "SpriteSheets.h"

namespace cocostudio {

// Until the sprite-frame cache exists the sheets are only named; skins find no frames.
void loadSpriteSheet(const std::string&, const std::string&) {}
void unloadSpriteSheet(const std::string&) {}

} // namespace cocostudio
