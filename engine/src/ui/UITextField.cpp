/*
 * Editable text input in two parts. UICCTextField is a TextFieldTTF that acts as its own delegate
 * and enforces a character limit. TextField is the widget that owns it, passes configuration to it
 * and turns touches into IME attach and detach. The renderer keeps a raw _owner pointer back to
 * the widget, set in initRenderer and cleared in the widget's destructor. Through that pointer,
 * insertions and deletions that changed the text are reported. Widget-side events go through
 * reportEvent, which calls the typed callback and then the integer-coded one.
 */
#include "ui/UITextField.h"

#include <new>

#include "2d/TextInputSupport.h"

namespace cocos2d {
namespace ui {

// UICCTextField -----------------------------------------------------------------------------------

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* field = new (std::nothrow) UICCTextField();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        // The field is its own delegate, so TextFieldTTF consults the onTextField hooks below.
        field->setDelegate(field);
        return field;
    }
    delete field;
    return nullptr;
}

UICCTextField::UICCTextField() : _maxLengthEnabled(false), _maxLength(0), _owner(nullptr) {}

bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) {
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) {
    return false;
}

bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, size_t nLen) {
    // A lone newline always gets false. Otherwise true is returned only when the limit is on and
    // the character count has reached _maxLength.
    if (nLen == 1 && text[0] == '\n')
        return false;
    if (_maxLengthEnabled && getCharCount() >= _maxLength)
        return true;
    return false;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t) {
    return false;
}

void UICCTextField::insertText(const char* text, size_t len) {
    std::string insert(text, len);
    if (_maxLengthEnabled) {
        // Only as many characters as still fit; a return key still counts.
        const int room = _maxLength - getCharCount();
        std::string kept;
        int taken = 0;
        size_t i = 0;
        // Scans one UTF-8 character at a time, and bytes of the form 10xxxxxx extend the current
        // character. Example: limit 5 with 3 characters present gives room 2. Inserting "abc\n"
        // keeps "ab", drops "c", then appends the newline and stops.
        while (i < insert.size()) {
            size_t next = i + 1;
            while (next < insert.size() && (static_cast<unsigned char>(insert[next]) & 0xC0) == 0x80)
                ++next;
            if (insert[i] == '\n') {
                kept += '\n';
                break;
            }
            if (taken < room) {
                kept.append(insert, i, next - i);
                ++taken;
            }
            i = next;
        }
        insert.swap(kept);
        // If nothing fits and there is no newline, there is nothing to insert.
        if (insert.empty())
            return;
    }
    // Text and IME state are captured so events are raised only for real changes.
    const std::string before = getString();
    const bool wasAttached = isAttachedWithIME();
    TextFieldTTF::insertText(insert.c_str(), insert.size());
    TextField* owner = _owner;
    if (!owner)
        return;
    // The owner is retained because a callback may release it while the events are still being
    // sent.
    owner->retain();
    if (getString() != before)
        owner->reportEvent(TextField::EventType::INSERT_TEXT);
    // If the base insertion ended the IME attachment, the widget reports a detach.
    if (wasAttached && !isAttachedWithIME())
        owner->reportEvent(TextField::EventType::DETACH_WITH_IME);
    owner->release();
}

void UICCTextField::deleteBackward() {
    const std::string before = getString();
    TextFieldTTF::deleteBackward();
    // Reports only when a character was actually removed, so backspace on empty text raises
    // nothing.
    if (_owner && getString() != before)
        _owner->reportEvent(TextField::EventType::DELETE_BACKWARD);
}

// TextField -----------------------------------------------------------------------------------------

TextField* TextField::create() {
    auto* widget = new (std::nothrow) TextField();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* widget = create();
    if (widget) {
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setPlaceHolder(placeholder);
    }
    return widget;
}

// The password mask defaults to an asterisk; font and size defaults match those of Text.
TextField::TextField()
    : _textFieldRenderer(nullptr), _touchWidth(0), _touchHeight(0), _useTouchArea(false), _fontName("Thonburi"),
      _fontSize(10), _passwordStyleText("*") {}

TextField::~TextField() {
    // The renderer is reference-counted and can outlive this widget. Clearing its owner stops it
    // from reporting to a destroyed object.
    if (_textFieldRenderer)
        _textFieldRenderer->setOwner(nullptr);
}

bool TextField::init() {
    if (!Widget::init())
        return false;
    // Touch is on by default so a tap can attach the IME.
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer() {
    // Placeholder, font and size here are initial values; the create overload replaces them
    // afterwards.
    _textFieldRenderer = UICCTextField::create("input words here", "Thonburi", 20);
    _textFieldRenderer->setOwner(this);
    addProtectedChild(_textFieldRenderer, -1, -1);
}

std::string TextField::getDescription() const {
    return "<TextField | Tag = " + std::to_string(_tag) + ">";
}

bool TextField::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    if (!_useTouchArea)
        return Widget::hitTest(pt, camera, p);
    Vec2 local = convertToNodeSpace(pt);
    // With a touch area, the hit box is _touchWidth by _touchHeight, placed so its anchor point
    // coincides with the widget's. Example: content 100x40, anchor (0.5, 0.5) and touch size
    // 200x80 give the box (-50, -20, 200, 80) in local space.
    Rect area(_contentSize.width * _anchorPoint.x - _touchWidth * _anchorPoint.x,
              _contentSize.height * _anchorPoint.y - _touchHeight * _anchorPoint.y, _touchWidth, _touchHeight);
    return area.containsPoint(local);
}

bool TextField::onTouchBegan(Touch* touch, Event* unusedEvent) {
    // Retained because the base touch handling and its callbacks may release the widget.
    retain();
    bool claimed = Widget::onTouchBegan(touch, unusedEvent);
    // A hit attaches the IME only when the widget and every ancestor are visible; a miss detaches
    // it.
    if (_hitted) {
        if (isAncestorsVisible(this))
            attachWithIME();
    } else {
        didNotSelectSelf();
    }
    release();
    return claimed;
}

bool TextField::attachWithIME() {
    const bool wasAttached = _textFieldRenderer->isAttachedWithIME();
    bool attached = _textFieldRenderer->attachWithIME();
    // ATTACH_WITH_IME is reported only on a transition, not when the field was already attached.
    if (attached && !wasAttached)
        reportEvent(EventType::ATTACH_WITH_IME);
    return attached;
}

bool TextField::getAttachWithIME() const {
    return _textFieldRenderer->isAttachedWithIME();
}

void TextField::didNotSelectSelf() {
    if (_textFieldRenderer->isAttachedWithIME() && _textFieldRenderer->detachWithIME())
        reportEvent(EventType::DETACH_WITH_IME);
}

void TextField::reportEvent(EventType event) {
    retain();
    // Copied so that a callback which replaces _eventCallback does not destroy the function while
    // it runs.
    auto callback = _eventCallback;
    if (callback)
        callback(this, event);
    if (_ccEventCallback)
        _ccEventCallback(this, static_cast<int>(event));
    release();
}

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    textfieldRendererScaleChangedWithSize();
}

const std::string& TextField::getPlaceHolder() const {
    return _textFieldRenderer->getPlaceHolder();
}

void TextField::setPlaceHolderColor(const Color3B& color) {
    _textFieldRenderer->setColorSpaceHolder(color);
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    _textFieldRenderer->setColorSpaceHolder(color);
}

const Color4B& TextField::getPlaceHolderColor() const {
    return _textFieldRenderer->getColorSpaceHolder();
}

void TextField::setTextColor(const Color4B& textColor) {
    _textFieldRenderer->setTextColor(textColor);
}

const Color4B& TextField::getTextColor() const {
    return _textFieldRenderer->getTextColor();
}

void TextField::setFontSize(int size) {
    _fontSize = size;
    // The size is always applied as a system font size.
    _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    _textFieldRenderer->setSystemFontName(name);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setString(const std::string& text) {
    std::string value = text;
    if (isMaxLengthEnabled() && textinput::countCharacters(value) > getMaxLength()) {
        // Keep the first characters that fit.
        int kept = 0;
        size_t end = 0;
        // Example with limit 3: "héllo" has 5 characters. The lead bytes of h, é and the first l
        // are counted. The second l's lead byte meets the limit, and erasing from there leaves
        // "hél".
        for (; end < value.size(); ++end) {
            if ((static_cast<unsigned char>(value[end]) & 0xC0) != 0x80) {
                if (kept == getMaxLength())
                    break;
                ++kept;
            }
        }
        value.erase(end);
    }
    _textFieldRenderer->setString(value);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    textfieldRendererScaleChangedWithSize();
}

const std::string& TextField::getString() const {
    return _textFieldRenderer->getString();
}

int TextField::getStringLength() const {
    return _textFieldRenderer->getCharCount();
}

void TextField::setMaxLengthEnabled(bool enable) {
    _textFieldRenderer->setMaxLengthEnabled(enable);
}

bool TextField::isMaxLengthEnabled() const {
    return _textFieldRenderer->isMaxLengthEnabled();
}

void TextField::setMaxLength(int length) {
    _textFieldRenderer->setMaxLength(length);
    // Reapplying the current text trims it to the new limit.
    setString(getString());
}

int TextField::getMaxLength() const {
    return _textFieldRenderer->getMaxLength();
}

void TextField::setPasswordEnabled(bool enable) {
    _textFieldRenderer->setSecureTextEntry(enable);
}

bool TextField::isPasswordEnabled() const {
    return _textFieldRenderer->isSecureTextEntry();
}

void TextField::setPasswordStyleText(const char* styleText) {
    // Null or empty mask text is ignored, which keeps the previous mask.
    if (!styleText || !*styleText)
        return;
    _passwordStyleText = styleText;
    _textFieldRenderer->setPasswordTextStyle(styleText);
}

const char* TextField::getPasswordStyleText() const {
    return _passwordStyleText.c_str();
}

void TextField::setTextAreaSize(const Size& size) {
    _textFieldRenderer->setDimensions(size.width, size.height);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    textfieldRendererScaleChangedWithSize();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    _textFieldRenderer->setHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    _textFieldRenderer->setVerticalAlignment(alignment);
}

Node* TextField::getVirtualRenderer() {
    return _textFieldRenderer;
}

Size TextField::getVirtualRendererSize() const {
    return _textFieldRenderer ? _textFieldRenderer->getContentSize() : Size::ZERO;
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    textfieldRendererScaleChangedWithSize();
}

void TextField::textfieldRendererScaleChangedWithSize() {
    if (!_textFieldRenderer)
        return;
    // Outside ignore mode the text is laid out within the widget box; in both modes the renderer
    // is centred.
    if (!_ignoreSize)
        _textFieldRenderer->setDimensions(_contentSize.width, _contentSize.height);
    _textFieldRenderer->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

Widget* TextField::createCloneInstance() {
    return TextField::create();
}

void TextField::copySpecialProperties(Widget* widget) {
    auto* field = dynamic_cast<TextField*>(widget);
    if (!field)
        return;
    setFontName(field->_fontName);
    setFontSize(field->_fontSize);
    setPlaceHolder(field->getPlaceHolder());
    setString(field->getString());
    setMaxLengthEnabled(field->isMaxLengthEnabled());
    // Max length is copied after the text, and setMaxLength reapplies the text, so the copy is
    // trimmed to the copied limit.
    setMaxLength(field->getMaxLength());
    setPasswordEnabled(field->isPasswordEnabled());
    setPasswordStyleText(field->getPasswordStyleText());
    setTouchSize(field->getTouchSize());
    setTouchAreaEnabled(field->_useTouchArea);
    // _eventCallback is copied directly here; Widget::copyProperties copies the integer-coded
    // callback.
    _eventCallback = field->_eventCallback;
}

} // namespace ui
} // namespace cocos2d
