/*
 * Turns each manifest layout into a UI layout JSON document. WidgetWriter maps one widget's
 * name=value arguments onto an "options" object, filling in defaults and the class's own fields,
 * and takes picture sizes from the manifest's frames. layoutJson makes one node per widget keyed
 * by its path, nests copies of the nodes into their parents, and uses the first widget's node as
 * the whole tree. Every error names the layout member and the widget path.
 */
#include "LayoutBuilder.h"

#include "FileTree.h"
#include "Text.h"

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

using json = nlohmann::json;

constexpr int kDesignWidth = 1136;
constexpr int kDesignHeight = 640;

// Turns each "_" into a blank: "Play_again" shows as "Play again".
std::string words(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '_')
            c = ' ';
    return out;
}

// resourceType is 1 for a sprite frame and 0 for a file, as the callers below pass it.
json pictureData(const std::string& path, int resourceType) {
    return {{"path", path}, {"plistFile", ""}, {"resourceType", resourceType}};
}

class WidgetWriter {
public:
    WidgetWriter(const LayoutSpec& layout, const Manifest& manifest) : _layout(layout), _manifest(manifest) {}

    json options(const WidgetSpec& widget) const {
        const Args& a = widget.args;
        json o;
        o["name"] = widget.name;
        o["classname"] = widget.classname;
        // tag and z are truncated to whole numbers; visible is true unless given as "0", and touch
        // is on only when it is exactly "1".
        o["tag"] = static_cast<int>(argNumber(a, "tag", 0));
        o["actiontag"] = 0;
        o["x"] = argNumber(a, "x", 0);
        o["y"] = argNumber(a, "y", 0);
        o["visible"] = arg(a, "visible", "1") != "0";
        o["touchAble"] = arg(a, "touch", "0") == "1";
        o["ZOrder"] = static_cast<int>(argNumber(a, "z", 0));
        const double scale = argNumber(a, "scale", 1);
        o["scaleX"] = scale;
        o["scaleY"] = scale;
        const bool panel = widget.classname == "Panel";
        // Panels default to anchor 0,0 and every other class to 0.5,0.5; anchor= overrides both.
        double ax = panel ? 0 : 0.5, ay = panel ? 0 : 0.5;
        if (a.count("anchor")) {
            std::vector<std::string> parts = split(arg(a, "anchor"), ',');
            if (parts.size() != 2)
                fail(widget, "anchor needs AX,AY");
            ax = toDouble(parts[0], widget.path);
            ay = toDouble(parts[1], widget.path);
        }
        o["anchorPointX"] = ax;
        o["anchorPointY"] = ay;
        double w = argNumber(a, "w", 0), h = argNumber(a, "h", 0);
        o["ignoreSize"] = false;
        // With frame= the manifest's frame size replaces w= and h=; with only file= the w= and h=
        // values (0 if absent) are still written.
        if (a.count("frame") || a.count("file")) {
            // A picture widget takes its picture's size.
            o["ignoreSize"] = true;
            if (a.count("frame")) {
                const FrameSpec* frame = findFrame(_manifest, arg(a, "frame"));
                if (!frame)
                    fail(widget, "no frame " + arg(a, "frame") + " in the manifest");
                w = frame->width;
                h = frame->height;
            }
        }
        o["width"] = w;
        o["height"] = h;
        // The colour channels are written only when color= is given.
        if (a.count("color")) {
            const unsigned rgb = argColor(a, "color", 0xffffff);
            o["colorR"] = (rgb >> 16) & 255;
            o["colorG"] = (rgb >> 8) & 255;
            o["colorB"] = rgb & 255;
        }
        // Class fields come last so they can overwrite the common ones: a Button is touchable
        // whatever touch= says.
        classOptions(widget, o);
        return o;
    }

private:
    [[noreturn]] void fail(const WidgetSpec& widget, const std::string& message) const {
        throw std::runtime_error(_layout.member + ", widget " + widget.path + ": " + message);
    }

    // frame= wins when both are given; fail never returns, so nothing needs returning after it.
    json picture(const WidgetSpec& widget) const {
        if (widget.args.count("frame"))
            return pictureData(arg(widget.args, "frame"), 1);
        if (widget.args.count("file"))
            return pictureData(arg(widget.args, "file"), 0);
        fail(widget, "needs frame= or file=");
    }

    void classOptions(const WidgetSpec& widget, json& o) const {
        const Args& a = widget.args;
        const std::string& type = widget.classname;
        if (type == "Panel") {
            o["clipAble"] = false;
            o["colorType"] = 0;
            o["bgColorOpacity"] = 0;
            o["backGroundScale9Enable"] = false;
        } else if (type == "ImageView") {
            o["fileNameData"] = picture(widget);
            o["scale9Enable"] = false;
        } else if (type == "Button") {
            json data = picture(widget);
            o["normalData"] = data;
            // Without pressed= the pressed look reuses the normal picture; the disabled look
            // always does.
            o["pressedData"] = a.count("pressed") ? pictureData(arg(a, "pressed"), 1) : data;
            o["disabledData"] = data;
            o["scale9Enable"] = false;
            o["touchAble"] = true;
            o["text"] = words(arg(a, "text"));
            o["fontSize"] = argNumber(a, "size", 24);
            o["fontName"] = "黑体";
        } else if (type == "Label") {
            o["text"] = words(arg(a, "text"));
            o["fontSize"] = argNumber(a, "size", 24);
            o["fontName"] = "黑体";
            o["touchScaleEnable"] = false;
            o["hAlignment"] = 1;
            o["vAlignment"] = 1;
        } else if (type == "LabelAtlas") {
            std::vector<std::string> cell = split(arg(a, "cell"), ',');
            // cell= must split into exactly two numbers, and charmap= must be present.
            if (cell.size() != 2 || !a.count("charmap"))
                fail(widget, "a character map needs charmap= and cell=W,H");
            o["charMapFileData"] = pictureData(arg(a, "charmap"), 0);
            o["itemWidth"] = toInt(cell[0], widget.path);
            o["itemHeight"] = toInt(cell[1], widget.path);
            o["startCharMap"] = arg(a, "start", "0");
            o["stringValue"] = arg(a, "text", "0");
        } else {
            fail(widget, "unknown widget class " + type);
        }
    }

    const LayoutSpec& _layout;
    const Manifest& _manifest;
};

} // namespace

std::string layoutJson(const LayoutSpec& layout, const Manifest& manifest) {
    // The first widget becomes the root, so an empty list is refused before front() is reached.
    if (layout.widgets.empty())
        throw std::runtime_error("layout without widgets: " + layout.member);
    WidgetWriter writer(layout, manifest);
    std::map<std::string, json> nodes;
    // Children are attached from the last widget up, so each parent gets them in file order.
    for (const WidgetSpec& widget : layout.widgets)
        nodes[widget.path] = {{"classname", widget.classname},
                              {"name", widget.name},
                              {"options", writer.options(widget)},
                              {"children", json::array()}};
    // Nodes are copied into their parents by value, so a node must have all its children before it
    // is copied upward; this walk only ensures that when descendants come after their ancestors in
    // the list. For children A then B, B is attached first, giving [B], then A, giving [A, B].
    for (auto it = layout.widgets.rbegin(); it != layout.widgets.rend(); ++it) {
        if (it->parent.empty())
            continue;
        json& children = nodes[it->parent]["children"];
        children.insert(children.begin(), nodes[it->path]);
    }
    json doc;
    doc["version"] = "1.6.0.0";
    doc["designWidth"] = kDesignWidth;
    doc["designHeight"] = kDesignHeight;
    doc["textures"] = layout.sheets;
    json pngs = json::array();
    for (const std::string& sheet : layout.sheets)
        pngs.push_back(sheet.substr(0, sheet.rfind('.')) + ".png");
    doc["texturesPng"] = pngs;
    // Only the first widget's subtree is output; any other widget without a parent is left out.
    doc["widgetTree"] = nodes[layout.widgets.front().path];
    doc["animation"] = {{"actionlist", json::array()}};
    // dump(1) indents each level by one space, and the newline ends the file.
    return doc.dump(1) + "\n";
}

void buildLayouts(const Manifest& manifest, FileTree& out) {
    // Each layout goes to its own member; an error in a widget stops the build at that layout.
    for (const LayoutSpec& layout : manifest.layouts)
        out.write(layout.member, layoutJson(layout, manifest));
}

} // namespace assetgen
