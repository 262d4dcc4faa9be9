/*
 * Draws a progress bar with a single sprite whose visible part follows a percent from 0 to 100.
 * Texture, percent, direction, scale-9 and size changes all end in updateProgressBar. It anchors
 * the sprite at the left or right edge and shows the bar in one of three ways: as nine slices
 * sized to the fraction, as the whole picture fitted to the widget and then scaled in x, or as the
 * left fraction of the texture at its own size.
 */
#include "ui/UILoadingBar.h"

#include <new>

#include "2d/Sprite.h"
#include "UIImageRenderer.h"

namespace cocos2d {
namespace ui {

LoadingBar* LoadingBar::create() {
    auto* widget = new (std::nothrow) LoadingBar();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    // Returns null if the base create fails. Otherwise the texture and percent are applied to the
    // autoreleased bar.
    LoadingBar* widget = create();
    if (widget) {
        widget->loadTexture(textureName, texType);
        widget->setPercent(percentage);
    }
    return widget;
}

LoadingBar::LoadingBar()
    : _direction(Direction::LEFT), _percent(100), _barRenderer(nullptr), _renderBarTexType(TextureResType::LOCAL),
      _scale9Enabled(false), _prevIgnoreSize(true), _loaded(false), _barRectRotated(false) {}

LoadingBar::~LoadingBar() {}

void LoadingBar::initRenderer() {
    _barRenderer = detail::PictureSprite::create();
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, -1, -1);
}

std::string LoadingBar::getDescription() const {
    return "<LoadingBar | Tag = " + std::to_string(_tag) + ">";
}

Node* LoadingBar::getVirtualRenderer() {
    return _barRenderer;
}

void LoadingBar::setDirection(Direction direction) {
    if (_direction == direction)
        return;
    _direction = direction;
    updateProgressBar();
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    // An empty name keeps the previous texture and its stored region.
    if (texture.empty())
        return;
    _textureFile = texture;
    _renderBarTexType = texType;
    _loaded = detail::loadPicture(_barRenderer, texture, texType);
    detail::PictureRegion region = detail::regionOf(_barRenderer);
    // The region is stored so that later updates can crop or stretch the picture without reloading
    // it.
    _barRect = region.rect;
    _barRectRotated = region.rotated;
    _barRendererTextureSize = region.size;
    updateContentSizeWithTextureSize(_barRendererTextureSize);
    updateProgressBar();
}

void LoadingBar::setPercent(float percent) {
    // Clamps to 0 through 100, so -5 becomes 0 and 130 becomes 100. An unchanged value skips the
    // redraw.
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (_percent == percent)
        return;
    _percent = percent;
    updateProgressBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (detail::switchScale9(this, _scale9Enabled, _prevIgnoreSize, enabled))
        updateProgressBar();
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    detail::ignoreSizeUnlessSliced(this, _scale9Enabled, ignore);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateProgressBar();
}

void LoadingBar::updateProgressBar() {
    if (!_barRenderer)
        return;
    const bool fromRight = _direction == Direction::RIGHT;
    // A right-to-left bar is anchored at the right edge and flipped, so the cropped part grows
    // from the right edge.
    _barRenderer->setAnchorPoint(Vec2(fromRight ? 1.0f : 0.0f, 0.5f));
    _barRenderer->setPosition(fromRight ? _contentSize.width : 0.0f, _contentSize.height / 2);
    _barRenderer->setFlippedX(fromRight);
    // Until a texture has loaded, only the placement is updated.
    if (!_loaded)
        return;
    const float fraction = _percent / 100.0f;
    auto* picture = static_cast<detail::PictureSprite*>(_barRenderer);
    if (_scale9Enabled) {
        // Nine slices as wide as the percent of the bar.
        detail::PictureRegion region{_barRect, _barRectRotated, _barRendererTextureSize};
        picture->showWhole();
        detail::showLeftPart(_barRenderer, region, 1.0f);
        // At 40 percent, a 200-wide widget shows an 80-wide sliced picture at full height.
        picture->showSliced(Size(_contentSize.width * fraction, _contentSize.height), _capInsets);
        return;
    }
    picture->showWhole();
    if (!_ignoreSize) {
        // Stretched to the widget's size: the bar's width follows the percent.
        detail::PictureRegion region{_barRect, _barRectRotated, _barRendererTextureSize};
        detail::showLeftPart(_barRenderer, region, 1.0f);
        detail::fitPicture(_barRenderer, _contentSize);
        // The fitted x-scale is multiplied by the fraction, so a fit scale of 2 at 25 percent
        // becomes 0.5.
        _barRenderer->setScaleX(_barRenderer->getScaleX() * fraction);
        return;
    }
    detail::PictureRegion region{_barRect, _barRectRotated, _barRendererTextureSize};
    detail::showLeftPart(_barRenderer, region, fraction);
    _barRenderer->setScaleY(1.0f);
}

Widget* LoadingBar::createCloneInstance() {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* bar = dynamic_cast<LoadingBar*>(widget);
    if (!bar)
        return;
    // _prevIgnoreSize is set before setScale9Enabled, which receives it. The texture is loaded
    // before the percent so that the percent applies to the loaded region.
    _prevIgnoreSize = bar->_prevIgnoreSize;
    setScale9Enabled(bar->_scale9Enabled);
    loadTexture(bar->_textureFile, bar->_renderBarTexType);
    setCapInsets(bar->_capInsets);
    setPercent(bar->_percent);
    setDirection(bar->_direction);
}

} // namespace ui
} // namespace cocos2d
