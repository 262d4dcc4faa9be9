/*
 * Keeps the root of the overlay views in the Director's notification node and converts between
 * screen points and design points. Views are measured in screen points with y down, and toDesign
 * and designScale turn these into the design space the scene graph uses. showAlert builds a modal
 * view from these pieces.
 */
#include "kelno/view/ViewHost.h"

#include "kelno/view/OverlayView.h"

USING_NS_CC;

namespace kelno {
namespace view {

namespace {

const char* const ROOT_NAME = "kelno.views";

constexpr float ALERT_WIDTH = 420;
constexpr float ALERT_HEIGHT = 200;

} // namespace

Node* ViewHost::getRoot() {
    Director* director = Director::getInstance();
    Node* root = director->getNotificationNode();
    // A notification node under any other name is replaced by the root here.
    if (root != nullptr && root->getName() == ROOT_NAME) {
        return root;
    }
    root = Node::create();
    root->setName(ROOT_NAME);
    // Not part of any scene: it runs its own enter so that its views' actions and listeners live.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    director->setNotificationNode(root);
    return root;
}

Size ViewHost::getScreenSize() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // A frame of zero size falls back to the design size, which makes designScale return (1, 1).
    if (view != nullptr && view->getFrameSize().width > 0 && view->getFrameSize().height > 0) {
        return view->getFrameSize();
    }
    return director->getWinSize();
}

Vec2 ViewHost::designScale() {
    const Size screen = getScreenSize();
    const Size design = Director::getInstance()->getWinSize();
    if (screen.width <= 0 || screen.height <= 0 || design.width <= 0 || design.height <= 0) {
        return Vec2(1, 1);
    }
    // With a 375 by 667 screen and a 750 by 1334 design size, the scale is (2, 2).
    return Vec2(design.width / screen.width, design.height / screen.height);
}

Rect ViewHost::toDesign(const Rect& frame) {
    const Vec2 scale = designScale();
    const Size design = Director::getInstance()->getWinSize();
    const float width = frame.size.width * scale.x;
    const float height = frame.size.height * scale.y;
    // Flips y: at that scale, the frame (0, 0, 375, 100) becomes the design rectangle (0, 1134,
    // 750, 200).
    return Rect(frame.origin.x * scale.x, design.height - frame.origin.y * scale.y - height, width, height);
}

void ViewHost::addView(OverlayView* view, int z) {
    getRoot()->addChild(view, z);
}

std::vector<OverlayView*> ViewHost::findViews(const std::string& kind, const std::string& owner) {
    std::vector<OverlayView*> found;
    Director* director = Director::getInstance();
    Node* root = director->getNotificationNode();
    if (root == nullptr || root->getName() != ROOT_NAME) {
        return found;
    }
    // Only the root's direct children are looked at, and children that are not overlay views are
    // skipped.
    for (Node* child : root->getChildren()) {
        auto* view = dynamic_cast<OverlayView*>(child);
        if (view != nullptr && (kind.empty() || view->getKind() == kind) &&
            (owner.empty() || view->getOwner() == owner)) {
            found.push_back(view);
        }
    }
    return found;
}

OverlayView* ViewHost::showAlert(const std::string& title, const std::string& message, const std::string& button) {
    const Size screen = getScreenSize();
    const Vec2 scale = designScale();
    // A fixed size in design points, whatever the window.
    const float width = ALERT_WIDTH / scale.x;
    const float height = ALERT_HEIGHT / scale.y;
    // Centred on the screen; at z 100 it stands above the pages at z 60 and 61.
    const Rect frame((screen.width - width) / 2, (screen.height - height) / 2, width, height);
    OverlayView* alert = OverlayView::create("alert", "system", frame, Color4B(40, 40, 48, 235), true);
    alert->addText(title, 28 / scale.y, Vec2(width / 2, height * 0.2f));
    alert->addText(message, 20 / scale.y, Vec2(width / 2, height * 0.45f));
    alert->addButton("cancel", button, Rect(width * 0.3f, height * 0.68f, width * 0.4f, height * 0.22f),
                     [alert]() { alert->dismiss(); });
    addView(alert, 100);
    return alert;
}

} // namespace view
} // namespace kelno
