#pragma once
// Reads cocostudio 1.x UI layouts (JSON) into ui widgets.
//
// The file's "textures" (sprite sheets, relative to the layout's folder) are loaded into the
// sprite-frame cache first, then "widgetTree" is built: each node's "classname" (Panel, Button,
// CheckBox, ImageView, Label, LabelAtlas, LabelBMFont, LoadingBar, Slider, TextField, ScrollView,
// ListView, PageView, and the newer names Layout, Text, TextAtlas, TextBMFont) with its "options"
// and "children" in file order. Pictures are read from both exporter styles: objects
// {"path", "plistFile", "resourceType"} ("fileNameData", "normalData", ...; type 0 a file relative
// to the layout, 1 a sprite frame) and the older plain names ("fileName", "normal", ... with
// "useMergedTexture" for frames). A child of a widget that is not a Layout is moved by its
// parent's anchor point, as the editor places it; a zero-size root takes the design size.
// Bad files give null with a log line.

#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {
namespace ui {
class Widget;
}
} // namespace cocos2d

namespace cocostudio {

class GUIReader : public cocos2d::Ref {
public:
    static GUIReader* getInstance();
    static void destroyInstance();
    CC_DEPRECATED_ATTRIBUTE static GUIReader* shareReader() { return getInstance(); }
    CC_DEPRECATED_ATTRIBUTE static void purge() { destroyInstance(); }

    /** The widget tree of the file (autoreleased), or null. */
    cocos2d::ui::Widget* widgetFromJsonFile(const char* fileName);
    /** Binary (.csb) layouts are not read: null with a log line. */
    cocos2d::ui::Widget* widgetFromBinaryFile(const char* fileName);

    /** "1.2.0.0" gives 1200. */
    int getVersionInteger(const char* str);
    void storeFileDesignSize(const char* fileName, const cocos2d::Size& size);
    cocos2d::Size getFileDesignSize(const char* fileName) const;
    void setFilePath(const std::string& strFilePath) { _filePath = strFilePath; }
    const std::string& getFilePath() const { return _filePath; }

protected:
    GUIReader() = default;
    ~GUIReader() = default;

    std::string _filePath;
    std::unordered_map<std::string, cocos2d::Size> _fileDesignSizes;
};

} // namespace cocostudio
