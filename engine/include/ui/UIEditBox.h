/*
 * Declares a text entry widget together with the delegate interface it reports to. EditBox is both
 * a Widget and an IMEDelegate: it always agrees to attach to and detach from the input method,
 * receives typed text through insertText and deleteBackward, and hands its own _text to the input
 * system through getContentText. The text, placeholder, their font names, sizes and colours live
 * in separate fields, and a single Label (_label) shows either the text or the placeholder.
 * _editing and _returning track the editing session, and endEditing takes whether the return key
 * ended it.
 */
#pragma once
// A text entry box: a nine-slice background of the given size with the text (or its placeholder)
// inside. A tap inside opens the input (the window starts text input; tests type through the
// IMEDispatcher), a tap elsewhere or the return key closes it. The delegate hears the editing
// begin, every change, the end and the return key.

#include <string>

#include "base/IMEDelegate.h"
#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

class EditBox;
class Scale9Sprite;

// Only editBoxReturn is pure virtual, so every delegate must override it; all the other callbacks
// default to doing nothing.
class EditBoxDelegate {
public:
    // Passed to editBoxEditingDidEndWithAction to say how editing finished.
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };
    virtual ~EditBoxDelegate() {}
    // The void casts silence unused-parameter warnings in these empty defaults.
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* editBox) = 0;
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EditBoxEndAction action) {
        (void)editBox;
        (void)action;
    }
};

// Inherits from both Widget and IMEDelegate, so one object is both a node in the tree and an
// input-method client.
class EditBox : public Widget, public IMEDelegate {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };

    /** Null when normalSprite is null. */
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    // This overload lets a resource type be passed without empty pressed and disabled names; the
    // overload below would not accept an enum as its third argument.
    static EditBox* create(const Size& size, const std::string& normalImage, TextureResType texType);
    static EditBox* create(const Size& size, const std::string& normalImage, const std::string& pressedImage = "",
                           const std::string& disabledImage = "", TextureResType texType = TextureResType::LOCAL);

    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    // getText returns _text.c_str(), so the pointer it gives stays valid only until _text next
    // changes.
    void setText(const char* text);
    const char* getText() const { return _text.c_str(); }
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return _placeHolder.c_str(); }
    // Only stores the mode; no other part of this header reads _inputMode.
    void setInputMode(InputMode inputMode) { _inputMode = inputMode; }
    InputMode getInputMode() const { return _inputMode; }
    /** Characters at most (0 or less: no limit). */
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    // Returns the stored int unchanged, including zero or negative values.
    int getMaxLength() const { return _maxLength; }
    void setInputFlag(InputFlag inputFlag);
    InputFlag getInputFlag() const { return _inputFlag; }
    // Only stores the return-key type.
    void setReturnType(KeyboardReturnType returnType) { _returnType = returnType; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setTextHorizontalAlignment(TextHAlignment alignment);

    /** Opens the input as a tap does. */
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    virtual void setContentSize(const Size& size) override;
    virtual Node* getVirtualRenderer() override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : EditBox();
    virtual ~EditBox();
    // Takes only the normal sprite, so the pressed and disabled sprites accepted by create are not
    // part of this step.
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite);

protected:
    // Both always return true, so the box never refuses to attach to or detach from the input
    // method.
    virtual bool canAttachWithIME() override { return true; }
    virtual bool canDetachWithIME() override { return true; }
    virtual void didAttachWithIME() override;
    virtual void didDetachWithIME() override;
    virtual void insertText(const char* text, size_t len) override;
    virtual void deleteBackward() override;
    // Returns a reference to _text itself rather than a copy.
    virtual const std::string& getContentText() override { return _text; }
    void refreshLabel();
    void endEditing(bool byReturn);

    Scale9Sprite* _background;
    Label* _label;
    // setDelegate assigns the raw pointer without taking ownership, so the delegate must stay
    // alive while the box can call it, or be cleared first.
    EditBoxDelegate* _delegate;
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    // Font sizes are ints here, unlike the float size used by Button titles.
    int _fontSize;
    std::string _placeholderFontName;
    int _placeholderFontSize;
    Color4B _fontColor;
    Color4B _placeholderColor;
    InputMode _inputMode;
    InputFlag _inputFlag;
    KeyboardReturnType _returnType;
    int _maxLength;
    // _editing is true during an editing session and backs isEditing.
    bool _editing;
    bool _returning;
};

} // namespace ui
} // namespace cocos2d
