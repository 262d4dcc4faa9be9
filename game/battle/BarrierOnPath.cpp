/*
 * Builds and runs a box on the road. init picks the look by type: a wooden box sprite with a
 * hidden blood bar and a hit rectangle, or a monkey armature with its sound. hurt wears a wooden
 * box down through three textures and bursts it when its life reaches zero. getCellsToEnd counts
 * the road cells from the box's tile to the end cell and caches the result. A touch toggles
 * selection only on a live wooden box, and the selection mark goes on the battle map rather than
 * on the box.
 */
#include "BarrierOnPath.h"

#include "CsvReader.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr int BOX_SPRITE_TAG = 2;
// Upper bound on the successor walk in getCellsToEnd: a road whose first successors loop, or never
// reach the end cell, stops after 13 * 7 * 4 = 364 steps.
constexpr int MAX_CELLS = 13 * 7 * 4;

} // namespace

BarrierOnPath* BarrierOnPath::create(int type, int effect, int life) {
    return createAutoreleased<BarrierOnPath>(type, effect, life);
}

BarrierOnPath::BarrierOnPath() : _type(0), _effect(0), _life(0), _maxLife(0), _cellsToEnd(0), _look(0), _tile(nullptr) {
    _kind = ITEM_KIND_PATH_BOX;
}

BarrierOnPath::~BarrierOnPath() = default;

bool BarrierOnPath::init(int type, int effect, int life) {
    if (!Sprite::init()) {
        return false;
    }
    // The given life becomes both current and maximum life, so the first blood ratio is computed
    // against the full value.
    _cellsToEnd = 0;
    _look = 0;
    _life = life;
    _maxLife = life;
    _kind = ITEM_KIND_PATH_BOX;
    _alive = true;
    _type = type;
    _effect = effect;
    if (type == PATH_BOX_WOODEN) {
        if (Sprite* box = Sprite::create("images/themes/theme1/box1.png")) {
            // The tag lets hurt find this sprite again to swap its texture.
            addChild(box, 0, BOX_SPRITE_TAG);
        }
        // The bar is made on the box itself and hidden; setBloodRatio moves it to the box's parent
        // on the first change.
        createBloodBar(nullptr);
        // With this rectangle getHitQuad spans x from -35 to 35 and y from -45 to 30 around the
        // box position.
        setHitRect(Rect(-35, -45, 70, 75));
    } else if (type == PATH_BOX_MONKEY) {
        if (auto* monkey = cocostudio::Armature::create("monkey_banana")) {
            addChild(monkey);
            monkey->getAnimation()->play("throw_banana");
        }
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Monkey.mp3", 1, false, 10, 3);
    }
    return true;
}

void BarrierOnPath::onEnter() {
    BaseItems::onEnter();
    // The listener is registered on enter and removed on exit, so a box that is off the scene gets
    // no touches.
    addTouchListener(this, 0, true);
}

void BarrierOnPath::onExit() {
    BaseItems::onExit();
    removeTouchListener(this);
}

CollisionQuad* BarrierOnPath::getHitBox() {
    return _type == PATH_BOX_WOODEN ? getHitQuad() : BaseItems::getHitBox();
}

int BarrierOnPath::getState() {
    return _alive ? _type : 0;
}

int BarrierOnPath::hurt(float damage) {
    // A broken box breaks once (one burst, one sound), whatever else reaches it in that step.
    if (!_alive) {
        return 0;
    }
    // Life is kept as an int, so the float difference is truncated: 100 life hit by 2.5 leaves
    // 97.5, stored as 97.
    const float d = static_cast<float>(_life) - damage;
    if (d <= 0) {
        _life = 0;
        // The burst armature's data is loaded before create needs it. The burst goes on the parent
        // at the box's z order, because setAlive(false) hides the box itself.
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "animation/UI_animation4/UI_animation4.ExportJson");
        if (Node* parent = getParent()) {
            if (auto* boom = cocostudio::Armature::create("UI_animation4")) {
                boom->setPosition(getPosition());
                parent->addChild(boom, getLocalZOrder());
                boom->getAnimation()->play("box_boom");
            }
        }
        hideBloodBar();
        setAlive(false);
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/shockWood.mp3", 1, false, 10, 3);
        // 1 tells the caller that this hit broke the box; every other path returns 0.
        return 1;
    }
    _life = truncatedToInt(d);
    setBloodRatio(_maxLife > 0 ? static_cast<float>(_life) / static_cast<float>(_maxLife) : 0.0f);
    auto* sprite = dynamic_cast<Sprite*>(getChildByTag(BOX_SPRITE_TAG));
    // The texture only moves forward through _look, and one hit advances it at most one step. With
    // max 100, box2 shows at life <= 66 (integer 100 / 3 * 2) and box3 at life <= 33.3. A hit from
    // 100 to 20 shows only box2, and box3 waits for the next hit.
    if (_life <= (_maxLife / 3) * 2 && _look == 0) {
        _look = 1;
        if (sprite != nullptr) {
            sprite->setTexture("images/themes/theme1/box2.png");
        }
    } else if (static_cast<float>(_life) <= static_cast<float>(_maxLife) / 3.0f && _look == 1) {
        _look = 2;
        if (sprite != nullptr) {
            sprite->setTexture("images/themes/theme1/box3.png");
        }
    }
    return 0;
}

int BarrierOnPath::getCellsToEnd(TiledDate* endCell) {
    // A nonzero cached count is returned at once, whatever endCell is passed later.
    if (_cellsToEnd != 0) {
        return _cellsToEnd;
    }
    // Monkeys and boxes without a tile rank as 0.
    if (_tile == nullptr || _type == PATH_BOX_MONKEY) {
        return 0;
    }
    int count = 0;
    TiledDate* cell = _tile;
    while (cell != endCell && count < MAX_CELLS) {
        TiledDate* next = cell->getFirstSuccessor();
        if (next == nullptr) {
            break;
        }
        cell = next;
        ++count;
    }
    // A count of 0 (the box already on the end cell, or its tile without a successor) is not
    // cached, so the walk runs again on every call.
    if (count > 0) {
        _cellsToEnd = count;
    }
    return count;
}

int BarrierOnPath::getRoadDistance() {
    MapLayer* map = GameManager::getInstance()->getMap();
    // With no map the end cell is null, so the walk runs until a cell has no successor or the
    // MAX_CELLS bound is reached.
    return getCellsToEnd(map != nullptr ? map->getEndTile() : nullptr);
}

bool BarrierOnPath::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Monkeys, broken boxes and touches outside the hit quad are not claimed, so the touch passes
    // on.
    if (!_alive || _type != PATH_BOX_WOODEN || !getHitQuad()->containsPoint(touch->getLocation())) {
        return false;
    }
    if (_selected) {
        unselect();
    } else {
        // With the battle map as carrier, setSelected converts the mark's (0, 30) offset through
        // the box's node-to-parent transform while in the battle screen.
        _markNode = GameManager::getInstance()->getMap();
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Target.mp3", 1, false, 10, 3);
        setSelected();
    }
    return true;
}
