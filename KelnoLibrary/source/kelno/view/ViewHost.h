// The place of the platform's views over the game window: the root of the overlay views, kept in
// the Director's notification node so that it is drawn after the running scene and stays across
// scene changes, and the screen in points (the window's frame) by which views are measured.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

namespace kelno {
namespace view {

class OverlayView;

class ViewHost {
public:
    // The root under which views stand; created (and entered) on first use with each Director.
    static cocos2d::Node* getRoot();
    // The screen in points: the GL view's frame, or the design size without one.
    static cocos2d::Size getScreenSize();
    // A frame in screen points (origin top left, y down) as a rectangle of design points.
    static cocos2d::Rect toDesign(const cocos2d::Rect& frame);
    // The design points per screen point, along x and y.
    static cocos2d::Vec2 designScale();

    static void addView(OverlayView* view, int z = 0);
    // The views standing now, in drawing order; kind or owner "" matches any.
    static std::vector<OverlayView*> findViews(const std::string& kind = std::string(),
                                               const std::string& owner = std::string());

    // An alert with a title, a message and one button that dismisses it; nothing calls back.
    static OverlayView* showAlert(const std::string& title, const std::string& message, const std::string& button);
};

} // namespace view
} // namespace kelno
