/*
 * Textured quad node: a texture, a region of it and flips are combined into one quad's vertices,
 * texture coordinates and colours, then sent to the renderer as one quad command. Every change to
 * the texture, the region, a sprite frame or a flip goes through setTextureCoords and
 * updatePositions, which keep the quad in step. Sprite frames supply a region, a rotation flag, a
 * trim offset and an untrimmed size. The texture's alpha mode chooses between premultiplied
 * blending with opacity folded into RGB and non-premultiplied blending.
 */
#include "2d/Sprite.h"

#include <algorithm>

#include "2d/Animation.h"
#include "2d/AnimationCache.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/ResourceLog.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

Sprite* Sprite::create() {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->init()) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithFile(filename)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithFile(filename, rect)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithTexture(texture)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && sprite->initWithTexture(texture, rect, rotated)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    auto* sprite = new (std::nothrow) Sprite();
    // A null frame is rejected here, before any init, and the unused sprite is deleted.
    if (sprite && spriteFrame && sprite->initWithSpriteFrame(spriteFrame)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    // A missing frame name is logged and gives nullptr without allocating a sprite.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMissingResource("Sprite frame", spriteFrameName);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite()
    : _texture(nullptr), _spriteFrame(nullptr), _batchNode(nullptr), _atlasIndex(INDEX_NOT_INITIALIZED), _dirty(false),
      _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _quad(), _rectRotated(false), _flippedX(false), _flippedY(false),
      _opacityModifyRGB(true), _insideBounds(true) {}

Sprite::~Sprite() {
    CC_SAFE_RELEASE(_spriteFrame);
    CC_SAFE_RELEASE(_texture);
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // A null texture gives an empty rect, which makes draw() skip the sprite.
    Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Resets every piece of state, so that this init can also restart a sprite that was used
    // before.
    if (!Node::init())
        return false;
    _batchNode = nullptr;
    _dirty = false;
    _flippedX = _flippedY = false;
    _opacityModifyRGB = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _offsetPosition = Vec2::ZERO;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    // The quad is reset and coloured white before setTexture, because setTexture may call
    // updateColor, which rewrites these colours.
    _quad = V3F_C4B_T2F_Quad();
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = Color4B::WHITE;
    setDefaultProgramState();
    // setTexture computes coordinates from the old _rect; setTextureRect then recomputes them for
    // the new region, so this order leaves the quad consistent.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        cocos2d::log("Sprite: the file name is empty");
        return false;
    }
    // The texture cache loads the file or returns the cached texture; a load failure makes init
    // fail.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty())
        return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMissingResource("Sprite frame", spriteFrameName);
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame)
        return false;
    // The base init sets up the region first; setSpriteFrame then adds the frame's offset,
    // original size and any anchor point.
    if (!initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated()))
        return false;
    setSpriteFrame(spriteFrame);
    return true;
}

void Sprite::setDefaultProgramState() {
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

// ---------------------------------------------------------------------------------------------
// Texture and region

void Sprite::setTexture(const std::string& filename) {
    // An unloadable file leaves the sprite unchanged; otherwise the trim offset is cleared and the
    // region becomes the whole texture.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture)
        return;
    setTexture(texture);
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false, texture->getContentSize());
}

void Sprite::setTexture(Texture2D* texture) {
    if (_texture == texture)
        return;
    // The new texture is retained before the old one is released.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // Blending and the opacity mode follow the new texture's alpha mode.
    updateBlendFunc();
    setTextureCoords(_rect);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, _rectRotated, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    // The content size is the untrimmed size, so a trimmed region keeps the bounds of the original
    // image.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);
    updatePositions();
}

void Sprite::setVertexRect(const Rect& rect) {
    _rect = rect;
}

// Centres the region inside the content size and then adds the trim offset, negated per flipped
// axis; e.g. content 100x80, region 60x40, offset (5,0) gives a quad from (25,20) to (85,60), or
// from (15,20) with flippedX.
void Sprite::updatePositions() {
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX)
        relativeOffset.x = -relativeOffset.x;
    if (_flippedY)
        relativeOffset.y = -relativeOffset.y;
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2;
    float x1 = _offsetPosition.x;
    float y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width;
    float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0);
    _quad.br.vertices = Vec3(x2, y1, 0);
    _quad.tl.vertices = Vec3(x1, y2, 0);
    _quad.tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::setTextureCoords(const Rect& rect) {
    if (!_texture)
        return;
    // Coordinates are divided by the texture's pixel size, not its content size, so they fall in
    // 0..1 of the stored texture.
    float atlasWidth = static_cast<float>(_texture->getPixelsWide());
    float atlasHeight = static_cast<float>(_texture->getPixelsHigh());
    // A texture with no pixels would divide by zero, so its coordinates are left as they are.
    if (atlasWidth <= 0 || atlasHeight <= 0)
        return;
    float left, right, top, bottom;
    if (_rectRotated) {
        // Stored a quarter turn clockwise: the region is rect.height wide and rect.width high.
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.height) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        _quad.tl.texCoords = Tex2F(right, top);
        _quad.bl.texCoords = Tex2F(left, top);
        _quad.tr.texCoords = Tex2F(right, bottom);
        _quad.br.texCoords = Tex2F(left, bottom);
    } else {
        // For example, rect (32,64,16,8) on a 128x128 texture gives left 0.25, right 0.375, top
        // 0.5 and bottom 0.5625; the top rows have the smaller v.
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.width) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        _quad.tl.texCoords = Tex2F(left, top);
        _quad.bl.texCoords = Tex2F(left, bottom);
        _quad.tr.texCoords = Tex2F(right, top);
        _quad.br.texCoords = Tex2F(right, bottom);
    }
    // Flips swap coordinates between corners and leave the vertices alone, so the image mirrors
    // inside the same quad.
    if (_flippedX) {
        std::swap(_quad.tl.texCoords, _quad.tr.texCoords);
        std::swap(_quad.bl.texCoords, _quad.br.texCoords);
    }
    if (_flippedY) {
        std::swap(_quad.tl.texCoords, _quad.bl.texCoords);
        std::swap(_quad.tr.texCoords, _quad.br.texCoords);
    }
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMissingResource("Sprite frame", spriteFrameName);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // The frame is retained only when it changes; the region, offset and texture are still
    // reapplied when the same frame is set again.
    if (_spriteFrame != frame) {
        frame->retain();
        CC_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    Texture2D* texture = frame->getTexture();
    if (texture != _texture)
        setTexture(texture);
    _rectRotated = frame->isRotated();
    // The trimmed rect gives the texture region, and the original size becomes the content size.
    setTextureRect(frame->getRect(), _rectRotated, frame->getOriginalSize());
    if (frame->hasAnchorPoint())
        setAnchorPoint(frame->getAnchorPoint());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The stored frame is returned only while the sprite still shows it; otherwise a new frame is
    // built from the current texture, region and offset.
    if (_spriteFrame && isFrameDisplayed(_spriteFrame))
        return _spriteFrame;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame)
        return false;
    return frame->getRect().equals(_rect) && frame->getTexture() == _texture &&
           frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        logMissingResource("Animation", animationName);
        return;
    }
    const auto& frames = animation->getFrames();
    // Indices outside 0..size-1 are logged and ignored, and the current frame stays.
    if (frameIndex < 0 || frameIndex >= frames.size()) {
        cocos2d::log("Sprite: animation \"%s\" has no frame %ld", animationName.c_str(), static_cast<long>(frameIndex));
        return;
    }
    setSpriteFrame(frames.at(frameIndex)->getSpriteFrame());
}

// ---------------------------------------------------------------------------------------------
// Flips, colour, blending

void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX)
        return;
    // Only the texture coordinates and the offset direction change; the content size stays.
    _flippedX = flippedX;
    setTextureCoords(_rect);
    updatePositions();
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY)
        return;
    _flippedY = flippedY;
    setTextureCoords(_rect);
    updatePositions();
}

void Sprite::updateColor() {
    // With opacity folded into RGB, e.g. colour (200,100,50) at opacity 128 becomes (100,50,25),
    // with alpha 128.
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255.0f);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255.0f);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255.0f);
    }
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB != modify) {
        _opacityModifyRGB = modify;
        updateColor();
    }
}

void Sprite::updateBlendFunc() {
    // A missing texture is treated as non-premultiplied.
    if (!_texture || !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Node

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0)
        return;
    // Visibility is only recomputed when the transform is dirty; otherwise the cached result from
    // an earlier frame is reused.
    if (flags & FLAGS_DIRTY_MASK)
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds)
        return;
    // The command points at _quad, so the quad must stay unchanged until the renderer has run the
    // command.
    _quadCommand.init(_globalZOrder, _texture, getGLProgramState(), _blendFunc, &_quad, 1, transform, flags);
    renderer->addCommand(&_quadCommand);
}

void Sprite::setAnchorPoint(const Vec2& anchor) {
    Node::setAnchorPoint(anchor);
}

void Sprite::ignoreAnchorPointForPosition(bool value) {
    Node::ignoreAnchorPointForPosition(value);
}

void Sprite::setVisible(bool visible) {
    Node::setVisible(visible);
}

void Sprite::updateTransform() {}

std::string Sprite::getDescription() const {
    return "<Sprite | Tag = " + std::to_string(_tag) +
           ", TextureID = " + std::to_string(_texture ? _texture->getName() : 0) + ">";
}

} // namespace cocos2d
