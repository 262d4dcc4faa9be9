#pragma once
// A character-map text widget (the "LabelAtlas" of layout files): one line of equal cells from a
// texture, character c showing cell (c - the first character).

#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class LabelAtlas;

namespace ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);

    /** The text, the map and its cells; a map that cannot be loaded leaves an empty text. */
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const;
    CC_DEPRECATED_ATTRIBUTE void setStringValue(const std::string& value) { setString(value); }
    CC_DEPRECATED_ATTRIBUTE const std::string& getStringValue() const { return getString(); }
    ssize_t getStringLength() const;
    void adaptRenderers() override;

    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : TextAtlas();
    virtual ~TextAtlas();

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    void labelAtlasScaleChangedWithSize();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    LabelAtlas* _labelAtlasRenderer;
    std::string _stringValue;
    std::string _charMapFileName;
    int _itemWidth;
    int _itemHeight;
    std::string _startCharMap;
};

} // namespace ui
} // namespace cocos2d
