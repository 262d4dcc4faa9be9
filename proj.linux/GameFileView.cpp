/*
 * Mounts the given folder and package as the engine's file access for as long as the object lives,
 * answers table, text and location queries through that access, and on destruction drops the file
 * singletons and restores the bundle path that was there before.
 */
#include "GameFileView.h"

#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"
#include "kelno/core/ZpFileCache.h"

#include "platform/FileUtils.h"

GameFileView::GameFileView(const std::string& folder, const std::string& package)
    : m_bundleBefore(kelno::Platform::getBundlePath()) {
    kelno::Platform::setBundlePath(folder);
    kelno::EngineFileUtils::install();
    ZpFileCache::getInstance()->addPackage(package);
}

GameFileView::~GameFileView() {
    // Destroying the cache and both file singletons lets the next getInstance build fresh ones;
    // the earlier bundle path is restored last.
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
    cocos2d::FileUtils::destroyInstance();
    kelno::Platform::setBundlePath(m_bundleBefore);
}

ConfigLimits::TableRead GameFileView::table(const std::string& name) const {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    ConfigLimits::TableRead read;
    read.from = from(name);
    read.text = files->getStringFromFile(name);
    // This is the whole data's byte count, which can exceed the text's length when the file holds
    // a zero byte.
    read.size = static_cast<std::size_t>(files->getDataFromFile(name).getSize());
    return read;
}

std::string GameFileView::text(const std::string& name) const {
    return kelno::FileUtils::getInstance()->getStringFromFile(name);
}

std::string GameFileView::from(const std::string& name) const {
    // A package member of size 0 falls through to the folder lookup, as if absent.
    if (ZpFileCache::getInstance()->getFileSize(name) > 0) {
        return "its member " + name;
    }
    const std::string path = kelno::FileUtils::getInstance()->fullPathForFilename(name);
    // An empty full path means the name was found nowhere.
    return path.empty() ? std::string() : "the file " + path;
}
