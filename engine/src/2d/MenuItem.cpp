/*
 * Implements the menu item family: a base item with a callback and enabled and selected flags, a
 * label item that zooms its label while selected, a font item that builds a system-font label from
 * shared defaults, a sprite item that swaps normal, selected and disabled child images, an image
 * item that builds those sprites from file names or sprite frames, and a toggle that shows one of
 * several sub-items and advances on each activation. Menu drives them through selected, unselected
 * and activate; overrides call the MenuItem versions to keep the flags. Target/selector pairs
 * become callbacks through bindSelector, so each item ends up calling one ccMenuCallback.
 */
#include "2d/MenuItem.h"

#include "2d/ActionInterval.h"
#include "2d/Label.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "renderer/Protocols.h"

namespace cocos2d {

namespace {
// Action tag of the label zoom, so selected, unselected and activate stop only that action and
// leave other actions on the item running.
const int kZoomActionTag = 0xc0c05002;
// Child tags of the three image slots of MenuItemSprite, one per slot.
const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisabledTag = 0x3;
// Child tag of the toggle's shown sub-item, used to find and detach it when the index changes.
const int kCurrentItemTag = 0xc0c05001;

// Process-wide defaults, read once by MenuItemFont::initWithString; changing them affects only
// items created afterwards.
int s_fontSize = 32;
std::string s_fontName = "Marker Felt";

// Either argument null gives an empty callback, which activate treats as nothing to do. The lambda
// holds the raw target pointer and does not retain it.
ccMenuCallback bindSelector(Ref* target, SEL_MenuHandler selector) {
    if (!target || !selector)
        return nullptr;
    return [target, selector](Ref* sender) { (target->*selector)(sender); };
}
} // namespace

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem* MenuItem::create() {
    return create(ccMenuCallback());
}

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItem* MenuItem::create(Ref* rec, SEL_MenuHandler selector) {
    return create(bindSelector(rec, selector));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // An empty callback is accepted; activate then returns early.
    _callback = callback;
    _enabled = true;
    _selected = false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool MenuItem::initWithTarget(Ref* rec, SEL_MenuHandler selector) {
    return initWithCallback(bindSelector(rec, selector));
}

void MenuItem::setTarget(Ref* rec, SEL_MenuHandler selector) {
    _callback = bindSelector(rec, selector);
}

// The item's rectangle in its parent's space: position minus the anchor offset. Position (100,
// 50), size 80x20 and anchor (0.5, 0.5) give (60, 40, 80, 20).
Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled || !_callback)
        return;
    // The callback may remove the item (and its menu).
    retain();
    // The local copy keeps the running function alive if the callback replaces _callback through
    // setTarget, and the retain keeps the item alive if the callback removes it.
    ccMenuCallback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

// The base only stores the flag; subclasses add the visual change around this call.
void MenuItem::setEnabled(bool value) {
    _enabled = value;
}

std::string MenuItem::getDescription() const {
    return "<MenuItem | tag = " + std::to_string(_tag) + ">";
}

// ---------------------------------------------------------------------------------------------
// MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemLabel();
    if (item && item->initWithLabel(label, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    return create(label, bindSelector(target, selector));
}

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return create(label, ccMenuCallback());
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback))
        return false;
    // The scale recorded before selection; selected() overwrites it when no zoom is running.
    _originalScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    // Grey applied to the label while disabled; _colorBackup holds the colour to restore on
    // enable.
    _disabledColor = Color3B(126, 126, 126);
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The new label is added before the old one is removed; its zero anchor puts its lower-left corner
// at the item's origin so the item's content size covers it. Passing nullptr removes the current
// label and keeps the old content size.
void MenuItemLabel::setLabel(Node* label) {
    if (label) {
        label->setAnchorPoint(Vec2::ZERO);
        setContentSize(label->getContentSize());
        addChild(label);
    }
    if (_label)
        removeChild(_label, true);
    _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
    // Only a label implementing LabelProtocol takes text; otherwise nothing happens. The item's
    // size follows the new text so hit tests and layout match.
    if (auto* protocol = dynamic_cast<LabelProtocol*>(_label)) {
        protocol->setString(text);
        setContentSize(_label->getContentSize());
    }
}

std::string MenuItemLabel::getString() const {
    auto* protocol = dynamic_cast<LabelProtocol*>(_label);
    return protocol ? protocol->getString() : std::string();
}

void MenuItemLabel::activate() {
    if (_enabled) {
        // The zoom is cancelled and the recorded scale restored before the callback, so the
        // callback sees the item at rest.
        stopAllActionsByTag(kZoomActionTag);
        setScale(_originalScale);
        MenuItem::activate();
    }
}

void MenuItemLabel::selected() {
    if (!_enabled)
        return;
    MenuItem::selected();
    // A running zoom means the current scale is mid-animation, so _originalScale is kept; only an
    // idle item records its scale. With scale 1, selecting zooms to 1.2 over 0.1 s, and
    // reselecting mid-zoom still aims at 1.2.
    Action* action = getActionByTag(kZoomActionTag);
    if (action)
        stopAction(action);
    else
        _originalScale = getScale();
    Action* zoom = ScaleTo::create(0.1f, _originalScale * 1.2f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled)
        return;
    MenuItem::unselected();
    // Any zoom in flight is stopped and replaced with one back to the recorded scale.
    stopAllActionsByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, _originalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // The colour is saved and changed only on a real change, so disabling twice does not overwrite
    // the backup with the grey; the colour is set on the label, not on the item.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// MenuItemFont

void MenuItemFont::setFontSize(int size) {
    // Static setters: they change the defaults for items created later, not existing ones.
    s_fontSize = size;
}
int MenuItemFont::getFontSize() {
    return s_fontSize;
}
void MenuItemFont::setFontName(const std::string& name) {
    s_fontName = name;
}
const std::string& MenuItemFont::getFontName() {
    return s_fontName;
}

MenuItemFont* MenuItemFont::create(const std::string& value) {
    return create(value, ccMenuCallback());
}

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemFont();
    if (item && item->initWithString(value, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemFont* MenuItemFont::create(const std::string& value, Ref* target, SEL_MenuHandler selector) {
    return create(value, bindSelector(target, selector));
}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    // The item keeps its own copy of the defaults at creation, which setFontSizeObj and
    // setFontNameObj later change.
    _fontName = s_fontName;
    _fontSize = s_fontSize;
    Label* label = Label::createWithSystemFont(value, _fontName, static_cast<float>(_fontSize));
    return initWithLabel(label, callback);
}

// Acts on the label only when it is a Label; the content size is refreshed so the menu's hit test
// and layout follow the new size.
void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontSize(static_cast<float>(size));
        setContentSize(label->getContentSize());
    }
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(name);
        setContentSize(label->getContentSize());
    }
}

// ---------------------------------------------------------------------------------------------
// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                       SEL_MenuHandler selector) {
    // This target/selector form passes no disabled image.
    return create(normalSprite, selectedSprite, nullptr, bindSelector(target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite, Ref* target,
                                       SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, disabledSprite, bindSelector(target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemSprite();
    if (item && item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// The content size comes from the normal image only; the selected and disabled images do not
// change it.
bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback))
        return false;
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (_normalImage)
        setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Setting the image already in the slot does nothing. The new image is added under the slot's tag
// with a zero anchor before the old one is removed with cleanup, and visibility is recomputed so
// only the right image shows.
void MenuItemSprite::replaceImage(Node** slot, Node* image, int tag) {
    if (image == *slot)
        return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2::ZERO);
    }
    if (*slot)
        removeChild(*slot, true);
    *slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(&_normalImage, image, kNormalTag);
    if (_normalImage)
        setContentSize(_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(&_selectedImage, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(&_disabledImage, image, kDisabledTag);
}

// Shows the selected image when there is one, otherwise keeps the normal image; with no normal
// image only the flag changes.
void MenuItemSprite::selected() {
    MenuItem::selected();
    if (!_normalImage)
        return;
    if (_disabledImage)
        _disabledImage->setVisible(false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!_normalImage)
        return;
    _normalImage->setVisible(true);
    if (_selectedImage)
        _selectedImage->setVisible(false);
    if (_disabledImage)
        _disabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Visibility is recomputed only on a real change.
    if (_enabled != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

// Three cases: enabled shows only the normal image; disabled with a disabled image shows only
// that; disabled without one keeps the normal image visible.
void MenuItemSprite::updateImagesVisibility() {
    if (_enabled) {
        if (_normalImage)
            _normalImage->setVisible(true);
        if (_selectedImage)
            _selectedImage->setVisible(false);
        if (_disabledImage)
            _disabledImage->setVisible(false);
    } else if (_disabledImage) {
        if (_normalImage)
            _normalImage->setVisible(false);
        if (_selectedImage)
            _selectedImage->setVisible(false);
        _disabledImage->setVisible(true);
    } else {
        if (_normalImage)
            _normalImage->setVisible(true);
        if (_selectedImage)
            _selectedImage->setVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------
// MenuItemImage

MenuItemImage* MenuItemImage::create() {
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::init() {
    // Empty names mean no sprites, so the item starts with no images.
    return initWithNormalImage("", "", "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage) {
    return create(normalImage, selectedImage, "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage) {
    return create(normalImage, selectedImage, disabledImage, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, "", bindSelector(target, selector));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    auto* item = new (std::nothrow) MenuItemImage();
    if (item && item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    // An empty name leaves a slot empty. A named normal image that fails to load fails init, while
    // failed selected or disabled images just leave those slots empty.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    if (!normalImage.empty() && !normal)
        return false; // the normal image is the item's size: without it there is no item
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

// Each frame setter builds a new sprite and hands it to replaceImage, which swaps the slot and
// keeps the tags and visibility rules.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// ---------------------------------------------------------------------------------------------
// MenuItemToggle

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems) {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    toggle->MenuItem::initWithCallback(callback);
    toggle->_subItems = menuItems;
    // UINT_MAX never equals a valid index, so setSelectedIndex(0) passes its same-index check and
    // shows the first sub-item.
    toggle->_selectedIndex = UINT_MAX;
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    auto* toggle = new (std::nothrow) MenuItemToggle();
    toggle->initWithCallback(callback, item, args);
    toggle->autorelease();
    va_end(args);
    return toggle;
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    auto* toggle = new (std::nothrow) MenuItemToggle();
    toggle->initWithCallback(bindSelector(target, selector), item, args);
    toggle->autorelease();
    va_end(args);
    return toggle;
}

MenuItemToggle* MenuItemToggle::create() {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    toggle->initWithItem(nullptr);
    toggle->autorelease();
    return toggle;
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    auto* toggle = new (std::nothrow) MenuItemToggle();
    toggle->initWithItem(item);
    toggle->autorelease();
    return toggle;
}

// The argument list must end with nullptr; every item before it becomes a sub-item in order.
bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, MenuItem* item, va_list args) {
    MenuItem::initWithCallback(callback);
    for (MenuItem* next = item; next; next = va_arg(args, MenuItem*))
        _subItems.pushBack(next);
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
    return true;
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    MenuItem::initWithCallback(ccMenuCallback());
    if (item)
        _subItems.pushBack(item);
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// The first sub-item added to an empty toggle is shown at once; later ones are appended without
// changing what is shown.
void MenuItemToggle::addSubItem(MenuItem* item) {
    _subItems.pushBack(item);
    if (_subItems.size() == 1) {
        _selectedIndex = UINT_MAX;
        setSelectedIndex(0);
    }
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    // The shown sub-item is removed with cleanup before the list is replaced, then the first new
    // item is shown.
    removeChildByTag(kCurrentItemTag, true);
    _subItems = items;
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
}

// Sub-items that are not currently children are cleaned up too, so their actions and schedules
// stop as well.
void MenuItemToggle::cleanup() {
    for (auto* item : _subItems)
        item->cleanup();
    MenuItem::cleanup();
}

// Ignores the current index, an empty list and out-of-range indices. The old item is detached
// without cleanup so it can be shown again later. The toggle takes the new item's size and centres
// it: a 60x30 sub-item sits at (30, 15).
void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index == _selectedIndex || _subItems.empty() || index >= static_cast<unsigned int>(_subItems.size()))
        return;
    _selectedIndex = index;
    if (Node* current = getChildByTag(kCurrentItemTag))
        current->removeFromParentAndCleanup(false);
    MenuItem* item = _subItems.at(static_cast<ssize_t>(index));
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
}

// Before any valid selection the index is UINT_MAX, so this returns nullptr.
MenuItem* MenuItemToggle::getSelectedItem() {
    if (_subItems.empty() || _selectedIndex >= static_cast<unsigned int>(_subItems.size()))
        return nullptr;
    return _subItems.at(static_cast<ssize_t>(_selectedIndex));
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem())
        item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem())
        item->unselected();
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty()) {
        // The index wraps: with three sub-items, index 2 goes to 0. It advances before the
        // callback, so the callback sees the new selection.
        unsigned int next = (_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size());
        setSelectedIndex(next);
    }
    MenuItem::activate();
}

// Every sub-item gets the same state, so whichever one is shown matches the toggle.
void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    MenuItem::setEnabled(enabled);
    for (auto* item : _subItems)
        item->setEnabled(enabled);
}

} // namespace cocos2d
