/*
 * Picture widget with one PictureSprite renderer held as a protected child. The picture is loaded
 * by loadTexture and refitted by imageTextureScaleChangedWithSize whenever the picture, the widget
 * size, the scale9 flag or the texture rect changes. Scale9 switching and ignore-size go through
 * the shared helpers, so ignoring size is refused while sliced and the earlier setting comes back
 * when slicing stops.
 */
#include "ui/UIImageView.h"

#include <new>

#include "2d/Sprite.h"
#include "UIImageRenderer.h"

namespace cocos2d {
namespace ui {

ImageView* ImageView::create() {
    auto* widget = new (std::nothrow) ImageView();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    auto* widget = new (std::nothrow) ImageView();
    if (widget && widget->init(imageFileName, texType)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

ImageView::ImageView()
    : _imageRenderer(nullptr), _imageTexType(TextureResType::LOCAL), _scale9Enabled(false), _prevIgnoreSize(true) {}

ImageView::~ImageView() {}

bool ImageView::init() {
    return Widget::init();
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init())
        return false;
    loadTexture(imageFileName, texType);
    return true;
}

void ImageView::initRenderer() {
    _imageRenderer = detail::PictureSprite::create();
    // The renderer is created only as a PictureSprite here, which lets
    // imageTextureScaleChangedWithSize static_cast it back.
    addProtectedChild(_imageRenderer, -1, -1);
}

std::string ImageView::getDescription() const {
    return "<ImageView | Tag = " + std::to_string(_tag) + ">";
}

Node* ImageView::getVirtualRenderer() {
    return _imageRenderer;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    // An empty name keeps the current picture and its recorded file.
    if (fileName.empty())
        return;
    _textureFile = fileName;
    _imageTexType = texType;
    detail::loadPicture(_imageRenderer, fileName, texType);
    // The size is read after loading, so updateContentSizeWithTextureSize gets the picture's own
    // size.
    _imageTextureSize = _imageRenderer->getContentSize();
    updateContentSizeWithTextureSize(_imageTextureSize);
    // The flip flags stored on the widget are applied to the new picture.
    _imageRenderer->setFlippedX(_flippedX);
    _imageRenderer->setFlippedY(_flippedY);
    imageTextureScaleChangedWithSize();
}

void ImageView::setTextureRect(const Rect& rect) {
    _imageRenderer->setTextureRect(rect);
    // The recorded size follows the new rect before the renderer is refitted.
    _imageTextureSize = _imageRenderer->getContentSize();
    imageTextureScaleChangedWithSize();
}

void ImageView::setScale9Enabled(bool enabled) {
    if (detail::switchScale9(this, _scale9Enabled, _prevIgnoreSize, enabled))
        imageTextureScaleChangedWithSize();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    detail::ignoreSizeUnlessSliced(this, _scale9Enabled, ignore);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    imageTextureScaleChangedWithSize();
}

void ImageView::adaptRenderers() {
    _imageRenderer->setFlippedX(_flippedX);
    _imageRenderer->setFlippedY(_flippedY);
}

void ImageView::imageTextureScaleChangedWithSize() {
    // Returns early while the renderer does not exist yet.
    if (!_imageRenderer)
        return;
    auto* picture = static_cast<detail::PictureSprite*>(_imageRenderer);
    detail::sizePicture(picture, _contentSize, _scale9Enabled, _ignoreSize, _capInsets);
    // Centred in the widget whatever the sizing mode.
    _imageRenderer->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

Widget* ImageView::createCloneInstance() {
    return ImageView::create();
}

void ImageView::copySpecialProperties(Widget* widget) {
    auto* imageView = dynamic_cast<ImageView*>(widget);
    if (!imageView)
        return;
    // The flag is set directly and before loading, so the load's sizing already uses slices; the
    // cap insets are copied after it.
    _scale9Enabled = imageView->_scale9Enabled;
    loadTexture(imageView->_textureFile, imageView->_imageTexType);
    setCapInsets(imageView->_capInsets);
}

} // namespace ui
} // namespace cocos2d
