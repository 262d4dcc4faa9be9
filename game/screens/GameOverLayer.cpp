#include "GameOverLayer.h"

#include "LayerManager.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

GameOverLayer* GameOverLayer::create(int grade, const std::string& text) {
    return createAutoreleased<GameOverLayer>(grade, text);
}

GameOverLayer::GameOverLayer() : m_grade(0) {}

bool GameOverLayer::init(int grade, const std::string& text) {
    if (!BaseLayer::init()) {
        return false;
    }
    m_grade = grade;
    m_resultText = text;
    return true;
}

int GameOverLayer::onBack() {
    Zy_Utils::getInstance()->setIntegerForKey("k13", 1);
    return LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, m_grade == 0 ? -1 : 0);
}

int GameOverLayer::onNext() {
    Zy_Utils::getInstance()->setIntegerForKey("k13", 1);
    // A won level has already made the next one current (615 after the last level).
    if (Zy_Utils::getInstance()->getCurLevel() <= LAST_LEVEL) {
        return LayerManager::getInstance()->showChooseLayer();
    }
    return LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, 0);
}

int GameOverLayer::onRetry() {
    return LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1);
}
