// The paging strip under the level choice's chapter pages: five zoomable chapter pairs (pairs[j]
// joins chapter 6 - j, outer, and chapter 5 - j, inner) of which the current two are first and
// second, and the row of level buttons. Drags zoom the visible pair and slide the buttons;
// releasing finishes the zoom and snaps the buttons to the chapter reached; the arrows page whole
// chapters; scrollToPage walks to a chapter and opens its start dialog there.
#pragma once

#include "cocos2d.h"

#include <string>
#include <vector>

class ChooseLayerBgSprite;
class ChooseLayerLevelNode;

class ChooseLayerBgManager : public cocos2d::Node {
public:
    static constexpr int PAIR_COUNT = 5;
    static constexpr float UPDATE_INTERVAL = 0.016f;
    static constexpr float SWITCH_AGAIN_DELAY = 1.1f;
    static constexpr float SCROLL_STEP_INTERVAL = 1.2f;
    static constexpr int START_DIALOG_Z = 222;

    // The four picture lists of the chapter pages (index k: chapter 6 - k); the flag is always true;
    // arg is the level choice's entry argument.
    static ChooseLayerBgManager* create(const std::vector<std::string>& names, const std::vector<float>& scales,
                                        const std::vector<cocos2d::Vec2>& positions,
                                        const std::vector<float>& rotations, bool flag, int arg);

    ChooseLayerBgManager();
    virtual bool init(const std::vector<std::string>& names, const std::vector<float>& scales,
                      const std::vector<cocos2d::Vec2>& positions, const std::vector<float>& rotations, bool flag,
                      int arg);

    void pageNext();
    void pagePrevious();
    void scrollToPage(int chapter);
    int getCurrentPage() const;

    bool hasPair() const { return m_first != nullptr && m_second != nullptr; }
    bool isMoving() const;
    // A pair zooms or the buttons still slide to a chapter: a page turn now would part the pictures
    // from the buttons.
    bool isTurning() const;
    void stopPair();
    void recordPairStart();
    void drag(float dx, cocos2d::Touch* touch);
    void settle();
    void onUpdate(float dt);

    ChooseLayerLevelNode* getLevelNode() const { return m_levelNode; }
    ChooseLayerBgSprite* getFirst() const { return m_first; }
    ChooseLayerBgSprite* getSecond() const { return m_second; }
    ChooseLayerBgSprite* getPair(int index) const { return m_pairs.at(index); }
    int getPairIndex() const { return m_pairIndex; }
    int getStartChapter() const { return m_startChapter; }

private:
    using cocos2d::Node::init;

    void setPairHidingFirst(int index);
    void setPairShowingFirst(int index);
    void hideOtherPairs();
    // A page turn ends with a switch of the shown pair a little after its zoom; a new turn or a
    // touch that comes before it runs it first, so it never lands in the middle of the next zoom.
    void finishPendingSwitch();
    void switchUp(float dt);
    void switchDown(float dt);
    void onScrollStep(float dt);

    ChooseLayerLevelNode* m_levelNode;
    float m_lastDragDx;
    int m_pairIndex;
    ChooseLayerBgSprite* m_first;
    ChooseLayerBgSprite* m_second;
    std::vector<std::string> m_names;
    std::vector<float> m_scales;
    std::vector<float> m_rotations;
    std::vector<cocos2d::Vec2> m_positions;
    int m_startChapter;
    cocos2d::Vector<ChooseLayerBgSprite*> m_pairs;
    int m_targetChapter;
    enum class PendingSwitch { NONE, UP, DOWN };
    PendingSwitch m_pendingSwitch;
};
