/*
 * Adds armature sprite sheets to the shared sprite-frame cache and removes them again, checking
 * first that the plist exists. A missing plist is logged when loading and silently skipped when
 * unloading.
 */
#include "SpriteSheets.h"

#include "2d/SpriteFrameCache.h"
#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace cocostudio {

void loadSpriteSheet(const std::string& plistPath, const std::string& imagePath) {
    if (!cocos2d::FileUtils::getInstance()->isFileExist(plistPath)) {
        cocos2d::logMissingResource("Armature sheet", plistPath, "its skins use their texture sizes");
        return;
    }
    // An empty image path uses the single-argument overload and leaves the texture choice to the
    // cache. Otherwise the given image is used.
    if (imagePath.empty())
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath);
    else
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
}

void unloadSpriteSheet(const std::string& plistPath) {
    if (!cocos2d::FileUtils::getInstance()->isFileExist(plistPath))
        return; // never loaded
    cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath);
}

} // namespace cocostudio
