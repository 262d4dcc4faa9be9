#pragma once
// A picture widget: an image file or a sprite frame, at its own size (the default) or stretched
// to a custom size. Its children are ordinary child widgets.

#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setTextureRect(const Rect& rect);
    /** Stretches the picture to the custom size. */
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    const std::string& getTextureFile() const { return _textureFile; }
    TextureResType getTextureResType() const { return _imageTexType; }

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override { return _imageTextureSize; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : ImageView();
    virtual ~ImageView();
    virtual bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    virtual void adaptRenderers() override;
    void imageTextureScaleChangedWithSize();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    Sprite* _imageRenderer;
    std::string _textureFile;
    TextureResType _imageTexType;
    Size _imageTextureSize;
    bool _scale9Enabled;
    bool _prevIgnoreSize;
    Rect _capInsets;
};

} // namespace ui
} // namespace cocos2d
