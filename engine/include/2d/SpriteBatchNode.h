#pragma once
// A parent for sprites of one texture. The renderer batches consecutive sprites of one texture
// by itself, so this node only groups them (shown, hidden and moved together).

#include <string>

#include "2d/Node.h"
#include "renderer/Protocols.h"

namespace cocos2d {

class Sprite;
class Texture2D;

class SpriteBatchNode : public Node, public TextureProtocol {
public:
    static const int DEFAULT_CAPACITY = 29;

    static SpriteBatchNode* createWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);
    /** Null when the image cannot be read. */
    static SpriteBatchNode* create(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);

    virtual Texture2D* getTexture() const override { return _texture; }
    virtual void setTexture(Texture2D* texture) override;
    virtual void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    using Node::addChild;
    virtual void addChild(Node* child, int zOrder, int tag) override;
    virtual void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeChildAtIndex(ssize_t index, bool doCleanup);
    /** Makes a sprite of this batch's texture from a rect. */
    Sprite* createSpriteWithRect(const Rect& rect);

    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : SpriteBatchNode();
    virtual ~SpriteBatchNode();
    bool initWithTexture(Texture2D* tex, ssize_t capacity = DEFAULT_CAPACITY);
    bool initWithFile(const std::string& fileImage, ssize_t capacity = DEFAULT_CAPACITY);
    bool init() override;

protected:
    bool acceptsChild(Node* child) const;

    Texture2D* _texture;
    BlendFunc _blendFunc;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(SpriteBatchNode);
};

} // namespace cocos2d
