#pragma once
// A one-line text input: a label that shows its placeholder (in the placeholder colour) while
// empty and takes typed text from the IMEDispatcher while attached. Attaching also asks the window
// for text input (GLView::setIMEKeyboardState). A "\n" typed detaches it. A delegate may refuse
// attaching, detaching, inserting and deleting.

#include <string>

#include "2d/Label.h"
#include "base/IMEDelegate.h"

namespace cocos2d {

class TextFieldTTF;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() {}
    /** true refuses to attach. */
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    /** true refuses to detach. */
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    /** true refuses the text. */
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen) {
        (void)sender;
        (void)text;
        (void)nLen;
        return false;
    }
    /** true refuses the deletion. */
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) {
        (void)sender;
        (void)delText;
        (void)nLen;
        return false;
    }
    virtual bool onVisit(TextFieldTTF* sender, Renderer* renderer, const Mat4& transform, uint32_t flags) {
        (void)sender;
        (void)renderer;
        (void)transform;
        (void)flags;
        return false;
    }
};

class TextFieldTTF : public Label, public IMEDelegate {
public:
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);

    TextFieldTTF();
    virtual ~TextFieldTTF();

    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    virtual bool attachWithIME() override;
    virtual bool detachWithIME() override;
    /** Whether this field receives the typed text now. */
    bool isAttachedWithIME() const { return _attached; }

    TextFieldDelegate* getDelegate() const { return _delegate; }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }

    /** Characters (not bytes) of the text. */
    int getCharCount() const { return _charCount; }
    virtual void setColorSpaceHolder(const Color3B& color);
    virtual void setColorSpaceHolder(const Color4B& color);
    virtual const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    virtual void setTextColor(const Color4B& textColor) override;

    /** The typed text (never the placeholder). */
    virtual void setString(const std::string& text) override;
    virtual const std::string& getString() const override { return _inputText; }
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return _placeHolder; }
    /** Shows each character as the password style text. */
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() const { return _secureTextEntry; }
    void setPasswordTextStyle(const std::string& text);
    const std::string& getPasswordTextStyle() const { return _passwordStyleText; }

    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    virtual bool canAttachWithIME() override;
    virtual bool canDetachWithIME() override;
    virtual void didAttachWithIME() override;
    virtual void didDetachWithIME() override;
    virtual void insertText(const char* text, size_t len) override;
    virtual void deleteBackward() override;
    virtual const std::string& getContentText() override { return _inputText; }
    void showText();

    TextFieldDelegate* _delegate;
    int _charCount;
    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder;
    Color4B _colorText;
    bool _secureTextEntry;
    std::string _passwordStyleText;
    bool _attached;
};

} // namespace cocos2d
