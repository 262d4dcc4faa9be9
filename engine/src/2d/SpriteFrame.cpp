/*
 * Describes one region of a texture for sprites: its rect, whether the picture is stored turned,
 * the offset of the trimmed picture and its untrimmed size. The create functions go through the
 * init functions, which all end in setGeometry; they return an autoreleased frame or nullptr. A
 * frame holds either a retained texture or only a filename, and getTexture loads the named image
 * through the director's texture cache on first request and retains it from then on. The setters
 * shown write the point and pixel fields together, so the two always stay equal.
 */
#include "2d/SpriteFrame.h"

#include <limits>

#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Returns an autoreleased frame, so a caller that keeps it must retain it. On failure the
// half-made frame is deleted and nullptr is returned.
SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTextureFilename(filename, rect)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTextureFilename(filename, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

// Both anchor coordinates start as quiet NaN, and clone copies whatever value is there.
SpriteFrame::SpriteFrame()
    : _anchorPoint(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()), _rotated(false),
      _texture(nullptr) {}

SpriteFrame::~SpriteFrame() {
    // Releases the texture taken by setTexture or getTexture. A frame that only has a filename
    // holds none.
    CC_SAFE_RELEASE(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Unrotated, with no offset and an original size equal to the rect size: a frame for an
    // untrimmed region.
    return initWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    return initWithTextureFilename(filename, rect, false, Vec2::ZERO, rect.size);
}

// Points and pixels are the same here: the engine runs at a content scale of 1.
void SpriteFrame::setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    _rectInPixels = rect;
    _rect = rect;
    _offsetInPixels = offset;
    _offset = offset;
    _originalSizeInPixels = originalSize;
    _originalSize = originalSize;
    _rotated = rotated;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // Drops any texture held before, so the next getTexture loads the file instead of returning
    // the old texture.
    CC_SAFE_RELEASE_NULL(_texture);
    _textureFilename = filename;
    setGeometry(rect, rotated, offset, originalSize);
    return true;
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = rect;
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = rectInPixels;
}

void SpriteFrame::setOffset(const Vec2& offsets) {
    _offset = offsets;
    _offsetInPixels = offsets;
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (_texture == texture)
        return;
    // The new texture is retained before the old one is released, and the frame owns exactly one
    // reference to whichever texture it holds.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

Texture2D* SpriteFrame::getTexture() {
    if (_texture)
        return _texture;
    // Only frames made from a filename get here. If the load yields null, _texture stays null and
    // the next call tries again.
    if (!_textureFilename.empty())
        setTexture(Director::getInstance()->getTextureCache()->addImage(_textureFilename));
    return _texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new (std::nothrow) SpriteFrame();
    copy->_textureFilename = _textureFilename;
    // initWithTexture is given the pixel fields, which equal the point fields. The copy therefore
    // shares the texture, retained once more, and the geometry.
    copy->initWithTexture(_texture, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->_textureFilename = _textureFilename;
    copy->_anchorPoint = _anchorPoint;
    copy->autorelease();
    return copy;
}

} // namespace cocos2d
