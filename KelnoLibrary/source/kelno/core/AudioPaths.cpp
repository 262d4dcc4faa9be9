/*
 * Gives the audio engine a resolver that passes each played path to resolveAudioPath, together
 * with the engine's own full-path lookup as the second way to find it.
 */
#include "kelno/core/AudioPaths.h"

#include "kelno/core/ZpFileCache.h"

#include "audio/SimpleAudioEngine.h"
#include "platform/FileUtils.h"

namespace kelno {

std::string resolveEngineAudioPath(const std::string& path) {
    return resolveAudioPath(
        path, [](const std::string& name) { return cocos2d::FileUtils::getInstance()->fullPathForFilename(name); });
}

void installAudioPathResolver() {
    CocosDenshion::SimpleAudioEngine::setPathResolver(resolveEngineAudioPath);
}

} // namespace kelno
