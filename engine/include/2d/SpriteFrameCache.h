#pragma once
// Sprite frames by name, loaded from sprite-sheet property lists (formats 0 to 3: rectangles,
// rotated and trimmed frames, offsets, original sizes, aliases). The sheet's texture is the one
// named in its metadata, resolved against the sheet's folder, or else the sheet's name with
// ".png". Frame names are global: a name already known keeps its first frame. Lookups of absent
// names give null. Removing frames does not affect sprites that already show them.
//
// Two sheets may define one name. Removing a sheet removes only the frames it provided: a name
// that another sheet still loaded provided stays, and a name this sheet provided passes to another
// loaded sheet that defines it (so a screen that drops its sheet does not take a frame away from
// the next screen, which loaded its own sheet with that name before the old screen left).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "2d/SpriteFrame.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    bool init();

    /** Adds the frames of a sheet (once: a sheet already added is skipped). */
    void addSpriteFramesWithFile(const std::string& plist);
    /** Adds the frames of a sheet with its texture from textureFileName. */
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /** Adds the frames of a sheet given as property-list text. */
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrames();
    /** Drops frames that nobody but the cache holds. */
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    /**
     * Drops the frames the sheet provided and forgets that it was added. A sheet that is not loaded
     * drops its names' frames that no loaded sheet provided (those added one by one or from content).
     */
    void removeSpriteFramesFromFile(const std::string& plist);
    /** Drops the content's names' frames that no loaded sheet provided. */
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);

    /** The frame of name (or of an alias of it), or null. */
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    CC_DEPRECATED_ATTRIBUTE SpriteFrame* spriteFrameByName(const std::string& name) {
        return getSpriteFrameByName(name);
    }

    size_t getSpriteFrameCount() const { return static_cast<size_t>(_spriteFrames.size()); }

    /**
     * Changes whenever a frame may have been added or removed (in any instance, also when one is
     * made or destroyed): a lookup remembered with the generation stands while it is unchanged.
     */
    static unsigned long long getGeneration() { return s_generation; }

    CC_CONSTRUCTOR_ACCESS : SpriteFrameCache() { ++s_generation; }
    virtual ~SpriteFrameCache();

protected:
    /** The frames of a sheet's dictionary; the names added. */
    std::vector<std::string> addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary);
    void addFramesOfFile(const std::string& plist, const ValueMap& dictionary, Texture2D* texture);
    void eraseFrame(const std::string& name);

    Map<std::string, SpriteFrame*> _spriteFrames;
    std::map<std::string, std::string> _spriteFramesAliases;
    std::set<std::string> _loadedFileNames;
    // Per loaded sheet: its texture and every frame name it defines; per frame name: the sheet
    // that provided the cached frame.
    Map<std::string, Texture2D*> _sheetTextures;
    std::map<std::string, std::set<std::string>> _sheetNames;
    std::map<std::string, std::string> _frameSheets;

    static SpriteFrameCache* s_sharedSpriteFrameCache;
    static unsigned long long s_generation;
};

} // namespace cocos2d
