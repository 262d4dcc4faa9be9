#pragma once
// A text widget in a BMFont (the "LabelBMFont" of layout files).

#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);

    /** The .fnt file; one that cannot be read leaves the text as it was. */
    void setFntFile(const std::string& fileName);
    void setString(const std::string& value);
    const std::string& getString() const;
    CC_DEPRECATED_ATTRIBUTE void setText(const std::string& value) { setString(value); }
    ssize_t getStringLength() const;

    virtual Node* getVirtualRenderer() override;
    virtual Size getVirtualRendererSize() const override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : TextBMFont();
    virtual ~TextBMFont();

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    void labelBMFontScaleChangedWithSize();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    Label* _labelBMFontRenderer;
    bool _fntFileHasInit;
    std::string _fntFileName;
    std::string _stringValue;
};

} // namespace ui
} // namespace cocos2d
