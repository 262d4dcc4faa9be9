// The loading overlay the battle scene shows (z 4, tag 123) while it builds itself.
#pragma once

#include "cocos2d.h"

class LoadingLayer : public cocos2d::Layer {
public:
    CREATE_FUNC(LoadingLayer);

    bool init() override;
};
