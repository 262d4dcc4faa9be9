/*
 * Declares a progress bar widget that draws one sprite and shows the share of it given by
 * _percent, starting from the side set by _direction. The texture's file, resource type, size,
 * sub-rectangle (_barRect) and whether that rectangle is rotated are kept in fields, and
 * updateProgressBar is the method that redraws the shown share.
 */
#pragma once
// A progress bar: the part of its picture given by the percent, from the left or from the right.

#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    // The second create also takes the resource type; both start at 0 percent by default, which
    // shows an empty bar.
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    /** 0..100 (clamped). */
    void setPercent(float percent);
    // Returns the stored, already clamped value; after setPercent(150) it returns 100.
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override { return _barRendererTextureSize; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : LoadingBar();
    virtual ~LoadingBar();

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    void updateProgressBar();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    Direction _direction;
    float _percent;
    Sprite* _barRenderer;
    std::string _textureFile;
    TextureResType _renderBarTexType;
    Size _barRendererTextureSize;
    bool _scale9Enabled;
    bool _prevIgnoreSize;
    Rect _capInsets;
    // Whether a texture has been loaded into the bar.
    bool _loaded;
    // The texture's sub-rectangle and whether it is rotated, kept alongside
    // _barRendererTextureSize.
    Rect _barRect;
    bool _barRectRotated;
};

} // namespace ui
} // namespace cocos2d
