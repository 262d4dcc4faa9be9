/*
 * Node that holds one texture and its blend function and accepts only Sprite children. Each sprite
 * it adds is told its batch node through setBatchNode. The capacity arguments are not used.
 * Children with a different texture are still accepted after a log message.
 */
#include "2d/SpriteBatchNode.h"

#include "2d/Sprite.h"
#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* tex, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithTexture(tex, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (batch && batch->initWithFile(fileImage, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::SpriteBatchNode() : _texture(nullptr), _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED) {}

SpriteBatchNode::~SpriteBatchNode() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteBatchNode::init() {
    auto* texture = new (std::nothrow) Texture2D();
    // The empty texture is autoreleased here and kept alive by the retain in setTexture.
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* tex, ssize_t capacity) {
    CC_UNUSED_PARAM(capacity);
    // A null texture, e.g. from a failed addImage in initWithFile, makes init fail.
    if (!tex || !Node::init())
        return false;
    setTexture(tex);
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileImage);
    return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == _texture)
        return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // A null texture keeps premultiplied blending, unlike Sprite::updateBlendFunc, which picks
    // non-premultiplied for it.
    _blendFunc = (_texture && !_texture->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                  : BlendFunc::ALPHA_PREMULTIPLIED;
}

bool SpriteBatchNode::acceptsChild(Node* child) const {
    // Any node that is not a Sprite is refused with a log message, and addChild then does nothing.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        CCLOG("SpriteBatchNode: only sprites can be children");
        return false;
    }
    if (sprite->getTexture() != _texture)
        CCLOG("SpriteBatchNode: a sprite of another texture is added (it is drawn in its own batch)");
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (acceptsChild(child)) {
        Node::addChild(child, zOrder, tag);
        // The batch node is set after Node::addChild, once the sprite is already a child.
        static_cast<Sprite*>(child)->setBatchNode(this);
    }
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (acceptsChild(child)) {
        Node::addChild(child, zOrder, name);
        static_cast<Sprite*>(child)->setBatchNode(this);
    }
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    // Out-of-range indices are ignored without a message.
    if (index >= 0 && index < _children.size())
        removeChild(_children.at(index), doCleanup);
}

Sprite* SpriteBatchNode::createSpriteWithRect(const Rect& rect) {
    // The sprite uses this batch's texture and is marked with this batch node, but it is not added
    // as a child; the caller must add it.
    Sprite* sprite = Sprite::createWithTexture(_texture, rect);
    if (sprite)
        sprite->setBatchNode(this);
    return sprite;
}

std::string SpriteBatchNode::getDescription() const {
    return "<SpriteBatchNode | tag = " + std::to_string(_tag) + ">";
}

} // namespace cocos2d
