#pragma once
// Textures by the full path of their file (the Director owns one: Director::getTextureCache()).
// Files are read through FileUtils. With a GL context an image is decoded and uploaded; headless
// only its header is read, so sizes are known without decoding.

#include <functional>
#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace cocos2d {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    TextureCache();
    virtual ~TextureCache();

    virtual std::string getDescription() const;

    /** The texture of the file (loaded once per full path), or null when it cannot be read. */
    Texture2D* addImage(const std::string& filepath);
    /** Loads now and calls back at the next frame (through the scheduler), like a finished background load. */
    void addImageAsync(const std::string& filepath, const std::function<void(Texture2D*)>& callback);
    void unbindImageAsync(const std::string& filename);
    void unbindAllImageAsync();
    /** A texture of an image in memory under key (the existing one when key is cached). */
    Texture2D* addImage(Image* image, const std::string& key);

    /** The cached texture of key (a file name or full path), or null. */
    Texture2D* getTextureForKey(const std::string& key) const;
    /** The key of a cached texture ("" when it is not cached). */
    std::string getTextureFilePath(Texture2D* texture) const;
    bool reloadTexture(const std::string& fileName);

    void removeAllTextures();
    /** Drops the textures nobody else holds. */
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    /** Drops the cache's hold only: sprites that use the texture keep it. Unknown keys are ignored. */
    void removeTextureForKey(const std::string& key);

    std::string getCachedTextureInfo() const;
    size_t getTextureCount() const { return _textures.size(); }
    void waitForQuit() {}

private:
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_map<std::string, bool> _asyncCancelled;
};

} // namespace cocos2d
