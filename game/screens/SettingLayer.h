// The settings dialog of the main menu: two pages chosen by two tabs on the board's left edge. The
// settings page has the switches of music ("k2"), sound effects ("k3") and character voices ("k4"),
// each saved the moment it flips; the about page shows the app's version.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

class ZyButton;

class SettingLayer : public BaseDialogLayer, public TouchListener {
public:
    // Button tags.
    static constexpr int CLOSE_TAG = 2;
    static constexpr int SETTINGS_TAB_TAG = 3;
    static constexpr int ABOUT_TAB_TAG = 4;

    static SettingLayer* create();

    SettingLayer();

    void onEnter() override;
    void onExit() override;
    virtual bool init();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onButton(ZyButton* button);

    cocos2d::Node* getSettingsPage() const { return m_settingsPage; }
    cocos2d::Node* getAboutPage() const { return m_aboutPage; }
    ZyButton* getSettingsTab() const { return m_settingsTab; }
    ZyButton* getAboutTab() const { return m_aboutTab; }

private:
    using BaseDialogLayer::init;

    void buildSettingsPage();
    void buildAboutPage();
    void addPageTitle(cocos2d::Node* page, const char* label, const cocos2d::Vec2& labelOffset);
    void addSwitch(const char* key, const cocos2d::Vec2& position, const char* text, bool separator);
    ZyButton* addTab(const char* frame, const char* icon, const cocos2d::Vec2& position, int tag);
    void moveTabs(float settingsX, float aboutX);

    cocos2d::Node* m_settingsPage;
    cocos2d::Node* m_aboutPage;
    cocos2d::Sprite* m_board;
    ZyButton* m_settingsTab;
    ZyButton* m_aboutTab;
};
