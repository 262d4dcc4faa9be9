/*
 * Builds sprites that keep the file or sprite-frame name they were made from as both their display
 * name and their node name, and that take transform data and apply it to themselves. Each factory
 * follows the same pattern: allocate without throwing, initialise, and autorelease on success; on
 * any failure it deletes the object and returns null.
 */
#include "cocostudio/Skin.h"

#include <new>

#include "DisplayFactory.h"

namespace cocostudio {

Skin* Skin::create() {
    auto* skin = new (std::nothrow) Skin();
    if (skin && skin->init()) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

Skin* Skin::createWithSpriteFrameName(const std::string& spriteFrameName) {
    auto* skin = new (std::nothrow) Skin();
    if (skin && skin->initWithSpriteFrameName(spriteFrameName)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

Skin* Skin::create(const std::string& pszFileName) {
    auto* skin = new (std::nothrow) Skin();
    if (skin && skin->initWithFile(pszFileName)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

Skin::Skin() : _bone(nullptr) {}

Skin::~Skin() {}

bool Skin::initWithSpriteFrameName(const std::string& spriteFrameName) {
    if (!Sprite::initWithSpriteFrameName(spriteFrameName))
        return false;
    // The name is recorded only after the base sprite has initialised, so a failed load leaves no
    // name behind.
    _displayName = spriteFrameName;
    setName(spriteFrameName);
    return true;
}

bool Skin::initWithFile(const std::string& filename) {
    if (!Sprite::initWithFile(filename))
        return false;
    _displayName = filename;
    setName(filename);
    return true;
}

// The data is first stored into _skinData, and the transform is then applied from that member
// rather than from the caller's object.
void Skin::setSkinData(const BaseData& data) {
    _skinData.copy(&data);
    applySkinTransform(this, _skinData);
}

} // namespace cocostudio
