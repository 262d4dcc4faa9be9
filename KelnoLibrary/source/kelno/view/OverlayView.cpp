/*
 * Draws a platform view over the game: a coloured rectangle laid out in screen points (origin top
 * left, y down) and mapped into design points through the view host's scale. Texts, button backs
 * and pictures are stored with the screen-point place they were added at, so layout can place them
 * again whenever the frame changes. Buttons are only rectangles with callbacks, and a touch ending
 * inside one, or press by name, runs its callback. The touch listener exists only between onEnter
 * and onExit, at a priority ahead of the game's listeners.
 */
#include "kelno/view/OverlayView.h"

#include "kelno/view/ViewHost.h"

USING_NS_CC;

namespace kelno {
namespace view {

namespace {

// Overlay listeners come before every listener of the game.
constexpr int TOUCH_PRIORITY = -100000;
const char* const FONT = "黑体";

} // namespace

// Returns an autoreleased view, or null when allocation or init fails, so the caller must add it
// to a parent before the autorelease pool drains.
OverlayView* OverlayView::create(const std::string& kind, const std::string& owner, const Rect& frame,
                                 const Color4B& color, bool modal) {
    auto* view = new (std::nothrow) OverlayView();
    if (view != nullptr && view->initOverlay(kind, owner, frame, color, modal)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool OverlayView::initOverlay(const std::string& kind, const std::string& owner, const Rect& frame,
                              const Color4B& color, bool modal) {
    if (!Node::init()) {
        return false;
    }
    m_kind = kind;
    m_owner = owner;
    m_modal = modal;
    // The background sits at z 0, under button backs and pictures at z 1 and texts at z 2.
    m_background = LayerColor::create(color);
    m_background->ignoreAnchorPointForPosition(true);
    addChild(m_background, 0);
    setFrame(frame);
    return true;
}

void OverlayView::setFrame(const Rect& frame) {
    m_frame = frame;
    layout();
}

// Scales by design points per screen point and flips y against the frame height: with a frame 200
// high and a scale of (2, 2), the point (10, 20) becomes (20, 360).
Vec2 OverlayView::toLocal(const Vec2& viewPoint) const {
    const Vec2 scale = ViewHost::designScale();
    return Vec2(viewPoint.x * scale.x, (m_frame.size.height - viewPoint.y) * scale.y);
}

// Recomputes every child from its stored screen-point place, so it must run after the frame or the
// screen's scale changes.
void OverlayView::layout() {
    const Rect design = ViewHost::toDesign(m_frame);
    setPosition(design.origin);
    setContentSize(design.size);
    m_background->setContentSize(design.size);
    for (auto& text : m_textPlaces) {
        text.first->setPosition(toLocal(text.second));
    }
    const Vec2 scale = ViewHost::designScale();
    for (auto& back : m_buttonBacks) {
        const Rect& area = back.second;
        back.first->setContentSize(Size(area.size.width * scale.x, area.size.height * scale.y));
        // The back's anchor is ignored, so its position is its bottom left corner, which in the
        // view's y-down points is the area's lower edge.
        back.first->setPosition(toLocal(Vec2(area.origin.x, area.origin.y + area.size.height)));
    }
    for (auto& picture : m_pictures) {
        const Rect& area = picture.second;
        const Size size = picture.first->getContentSize();
        // Stretches the picture to its area whatever its own size; with its anchor at the top
        // left, the area's origin is where it is placed.
        picture.first->setScale(area.size.width * scale.x / size.width, area.size.height * scale.y / size.height);
        picture.first->setPosition(toLocal(area.origin));
    }
}

Label* OverlayView::addText(const std::string& text, float size, const Vec2& at, const Color3B& color) {
    const Vec2 scale = ViewHost::designScale();
    // The font size is given in screen points and turned into design points, like every other
    // length.
    Label* label = Label::createWithSystemFont(text, FONT, size * scale.y);
    label->setColor(color);
    label->setPosition(toLocal(at));
    addChild(label, 2);
    m_texts.push_back(label);
    m_textPlaces.emplace_back(label, at);
    return label;
}

void OverlayView::addButton(const std::string& name, const std::string& title, const Rect& area,
                            std::function<void()> onClick) {
    LayerColor* back = LayerColor::create(Color4B(90, 110, 160, 255));
    back->ignoreAnchorPointForPosition(true);
    addChild(back, 1);
    m_buttonBacks.emplace_back(back, area);
    m_buttons.push_back(Button{name, area, std::move(onClick)});
    // The title is centred on the button at half the button's height; layout then gives the new
    // back its size and place.
    addText(title, area.size.height * 0.5f, Vec2(area.getMidX(), area.getMidY()));
    layout();
}

void OverlayView::addPictureButton(const std::string& name, Sprite* picture, const Rect& area,
                                   std::function<void()> onClick) {
    m_buttons.push_back(Button{name, area, std::move(onClick)});
    addPicture(picture, area);
}

void OverlayView::addPicture(Sprite* picture, const Rect& area) {
    picture->setAnchorPoint(Vec2(0, 1));
    addChild(picture, 1);
    m_pictures.emplace_back(picture, area);
    layout();
}

std::vector<std::string> OverlayView::getButtonNames() const {
    std::vector<std::string> names;
    for (const Button& button : m_buttons) {
        names.push_back(button.name);
    }
    return names;
}

std::vector<std::string> OverlayView::getTexts() const {
    std::vector<std::string> texts;
    for (Label* label : m_texts) {
        texts.push_back(label->getString());
    }
    return texts;
}

bool OverlayView::press(const std::string& name) {
    for (const Button& button : m_buttons) {
        if (button.name == name) {
            // The callback may dismiss the view; keep it alive through the call.
            retain();
            // A copy, so the function stays valid even if the callback adds buttons and m_buttons
            // reallocates.
            std::function<void()> onClick = button.onClick;
            if (onClick) {
                onClick();
            }
            release();
            return true;
        }
    }
    return false;
}

void OverlayView::dismiss() {
    removeFromParent();
}

void OverlayView::onEnter() {
    Node::onEnter();
    m_listener = EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](Touch* touch, Event*) {
        // A non-modal view that passes touches never claims one; a modal view claims every touch,
        // and any other view only the touches inside its box.
        if (!isVisible() || (m_passesTouches && !m_modal)) {
            return false;
        }
        return m_modal || getBoundingBox().containsPoint(touch->getLocation());
    };
    m_listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The root is at the origin, so the touch location minus the view's position is a point in
        // the view's node space.
        const Vec2 local = touch->getLocation() - getPosition();
        const Vec2 scale = ViewHost::designScale();
        // Back to points from the view's top left.
        const Vec2 viewPoint(local.x / scale.x, m_frame.size.height - local.y / scale.y);
        // The first button whose area holds the point where the touch ends takes it, and areas are
        // tested in the order they were added.
        for (const Button& button : m_buttons) {
            if (button.area.containsPoint(viewPoint)) {
                press(button.name);
                return;
            }
        }
    };
    // A higher z order gives a lower priority value, which the dispatcher serves first: an alert
    // at z 100 gets -100100 and is asked before a page at z 60 with -100060.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener,
                                                                                      TOUCH_PRIORITY - getLocalZOrder());
}

void OverlayView::onExit() {
    // Removing the listener here stops a detached view from taking touches, and clearing the
    // pointer lets onEnter make a new one.
    if (m_listener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_listener);
        m_listener = nullptr;
    }
    Node::onExit();
}

} // namespace view
} // namespace kelno
