#pragma once
// A text widget (the "Label" of layout files): a system font (or a TTF file named by the font
// name), one line or wrapped in a text area, optionally growing while touched.

#include <string>

#include "base/ccTypes.h"
#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    CC_DEPRECATED_ATTRIBUTE void setText(const std::string& text) { setString(text); }
    CC_DEPRECATED_ATTRIBUTE const std::string& getStringValue() const { return getString(); }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    /** A name ending in ".ttf" that exists is a font file; anything else a system font name. */
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }
    /** While touched the text grows by half its size. */
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    Size getAutoRenderSize();
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    Label* getLabelRenderer() const { return _labelRenderer; }

    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : Text();
    virtual ~Text();
    virtual bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);

protected:
    virtual void initRenderer() override;
    virtual void onPressStateChangedToNormal() override;
    virtual void onPressStateChangedToPressed() override;
    virtual void onSizeChanged() override;
    virtual void adaptRenderers() override;
    void labelScaleChangedWithSize();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    bool _touchScaleChangeEnabled;
    float _normalScaleValueX;
    float _normalScaleValueY;
    std::string _fontName;
    float _fontSize;
    float _onSelectedScaleOffset;
    Label* _labelRenderer;
    Type _type;
};

} // namespace ui
} // namespace cocos2d
