// One level button of the level choice: the level's kind, open or locked, its running number, its
// best stars and, on one button, the hero marker. A tap on an open level makes it current and opens
// its start dialog. After a win the button of the level just won plays the reward burst, pays out
// the pending level reward and sends the hero marker on to the next level, opening that level's
// start dialog when the player came through the result screen's next button.
#pragma once

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <string>

class ChooseLayerMenuItem : public cocos2d::MenuItemSprite {
public:
    enum Kind { KIND_NORMAL = 0, KIND_BOSS = 1, KIND_ESCORT = 2, KIND_GIFT_BOX = 3 };
    static constexpr int HAND_HINT_TAG = 888887;
    static constexpr int DIALOG_TAG = 888889;
    static constexpr int START_DIALOG_Z = 156;
    static constexpr int MARKER_Z = 22;
    // The marker bobs this far up and to the left.
    static constexpr float MARKER_BOB = 2;
    static constexpr float MARKER_SCALE_SECONDS = 0.3f;
    static constexpr float BURST_SPEED = 800;
    static constexpr float PAGE_WAIT = 0.9f;
    static constexpr int LAST_LEVEL = 614;

    static ChooseLayerMenuItem* create(int chapterIndex, int indexInChapter, int kind, int entryArg);

    ChooseLayerMenuItem();
    virtual bool init(int chapterIndex, int indexInChapter, int kind, int entryArg);

    // Adds the start dialog of the current level to the current screen.
    static void openStartDialog();
    // The sprite frame names of a kind, open and locked.
    static const char* openFrameName(int kind);
    static const char* lockedFrameName(int kind);
    // The level a marker stands on when the level choice is entered with the argument.
    static int markedLevel(int entryArg);
    // Where the hero marker (anchored at its lower right) stands on a button's image, in the image's
    // space: beside the button's lower left, below the row of rating stars.
    static cocos2d::Vec2 markerPlace(const cocos2d::Size& image, const cocos2d::Size& icon);

    int getChapterIndex() const { return m_chapterIndex; }
    int getIndexInChapter() const { return m_indexInChapter; }
    int getLevelId() const { return m_levelId; }
    int getKind() const { return m_kind; }
    bool isShownLocked() const { return m_shownLocked; }
    // The hero marker on an image (normal or selected), or null.
    cocos2d::Sprite* getMarker(cocos2d::Node* image) const;

private:
    using cocos2d::MenuItemSprite::init;

    void onTap(cocos2d::Ref* sender);
    void decorate(cocos2d::Node* image, int entryArg);
    void showOpenFrame();

    // The after-win chain, run once for each image.
    void startAfterWin(cocos2d::Node* image, cocos2d::Sprite* marker);
    void flyBurst(cocos2d::Node* image, cocos2d::Sprite* marker, cocostudio::Armature* burst);
    void arrive(cocos2d::Node* image, cocos2d::Sprite* marker);
    void hop(cocos2d::Node* image, cocos2d::Sprite* marker);
    void moveMarker(cocos2d::Node* image, cocos2d::Sprite* marker);
    void handOverMarker(cocos2d::Node* image, cocos2d::Sprite* marker, ChooseLayerMenuItem* target);
    void finishAfterWin(cocos2d::Node* image);
    void openAsNewest();
    bool rewardIsPigCoins() const;

    int m_chapterIndex;
    int m_indexInChapter;
    int m_levelId;
    int m_kind;
    bool m_shownLocked;
};
