#include "GameLayer.h"

#include "GameManager.h"
#include "GuideLayer.h"
#include "MapLayer.h"
#include "MessageCenter.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr int GUIDE_TAG = 1111;
constexpr int GUIDE_Z = 5;

} // namespace

GameLayer::GameLayer()
    : _result(0), _heroButtonsEnabled(true), _map(nullptr), _keysPicked(0), _coinsPicked(0), _lastTip(0),
      _shownTotalWaves(0), _shownCurrentWave(0) {}

GameLayer::~GameLayer() = default;

void GameLayer::onMessage(int id) {
    (void)id;
}

void GameLayer::showTip(int type, const Vec2& point) {
    (void)point;
    _lastTip = type;
}

void GameLayer::updateMonsterInfo(int totalWaves, int currentWave, int iconFlag, int finalWave) {
    (void)iconFlag;
    (void)finalWave;
    _shownTotalWaves = totalWaves;
    _shownCurrentWave = currentWave;
}

void GameLayer::addHeroButton(int type) {
    (void)type;
}

void GameLayer::updateHeroEnergy(int type, float ratio) {
    (void)type;
    (void)ratio;
}

bool GameLayer::hasGuideLayer() {
    return getChildByTag(GUIDE_TAG) != nullptr;
}

void GameLayer::showGuide(int step) {
    if (GuideLayer* guide = GuideLayer::create(step)) {
        addChild(guide, GUIDE_Z, GUIDE_TAG);
    }
}

void GameLayer::delayShowGuide() {
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this]() { showGuide(603); }), nullptr));
}

void GameLayer::buildPresetTowers() {
    if (_map != nullptr) {
        _map->buildPresetTowers();
    }
}

void GameLayer::deselectHeroButton() {
    if (_map != nullptr && _map->getSelectedHero() >= 1) {
        _map->setSelectedHero(-1);
    }
}

void GameLayer::playHeroSkill(int type) {
    GameManager::getInstance()->useHeroSkill(type);
    if (_map != nullptr) {
        _map->stopHeroUltimate(0);
        _map->playHeroUltimate(type);
    }
}
