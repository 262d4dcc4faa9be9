#pragma once
// A nine-slice sprite: the frame is cut by its cap insets into corners that keep their size,
// edges that stretch one way and a centre that stretches both ways, to fill the content size.
// Cap insets are (left, top, centre width, centre height) in the frame's image (y from the top);
// Rect::ZERO cuts the frame into thirds. Sizes smaller than the two caps shrink the caps
// proportionally; a width or height of 0 draws nothing and never divides by zero.

#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/Protocols.h"
#include "renderer/QuadCommand.h"

namespace cocos2d {

class Sprite;
class SpriteFrame;
class Texture2D;

namespace ui {

class Scale9Sprite : public Node, public BlendProtocol {
public:
    enum class State { NORMAL, GRAY };
    enum class RenderingType { SIMPLE, SLICE };

    static Scale9Sprite* create();
    /** Null when the file cannot be read. */
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect);
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    /** Null when the frame is not in the SpriteFrameCache. */
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);

    virtual bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    /** Shows the sprite's texture region (rect in the texture, rotated as stored). */
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);

    /** A new nine-slice sprite of the same frame with other insets. */
    Scale9Sprite* resizableSpriteWithCapInsets(const Rect& capInsets) const;

    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets = Rect::ZERO);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    /** A sprite showing the whole frame (not a child; for reading its texture or frame). */
    Sprite* getSprite();

    virtual void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    /** The frame's untrimmed size: the content size until one is set. */
    Size getOriginalSize() const { return _originalSize; }

    void setCapInsets(const Rect& insets);
    Rect getCapInsets() const { return _capInsets; }
    void setInsetLeft(float leftInset);
    float getInsetLeft() const { return _capInsets.origin.x; }
    void setInsetTop(float topInset);
    float getInsetTop() const { return _capInsets.origin.y; }
    void setInsetRight(float rightInset);
    float getInsetRight() const;
    void setInsetBottom(float bottomInset);
    float getInsetBottom() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setRenderingType(RenderingType type) { setScale9Enabled(type == RenderingType::SLICE); }
    RenderingType getRenderingType() const { return _scale9Enabled ? RenderingType::SLICE : RenderingType::SIMPLE; }
    /** GRAY draws the picture in grey (the engine's grey-scale program); NORMAL goes back to the default program. */
    void setState(State state);
    State getState() const { return _state; }
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    virtual void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual std::string getDescription() const override;

    /** The quads as drawn (in the node's space), for tests. */
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    CC_CONSTRUCTOR_ACCESS : Scale9Sprite();
    virtual ~Scale9Sprite();

protected:
    virtual void updateColor() override;
    void updateQuads();
    Tex2F texCoordOf(float u, float v) const;

    SpriteFrame* _spriteFrame;
    Sprite* _sprite;
    Rect _capInsets;
    Size _originalSize;
    bool _scale9Enabled;
    bool _flippedX;
    bool _flippedY;
    State _state;
    BlendFunc _blendFunc;
    bool _opacityModifyRGB;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Scale9Sprite);
};

} // namespace ui
} // namespace cocos2d
