/*
 * Builds the battle's pause dialog and routes its three buttons. init pauses effects and music,
 * then draws the background, the top frame with the current level's badge and the button row, and
 * drops the dialog in. onButton acts only while the dialog reports itself open, and resuming is
 * left to battlecalls. While the layer is on the scene, it swallows every touch it receives, at
 * priority 0.
 */
#include "PauseLayer.h"

#include "BattleCalls.h"

#include "BattleMenus.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "UpgradeMenuLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

PauseLayer* PauseLayer::create() {
    return createAutoreleasedWith<PauseLayer>([](PauseLayer& dialog) { return dialog.init(); });
}

bool PauseLayer::init(int unused) {
    return BaseDialogLayer::init(unused);
}

bool PauseLayer::init() {
    // The base dialog setup goes through the private overload first, so if it fails, nothing has
    // been paused yet and no effects or music are left stopped.
    if (!init(0)) {
        return false;
    }
    battlemenus::loadSheets();
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->pauseAllEffects();
    utils->pauseMusicForVideo();

    Sprite* background = battlemenus::addBackground(getContentNode());
    addFrameSprite(background, "pause_top_bg.png", Vec2(197, 435));
    Node* badge = screens::levelBadge(utils->getCurLevel());
    badge->setPosition(Vec2(197, 435));
    background->addChild(badge, 1);
    battlemenus::addButtons(background, this, zybutton_selector(PauseLayer::onButton), 313, "pause_menu%d_icon.png",
                            "pause_menu%d_label.png");
    runDropInAction();
    return true;
}

void PauseLayer::onButton(ZyButton* button) {
    screens::playButtonSound();
    // The click sound plays for every press, but while the dialog is not open a press has no other
    // effect.
    if (!isOpen()) {
        return;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (button->getTag()) {
    case TAG_RESUME:
        battlecalls::resumeFromPauseMenu(this);
        break;
    case TAG_RESTART:
        // Restart depends on the highest level reached, not on the current one. At 104 or above,
        // the upgrade menu is added beside this dialog on its parent, and the pause dialog itself
        // stays in place.
        if (utils->getMaxLevel() >= UPGRADE_MENU_FROM_LEVEL) {
            UpgradeMenuLayer* menu = UpgradeMenuLayer::create();
            if (menu != nullptr && getParent() != nullptr) {
                getParent()->addChild(menu, UPGRADE_MENU_Z);
            }
        } else {
            battlemenus::restart();
        }
        break;
    case TAG_BACK:
        LayerManager::getInstance()->backToChoose();
        break;
    default:
        break;
    }
}

void PauseLayer::onEnter() {
    Node::onEnter();
    addTouchListener(this, 0, true);
}

void PauseLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

bool PauseLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
