/*
 * Builds the upgrade menu dialog and routes its four buttons. The research and hero screens open
 * as children above the menu, restart goes through battlemenus, and the close button returns to
 * the level choice through LayerManager. init() first runs the base dialog setup through the
 * private init(int). It then loads the sheets, builds the background, title, buttons and close
 * button, and drops the dialog in.
 */
#include "UpgradeMenuLayer.h"

#include "BattleMenus.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "TowerDetailLayer.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"

USING_NS_CC;

UpgradeMenuLayer* UpgradeMenuLayer::create() {
    // The lambda names the no-argument init, since two overloads exist.
    return createAutoreleasedWith<UpgradeMenuLayer>([](UpgradeMenuLayer& dialog) { return dialog.init(); });
}

bool UpgradeMenuLayer::init(int unused) {
    return BaseDialogLayer::init(unused);
}

bool UpgradeMenuLayer::init() {
    // The base dialog is set up first, and nothing is built if that fails.
    if (!init(0)) {
        return false;
    }
    battlemenus::loadSheets();
    screens::loadSheets({"images/upgradelayer.plist"});
    Sprite* background = battlemenus::addBackground(getContentNode());
    Sprite* top = addFrameSprite(background, "upgrade_top.png", Vec2(197, 430));
    addFrameSprite(top, "upgrade_title.png", centreOf(top));
    addFrameSprite(background, "upgrade_des_label.png", Vec2(197, 375));
    battlemenus::addButtons(background, this, zybutton_selector(UpgradeMenuLayer::onButton), 303,
                            "upgrade_menu%d_icon.png", "upgrade_menu%d_label.png");
    ZyButton* close = screens::fileButton("images/close.png", TAG_BACK, this,
                                          zybutton_selector(UpgradeMenuLayer::onButton), battlemenus::BUTTON_PRIORITY);
    const Size size = background->getContentSize();
    close->setPosition(Vec2(size.width - 75, size.height - 39));
    background->addChild(close, 1, TAG_BACK);
    runDropInAction();
    return true;
}

void UpgradeMenuLayer::onButton(ZyButton* button) {
    screens::playButtonSound();
    switch (button->getTag()) {
    case TAG_RESEARCH:
        if (TowerDetailLayer* research = TowerDetailLayer::create()) {
            // Added as a child at SCREEN_Z, so the screen covers this menu and is removed along
            // with it.
            addChild(research, SCREEN_Z);
        }
        break;
    case TAG_HEROES:
        if (HeroDetailLayer* heroes = HeroDetailLayer::create()) {
            addChild(heroes, SCREEN_Z);
        }
        break;
    case TAG_RESTART:
        battlemenus::restart();
        break;
    case TAG_BACK:
        LayerManager::getInstance()->backToChoose();
        break;
    default:
        break;
    }
}

void UpgradeMenuLayer::onEnter() {
    // Calls Node::onEnter, not BaseDialogLayer's. The listener claims every touch it is offered,
    // since onTouchBegan returns true.
    Node::onEnter();
    addTouchListener(this, 0, true);
}

void UpgradeMenuLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

bool UpgradeMenuLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
