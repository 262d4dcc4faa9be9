// The gem counter with its add button. Layout 0 stands on the level choice; layout 1 on the tower
// research and hero detail screens.
#pragma once

#include "cocos2d.h"

class GemWidget : public cocos2d::Node {
public:
    static GemWidget* create(int layout);

    GemWidget();
    virtual bool init(int layout);

    int getLayout() const { return m_layout; }

private:
    using cocos2d::Node::init;

    int m_layout;
};
