// A layer that receives the message centre's broadcasts exactly while it is in the running scene.
#pragma once

#include "MessageDelegator.h"

#include "cocos2d.h"

class DelegatorLayer : public cocos2d::Layer, public MessageDelegator {
public:
    void onMessage(int id) override;
    void onEnter() override;
    void onExit() override;
};
