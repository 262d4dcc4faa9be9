/*
 * The upgrade ring retains its tower for its own life and sits at the tower's centre, sized to the
 * range picture, which is scaled to the tower's range. Its buttons carry their meaning in their
 * tags, so refresh only retags and regreys the upgrade button. Touches, the scripted clicks and
 * onItemClicked all decide by tag ranges. A press dims a button, sliding off it drops the press,
 * and a release on it acts; gold and hero-energy messages refresh the upgrade button.
 */
#include "TowerGradeItem.h"

#include "BaseFort.h"
#include "CsvReader.h"
#include "MessageCenter.h"
#include "RingLook.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {
constexpr int RESULT_PRESSED = 1;
constexpr int RESULT_INERT = -1;
constexpr float BUTTON_DISTANCE = 70.0f;
constexpr int PRESSED_OPACITY = 155;
} // namespace

TowerGradeItem* TowerGradeItem::create(BaseFort* tower) {
    return createAutoreleased<TowerGradeItem>(tower);
}

TowerGradeItem::TowerGradeItem()
    : _tower(nullptr), _range(0), _tutorial(false), _pressedButton(nullptr), _touchResult(0) {}

TowerGradeItem::~TowerGradeItem() {
    // This balances the retain in init; a null tower is skipped.
    CC_SAFE_RELEASE(_tower);
}

bool TowerGradeItem::init(BaseFort* tower) {
    if (!Sprite::init() || !tower) {
        return false;
    }
    _tutorial = ringlook::isTutorialOpen();
    _pressedButton = nullptr;
    // The ring keeps its tower alive while it is open, even past a sale.
    _tower = tower;
    _tower->retain();
    _range = truncatedToInt(tower->getRangeOfLevel());
    setPosition(tower->getPosition() + Vec2(tower->getContentSize() / 2));

    Sprite* circle = Sprite::createWithSpriteFrameName("game_range.png");
    if (circle) {
        setContentSize(circle->getContentSize());
        // Example: a range of 210 scales the 105-radius picture by 2.
        circle->setScale(static_cast<float>(_range) / RANGE_ART_RADIUS);
        circle->setPosition(Vec2(getContentSize() / 2));
        addChild(circle, 0, RANGE_TAG);
    }
    addUpgradeButton();
    addSaleButton();
    refresh();
    return true;
}

Vec2 TowerGradeItem::buttonPlace(bool upgrade) const {
    // The cell value counts rows from the bottom: above 6 is the top row, 1 the bottom row.
    const float row = _tower->getCell().y;
    // Rows above 6, or at 1 and below, put the buttons left and right with the upgrade on the
    // right; other rows put them above and below with the upgrade above, 70 points from the
    // centre.
    const bool besides = row > 6 || row <= 1;
    const Vec2 offset = besides ? Vec2(BUTTON_DISTANCE, 0) : Vec2(0, BUTTON_DISTANCE);
    const Vec2 centre(getContentSize() / 2);
    return upgrade ? centre + offset : centre - offset;
}

int TowerGradeItem::upgradeTag() const {
    // Tag examples: level 3 gives 0; a price of 150 with 120 gold gives -150 outside the tutorial
    // and 150 inside it.
    if (_tower->getLevel() >= 3) {
        return 0;
    }
    const int price = _tower->getNextUpgradePrice();
    if (Zy_Utils::getInstance()->getBattleGold() < price && !_tutorial) {
        return -price;
    }
    return price;
}

void TowerGradeItem::addUpgradeButton() {
    const int tag = upgradeTag();
    // An upgrade button already present under either sign of the current tag is not added twice.
    if (getChildByTag(tag) || getChildByTag(-tag)) {
        return;
    }
    Sprite* button = Sprite::createWithSpriteFrameName("game_gradeLevel.png");
    if (!button) {
        return;
    }
    button->setPosition(buttonPlace(true));
    addChild(button, 1, tag);
    if (_tower->getLevel() >= 3) {
        if (Sprite* max = Sprite::createWithSpriteFrameName("upgrade_max.png")) {
            max->setPosition(Vec2(button->getContentSize().width * 0.5f - 4, 7));
            button->addChild(max);
        }
        ringlook::setGrey(button, true);
        return;
    }
    ringlook::addPriceTag(button, 25, ringlook::GRADE_PRICE_FONT, _tower->getNextUpgradePrice(), 0.6f, 0);
}

void TowerGradeItem::addSaleButton() {
    const int refund = _tower->getRefundOfLevel();
    // Example: a refund of 60 tags the sale button 1060, which onItemClicked turns back into 60
    // gold.
    const int tag = SALE_TAG_BASE + refund;
    if (getChildByTag(tag)) {
        return;
    }
    Sprite* button = Sprite::createWithSpriteFrameName("game_remove.png");
    if (!button) {
        return;
    }
    button->setPosition(buttonPlace(false));
    addChild(button, 1, tag);
    ringlook::addPriceTag(button, 25, ringlook::GRADE_PRICE_FONT, refund, 0.7f, 0);
}

void TowerGradeItem::refresh() {
    const int tag = upgradeTag();
    // Looking under both signs finds the button whichever side of the price the gold was on; when
    // neither tag matches, nothing changes.
    Node* button = getChildByTag(tag);
    if (!button) {
        button = getChildByTag(-tag);
    }
    if (!button) {
        return;
    }
    button->setTag(tag);
    if (tag != 0) {
        ringlook::setGrey(button, tag < 0);
    }
}

void TowerGradeItem::onMessage(int id) {
    if (id == MSG_BATTLE_GOLD || id == MSG_HERO_ENERGY_FULL) {
        refresh();
    }
}

void TowerGradeItem::onEnter() {
    Sprite::onEnter();
    addTouchListener(this, 0, true);
    MessageCenter::getInstance()->addDelegator(this);
}

void TowerGradeItem::onExit() {
    removeTouchListener(this);
    MessageCenter::getInstance()->removeDelegator(this);
    Sprite::onExit();
}

bool TowerGradeItem::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (ringlook::isTutorialOpen() && !_tutorial) {
        removeFromParent();
        return false;
    }
    _touchResult = 0;
    _pressedButton = nullptr;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    // The first child hit, other than the range circle, decides. Tags below 1 give RESULT_INERT,
    // which keeps the ring open without acting.
    for (Node* child : getChildren()) {
        if (child->getTag() == RANGE_TAG || !child->getBoundingBox().containsPoint(point)) {
            continue;
        }
        _touchResult = RESULT_INERT;
        // A greyed upgrade or the level-3 button does nothing.
        if (child->getTag() < 1) {
            break;
        }
        _touchResult = RESULT_PRESSED;
        _pressedButton = child;
        child->setOpacity(PRESSED_OPACITY);
        break;
    }
    return true;
}

void TowerGradeItem::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Sliding off the pressed button restores its opacity and forgets it. The result stays
    // RESULT_PRESSED, so the release neither acts nor closes the ring.
    if (_pressedButton && !_pressedButton->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
        _pressedButton->setOpacity(255);
        _pressedButton = nullptr;
    }
}

void TowerGradeItem::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    if (_touchResult == RESULT_PRESSED && _pressedButton) {
        _pressedButton->setOpacity(255);
        onItemClicked(_pressedButton);
    } else if (_touchResult == 0) {
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/TowerDeselect.mp3", 1, false, 10, 3);
        removeFromParent();
    }
}

void TowerGradeItem::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (_pressedButton) {
        _pressedButton->setOpacity(255);
    }
}

void TowerGradeItem::onItemClicked(Node* button) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int tag = button->getTag();
    // Tags from 1 to 1000 are affordable upgrade prices and higher tags are sales; outside the
    // tutorial an upgrade spends the tag as its price.
    if (tag >= 1 && tag <= SALE_TAG_BASE) {
        // An upgrade the gold cannot pay (the gold fell since the ring looked) is not made.
        if (!_tutorial && !utils->spendBattleGold(tag)) {
            return;
        }
        utils->playEffect("sound/mp3/battle/TowerUpdata.mp3", 1, false, 10, 3);
        _tower->upgrade();
    } else if (tag > SALE_TAG_BASE) {
        utils->playEffect("sound/mp3/battle/TowerSell.mp3", 1, false, 10, 3);
        // The refund is read back from the tag after the sale, so it is the value shown when the
        // button was made.
        _tower->sell();
        utils->addBattleGold(tag - SALE_TAG_BASE);
    } else {
        return;
    }
    // A click that acted closes the ring; a failed spend has already returned and leaves it open.
    removeFromParent();
}

bool TowerGradeItem::clickUpgrade() {
    for (Node* child : getChildren()) {
        const int tag = child->getTag();
        // The first child that is neither the range circle nor a sale button is taken as the
        // upgrade button.
        if (tag != RANGE_TAG && tag <= SALE_TAG_BASE) {
            if (tag < 1) {
                return false;
            }
            onItemClicked(child);
            return true;
        }
    }
    return false;
}

bool TowerGradeItem::clickSale() {
    for (Node* child : getChildren()) {
        const int tag = child->getTag();
        if (tag > SALE_TAG_BASE && tag != RANGE_TAG) {
            onItemClicked(child);
            return true;
        }
    }
    return false;
}
