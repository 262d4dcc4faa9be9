/*
 * Keeps named sprite frames read from property-list sprite sheets, along with aliases and frames
 * added one at a time, behind a shared instance made on first use. Loading a sheet resolves its
 * texture, and addSpriteFramesWithDictionary turns each entry of the sheet's "frames" dictionary
 * into a SpriteFrame; a name already cached keeps its first frame. Four side tables track sheets:
 * _frameSheets maps a frame to the sheet that actually provided it, _sheetNames lists every name
 * each sheet defines, _sheetTextures keeps each sheet's texture, and _loadedFileNames stops a
 * sheet from loading twice. Removing a sheet erases only the frames it provided and hands shared
 * names on to another loaded sheet that defines them.
 */
#include "2d/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "base/Director.h"
#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Raised when frames are added or removed and when the cache is destroyed, so two readings differ
// whenever such a change came between them.
unsigned long long SpriteFrameCache::s_generation = 0;
SpriteFrameCache* SpriteFrameCache::s_sharedSpriteFrameCache = nullptr;

namespace {

// The numbers of a property-list geometry string such as "{{1,2},{3,4}}" or "{5, 6}".
std::vector<float> numbersIn(const std::string& text) {
    // Scans for any character that can start a number and lets strtof read as far as it can,
    // stepping over braces, commas and spaces. For "{{1,2},{3,4}}" the result is 1, 2, 3, 4. A
    // lone "+" or "." that strtof cannot read is skipped one character at a time.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

Vec2 pointFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    // Fewer than two numbers gives zero; this covers a missing key, whose string is empty.
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size sizeFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size::ZERO;
}

Rect rectFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    // The numbers are read in the order x, y, width, height, and fewer than four gives Rect::ZERO.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    // The returned pointer points into the map and is only valid while the map is unchanged.
    return it == map.end() ? nullptr : &it->second;
}

std::string stringOf(const ValueMap& map, const char* key) {
    const Value* value = find(map, key);
    return value ? value->asString() : std::string();
}

float floatOf(const ValueMap& map, const char* key) {
    const Value* value = find(map, key);
    return value ? value->asFloat() : 0.0f;
}

bool boolOf(const ValueMap& map, const char* key) {
    const Value* value = find(map, key);
    return value ? value->asBool() : false;
}

const ValueMap* mapOf(const ValueMap& map, const char* key) {
    const Value* value = find(map, key);
    // A value that is not a map is treated like a missing key, so callers need only a null check.
    return value && value->getType() == Value::Type::MAP ? &value->asValueMap() : nullptr;
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    // Only a dot after the last slash counts as an extension. "ui/sheet.plist" becomes
    // "ui/sheet.png", while "art.v2/sheet" becomes "art.v2/sheet.png".
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Made on first use and kept until destroyInstance releases it and resets the pointer to null.
    // A later call then makes a new, empty cache.
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache);
}

bool SpriteFrameCache::init() {
    return true;
}

SpriteFrameCache::~SpriteFrameCache() {
    ++s_generation;
}

std::vector<std::string> SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary,
                                                                         Texture2D* texture) {
    // Raised even when the sheet is rejected below.
    ++s_generation;
    std::vector<std::string> added;
    const ValueMap* frames = mapOf(dictionary, "frames");
    if (!frames) {
        cocos2d::log("SpriteFrameCache: the sheet has no \"frames\" dictionary");
        return added;
    }
    // A sheet with no metadata dictionary or no format key is read as format 0, because floatOf
    // returns 0 for a missing key.
    int format = 0;
    if (const ValueMap* metadata = mapOf(dictionary, "metadata"))
        format = static_cast<int>(floatOf(*metadata, "format"));
    // Only formats 0 to 3 are read. Any other format leaves the cache untouched and returns no
    // names.
    if (format < 0 || format > 3) {
        cocos2d::log("SpriteFrameCache: sheet format %d is not supported", format);
        return added;
    }

    for (const auto& entry : *frames) {
        const std::string& name = entry.first;
        if (entry.second.getType() != Value::Type::MAP)
            continue;
        const ValueMap& frameDict = entry.second.asValueMap();
        // at returns null for a missing name. A name already cached, from this or any other
        // source, is skipped and not reported as added, which lets removeSpriteFramesFromFile
        // later give the name to another sheet.
        if (_spriteFrames.at(name))
            continue; // the first frame of a name stays

        SpriteFrame* frame = nullptr;
        if (format == 0) {
            float x = floatOf(frameDict, "x");
            float y = floatOf(frameDict, "y");
            float w = floatOf(frameDict, "width");
            float h = floatOf(frameDict, "height");
            float ox = floatOf(frameDict, "offsetX");
            float oy = floatOf(frameDict, "offsetY");
            // The original size is rounded up and its sign dropped, so -12.4 becomes 12. When both
            // come out zero, the frame is taken as untrimmed and its rect size is used.
            float ow = std::fabs(std::ceil(floatOf(frameDict, "originalWidth")));
            float oh = std::fabs(std::ceil(floatOf(frameDict, "originalHeight")));
            if (ow == 0 && oh == 0) {
                ow = w;
                oh = h;
            }
            frame = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), false, Vec2(ox, oy), Size(ow, oh));
        } else if (format == 1 || format == 2) {
            Rect rect = rectFromString(stringOf(frameDict, "frame"));
            // Only format 2 records rotation; format 1 frames are never rotated.
            bool rotated = format == 2 && boolOf(frameDict, "rotated");
            Vec2 offset = pointFromString(stringOf(frameDict, "offset"));
            Size sourceSize = sizeFromString(stringOf(frameDict, "sourceSize"));
            if (sourceSize.width == 0 && sourceSize.height == 0)
                sourceSize = rect.size;
            frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        } else {
            // Format 3 keeps the origin of textureRect but takes the size from spriteSize, which
            // falls back to the textureRect size. spriteSourceSize in turn falls back to
            // spriteSize.
            Size spriteSize = sizeFromString(stringOf(frameDict, "spriteSize"));
            Vec2 spriteOffset = pointFromString(stringOf(frameDict, "spriteOffset"));
            Size sourceSize = sizeFromString(stringOf(frameDict, "spriteSourceSize"));
            Rect textureRect = rectFromString(stringOf(frameDict, "textureRect"));
            bool rotated = boolOf(frameDict, "textureRotated");
            if (spriteSize.width == 0 && spriteSize.height == 0)
                spriteSize = textureRect.size;
            if (sourceSize.width == 0 && sourceSize.height == 0)
                sourceSize = spriteSize;
            const Value* aliases = find(frameDict, "aliases");
            if (aliases && aliases->getType() == Value::Type::VECTOR) {
                for (const auto& alias : aliases->asValueVector()) {
                    std::string aliasName = alias.asString();
                    // An empty alias, or one already mapped, is left alone, so the first sheet to
                    // claim an alias keeps it.
                    if (!aliasName.empty() && _spriteFramesAliases.count(aliasName) == 0)
                        _spriteFramesAliases[aliasName] = name;
                }
            }
            frame = SpriteFrame::createWithTexture(texture, Rect(textureRect.origin, spriteSize), rotated, spriteOffset,
                                                   sourceSize);
        }
        if (frame) {
            // The cocos2d Map retains what it holds, so the autoreleased frame outlives the
            // current autorelease pool.
            _spriteFrames.insert(name, frame);
            added.push_back(name);
        }
    }
    return added;
}

void SpriteFrameCache::addFramesOfFile(const std::string& plist, const ValueMap& dictionary, Texture2D* texture) {
    // Only names this sheet actually added are credited to it. Names skipped as duplicates stay
    // with their earlier owner.
    for (const std::string& name : addSpriteFramesWithDictionary(dictionary, texture))
        _frameSheets[name] = plist;
    // Records every name the sheet defines, duplicates included, so that removing the current
    // owner of a name can find this sheet as an heir.
    std::set<std::string>& names = _sheetNames[plist];
    if (const ValueMap* frames = mapOf(dictionary, "frames")) {
        for (const auto& entry : *frames)
            names.insert(entry.first);
    }
    // Kept so that frames passed to this sheet later can be rebuilt with its texture.
    _sheetTextures.insert(plist, texture);
    _loadedFileNames.insert(plist);
}

// Removes a frame along with its sheet credit and every alias pointing at it.
void SpriteFrameCache::eraseFrame(const std::string& name) {
    _spriteFrames.erase(name);
    _frameSheets.erase(name);
    for (auto it = _spriteFramesAliases.begin(); it != _spriteFramesAliases.end();) {
        if (it->second == name)
            it = _spriteFramesAliases.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A sheet already loaded is skipped as a whole, so loading it again does not refresh its
    // frames while its name is in _loadedFileNames.
    if (isSpriteFramesWithFileLoaded(plist))
        return;
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string fullPath = fileUtils->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logMissingResource("Sprite sheet", plist);
        return;
    }
    ValueMap dictionary = fileUtils->getValueMapFromFile(fullPath);
    if (dictionary.empty()) {
        cocos2d::log("SpriteFrameCache: sheet %s is empty or not a property list", plist.c_str());
        return;
    }
    std::string texturePath;
    if (const ValueMap* metadata = mapOf(dictionary, "metadata"))
        texturePath = stringOf(*metadata, "textureFileName");
    // metadata textureFileName is resolved relative to the sheet's own path. Without it, the
    // texture is assumed to sit beside the sheet with a .png extension.
    if (!texturePath.empty())
        texturePath = fileUtils->fullPathFromRelativeFile(texturePath, plist);
    else
        texturePath = replaceExtension(plist, ".png");
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    // On failure nothing is recorded, so a later call tries the sheet again.
    if (!texture) {
        cocos2d::log("SpriteFrameCache: texture %s of sheet %s cannot be loaded", texturePath.c_str(), plist.c_str());
        return;
    }
    addFramesOfFile(plist, dictionary, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    if (isSpriteFramesWithFileLoaded(plist))
        return;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFileName);
    if (!texture) {
        cocos2d::log("SpriteFrameCache: texture %s cannot be loaded", textureFileName.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // A missing file gets no separate log line here; it ends as an empty dictionary below.
    if (isSpriteFramesWithFileLoaded(plist) || texture == nullptr)
        return;
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string fullPath = fileUtils->fullPathForFilename(plist);
    ValueMap dictionary = fullPath.empty() ? ValueMap() : fileUtils->getValueMapFromFile(fullPath);
    if (dictionary.empty()) {
        cocos2d::log("SpriteFrameCache: sheet %s cannot be read", plist.c_str());
        return;
    }
    addFramesOfFile(plist, dictionary, texture);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    // Frames added from content are credited to no sheet and nothing is marked loaded.
    // removeSpriteFramesFromDictionary can therefore remove them, and adding the same content
    // twice only skips names already cached.
    if (texture == nullptr || plistContent.empty())
        return;
    ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    addSpriteFramesWithDictionary(dictionary, texture);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    ++s_generation;
    // cocos2d's Map::insert replaces a frame already under that name, unlike sheet loading, which
    // keeps the first. The frame gets no sheet credit.
    if (frame)
        _spriteFrames.insert(frameName, frame);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFileNames.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    ++s_generation;
    _spriteFrames.clear();
    _spriteFramesAliases.clear();
    _loadedFileNames.clear();
    _sheetTextures.clear();
    _sheetNames.clear();
    _frameSheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    // A reference count of 1 means only the cache holds the frame. Names are collected first so
    // that removal does not disturb the loop over the map.
    for (const auto& entry : _spriteFrames) {
        if (entry.second->getReferenceCount() == 1)
            unused.push_back(entry.first);
    }
    for (const auto& name : unused)
        removeSpriteFrameByName(name);
    if (!unused.empty())
        _loadedFileNames.clear(); // a sheet may be partly gone: allow adding it again
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    ++s_generation;
    if (name.empty())
        return;
    // An alias name removes the frame it points at and that one alias; other aliases of the same
    // frame remain.
    auto alias = _spriteFramesAliases.find(name);
    if (alias != _spriteFramesAliases.end()) {
        _spriteFrames.erase(alias->second);
        _spriteFramesAliases.erase(alias);
    } else {
        _spriteFrames.erase(name);
    }
    _frameSheets.erase(name);
    // Every sheet may be loaded again afterwards, and a reload adds back only the names no longer
    // cached.
    _loadedFileNames.clear();
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary) {
    ++s_generation;
    const ValueMap* frames = mapOf(dictionary, "frames");
    if (!frames)
        return;
    for (const auto& entry : *frames) {
        // A frame that a loaded sheet provided is that sheet's: a screen that drops a sheet it never
        // loaded (or one already dropped) must not take it from the screens still showing it.
        if (_frameSheets.count(entry.first))
            continue;
        // eraseFrame also drops the aliases of the name.
        eraseFrame(entry.first);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // _sheetNames records the sheets added as files. A sheet read only from content, or one
    // already removed, takes the by-name path.
    auto loaded = _sheetNames.find(plist);
    if (loaded == _sheetNames.end()) {
        // Not added as a file (or forgotten since): its frames go by name.
        FileUtils* fileUtils = FileUtils::getInstance();
        std::string fullPath = fileUtils->fullPathForFilename(plist);
        ValueMap dictionary = fullPath.empty() ? ValueMap() : fileUtils->getValueMapFromFile(fullPath);
        if (dictionary.empty())
            cocos2d::log("SpriteFrameCache: cannot read sheet %s to remove its frames", plist.c_str());
        else
            removeSpriteFramesFromDictionary(dictionary);
        // Clears the loaded mark even when reading failed, so the sheet can be added later.
        _loadedFileNames.erase(plist);
        return;
    }
    ++s_generation;
    // Copied rather than referenced, because the entry is erased just below. Erasing it before the
    // loop also keeps this sheet out of the heir search.
    const std::set<std::string> names = loaded->second;
    _sheetNames.erase(loaded);
    _sheetTextures.erase(plist);
    _loadedFileNames.erase(plist);
    std::set<std::string> heirs;
    for (const std::string& name : names) {
        auto owner = _frameSheets.find(name);
        // Names this sheet defines but did not provide, because an earlier sheet already had them,
        // are left alone.
        if (owner != _frameSheets.end() && owner->second != plist)
            continue; // another sheet's frame
        eraseFrame(name);
        // Every remaining sheet that defines the name becomes an heir. Example: sheets A then B
        // both define "hero", and A provided it. Removing A erases "hero" and finds B; rereading B
        // below adds "hero" back with B's texture and credits it to B, while B's other names are
        // skipped as already cached.
        for (const auto& sheet : _sheetNames) {
            if (sheet.second.count(name))
                heirs.insert(sheet.first);
        }
    }
    // Names this sheet provided that another loaded sheet defines pass to that sheet.
    FileUtils* fileUtils = FileUtils::getInstance();
    for (const std::string& heir : heirs) {
        std::string fullPath = fileUtils->fullPathForFilename(heir);
        ValueMap dictionary = fullPath.empty() ? ValueMap() : fileUtils->getValueMapFromFile(fullPath);
        // Rereading a sheet adds only names that are now missing. If several heirs define the same
        // name, the first heir in the set's name order gets it.
        for (const std::string& name : addSpriteFramesWithDictionary(dictionary, _sheetTextures.at(heir)))
            _frameSheets[name] = heir;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    ValueMap dictionary =
        FileUtils::getInstance()->getValueMapFromData(plistContent.data(), static_cast<int>(plistContent.size()));
    removeSpriteFramesFromDictionary(dictionary);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    ++s_generation;
    std::vector<std::string> names;
    for (const auto& entry : _spriteFrames) {
        // Frames made from a filename are asked for their texture here, which loads their image
        // through the texture cache.
        if (entry.second->getTexture() == texture)
            names.push_back(entry.first);
    }
    for (const auto& name : names) {
        _spriteFrames.erase(name);
        _frameSheets.erase(name);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // Direct names take priority: an alias is looked up only when no frame has that exact name.
    SpriteFrame* frame = _spriteFrames.at(name);
    if (!frame) {
        auto alias = _spriteFramesAliases.find(name);
        if (alias != _spriteFramesAliases.end())
            frame = _spriteFrames.at(alias->second);
    }
    return frame;
}

} // namespace cocos2d
