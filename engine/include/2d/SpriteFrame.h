#pragma once
// A region of a texture as a sprite shows it: the rectangle in the texture (stored turned a
// quarter clockwise when rotated), the offset of the trimmed region's centre from the centre of
// the untrimmed image, and the untrimmed (original) size, which is the sprite's content size.

#include <cmath>
#include <string>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class Texture2D;

class SpriteFrame : public Ref, public Clonable {
public:
    /** The texture is loaded from filename on first use (through the Director's TextureCache). */
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* pobTexture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* pobTexture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    /** The region in the texture as unrotated width and height. */
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSizeInPixels = sizeInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& sizeInPixels) { _originalSize = sizeInPixels; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offsets);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint) { _anchorPoint = anchorPoint; }
    bool hasAnchorPoint() const { return !std::isnan(_anchorPoint.x); }

    /** The texture (loaded now when the frame was made from a file name); may be null. */
    Texture2D* getTexture();
    void setTexture(Texture2D* pobTexture);
    /** The file the texture comes from, when the frame was made from a file name. */
    const std::string& getTextureFilename() const { return _textureFilename; }

    virtual SpriteFrame* clone() const override;

    CC_CONSTRUCTOR_ACCESS : SpriteFrame();
    virtual ~SpriteFrame();
    bool initWithTexture(Texture2D* pobTexture, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* pobTexture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

protected:
    void setGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Vec2 _offset;
    Vec2 _anchorPoint;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture;
    std::string _textureFilename;
};

} // namespace cocos2d
