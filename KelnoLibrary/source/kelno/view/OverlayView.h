// A view above the game, in place of a view added to the top view controller: a rectangle given
// in screen points (origin at the top left, y down, as the platform measures views) with a colour,
// texts and buttons. It lives under the view host's root, so it stays over every scene, and it
// takes the touches that fall inside it (every touch when it is modal) before the game sees them.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>
#include <vector>

namespace kelno {
namespace view {

class OverlayView : public cocos2d::Node {
public:
    // kind names what the view is ("alert", "store", "banner", "plaque", "video", "splash") and
    // owner who shows it (a network's agent, the store); tests and the host find views by them.
    static OverlayView* create(const std::string& kind, const std::string& owner, const cocos2d::Rect& frame,
                               const cocos2d::Color4B& color, bool modal);

    const std::string& getKind() const { return m_kind; }
    const std::string& getOwner() const { return m_owner; }
    // In screen points.
    const cocos2d::Rect& getFrame() const { return m_frame; }
    void setFrame(const cocos2d::Rect& frame);
    bool isModal() const { return m_modal; }
    // A view that is only a picture (a simulated network's banner strip: nothing on it answers a
    // tap) lets the touches inside it through to the game, so that a button the strip stands over
    // still takes its taps. Views are touch targets unless told.
    void setPassesTouches(bool passes) { m_passesTouches = passes; }
    bool passesTouches() const { return m_passesTouches; }

    // A line of text at a point of the view (screen points from the view's top left, centred
    // there); returns the label so that it can be changed.
    cocos2d::Label* addText(const std::string& text, float size, const cocos2d::Vec2& at,
                            const cocos2d::Color3B& color = cocos2d::Color3B::WHITE);
    // A button over a rectangle of the view (screen points from the view's top left).
    void addButton(const std::string& name, const std::string& title, const cocos2d::Rect& area,
                   std::function<void()> onClick);
    // A button whose face is a picture stretched over its rectangle, with neither a back nor a title.
    void addPictureButton(const std::string& name, cocos2d::Sprite* picture, const cocos2d::Rect& area,
                          std::function<void()> onClick);
    // A picture stretched over a rectangle of the view (screen points from the view's top left).
    void addPicture(cocos2d::Sprite* picture, const cocos2d::Rect& area);
    // The buttons' names, in the order they were added.
    std::vector<std::string> getButtonNames() const;
    // Presses a button by name as a touch would; false when there is none.
    bool press(const std::string& name);
    // The texts of the view, in the order they were added.
    std::vector<std::string> getTexts() const;

    // Takes the view off the screen.
    void dismiss();

    void onEnter() override;
    void onExit() override;

protected:
    bool initOverlay(const std::string& kind, const std::string& owner, const cocos2d::Rect& frame,
                     const cocos2d::Color4B& color, bool modal);

private:
    struct Button {
        std::string name;
        cocos2d::Rect area; // in the view, screen points from its top left
        std::function<void()> onClick;
    };

    // Converts a point of the view (screen points from its top left) to the view's node space.
    cocos2d::Vec2 toLocal(const cocos2d::Vec2& viewPoint) const;
    void layout();

    std::string m_kind;
    std::string m_owner;
    cocos2d::Rect m_frame;
    bool m_modal = false;
    bool m_passesTouches = false;
    cocos2d::LayerColor* m_background = nullptr;
    std::vector<Button> m_buttons;
    std::vector<cocos2d::Label*> m_texts;
    std::vector<std::pair<cocos2d::Label*, cocos2d::Vec2>> m_textPlaces;
    std::vector<std::pair<cocos2d::LayerColor*, cocos2d::Rect>> m_buttonBacks;
    std::vector<std::pair<cocos2d::Sprite*, cocos2d::Rect>> m_pictures;
    cocos2d::EventListenerTouchOneByOne* m_listener = nullptr;
};

} // namespace view
} // namespace kelno
