/*
 * Builds a tree of cocos2d UI widgets from a JSON layout written by the cocostudio editor.
 * widgetFromJsonFile reads and parses the file, loads the sprite sheets it lists into the
 * SpriteFrameCache, and records the design size. It then hands the root node to widgetFromJson,
 * which recurses through the children. For each node, createWidget picks the class from its
 * classname, and the options are applied in a fixed order: common props, then class props through
 * setClassProps, then color props. Option values are read through the json helpers, which return
 * fallbacks for absent or mistyped keys, and loose picture files are named relative to the
 * layout's folder.
 */
#include "cocostudio/GUIReader.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <functional>

#include "2d/SpriteFrameCache.h"
#include "JsonHelpers.h"
#include "base/DocumentDepth.h"
#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"
#include "ui/UISlider.h"
#include "ui/UIText.h"
#include "ui/UITextAtlas.h"
#include "ui/UITextBMFont.h"
#include "ui/UITextField.h"

namespace cocostudio {

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using json::JsonValue;
using namespace cocos2d::ui;

namespace {

// The single reader handed out by getInstance; it is created on first use and cleared by
// destroyInstance.
GUIReader* s_reader = nullptr;

/** What a widget file is being read with: its folder and design size. */
struct ReadContext {
    std::string jsonPath; // folder of the layout, names of loose files are relative to it
};

// A picture name plus where it comes from. The default LOCAL type with an empty name is what the
// setters receive when the layout names no picture.
struct Picture {
    std::string name;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    bool empty() const { return name.empty(); }
};

// A picture from either exporter style: {"path", "resourceType"} under dataKey, or the plain name
// under plainKey with "useMergedTexture" telling frames from files.
Picture pictureOf(const JsonValue& options, const char* dataKey, const char* plainKey, const ReadContext& context) {
    // The {"path", "resourceType"} object under dataKey wins over the plain key. If that object
    // exists but its path is empty, the result is empty and the plain key is not consulted.
    Picture picture;
    if (const JsonValue* data = json::getObject(options, dataKey)) {
        std::string path = json::getString(*data, "path");
        if (path.empty())
            return picture;
        int type = json::getInt(*data, "resourceType", 0);
        // Type 1 is a frame name inside a loaded sheet, so it is kept bare. Any other type is a
        // file, e.g. jsonPath "ui/" and path "btn.png" give "ui/btn.png".
        if (type == 1) {
            picture.name = path;
            picture.type = Widget::TextureResType::PLIST;
        } else {
            picture.name = context.jsonPath + path;
        }
        return picture;
    }
    std::string plain = json::getString(options, plainKey);
    if (plain.empty())
        return picture;
    // The plain style cannot say where a name lives, so the "useMergedTexture" flag chooses
    // between frame and file.
    if (json::getBool(options, "useMergedTexture", false)) {
        picture.name = plain;
        picture.type = Widget::TextureResType::PLIST;
    } else {
        picture.name = context.jsonPath + plain;
    }
    return picture;
}

Rect capInsetsOf(const JsonValue& options) {
    return Rect(json::getFloat(options, "capInsetsX"), json::getFloat(options, "capInsetsY"),
                json::getFloat(options, "capInsetsWidth"), json::getFloat(options, "capInsetsHeight"));
}

Color3B colorOf(const JsonValue& options, const char* r, const char* g, const char* b, int fallback = 255) {
    // Clamps each component into 0..255 before narrowing, so 300 becomes 255 and -5 becomes 0
    // instead of wrapping. An absent key takes the fallback, white by default.
    auto byte = [](int v) { return static_cast<GLubyte>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return Color3B(byte(json::getInt(options, r, fallback)), byte(json::getInt(options, g, fallback)),
                   byte(json::getInt(options, b, fallback)));
}

// Common options ------------------------------------------------------------------------------

void setLayoutParameter(Widget* widget, const JsonValue& options) {
    const JsonValue* parameter = json::getObject(options, "layoutParameter");
    if (!parameter)
        return;
    // Only type 1 (linear) and type 2 (relative) build a parameter. Any other type returns before
    // anything is set, leaving the widget's existing parameter in place.
    const int type = json::getInt(*parameter, "type");
    LayoutParameter* result = nullptr;
    if (type == 1) {
        auto* linear = LinearLayoutParameter::create();
        linear->setGravity(static_cast<LinearLayoutParameter::LinearGravity>(json::getInt(*parameter, "gravity")));
        result = linear;
    } else if (type == 2) {
        auto* relative = RelativeLayoutParameter::create();
        relative->setRelativeName(json::getString(*parameter, "relativeName"));
        relative->setRelativeToWidgetName(json::getString(*parameter, "relativeToName"));
        relative->setAlign(static_cast<RelativeLayoutParameter::RelativeAlign>(json::getInt(*parameter, "align")));
        result = relative;
    }
    if (!result)
        return;
    // Margin takes left, top, right, bottom; the file calls the bottom one "marginDown".
    result->setMargin(Margin(json::getFloat(*parameter, "marginLeft"), json::getFloat(*parameter, "marginTop"),
                             json::getFloat(*parameter, "marginRight"), json::getFloat(*parameter, "marginDown")));
    widget->setLayoutParameter(result);
}

// Runs before the class props, so content size, size type and percentages are already set when
// those read the widget.
void setWidgetProps(Widget* widget, const JsonValue& options) {
    const bool ignoreSize = json::getBool(options, "ignoreSize", false);
    widget->ignoreContentAdaptWithSize(ignoreSize);
    widget->setSizeType(static_cast<Widget::SizeType>(json::getInt(options, "sizeType")));
    widget->setPositionType(static_cast<Widget::PositionType>(json::getInt(options, "positionType")));
    widget->setSizePercent(Vec2(json::getFloat(options, "sizePercentX"), json::getFloat(options, "sizePercentY")));
    widget->setPositionPercent(
        Vec2(json::getFloat(options, "positionPercentX"), json::getFloat(options, "positionPercentY")));
    widget->setContentSize(Size(json::getFloat(options, "width"), json::getFloat(options, "height")));
    widget->setTag(json::getInt(options, "tag"));
    widget->setActionTag(json::getInt(options, "actiontag"));
    widget->setTouchEnabled(json::getBool(options, "touchAble", false));
    // A node without a name is named "default", so several widgets can share that name.
    widget->setName(json::getString(options, "name", "default"));
    widget->setPosition(Vec2(json::getFloat(options, "x"), json::getFloat(options, "y")));
    // Scale and rotation are set only when present, so an absent key keeps the widget's own value
    // instead of forcing zero.
    if (json::has(options, "scaleX"))
        widget->setScaleX(json::getFloat(options, "scaleX", 1.0f));
    if (json::has(options, "scaleY"))
        widget->setScaleY(json::getFloat(options, "scaleY", 1.0f));
    if (json::has(options, "rotation"))
        widget->setRotation(json::getFloat(options, "rotation"));
    widget->setVisible(json::getBool(options, "visible", true));
    widget->setLocalZOrder(json::getInt(options, "ZOrder"));
    setLayoutParameter(widget, options);
}

// Runs last, after the class props, so the color, opacity, anchor and flips it sets are applied on
// top of the textures loaded there.
void setColorProps(Widget* widget, const JsonValue& options) {
    if (json::has(options, "opacity"))
        widget->setOpacity(static_cast<GLubyte>(json::getInt(options, "opacity", 255)));
    widget->setColor(colorOf(options, "colorR", "colorG", "colorB"));
    // Starts from the current anchor so that a file giving only one coordinate changes only that
    // one.
    Vec2 anchor = widget->getAnchorPoint();
    if (json::has(options, "anchorPointX"))
        anchor.x = json::getFloat(options, "anchorPointX");
    if (json::has(options, "anchorPointY"))
        anchor.y = json::getFloat(options, "anchorPointY");
    widget->setAnchorPoint(anchor);
    widget->setFlippedX(json::getBool(options, "flipX", false));
    widget->setFlippedY(json::getBool(options, "flipY", false));
}

// Per class -----------------------------------------------------------------------------------

void setButtonProps(Button* button, const JsonValue& options, const ReadContext& context) {
    // Scale9 is switched on before the textures load, so the textures are loaded into the mode the
    // file asks for.
    const bool scale9 = json::getBool(options, "scale9Enable", false);
    button->setScale9Enabled(scale9);
    Picture normal = pictureOf(options, "normalData", "normal", context);
    Picture pressed = pictureOf(options, "pressedData", "pressed", context);
    Picture disabled = pictureOf(options, "disabledData", "disabled", context);
    button->loadTextureNormal(normal.name, normal.type);
    button->loadTexturePressed(pressed.name, pressed.type);
    button->loadTextureDisabled(disabled.name, disabled.type);
    if (scale9) {
        button->setCapInsets(capInsetsOf(options));
        // Width and height must both be present, or the size from setWidgetProps stays.
        if (json::has(options, "scale9Width") && json::has(options, "scale9Height"))
            button->setContentSize(
                Size(json::getFloat(options, "scale9Width"), json::getFloat(options, "scale9Height")));
    }
    if (json::has(options, "text"))
        button->setTitleText(json::getString(options, "text"));
    // Any one component switches on the title color; e.g. only textColorR 200 gives (200, 255,
    // 255), because the missing ones fall back to 255.
    if (json::has(options, "textColorR") || json::has(options, "textColorG") || json::has(options, "textColorB"))
        button->setTitleColor(colorOf(options, "textColorR", "textColorG", "textColorB"));
    if (json::has(options, "fontSize"))
        button->setTitleFontSize(json::getFloat(options, "fontSize"));
    if (json::has(options, "fontName"))
        button->setTitleFontName(json::getString(options, "fontName"));
}

void setCheckBoxProps(CheckBox* box, const JsonValue& options, const ReadContext& context) {
    Picture background = pictureOf(options, "backGroundBoxData", "backGroundBox", context);
    Picture selected = pictureOf(options, "backGroundBoxSelectedData", "backGroundBoxSelected", context);
    Picture cross = pictureOf(options, "frontCrossData", "frontCross", context);
    Picture disabled = pictureOf(options, "backGroundBoxDisabledData", "backGroundBoxDisabled", context);
    Picture crossDisabled = pictureOf(options, "frontCrossDisabledData", "frontCrossDisabled", context);
    box->loadTextureBackGround(background.name, background.type);
    box->loadTextureBackGroundSelected(selected.name, selected.type);
    box->loadTextureFrontCross(cross.name, cross.type);
    box->loadTextureBackGroundDisabled(disabled.name, disabled.type);
    box->loadTextureFrontCrossDisabled(crossDisabled.name, crossDisabled.type);
    box->setSelected(json::getBool(options, "selectedState", false));
}

void setImageViewProps(ImageView* image, const JsonValue& options, const ReadContext& context) {
    // Here the texture is loaded before scale9 is set, the other way round from Button.
    Picture picture = pictureOf(options, "fileNameData", "fileName", context);
    image->loadTexture(picture.name, picture.type);
    const bool scale9 = json::getBool(options, "scale9Enable", false);
    image->setScale9Enabled(scale9);
    if (scale9) {
        image->setCapInsets(capInsetsOf(options));
        if (json::has(options, "scale9Width") && json::has(options, "scale9Height"))
            image->setContentSize(
                Size(json::getFloat(options, "scale9Width"), json::getFloat(options, "scale9Height")));
    }
}

void setTextProps(Text* text, const JsonValue& options, const ReadContext& context) {
    text->setTouchScaleChangeEnabled(json::getBool(options, "touchScaleEnable", false));
    if (json::has(options, "fontSize"))
        text->setFontSize(json::getFloat(options, "fontSize"));
    std::string fontName = json::getString(options, "fontName");
    // A non-empty font file path under "fontResource" replaces "fontName" and is made relative to
    // the layout's folder. An empty result leaves the text's current font.
    if (const JsonValue* fontFile = json::getObject(options, "fontResource")) {
        std::string path = json::getString(*fontFile, "path");
        if (!path.empty())
            fontName = context.jsonPath + path;
    }
    if (!fontName.empty())
        text->setFontName(fontName);
    if (json::has(options, "areaWidth") && json::has(options, "areaHeight"))
        text->setTextAreaSize(Size(json::getFloat(options, "areaWidth"), json::getFloat(options, "areaHeight")));
    // Alignments are cast straight from the stored integers without a range check.
    if (json::has(options, "hAlignment"))
        text->setTextHorizontalAlignment(static_cast<cocos2d::TextHAlignment>(json::getInt(options, "hAlignment")));
    if (json::has(options, "vAlignment"))
        text->setTextVerticalAlignment(static_cast<cocos2d::TextVAlignment>(json::getInt(options, "vAlignment")));
    text->setString(json::getString(options, "text"));
}

void setTextAtlasProps(TextAtlas* atlas, const JsonValue& options, const ReadContext& context) {
    std::string charMap;
    // A character map in a loose file (type 0) is made relative to the layout folder. A map in a
    // sheet is only logged, so charMap stays empty for it.
    if (const JsonValue* data = json::getObject(options, "charMapFileData")) {
        int type = json::getInt(*data, "resourceType", 0);
        std::string path = json::getString(*data, "path");
        if (type == 0 && !path.empty())
            charMap = context.jsonPath + path;
        else if (type != 0)
            CCLOG("GUIReader: character maps from sprite sheets are not read (\"%s\")", path.c_str());
    } else if (json::has(options, "charMapFile")) {
        // The plain key is prefixed as it stands, so an empty value yields just the folder.
        charMap = context.jsonPath + json::getString(options, "charMapFile");
    }
    atlas->setProperty(json::getString(options, "stringValue"), charMap, json::getInt(options, "itemWidth"),
                       json::getInt(options, "itemHeight"), json::getString(options, "startCharMap"));
}

void setTextBMFontProps(TextBMFont* label, const JsonValue& options, const ReadContext& context) {
    Picture font = pictureOf(options, "fileNameData", "fileName", context);
    // Only a LOCAL picture is passed on as the font file; a sheet frame name is ignored.
    if (font.type == Widget::TextureResType::LOCAL)
        label->setFntFile(font.name);
    label->setString(json::getString(options, "text"));
}

void setLoadingBarProps(LoadingBar* bar, const JsonValue& options, const ReadContext& context) {
    Picture texture = pictureOf(options, "textureData", "texture", context);
    bar->loadTexture(texture.name, texture.type);
    const bool scale9 = json::getBool(options, "scale9Enable", false);
    bar->setScale9Enabled(scale9);
    if (scale9) {
        bar->setCapInsets(capInsetsOf(options));
        // With scale9 on, the bar takes its size again from "width" and "height", after the
        // texture load.
        bar->setContentSize(Size(json::getFloat(options, "width"), json::getFloat(options, "height")));
    }
    bar->setDirection(static_cast<LoadingBar::Direction>(json::getInt(options, "direction")));
    // A bar without "percent" is shown full.
    bar->setPercent(json::getFloat(options, "percent", 100));
}

void setSliderProps(Slider* slider, const JsonValue& options, const ReadContext& context) {
    const bool scale9 = json::getBool(options, "barTextureScale9Enable", false);
    slider->setScale9Enabled(scale9);
    Picture bar = pictureOf(options, "barFileNameData", "barFileName", context);
    slider->loadBarTexture(bar.name, bar.type);
    if (scale9) {
        slider->setCapInsets(capInsetsOf(options));
        // "length" replaces the width while the current height is kept.
        slider->setContentSize(Size(json::getFloat(options, "length"), slider->getContentSize().height));
    }
    Picture normal = pictureOf(options, "ballNormalData", "ballNormal", context);
    Picture pressed = pictureOf(options, "ballPressedData", "ballPressed", context);
    Picture disabled = pictureOf(options, "ballDisabledData", "ballDisabled", context);
    slider->loadSlidBallTextureNormal(normal.name, normal.type);
    slider->loadSlidBallTexturePressed(pressed.name, pressed.type);
    slider->loadSlidBallTextureDisabled(disabled.name, disabled.type);
    // The progress bar uses "progressBarFileName" as its plain key, unlike the other "...FileName"
    // pairs.
    Picture progress = pictureOf(options, "progressBarData", "progressBarFileName", context);
    slider->loadProgressBarTexture(progress.name, progress.type);
    // The percent is read as an int, so a stored 37.8 becomes 37.
    slider->setPercent(json::getInt(options, "percent"));
}

void setTextFieldProps(TextField* field, const JsonValue& options) {
    if (json::has(options, "placeHolder"))
        field->setPlaceHolder(json::getString(options, "placeHolder"));
    if (json::has(options, "fontSize"))
        field->setFontSize(json::getInt(options, "fontSize"));
    if (json::has(options, "fontName"))
        field->setFontName(json::getString(options, "fontName"));
    // The touch area is switched on only when both touch sizes are given.
    if (json::has(options, "touchSizeWidth") && json::has(options, "touchSizeHeight")) {
        field->setTouchSize(
            Size(json::getFloat(options, "touchSizeWidth"), json::getFloat(options, "touchSizeHeight")));
        field->setTouchAreaEnabled(true);
    }
    if (json::has(options, "areaWidth") && json::has(options, "areaHeight"))
        field->setTextAreaSize(Size(json::getFloat(options, "areaWidth"), json::getFloat(options, "areaHeight")));
    // The max length is applied only while "maxLengthEnable" is true; otherwise "maxLength" is not
    // read.
    if (json::getBool(options, "maxLengthEnable", false)) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(json::getInt(options, "maxLength"));
    }
    if (json::getBool(options, "passwordEnable", false)) {
        field->setPasswordEnabled(true);
        std::string style = json::getString(options, "passwordStyleText");
        // An empty style keeps the field's own password character.
        if (!style.empty())
            field->setPasswordStyleText(style.c_str());
    }
    field->setString(json::getString(options, "text"));
}

void setLayoutProps(Layout* layout, const JsonValue& options, const ReadContext& context) {
    layout->setClippingEnabled(json::getBool(options, "clipAble", false));
    const bool scale9 = json::getBool(options, "backGroundScale9Enable", false);
    layout->setBackGroundImageScale9Enabled(scale9);
    // Both the gradient pair and the single color are set; the color type read here decides which
    // one is drawn.
    layout->setBackGroundColorType(static_cast<Layout::BackGroundColorType>(json::getInt(options, "colorType")));
    layout->setBackGroundColor(colorOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB"),
                               colorOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB"));
    layout->setBackGroundColor(colorOf(options, "bgColorR", "bgColorG", "bgColorB"));
    layout->setBackGroundColorVector(
        Vec2(json::getFloat(options, "vectorX"), json::getFloat(options, "vectorY", -0.5f)));
    layout->setBackGroundColorOpacity(static_cast<GLubyte>(json::getInt(options, "bgColorOpacity", 255)));
    Picture background = pictureOf(options, "backGroundImageData", "backGroundImage", context);
    layout->setBackGroundImage(background.name, background.type);
    // Insets are applied only after the image is set and only in scale9 mode.
    if (scale9)
        layout->setBackGroundImageCapInsets(capInsetsOf(options));
    layout->setLayoutType(static_cast<Layout::Type>(json::getInt(options, "layoutType")));
}

void setScrollViewProps(ScrollView* view, const JsonValue& options, const ReadContext& context) {
    // A scroll view also takes every layout option, since ScrollView is a Layout.
    setLayoutProps(view, options, context);
    // Without inner sizes the inner container matches the view, whose size setWidgetProps already
    // set.
    view->setInnerContainerSize(Size(json::getFloat(options, "innerWidth", view->getContentSize().width),
                                     json::getFloat(options, "innerHeight", view->getContentSize().height)));
    int direction = json::getInt(options, "direction", 1);
    // Values outside 0..3 fall back to 1, e.g. 7 becomes 1; an absent key also gives 1.
    view->setDirection(static_cast<ScrollView::Direction>(direction < 0 || direction > 3 ? 1 : direction));
    view->setBounceEnabled(json::getBool(options, "bounceEnable", false));
}

void setListViewProps(ListView* list, const JsonValue& options, const ReadContext& context) {
    setScrollViewProps(list, options, context);
    int gravity = json::getInt(options, "gravity", static_cast<int>(ListView::Gravity::CENTER_HORIZONTAL));
    // Values outside 0..5 fall back to 2, e.g. -1 becomes 2.
    list->setGravity(static_cast<ListView::Gravity>(gravity < 0 || gravity > 5 ? 2 : gravity));
    list->setItemsMargin(json::getFloat(options, "itemMargin"));
}

// The tree ------------------------------------------------------------------------------------

Widget* createWidget(const std::string& classname) {
    // Both the older and newer editor names map to the same class. An unknown name gives nullptr,
    // which the caller replaces with a plain Widget.
    if (classname == "Button")
        return Button::create();
    if (classname == "CheckBox")
        return CheckBox::create();
    if (classname == "ImageView")
        return ImageView::create();
    if (classname == "Label" || classname == "Text")
        return Text::create();
    if (classname == "LabelAtlas" || classname == "TextAtlas")
        return TextAtlas::create();
    if (classname == "LabelBMFont" || classname == "TextBMFont")
        return TextBMFont::create();
    if (classname == "LoadingBar")
        return LoadingBar::create();
    if (classname == "Slider")
        return Slider::create();
    if (classname == "TextField")
        return TextField::create();
    if (classname == "Panel" || classname == "Layout")
        return Layout::create();
    if (classname == "ScrollView")
        return ScrollView::create();
    if (classname == "ListView")
        return ListView::create();
    if (classname == "PageView")
        return PageView::create();
    if (classname == "Widget")
        return Widget::create();
    return nullptr;
}

void setClassProps(Widget* widget, const JsonValue& options, const ReadContext& context) {
    // The order matters because dynamic_cast also matches base classes: ListView is a ScrollView,
    // which is a Layout, so the more derived checks must come first. A plain Widget matches
    // nothing and gets no class props.
    if (auto* list = dynamic_cast<ListView*>(widget))
        setListViewProps(list, options, context);
    else if (auto* scroll = dynamic_cast<ScrollView*>(widget))
        setScrollViewProps(scroll, options, context);
    else if (auto* layout = dynamic_cast<Layout*>(widget))
        setLayoutProps(layout, options, context);
    else if (auto* button = dynamic_cast<Button*>(widget))
        setButtonProps(button, options, context);
    else if (auto* box = dynamic_cast<CheckBox*>(widget))
        setCheckBoxProps(box, options, context);
    else if (auto* image = dynamic_cast<ImageView*>(widget))
        setImageViewProps(image, options, context);
    else if (auto* text = dynamic_cast<Text*>(widget))
        setTextProps(text, options, context);
    else if (auto* atlas = dynamic_cast<TextAtlas*>(widget))
        setTextAtlasProps(atlas, options, context);
    else if (auto* bmfont = dynamic_cast<TextBMFont*>(widget))
        setTextBMFontProps(bmfont, options, context);
    else if (auto* bar = dynamic_cast<LoadingBar*>(widget))
        setLoadingBarProps(bar, options, context);
    else if (auto* slider = dynamic_cast<Slider*>(widget))
        setSliderProps(slider, options, context);
    else if (auto* field = dynamic_cast<TextField*>(widget))
        setTextFieldProps(field, options);
}

Widget* widgetFromJson(const JsonValue& node, const ReadContext& context, int depth) {
    // A non-object node yields nullptr, which the parent loop skips.
    if (!node.IsObject())
        return nullptr;
    // Depths 0 through 64 are built. A node at 65 yields nullptr, so its whole subtree is dropped
    // while its siblings stay.
    if (depth > 64) {
        CCLOG("GUIReader: the widget tree is nested too deeply; the rest is left out");
        return nullptr;
    }
    const JsonValue* optionsPtr = json::getObject(node, "options");
    // Older files keep the options on the node itself, so a node without an "options" object is
    // read as its own options.
    const JsonValue& options = optionsPtr ? *optionsPtr : node;
    // The classname on the node wins; the one inside options is used only when the node has none.
    std::string classname = json::getString(node, "classname", json::getString(options, "classname"));
    Widget* widget = createWidget(classname);
    if (!widget) {
        CCLOG("GUIReader: unknown widget class \"%s\"; read as a plain widget", classname.c_str());
        widget = Widget::create();
    }
    // The common options first, so that the class options see the widget's custom size.
    setWidgetProps(widget, options);
    setClassProps(widget, options, context);
    setColorProps(widget, options);

    if (const JsonValue* children = json::getArray(node, "children")) {
        for (const JsonValue& childNode : children->GetArray()) {
            Widget* child = widgetFromJson(childNode, context, depth + 1);
            if (!child)
                continue;
            // Layout children become pages of a PageView; other widgets are added to page 0.
            if (auto* pages = dynamic_cast<PageView*>(widget)) {
                if (auto* page = dynamic_cast<Layout*>(child))
                    pages->addPage(page);
                else
                    pages->addWidgetToPage(child, 0, true);
            } else if (auto* list = dynamic_cast<ListView*>(widget)) {
                list->pushBackCustomItem(child);
            } else {
                // A non-Layout parent does no layout of its own, so absolutely placed children are
                // moved by the parent's anchor in points. E.g. with anchor (0.5, 0.5) and size
                // 100x40, a child at (10, 5) moves to (60, 25).
                if (!dynamic_cast<Layout*>(widget) && child->getPositionType() == Widget::PositionType::ABSOLUTE)
                    child->setPosition(child->getPosition() + widget->getAnchorPointInPoints());
                widget->addChild(child);
            }
        }
    }
    return widget;
}

} // namespace

// The instance is created lazily on the first call and kept until destroyInstance.
GUIReader* GUIReader::getInstance() {
    if (!s_reader)
        s_reader = new GUIReader();
    return s_reader;
}

void GUIReader::destroyInstance() {
    if (s_reader) {
        // After release the pointer is cleared, so the next getInstance builds a new reader.
        s_reader->release();
        s_reader = nullptr;
    }
}

int GUIReader::getVersionInteger(const char* str) {
    if (!str)
        return 0;
    // Up to four dot-separated numbers, each one digit in the original scheme: 1.2.0.0 -> 1200.
    int parts[4] = {0, 0, 0, 0};
    int index = 0;
    const char* p = str;
    // At most four parts are read and anything after them is ignored. atoi stops at the first
    // non-digit, so a part like "x" counts as 0.
    while (*p && index < 4) {
        parts[index++] = std::atoi(p);
        while (*p && *p != '.')
            ++p;
        if (*p == '.')
            ++p;
    }
    // Each part is weighted by a fixed power of ten, so a part of two digits spills into the next
    // place: "2.1.10" gives 2000 + 100 + 100 = 2200.
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

void GUIReader::storeFileDesignSize(const char* fileName, const Size& size) {
    // The key is the name as passed, not the resolved path, and a repeated name overwrites the
    // earlier size.
    if (fileName)
        _fileDesignSizes[fileName] = size;
}

Size GUIReader::getFileDesignSize(const char* fileName) const {
    // A null or unknown name gives a zero size.
    if (!fileName)
        return Size::ZERO;
    auto found = _fileDesignSizes.find(fileName);
    return found != _fileDesignSizes.end() ? found->second : Size::ZERO;
}

Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    // Binary layouts are only logged, and the result is always nullptr.
    CCLOG("GUIReader: binary layouts are not read (\"%s\")", fileName ? fileName : "");
    return nullptr;
}

Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fileName);
    std::string content;
    // An unresolved name is reported as a missing resource before any read is tried.
    if (fullPath.empty()) {
        cocos2d::logMissingResource("Layout", fileName);
        return nullptr;
    }
    if (files->getContents(fullPath, &content) != cocos2d::FileUtils::Status::OK || content.empty()) {
        cocos2d::log("GUIReader: layout \"%s\" cannot be read", fileName);
        return nullptr;
    }
    // The nesting depth is checked on the raw text before rapidjson parses it, and the load stops
    // if that check fails.
    if (!cocos2d::checkJsonDepth(content.data(), content.size(), fileName))
        return nullptr;
    rapidjson::Document document;
    // Parsing stops after the first complete value, so bytes after the root object are not
    // examined.
    document.Parse<rapidjson::kParseStopWhenDoneFlag>(content.c_str(), content.size());
    if (document.HasParseError() || !document.IsObject()) {
        cocos2d::log("GUIReader: layout \"%s\" is not valid JSON", fileName);
        return nullptr;
    }
    const JsonValue* tree = json::getObject(document, "widgetTree");
    if (!tree) {
        cocos2d::log("GUIReader: layout \"%s\" has no widget tree", fileName);
        return nullptr;
    }

    ReadContext context;
    const std::string name(fileName);
    // Everything up to and including the last '/'. E.g. "ui/main.json" gives "ui/", and a name
    // without a slash gives an empty folder because npos + 1 wraps to 0.
    context.jsonPath = name.substr(0, name.rfind('/') + 1);
    _filePath = context.jsonPath;

    // The sheets first: the widgets name their frames.
    const JsonValue* textures = json::getArray(document, "textures");
    const JsonValue* texturesPng = json::getArray(document, "texturesPng");
    // Sheets are loaded before the tree because PLIST pictures name frames that must already be in
    // the SpriteFrameCache when the widgets load them.
    if (textures) {
        for (rapidjson::SizeType i = 0; i < textures->Size(); ++i) {
            if (!(*textures)[i].IsString())
                continue;
            std::string plist = context.jsonPath + (*textures)[i].GetString();
            if (!files->isFileExist(plist)) {
                cocos2d::logMissingResource("Sprite sheet", plist, fileName);
                continue;
            }
            // The entry at the same index of "texturesPng", when it is a non-empty string, names
            // the sheet's image file. Otherwise the cache works out the image from the plist
            // itself.
            if (texturesPng && i < texturesPng->Size() && (*texturesPng)[i].IsString() &&
                (*texturesPng)[i].GetStringLength() > 0)
                cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                    plist, context.jsonPath + (*texturesPng)[i].GetString());
            else
                cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        }
    }
    const Size designSize(json::getFloat(document, "designWidth"), json::getFloat(document, "designHeight"));
    // The design size is stored before the tree is built, so it stays recorded even if building
    // the tree fails.
    storeFileDesignSize(fileName, designSize);

    Widget* widget = widgetFromJson(*tree, context, 0);
    if (!widget)
        return nullptr;
    // A root the file left without a size takes the design size.
    if (widget->getContentSize().equals(Size::ZERO))
        widget->setContentSize(designSize);
    return widget;
}

} // namespace cocostudio
