/*
 * A Label that collects text typed through the IME. While the input is empty it shows the
 * placeholder in its own colour; otherwise it shows the input or, in secure mode, one mask string
 * per character. An optional delegate can veto attaching, detaching, insertions and deletions by
 * returning true, and it can take over drawing. Attaching and detaching also open and close the
 * window's text input, and _attached lets the destructor close it if the field is destroyed while
 * still attached.
 */
#include "2d/TextFieldTTF.h"

#include <new>

#include "2d/TextInputSupport.h"
#include "base/Director.h"
#include "base/IMEDispatcher.h"
#include "platform/GLView.h"

namespace cocos2d {

using textinput::setWindowTextInput;

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TextFieldTTF::TextFieldTTF()
    : _delegate(nullptr), _charCount(0), _colorSpaceHolder(127, 127, 127, 255), _colorText(Color4B::WHITE),
      _secureTextEntry(false), _passwordStyleText("\xe2\x80\xa2"), _attached(false) {}

TextFieldTTF::~TextFieldTTF() {
    if (_attached)
        setWindowTextInput(false);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
    if (!initWithPlaceHolder(placeholder, fontName, fontSize))
        return false;
    setDimensions(dimensions.width, dimensions.height);
    setAlignment(alignment, TextVAlignment::CENTER);
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Node::init())
        return false;
    _placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    // Shows the placeholder at once, since the input starts empty.
    showText();
    return true;
}

// Input -------------------------------------------------------------------------------------------

bool TextFieldTTF::attachWithIME() {
    // The window's text input is opened only when the base class reports a successful attach.
    bool attached = IMEDelegate::attachWithIME();
    if (attached)
        setWindowTextInput(true);
    return attached;
}

bool TextFieldTTF::detachWithIME() {
    bool detached = IMEDelegate::detachWithIME();
    if (detached)
        setWindowTextInput(false);
    return detached;
}

bool TextFieldTTF::canAttachWithIME() {
    // The delegate answers true to refuse, so its answer is inverted; with no delegate, attaching
    // is always allowed.
    return _delegate ? !_delegate->onTextFieldAttachWithIME(this) : true;
}

bool TextFieldTTF::canDetachWithIME() {
    return _delegate ? !_delegate->onTextFieldDetachWithIME(this) : true;
}

void TextFieldTTF::didAttachWithIME() {
    _attached = true;
}

void TextFieldTTF::didDetachWithIME() {
    _attached = false;
}

void TextFieldTTF::insertText(const char* text, size_t len) {
    std::string insert(text, len);
    // Only the text before the first newline is inserted, and the rest is dropped. For example,
    // "ab\ncd" appends "ab", discards "cd", then handles the return key.
    const size_t newline = insert.find('\n');
    if (newline != std::string::npos)
        insert.erase(newline);
    if (!insert.empty()) {
        // A refused insertion returns before the newline is handled, so the field stays attached.
        if (_delegate && _delegate->onTextFieldInsertText(this, insert.c_str(), insert.size()))
            return; // refused
        setString(_inputText + insert);
    }
    if (newline == std::string::npos)
        return;
    // The return key ends the input.
    if (_delegate && _delegate->onTextFieldInsertText(this, "\n", 1))
        return;
    // Unless the delegate refused the newline, the return key detaches the field.
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (_inputText.empty())
        return;
    // The last character, however many bytes it takes.
    size_t start = _inputText.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx). For "a" followed by the two bytes C3
    // A9, start moves from 2 to 1 and two bytes are removed.
    while (start > 0 && (static_cast<unsigned char>(_inputText[start]) & 0xC0) == 0x80)
        --start;
    const size_t deleteLen = _inputText.size() - start;
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, _inputText.c_str() + start, deleteLen))
        return; // refused
    setString(_inputText.substr(0, start));
}

// Display -----------------------------------------------------------------------------------------

void TextFieldTTF::setString(const std::string& text) {
    _inputText = text;
    // The character count is cached here because showText needs it for masking.
    _charCount = textinput::countCharacters(_inputText);
    showText();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    showText();
}

void TextFieldTTF::setSecureTextEntry(bool value) {
    // An unchanged value returns early rather than rebuilding the label.
    if (_secureTextEntry == value)
        return;
    _secureTextEntry = value;
    showText();
}

void TextFieldTTF::setPasswordTextStyle(const std::string& text) {
    // An empty style is ignored, since it would mask the text as an empty string.
    if (text.empty())
        return;
    _passwordStyleText = text;
    showText();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) {
    // The current placeholder alpha is kept; only the colour channels change.
    setColorSpaceHolder(Color4B(color.r, color.g, color.b, _colorSpaceHolder.a));
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    _colorSpaceHolder = color;
    showText();
}

void TextFieldTTF::setTextColor(const Color4B& textColor) {
    _colorText = textColor;
    showText();
}

void TextFieldTTF::showText() {
    if (_inputText.empty()) {
        // The Label:: calls go straight to the base label; this class's setString would store the
        // placeholder as input.
        Label::setTextColor(_colorSpaceHolder);
        Label::setString(_placeHolder);
        return;
    }
    Label::setTextColor(_colorText);
    if (!_secureTextEntry) {
        Label::setString(_inputText);
        return;
    }
    std::string masked;
    // For example, three characters give three copies of the style string, and a multi-byte
    // character still counts once.
    for (int i = 0; i < _charCount; ++i)
        masked += _passwordStyleText;
    Label::setString(masked);
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A delegate returning true draws the field itself, or hides it, in place of the label.
    if (_delegate && _delegate->onVisit(this, renderer, parentTransform, parentFlags))
        return;
    Label::visit(renderer, parentTransform, parentFlags);
}

} // namespace cocos2d
