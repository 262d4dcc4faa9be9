/*
 * Maps keys to shared Texture2D objects so each image file is loaded once. Files are stored under
 * the full path that FileUtils gives, and lookups try the key as given before its full path. With
 * a GL context an image is decoded and uploaded at once; without one only its header is read, and
 * the texture loads the file on first use. The cache holds one reference per entry and releases it
 * on removal or destruction; removeUnusedTextures drops entries nobody else references. Async
 * requests load at once and deliver their callback later on the cocos thread unless cancelled.
 */
#include "renderer/TextureCache.h"

#include <memory>

#include "base/Director.h"
#include "base/ResourceLog.h"
#include "base/Scheduler.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

TextureCache::TextureCache() {}

TextureCache::~TextureCache() {
    for (auto& entry : _textures)
        entry.second->release();
}

std::string TextureCache::getDescription() const {
    return "<TextureCache | Number of textures = " + std::to_string(_textures.size()) + ">";
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& filepath) {
    if (filepath.empty())
        return nullptr;
    // The raw name is tried first: it finds entries stored under a custom key and skips path
    // resolution for repeats.
    auto cached = _textures.find(filepath);
    if (cached != _textures.end())
        return cached->second;
    // An empty full path means FileUtils found no such file.
    std::string fullPath = keyFor(filepath);
    if (fullPath.empty()) {
        logMissingResource("Texture", filepath);
        return nullptr;
    }
    cached = _textures.find(fullPath);
    if (cached != _textures.end())
        return cached->second;

    auto* texture = new (std::nothrow) Texture2D();
    bool ok = false;
    if (GL::isContextAvailable()) {
        Image image;
        // Both decoding and upload must succeed, or the texture is deleted below.
        ok = image.initWithImageFile(fullPath) && texture->initWithImage(&image);
    } else {
        // Headless: the size from the header; the pixels stay in the file until a context draws them.
        Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
        int width = 0;
        int height = 0;
        bool hasAlpha = true;
        if (data.isNull())
            cocos2d::log("TextureCache: cannot read %s", fullPath.c_str());
        else if (!Image::readImageSize(data.getBytes(), data.getSize(), &width, &height, &hasAlpha))
            cocos2d::log("TextureCache: %s is not a PNG or JPEG image of a size the engine loads", fullPath.c_str());
        else
            ok = texture->initWithFileDeferred(fullPath, width, height, hasAlpha);
    }
    if (!ok) {
        delete texture;
        return nullptr;
    }
    _textures[fullPath] = texture; // the cache keeps the creation reference
    return texture;
}

void TextureCache::addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback) {
    // Reset so that an earlier cancel for the same path does not suppress this request.
    _asyncCancelled[filepath] = false;
    // The load happens now, in this call; only the callback is deferred.
    Texture2D* texture = addImage(filepath);
    if (!callback)
        return;
    // Held until the call back ran or was dropped with the Director's queue.
    CC_SAFE_RETAIN(texture);
    // The shared_ptr lets every copy of the lambda share one release, which runs when the last
    // copy goes. After a failed load the callback gets nullptr.
    std::shared_ptr<Texture2D> held(texture, [](Texture2D* t) { CC_SAFE_RELEASE(t); });
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([this, filepath, held, callback]() {
        auto it = _asyncCancelled.find(filepath);
        bool cancelled = it != _asyncCancelled.end() && it->second;
        // The flag is erased on delivery, so a later unbind for the path finds nothing.
        _asyncCancelled.erase(filepath);
        if (!cancelled)
            callback(held.get());
    });
}

// Only paths with a pending request are marked; others are ignored.
void TextureCache::unbindImageAsync(const std::string& filename) {
    auto it = _asyncCancelled.find(filename);
    if (it != _asyncCancelled.end())
        it->second = true;
}

void TextureCache::unbindAllImageAsync() {
    for (auto& entry : _asyncCancelled)
        entry.second = true;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (image == nullptr)
        return nullptr;
    auto cached = _textures.find(key);
    if (cached != _textures.end())
        return cached->second;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

// Tries the key as given, then its full path, matching how addImage stores entries.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it == _textures.end())
        it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

// A linear search returning the stored key, a full path or a custom key, or an empty string if the
// texture is not cached.
std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& entry : _textures) {
        if (entry.second == texture)
            return entry.first;
    }
    return "";
}

// Drops only the GL texture, so the next getName rebuilds it from the CPU copy or the file; an
// uncached name is loaded fresh.
bool TextureCache::reloadTexture(const std::string& fileName) {
    Texture2D* texture = getTextureForKey(fileName);
    if (!texture)
        return addImage(fileName) != nullptr;
    texture->releaseGLTexture();
    return true;
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures)
        entry.second->release();
    _textures.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means only the cache's own reference remains.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture)
        return;
    // Scans past the first match, releasing each entry that holds the texture.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end())
        it = _textures.find(keyFor(key));
    if (it == _textures.end())
        return;
    it->second->release();
    _textures.erase(it);
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    unsigned long long bytes = 0;
    for (const auto& entry : _textures) {
        Texture2D* texture = entry.second;
        // An estimate from the format: 256x128 at 32 bits is 131072 bytes, or 128 KB, and the KB
        // figures truncate.
        unsigned long long size = static_cast<unsigned long long>(texture->getPixelsWide()) * texture->getPixelsHigh() *
                                  Texture2D::getBitsPerPixelForFormat(texture->getPixelFormat()) / 8;
        bytes += size;
        info += "\"" + entry.first + "\" rc=" + std::to_string(texture->getReferenceCount()) + " " +
                std::to_string(texture->getPixelsWide()) + " x " + std::to_string(texture->getPixelsHigh()) + " => " +
                std::to_string(size / 1024) + " KB\n";
    }
    info +=
        "TextureCache: " + std::to_string(_textures.size()) + " textures, " + std::to_string(bytes / 1024) + " KB\n";
    return info;
}

} // namespace cocos2d
