#include "LayerManager.h"

#include "ConfigData.h"
#include "SaveKeys.h"
#include "Zy_Utils.h"

#include "ChooseLayer.h"
#include "LogoLayer.h"
#include "MainLayer.h"
#include "SelectLayer.h"

#include "GameLayer.h"
#include "GameManager.h"

#include "kelno/core/Log.h"
#include "kelno/stats/DataTJ.h"


USING_NS_CC;

namespace {

constexpr int GIFT_BOX_MODE = 3;

std::string levelText(int level) {
    return std::to_string(level);
}

std::string levelName(int level) {
    return "level_" + std::to_string(level);
}

bool isKnownScreen(int id) {
    switch (id) {
    case LayerManager::SCREEN_LOGO:
    case LayerManager::SCREEN_MAIN:
    case LayerManager::SCREEN_SELECT:
    case LayerManager::SCREEN_CHOOSE:
    case LayerManager::SCREEN_BATTLE:
    case LayerManager::SCREEN_EMPTY:
        return true;
    default:
        return false;
    }
}

// A level is played only when its row and its wave table read: a battle that no monster attacks is
// won at once, and its win would save stars, a reward and the next level's unlock.
bool isPlayable(const LevelInfo& info, int level) {
    if (info.id != level) {
        kelno::logTag("LayerManager", "level %d cannot be played: Config/GameLevel.csv has no row for it", level);
        return false;
    }
    // Tools and tests that hand the battle wave tables of their own answer for them.
    if (!GameManager::getInstance()->hasWaveTablesOverride() && !readLevelWaves(info).bringsMonsters()) {
        kelno::logTag("LayerManager", "level %d cannot be played: its wave table %s has no waves", level,
                      info.waveFile.c_str());
        return false;
    }
    return true;
}

int currentLevelMode() {
    return ConfigData::getInstance()->getLevelInfo(Zy_Utils::getInstance()->getCurLevel()).mode;
}

} // namespace

LayerManager* LayerManager::getInstance() {
    static LayerManager instance;
    return &instance;
}

int LayerManager::getLayerType() {
    return m_layerType;
}

void LayerManager::setLayerType(int type) {
    m_layerType = type;
}

void LayerManager::reset() {
    m_layerType = 0;
    CC_SAFE_RELEASE_NULL(m_currentLayer);
    m_screenBuilder = nullptr;
}

int LayerManager::changeLayer(int id, int arg) {
    if (!isKnownScreen(id)) {
        return 0;
    }
    if (id == SCREEN_BATTLE && !passBattleEntryRule()) {
        return 0;
    }
    // The new screen's init already sees its own id.
    const int previous = getLayerType();
    setLayerType(id);
    Layer* layer = buildScreen(id, arg);
    if (layer == nullptr) {
        setLayerType(previous);
        return 0;
    }
    // Held until the next switch: a scene that replaces the screen's own (the result screen after a
    // battle) must not leave the pointer dangling.
    layer->retain();
    CC_SAFE_RELEASE(m_currentLayer);
    m_currentLayer = layer;
    Scene* scene = Scene::create();
    scene->addChild(layer, SCREEN_Z_ORDER, SCREEN_TAG);
    Director::getInstance()->replaceScene(scene);
    return 1;
}

Layer* LayerManager::buildScreen(int id, int arg) {
    if (m_screenBuilder) {
        return m_screenBuilder(id, arg);
    }
    Layer* layer = nullptr;
    switch (id) {
    case SCREEN_LOGO:
        layer = LogoLayer::create();
        kelno::tj::event("logolayer");
        break;
    case SCREEN_MAIN:
        layer = MainLayer::create();
        kelno::tj::event("mainlayer");
        break;
    case SCREEN_SELECT:
        layer = SelectLayer::create();
        break;
    case SCREEN_CHOOSE:
        layer = ChooseLayer::create(arg);
        kelno::tj::event("chooselayer");
        break;
    case SCREEN_BATTLE:
        layer = GameLayer::create();
        kelno::tj::event("gamelayer_ready", levelText(Zy_Utils::getInstance()->getCurLevel()));
        break;
    case SCREEN_EMPTY:
        layer = Layer::create();
        break;
    default:
        break;
    }
    return layer;
}

bool LayerManager::passBattleEntryRule() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setUnlockPause(0);
    const int level = utils->getCurLevel();
    const LevelInfo info = ConfigData::getInstance()->getLevelInfo(level);
    // Before anything is spent or counted for the entry.
    if (!isPlayable(info, level)) {
        return false;
    }
    if (info.mode == GIFT_BOX_MODE) {
        bool paid = true;
        if (utils->getIntegerForKey("k44", 0) < level) {
            // The first play of a gift-box level is free.
            utils->setIntegerForKey("k44", level);
        } else {
            paid = utils->addCoins(-info.entryPrice, 0) == 1;
            if (paid) {
                kelno::tj::use("rewardLevel_coin", info.entryPrice, 0);
            }
        }
        const std::string playsKey = savekey::format("k45_%d", level);
        utils->setIntegerForKey(playsKey.c_str(), utils->getIntegerForKey(playsKey.c_str(), 0) + 1);
        return paid;
    }
    // Entering spends no power but needs some; addPower(-1) succeeds only while power is unlimited.
    if (utils->getPower() < 1) {
        return utils->addPower(-1) == 1;
    }
    return true;
}

int LayerManager::showChooseLayer() {
    return changeLayer(SCREEN_CHOOSE, 1);
}

int LayerManager::restartLevel() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int level = utils->getCurLevel();
    kelno::tj::failLevel(levelName(level));
    kelno::tj::event("restart", levelText(level));
    if (currentLevelMode() != GIFT_BOX_MODE) {
        utils->addPower(-1);
    }
    return changeLayer(SCREEN_BATTLE, -1);
}

int LayerManager::backToChoose() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int level = utils->getCurLevel();
    if (currentLevelMode() != GIFT_BOX_MODE) {
        utils->addPower(-1);
    }
    kelno::tj::failLevel(levelName(level));
    kelno::tj::event("backToChoose", levelText(level));
    utils->setIntegerForKey("k13", 1);
    utils->stopMusic();
    utils->stopAllEffects();
    return changeLayer(SCREEN_CHOOSE, -1);
}
