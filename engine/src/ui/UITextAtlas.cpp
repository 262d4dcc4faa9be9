/*
 * Shows a string drawn from a fixed-cell character map image through a LabelAtlas child.
 * setProperty stores each parameter and reinitialises the renderer, while setString only swaps the
 * text. Both end in adaptRenderers, which takes the renderer's size in ignore mode and then
 * re-fits the renderer to the widget through detail::fitRendererToWidget. The stored fields let
 * copySpecialProperties rebuild a clone with the same map.
 */
#include "ui/UITextAtlas.h"

#include <new>

#include "2d/LabelAtlas.h"
#include "UIImageRenderer.h"
#include "base/ccMacros.h"

namespace cocos2d {
namespace ui {

TextAtlas* TextAtlas::create() {
    auto* widget = new (std::nothrow) TextAtlas();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    // Creates an empty widget and then calls setProperty. A map that fails to load is only logged,
    // so a non-null widget is still returned.
    TextAtlas* widget = create();
    if (widget)
        widget->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return widget;
}

TextAtlas::TextAtlas() : _labelAtlasRenderer(nullptr), _itemWidth(0), _itemHeight(0) {}

TextAtlas::~TextAtlas() {}

void TextAtlas::initRenderer() {
    _labelAtlasRenderer = LabelAtlas::create();
    // Centred anchor; setProperty sets it again after reinitialising the renderer.
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelAtlasRenderer, -1, -1);
}

std::string TextAtlas::getDescription() const {
    return "<TextAtlas | Tag = " + std::to_string(_tag) + ">";
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // The first character of startCharMap, read as unsigned, becomes the code of the map's first
    // cell. "0" gives 48, and an empty string gives 0.
    const int first = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    if (!_labelAtlasRenderer->initWithString(stringValue, charMapFile, itemWidth, itemHeight, first))
        cocos2d::log("TextAtlas: character map \"%s\" cannot be loaded", charMapFile.c_str());
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    adaptRenderers();
}

void TextAtlas::setString(const std::string& value) {
    // Returns early when the text is unchanged; otherwise _stringValue is kept in step so cloning
    // copies the current text.
    if (value == _labelAtlasRenderer->getString())
        return;
    _stringValue = value;
    _labelAtlasRenderer->setString(value);
    adaptRenderers();
}

const std::string& TextAtlas::getString() const {
    return _labelAtlasRenderer->getString();
}

ssize_t TextAtlas::getStringLength() const {
    // Counts the bytes of the string, not its characters.
    return static_cast<ssize_t>(_labelAtlasRenderer->getString().size());
}

void TextAtlas::adaptRenderers() {
    // In ignore mode the widget first takes the renderer's size, so the fit below works against
    // that size.
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    labelAtlasScaleChangedWithSize();
}

Node* TextAtlas::getVirtualRenderer() {
    return _labelAtlasRenderer;
}

Size TextAtlas::getVirtualRendererSize() const {
    return _labelAtlasRenderer ? _labelAtlasRenderer->getContentSize() : Size::ZERO;
}

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    labelAtlasScaleChangedWithSize();
}

void TextAtlas::labelAtlasScaleChangedWithSize() {
    // The null check covers calls made before initRenderer has created the atlas.
    if (_labelAtlasRenderer)
        detail::fitRendererToWidget(_labelAtlasRenderer, _contentSize, _ignoreSize);
}

Widget* TextAtlas::createCloneInstance() {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(Widget* widget) {
    // Sources of another type are ignored; a matching source is rebuilt from its stored
    // parameters.
    if (auto* atlas = dynamic_cast<TextAtlas*>(widget))
        setProperty(atlas->_stringValue, atlas->_charMapFileName, atlas->_itemWidth, atlas->_itemHeight,
                    atlas->_startCharMap);
}

} // namespace ui
} // namespace cocos2d
