// The pass-level gift that the gift selector asks for (gift 4). It has no offer to show: its
// creation always fails, so the selector shows nothing and nothing of pay id 13 is sold.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocos2d.h"

class PassLevelGiftLayer : public BaseDialogLayer, public TouchListener {
public:
    PassLevelGiftLayer();

    // Always false: the gift builds no content.
    bool init() override;

private:
    cocos2d::Vector<cocos2d::Node*> m_items;
};
