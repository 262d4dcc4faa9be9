#pragma once
// The sprite a bone shows: a sprite frame placed by its skin data (the display's transform relative
// to the bone) and anchored at the texture's pivot.

#include <string>

#include "2d/Sprite.h"
#include "cocostudio/Datas.h"

namespace cocostudio {

class Bone;

class Skin : public cocos2d::Sprite {
public:
    static Skin* create();
    /** Null when the sprite-frame cache has no frame of that name. */
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    /** Null when the file cannot be read. */
    static Skin* create(const std::string& pszFileName);

    Skin();
    virtual ~Skin();

    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    virtual bool initWithFile(const std::string& filename) override;

    /** Places the skin by the data: position, scale, rotation skew. */
    void setSkinData(const BaseData& data);
    const BaseData& getSkinData() const { return _skinData; }

    void setBone(Bone* bone) { _bone = bone; }
    Bone* getBone() const { return _bone; }
    const std::string& getDisplayName() const { return _displayName; }
    void setDisplayName(const std::string& name) { _displayName = name; }

protected:
    BaseData _skinData;
    Bone* _bone;
    std::string _displayName;
};

} // namespace cocostudio
