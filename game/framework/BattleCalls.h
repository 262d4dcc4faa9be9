// The calls of the screens' and the shop's dialogs into the battle layer. The layer is reached only
// while the battle is the current screen: once its result screen has replaced it there is none.
#pragma once

#include "GameLayer.h"
#include "LayerManager.h"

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
