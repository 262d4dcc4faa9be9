/*
 * The build ring lays out one button per nonzero tower type of the current level in a row of
 * 70-point slots, each tagged with its type and priced by its first cost entry. Gold messages only
 * set a dirty flag, which a 0.1 s schedule turns into one refresh that greys or ungreys buttons
 * whose affordability changed. A touch builds through the map, stays open on a greyed button, or
 * closes the ring; tutorial mode is fixed when the ring is made.
 */
#include "TowerCreateItem.h"

#include "ConfigData.h"
#include "MapLayer.h"
#include "MessageCenter.h"
#include "RingLook.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {
// The ring waits for a choice; once a tower was chosen it stops refreshing.
constexpr int MODE_WAITING = 0;
constexpr int MODE_CHOSEN = 2;
// Touch results: 0 means nothing was hit, RESULT_BUILT means a tower was chosen and RESULT_GREYED
// means a greyed button was hit. onTouchEnded keeps the ring open only for the last of these.
constexpr int RESULT_BUILT = 2;
constexpr int RESULT_GREYED = -1;
constexpr float DIRTY_CHECK_INTERVAL = 0.1f;
} // namespace

TowerCreateItem* TowerCreateItem::create(MapLayer* map) {
    return createAutoreleased<TowerCreateItem>(map, 0);
}

TowerCreateItem::TowerCreateItem()
    : _tutorial(false), _map(nullptr), _arg(0), _mode(MODE_WAITING), _touchResult(0), _dirty(false) {}

bool TowerCreateItem::init(MapLayer* map, int arg) {
    if (!Sprite::init()) {
        return false;
    }
    _tutorial = ringlook::isTutorialOpen();
    _buttonStates.clear();
    _buttons.clear();
    _size = Size(0, SLOT);
    _touchResult = 0;
    _map = map;
    _arg = arg;
    Zy_Utils* utils = Zy_Utils::getInstance();
    _levelInfo = ConfigData::getInstance()->getLevelInfo(utils->getCurLevel());
    _mode = MODE_WAITING;

    for (size_t i = 0; i < _levelInfo.towers.size(); ++i) {
        const int type = _levelInfo.towers[i];
        // A 0 keeps its slot empty.
        if (type == 0) {
            continue;
        }
        _size.width += SLOT;
        const TowerInfo row = ConfigData::getInstance()->getTowerInfo(type);
        const std::string frame =
            "tower_" + std::to_string(row.id) + "_" + std::to_string(utils->getTowerGrade(type)) + ".png";
        Sprite* button = Sprite::createWithSpriteFrameName(frame);
        if (!button) {
            log("TowerCreateItem: no picture %s", frame.c_str());
            // A missing picture gets an empty 70-point sprite, so the button still takes touches
            // and a price.
            button = Sprite::create();
            button->setContentSize(Size(SLOT, SLOT));
        }
        // The x uses the list index i, so an empty slot still takes its 70 points: types {3, 0, 5}
        // centre their buttons at x 35 and 175.
        button->setPosition(Vec2(SLOT / 2 + SLOT * static_cast<float>(i), SLOT / 2));
        addChild(button, 0, type);
        ringlook::addPriceTag(button, 15, ringlook::BUILD_PRICE_FONT, buildPriceOf(type), 1.0f, 2);
        _buttons.push_back(button);
        // Every button starts as affordable (1), and the refresh below greys those the gold cannot
        // pay; refresh only flips a state that differs.
        _buttonStates.push_back(1);
    }
    // The size is the ring's own number: the node keeps no content size, so its position is the
    // bottom left of the first slot.
    _dirty = false;
    refresh();
    schedule(CC_SCHEDULE_SELECTOR(TowerCreateItem::checkDirty), DIRTY_CHECK_INTERVAL);
    return true;
}

int TowerCreateItem::buildPriceOf(int type) {
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(type);
    return row.cost.empty() ? 0 : row.cost.front();
}

void TowerCreateItem::refresh() {
    if (_mode != MODE_WAITING && _mode != 1) {
        return;
    }
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    for (size_t i = 0; i < _buttons.size(); ++i) {
        // In the tutorial isShort is always false, so nothing is greyed. Example: gold 90 against
        // a price of 100 flips state 1 to 0 and greys the button; gold rising to 100 flips it
        // back.
        const bool isShort = gold < buildPriceOf(_buttons[i]->getTag()) && !_tutorial;
        if (isShort && _buttonStates[i] == 1) {
            _buttonStates[i] = 0;
            ringlook::setGrey(_buttons[i], true);
        } else if (!isShort && _buttonStates[i] == 0) {
            _buttonStates[i] = 1;
            ringlook::setGrey(_buttons[i], false);
        }
    }
}

void TowerCreateItem::checkDirty(float /*dt*/) {
    if (_dirty) {
        refresh();
        _dirty = false;
    }
}

void TowerCreateItem::onMessage(int id) {
    if (id == MSG_BATTLE_GOLD) {
        _dirty = true;
    }
}

void TowerCreateItem::onEnter() {
    Sprite::onEnter();
    addTouchListener(this, 0, true);
    MessageCenter::getInstance()->addDelegator(this);
}

void TowerCreateItem::onExit() {
    removeTouchListener(this);
    MessageCenter::getInstance()->removeDelegator(this);
    Sprite::onExit();
}

bool TowerCreateItem::onTouchBegan(Touch* touch, Event* /*event*/) {
    // The tutorial opened after the ring: the ring steps aside without acting.
    if (ringlook::isTutorialOpen() && !_tutorial) {
        if (_map) {
            _map->hideTowerSelection(false);
        }
        removeFromParent();
        return false;
    }
    // Only the first button that contains the point is chosen; a touch off every button leaves the
    // result at 0.
    _touchResult = 0;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i]->getBoundingBox().containsPoint(point)) {
            choose(i);
            break;
        }
    }
    // After a build or an empty touch, the deselect sound plays and the map's selection is hidden;
    // a greyed button keeps both.
    if (_touchResult != RESULT_GREYED) {
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/TowerDeselect.mp3", 1, false, 10, 3);
        if (_map) {
            _map->hideTowerSelection(false);
        }
    }
    return true;
}

void TowerCreateItem::choose(size_t button) {
    if (_buttonStates[button] == 0) {
        _touchResult = RESULT_GREYED;
        return;
    }
    _touchResult = RESULT_BUILT;
    _mode = MODE_CHOSEN;
    if (_map) {
        // The button's tag is its tower type; the second argument is 0 in tutorial mode and 1
        // otherwise.
        _map->buildTowerOnSelectedTile(_buttons[button]->getTag(), _tutorial ? 0 : 1, 0);
    }
    Zy_Utils::getInstance()->playEffect("sound/mp3/battle/TowerBulid.mp3", 1, false, 10, 3);
}

bool TowerCreateItem::chooseTower(int type) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        // This acts on the first button of the type, as a touch would, but it does not close the
        // ring.
        if (_buttons[i]->getTag() == type) {
            choose(i);
            return _touchResult == RESULT_BUILT;
        }
    }
    return false;
}

void TowerCreateItem::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    if (_touchResult != RESULT_GREYED) {
        removeFromParent();
    }
}
