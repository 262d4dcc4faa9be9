// The battle's time line as the battle scene runs it: the three schedules, the level start, the
// battle tick and its result, the time level's clock, the wave counter, the guides, the hero buttons
// with their placement, unlocking and transformation, the hero ultimates and the result screen.
#include "GameLayer.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "CountDownLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "GuideData.h"
#include "GuideLayer.h"
#include "GuideOperate.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "Protege.h"
#include "ProtegeGameOverLayer.h"
#include "UnlockHeroTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/stats/DataTJ.h"

#include <cstdio>
#include <cstdlib>

USING_NS_CC;

namespace {

constexpr int FIRST_HERO = 11;
constexpr int LAST_HERO = 15;
constexpr int IDLE_HERO_CALLS = 30;
constexpr float WIN_SCREEN_DELAY = 2.5f;
constexpr float TIME_LEVEL_WIN_SCREEN_DELAY = 1.8f;
constexpr float GIFT_BOX_PAYOUT_DELAY = 0.2f;

std::string format(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

float winWidth() {
    return Director::getInstance()->getWinSize().width;
}

void playSound(const char* file) {
    Zy_Utils::getInstance()->playEffect(file, 1, false, 10, 3);
}

int saved(const char* key) {
    return Zy_Utils::getInstance()->getIntegerForKey(key, 0);
}

// The tutorial cases in which a hero transforms before its transformation is bought.
bool isTutorialTransformation(int level, int type) {
    return (level == 104 && type == 12 && saved("k9") <= 9) || (level == 106 && type == 14 && saved("k_2") <= 9) ||
           (level == 110 && type == 13 && saved("k_10") <= 9) || (level == 113 && type == 15 && saved("k_9") <= 9);
}

} // namespace

// Schedules ----------------------------------------------------------------------------------------------

void GameLayer::waitAndCountDown(float dt) {
    (void)dt;
    if (Zy_Utils::getInstance()->isUnlockPause()) {
        return;
    }
    unschedule(CC_SCHEDULE_SELECTOR(GameLayer::waitAndCountDown));
    if (CountDownLayer* countdown = CountDownLayer::create(this)) {
        addChild(countdown, DIALOG_Z);
    } else {
        startLevel();
    }
}

void GameLayer::onBattleTick(float dt) {
    (void)dt;
    if (_levelStarted) {
        ++_tickCount;
    }
    const int result = GameManager::getInstance()->update();
    if (result != 0) {
        setResultAndTell(result);
        if (result == -1) {
            Zy_Utils::getInstance()->setBattlePause(true);
            if (ProtegeGameOverLayer* dialog = ProtegeGameOverLayer::create()) {
                addChild(dialog, TOP_DIALOG_Z);
            } else {
                showLoseLayer();
            }
        } else {
            gameOver(result);
        }
    } else if (_levelInfo.mode == 3) {
        updateTimeMode();
    }
    refreshGoldLabel();
}

void GameLayer::checkIdleHeroes(float dt) {
    (void)dt;
    if (_idleHeroCalls++ < IDLE_HERO_CALLS) {
        return;
    }
    _idleHeroCalls = 0;
    Zy_Utils* utils = Zy_Utils::getInstance();
    GameManager* manager = GameManager::getInstance();
    int idle = 0;
    for (int type = FIRST_HERO; type <= LAST_HERO && idle == 0; ++type) {
        if (utils->isHeroUnlocked(type) != 0 && manager->findHeroTower(type) == nullptr) {
            idle = type;
        }
    }
    if (idle == 0) {
        unschedule(CC_SCHEDULE_SELECTOR(GameLayer::checkIdleHeroes));
        return;
    }
    // No hand at a button that ignores the tap: the tutorial points at it when it may be used.
    if (heroPlacementLocked()) {
        return;
    }
    if (ZyButton* button = getHudButton(idle)) {
        showTip(TIP_HAND_POINTER, button->getPosition() + Vec2((winWidth() - 910) / 2, 2));
    }
}

void GameLayer::setResultAndTell(int result) {
    _result = result;
    if (_resultListener) {
        _resultListener(result);
    }
}

void GameLayer::stopBattleTick() {
    unschedule(CC_SCHEDULE_SELECTOR(GameLayer::onBattleTick));
}

// Level start ------------------------------------------------------------------------------------------

void GameLayer::startLevel() {
    if (_levelStarted) {
        return;
    }
    _levelStarted = true;
    const int level = _levelInfo.id;
    kelno::tj::event("gamelayer", format("%d", level));
    kelno::tj::startLevel(format("level_%d", level));
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setBattlePause(false);
    const bool bossOrWalk = _levelInfo.mode == 1 || _levelInfo.mode == 2;
    utils->playMusic(bossOrWalk ? "sound/mp3/battle/Bg2.mp3" : "sound/mp3/battle/Bg1.mp3", true);
    if (_map != nullptr) {
        _map->showSpotMarks(0);
    }
    startTutorialOrPresetTowers();
}

void GameLayer::startTutorialOrPresetTowers() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int level = _levelInfo.id;
    const int mode = _levelInfo.mode;
    int step = 0;
    if (level == 101 && saved("k6") == 0) {
        step = 201;
        utils->setIntegerForKey("k6", 1);
    } else if (level == 102 && saved("k7") <= 9) {
        step = 301;
        utils->setIntegerForKey("k7", 1);
    } else if (level == 103 && saved("k8") == 0) {
        step = 401;
    } else if (level == 104 && saved("k9") == 0) {
        step = 501;
    } else if (level == 106 && saved("k_2") == 0) {
        step = 801;
    } else if (level == 110 && saved("k_10") == 0) {
        step = 901;
    } else if (level == 113 && saved("k_9") == 0) {
        step = 1301;
    } else if (mode == 3 && saved("k_1") == 0) {
        utils->setIntegerForKey("k_1", 1);
        step = 701;
    } else if (mode == 1 && saved("k_3") == 0) {
        step = 1001;
        utils->setIntegerForKey("k_3", 1);
    }
    // A step that cannot be opened builds nothing itself: the preset towers must not wait for it.
    if (step == 0 || !showGuide(step)) {
        buildPresetTowers();
    }
}

void GameLayer::buildPresetTowers() {
    if (_map != nullptr) {
        _map->buildPresetTowers();
    }
}

// Time level --------------------------------------------------------------------------------------------

void GameLayer::updateTimeMode() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->isUnlockPause() || utils->isDialogPause() || utils->isBattlePause() || _result != 0) {
        return;
    }
    const int left = _timeLeft;
    _timeLeft -= GameManager::STEP_MS;
    if (left <= 30) {
        setResultAndTell(1); // the clock ran out: the player wins
        gameOver(1);
        return;
    }
    Node* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    const int divisors[] = {100, 10, 1};
    const bool lastHalfMinute = _timeLeft >= 30000 && _timeLeft < 31000;
    for (int i = 0; i < 3; ++i) {
        auto* digit = dynamic_cast<LabelAtlas*>(bar->getChildByTag(CLOCK_DIGIT_TAG + i));
        if (digit == nullptr) {
            continue;
        }
        if (lastHalfMinute) {
            if (Node* clock = bar->getChildByTag(CLOCK_TAG)) {
                clock->runAction(RepeatForever::create(
                    Sequence::create(RotateTo::create(0.15f, -15), RotateTo::create(0.15f, 15), nullptr)));
            }
            digit->initWithString(digit->getString(), "fonts/reward_time_font2.png", 18, 25, '0');
        }
        digit->setString(format("%d", (_timeLeft / 1000) / divisors[i] % 10));
    }
}

// Result --------------------------------------------------------------------------------------------------

void GameLayer::gameOver(int result) {
    if (_battleOver) {
        return;
    }
    _battleOver = true;
    stopBattleTick();
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setGameSpeed(1.0f);
    utils->stopMusic();
    if (result < 1) {
        showLoseLayer();
        return;
    }
    utils->pauseMusicForVideo();
    playSound("sound/mp3/battle/Win.mp3");
    if (_levelInfo.mode == 3) {
        scheduleOnce(CC_SCHEDULE_SELECTOR(GameLayer::showWinLayer), TIME_LEVEL_WIN_SCREEN_DELAY);
        runAction(Sequence::create(DelayTime::create(GIFT_BOX_PAYOUT_DELAY),
                                   CallFunc::create([]() { GameManager::getInstance()->collectGiftBoxes(); }),
                                   nullptr));
    } else {
        scheduleOnce(CC_SCHEDULE_SELECTOR(GameLayer::showWinLayer), WIN_SCREEN_DELAY);
    }
    if (Protege* protege = GameManager::getInstance()->getProtege()) {
        protege->playVictory();
        if (protege->isUnhurt()) {
            showTip(TIP_PROTEGE_UNHURT, Vec2::ZERO);
        }
    }
}

void GameLayer::showWinLayer(float dt) {
    (void)dt;
    stopBattleTick();
    GameManager* manager = GameManager::getInstance();
    _grade = manager->getGrade();
    Zy_Utils* utils = Zy_Utils::getInstance();
    std::string text = "0";
    if (_levelInfo.mode == 3) {
        utils->setPendingReward(_coinsPicked);
        text = format("%d_%d", _keysPicked, manager->getGiftBoxesSpawned());
    }
    utils->addKeys(_keysPicked, 0);
    showResultScreen(_grade, text);
}

void GameLayer::showLoseLayer() {
    _battleOver = true;
    stopBattleTick();
    GameManager* manager = GameManager::getInstance();
    showResultScreen(0, format("%d-%d", manager->getCurrentWave(), manager->getTotalWaves()));
}

void GameLayer::showResultScreen(int grade, const std::string& text) {
    if (_resultShown) {
        return;
    }
    _resultShown = true;
    _resultText = text;
    GameOverLayer* result = GameOverLayer::create(grade, text);
    if (result == nullptr) {
        // The battle must still end somewhere the player can go on from.
        cocos2d::log("battle: the result screen cannot be built; back to the level choice");
        LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, grade > 0 ? 0 : -1);
        return;
    }
    Scene* scene = Scene::create();
    scene->addChild(result);
    Director::getInstance()->replaceScene(scene);
}

// Wave counter and guides -----------------------------------------------------------------------------

void GameLayer::updateMonsterInfo(int totalWaves, int currentWave, int iconFlag, int finalWave) {
    const int level = _levelInfo.id;
    if (currentWave == 3 && level == 102 && saved("k7") <= 2) {
        runAction(Sequence::create(DelayTime::create(8.0f), CallFunc::create([this]() {
                                       if (saved("k7") > 2) {
                                           return;
                                       }
                                       BaseFort* hero = GameManager::getInstance()->findHeroTower(11);
                                       if (hero == nullptr) {
                                           return;
                                       }
                                       hero->addEnergy(300);
                                       // The special attack is the second form's: a hero whose bar
                                       // filled only now has just opened the lesson of the change of
                                       // form, which the attack's lesson must not cover.
                                       if (hero->getState() == FORT_STATE_PARTNER_FULL) {
                                           showGuide(306);
                                       }
                                   }),
                                   nullptr));
    }
    if (currentWave == 2 && level == 101 && saved("k6") <= 4) {
        runAction(Sequence::create(DelayTime::create(9.0f), CallFunc::create([this]() {
                                       showGuide(203);
                                       Zy_Utils::getInstance()->setIntegerForKey("k6", 5);
                                   }),
                                   nullptr));
    }
    Node* bar = getTitleBar();
    if (bar != nullptr && iconFlag == 0) {
        if (auto* icon = dynamic_cast<Sprite*>(bar->getChildByTag(WAVE_ICON_TAG))) {
            icon->setSpriteFrame("gamelayer_img_monster.png");
        }
        if (auto* text = dynamic_cast<Sprite*>(bar->getChildByTag(WAVE_TEXT_TAG))) {
            text->setSpriteFrame("gamelayer_font_namal.png");
        }
    }
    if (auto* waves = dynamic_cast<LabelAtlas*>(bar != nullptr ? bar->getChildByTag(WAVE_LABEL_TAG) : nullptr)) {
        waves->setString(format("%d/%d", currentWave, totalWaves));
    }
    if (finalWave != 0) {
        showFinalWave();
    }
}

void GameLayer::showFinalWave() {
    playSound("sound/mp3/battle/Finalwave.mp3");
    Sprite* banner = Sprite::createWithSpriteFrameName("gamelayer_final.png");
    if (banner == nullptr) {
        return;
    }
    banner->setPosition(Vec2(winWidth() / 2, 440));
    banner->setCascadeOpacityEnabled(true);
    banner->setOpacity(0);
    addChild(banner, 2);
    banner->runAction(Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.5f), FadeTo::create(0.1f, 0),
                                       RemoveSelf::create(), nullptr));
    banner->runAction(MoveBy::create(0.2f, Vec2(0, -50)));
}

bool GameLayer::showGuide(int step) {
    return openGuide(step, GUIDE_Z, GUIDE_TAG);
}

bool GameLayer::openGuide(int step, int z, int tag) {
    if (GuideData::getInstance()->getGuide(step) == nullptr) {
        return false;
    }
    if (isGuideWaiting(step)) {
        if (!isScheduled(CC_SCHEDULE_SELECTOR(GameLayer::openWaitingGuides))) {
            schedule(CC_SCHEDULE_SELECTOR(GameLayer::openWaitingGuides));
        }
        _waitingGuides.push_back({step, z, tag});
        return true;
    }
    return openGuideNow(step, z, tag);
}

// A lesson that would point at an obstacle the player has already destroyed is left out: the lesson
// goes on with the step after it, or ends there and lets the battle go on.
bool GameLayer::openGuideNow(int step, int z, int tag) {
    if (!pointsAtAGoneObstacle(step)) {
        return addGuide(step, z, tag) != nullptr;
    }
    if (GuideData::getInstance()->getGuide(step)->getNextGuide() != 0) {
        return openGuide(step + 1, z, tag);
    }
    if (_result == 0) {
        Zy_Utils::getInstance()->setBattlePause(false);
    }
    return false;
}

bool GameLayer::pointsAtAGoneObstacle(int step) {
    const GuideBase* guide = GuideData::getInstance()->getGuide(step);
    if (_map == nullptr || guide == nullptr || guide->getGuideType() != GuideBase::TYPE_OPERATE) {
        return false;
    }
    // The step's points stand in the battle layer's space, as the step layer lies on it.
    for (const Vec2& point : static_cast<const GuideOperate*>(guide)->getOperatePos()) {
        if (_map->isObstacleGoneAt(_map->convertToNodeSpace(convertToWorldSpace(point)))) {
            return true;
        }
    }
    return false;
}

// A tap meant for a ring or a spot must reach it, not a lesson that came up under the finger; and a
// lesson about a tower's ring makes sense only once there is a tower to tap.
bool GameLayer::isGuideWaiting(int step) {
    if (_map == nullptr) {
        return false;
    }
    return _map->isPlayerChoosing() || (GuideLayer::isAboutATowersRing(step) && !_map->hasUpgradableTower());
}

void GameLayer::openWaitingGuides(float dt) {
    (void)dt;
    std::vector<WaitingGuide> waiting;
    waiting.swap(_waitingGuides);
    for (const WaitingGuide& guide : waiting) {
        if (_battleOver) {
            continue; // no lesson comes after the battle has ended
        }
        if (isGuideWaiting(guide.step)) {
            _waitingGuides.push_back(guide);
        } else {
            openGuideNow(guide.step, guide.z, guide.tag);
        }
    }
    if (_waitingGuides.empty()) {
        unschedule(CC_SCHEDULE_SELECTOR(GameLayer::openWaitingGuides));
    }
}

GuideLayer* GameLayer::addGuide(int step, int z, int tag) {
    GuideLayer* guide = GuideLayer::create(step);
    if (guide == nullptr) {
        return nullptr;
    }
    if (step == 1001) {
        guide->setCallFuncAfterClose([this]() {
            if (BaseMonster* boss = GameManager::getInstance()->getBoss()) {
                showTip(TIP_BOSS_HAND, boss->getPosition() + Vec2((winWidth() - 910) / 2, 75));
            }
        });
    }
    // The battle's own pointing hands give way to the step's.
    removeHintHands();
    addChild(guide, z, tag);
    return guide;
}

void GameLayer::delayShowGuide() {
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this]() { showGuide(603); }), nullptr));
}

// Hero buttons -------------------------------------------------------------------------------------------

bool GameLayer::isTutorialHero(int type) const {
    return type == FIRST_HERO && _levelInfo.id == 101 && saved("k6") < 10;
}

int GameLayer::heroButtonPrice(ZyButton* button) const {
    if (isTutorialHero(button->getTag())) {
        return 0; // the tutorial's first hero is free
    }
    auto* price = dynamic_cast<__String*>(button->getUserObject());
    return price != nullptr ? std::atoi(price->getCString()) : 0;
}

bool GameLayer::heroPlacementLocked() const {
    return _levelInfo.id == 101 && saved("k6") < 5;
}

void GameLayer::onHeroButton(ZyButton* button) {
    _pendingHeroButton = nullptr;
    const int type = button->getTag();
    const int level = _levelInfo.id;
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (button->getChildByTag(HERO_ON_MAP_TAG) != nullptr) {
        if (level == 101 && saved("k6") < 10) {
            return;
        }
        BaseFort* hero = GameManager::getInstance()->findHeroTower(type);
        if (hero == nullptr) {
            return;
        }
        if (hero->getState() == 1) {
            transformHero(type);
        } else if (hero->getState() == 4) {
            button->setTouchEnabled(false);
            button->removeChildByTag(HERO_READY_TAG);
            hero->releaseSkill();
        }
        return;
    }
    if (heroPlacementLocked()) {
        return;
    }
    if (utils->getBattleGold() < heroButtonPrice(button)) {
        showTip(TIP_GOLD_LOW, button->getPosition() + Vec2(120, 80));
        return;
    }
    if (utils->isHeroUnlocked(type) == 0) {
        _pendingHeroButton = button;
        utils->setDialogPause(1);
        if (UnlockHeroTowerLayer* dialog = UnlockHeroTowerLayer::create(type)) {
            addChild(dialog, TOP_DIALOG_Z);
        } else {
            utils->setDialogPause(0);
        }
        return;
    }
    ZyButton* previous = _selectedHeroButton;
    deselectHeroButton();
    if (previous == button) {
        playSound("sound/mp3/battle/TowerDeselect.mp3");
        return;
    }
    playSound("sound/mp3/battle/ShootSelect.mp3");
    selectHeroButton(button);
}

void GameLayer::selectHeroButton(ZyButton* button) {
    _selectedHeroButton = button;
    if (_map != nullptr) {
        _map->setSelectedHero(button->getTag());
    }
    showHeroSelectionMark(button);
}

void GameLayer::showHeroSelectionMark(ZyButton* button) {
    Node* footBar = getFootBar();
    if (_heroSelectionMark == nullptr && footBar != nullptr) {
        _heroSelectionMark = Sprite::createWithSpriteFrameName("game_hero_selected.png");
        if (_heroSelectionMark != nullptr) {
            footBar->addChild(_heroSelectionMark);
        }
    }
    if (_heroSelectionMark != nullptr) {
        _heroSelectionMark->setPosition(button->getPosition());
        _heroSelectionMark->setVisible(true);
    }
}

void GameLayer::deselectHeroButton() {
    if (_selectedHeroButton != nullptr) {
        _selectedHeroButton->setTouchEnabled(true);
        if (_map != nullptr) {
            _map->setSelectedHero(-1);
        }
        _selectedHeroButton = nullptr;
    }
    if (_heroSelectionMark != nullptr) {
        _heroSelectionMark->setVisible(false);
    }
}

bool GameLayer::isHeroPlacementFree(int type) {
    // Decided by the hero the lesson gives, not only by a step being up at the tap: the lesson's
    // last step may already have left (the step after it waits while the hero is being placed).
    return isTutorialHero(type) || hasGuideLayer();
}

void GameLayer::refuseHeroPlacement(int type) {
    deselectHeroButton();
    if (ZyButton* button = getHudButton(type)) {
        showTip(TIP_GOLD_LOW, button->getPosition() + Vec2(120, 80));
    }
}

void GameLayer::transformHero(int type) {
    deselectHeroButton();
    ZyButton* button = getHudButton(type);
    if (button == nullptr) {
        return;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->isHeroUnlocked(type + 100) == 0 && !isTutorialTransformation(_levelInfo.id, type)) {
        _selectedHeroButton = button;
        _heroButtonsEnabled = false;
        utils->setDialogPause(1);
        if (UnlockHeroTowerLayer* dialog = UnlockHeroTowerLayer::create(type + 100)) {
            addChild(dialog, TOP_DIALOG_Z);
        } else {
            _heroButtonsEnabled = true;
            utils->setDialogPause(0);
        }
        return;
    }
    _selectedHeroButton = nullptr;
    if (BaseFort* hero = GameManager::getInstance()->findHeroTower(type)) {
        hero->transform();
    }
    button->setTouchEnabled(false);
    button->removeChildByTag(HERO_READY_TAG);
}

void GameLayer::onHeroUnlocked(int id) {
    _heroButtonsEnabled = true;
    if (id > 100) {
        transformHero(id % 100);
        return;
    }
    if (_pendingHeroButton == nullptr) {
        return;
    }
    ZyButton* pending = _pendingHeroButton;
    deselectHeroButton();
    if (Zy_Utils::getInstance()->getBattleGold() < heroButtonPrice(pending)) {
        showTip(TIP_GOLD_LOW, pending->getPosition() + Vec2(120, 80));
        return;
    }
    playSound("sound/mp3/battle/ShootSelect.mp3");
    selectHeroButton(pending);
}

void GameLayer::playHeroSkill(int type) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int speed = static_cast<int>(utils->getGameSpeed());
    playSound(format("sound/mp3/hero/skill%d_%d.mp3", type - 10, speed).c_str());
    GameManager::getInstance()->useHeroSkill(type);
    if (_map != nullptr) {
        _map->stopHeroUltimate(0);
        _map->playHeroUltimate(type);
    }
}
