/*
 * Declares a button widget that keeps one sprite per press state (normal, clicked, disabled) plus
 * an optional title label, and reacts to press-state changes through the Widget hooks it
 * overrides. Each of the three pictures has its own file name, resource type, texture size, cap
 * insets and loaded flag. The pressed and disabled flags, readable through isPressedTextureLoaded
 * and isDisabledTextureLoaded, record whether those states have pictures of their own. The title's
 * font name and size are stored in fields beside the label, and cloning is split between
 * createCloneInstance and copySpecialProperties.
 */
#pragma once
// A button: normal, pressed and disabled pictures (files or sprite frames) and an optional title.
// While pressed it shows the pressed picture (scaled up by the zoom scale when the press action is
// on), or, without one, the normal picture scaled up by the zoom scale; disabled it shows the
// disabled picture when it has one. Touch is enabled from the start.

#include <string>

#include "base/ccTypes.h"
#include "ui/UIWidget.h"

namespace cocos2d {

class Label;
class Sprite;

namespace ui {

class Button : public Widget {
public:
    static Button* create();
    // Only the normal image must be named; the selected and disabled names default to empty, and
    // the single texType applies to every file passed.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    // One texType covers all three files; the disabled name may be left out, but the selected name
    // must be given.
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    // A chained assignment gives all three per-state inset fields the same rectangle, while each
    // setter below changes just one state; only the normal insets can be read back.
    void setCapInsets(const Rect& capInsets) { _capInsetsNormal = _capInsetsPressed = _capInsetsDisabled = capInsets; }
    void setCapInsetsNormalRenderer(const Rect& capInsets) { _capInsetsNormal = capInsets; }
    void setCapInsetsPressedRenderer(const Rect& capInsets) { _capInsetsPressed = capInsets; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets) { _capInsetsDisabled = capInsets; }
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    /** Stretches the pictures to the custom size. */
    virtual void setScale9Enabled(bool enable);
    bool isScale9Enabled() const { return _scale9Enabled; }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    /** How much the pressed button grows (0.1 by default). */
    void setZoomScale(float scale) { _zoomScale = scale; }
    // setZoomScale stores its argument with no range check, so zero or negative values are kept as
    // given.
    float getZoomScale() const { return _zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    // Reads the stored _fontSize rather than asking the label, just as getTitleFontName returns
    // the stored _fontName.
    float getTitleFontSize() const { return _fontSize; }
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return _fontName; }
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setTitleLabel(Label* label);
    // getTitleLabel and getTitleRenderer return the same _titleRenderer pointer.
    Label* getTitleLabel() const { return _titleRenderer; }
    Label* getTitleRenderer() const { return _titleRenderer; }

    // These return the per-state sprites typed as Node, although the fields behind them are Sprite
    // pointers.
    Node* getRendererNormal() const;
    Node* getRendererClicked() const;
    Node* getRendererDisabled() const;
    bool isPressedTextureLoaded() const { return _pressedTextureLoaded; }
    bool isDisabledTextureLoaded() const { return _disabledTextureLoaded; }

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    // Construction is meant to go through the create functions; the two init overloads take the
    // same parameters as the two create overloads.
    CC_CONSTRUCTOR_ACCESS : Button();
    virtual ~Button();
    virtual bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage = "",
                      const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

protected:
    virtual void initRenderer() override;
    virtual void onPressStateChangedToNormal() override;
    virtual void onPressStateChangedToPressed() override;
    virtual void onPressStateChangedToDisabled() override;
    virtual void onSizeChanged() override;
    virtual void adaptRenderers() override;
    void updateRenderers();
    void createTitleRenderer();
    void showOnly(Node* renderer);
    // Cloning is split into making an empty Button and then copying this button's own settings
    // from the model widget.
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    // One sprite per press state; the title label is held separately in _titleRenderer.
    Sprite* _buttonNormalRenderer;
    Sprite* _buttonClickedRenderer;
    Sprite* _buttonDisabledRenderer;
    Label* _titleRenderer;
    float _zoomScale;
    bool _prevIgnoreSize;
    bool _scale9Enabled;
    bool _pressedActionEnabled;
    // Cap insets per state, set together by setCapInsets or one at a time.
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
    // Texture size of each state's picture, kept per state.
    Size _normalTextureSize;
    Size _pressedTextureSize;
    Size _disabledTextureSize;
    // Whether each state's picture is loaded; the pressed and disabled flags have public getters.
    bool _normalTextureLoaded;
    bool _pressedTextureLoaded;
    bool _disabledTextureLoaded;
    // File name and resource type of each state's picture are stored as parallel fields, one pair
    // per state.
    std::string _normalFileName;
    std::string _clickedFileName;
    std::string _disabledFileName;
    TextureResType _normalTexType;
    TextureResType _pressedTexType;
    TextureResType _disabledTexType;
    std::string _fontName;
    float _fontSize;
};

} // namespace ui
} // namespace cocos2d
