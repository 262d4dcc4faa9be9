// A pickup that a destroyed gift box or barrier leaves on the battle scene: a key, a diamond or a
// flower. Collected by a tap or (keys and diamonds) by itself after 1.15 s, it flies to the counters
// and, in a gift-box level, adds its count to the scene's picked keys or coins. Not a battle object.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

enum KeyToolType {
    KEY_TOOL_KEY = 1,
    KEY_TOOL_DIAMOND = 2,
    KEY_TOOL_FLOWER = 3,
};

class KeyTooL : public cocos2d::Sprite, public TouchListener {
public:
    static KeyTooL* create(int type, int count);
    KeyTooL();

    void onEnter() override;
    void onExit() override;
    virtual bool init(int type, int count);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual void onMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                                 const std::string& movement);

    // Starts the collection (once).
    void collect();
    bool isCollected() const { return _collected; }
    int getType() const { return _type; }
    int getCount() const { return _count; }

private:
    void onArrive();

    bool _collected;
    int _type;
    int _count;
    cocostudio::Armature* _armature;
};
