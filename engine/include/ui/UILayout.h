#pragma once
// A container widget (the "Panel" of layout files): a background colour or picture, optional
// clipping of its children to its rectangle, and absolute, vertical or horizontal placement of
// its child widgets. Anchored at its lower-left corner by default.

#include <string>

#include "2d/Sprite.h"
#include "renderer/CustomCommand.h"
#include "ui/UIWidget.h"

namespace cocos2d {

class LayerColor;
class Sprite;

namespace ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();

    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackGroundImageCapInsets(const Rect& capInsets) { _backGroundImageCapInsets = capInsets; }
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _cColor; }
    /** A gradient is drawn in its start colour. */
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundStartColor() const { return _gStartColor; }
    const Color3B& getBackGroundEndColor() const { return _gEndColor; }
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return _cOpacity; }
    /** The direction the gradient runs in, from the start colour to the end colour. */
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(GLubyte opacity);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    GLubyte getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    void removeBackGroundImage();
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    Node* getBackGroundImageRenderer() const { return _backGroundImage; }

    /** Children draw and take touches only inside the layout's rectangle. */
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    virtual void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    /** The clipping rectangle in world space (intersected with clipping layouts above). */
    const Rect& getClippingRect();

    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }

    using Widget::addChild;
    virtual void addChild(Node* child, int localZOrder, int tag) override;
    virtual void addChild(Node* child, int localZOrder, const std::string& name) override;
    virtual void removeChild(Node* child, bool cleanup = true) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;

    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    /** Places the child widgets now (otherwise before the next drawing or when asked). */
    virtual void forceDoLayout();
    void requestDoLayout() { _doLayoutDirty = true; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : Layout();
    virtual ~Layout();
    virtual bool init() override;

protected:
    virtual void onSizeChanged() override;
    virtual void doLayout();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    void supplyTheLayoutParameterLackToChild(Widget* child);
    void addBackGroundImage();
    void updateBackGroundImageSize();
    void onBeforeVisitScissor();
    void onAfterVisitScissor();

    bool _backGroundScale9Enabled;
    Sprite* _backGroundImage;
    std::string _backGroundImageFileName;
    Rect _backGroundImageCapInsets;
    BackGroundColorType _colorType;
    TextureResType _bgImageTexType;
    Size _backGroundImageTextureSize;
    Color3B _backGroundImageColor;
    GLubyte _backGroundImageOpacity;
    LayerColor* _colorRender;
    Color3B _cColor;
    Color3B _gStartColor;
    Color3B _gEndColor;
    Vec2 _alongVector;
    GLubyte _cOpacity;
    bool _clippingEnabled;
    Type _layoutType;
    ClippingType _clippingType;
    bool _doLayoutDirty;
    Rect _clippingRect;
    bool _scissorOldState;
    Rect _clippingOldRect;
    CustomCommand _beforeVisitCmdScissor;
    CustomCommand _afterVisitCmdScissor;
};

} // namespace ui
} // namespace cocos2d
