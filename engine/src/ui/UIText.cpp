/*
 * Wraps a Label child as a text widget. The text, font and area setters pass their value to the
 * label. When the widget ignores its own size, they then copy the label's measured size into the
 * node, and they finish by re-fitting the label through labelScaleChangedWithSize. The font type
 * switches between SYSTEM and TTF according to the font name. That type decides how later font
 * size changes reach the label.
 */
#include "ui/UIText.h"

#include <new>

#include "2d/Label.h"
#include "platform/FileUtils.h"

namespace cocos2d {
namespace ui {

// Two-phase construction: the object is allocated without exceptions and then initialised. A
// failed init deletes the object and returns null. A successful one hands it to the autorelease
// pool.
Text* Text::create() {
    auto* widget = new (std::nothrow) Text();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// Same pattern, except that init also applies the font name, then the size, then the text.
Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    auto* widget = new (std::nothrow) Text();
    if (widget && widget->init(textContent, fontName, fontSize)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// Defaults are a 10-point system font and a pressed-scale offset of 0.5 added to a normal scale of
// 1. No label exists until Widget::init calls initRenderer.
Text::Text()
    : _touchScaleChangeEnabled(false), _normalScaleValueX(1), _normalScaleValueY(1), _fontName("Thonburi"),
      _fontSize(10), _onSelectedScaleOffset(0.5f), _labelRenderer(nullptr), _type(Type::SYSTEM) {}

Text::~Text() {}

bool Text::init() {
    return Widget::init();
}

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize) {
    if (!Widget::init())
        return false;
    // Name comes before size because setFontName picks SYSTEM or TTF and setFontSize follows that
    // type. The text is set last so the content size is measured with the final font.
    setFontName(fontName);
    setFontSize(fontSize);
    setString(textContent);
    return true;
}

void Text::initRenderer() {
    // The label is added as a protected child, so it stays apart from user-added children.
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

std::string Text::getDescription() const {
    return "<Text | Tag = " + std::to_string(_tag) + ">";
}

void Text::setString(const std::string& text) {
    // Unchanged text returns early and skips the resize and re-fit.
    if (text == _labelRenderer->getString())
        return;
    _labelRenderer->setString(text);
    // ProtectedNode::setContentSize is used instead of Widget::setContentSize, so _customSize and
    // the size percentages keep the values the user set.
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelScaleChangedWithSize();
}

const std::string& Text::getString() const {
    return _labelRenderer->getString();
}

ssize_t Text::getStringLength() const {
    return _labelRenderer->getStringLength();
}

void Text::setFontSize(float size) {
    // _fontSize is stored first so a later switch to TTF in setFontName reuses it. In TTF mode a
    // copy of the label's TTF config is edited and written back.
    _fontSize = size;
    if (_type == Type::SYSTEM) {
        _labelRenderer->setSystemFontSize(size);
    } else {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    }
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelScaleChangedWithSize();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    // A name counts as a font file only if it is longer than four characters, ends in .ttf or
    // .TTF, and the file exists. "a.ttf" qualifies when found; ".ttf" alone or "A.Ttf" falls back
    // to being used as a system font name.
    const bool isFile = name.size() > 4 && (name.compare(name.size() - 4, 4, ".ttf") == 0 ||
                                            name.compare(name.size() - 4, 4, ".TTF") == 0);
    if (isFile && FileUtils::getInstance()->isFileExist(name)) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        _labelRenderer->setTTFConfig(config);
        _type = Type::TTF;
    } else {
        _labelRenderer->setSystemFontName(name);
        // When coming from TTF mode, the label is asked to refresh its system font before the
        // stored size is applied.
        if (_type == Type::TTF)
            _labelRenderer->requestSystemFontRefresh();
        _labelRenderer->setSystemFontSize(_fontSize);
        _type = Type::SYSTEM;
    }
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelScaleChangedWithSize();
}

Size Text::getAutoRenderSize() {
    return _labelRenderer->getContentSize();
}

void Text::setTextAreaSize(const Size& size) {
    _labelRenderer->setDimensions(size.width, size.height);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelScaleChangedWithSize();
}

const Size& Text::getTextAreaSize() const {
    return _labelRenderer->getDimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _labelRenderer->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const {
    return _labelRenderer->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _labelRenderer->setVerticalAlignment(alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const {
    return _labelRenderer->getVerticalAlignment();
}

void Text::setTextColor(const Color4B& color) {
    _labelRenderer->setTextColor(color);
}

const Color4B& Text::getTextColor() const {
    return _labelRenderer->getTextColor();
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
}

void Text::enableGlow(const Color4B& glowColor) {
    _labelRenderer->enableGlow(glowColor);
}

void Text::disableEffect() {
    _labelRenderer->disableEffect();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // After the base class switches mode and resizes, the label is re-fitted to the new box.
    Widget::ignoreContentAdaptWithSize(ignore);
    labelScaleChangedWithSize();
}

Node* Text::getVirtualRenderer() {
    return _labelRenderer;
}

Size Text::getVirtualRendererSize() const {
    return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO;
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

// Left empty; Text keeps its label fitted through labelScaleChangedWithSize instead.
void Text::adaptRenderers() {}

void Text::labelScaleChangedWithSize() {
    if (!_labelRenderer)
        return;
    // In ignore mode the label keeps its natural size. Otherwise its dimensions are set to the
    // content size so the text lays out inside the widget's box. Both branches reset the scale,
    // and the stored normal scale that press feedback builds on, to 1.
    if (_ignoreSize) {
        _labelRenderer->setScale(1.0f);
        _normalScaleValueX = _normalScaleValueY = 1.0f;
    } else {
        _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
        _labelRenderer->setScale(1.0f);
        _normalScaleValueX = _normalScaleValueY = 1.0f;
    }
    // The label is placed at the box centre: a 120x40 content size puts it at (60, 20).
    _labelRenderer->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

void Text::onPressStateChangedToNormal() {
    if (!_touchScaleChangeEnabled)
        return;
    _labelRenderer->setScaleX(_normalScaleValueX);
    _labelRenderer->setScaleY(_normalScaleValueY);
}

void Text::onPressStateChangedToPressed() {
    if (!_touchScaleChangeEnabled)
        return;
    // Pressed scale is the normal scale plus the offset; with the defaults that is 1 + 0.5 = 1.5
    // on both axes.
    _labelRenderer->setScaleX(_normalScaleValueX + _onSelectedScaleOffset);
    _labelRenderer->setScaleY(_normalScaleValueY + _onSelectedScaleOffset);
}

Widget* Text::createCloneInstance() {
    return Text::create();
}

void Text::copySpecialProperties(Widget* widget) {
    // Sources that are not Text are ignored. Font name is copied before size, as in init, and the
    // area size is copied from the source label's dimensions.
    auto* text = dynamic_cast<Text*>(widget);
    if (!text)
        return;
    setFontName(text->_fontName);
    setFontSize(text->_fontSize);
    setString(text->getString());
    setTouchScaleChangeEnabled(text->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(text->getTextHorizontalAlignment());
    setTextVerticalAlignment(text->getTextVerticalAlignment());
    setTextAreaSize(text->getTextAreaSize());
    setTextColor(text->getTextColor());
}

} // namespace ui
} // namespace cocos2d
