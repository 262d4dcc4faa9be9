// The daily login award: seven day slots, and once a day, on a new calendar day, the next day's
// reward to claim. The first week uses the rows of days 1 to 7 of "Config/LoginAward.csv", later
// weeks those of days 11 to 17, week after week. A missed day skips no reward.
#pragma once

#include "BaseDialogLayer.h"
#include "ConfigRecords.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <map>

class ZyButton;

class LoginAwardLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int PANEL_TAG = 1;
    static constexpr int CLOSE_TAG = 100;
    static constexpr int CLAIM_TAG = 101;
    static constexpr int SPARK_TAG = 111;

    static LoginAwardLayer* create();

    LoginAwardLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    bool init() override;

    void onButton(ZyButton* sender);
    // Claims the current day: its reward and the day's mark are saved together. A day whose row does
    // not read grants nothing and stays to claim (the dialog closes).
    void claim();
    // Grants a day's reward and shows it; false, with nothing granted, when its row does not read.
    bool grant(int day);
    void showDateTip();

    // The day claimable now, or the last claimed day.
    int getCurrentDay() const { return m_currentDay; }
    // The day whose item is live; 0 when none.
    int getClaimableDay() const { return m_claimableDay; }
    cocos2d::Node* getPanel() const { return m_panel; }

private:
    void addDaySlot(int day, bool claimable);
    bool isGrantableDay(int day) const;
    cocos2d::Node* createItemButton(const LoginAwardInfo& award);

    std::map<int, LoginAwardInfo> m_awards;
    int m_today;
    int m_currentDay;
    int m_claimableDay;
    bool m_claiming;
    bool m_claimPossible; // a claim is due today (the date is known and later than the last claim's)
    cocos2d::Node* m_panel;
};
