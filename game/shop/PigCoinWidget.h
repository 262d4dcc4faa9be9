// The pig-coin counter with its add button. Layout 0 stands on the level choice; layout 1 on the tower
// research and hero detail screens.
#pragma once

#include "cocos2d.h"

class PigCoinWidget : public cocos2d::Node {
public:
    static PigCoinWidget* create(int layout);

    PigCoinWidget();
    virtual bool init(int layout);

    int getLayout() const { return m_layout; }

private:
    using cocos2d::Node::init;

    int m_layout;
};
