/*
 * Searches a widget tree for the first widget that matches a tag, name or action tag, cuts UTF-8
 * strings by character index, forces layouts through a node tree, clamps cap insets to a texture
 * and maps a node's bounds to world space. The three searches share one depth-first helper, which
 * checks the root before its children.
 */
#include "ui/UIHelper.h"

#include <algorithm>

#include "math/AffineTransform.h"
#include "ui/UILayout.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

namespace {

// The root first, then each child's subtree in child order: the first widget that matches.
template <typename Match>
Widget* seekFirst(Widget* root, const Match& match) {
    if (!root)
        return nullptr;
    if (match(root))
        return root;
    // Non-widget children are skipped together with their subtrees, so widgets below them are not
    // found.
    for (Node* child : root->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            if (Widget* found = seekFirst(widget, match))
                return found;
    return nullptr;
}

} // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
    return seekFirst(root, [tag](Widget* widget) { return widget->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
    return seekFirst(root, [&name](Widget* widget) { return widget->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return seekFirst(root, [tag](Widget* widget) { return widget->getActionTag() == tag; });
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
    // Byte offsets of the characters; continuation bytes (10xxxxxx) belong to the character before.
    std::vector<size_t> starts;
    for (size_t i = 0; i < str.size(); ++i)
        if ((static_cast<unsigned char>(str[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    // start counts characters; a start at or past the last character gives "".
    if (start >= starts.size())
        return "";
    size_t from = starts[start];
    // A length reaching past the end is cut to the last character. Comparing it with the remaining
    // count avoids overflow in start + length. For "aéb", starts is [0,1,3]: start 1 with length 5
    // makes endChar 3 and to 4, giving "éb", while length 1 gives to = starts[2] = 3, giving "é".
    size_t endChar = length > starts.size() - start ? starts.size() : start + length;
    size_t to = endChar < starts.size() ? starts[endChar] : str.size();
    return str.substr(from, to - from);
}

void Helper::doLayout(Node* rootNode) {
    if (!rootNode)
        return;
    if (auto* layout = dynamic_cast<Layout*>(rootNode))
        layout->forceDoLayout();
    // Recurses into every child, not only layouts, so layouts nested under plain nodes are laid
    // out too.
    for (Node* child : rootNode->getChildren())
        doLayout(child);
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
    // The origin is clamped into the texture, then the size is clamped to what is left; texture
    // 100x50 with insets (-10, 20, 200, 40) gives (0, 20, 100, 30).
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
    // The content rect under the node-to-world transform; a null node gives Rect::ZERO.
    return RectApplyTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
}

} // namespace ui
} // namespace cocos2d
