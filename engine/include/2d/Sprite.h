#pragma once
// A textured quad: an image file, a region of a texture or a sprite frame. Its content size is
// the frame's untrimmed (original) size; a trimmed frame's quad is placed inside it by the
// frame's offset. Anchored at its centre. Flips swap texture coordinates only (the content
// rectangle, and so touch areas, stay). A sprite without a texture has size 0 and draws nothing.

#include <string>

#include "2d/Node.h"
#include "renderer/Protocols.h"
#include "renderer/QuadCommand.h"

namespace cocos2d {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node, public TextureProtocol {
public:
    static const int INDEX_NOT_INITIALIZED = -1;

    /** A sprite without a texture. */
    static Sprite* create();
    /** The whole image of the file; null when it cannot be read. */
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /** Null when spriteFrame is null. */
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    /** The frame of the SpriteFrameCache; null when there is no such frame. */
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    // Texture and region ------------------------------------------------------------------
    /** The whole image of the file becomes the sprite's texture and region. */
    virtual void setTexture(const std::string& filename);
    /** Changes the texture; the region stays (its texture coordinates follow the new size). */
    virtual void setTexture(Texture2D* texture) override;
    virtual Texture2D* getTexture() const override { return _texture; }
    /** The region in the texture; the content size becomes its size. Keeps the rotated flag. */
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    CC_DEPRECATED_ATTRIBUTE virtual void setDisplayFrame(SpriteFrame* newFrame) { setSpriteFrame(newFrame); }
    /** A frame describing what is shown now (texture, region, rotation, offset, untrimmed size). */
    virtual SpriteFrame* getSpriteFrame() const;
    CC_DEPRECATED_ATTRIBUTE virtual SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    /** Shows frame index of the AnimationCache's animation. */
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex);

    // Batch node (kept for the API; the renderer batches on its own) ---------------------
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(SpriteBatchNode* spriteBatchNode) { _batchNode = spriteBatchNode; }
    virtual bool isDirty() const { return _dirty; }
    virtual void setDirty(bool dirty) { _dirty = dirty; }
    ssize_t getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(ssize_t atlasIndex) { _atlasIndex = atlasIndex; }

    /** The quad as drawn, in the sprite's own space. */
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    // Flips ----------------------------------------------------------------------------------
    bool isFlippedX() const { return _flippedX; }
    void setFlippedX(bool flippedX);
    bool isFlippedY() const { return _flippedY; }
    void setFlippedY(bool flippedY);
    CC_DEPRECATED_ATTRIBUTE void setFlipX(bool flippedX) { setFlippedX(flippedX); }
    CC_DEPRECATED_ATTRIBUTE void setFlipY(bool flippedY) { setFlippedY(flippedY); }
    CC_DEPRECATED_ATTRIBUTE bool isFlipX() { return isFlippedX(); }
    CC_DEPRECATED_ATTRIBUTE bool isFlipY() { return isFlippedY(); }

    // Blending and colour --------------------------------------------------------------------
    virtual void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    virtual void setOpacityModifyRGB(bool modify) override;
    virtual bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // Node --------------------------------------------------------------------------------------
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual void setAnchorPoint(const Vec2& anchor) override;
    virtual void ignoreAnchorPointForPosition(bool value) override;
    virtual void setVisible(bool bVisible) override;
    virtual std::string getDescription() const override;
    virtual void updateTransform() override;

    CC_CONSTRUCTOR_ACCESS : Sprite();
    virtual ~Sprite();

    virtual bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

protected:
    virtual void updateColor() override;
    virtual void setTextureCoords(const Rect& rect);
    virtual void updateBlendFunc();
    void setDefaultProgramState();
    /** Places the quad's corners from the vertex rectangle, the offset and the flips. */
    void updatePositions();

    Texture2D* _texture;
    SpriteFrame* _spriteFrame; // the frame given last (retained), for getSpriteFrame
    SpriteBatchNode* _batchNode;
    ssize_t _atlasIndex;
    bool _dirty;

    BlendFunc _blendFunc;
    QuadCommand _quadCommand;
    V3F_C4B_T2F_Quad _quad;

    Rect _rect;
    bool _rectRotated;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    bool _flippedX;
    bool _flippedY;
    bool _opacityModifyRGB;
    bool _insideBounds;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Sprite);
};

} // namespace cocos2d
