/*
 * Gives every battle object its shared behaviour. setAlive(false) hides the item and removes it
 * later, and the hit shapes are rebuilt in screen coordinates on every call. The selection mark
 * sits on a chosen carrier node and is found again by tag. The blood bar lives either on the item
 * or on its parent, and hit effects are chosen by bullet code. Subclasses override hurt,
 * onDestroyed and the hit shapes, and they call the protected helpers for puffs, pickups and
 * coins. The bar and the mark are reached only through their tags, and each setBloodRatio shows
 * the bar for 3 seconds.
 */
#include "BaseItems.h"

#include "BaseBullet.h"
#include "BaseMonster.h"
#include "CsvReader.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "KeyTooL.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "Zy_Utils.h"

#include "cocostudio/CocoStudio.h"
#include "renderer/CustomCommand.h"

#include <cmath>

USING_NS_CC;

namespace {

// Tag 100 marks a bar kept on the item itself, 101 the fill inside any bar frame, and 1720 is the
// first tag tried for the selection mark.
constexpr int BLOOD_BAR_OWN_TAG = 100;
constexpr int BLOOD_BAR_FILL_TAG = 101;
constexpr int MARK_TAG = 1720;
constexpr int MARK_Z = 155;
constexpr float HIT_BOX_HALF = 5.0f;
const char* const MARK_FRAME = "game_select_item.png";

// Adds the truncated randomUnit() * 100 to base; callers retry until the tag is free on the
// carrier.
int randomTag(int base) {
    return base + static_cast<int>(randomUnit() * 100.0);
}

constexpr float HIT_EFFECT_SECONDS = 1.0f;

// The hit armature and its sound by bullet code.
struct HitEffect {
    int code;
    const char* armature;
    const char* sound;
};

// Looked up by code, not by index: a code missing here gets no armature and no sound.
const HitEffect HIT_EFFECTS[] = {
    {0, "tangke", nullptr},
    {1, "dingzi", nullptr},
    {2, "shuipao", nullptr},
    {5, "huixuanbiao", nullptr},
    {6, "quantou", "sound/mp3/tower/Glove.mp3"},
    {7, "dapao", "sound/mp3/tower/Rocket2.mp3"},
    {8, "dengpao", nullptr},
    {9, "feiji", "sound/mp3/tower/Air.mp3"},
    {11, "porcello", nullptr},
    {12, "lalune", nullptr},
    {13, "minobor", nullptr},
    {14, "vastokrag", nullptr},
    {15, "tuku", nullptr},
    {20, "brakomar", nullptr},
    {21, "pyrelle", nullptr},
    {22, "nivadra", nullptr},
    {24, "volodrin", nullptr},
};

const HitEffect* findHitEffect(int code) {
    for (const HitEffect& effect : HIT_EFFECTS) {
        if (effect.code == code) {
            return &effect;
        }
    }
    return nullptr;
}

// The point of the item's own space expressed in its parent's space.
Vec2 toParentSpace(Node* item, const Vec2& point) {
    // The item's node-to-parent transform is used, so its position, scale and rotation all apply.
    // For an unscaled, unrotated item at (200, 100) with no anchor offset, the point (0, 30)
    // becomes (200, 130).
    return PointApplyAffineTransform(point, item->getNodeToParentAffineTransform());
}

} // namespace

BaseItems::BaseItems()
    : _kind(ITEM_KIND_PLAIN), _alive(true), _selected(false), _markNode(nullptr), _bloodBarTag(0), _markTag(0) {
    // Marks are children of the item itself unless a subclass points _markNode elsewhere.
    _markNode = this;
}

BaseItems::~BaseItems() = default;

void BaseItems::setAlive(bool alive) {
    _alive = alive;
    // On death the item is unselected first so its mark is hidden. Removal goes to the map's
    // removeLater after 2 s, or, without a map, to a delay-and-remove action on the item.
    // setAlive(true) only sets the flag and shows the item.
    if (!alive) {
        if (_selected) {
            unselect();
        }
        if (MapLayer* map = GameManager::getInstance()->getMap()) {
            map->removeLater(this, 2.0f);
        } else {
            runAction(Sequence::create(DelayTime::create(2.0f), RemoveSelf::create(), nullptr));
        }
    }
    setVisible(alive);
}

Vec2 BaseItems::getHitPoint() {
    return getPosition();
}

void BaseItems::onDraw(const Mat4& transform, uint32_t flags) {
    (void)transform;
    (void)flags;
}

void BaseItems::onDestroyed() {}

int BaseItems::hurt(float damage) {
    (void)damage;
    return 0;
}

void BaseItems::setHitRect(const Rect& rect) {
    _hitRect = rect;
}

CollisionQuad* BaseItems::getHitQuad() {
    if (!_hitQuad) {
        _hitQuad = std::make_unique<CollisionQuad>();
    }
    // A dead item's screen position is (0, 0), so its quad sits at the screen origin.
    const Vec2 s = getScreenPosition();
    const float minX = _hitRect.origin.x;
    const float minY = _hitRect.origin.y;
    const float maxX = minX + _hitRect.size.width;
    const float maxY = minY + _hitRect.size.height;
    // The quad is allocated once and refilled on each call. Corners run top-left, top-right,
    // bottom-right, bottom-left: the rect (-35, -45, 70, 75) at screen (500, 300) gives (465,
    // 330), (535, 330), (535, 255), (465, 255).
    _hitQuad->setCorners(Vec2(minX + s.x, maxY + s.y), Vec2(maxX + s.x, maxY + s.y), Vec2(maxX + s.x, minY + s.y),
                         Vec2(minX + s.x, minY + s.y));
    return _hitQuad.get();
}

CollisionQuad* BaseItems::getHitBox() {
    if (!_hitBox) {
        _hitBox = std::make_unique<CollisionQuad>();
    }
    const Vec2 s = getScreenPosition();
    // Corners run from the bottom-left counter-clockwise, unlike getHitQuad's order, which starts
    // at the top-left and goes clockwise.
    _hitBox->setCorners(Vec2(s.x - HIT_BOX_HALF, s.y - HIT_BOX_HALF), Vec2(s.x + HIT_BOX_HALF, s.y - HIT_BOX_HALF),
                        Vec2(s.x + HIT_BOX_HALF, s.y + HIT_BOX_HALF), Vec2(s.x - HIT_BOX_HALF, s.y + HIT_BOX_HALF));
    return _hitBox.get();
}

void BaseItems::setSelected() {
    _selected = true;
    if (_markNode == nullptr) {
        _markNode = this;
    }
    // The mark is built only at the first selection; later selections just show the node found
    // under _markTag.
    if (_markTag == 0) {
        _markTag = MARK_TAG;
        Sprite* mark = Sprite::createWithSpriteFrameName(MARK_FRAME);
        if (mark != nullptr) {
            Vec2 position(0, 30);
            GameManager* manager = GameManager::getInstance();
            // The (0, 30) offset is converted into map space only when the carrier is the battle
            // map during the battle screen; otherwise it is used directly as a position on the
            // carrier.
            if (_markNode == manager->getMap() && _markNode != nullptr &&
                LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE) {
                position = toParentSpace(this, position);
            }
            // If the carrier already holds a child with this tag, such as another item's mark on a
            // shared map, random tags from 1720 up are tried until one is free. The chosen tag is
            // kept for the later show and hide.
            while (_markNode->getChildByTag(_markTag) != nullptr) {
                _markTag = randomTag(MARK_TAG);
            }
            addSelectMark(_markNode, mark, position);
        }
    } else if (Node* mark = _markNode->getChildByTag(_markTag)) {
        mark->setVisible(true);
    }
    GameManager::getInstance()->setSelectedTarget(this);
}

void BaseItems::selectWithMarkOn(Node* carrier, const Vec2& markPosition) {
    _selected = true;
    // No free-tag search here: the first mark always takes tag 1720 on the given carrier.
    if (_markTag == 0) {
        _markTag = MARK_TAG;
        if (Sprite* mark = Sprite::createWithSpriteFrameName(MARK_FRAME)) {
            addSelectMark(carrier, mark, markPosition);
        }
    } else if (Node* mark = carrier->getChildByTag(_markTag)) {
        mark->setVisible(true);
    }
    GameManager::getInstance()->setSelectedTarget(this);
}

void BaseItems::addSelectMark(Node* carrier, Sprite* mark, const Vec2& position) {
    mark->setPosition(position);
    carrier->addChild(mark, MARK_Z, _markTag);
    // The mark pulses between scale 1.1 and 0.9, 0.2 s each way, until it is removed.
    mark->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f), nullptr)));
}

bool BaseItems::toggleSelectionByTouch(Touch* touch) {
    if (!getHitQuad()->containsPoint(touch->getLocation())) {
        return false;
    }
    if (_selected) {
        unselect();
    } else {
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Target.mp3", 1, false, 10, 3);
        setSelected();
    }
    return true;
}

void BaseItems::showDeathPuff(int z) {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    Sprite* puff = Sprite::createWithSpriteFrameName("air01.png");
    // Without the frame there is no puff. Without the "air0" animation the puff is removed at
    // once.
    if (puff == nullptr) {
        return;
    }
    puff->setPosition(getPosition());
    parent->addChild(puff, z);
    if (Animation* animation = AnimationCache::getInstance()->getAnimation("air0")) {
        puff->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(), nullptr));
    } else {
        puff->runAction(RemoveSelf::create());
    }
}

void BaseItems::dropPickup(int type, int count) {
    // The pickup goes two levels up, on the map's parent, so the map's screen offset ((visible
    // width - 910) / 2, 75) is added. With a visible width of 1136, an item at (100, 200) drops
    // its pickup at (213, 275).
    Node* scene = getParent() != nullptr ? getParent()->getParent() : nullptr;
    if (scene == nullptr) {
        return;
    }
    if (KeyTooL* pickup = KeyTooL::create(type, count)) {
        const float visibleWidth = Director::getInstance()->getVisibleSize().width;
        pickup->setPosition(getPosition() + Vec2((visibleWidth - 910) / 2, 75));
        scene->addChild(pickup, 4);
    }
}

void BaseItems::showGoldCoins() {
    Node* parent = getParent();
    if (parent == nullptr) {
        return;
    }
    if (cocostudio::Armature* coins = cocostudio::Armature::create("jinbi")) {
        coins->setPosition(getPosition());
        parent->addChild(coins, 153);
        coins->getAnimation()->play("dead_gold");
    }
}

void BaseItems::unselect() {
    _selected = false;
    // The mark is hidden, not removed, and _markTag is kept, so the next selection shows the same
    // node again.
    if (_markNode != nullptr && _markTag != 0) {
        if (Node* mark = _markNode->getChildByTag(_markTag)) {
            mark->setVisible(false);
        }
    }
}

int BaseItems::getKind() {
    return _kind;
}

void BaseItems::setKind(int kind) {
    _kind = kind;
}

Node* BaseItems::findBloodBar() {
    // A bar moved onto the parent is found first; otherwise the item's own tag-100 child is used.
    if (_bloodBarTag != 0 && getParent() != nullptr) {
        if (Node* bar = getParent()->getChildByTag(_bloodBarTag)) {
            return bar;
        }
    }
    return getChildByTag(BLOOD_BAR_OWN_TAG);
}

void BaseItems::remakeBloodBar() {
    // Only the bar on the item is replaced; a bar already moved to the parent stays what
    // findBloodBar returns.
    removeChildByTag(BLOOD_BAR_OWN_TAG);
    createBloodBar(nullptr);
}

void BaseItems::hideBloodBar() {
    if (Node* bar = findBloodBar()) {
        bar->setVisible(false);
    }
}

void BaseItems::createBloodBar(Node* onParent) {
    // Bar height above the anchor: 30 by default, 55 for gift boxes and ordinary monsters, 80 for
    // large monsters and 100 for staged ones.
    float height = 30.0f;
    if (_kind == ITEM_KIND_MONSTER) {
        const int monsterKind = static_cast<BaseMonster*>(this)->monsterInfo().kind;
        height = monsterKind == MONSTER_KIND_LARGE ? 80.0f : (monsterKind == MONSTER_KIND_STAGED ? 100.0f : 55.0f);
    } else if (_kind == ITEM_KIND_GIFT_BOX) {
        height = 55.0f;
    }
    Sprite* frame = Sprite::createWithSpriteFrameName("game_monster_bloodbarb.png");
    if (frame == nullptr) {
        return;
    }
    frame->setAnchorPoint(Vec2(0, 0.5f));
    // The frame is anchored at its left middle and shifted left by half its width, which centres
    // the bar over the item.
    const Vec2 place(-frame->getContentSize().width / 2, height);
    Node* parent = getParent();
    // On the parent, the position goes through the item's transform, and a free random tag from
    // 1000 up is searched because many items share that parent. The tag is stored so findBloodBar
    // can reach the bar. If the parent is null, the bar is made on the item.
    if (onParent != nullptr && parent != nullptr) {
        frame->setPosition(toParentSpace(this, place));
        int tag = randomTag(1000);
        while (parent->getChildByTag(tag) != nullptr) {
            tag = randomTag(1000);
        }
        parent->addChild(frame, 154, tag);
        _bloodBarTag = tag;
    } else {
        frame->setPosition(place);
        addChild(frame, 11, BLOOD_BAR_OWN_TAG);
    }
    Sprite* fill = Sprite::create("images/gamelayer/game_monster_bloodbar.png");
    if (fill != nullptr) {
        fill->setAnchorPoint(Vec2(0, 0.5f));
        fill->setPosition(Vec2(3, frame->getContentSize().height / 2 + 1));
        frame->addChild(fill, 1, BLOOD_BAR_FILL_TAG);
        // setBloodRatio cuts the fill's width from this saved full rectangle.
        _bloodBarFullRect = fill->getTextureRect();
    }
    frame->setVisible(false);
}

void BaseItems::setBloodRatio(float ratio) {
    // The pending hide is cancelled so each change restarts the 3-second timer.
    unschedule(CC_SCHEDULE_SELECTOR(BaseItems::hideBloodBarLater));
    // A road box's bar moves to its parent on the first change; the own bar is removed only if the
    // new one got a tag on the parent.
    if (_kind == ITEM_KIND_PATH_BOX && _bloodBarTag == 0 && getChildByTag(BLOOD_BAR_OWN_TAG) != nullptr) {
        createBloodBar(getParent());
        if (_bloodBarTag != 0) {
            removeChildByTag(BLOOD_BAR_OWN_TAG);
        }
    }
    Node* bar = findBloodBar();
    if (bar == nullptr) {
        return;
    }
    if (auto* fill = dynamic_cast<Sprite*>(bar->getChildByTag(BLOOD_BAR_FILL_TAG))) {
        Rect rect = _bloodBarFullRect;
        // With a ratio of 0.25, a fill 100 pixels wide shows its left 25 pixels.
        rect.size.width = _bloodBarFullRect.size.width * ratio;
        fill->setTextureRect(rect);
    }
    bar->setVisible(true);
    scheduleOnce(CC_SCHEDULE_SELECTOR(BaseItems::hideBloodBarLater), 3.0f);
}

void BaseItems::hideBloodBarLater(float dt) {
    (void)dt;
    hideBloodBar();
}

void BaseItems::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Sprite::draw(renderer, transform, flags);
    // The command is queued after the sprite's own commands at the same global z. The lambda
    // captures this, the transform and the flags, so onDraw runs during the render pass with this
    // frame's values.
    _drawCommand.init(_globalZOrder);
    _drawCommand.func = [this, transform, flags]() { onDraw(transform, flags); };
    renderer->addCommand(&_drawCommand);
}

Vec2 BaseItems::getScreenOffset() {
    const float width = Director::getInstance()->getWinSize().width;
    return Vec2((width - MapLayer::MAP_WIDTH) / 2, 75.0f);
}

Vec2 BaseItems::getScreenPosition() {
    if (!_alive) {
        return Vec2::ZERO;
    }
    return getPosition() + getScreenOffset();
}

Vec2 BaseItems::getNodeScreenPosition(Node* node) {
    if (node == nullptr) {
        return Vec2::ZERO;
    }
    return node->getPosition() + getScreenOffset();
}

Rect BaseItems::getHitRect() {
    const Vec2 s = getScreenPosition();
    const float w = _hitRect.size.width;
    const float h = _hitRect.size.height;
    // _hitRect's origin is ignored: a 70 x 75 rectangle at screen (500, 300) gives (465, 262.5,
    // 70, 75).
    return Rect(s.x - w / 2, s.y - h / 2, w, h);
}

float BaseItems::getAngle(const Vec2& from, const Vec2& to) {
    // atan2 gives -180 to 180: from (0, 0), the point (0, 1) gives 90 and (-1, 0) gives 180.
    return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI);
}

void BaseItems::removeNode(Node* node) {
    if (node != nullptr) {
        node->removeFromParent();
    }
}

Node* BaseItems::createHitArmature(int code, BaseBullet* bullet) {
    const HitEffect* effect = findHitEffect(code);
    if (effect == nullptr) {
        return nullptr;
    }
    MapLayer* map = GameManager::getInstance()->getMap();
    // With a map, the armature comes from the map's hit-effect pool, which counts down its 1 s;
    // only an armature created without a map gets its own removal action below.
    cocostudio::Armature* armature = map != nullptr ? map->getHitEffects().acquire(effect->armature, HIT_EFFECT_SECONDS)
                                                    : cocostudio::Armature::create(effect->armature);
    if (armature == nullptr) {
        return nullptr;
    }
    if (effect->sound != nullptr) {
        Zy_Utils::getInstance()->playEffect(effect->sound, 1, false, 10, 3);
    }
    if (code == 7) {
        // The radius is the bullet's second effect value, truncated. Below 1 the scale stays 1;
        // otherwise it is radius / 90, so 45 gives 0.5 and 180 gives 2.
        const int radius = truncatedToInt(bullet->getEffectValue2());
        armature->setScale(radius < 1 ? 1.0f : static_cast<float>(radius) / 90.0f);
    }
    armature->getAnimation()->play("boom");
    // Removed after 1 s like removeNode would, without tying the armature to this item's lifetime
    // (the map's pool counts it down and keeps it for the next hit).
    if (map == nullptr) {
        armature->runAction(Sequence::create(DelayTime::create(HIT_EFFECT_SECONDS), RemoveSelf::create(), nullptr));
    }
    return armature;
}

void BaseItems::onHitBy(BaseBullet* bullet) {
    if (bullet == nullptr || bullet->getKind() != ITEM_KIND_BULLET) {
        return;
    }
    const int code = bullet->getCode();
    if (Node* armature = createHitArmature(code, bullet)) {
        // Code 14 always, and other codes except 7 while the item is alive, attach the armature to
        // the item so it moves with it. Code 7 and hits on a dead item go on the parent at the
        // item's current position, z 155.
        if (code == 14 || (_alive && code != 7)) {
            addChild(armature);
        } else if (getParent() != nullptr) {
            armature->setPosition(getPosition());
            getParent()->addChild(armature, 155);
        }
    }
    // Status effects reach only live monsters whose state is at least 1.
    if (_kind != ITEM_KIND_MONSTER || !_alive) {
        return;
    }
    auto* monster = static_cast<BaseMonster*>(this);
    if (monster->getState() < 1) {
        return;
    }
    // Codes 2 and 13 slow, 6 stuns and 22 chills, each with both effect values; 24 lifts with the
    // first value only; any other code shows only its armature.
    switch (code) {
    case 2:
    case 13:
        monster->slow(bullet->getEffectValue1(), bullet->getEffectValue2());
        break;
    case 6:
        monster->stun(bullet->getEffectValue1(), bullet->getEffectValue2());
        break;
    case 22:
        monster->chill(bullet->getEffectValue1(), bullet->getEffectValue2());
        break;
    case 24:
        monster->liftUp(bullet->getEffectValue1());
        break;
    default:
        break;
    }
}
