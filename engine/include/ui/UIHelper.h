#pragma once
// Finding widgets in a widget tree, and small text and layout helpers.

#include <string>

#include "math/Geometry.h"

namespace cocos2d {

class Node;

namespace ui {

class Widget;

class Helper {
public:
    /**
     * The first widget with the tag: the root itself, then its child widgets depth first in child
     * order (nodes that are not widgets are not searched). Null when none.
     */
    static Widget* seekWidgetByTag(Widget* root, int tag);
    /** The first widget with the name, in the same order; null when none. */
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
    /** length UTF-8 characters from character start ("" when start is past the end). */
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);
    /** Lays out every Layout in the tree now. */
    static void doLayout(Node* rootNode);
    static void changeLayoutSystemActiveState(bool active) { (void)active; }
    /** Cap insets clamped to the texture. */
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);
    /** The node's bounding box in world space. */
    static Rect convertBoundingBoxToScreen(Node* node);
};

} // namespace ui
} // namespace cocos2d
