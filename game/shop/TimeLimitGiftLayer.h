// The time-limited gift packs: the pack's picture, its three items with their counts, the claims
// left today and a free-claim button. The king gift (kinds 0, 5) and the princess gift (2, 7) are
// claimed by watching a rewarded video a few times a day; the pig-coin pack (3) and the new-player
// pack (4) show a used-up button. Kinds 5 to 7 are laid out as the battle's pause menu, with
// resume, upgrade-menu (or restart) and back buttons; kind 6 is kind 5. A pack whose pay id has no
// price, whose items do not read, kind 1 and unknown kinds get no dialog.
#pragma once

#include "BaseDialogLayer.h"
#include "ConfigRecords.h"
#include "ShopKit.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <array>

class ZyButton;
class ZyLongClickButton;

class TimeLimitGiftLayer : public BaseDialogLayer, public TouchListener {
public:
    enum ButtonTag {
        RESUME_TAG = 1,
        UPGRADE_TAG = 2,
        BACK_TAG = 3,
        CLOSE_TAG = 4,
        GEMS_ITEM_TAG = 10,
        POWER_ITEM_TAG = 14,
        TIP_TAG = 22,
    };

    static TimeLimitGiftLayer* create(int kind);

    TimeLimitGiftLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool init(int kind) override;

    void onButton(ZyButton* sender);
    void onItemPressed(ZyLongClickButton* sender);
    void onItemReleased(ZyLongClickButton* sender);
    void onVideoResult(int status, int result);
    void checkVideoReady(float dt);

    int getKind() const { return m_kind; }
    ZyButton* getFreeButton() const { return m_freeButton; }
    int getRemainingCount() const { return m_remaining; }
    // A pack claimed a few times a day whose claims are used up today (or the day's videos): it
    // has nothing to give until tomorrow.
    bool hasNoClaimLeft() const;
    // Whether an offer made for a screen may open without the player asking for it: not a pack
    // with nothing to give (it still opens from its own button).
    static bool mayOpenByItself(const cocos2d::Node* offer);

    struct Pack;

private:
    void handleClick(cocos2d::Node* sender);
    void claim();
    void showItemTip(int tag);
    struct ItemWords;
    cocos2d::Node* createItem(int type, int count, ItemWords& words);
    void addItems(cocos2d::Node* background, const Pack& pack);
    // The pack's items from its column of the game configuration; false, with a log line, when they
    // do not read as three known items with counts.
    bool readItems(const Pack& pack, const GameConfigInfo& config);

    std::array<int, 6> m_items;
    std::array<float, 6> m_newPlayerItems;
    int m_kind;
    ZyButton* m_freeButton;
    int m_remaining;
    shopkit::ClickGate m_clickGate;
};
