/*
 * A horizontal slider: a bar, a progress bar filled to _percent / _maxPercent of the width, and a
 * ball node holding normal, pressed and disabled sprites, one of which is visible depending on the
 * press state. Each texture loader records its file name and type so that copySpecialProperties
 * can reload them on a clone. Percent, size and bar texture changes all run updateRenderers, which
 * lays out the progress bar and the ball. Pressing and moving a touch set the percent from the
 * touch's x position and report events through _eventCallback.
 */
#include "ui/UISlider.h"

#include <cmath>
#include <new>

#include "2d/Sprite.h"
#include "UIImageRenderer.h"
#include "base/Touch.h"

namespace cocos2d {
namespace ui {

Slider* Slider::create() {
    auto* widget = new (std::nothrow) Slider();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    // A texture that fails to load does not fail creation; the slider is returned anyway.
    Slider* widget = create();
    if (widget) {
        widget->loadBarTexture(barTextureName, resType);
        widget->loadSlidBallTextureNormal(normalBallTextureName, resType);
    }
    return widget;
}

// Starts at 0 of 100, unsliced, with no progress texture, so updateRenderers leaves the progress
// bar alone until one loads.
Slider::Slider()
    : _barRenderer(nullptr), _progressBarRenderer(nullptr), _slidBallRenderer(nullptr),
      _slidBallNormalRenderer(nullptr), _slidBallPressedRenderer(nullptr), _slidBallDisabledRenderer(nullptr),
      _progressBarRotated(false), _progressBarLoaded(false), _ballPressedLoaded(false), _ballDisabledLoaded(false),
      _percent(0), _maxPercent(100), _scale9Enabled(false), _prevIgnoreSize(true), _barTexType(TextureResType::LOCAL),
      _progressBarTexType(TextureResType::LOCAL), _ballNTexType(TextureResType::LOCAL),
      _ballPTexType(TextureResType::LOCAL), _ballDTexType(TextureResType::LOCAL) {}

Slider::~Slider() {}

bool Slider::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer() {
    _barRenderer = detail::PictureSprite::create();
    _progressBarRenderer = detail::PictureSprite::create();
    // Anchored on its left so the progress grows rightward from x = 0.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The bar and the progress bar sit behind the ball, which is added at z 1.
    addProtectedChild(_barRenderer, -1, -1);
    addProtectedChild(_progressBarRenderer, -1, -1);
    _slidBallNormalRenderer = Sprite::create();
    _slidBallPressedRenderer = Sprite::create();
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer = Sprite::create();
    _slidBallDisabledRenderer->setVisible(false);
    // The three ball sprites share one parent node, so moving it moves them all and colour and
    // opacity cascade to each of them.
    _slidBallRenderer = Node::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(_slidBallRenderer, 1, -1);
}

std::string Slider::getDescription() const {
    return "<Slider | Tag = " + std::to_string(_tag) + ">";
}

Node* Slider::getVirtualRenderer() {
    return _barRenderer;
}

void Slider::loadBarTexture(const std::string& fileName, TextureResType resType) {
    // An empty name is ignored and keeps the current texture; the other loaders do the same.
    if (fileName.empty())
        return;
    _textureFile = fileName;
    _barTexType = resType;
    detail::loadPicture(_barRenderer, fileName, resType);
    // The bar's texture size is what the widget's size adapts to.
    _barTextureSize = _barRenderer->getContentSize();
    updateContentSizeWithTextureSize(_barTextureSize);
    updateRenderers();
}

void Slider::loadProgressBarTexture(const std::string& fileName, TextureResType resType) {
    if (fileName.empty())
        return;
    _progressBarTextureFile = fileName;
    _progressBarTexType = resType;
    // The texture's region is kept so updateRenderers can show only its left part.
    _progressBarLoaded = detail::loadPicture(_progressBarRenderer, fileName, resType);
    detail::PictureRegion region = detail::regionOf(_progressBarRenderer);
    _progressBarRect = region.rect;
    _progressBarRotated = region.rotated;
    _progressBarTextureSize = region.size;
    updateRenderers();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const std::string& normal, TextureResType resType) {
    if (normal.empty())
        return;
    _slidBallNormalTextureFile = normal;
    _ballNTexType = resType;
    detail::loadPicture(_slidBallNormalRenderer, normal, resType);
}

void Slider::loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType) {
    if (pressed.empty())
        return;
    _slidBallPressedTextureFile = pressed;
    _ballPTexType = resType;
    // This flag decides whether the pressed state shows this sprite or falls back to the normal
    // one.
    _ballPressedLoaded = detail::loadPicture(_slidBallPressedRenderer, pressed, resType);
}

void Slider::loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType) {
    if (disabled.empty())
        return;
    _slidBallDisabledTextureFile = disabled;
    _ballDTexType = resType;
    _ballDisabledLoaded = detail::loadPicture(_slidBallDisabledRenderer, disabled, resType);
}

void Slider::setScale9Enabled(bool enabled) {
    if (detail::switchScale9(this, _scale9Enabled, _prevIgnoreSize, enabled))
        updateRenderers();
}

void Slider::ignoreContentAdaptWithSize(bool ignore) {
    detail::ignoreSizeUnlessSliced(this, _scale9Enabled, ignore);
}

void Slider::setPercent(int percent) {
    // The percent is clamped to [0, _maxPercent]: 150 with a maximum of 100 becomes 100.
    if (percent > _maxPercent)
        percent = _maxPercent;
    if (percent < 0)
        percent = 0;
    _percent = percent;
    updateRenderers();
}

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    updateRenderers();
}

void Slider::updateRenderers() {
    if (!_barRenderer)
        return;
    // For example, 30 of 100 gives 0.3, which drives both the progress width and the ball
    // position.
    const float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    _barRenderer->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    detail::sizePicture(static_cast<detail::PictureSprite*>(_barRenderer), _contentSize, _scale9Enabled, _ignoreSize,
                        _capInsetsBarRenderer);
    _progressBarRenderer->setPosition(0.0f, _contentSize.height / 2);
    // The progress is shown in one of three ways. Sliced: the whole region nine-sliced to fraction
    // of the width. Ignoring size: the left fraction of the texture at its natural size.
    // Otherwise: the whole region fitted to the widget and then scaled in x by the fraction. A
    // width of 200 at 0.3 gives 60.
    if (_progressBarLoaded) {
        detail::PictureRegion region{_progressBarRect, _progressBarRotated, _progressBarTextureSize};
        auto* progress = static_cast<detail::PictureSprite*>(_progressBarRenderer);
        progress->showWhole();
        if (_scale9Enabled) {
            detail::showLeftPart(_progressBarRenderer, region, 1.0f);
            progress->showSliced(Size(_contentSize.width * fraction, _contentSize.height),
                                 _capInsetsProgressBarRenderer);
        } else if (_ignoreSize) {
            detail::showLeftPart(_progressBarRenderer, region, fraction);
        } else {
            detail::showLeftPart(_progressBarRenderer, region, 1.0f);
            detail::fitPicture(_progressBarRenderer, _contentSize);
            _progressBarRenderer->setScaleX(_progressBarRenderer->getScaleX() * fraction);
        }
    }
    // The ball centre follows the fraction: 30% of a width of 200 puts it at x = 60.
    _slidBallRenderer->setPosition(_contentSize.width * fraction, _contentSize.height / 2);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    if (_contentSize.width <= 0)
        return 0;
    // The touch is clamped to the bar and rounded: x 123 of 200 with a maximum of 100 gives 61.5,
    // which lround makes 62.
    float fraction = local.x / _contentSize.width;
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    return static_cast<int>(std::lround(fraction * _maxPercent));
}

bool Slider::hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const {
    if (Widget::hitTest(pt, camera, p))
        return true;
    // A touch on the ball sprite also counts, even where the ball overhangs the widget's box.
    Vec2 ballLocal = _slidBallNormalRenderer->convertToNodeSpace(pt);
    const Size& ball = _slidBallNormalRenderer->getContentSize();
    return Rect(0, 0, ball.width, ball.height).containsPoint(ballLocal);
}

bool Slider::onTouchBegan(Touch* touch, Event* unusedEvent) {
    if (!Widget::onTouchBegan(touch, unusedEvent))
        return false;
    // Retained because listeners may remove the slider. The ball jumps to the press point, and
    // both events fire even if the percent is unchanged.
    retain();
    setPercent(percentAt(_touchBeganPosition));
    percentChangedEvent(EventType::ON_SLIDEBALL_DOWN);
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    release();
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    // Every move sets the percent again and reports it, even when the value stays the same.
    retain();
    setPercent(percentAt(touch->getLocation()));
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    release();
}

void Slider::onTouchEnded(Touch* touch, Event* unusedEvent) {
    retain();
    Widget::onTouchEnded(touch, unusedEvent);
    // The release reports the final percent again before ON_SLIDEBALL_UP.
    percentChangedEvent(EventType::ON_PERCENTAGE_CHANGED);
    percentChangedEvent(EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    retain();
    Widget::onTouchCancelled(touch, unusedEvent);
    percentChangedEvent(EventType::ON_SLIDEBALL_CANCEL);
    release();
}

void Slider::percentChangedEvent(EventType event) {
    // Copied first so a listener that replaces the callback does not destroy the one running.
    auto callback = _eventCallback;
    if (callback)
        callback(this, event);
}

void Slider::onPressStateChangedToNormal() {
    if (!_slidBallNormalRenderer)
        return;
    _slidBallNormalRenderer->setVisible(true);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToPressed() {
    if (!_slidBallNormalRenderer)
        return;
    // Shows the pressed sprite only if one loaded; otherwise the normal sprite stays visible.
    _slidBallNormalRenderer->setVisible(!_ballPressedLoaded);
    _slidBallPressedRenderer->setVisible(_ballPressedLoaded);
    _slidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToDisabled() {
    if (!_slidBallNormalRenderer)
        return;
    // Shows the disabled sprite only if one loaded; otherwise it falls back to the normal sprite.
    _slidBallNormalRenderer->setVisible(!_ballDisabledLoaded);
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(_ballDisabledLoaded);
}

Widget* Slider::createCloneInstance() {
    return Slider::create();
}

void Slider::copySpecialProperties(Widget* widget) {
    auto* slider = dynamic_cast<Slider*>(widget);
    if (!slider)
        return;
    // _prevIgnoreSize is copied before setScale9Enabled, which reads it when slicing is switched.
    _prevIgnoreSize = slider->_prevIgnoreSize;
    setScale9Enabled(slider->_scale9Enabled);
    loadBarTexture(slider->_textureFile, slider->_barTexType);
    loadProgressBarTexture(slider->_progressBarTextureFile, slider->_progressBarTexType);
    loadSlidBallTextureNormal(slider->_slidBallNormalTextureFile, slider->_ballNTexType);
    loadSlidBallTexturePressed(slider->_slidBallPressedTextureFile, slider->_ballPTexType);
    loadSlidBallTextureDisabled(slider->_slidBallDisabledTextureFile, slider->_ballDTexType);
    // The maximum is set before the percent, so setPercent clamps against the source's maximum
    // rather than the old one.
    setMaxPercent(slider->_maxPercent);
    setPercent(slider->_percent);
    _eventCallback = slider->_eventCallback;
}

} // namespace ui
} // namespace cocos2d
