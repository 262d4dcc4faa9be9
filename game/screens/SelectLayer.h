// Screen 2, the chapter pictures: the six chapter pictures "images/selectlayer/select_level_bg%d.png"
// paged by dragging horizontally. Pages 1 to 5 change with a zoom and tilt (the page left behind
// flies towards or away from the viewer while the new one comes from the other depth), pages 5 and
// 6 with a cross-fade. A drag longer than 150 points commits the change on release; a shorter one
// springs back.
#pragma once

#include "BaseLayer.h"

class SelectLayer : public BaseLayer {
public:
    static constexpr int PAGES = 6;
    static constexpr float COMMIT_DISTANCE = 150;
    static constexpr float ANIMATION_SECONDS = 0.3f;

    CREATE_FUNC(SelectLayer);

    SelectLayer();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // The end of every animation that retires a page.
    void removeNode(cocos2d::Node* node);

    int getPage() const { return m_page; }
    cocos2d::Sprite* getCurrentPage() const { return m_current; }
    cocos2d::Sprite* getIncomingPage() const { return m_incoming; }
    float getBaseScale() const { return m_baseScale; }

private:
    cocos2d::Sprite* addPage(int page, int zOrder);
    void dropIncomingPage();
    void dragTowardsPrevious(float distance);
    void dragTowardsNext(float distance);
    // Animations of 0.3 s; a retired page is removed at their end.
    void fadePage(cocos2d::Sprite* page, GLubyte opacity, bool retire);
    void turnPage(cocos2d::Sprite* page, float scale, float rotation, bool retire);

    cocos2d::Sprite* m_current;
    cocos2d::Sprite* m_incoming;
    cocos2d::Vec2 m_touchStart;
    int m_direction; // 1 towards the previous page, -1 towards the next, 0 none yet
    int m_page;
    float m_baseScale;
    float m_depth;     // how far the pages fly: 5, or 15 between pages 4 and 5
    float m_rate;      // progress per point of drag
    float m_startTilt; // of the incoming page, degrees
};
