// The overlay of one tutorial step: a dark mask with a round spotlight over the point to touch and
// a pointing hand, a hint frame with a fixed picture composition, a tip bar (at the top, or where the
// step places it), a hero's speech bar with portrait and voice, or the narrator's bar. Creating a
// step pauses the battle; answering it (a tap, its last touch point, its button) lets the battle go
// on. A step that does not hold the screen lets every touch through but those on its own bar, which
// close it (a tap on a button under the bar goes on to the button). A step whose record names a next
// step opens step id + 1 itself, in the same parent with the same z order and tag (in the battle
// through the battle, which opens a lesson only between the player's actions), so a search by tag
// finds the tutorial through a whole chain. Some steps write the tutorial's progress keys, and
// closing certain story lines has the battle build its preset towers.
#pragma once

#include "HandAim.h"
#include "TouchListener.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <functional>
#include <memory>
#include <vector>

class GuideBase;
class GuideOperate;
class SoundIdMap;
class ZyButton;

class GuideLayer : public cocos2d::Layer, public TouchListener {
public:
    // Tag of the speech, narrator's and tip bars: taps wait until the bar is nearly shown.
    static constexpr int BAR_TAG = 111;
    static constexpr int HAND_Z_ORDER = 3;
    // A touch point is met by a touch closer than this.
    static constexpr float TOUCH_RADIUS = 32;
    static constexpr float HAND_SCALE = 0.7f;
    static constexpr float SPOTLIGHT_RADIUS = 55;
    static constexpr const char* SHEET = "images/newbieGuide/newbieGuide.plist";

    // A new step layer, or null when the tutorial has no such step. The battle pause is set at once;
    // a refused step leaves it as it was. The caller adds the layer; it removes itself.
    static GuideLayer* create(int step);
    // Whether the step teaches what a tower's ring does (its hint frame shows the upgrade and sale
    // picture): it means something only once a tower stands to be tapped.
    static bool isAboutATowersRing(int step);
    // The pointing hand's finger and palm around its fingertip, unturned, at the scale it is shown.
    static HandAim::Shape handShape();
    // Turns a pointing hand of this picture and scale (a step's, or a hint's that another screen
    // shows) around its fingertip, where it stands in its parent, so that its body covers no word or
    // number shown near its point and stays on the screen.
    static void aimPointingHand(cocos2d::Node* hand);

    GuideLayer();
    ~GuideLayer() override;

    void onEnter() override;
    void onExit() override;
    // Keeps the hand's body off the words and numbers around its point as they come and go (a build
    // ring opens under the hand after the tap that the hand moved on from).
    void update(float delta) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // Moves and cancels change nothing.
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool init(int step);
    virtual bool isTouchActive();
    virtual void setTouchActive(bool active);

    // Keeps a non-empty function as the close callback (run by the hint frame's button only).
    GuideLayer* setCallFuncAfterClose(std::function<void()> callback);

    // The step ends after its last touch point or the narrator's wait: the next step takes its place.
    void finishStep();
    // The hint frame's button (picIds 9 to 11).
    void onKnowButton(ZyButton* button);
    void playStepVoice();

    const GuideBase* getGuide() const { return m_guide; }
    int getPointState() const { return m_pointState; }
    const std::vector<cocos2d::Vec2>& getPendingPoints() const { return m_points; }
    cocostudio::Armature* getHand() const { return m_hand; }
    cocos2d::LayerColor* getMask() const { return m_mask; }
    cocos2d::DrawNode* getSpotlight() const { return m_stencil; }
    // What carries the step's words: its hint frame, tip bar, speech bar or narrator's bar; null for
    // a pointer alone.
    cocos2d::Node* getLine() const { return m_line; }

private:
    using cocos2d::Layer::init;

    void buildSpotlight();
    void buildOperateStep();
    void buildHintFrame();
    void addComposition(cocos2d::Node* frame, int picId);
    void addTeacher(cocos2d::Sprite* frame);
    static cocos2d::Vec2 tipPlace(const GuideOperate& step);
    void buildTipBar(const cocos2d::Vec2& place);
    void buildSpeechBar(int heroId);
    void buildNarratorBar();
    void runEntry();
    void onReady(GLubyte maskOpacity);
    void coverRisingScreen();
    void writeProgressOnBuild();
    void writeProgressOnExit();
    // Step id + 1 in this layer's parent, with this layer's z order and tag.
    void openNextStep();
    void leaveAfter(float seconds);
    bool isBarShowing();
    // A step that does not hold the screen takes only the taps on its own bar, which close it, and
    // not those on a button under the bar, which go on to the button.
    bool isOnBar(cocos2d::Touch* touch);
    bool isOverAButton(cocos2d::Touch* touch);
    bool takesTouches() const;
    void showHand(bool shown);
    // Turns the hand around its fingertip so that its body covers no figure near its point.
    void aimHand();

    bool m_touchActive;
    const GuideBase* m_guide;
    int m_pointState;
    std::vector<cocos2d::Vec2> m_points;
    cocostudio::Armature* m_hand;
    cocos2d::LayerColor* m_mask;
    cocos2d::DrawNode* m_stencil;
    std::unique_ptr<SoundIdMap> m_sounds;
    std::function<void()> m_callFuncAfterClose;
    bool m_finished;
    bool m_hasHintFrame;
    cocos2d::Node* m_line;
};
