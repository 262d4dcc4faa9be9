// The countdown before a level: the "UI_animation3" armature plays "begin_123" over a dimmed
// screen, its keyframes ring the countdown and the start, and its first movement event starts the
// level. It claims every touch while it runs. Should the armature never report a movement (a
// missing or broken animation), the level starts anyway after a bounded wait.
#pragma once

#include "BaseLayer.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <string>

class GameLayer;

class CountDownLayer : public BaseLayer {
public:
    // The longest the countdown waits for its armature's movement event, in scheduler seconds.
    static constexpr float MOVEMENT_WAIT_LIMIT = 6.0f;
    static constexpr int SHADE_TAG = 2;

    static CountDownLayer* create(GameLayer* scene);

    CountDownLayer();

    virtual bool init(GameLayer* scene);
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual void onFinish(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                          const std::string& movement);

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onEnter() override;
    void onExit() override;

private:
    using BaseLayer::init;
    // Starts the level once and removes the countdown.
    void finish();

    GameLayer* _scene;
    bool _finished;
};
