// Calls from the screens' and the shop's dialogs into the battle scene. The battle scene grows in
// the battle's own files; a call it does not offer yet is logged and skipped, and starts working
// as soon as GameLayer declares it.
#pragma once

#include "GameLayer.h"
#include "LayerManager.h"

#include "kelno/core/Log.h"

#include <type_traits>
#include <utility>

namespace battlecalls {

template <typename Layer, typename = void>
struct HasShowLoseLayer : std::false_type {};
template <typename Layer>
struct HasShowLoseLayer<Layer, std::void_t<decltype(std::declval<Layer&>().showLoseLayer())>> : std::true_type {};

template <typename Layer, typename = void>
struct HasOnHeroUnlocked : std::false_type {};
template <typename Layer>
struct HasOnHeroUnlocked<Layer, std::void_t<decltype(std::declval<Layer&>().onHeroUnlocked(0))>> : std::true_type {};

template <typename Layer, typename = void>
struct HasOnKingBought : std::false_type {};
template <typename Layer>
struct HasOnKingBought<Layer, std::void_t<decltype(std::declval<Layer&>().onKingBought())>> : std::true_type {};

template <typename Layer, typename = void>
struct HasIsBattleOver : std::false_type {};
template <typename Layer>
struct HasIsBattleOver<Layer, std::void_t<decltype(std::declval<Layer&>().isBattleOver())>> : std::true_type {};

// The battle layer while the battle is the current screen, else null.
inline GameLayer* currentBattle() {
    LayerManager* manager = LayerManager::getInstance();
    if (manager->getLayerType() != LayerManager::SCREEN_BATTLE) {
        return nullptr;
    }
    return dynamic_cast<GameLayer*>(manager->getCurrentLayer());
}

// Whether the battle has ended (a result is known).
template <typename Layer = GameLayer>
bool isBattleOver(Layer* battle) {
    if constexpr (HasIsBattleOver<Layer>::value) {
        return battle->isBattleOver();
    } else {
        return battle->getResult() != 0;
    }
}

// The battle layer while a battle runs on the current screen, else null.
inline GameLayer* runningBattle() {
    GameLayer* battle = currentBattle();
    return battle != nullptr && !isBattleOver(battle) ? battle : nullptr;
}

template <typename Layer = GameLayer>
void showLoseLayer(Layer* battle) {
    if constexpr (HasShowLoseLayer<Layer>::value) {
        battle->showLoseLayer();
    } else {
        kelno::logTag("BattleCalls", "the battle scene cannot show the lost result yet");
    }
}

template <typename Layer = GameLayer>
void onHeroUnlocked(Layer* battle, int id) {
    if constexpr (HasOnHeroUnlocked<Layer>::value) {
        battle->onHeroUnlocked(id);
    } else {
        kelno::logTag("BattleCalls", "the battle scene cannot take hero %d yet", id);
    }
}

template <typename Layer = GameLayer>
void onKingBought(Layer* battle) {
    if constexpr (HasOnKingBought<Layer>::value) {
        battle->onKingBought();
    } else {
        kelno::logTag("BattleCalls", "the battle scene cannot take a king item yet");
    }
}

} // namespace battlecalls
