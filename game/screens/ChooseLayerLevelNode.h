// The sliding row of level buttons of the level choice: one page of 14 buttons per chapter, six
// pages side by side, moved with the finger, snapped to a chapter and paged one chapter at a time.
#pragma once

#include "cocos2d.h"

class ChooseLayerMenuItem;

class ChooseLayerLevelNode : public cocos2d::Node {
public:
    static constexpr float MOVE_SECONDS = 1.0f;
    static constexpr int MENU_Z = 2;
    static constexpr int MARKED_BUTTON_Z = 22;

    // arg: the level choice's entry argument (-1, 0 or 1).
    static ChooseLayerLevelNode* create(int arg);

    ChooseLayerLevelNode();
    virtual bool init(int arg);

    // The button of a level id, or null.
    ChooseLayerMenuItem* getItem(int levelId) const;
    void setChapterOpacity(int chapter, GLubyte opacity);
    // dx: the touch's move since its previous position; total: the drag so far (not used).
    void drag(float dx, float total);
    void pageNext();
    void pagePrevious();
    void moveToChapter(int chapter);
    // The chapter shown, 1 to 6.
    int getCurrentPage() const;

    bool isSnapping() const { return m_snapping; }
    bool isPaging() const { return m_paging; }
    cocos2d::Menu* getMenu() const { return m_menu; }

private:
    using cocos2d::Node::init;

    void pageTo(float x);

    bool m_snapping;
    bool m_paging;
    float m_lastDrag;
    cocos2d::Menu* m_menu;
    cocos2d::Vector<ChooseLayerMenuItem*> m_items;
};
