#include "UIImageRenderer.h"

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/ccMacros.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {
namespace ui {
namespace detail {

bool loadPicture(Sprite* sprite, const std::string& fileName, Widget::TextureResType type) {
    if (fileName.empty())
        return false;
    if (type == Widget::TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(fileName);
        if (!frame) {
            CCLOG("ui: no sprite frame \"%s\"", fileName.c_str());
            return false;
        }
        sprite->setSpriteFrame(frame);
        return true;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileName);
    if (!texture) {
        CCLOG("ui: image \"%s\" cannot be loaded", fileName.c_str());
        return false;
    }
    sprite->setTexture(texture);
    const Size& size = texture->getContentSize();
    sprite->setTextureRect(Rect(0, 0, size.width, size.height), false, size);
    return true;
}

void fitPicture(Node* sprite, const Size& size) {
    const Size& picture = sprite->getContentSize();
    if (picture.width <= 0 || picture.height <= 0 || size.width <= 0 || size.height <= 0) {
        sprite->setScale(1.0f);
        return;
    }
    sprite->setScaleX(size.width / picture.width);
    sprite->setScaleY(size.height / picture.height);
}

PictureRegion regionOf(Sprite* sprite) {
    PictureRegion region;
    region.rect = sprite->getTextureRect();
    region.rotated = sprite->isTextureRectRotated();
    region.size = sprite->getContentSize();
    return region;
}

void showLeftPart(Sprite* sprite, const PictureRegion& region, float fraction) {
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (region.rotated) {
        sprite->setTextureRect(region.rect, true, region.size);
        sprite->setScaleX(fraction);
        return;
    }
    Rect part(region.rect.origin.x, region.rect.origin.y, region.rect.size.width * fraction, region.rect.size.height);
    sprite->setTextureRect(part, false, part.size);
    sprite->setScaleX(1.0f);
}

} // namespace detail
} // namespace ui
} // namespace cocos2d
