/*
 * A single-line text field widget: a nine-slice background with a label on top that shows the
 * typed text or, while the text is empty, the placeholder in its own font, size and colour. A
 * touch on the box attaches it to the IME and turns on window text input, and a touch elsewhere
 * detaches it. Typed input arrives through insertText and deleteBackward, which edit _text by
 * whole UTF-8 characters and rebuild the label through refreshLabel. Delegate callbacks report the
 * start of editing, each text change and the end, and a newline in the input ends editing as a
 * return.
 */
#include "ui/UIEditBox.h"

#include <algorithm>
#include <new>

#include "2d/Label.h"
#include "2d/TextInputSupport.h"
#include "base/Director.h"
#include "platform/GLView.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace ui {

namespace {

// Inset of the label from the left and right edges, in points; setContentSize narrows the label by
// twice this.
const float kTextPadding = 5.0f;

// Builds the background from a file or sprite-frame name; an empty name, or one that fails to
// load, gives a blank Scale9Sprite so initialisation still gets a non-null sprite.
Scale9Sprite* backgroundOf(const std::string& image, Widget::TextureResType type) {
    if (image.empty())
        return Scale9Sprite::create();
    Scale9Sprite* sprite = type == Widget::TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(image)
                                                                 : Scale9Sprite::create(image);
    return sprite ? sprite : Scale9Sprite::create();
}

} // namespace

// Two-step creation: the box is autoreleased only after init succeeds, and it is deleted with
// nullptr returned when allocation or init fails, for example for a null normalSprite.
EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite*, Scale9Sprite*) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackgroundSprite(size, normalSprite)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    return create(size, backgroundOf(normalImage, texType));
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, const std::string&, const std::string&,
                         TextureResType texType) {
    return create(size, backgroundOf(normalImage, texType));
}

// Starts with Arial 20 for both text and placeholder, white text, gray placeholder, no length
// limit (-1) and not editing.
EditBox::EditBox()
    : _background(nullptr), _label(nullptr), _delegate(nullptr), _fontName("Arial"), _fontSize(20),
      _placeholderFontName("Arial"), _placeholderFontSize(20), _fontColor(Color4B::WHITE),
      _placeholderColor(Color4B::GRAY), _inputMode(InputMode::SINGLE_LINE), _inputFlag(InputFlag::SENSITIVE),
      _returnType(KeyboardReturnType::DEFAULT), _maxLength(-1), _editing(false), _returning(false) {}

// A box destroyed while it still holds the IME turns window text input off, so the platform
// keyboard does not stay on.
EditBox::~EditBox() {
    if (_editing)
        textinput::setWindowTextInput(false);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite) {
    if (!normalSprite || !Widget::init())
        return false;
    _background = normalSprite;
    _background->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Background sits behind the label (z -1 against 1); both are protected children, kept apart
    // from the children added by users.
    addProtectedChild(_background, -1, -1);
    _label = Label::createWithSystemFont("", _fontName, static_cast<float>(_fontSize));
    _label->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The text line sits in the middle of the box's height, as in a native text field.
    _label->setVerticalAlignment(TextVAlignment::CENTER);
    addProtectedChild(_label, 1, -1);
    // The size is fixed by the caller rather than taken from the label's text.
    ignoreContentAdaptWithSize(false);
    // Must follow both addProtectedChild calls, because setContentSize sizes and places
    // _background and _label only once they are set.
    setContentSize(size);
    setTouchEnabled(true);
    // Applies the placeholder styling, since the text is still empty.
    refreshLabel();
    return true;
}

std::string EditBox::getDescription() const {
    return "<EditBox | Tag = " + std::to_string(_tag) + ">";
}

Node* EditBox::getVirtualRenderer() {
    return _background;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (_background) {
        _background->setContentSize(size);
        _background->setPosition(size.width / 2, size.height / 2);
    }
    if (_label) {
        // The label spans the width between the paddings and the full height; a box 8 wide gives 8
        // - 10 = -2, which is clamped to 0.
        _label->setDimensions(std::max(0.0f, size.width - 2 * kTextPadding), size.height);
        _label->setPosition(kTextPadding, size.height / 2);
    }
}

// Text --------------------------------------------------------------------------------------------

void EditBox::setText(const char* text) {
    // A null text is taken as empty.
    _text = text ? text : "";
    // With a limit above 0, text longer than _maxLength characters is cut at a character boundary.
    if (_maxLength > 0 && textinput::countCharacters(_text) > _maxLength) {
        int kept = 0;
        size_t end = 0;
        for (; end < _text.size(); ++end) {
            // Only lead bytes are counted, so a multi-byte character counts once. With _maxLength
            // 2 and the bytes a, C3, A9, b, kept reaches 2 at byte 1, byte 2 is a continuation and
            // is skipped, and byte 3 breaks the loop, so erase(3) leaves "a" plus the two-byte
            // character.
            if ((static_cast<unsigned char>(_text[end]) & 0xC0) != 0x80) {
                if (kept == _maxLength)
                    break;
                ++kept;
            }
        }
        _text.erase(end);
    }
    refreshLabel();
}

void EditBox::refreshLabel() {
    if (!_label)
        return;
    // Empty text shows the placeholder string in the placeholder font, size and colour.
    if (_text.empty()) {
        _label->setSystemFontName(_placeholderFontName);
        _label->setSystemFontSize(static_cast<float>(_placeholderFontSize));
        _label->setTextColor(_placeholderColor);
        _label->setString(_placeHolder);
        return;
    }
    _label->setSystemFontName(_fontName);
    _label->setSystemFontSize(static_cast<float>(_fontSize));
    _label->setTextColor(_fontColor);
    // Password mode shows one '*' for each character counted by textinput::countCharacters, never
    // the text itself.
    if (_inputFlag == InputFlag::PASSWORD)
        _label->setString(std::string(static_cast<size_t>(textinput::countCharacters(_text)), '*'));
    else
        _label->setString(_text);
}

void EditBox::setFont(const char* fontName, int fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const char* fontName) {
    // A null name keeps the current font but still refreshes the label.
    if (fontName)
        _fontName = fontName;
    refreshLabel();
}

void EditBox::setFontSize(int fontSize) {
    _fontSize = fontSize;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    setFontColor(Color4B(color.r, color.g, color.b, 255));
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    refreshLabel();
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void EditBox::setPlaceholderFontName(const char* fontName) {
    if (fontName)
        _placeholderFontName = fontName;
    refreshLabel();
}

void EditBox::setPlaceholderFontSize(int fontSize) {
    _placeholderFontSize = fontSize;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    setPlaceholderFontColor(Color4B(color.r, color.g, color.b, 255));
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabel();
}

void EditBox::setPlaceHolder(const char* text) {
    _placeHolder = text ? text : "";
    refreshLabel();
}

void EditBox::setInputFlag(InputFlag inputFlag) {
    _inputFlag = inputFlag;
    refreshLabel();
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    if (_label)
        _label->setHorizontalAlignment(alignment);
}

// Input -------------------------------------------------------------------------------------------

bool EditBox::onTouchBegan(Touch* touch, Event* unusedEvent) {
    // Holds a reference across the base call and the keyboard changes, so the box is not freed
    // mid-method if a callback removes it.
    retain();
    bool claimed = Widget::onTouchBegan(touch, unusedEvent);
    // After the base call, _hitted tells whether the touch landed on the box. A hit opens the
    // keyboard only if isAncestorsVisible(this) holds, and a miss closes it.
    if (_hitted && isAncestorsVisible(this))
        openKeyboard();
    else if (!_hitted)
        closeKeyboard();
    release();
    return claimed;
}

void EditBox::openKeyboard() {
    // Already editing: nothing to do, so repeated touches do not attach twice.
    if (_editing)
        return;
    // Window text input is turned on only once the IME accepts the box.
    if (attachWithIME())
        textinput::setWindowTextInput(true);
}

void EditBox::closeKeyboard() {
    // Only a box that is editing, and that the IME lets go of, turns window text input off.
    if (_editing && detachWithIME())
        textinput::setWindowTextInput(false);
}

void EditBox::didAttachWithIME() {
    _editing = true;
    retain();
    if (_delegate)
        _delegate->editBoxEditingDidBegin(this);
    release();
}

void EditBox::didDetachWithIME() {
    _editing = false;
    // _returning is true only while insertText detaches for a newline, which is how a return key
    // is told apart from other detaches.
    endEditing(_returning);
}

// Each end fires editBoxEditingDidEnd, then the action variant with RETURN or UNKNOWN, then
// editBoxReturn for returns only, in that order.
void EditBox::endEditing(bool byReturn) {
    retain();
    if (_delegate) {
        _delegate->editBoxEditingDidEnd(this);
        _delegate->editBoxEditingDidEndWithAction(this, byReturn ? EditBoxDelegate::EditBoxEndAction::RETURN
                                                                 : EditBoxDelegate::EditBoxEndAction::UNKNOWN);
        if (byReturn)
            _delegate->editBoxReturn(this);
    }
    release();
}

void EditBox::insertText(const char* text, size_t len) {
    // Copies exactly len bytes, so text need not be null-terminated.
    std::string insert(text, len);
    const size_t newline = insert.find('\n');
    // Everything from the first newline on is dropped, and the newline itself ends editing below;
    // "ab\ncd" appends "ab" and then ends as a return.
    if (newline != std::string::npos)
        insert.erase(newline);
    retain();
    if (!insert.empty()) {
        // Routed through setText so the length limit applies; the delegate receives the text after
        // any cut.
        std::string next = _text + insert;
        setText(next.c_str());
        if (_delegate)
            _delegate->editBoxTextChanged(this, _text);
    }
    if (newline != std::string::npos) {
        // didDetachWithIME reads this flag during the detach and reports the end as RETURN; it is
        // cleared afterwards so later detaches report UNKNOWN.
        _returning = true;
        if (detachWithIME())
            textinput::setWindowTextInput(false);
        _returning = false;
    }
    release();
}

void EditBox::deleteBackward() {
    // Nothing to delete, so there is no delegate call either.
    if (_text.empty())
        return;
    size_t start = _text.size() - 1;
    // Steps back over continuation bytes to the lead byte of the last character. For the bytes a,
    // C3, A9, start goes from 2 to 1, and erase(1) leaves "a".
    while (start > 0 && (static_cast<unsigned char>(_text[start]) & 0xC0) == 0x80)
        --start;
    _text.erase(start);
    refreshLabel();
    retain();
    if (_delegate)
        _delegate->editBoxTextChanged(this, _text);
    release();
}

} // namespace ui
} // namespace cocos2d
