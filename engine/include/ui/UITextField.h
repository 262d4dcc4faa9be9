#pragma once
// A text input widget: a tap inside its touch area attaches it to the input method (the window
// starts text input), a touch anywhere else detaches it. Optional maximum length and password
// display. Events: ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD, reported at once.

#include <functional>
#include <string>

#include "2d/TextFieldTTF.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class TextField;

/** The text field inside a ui::TextField: keeps the widget's rules (maximum length) and events. */
class UICCTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    static UICCTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    UICCTextField();

    void setMaxLengthEnabled(bool enable) { _maxLengthEnabled = enable; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setOwner(TextField* owner) { _owner = owner; }

    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) override;
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) override;
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen) override;
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) override;
    virtual void insertText(const char* text, size_t len) override;
    virtual void deleteBackward() override;

protected:
    bool _maxLengthEnabled;
    int _maxLength;
    TextField* _owner;
};

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    typedef std::function<void(Ref*, EventType)> ccTextFieldCallback;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);

    void setTouchSize(const Size& size) { _touchWidth = size.width, _touchHeight = size.height; }
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    /** With a touch area, taps are tested against it (centred on the field) instead of the size. */
    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const override;
    using Widget::hitTest;

    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const;
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const;
    void setTextColor(const Color4B& textColor);
    const Color4B& getTextColor() const;
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    /** Detaches from the input method (a touch outside does this). */
    virtual void didNotSelectSelf();
    void setString(const std::string& text);
    const std::string& getString() const;
    CC_DEPRECATED_ATTRIBUTE void setText(const std::string& text) { setString(text); }
    CC_DEPRECATED_ATTRIBUTE const std::string& getStringValue() const { return getString(); }
    int getStringLength() const;
    void setMaxLengthEnabled(bool enable);
    bool isMaxLengthEnabled() const;
    void setMaxLength(int length);
    int getMaxLength() const;
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const;
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const;
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    bool attachWithIME();
    bool getAttachWithIME() const;
    void addEventListener(const ccTextFieldCallback& callback) { _eventCallback = callback; }
    TextFieldTTF* getTextFieldRenderer() const { return _textFieldRenderer; }

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    /** Called by the inner field. */
    void reportEvent(EventType event);

    CC_CONSTRUCTOR_ACCESS : TextField();
    virtual ~TextField();
    virtual bool init() override;

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    void textfieldRendererScaleChangedWithSize();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    UICCTextField* _textFieldRenderer;
    float _touchWidth;
    float _touchHeight;
    bool _useTouchArea;
    std::string _fontName;
    int _fontSize;
    std::string _passwordStyleText;
    ccTextFieldCallback _eventCallback;
};

} // namespace ui
} // namespace cocos2d
