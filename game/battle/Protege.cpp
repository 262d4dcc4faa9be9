/*
 * Drives the protected character: init builds the main "princess" armature, the life bar, its
 * backing and the life label, and in a walking level three hidden helper armatures, with frame and
 * movement callbacks from the armatures feeding onFrameEvent and onMovement. Those callbacks,
 * touches, hurt and onBoxEffect all set _pose (1 breath, 2/3 touch, 4/5 hurt, 6 run, 7 down, 8
 * vertigo, 9 awake) and _speedFactor, which damage and falls set to 0 and later events set back. A
 * walking level needs place first; it counts the route length and aims at the first cell, and each
 * walkStep then moves by _velocity times _speedFactor. moveToNextTile advances cell by cell and
 * raises waiting boxes ahead, and walkStep returns 1 when no cell follows.
 */
#include "Protege.h"

#include "BarrierOnPath.h"
#include "BattleText.h"
#include "ConfigData.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "GuideLayer.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TiledObject.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <cmath>
#include <cstdio>

USING_NS_CC;
using cocostudio::Armature;
using cocostudio::MovementEventType;

namespace {

// Child tags, so later code can find the life bar, its backing, the life label and the speech
// bubble again with getChildByTag.
constexpr int LIFE_BAR_TAG = 8;
constexpr int LIFE_BACK_TAG = 9;
constexpr int LIFE_LABEL_TAG = 10;
constexpr int SPEECH_TAG = 11111;
// 364 steps: the most first-successor steps place counts, so a route that loops back on itself
// still ends the count.
constexpr int MAX_CELLS = 13 * 7 * 4;

// Returns -1, 0 or 1, so each velocity axis moves at full _speed toward the target, or stays still
// when the target lies level with the character on that axis.
float sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

} // namespace

Protege* Protege::create(int walking) {
    return createAutoreleased<Protege>(walking);
}

Protege::Protege()
    : _tile(nullptr), _mainArmature(nullptr), _peelArmature(nullptr), _dustArmature(nullptr), _handArmature(nullptr),
      _pose(1), _life(10), _maxLife(10), _walking(0), _pathLength(0), _cellsEntered(0), _speedFactor(1.0f),
      _targetTile(nullptr), _endTile(nullptr), _previousTile(nullptr), _speed(0), _fallen(false), _progressBar(nullptr),
      _walked(0), _waitingForTap(false), _runningPose(true), _shownOnce(false) {
    _kind = ITEM_KIND_PROTEGE;
}

Protege::~Protege() = default;

bool Protege::init(int walking) {
    if (!Sprite::init()) {
        return false;
    }
    _kind = ITEM_KIND_PROTEGE;
    _life = 10;
    _maxLife = 10;
    _walking = walking;
    _runningPose = true;
    _speedFactor = 1.0f;
    const LevelInfo level = ConfigData::getInstance()->getLevelInfo(Zy_Utils::getInstance()->getCurLevel());
    // The level's walk speed becomes points per step: walkSpeed 50 gives 50 * 70 / 50 * 0.9 = 63.
    _speed = level.walkSpeed * 70.0f / 50.0f * 0.9f;

    _mainArmature = Armature::create("princess");
    if (_mainArmature != nullptr) {
        _mainArmature->setPosition(Vec2(0, 20));
        addChild(_mainArmature);
        _mainArmature->getAnimation()->play("BreathAction");
        _mainArmature->getAnimation()->setFrameEventCallFunc(
            [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
                onFrameEvent(bone, event, origin, current);
            });
        _mainArmature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& movement) {
                onMovement(armature, type, movement);
            });
    }
    _pose = 1;
    // Only a walking character gets the peel, dust and hand armatures; in other levels they stay
    // null, and every use checks for null first.
    if (walking != 0) {
        auto makeHidden = [this](const char* name) -> Armature* {
            Armature* armature = Armature::create(name);
            if (armature == nullptr) {
                return nullptr;
            }
            if (_mainArmature != nullptr) {
                armature->setPosition(_mainArmature->getPosition());
            }
            armature->setVisible(false);
            addChild(armature);
            armature->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& movement) {
                    onMovement(a, type, movement);
                });
            return armature;
        };
        _peelArmature = makeHidden("princess");
        _dustArmature = makeHidden("princess");
        _handArmature = makeHidden("UI_animation3");
    }
    // The bar sits above a walking character and below a standing one.
    const Vec2 barPosition = walking != 0 ? Vec2(15, 88) : Vec2(8, -30);
    if (Sprite* bar = Sprite::createWithSpriteFrameName("game_small_life_bar.png")) {
        bar->setPosition(barPosition);
        addChild(bar, 0, LIFE_BAR_TAG);
        if (Sprite* back = Sprite::createWithSpriteFrameName("game_smalllife.png")) {
            // Puts the backing's centre on the bar's left edge: a bar 60 wide centred at x 15 puts
            // the backing at x -15.
            back->setPosition(Vec2(barPosition.x - bar->getContentSize().width / 2, barPosition.y));
            addChild(back, 0, LIFE_BACK_TAG);
        }
    }
    // The label starts at "10", matching the starting life of 10.
    if (Node* label = BattleText::createCharMap("10", "fonts/font_gold.png", 15, 31, '/')) {
        label->setScale(0.8f);
        label->setPosition(barPosition + Vec2(5, -3));
        addChild(label, 1, LIFE_LABEL_TAG);
    }
    if (_mainArmature != nullptr) {
        setHitRect(_mainArmature->getBoundingBox());
    }
    // A walking character stays hidden until walkStep first shows it.
    if (walking != 0) {
        setVisible(false);
    }
    return true;
}

// Only a standing character set below y 69 moves its life bar, backing and label up by 13, and it
// does so again on every such call.
void Protege::setPosition(float x, float y) {
    BaseItems::setPosition(x, y);
    if (_walking == 0 && y < 69) {
        for (int tag : {LIFE_BAR_TAG, LIFE_BACK_TAG, LIFE_LABEL_TAG}) {
            if (Node* node = getChildByTag(tag)) {
                node->setPositionY(node->getPositionY() + 13);
            }
        }
    }
}

// Forwards to the float overload, so both ways of setting the position lift the life display the
// same way.
void Protege::setPosition(const Vec2& position) {
    setPosition(position.x, position.y);
}

// Touch registration goes with entering the scene and removal with exiting, so a node that has
// left the scene gets no touches.
void Protege::onEnter() {
    BaseItems::onEnter();
    addTouchListener(this, 0, true);
}

void Protege::onExit() {
    BaseItems::onExit();
    removeTouchListener(this);
}

// Raising life above the maximum also raises the maximum, so getMaxLife never falls below the
// current life.
void Protege::setLife(int life) {
    _life = life;
    if (_life > _maxLife) {
        _maxLife = _life;
    }
    BattleText::setText(getChildByTag(LIFE_LABEL_TAG), std::to_string(_life));
}

// Records the pose even when there is no armature to play it, so pose checks elsewhere still hold.
void Protege::playPose(int pose, const char* movement) {
    _pose = pose;
    if (_mainArmature != nullptr) {
        _mainArmature->getAnimation()->play(movement);
    }
}

// Worked case: life 10 and amount 3.7 give 10 - 3 = 7, because the amount is truncated toward zero
// first. 7 is above 4, so HurtAction1 plays, and a life of 3 would play HurtAction2 instead.
int Protege::hurt(float amount) {
    Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Crash.mp3", 1, false, 10, 3);
    // A monster's damage is a table number: the life left is reckoned wide, so that no damage, however
    // large or negative, wraps it.
    _life = truncatedToInt(static_cast<double>(_life) - std::trunc(static_cast<double>(amount)));
    Node* label = getChildByTag(LIFE_LABEL_TAG);
    if (_life < 1) {
        _life = 0;
        BattleText::setText(label, "0");
        return -1;
    }
    BattleText::setText(label, std::to_string(_life));
    // While the character is down (7) or in vertigo (8), damage changes neither the animation nor
    // the speed. Otherwise the character stops until the hurt movement loops or completes, or
    // until hurtend, moveToNextTile or a later event restores the factor.
    if (_pose != 7 && _pose != 8) {
        if (_life > 4) {
            if (_pose != 4) {
                playPose(4, "HurtAction1");
            }
        } else if (_pose != 5) {
            playPose(5, "HurtAction2");
        }
        _speedFactor = 0;
    }
    return 0;
}

void Protege::playVictory() {
    if (_mainArmature != nullptr) {
        _mainArmature->getAnimation()->play("VictoryAction");
    }
}

void Protege::faceLeft() {
    if (_mainArmature != nullptr) {
        _mainArmature->setScaleX(-1);
    }
}

// A walking character takes a tap anywhere only to wake from a fall and returns false, so the
// touch still goes on to other listeners. A standing character claims a touch inside its hit quad
// but stays silent during the hurt poses.
bool Protege::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (_walking != 0) {
        if (_waitingForTap) {
            wake();
        }
        return false;
    }
    if (!getHitQuad()->containsPoint(touch->getLocation())) {
        return false;
    }
    if (_pose == 4 || _pose == 5) {
        return true;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Picks one of the two touch reactions: the first when randomUnit() is below 0.5, the other at
    // 0.5 and above.
    if (randomUnit() * 2 - 1 < 0) {
        playPose(2, "TouchAction1");
        utils->playVoice("sound/mp3/Princess/Princess1.mp3", false, 100, 1);
    } else {
        playPose(3, "TouchAction2");
        utils->playVoice("sound/mp3/Princess/Princess2.mp3", false, 100, 1);
    }
    return true;
}

void Protege::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    // These events end a touch, victory or hurt animation. A walking character goes back to
    // running, or to standing if a box has stopped it, at full speed. A standing one goes back to
    // breathing, using BreathAction2 once life is 9 or less.
    if (event == "touchend" || event == "victoryend" || event == "hurtend") {
        if (_walking != 0) {
            playPose(6, _runningPose ? "RunAction" : "StopAction");
            _speedFactor = 1.0f;
        } else {
            playPose(1, _life > 9 ? "BreathAction" : "BreathAction2");
        }
    } else if (event == "caidao") {
        if (_peelArmature != nullptr) {
            _peelArmature->setVisible(true);
            _peelArmature->getAnimation()->play("xiangjiaopi");
        }
    } else if (event == "dust_out") {
        if (_dustArmature != nullptr) {
            _dustArmature->setVisible(true);
            _dustArmature->getAnimation()->play("dust");
        }
    } else if (event == "wenzi" || event == "wenzi2") {
        // Only one speech bubble at a time: a new one removes the old one first.
        removeChildByTag(SPEECH_TAG);
        const char* file =
            event == "wenzi" ? "images/gamelayer/princess_meme.png" : "images/gamelayer/princess_xinku.png";
        if (Sprite* speech = Sprite::create(file)) {
            speech->setAnchorPoint(Vec2::ZERO);
            const Size size = speech->getContentSize();
            // With its anchor at zero, this places the bubble's centre at (90, 110) in the
            // character's space. It grows from 0.01 over 0.25 s, holds for 1 s, fades over 0.1 s
            // and then removes itself.
            speech->setPosition(Vec2(90 - size.width / 2, 110 - size.height / 2));
            speech->setScale(0.01f);
            speech->setCascadeOpacityEnabled(true);
            addChild(speech, 0, SPEECH_TAG);
            speech->runAction(Sequence::create(ScaleTo::create(0.25f, 1.0f), DelayTime::create(1.0f),
                                               FadeTo::create(0.1f, 0), RemoveSelf::create(), nullptr));
        }
    }
}

void Protege::onMovement(Armature* armature, MovementEventType type, const std::string& movement) {
    // A hurt movement that loops restores the speed here as well as on completion. Every other
    // event type except COMPLETE is ignored.
    if (type == MovementEventType::LOOP_COMPLETE && (movement == "HurtAction1" || movement == "HurtAction2")) {
        _speedFactor = 1.0f;
        return;
    }
    if (type != MovementEventType::COMPLETE) {
        return;
    }
    // The helper armatures share this callback, so only the main armature's DownAction starts the
    // recovery.
    if (movement == "DownAction" && armature == _mainArmature) {
        const LevelInfo level = ConfigData::getInstance()->getLevelInfo(Zy_Utils::getInstance()->getCurLevel());
        const std::vector<float>& times = level.walkTimes;
        // The hint comes between the first and the second value, the character gets up at the last.
        const float first = times.empty() ? 0.0f : times.front();
        const float second = times.size() > 1 ? times[1] : first;
        const float last = times.empty() ? 0.0f : times.back();
        // Worked case: times {2, 4, 6} with randomUnit() 0.5 give d = 3, so the hand hint shows at
        // 3 s and the character wakes at 3 + 3 = 6 s. A single value {5} shows the hint and wakes
        // at 5 s, and an empty list does both at once.
        const float d = first + static_cast<float>(randomUnit()) * (second - first);
        playPose(8, "VertigoAction");
        runAction(Sequence::create(DelayTime::create(d), CallFunc::create([this]() { showHandHint(); }),
                                   DelayTime::create(std::max(0.0f, last - d)), CallFunc::create([this]() { wake(); }),
                                   nullptr));
    } else if (movement == "AwakeAction") {
        // Clearing _fallen after getting up lets a later box trip the character again.
        playPose(6, "RunAction");
        _speedFactor = 1.0f;
        _fallen = false;
    } else if (movement == "HurtAction1" || movement == "HurtAction2") {
        _speedFactor = 1.0f;
    } else if (movement == "xiangjiaopi" && _peelArmature != nullptr) {
        _peelArmature->setVisible(false);
    } else if (movement == "dust" && _dustArmature != nullptr) {
        _dustArmature->setVisible(false);
    }
}

void Protege::showHandHint() {
    // The flag lets a tap, or the timed wake, end the fall.
    _waitingForTap = true;
    if (_handArmature != nullptr) {
        _handArmature->setVisible(true);
        _handArmature->setScale(0.7f);
        _handArmature->getAnimation()->play("hand");
    }
    Zy_Utils::getInstance()->playVoice("sound/mp3/Princess/Princess4.mp3", false, 100, 1);
}

void Protege::wake() {
    // A tap and the timer both call wake; whichever comes first does the wake-up, and the other
    // finds the flag cleared and does nothing.
    if (!_waitingForTap) {
        return;
    }
    _waitingForTap = false;
    playPose(9, "AwakeAction");
    if (_handArmature != nullptr) {
        _handArmature->setVisible(false);
        _handArmature->getAnimation()->stop();
    }
}

// Puts the character on the start cell and counts first-successor steps to the end cell, at most
// 364, as _pathLength. updateProgress treats each step as 70 points, so 10 steps make a 700-point
// walk. moveToNextTile then makes the start the current tile and aims at the next cell.
void Protege::place(TiledDate* start, TiledDate* end) {
    _targetTile = start;
    _previousTile = start;
    _endTile = end;
    if (start == nullptr) {
        return;
    }
    setPosition(start->getCentre());
    _pathLength = 0;
    TiledDate* cell = start;
    while (cell != end && cell != nullptr && _pathLength < MAX_CELLS) {
        cell = cell->getFirstSuccessor();
        if (cell != nullptr) {
            ++_pathLength;
        }
    }
    _lastPosition = getPosition();
    moveToNextTile();
}

// Returns 0 when there is no target or the target has no successor, which walkStep reads as
// arrival; otherwise it returns 1.
int Protege::moveToNextTile() {
    if (_targetTile == nullptr) {
        return 0;
    }
    const std::vector<TiledDate*>& next = _targetTile->successors();
    if (next.empty()) {
        return 0;
    }
    setTile(_targetTile);
    TiledDate* chosen = next.front();
    // At a crossing the character goes straight across. The successor opposite the previous cell
    // is 2 cells away from it, and a turn would be only √2 ≈ 1.41 away. If no successor passes the
    // 1.99 test, the first successor is kept.
    if (_targetTile->getRoadState() == ROAD_STATE_CROSSING && _previousTile != nullptr) {
        for (TiledDate* cell : next) {
            if (cell->getPosition().distance(_previousTile->getPosition()) > 1.99f) {
                chosen = cell;
                break;
            }
        }
    }
    _previousTile = _targetTile;
    _targetTile = chosen;
    _cellsEntered += 1;
    _targetPoint = _targetTile->getCentre();
    // When the target differs from the position on one axis only, the other component is 0.
    _velocity = Vec2(_speed * sign(_targetPoint.x - getPositionX()), _speed * sign(_targetPoint.y - getPositionY()));
    const Vec2 t = _targetTile->getPosition();
    // Worked case: cell (3, 2) gets 3 + 2 * 13 + 7 = 36, one above the 35 that raiseBox gives a
    // box on the same cell, so the character is drawn over it.
    setLocalZOrder(static_cast<int>(t.x) + static_cast<int>(t.y) * 13 + 7);
    if (_mainArmature != nullptr) {
        const float scaleX = _mainArmature->getScaleX();
        // Mirrors the armature to face the direction of travel; a purely vertical move faces
        // right.
        if ((_velocity.x < 0 && scaleX > 0) || (_velocity.x >= 0 && scaleX < 0)) {
            _mainArmature->setScaleX(-scaleX);
        }
    }
    if (_pose != 6) {
        playPose(6, "RunAction");
        // The speed factor is restored only from 0, so a 0.6 slowdown from a box lasts across
        // cells.
        if (_speedFactor == 0) {
            _speedFactor = 1.0f;
        }
    }
    // Looks two cells ahead along first successors, so a waiting box appears before the character
    // reaches its cell.
    TiledDate* c1 = _targetTile->getFirstSuccessor();
    TiledDate* c2 = c1 != nullptr ? c1->getFirstSuccessor() : nullptr;
    if (c2 != nullptr && c2->getKind() == TILE_KIND_BOX_WAITING) {
        raiseBox(c2);
    }
    return 1;
}

void Protege::raiseBox(TiledDate* cell) {
    TiledObject* object = cell->getPendingObject();
    MapLayer* map = GameManager::getInstance()->getMap();
    if (object == nullptr || map == nullptr) {
        return;
    }
    if (BarrierOnPath* box =
            BarrierOnPath::create(object->getBarrierId(), object->getBarrierEffectId(), object->getBarrierBlood())) {
        // The z order of its cell, as the boxes the map places at once (the TMX object's point
        // coordinates would put it over the rings and the darkening).
        const Vec2 p = cell->getPosition();
        map->addChild(box, static_cast<int>(p.y) * 13 + static_cast<int>(p.x) + 6);
        // Cells are 70 points with y counted down from the top of 7 rows: cell (3, 2) becomes (3 *
        // 70 + 35, 5 * 70 - 35) = (245, 315), with z order 2 * 13 + 3 + 6 = 35.
        box->setPosition(Vec2(p.x * 70 + 35, (7 - p.y) * 70 - 35));
        GameManager::getInstance()->addPathBox(box);
        box->setTile(cell);
    }
    // The box is raised once: the cell no longer waits for it.
    cell->setKind(TILE_KIND_ROAD);
    cell->setPendingObject(nullptr);
}

// Returns 0 while not walking or while stopped by setRunning(false), so the character stands
// still.
int Protege::walkStep() {
    if (_walking == 0 || !_runningPose) {
        return 0;
    }
    // The first step shows the character and tints it from grey to white over 0.45 s; _shownOnce
    // keeps this from running again.
    if (!isVisible() && !_shownOnce) {
        _shownOnce = true;
        Zy_Utils::getInstance()->playVoice("sound/mp3/Princess/Princess5.mp3", false, 100, 1);
        setVisible(true);
        setCascadeColorEnabled(true);
        runAction(Sequence::create(TintTo::create(0, 166, 166, 166), TintTo::create(0.45f, 255, 255, 255), nullptr));
    }
    // Within one full step of the target, the character snaps onto it and aims at the next cell.
    // The snap distance is counted by the next updateProgress, because _lastPosition stays behind.
    if (getPosition().distance(_targetPoint) < _speed) {
        setPosition(_targetPoint);
        if (moveToNextTile() == 0) {
            return 1;
        }
        return 0;
    }
    setPosition(getPosition() + _velocity * _speedFactor);
    updateProgress();
    return 0;
}

// Worked case: a 10-cell path is 700 points, and 350 points walked gives 50 percent. A zero-length
// path reports 0.
void Protege::updateProgress() {
    _walked += getPosition().distance(_lastPosition);
    const float total = static_cast<float>(_pathLength) * 70.0f;
    _progressPercent = total > 0 ? static_cast<int>(_walked / total * 100) : 0;
    if (_progressListener) {
        _progressListener(_progressPercent);
    }
    _lastPosition = getPosition();
}

void Protege::setRunning(bool running) {
    // Nothing happens when the pose does not change. Run and Stop are swapped only when the other
    // one is playing, so a hurt or fall animation is not cut short; with no armature the current
    // movement is "" and nothing is played.
    if (running == _runningPose) {
        return;
    }
    _runningPose = running;
    const std::string current = _mainArmature != nullptr ? _mainArmature->getAnimation()->getCurrentMovementID() : "";
    if (running) {
        if (current == "StopAction") {
            _mainArmature->getAnimation()->play("RunAction");
        }
        _speedFactor = 1.0f;
        return;
    }
    if (current == "RunAction") {
        _mainArmature->getAnimation()->play("StopAction");
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Shows guide 905 only the first time the character is stopped, as long as key "k_10" is 0,
    // and then sets the key to 1. The guide goes to the node two levels up.
    if (utils->getIntegerForKey("k_10", 0) == 0) {
        Node* scene = getParent() != nullptr ? getParent()->getParent() : nullptr;
        if (auto* battle = dynamic_cast<GameLayer*>(scene)) {
            // Between the player's actions, as the battle opens every lesson.
            battle->openGuide(905, GameLayer::DIALOG_Z, -1);
        } else if (scene != nullptr) {
            if (GuideLayer* guide = GuideLayer::create(905)) {
                scene->addChild(guide, GameLayer::DIALOG_Z);
            }
        }
        utils->setIntegerForKey("k_10", 1);
    }
}

void Protege::onBoxEffect(int type) {
    // Type 2 slows the walk to 0.6 until an event restores full speed. Type 1 trips the character
    // once, since _fallen blocks repeats until AwakeAction. Other types are ignored.
    if (type == 2) {
        _speedFactor = 0.6f;
        return;
    }
    if (type == 1 && !_fallen) {
        _fallen = true;
        _speedFactor = 0;
        if (_mainArmature != nullptr) {
            // DownAction plays without looping, so its COMPLETE event starts the vertigo, the hint
            // and the wake-up in onMovement.
            _mainArmature->getAnimation()->play("DownAction", -1, 0);
        }
        _pose = 7;
        Zy_Utils::getInstance()->playVoice("sound/mp3/Princess/Princess3.mp3", false, 100, 1);
    }
}
