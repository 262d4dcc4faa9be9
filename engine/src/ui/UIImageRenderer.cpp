/*
 * Helpers shared by picture widgets: loading a file or sprite frame into a sprite, scaling it to a
 * widget size, switching nine-slice drawing on and off, and trimming a sprite to its left part.
 * PictureSprite keeps a child Scale9Sprite for sliced drawing and skips its own draw while sliced.
 * sizePicture chooses between showSliced and showWhole plus scaling. loadPicture marks a
 * PictureSprite's picture as changed, so the next showSliced cuts new slices from the new picture.
 */
#include "UIImageRenderer.h"

#include <new>

#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/ccMacros.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace ui {
namespace detail {

PictureSprite* PictureSprite::create() {
    auto* sprite = new (std::nothrow) PictureSprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// _pictureChanged starts true so that the first showSliced builds the slices.
PictureSprite::PictureSprite() : _slices(nullptr), _sliced(false), _pictureChanged(true) {}

void PictureSprite::showSliced(const Size& size, const Rect& capInsets) {
    // The own size is saved only when entering sliced mode, before it is overwritten, so that
    // showWhole can give it back.
    if (!_sliced)
        _wholeSize = _contentSize;
    // Slices are cut again only when missing, after a picture change or for new cap insets; a
    // resize alone reuses them.
    if (!_slices || _pictureChanged || !capInsets.equals(_capInsets)) {
        if (_slices)
            removeChild(_slices, true);
        _slices = nullptr;
        // Without a texture or frame no slices are made, and the sprite draws nothing while
        // sliced.
        SpriteFrame* frame = _texture ? getSpriteFrame() : nullptr;
        if (frame) {
            _slices = Scale9Sprite::createWithSpriteFrame(frame, capInsets);
            if (_slices) {
                _slices->setAnchorPoint(Vec2::ZERO);
                addChild(_slices);
            }
        }
        _capInsets = capInsets;
        _pictureChanged = false;
    }
    _sliced = true;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Scale goes back to 1 because the slices, not scaling, provide the size.
    setScale(1.0f);
    Node::setContentSize(size);
    if (_slices) {
        _slices->setPosition(Vec2::ZERO);
        _slices->setContentSize(size);
        _slices->setVisible(true);
    }
}

void PictureSprite::showWhole() {
    // Not sliced: the content size is already the picture's own, and _wholeSize may be stale.
    if (!_sliced)
        return;
    _sliced = false;
    if (_slices)
        _slices->setVisible(false);
    Node::setContentSize(_wholeSize);
}

void PictureSprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Only the sprite's own quad is skipped while sliced; the slices, as a child, are still drawn.
    if (!_sliced)
        Sprite::draw(renderer, transform, flags);
}

bool switchScale9(Widget* widget, bool& scale9Enabled, bool& prevIgnoreSize, bool enable) {
    // Returns false, changing nothing, when already in the requested state.
    if (scale9Enabled == enable)
        return false;
    scale9Enabled = enable;
    if (enable) {
        // Remembers ignore-size when slicing starts and forces a custom size; the remembered value
        // is given back when slicing is switched off.
        prevIgnoreSize = widget->isIgnoreContentAdaptWithSize();
        widget->ignoreContentAdaptWithSize(false);
    } else {
        widget->ignoreContentAdaptWithSize(prevIgnoreSize);
    }
    return true;
}

void ignoreSizeUnlessSliced(Widget* widget, bool scale9Enabled, bool ignore) {
    // Calls the Widget version by name, bypassing the widget's override that calls this helper, so
    // there is no recursion. While sliced, a request to ignore size is dropped, but turning
    // ignore-size off always goes through.
    if (!scale9Enabled || !ignore)
        widget->Widget::ignoreContentAdaptWithSize(ignore);
}

void sizePicture(PictureSprite* sprite, const Size& size, bool scale9, bool ignoreSize, const Rect& capInsets) {
    if (scale9) {
        sprite->showSliced(size, capInsets);
        return;
    }
    sprite->showWhole();
    // Not sliced: natural size when size is ignored, stretched to size otherwise.
    if (ignoreSize)
        sprite->setScale(1.0f);
    else
        fitPicture(sprite, size);
}

bool loadPicture(Sprite* sprite, const std::string& fileName, Widget::TextureResType type) {
    // An empty name leaves the sprite untouched.
    if (fileName.empty())
        return false;
    if (auto* picture = dynamic_cast<PictureSprite*>(sprite)) {
        // The new picture is measured whole; slicing, if on, follows at the next sizing.
        picture->showWhole();
        picture->markPictureChanged();
    }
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
        cocos2d::log("ui: image \"%s\" cannot be loaded", fileName.c_str());
        return false;
    }
    sprite->setTexture(texture);
    const Size& size = texture->getContentSize();
    // The rect covers the whole texture, unrotated, with the texture's size as the content size.
    sprite->setTextureRect(Rect(0, 0, size.width, size.height), false, size);
    return true;
}

void fitPicture(Node* sprite, const Size& size) {
    const Size& picture = sprite->getContentSize();
    // Any empty size gives scale 1 instead of dividing by zero; otherwise each axis is scaled on
    // its own, so a 50x20 picture fitted into 100x10 gets scaleX 2 and scaleY 0.5.
    if (picture.width <= 0 || picture.height <= 0 || size.width <= 0 || size.height <= 0) {
        sprite->setScale(1.0f);
        return;
    }
    sprite->setScaleX(size.width / picture.width);
    sprite->setScaleY(size.height / picture.height);
}

void fitRendererToWidget(Node* renderer, const Size& size, bool ignoreSize) {
    if (ignoreSize)
        renderer->setScale(1.0f);
    else
        fitPicture(renderer, size);
    // Placed at the centre by position; a renderer anchored at its middle lands in the middle of
    // size.
    renderer->setPosition(size.width / 2, size.height / 2);
}

// A snapshot of the full region. Take it right after loading, before showLeftPart trims the rect,
// so later calls cut from the whole picture.
PictureRegion regionOf(Sprite* sprite) {
    PictureRegion region;
    region.rect = sprite->getTextureRect();
    region.rotated = sprite->isTextureRectRotated();
    region.size = sprite->getContentSize();
    return region;
}

void showLeftPart(Sprite* sprite, const PictureRegion& region, float fraction) {
    // Clamped to 0..1, so -0.5 shows nothing and 1.5 shows the whole picture.
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (region.rotated) {
        // Rotated regions keep the full rect and are squeezed by scaleX instead of being cut.
        sprite->setTextureRect(region.rect, true, region.size);
        sprite->setScaleX(fraction);
        return;
    }
    // A 200-wide rect at fraction 0.25 gives a 50-wide part with content size 50 and scale 1.
    Rect part(region.rect.origin.x, region.rect.origin.y, region.rect.size.width * fraction, region.rect.size.height);
    sprite->setTextureRect(part, false, part.size);
    sprite->setScaleX(1.0f);
}

} // namespace detail
} // namespace ui
} // namespace cocos2d
