/*
 * Makes sprites from frame names or image files and adds them to a parent at a position. Each
 * maker falls back to an empty sprite when the lookup answers null, and centreOf gives the middle
 * of a node's content box.
 */
#include "SpriteHelpers.h"

USING_NS_CC;

Sprite* frameSprite(const std::string& frameName) {
    if (Sprite* sprite = Sprite::createWithSpriteFrameName(frameName)) {
        return sprite;
    }
    return Sprite::create();
}

Sprite* imageSprite(const std::string& file) {
    if (Sprite* sprite = Sprite::create(file)) {
        return sprite;
    }
    return Sprite::create();
}

ui::Scale9Sprite* frameScale9Sprite(const std::string& frameName, const Size& size) {
    ui::Scale9Sprite* sprite = ui::Scale9Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr) {
        sprite = ui::Scale9Sprite::create();
    }
    // The size is set on the fallback too, so a layout reading its content size still gets the
    // asked size.
    sprite->setContentSize(size);
    return sprite;
}

Sprite* addFrameSprite(Node* parent, const std::string& frameName, const Vec2& position, int zOrder) {
    Sprite* sprite = frameSprite(frameName);
    sprite->setPosition(position);
    // The parent keeps the sprite through addChild; the returned pointer lets callers adjust it
    // further.
    parent->addChild(sprite, zOrder);
    return sprite;
}

Sprite* addImageSprite(Node* parent, const std::string& file, const Vec2& position, int zOrder) {
    Sprite* sprite = imageSprite(file);
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

Vec2 centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    // A 200x100 node gives (100, 50), whatever its anchor point or position.
    return Vec2(size.width / 2, size.height / 2);
}
