// The calls of the screens' and the shop's dialogs into the battle layer. The layer is reached only
// while the battle is the current screen: once its result screen has replaced it there is none.
#pragma once

#include "BaseDialogLayer.h"
#include "GameLayer.h"
#include "LayerManager.h"
#include "Zy_Utils.h"

namespace battlecalls {

// The battle layer while the battle is the current screen, else null.
inline GameLayer* currentBattle() {
    LayerManager* manager = LayerManager::getInstance();
    if (manager->getLayerType() != LayerManager::SCREEN_BATTLE) {
        return nullptr;
    }
    return dynamic_cast<GameLayer*>(manager->getCurrentLayer());
}

// Whether the battle has ended (a result is known).
inline bool isBattleOver(GameLayer* battle) {
    return battle->isBattleOver();
}

// The battle layer while a battle runs on the current screen, else null.
inline GameLayer* runningBattle() {
    GameLayer* battle = currentBattle();
    return battle != nullptr && !battle->isBattleOver() ? battle : nullptr;
}

// The resume of the battle's pause menus (the pause menu and the gift packs laid out as it): the
// dialog pause ends, the menu lifts out, the sound comes back and the battle's HUD (its child tag
// 1) shows its pause button (tag 103) again without the paused picture (tag 223). In the battle's
// own title bar tag 103 is the wave label: a battle that the player paused with the title bar's
// pause button stays paused under the menu, and its title bar shows that pause again.
inline void resumeFromPauseMenu(BaseDialogLayer* menu) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setDialogPause(0);
    menu->runLiftOutAction();
    utils->resumeAllEffects();
    utils->resumeMusicAfterVideo();
    cocos2d::Node* hud = menu->getParent() != nullptr ? menu->getParent()->getChildByTag(1) : nullptr;
    if (hud != nullptr) {
        if (cocos2d::Node* pauseButton = hud->getChildByTag(103)) {
            pauseButton->setVisible(true);
        }
        hud->removeChildByTag(223);
    }
    if (auto* battle = dynamic_cast<GameLayer*>(menu->getParent())) {
        battle->showPauseState();
    }
}

inline void showLoseLayer(GameLayer* battle) {
    battle->showLoseLayer();
}

inline void onHeroUnlocked(GameLayer* battle, int id) {
    battle->onHeroUnlocked(id);
}

inline void onKingBought(GameLayer* battle) {
    battle->onKingBought();
}

} // namespace battlecalls
