/*
 * Shows text in a bitmap font through a Label child. The text is kept in _stringValue whatever the
 * font state. Only after setFntFile loads a font does the text reach the renderer. setFntFile then
 * replays the stored text, so font and text can be set in either order. Each applied update
 * resizes the widget in ignore mode and re-fits the renderer.
 */
#include "ui/UITextBMFont.h"

#include <new>

#include "2d/Label.h"
#include "UIImageRenderer.h"
#include "base/ccMacros.h"

namespace cocos2d {
namespace ui {

TextBMFont* TextBMFont::create() {
    auto* widget = new (std::nothrow) TextBMFont();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* widget = create();
    if (widget) {
        widget->setFntFile(filename);
        widget->setString(text);
    }
    return widget;
}

TextBMFont::TextBMFont() : _labelBMFontRenderer(nullptr), _fntFileHasInit(false) {}

TextBMFont::~TextBMFont() {}

void TextBMFont::initRenderer() {
    _labelBMFontRenderer = Label::create();
    addProtectedChild(_labelBMFontRenderer, -1, -1);
}

std::string TextBMFont::getDescription() const {
    return "<TextBMFont | Tag = " + std::to_string(_tag) + ">";
}

void TextBMFont::setFntFile(const std::string& fileName) {
    // An empty name is ignored. A font that fails to load leaves the previous font, name and state
    // in place.
    if (fileName.empty())
        return;
    if (!_labelBMFontRenderer->setBMFontFilePath(fileName)) {
        cocos2d::log("TextBMFont: font \"%s\" cannot be loaded", fileName.c_str());
        return;
    }
    _fntFileName = fileName;
    _fntFileHasInit = true;
    // Replays text stored while no font was loaded.
    _labelBMFontRenderer->setString(_stringValue);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelBMFontScaleChangedWithSize();
}

void TextBMFont::setString(const std::string& value) {
    _stringValue = value;
    // Before any font is loaded the value is only stored; setFntFile applies it later.
    if (!_fntFileHasInit)
        return;
    _labelBMFontRenderer->setString(value);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelBMFontScaleChangedWithSize();
}

const std::string& TextBMFont::getString() const {
    // Returns the stored value, which may not yet be on the renderer.
    return _stringValue;
}

ssize_t TextBMFont::getStringLength() const {
    return _labelBMFontRenderer->getStringLength();
}

Node* TextBMFont::getVirtualRenderer() {
    return _labelBMFontRenderer;
}

Size TextBMFont::getVirtualRendererSize() const {
    return _labelBMFontRenderer ? _labelBMFontRenderer->getContentSize() : Size::ZERO;
}

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    labelBMFontScaleChangedWithSize();
}

void TextBMFont::labelBMFontScaleChangedWithSize() {
    if (_labelBMFontRenderer)
        detail::fitRendererToWidget(_labelBMFontRenderer, _contentSize, _ignoreSize);
}

Widget* TextBMFont::createCloneInstance() {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(Widget* widget) {
    if (auto* label = dynamic_cast<TextBMFont*>(widget)) {
        // Font is copied first so the copied text reaches the renderer. A source without a font
        // leaves the text only stored.
        setFntFile(label->_fntFileName);
        setString(label->_stringValue);
    }
}

} // namespace ui
} // namespace cocos2d
