// The overlay of one tutorial step of "Config/guide.xml". create answers null when the step cannot
// be opened (no such step, or no tutorial file), and the caller goes on without it.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"

#include <functional>

class GuideLayer : public cocos2d::Layer, public TouchListener {
public:
    static GuideLayer* create(int step);

    GuideLayer();
    virtual bool initWithStep(int step);

    // Kept when not empty, and called when the overlay closes.
    void setCallFuncAfterClose(std::function<void()> callback);
    // Closes the overlay: the kept function runs, then the overlay removes itself.
    void close();

    int getStep() const { return m_step; }

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Whether "Config/guide.xml" holds the step (a story line or an operate step with that id).
    static bool hasStep(int step);

private:
    int m_step;
    std::function<void()> m_callFuncAfterClose;
};
