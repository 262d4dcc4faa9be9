/*
 * Implements a check box built from five sprites: plain, pressed and disabled backgrounds, plus a
 * cross and a disabled cross, all centred as protected children. _files and _types keep each
 * picture's source at indices 0–4, in that order, so a clone can reload them. A touch release
 * toggles _isSelected and sends SELECTED or UNSELECTED to the stored callback. The press-state
 * handlers switch visibility between the sprites and fall back to the plain background or cross
 * when an optional picture is not loaded. While size is ignored, the content size follows the
 * background picture.
 */
#include "ui/UICheckBox.h"

#include <new>

#include "2d/Sprite.h"
#include "UIImageRenderer.h"

namespace cocos2d {
namespace ui {

CheckBox* CheckBox::create() {
    auto* widget = new (std::nothrow) CheckBox();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    // Returns the widget even when pictures fail to load, and null only when create fails.
    CheckBox* widget = create();
    if (widget)
        widget->loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return widget;
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    // The empty strings make the loaders skip the pressed background and both disabled pictures.
    return create(backGround, "", cross, "", "", texType);
}

// _isSelected starts as true so that init's setSelected(false) gets past the equality guard and
// sets the cross visibility.
CheckBox::CheckBox()
    : _backGroundBoxRenderer(nullptr), _backGroundSelectedBoxRenderer(nullptr), _frontCrossRenderer(nullptr),
      _backGroundBoxDisabledRenderer(nullptr), _frontCrossDisabledRenderer(nullptr), _isSelected(true),
      _backGroundSelectedLoaded(false), _backGroundDisabledLoaded(false), _frontCrossDisabledLoaded(false) {
    for (TextureResType& type : _types)
        type = TextureResType::LOCAL;
}

CheckBox::~CheckBox() {}

bool CheckBox::init() {
    if (!Widget::init())
        return false;
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

void CheckBox::initRenderer() {
    _backGroundBoxRenderer = Sprite::create();
    _backGroundSelectedBoxRenderer = Sprite::create();
    _frontCrossRenderer = Sprite::create();
    _backGroundBoxDisabledRenderer = Sprite::create();
    _frontCrossDisabledRenderer = Sprite::create();
    addProtectedChild(_backGroundBoxRenderer, -2, -1);
    addProtectedChild(_backGroundSelectedBoxRenderer, -2, -1);
    addProtectedChild(_frontCrossRenderer, -2, -1);
    addProtectedChild(_backGroundBoxDisabledRenderer, -2, -1);
    addProtectedChild(_frontCrossDisabledRenderer, -2, -1);
}

std::string CheckBox::getDescription() const {
    return "<CheckBox | Tag = " + std::to_string(_tag) + ">";
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType type) {
    if (file.empty())
        return;
    _files[0] = file;
    _types[0] = type;
    // The load result is not kept; whatever size the background sprite reports drives the content
    // size when size is ignored.
    detail::loadPicture(_backGroundBoxRenderer, file, type);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    updateRenderers();
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType type) {
    if (file.empty())
        return;
    _files[1] = file;
    _types[1] = type;
    _backGroundSelectedLoaded = detail::loadPicture(_backGroundSelectedBoxRenderer, file, type);
    updateRenderers();
}

void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType type) {
    if (file.empty())
        return;
    _files[2] = file;
    _types[2] = type;
    detail::loadPicture(_frontCrossRenderer, file, type);
    updateRenderers();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType type) {
    if (file.empty())
        return;
    _files[3] = file;
    _types[3] = type;
    _backGroundDisabledLoaded = detail::loadPicture(_backGroundBoxDisabledRenderer, file, type);
    updateRenderers();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType type) {
    if (file.empty())
        return;
    _files[4] = file;
    _types[4] = type;
    _frontCrossDisabledLoaded = detail::loadPicture(_frontCrossDisabledRenderer, file, type);
    updateRenderers();
}

void CheckBox::setSelected(bool selected) {
    if (selected == _isSelected)
        return;
    _isSelected = selected;
    // The cross shows only when the box is selected and bright. The disabled cross shows only when
    // selected, not bright, and loaded.
    _frontCrossRenderer->setVisible(_isSelected && _bright);
    _frontCrossDisabledRenderer->setVisible(_isSelected && !_bright && _frontCrossDisabledLoaded);
}

void CheckBox::releaseUpEvent() {
    // The extra reference keeps this object alive through the base event and the callback, even if
    // a handler drops the other references.
    retain();
    Widget::releaseUpEvent();
    // Toggles the selection: a selected box becomes unselected and the callback gets UNSELECTED.
    const bool selected = !_isSelected;
    setSelected(selected);
    dispatchSelectChangedEvent(selected);
    release();
}

void CheckBox::dispatchSelectChangedEvent(bool selected) {
    // The call goes through a copy, so it still works if the callback reassigns
    // _checkBoxEventCallback while running.
    auto callback = _checkBoxEventCallback;
    if (callback)
        callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::onPressStateChangedToNormal() {
    if (!_backGroundBoxRenderer)
        return;
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    // The normal state shows the plain background and shows the cross according to the selection
    // alone.
    _frontCrossRenderer->setVisible(_isSelected);
}

void CheckBox::onPressStateChangedToPressed() {
    if (!_backGroundBoxRenderer)
        return;
    // With no pressed picture, the plain background stays visible; the cross is left as it was.
    if (_backGroundSelectedLoaded) {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundSelectedBoxRenderer->setVisible(true);
    }
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
}

void CheckBox::onPressStateChangedToDisabled() {
    if (!_backGroundBoxRenderer)
        return;
    if (_backGroundDisabledLoaded) {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundBoxDisabledRenderer->setVisible(true);
    }
    _backGroundSelectedBoxRenderer->setVisible(false);
    // Falls back to the normal cross when no disabled cross is loaded, so a selected box still
    // shows a mark.
    _frontCrossRenderer->setVisible(_isSelected && !_frontCrossDisabledLoaded);
    _frontCrossDisabledRenderer->setVisible(_isSelected && _frontCrossDisabledLoaded);
}

Node* CheckBox::getVirtualRenderer() {
    return _backGroundBoxRenderer;
}

Size CheckBox::getVirtualRendererSize() const {
    return _backGroundBoxRenderer ? _backGroundBoxRenderer->getContentSize() : Size::ZERO;
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    updateRenderers();
}

void CheckBox::updateRenderers() {
    if (!_backGroundBoxRenderer)
        return;
    for (Sprite* s : {_backGroundBoxRenderer, _backGroundSelectedBoxRenderer, _frontCrossRenderer,
                      _backGroundBoxDisabledRenderer, _frontCrossDisabledRenderer}) {
        s->setPosition(_contentSize.width / 2, _contentSize.height / 2);
        // With size ignored, each picture shows at scale 1; otherwise detail::fitPicture fits it
        // to the content size.
        if (_ignoreSize)
            s->setScale(1.0f);
        else
            detail::fitPicture(s, _contentSize);
    }
}

Widget* CheckBox::createCloneInstance() {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(Widget* widget) {
    auto* box = dynamic_cast<CheckBox*>(widget);
    if (!box)
        return;
    // Empty names are skipped by the loaders, so pictures the source lacks keep this box's own.
    // The callback is shared, not duplicated.
    loadTextureBackGround(box->_files[0], box->_types[0]);
    loadTextureBackGroundSelected(box->_files[1], box->_types[1]);
    loadTextureFrontCross(box->_files[2], box->_types[2]);
    loadTextureBackGroundDisabled(box->_files[3], box->_types[3]);
    loadTextureFrontCrossDisabled(box->_files[4], box->_types[4]);
    setSelected(box->_isSelected);
    _checkBoxEventCallback = box->_checkBoxEventCallback;
}

} // namespace ui
} // namespace cocos2d
