/*
 * Implements a push button that holds three picture sprites (normal, pressed, disabled) as
 * protected children, plus a title Label created on first use. Each texture loader records the
 * file and type so a clone can reload them, then calls updateRenderers. updateRenderers centres
 * and sizes every sprite through detail::sizePicture and re-runs the handler for the present
 * state. The onPressStateChangedTo* handlers pick the visible sprite with showOnly. A press either
 * plays a tagged ScaleTo zoom on the pressed sprite or, with no pressed picture, grows the normal
 * sprite and title at once. The content size follows the normal picture, or else the title.
 */
#include "ui/UIButton.h"

#include <new>

#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "UIImageRenderer.h"

namespace cocos2d {
namespace ui {

namespace {

// Sizes one state's picture for the button: nine slices, stretched or at its own size.
void sizeState(Sprite* sprite, const Size& size, bool scale9, bool ignoreSize, const Rect& capInsets) {
    // The cast holds because initRenderer creates all three state sprites as
    // detail::PictureSprite.
    detail::sizePicture(static_cast<detail::PictureSprite*>(sprite), size, scale9, ignoreSize, capInsets);
}

// All three pictures share z -2 and the title uses -1, so the title is drawn after the pictures,
// on top.
const int kNormalRendererZ = -2;
const int kPressedRendererZ = -2;
const int kDisabledRendererZ = -2;
const int kTitleRendererZ = -1;
const float kZoomActionTime = 0.05f;
// Tags the press zoom so that stopActionByTag cancels only that action and leaves other actions on
// the sprite running.
const int kZoomActionTag = 0x7B00B1;
} // namespace

// Uses a nothrow new. On init failure the object is deleted and null is returned; on success it is
// autoreleased.
Button* Button::create() {
    auto* widget = new (std::nothrow) Button();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    auto* widget = new (std::nothrow) Button();
    if (widget && widget->init(normalImage, selectedImage, disableImage, texType)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// A _zoomScale of 0.1 makes the pressed scale 1.1 times the fitted scale.
Button::Button()
    : _buttonNormalRenderer(nullptr), _buttonClickedRenderer(nullptr), _buttonDisabledRenderer(nullptr),
      _titleRenderer(nullptr), _zoomScale(0.1f), _prevIgnoreSize(true), _scale9Enabled(false),
      _pressedActionEnabled(false), _normalTextureLoaded(false), _pressedTextureLoaded(false),
      _disabledTextureLoaded(false), _normalTexType(TextureResType::LOCAL), _pressedTexType(TextureResType::LOCAL),
      _disabledTexType(TextureResType::LOCAL), _fontName("Thonburi"), _fontSize(10) {}

Button::~Button() {}

bool Button::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

// Returns true even if a picture fails to load, because loadTextures does not report load results.
bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!init())
        return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

void Button::initRenderer() {
    _buttonNormalRenderer = detail::PictureSprite::create();
    _buttonClickedRenderer = detail::PictureSprite::create();
    _buttonDisabledRenderer = detail::PictureSprite::create();
    addProtectedChild(_buttonNormalRenderer, kNormalRendererZ, -1);
    addProtectedChild(_buttonClickedRenderer, kPressedRendererZ, -1);
    addProtectedChild(_buttonDisabledRenderer, kDisabledRendererZ, -1);
}

std::string Button::getDescription() const {
    return "<Button | Tag = " + std::to_string(_tag) + ">";
}

// Pictures ----------------------------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    // An empty name keeps the previous picture. Only the normal picture feeds
    // updateContentSizeWithTextureSize; the pressed and disabled pictures never change the content
    // size.
    if (normal.empty())
        return;
    _normalFileName = normal;
    _normalTexType = texType;
    _normalTextureLoaded = detail::loadPicture(_buttonNormalRenderer, normal, texType);
    _normalTextureSize = _buttonNormalRenderer->getContentSize();
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    updateRenderers();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    if (selected.empty())
        return;
    _clickedFileName = selected;
    _pressedTexType = texType;
    _pressedTextureLoaded = detail::loadPicture(_buttonClickedRenderer, selected, texType);
    _pressedTextureSize = _buttonClickedRenderer->getContentSize();
    updateRenderers();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    if (disabled.empty())
        return;
    _disabledFileName = disabled;
    _disabledTexType = texType;
    _disabledTextureLoaded = detail::loadPicture(_buttonDisabledRenderer, disabled, texType);
    _disabledTextureSize = _buttonDisabledRenderer->getContentSize();
    updateRenderers();
}

void Button::setScale9Enabled(bool enable) {
    if (detail::switchScale9(this, _scale9Enabled, _prevIgnoreSize, enable))
        updateRenderers();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    detail::ignoreSizeUnlessSliced(this, _scale9Enabled, ignore);
}

// With no normal picture and the title "OK", the size is the label's; with neither, it is zero.
Size Button::getVirtualRendererSize() const {
    if (_normalTextureLoaded)
        return _normalTextureSize;
    if (_titleRenderer && !_titleRenderer->getString().empty())
        return _titleRenderer->getContentSize();
    return Size::ZERO;
}

// Disabled takes priority over highlighted.
Node* Button::getVirtualRenderer() {
    if (!_bright)
        return _buttonDisabledRenderer;
    return _brightStyle == BrightStyle::HIGHLIGHT ? _buttonClickedRenderer : _buttonNormalRenderer;
}

Node* Button::getRendererNormal() const {
    return _buttonNormalRenderer;
}
Node* Button::getRendererClicked() const {
    return _buttonClickedRenderer;
}
Node* Button::getRendererDisabled() const {
    return _buttonDisabledRenderer;
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    updateRenderers();
}

void Button::adaptRenderers() {
    // The flip reaches only the three pictures, not the title.
    for (Sprite* s : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisabledRenderer}) {
        s->setFlippedX(_flippedX);
        s->setFlippedY(_flippedY);
    }
}

void Button::updateRenderers() {
    // Content of 100x40 gives a centre of (50,20) for every picture and the title.
    const Vec2 centre(_contentSize.width / 2, _contentSize.height / 2);
    _buttonNormalRenderer->setPosition(centre);
    _buttonClickedRenderer->setPosition(centre);
    _buttonDisabledRenderer->setPosition(centre);
    sizeState(_buttonNormalRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsNormal);
    sizeState(_buttonClickedRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsPressed);
    sizeState(_buttonDisabledRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsDisabled);
    if (_titleRenderer)
        _titleRenderer->setPosition(centre);
    // Show the renderer of the present state.
    if (!_bright)
        onPressStateChangedToDisabled();
    else if (_brightStyle == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

// States ------------------------------------------------------------------------------------------

void Button::showOnly(Node* renderer) {
    _buttonNormalRenderer->setVisible(renderer == _buttonNormalRenderer);
    _buttonClickedRenderer->setVisible(renderer == _buttonClickedRenderer);
    _buttonDisabledRenderer->setVisible(renderer == _buttonDisabledRenderer);
}

void Button::onPressStateChangedToNormal() {
    if (!_buttonNormalRenderer)
        return;
    showOnly(_buttonNormalRenderer);
    // A zoom exists only if the pressed action was enabled, so only then is there one to stop.
    // Stopping it cancels a zoom still in flight before the sizing below resets the scales.
    if (_pressedTextureLoaded) {
        if (_pressedActionEnabled) {
            _buttonClickedRenderer->stopActionByTag(kZoomActionTag);
            _buttonNormalRenderer->stopActionByTag(kZoomActionTag);
        }
    } else {
        // Without a pressed picture the normal one was grown: shrink it back at once.
        _buttonNormalRenderer->stopActionByTag(kZoomActionTag);
    }
    // Resizing both sprites undoes any scale left by a zoom or by the instant growth.
    sizeState(_buttonNormalRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsNormal);
    sizeState(_buttonClickedRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsPressed);
    if (_titleRenderer)
        _titleRenderer->setScale(1.0f);
}

void Button::onPressStateChangedToPressed() {
    if (!_buttonNormalRenderer)
        return;
    if (_pressedTextureLoaded) {
        showOnly(_buttonClickedRenderer);
        if (_pressedActionEnabled) {
            _buttonClickedRenderer->stopActionByTag(kZoomActionTag);
            // The scale is reset before it is read, so an interrupted zoom does not compound. For
            // example, a fitted scale of 1.0 with a zoom of 0.1 animates to 1.1 over 0.05 s.
            sizeState(_buttonClickedRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsPressed);
            const float sx = _buttonClickedRenderer->getScaleX();
            const float sy = _buttonClickedRenderer->getScaleY();
            Action* zoom = ScaleTo::create(kZoomActionTime, sx * (1.0f + _zoomScale), sy * (1.0f + _zoomScale));
            zoom->setTag(kZoomActionTag);
            _buttonClickedRenderer->runAction(zoom);
        }
    } else {
        // With no pressed picture, the normal one grows at once instead of animating, whether or
        // not the pressed action is enabled; the title grows by the same factor.
        showOnly(_buttonNormalRenderer);
        _buttonNormalRenderer->stopActionByTag(kZoomActionTag);
        sizeState(_buttonNormalRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsNormal);
        _buttonNormalRenderer->setScaleX(_buttonNormalRenderer->getScaleX() * (1.0f + _zoomScale));
        _buttonNormalRenderer->setScaleY(_buttonNormalRenderer->getScaleY() * (1.0f + _zoomScale));
        if (_titleRenderer)
            _titleRenderer->setScale(1.0f + _zoomScale);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (!_buttonNormalRenderer)
        return;
    // Falls back to the normal picture when no disabled picture is loaded.
    showOnly(_disabledTextureLoaded ? _buttonDisabledRenderer : _buttonNormalRenderer);
    // Resizing the normal sprite clears any growth left from a press without a pressed picture.
    sizeState(_buttonNormalRenderer, _contentSize, _scale9Enabled, _ignoreSize, _capInsetsNormal);
}

// Title -------------------------------------------------------------------------------------------

void Button::createTitleRenderer() {
    if (_titleRenderer)
        return;
    // Starts empty with the current font name and size, centred in the content.
    _titleRenderer = Label::createWithSystemFont("", _fontName, _fontSize);
    _titleRenderer->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    addProtectedChild(_titleRenderer, kTitleRendererZ, -1);
}

void Button::setTitleText(const std::string& text) {
    // Equal text returns early. Setting an empty text therefore creates no label, because
    // getTitleText already returns an empty string when no label exists.
    if (text == getTitleText())
        return;
    createTitleRenderer();
    _titleRenderer->setString(text);
    // When the size is ignored and there is no normal picture, the content size follows the label.
    if (_ignoreSize && !_normalTextureLoaded)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    updateRenderers();
}

std::string Button::getTitleText() const {
    return _titleRenderer ? _titleRenderer->getString() : std::string();
}

void Button::setTitleColor(const Color3B& color) {
    createTitleRenderer();
    // Alpha is forced to 255, and getTitleColor drops it again.
    _titleRenderer->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

Color3B Button::getTitleColor() const {
    if (!_titleRenderer)
        return Color3B::WHITE;
    const Color4B& c = _titleRenderer->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    _fontSize = size;
    createTitleRenderer();
    _titleRenderer->setSystemFontSize(size);
}

void Button::setTitleFontName(const std::string& fontName) {
    _fontName = fontName;
    createTitleRenderer();
    _titleRenderer->setSystemFontName(fontName);
}

void Button::setTitleAlignment(TextHAlignment hAlignment) {
    createTitleRenderer();
    _titleRenderer->setHorizontalAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    createTitleRenderer();
    _titleRenderer->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label) {
    // Ignores null or the label already in use. The old label is removed before the new one takes
    // its place.
    if (!label || label == _titleRenderer)
        return;
    if (_titleRenderer)
        removeProtectedChild(_titleRenderer);
    _titleRenderer = label;
    addProtectedChild(_titleRenderer, kTitleRendererZ, -1);
    updateRenderers();
}

// Cloning -----------------------------------------------------------------------------------------

Widget* Button::createCloneInstance() {
    return Button::create();
}

// Order matters here. _prevIgnoreSize is copied before setScale9Enabled, which receives it.
// Pictures load before cap insets are applied. Empty file names are skipped by the loaders, so
// this button keeps its own defaults for pictures the source never loaded. Title settings are
// copied only if the source has a title.
void Button::copySpecialProperties(Widget* widget) {
    auto* button = dynamic_cast<Button*>(widget);
    if (!button)
        return;
    _prevIgnoreSize = button->_prevIgnoreSize;
    setScale9Enabled(button->_scale9Enabled);
    loadTextureNormal(button->_normalFileName, button->_normalTexType);
    loadTexturePressed(button->_clickedFileName, button->_pressedTexType);
    loadTextureDisabled(button->_disabledFileName, button->_disabledTexType);
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    if (button->_titleRenderer) {
        setTitleFontName(button->_fontName);
        setTitleFontSize(button->_fontSize);
        setTitleText(button->getTitleText());
        setTitleColor(button->getTitleColor());
    }
    setPressedActionEnabled(button->_pressedActionEnabled);
    setZoomScale(button->_zoomScale);
}

} // namespace ui
} // namespace cocos2d
