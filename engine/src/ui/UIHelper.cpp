#include "ui/UIHelper.h"

#include <algorithm>

#include "math/AffineTransform.h"
#include "ui/UILayout.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    if (!root)
        return nullptr;
    if (root->getTag() == tag)
        return root;
    for (Node* child : root->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByTag(widget, tag))
                return found;
    return nullptr;
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    for (Node* child : root->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            if (Widget* found = seekWidgetByName(widget, name))
                return found;
    return nullptr;
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    if (!root)
        return nullptr;
    if (root->getActionTag() == tag)
        return root;
    for (Node* child : root->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            if (Widget* found = seekActionWidgetByActionTag(widget, tag))
                return found;
    return nullptr;
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    // Byte offsets of the characters; continuation bytes (10xxxxxx) belong to the character before.
    std::vector<size_t> starts;
    for (size_t i = 0; i < str.size(); ++i)
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (start >= starts.size())
        return "";
    size_t from = starts[start];
    size_t endChar = length > starts.size() - start ? starts.size() : start + length;
    size_t to = endChar < starts.size() ? starts[endChar] : str.size();
    return str.substr(from, to - from);
}

void Helper::doLayout(Node* rootNode) {
    if (!rootNode)
        return;
    if (auto* layout = dynamic_cast<Layout*>(rootNode))
        layout->forceDoLayout();
    for (Node* child : rootNode->getChildren())
        doLayout(child);
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    float x = std::min(std::max(capInsets.origin.x, 0.0f), textureSize.width);
    float y = std::min(std::max(capInsets.origin.y, 0.0f), textureSize.height);
    float width = std::min(std::max(capInsets.size.width, 0.0f), textureSize.width - x);
    float height = std::min(std::max(capInsets.size.height, 0.0f), textureSize.height - y);
    return Rect(x, y, width, height);
}

Rect Helper::convertBoundingBoxToScreen(Node* node) {
    if (!node)
        return Rect::ZERO;
    const Size& size = node->getContentSize();
    return RectApplyTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
}

} // namespace ui
} // namespace cocos2d
