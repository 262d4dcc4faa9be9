/*
 * Builds and runs the battle map on a grid of 70-point cells whose row 0 is the top row, so
 * cellCentre and tileCorner flip y over 7 rows. init loads the TMX file and registers frame
 * animations. It then reads the Path, Tile, object-group and Boss data into the TileGrid in that
 * order, before routes are built and cell marks created. In play, touches become a build ring, a
 * forwarded cell touch or a hero placement. Tower building and removal keep each cell's kind and
 * occupant in step. update advances the hit-effect pool and a list of delayed node removals.
 */
#include "MapLayer.h"

#include "BarrierOnPath.h"
#include "BaseBarrier.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "Protege.h"
#include "TiledItem.h"
#include "TiledObject.h"
#include "TowerCreateItem.h"
#include "TowerGradeItem.h"
#include "Zy_Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

USING_NS_CC;

namespace {

// Ultimate armatures use tag type + 12335, so types 11 to 15 get 12346 to 12350. That stays clear
// of DARKEN_TAG, which lies just below.
constexpr int ULTIMATE_TAG_BASE = 12335;
constexpr int DARKEN_TAG = 12345;
constexpr int RING_TAG = 200;
constexpr float FRAME_DELAY = 0.09f;

// The lower-left corner of a tile in map coordinates.
Vec2 tileCorner(int x, int y) {
    // For example, x = 2, y = 0 gives (140, 420): the top row's lower edge lies 6 cells up.
    return Vec2(static_cast<float>(x) * 70.0f, (7.0f - static_cast<float>(y) - 1.0f) * 70.0f);
}

// Registers an animation of the frames the pattern names for n = 1, 2, ... while they exist.
void addFrameAnimation(const std::string& name, const std::function<std::string(int)>& frameName) {
    Vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Frames are looked up from n = 1 and the loop stops at the first missing name. If none exist,
    // an empty animation is still registered.
    for (int n = 1;; ++n) {
        SpriteFrame* frame = cache->getSpriteFrameByName(frameName(n));
        if (frame == nullptr) {
            break;
        }
        frames.pushBack(frame);
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, FRAME_DELAY, 1);
    AnimationCache::getInstance()->addAnimation(animation, name);
}

// A frame-name pattern read from the monster table is used as a printf format: it must hold exactly
// one "%d" and no other conversion, or it is not used at all.
bool isSafeFramePattern(const std::string& pattern) {
    // Each '%' must be followed by 'd'. Thus "%%", "%s" and a trailing '%' all reject the pattern,
    // and "m%d_%d" is rejected for having two.
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            ++conversions;
            ++i;
        } else {
            return false;
        }
    }
    return conversions == 1;
}

std::string format1(const char* pattern, int a) {
    char text[256];
    // The result is cut to 255 characters by snprintf.
    std::snprintf(text, sizeof(text), pattern, a);
    return text;
}

std::string format2(const char* pattern, int a, int b) {
    char text[256];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

} // namespace

// Maps a Tile-layer gid to a barrier shape: the kind passed to BaseBarrier::create, the covered
// cell offsets, the offset from the tile's lower-left corner to the barrier centre, and the hit
// rectangle. A square covers the cell, its right neighbour and the two cells above (y - 1), so
// offset (70, 70) is the centre of that 2×2 block. Unknown gids return false and leave shape
// unchanged.
bool MapLayer::barrierShapeForGid(int gid, BarrierShape& shape) {
    static const std::vector<Vec2> one = {Vec2(0, 0)};
    static const std::vector<Vec2> wide = {Vec2(0, 0), Vec2(1, 0)};
    static const std::vector<Vec2> square = {Vec2(0, 0), Vec2(1, 0), Vec2(0, -1), Vec2(1, -1)};
    const Rect small(-35, -35, 70, 70);
    const Rect big(-70, -70, 140, 140);
    switch (gid) {
    case 33:
    case 34:
    case 35:
    case 36:
        shape = {0, one, Vec2(35, 35), small};
        return true;
    case 29:
    case 31:
        shape = {1, wide, Vec2(70, 35), Rect(-70, -35, 140, 70)};
        return true;
    case 25:
    case 27:
        shape = {2, square, Vec2(70, 70), big};
        return true;
    case 49:
        shape = {3, one, Vec2(35, 35), small};
        return true;
    case 44:
        shape = {4, square, Vec2(70, 70), big};
        return true;
    case 53:
        shape = {5, one, Vec2(35, 35), small};
        return true;
    case 42:
        shape = {6, square, Vec2(70, 70), big};
        return true;
    default:
        return false;
    }
}

std::vector<TiledDate*> MapLayer::barrierCells(const TileGrid& grid, int x, int y, int gid) {
    BarrierShape shape;
    std::vector<TiledDate*> cells;
    if (!barrierShapeForGid(gid, shape)) {
        return cells;
    }
    for (const Vec2& offset : shape.covers) {
        // Covered cells that fall off the grid are skipped, so an edge barrier claims fewer cells.
        if (TiledDate* cell = grid.getTile(x + static_cast<int>(offset.x), y + static_cast<int>(offset.y))) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// A _spotState of -1 means no spot marks are shown.
MapLayer::MapLayer() : _selectedTile(nullptr), _selectedHero(0), _scene(nullptr), _spotState(-1) {}

MapLayer::~MapLayer() {
    for (TiledObject* object : _pendingPresetTowers) {
        object->release();
    }
    // Each queued node was retained in removeLater; this balances that for nodes still waiting.
    for (const Removal& removal : _removals) {
        removal.node->release();
    }
}

void MapLayer::removeLater(Node* node, float seconds) {
    if (node != nullptr) {
        // The retain keeps the node alive until its time runs out even if its parent drops it. A
        // null node is ignored.
        node->retain();
        _removals.push_back(Removal{node, seconds});
    }
}

void MapLayer::update(float dt) {
    _hitEffects.update(dt);
    // Expired entries leave the list before their nodes leave their parents: a removal may free
    // another waiting node's parent, never the list.
    for (size_t i = 0; i < _removals.size();) {
        _removals[i].seconds -= dt;
        if (_removals[i].seconds > 0) {
            ++i;
            continue;
        }
        Node* node = _removals[i].node;
        // Removal swaps with the last entry and does not keep order. i is not advanced, so the
        // moved entry is counted down when the loop reaches it again.
        _removals[i] = _removals.back();
        _removals.pop_back();
        node->removeFromParentAndCleanup(true);
        node->release();
    }
}

MapLayer* MapLayer::create(GameLayer* scene, LevelInfo row) {
    auto* map = new MapLayer();
    if (!map->init(scene, row)) {
        // On a failed init the map is deleted outright, since it was never autoreleased.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

Vec2 MapLayer::cellCentre(int x, int y) {
    return Vec2((static_cast<float>(x) + 0.5f) * 70.0f, (7.0f - static_cast<float>(y) - 0.5f) * 70.0f);
}

bool MapLayer::init(GameLayer* scene, const LevelInfo& row) {
    _spotState = -1;
    _levelInfo = row;
    _scene = scene;
    // The row holds the full path "images/themes/theme%d/%s" (theme = level id / 100).
    const std::string& path = row.mapFile;
    // The error is logged and create returns null.
    if (!initWithTMXFile(path)) {
        cocos2d::log("battle map: cannot read %s", path.c_str());
        return false;
    }
    for (Node* child : getChildren()) {
        // Anti-aliased parameters are set on every TMX layer texture, so scaled tiles are
        // smoothed.
        if (auto* layer = dynamic_cast<TMXLayer*>(child)) {
            if (layer->getTexture() != nullptr) {
                layer->getTexture()->setAntiAliasTexParameters();
            }
        }
    }
    const float width = Director::getInstance()->getWinSize().width;
    _screenOffset = Vec2((width - MAP_WIDTH) * 0.5f, (640.0f - MAP_HEIGHT) * 0.5f);
    _selectedTile = nullptr;
    // Items02 frames must be cached before registerAnimations, whose "point", "select" and similar
    // frames come from the sprite frame cache.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/themes/items/Items02-hd.plist",
                                                             "images/themes/items/Items02-hd.png");
    registerAnimations();
    loadObjects();
    // Routes are built only after all layers and objects have marked their cells. The boss and the
    // walking character are placed on them afterwards.
    _grid.buildAllRoutes();
    GameManager* manager = GameManager::getInstance();
    if (BaseMonster* boss = manager->getBoss()) {
        boss->setTile(_grid.getFirstStart(), _grid.getEndTile());
    }
    // Marks are created after barriers and towers have set cell kinds, since the mark style
    // depends on the kind.
    createCellMarks();
    if (Protege* protege = manager->getProtege()) {
        if (_levelInfo.mode == 2) {
            protege->place(_grid.getFirstStart(), _grid.getEndTile());
        }
    }
    return true;
}

void MapLayer::registerAnimations() {
    ConfigData* tables = ConfigData::getInstance();
    for (int id = 1; id <= 3; ++id) {
        // Monster rows 1 to 3 supply a printf-style frame pattern; for example, "m%d.png" would
        // name frames m1.png, m2.png and so on for "monster1".
        const std::string pattern = tables->getMonsterInfo(id).armature;
        if (pattern.empty()) {
            continue; // no such row: no animation
        }
        if (!isSafeFramePattern(pattern)) {
            cocos2d::log("Monster.csv row %d: frame pattern \"%s\" is not used (it needs exactly one %%d)", id,
                         pattern.c_str());
            continue;
        }
        addFrameAnimation(format1("monster%d", id), [&pattern](int n) { return format1(pattern.c_str(), n); });
    }
    addFrameAnimation("point", [](int n) { return format1("point0%d.png", n); });
    addFrameAnimation("select", [](int n) { return format1("select_0%d.png", n); });
    addFrameAnimation("showupgrade", [](int n) { return format1("showupgrade0%d.png", n); });
    for (int i = 0; i <= 3; ++i) {
        // For example, i = 2 and n = 3 give "PBottle23.png".
        addFrameAnimation(format1("PBottle%d", i), [i](int n) { return format2("PBottle%d%d.png", i, n); });
    }
    for (int i = 0; i <= 2; ++i) {
        addFrameAnimation(format1("air%d", i), [i](int n) { return format2("air%d%d.png", i, n); });
    }
}

void MapLayer::loadObjects() {
    loadPathLayer();
    loadTileLayer();
    loadObjectGroups();
    loadBossLayer();
}

void MapLayer::loadPathLayer() {
    TMXLayer* layer = getLayer("Path");
    if (layer != nullptr) {
        const Size size = layer->getLayerSize();
        // The grid reads each gid through this callback rather than from the layer directly.
        _grid.layPath(static_cast<int>(size.width), static_cast<int>(size.height), [layer](int x, int y) {
            return static_cast<int>(layer->getTileGIDAt(Vec2(static_cast<float>(x), static_cast<float>(y))));
        });
        // Path draws at z 1, under the Tile layer's z 2.
        layer->setLocalZOrder(1);
    } else {
        cocos2d::log("battle map %s: no \"Path\" layer, no road", _levelInfo.mapFile.c_str());
    }
    // Every cell exists whatever the layers hold (the grid's getters never answer null inside it).
    _grid.createAllCells();
}

void MapLayer::loadTileLayer() {
    TMXLayer* layer = getLayer("Tile");
    if (layer == nullptr) {
        return;
    }
    const Size size = layer->getLayerSize();
    // Layers larger than the grid are clamped, so extra cells are ignored.
    const int columns = std::min(static_cast<int>(size.width), TileGrid::COLUMNS);
    const int rows = std::min(static_cast<int>(size.height), TileGrid::ROWS);
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            const int gid = static_cast<int>(layer->getTileGIDAt(Vec2(static_cast<float>(x), static_cast<float>(y))));
            placeBarrier(x, y, gid);
        }
    }
    layer->setLocalZOrder(2);
}

void MapLayer::placeBarrier(int x, int y, int gid) {
    BarrierShape shape;
    if (!barrierShapeForGid(gid, shape)) {
        return;
    }
    BaseBarrier* barrier = BaseBarrier::create(shape.kind);
    if (barrier == nullptr) {
        return;
    }
    // This is reached only from loadTileLayer, where the "Tile" layer is known to exist.
    TMXLayer* layer = getLayer("Tile");
    Sprite* tile = layer->getTileAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
    // A tile sprite's position is its lower-left corner. The computed corner stands in when the
    // cell has no sprite.
    const Vec2 corner = tile != nullptr ? tile->getPosition() : tileCorner(x, y);
    barrier->setPosition(corner + shape.offset);
    barrier->setHitRect(shape.hitRect);
    // Every covered cell becomes a barrier cell occupied by the barrier. It is also recorded in
    // _obstacleCells for isObstacleGoneAt.
    for (TiledDate* cell : barrierCells(_grid, x, y, gid)) {
        barrier->addTileSprite(layer->getTileAt(cell->getPosition()));
        cell->setKind(TILE_KIND_BARRIER);
        cell->setOccupant(barrier);
        _obstacleCells.push_back(cell);
    }
    // The z order is x + 5 + 13 * y, so barriers on lower rows draw over those above.
    addChild(barrier, x + 5 + 13 * y);
    GameManager::getInstance()->addBarrier(barrier);
}

void MapLayer::loadObjectGroups() {
    for (TMXObjectGroup* group : getObjectGroups()) {
        if (group == nullptr) {
            continue;
        }
        for (const Value& value : group->getObjects()) {
            // handleObject takes the reference that create returns. It either releases it or keeps
            // it, in _pendingPresetTowers or with the manager.
            handleObject(TiledObject::create(value));
        }
    }
}

void MapLayer::handleObject(TiledObject* object) {
    const std::string& name = object->getName();
    const int column = object->getColumn();
    const int row = object->getRow();
    TiledDate* cell = _grid.getTile(column, row);
    if (cell == nullptr) {
        // Objects outside the grid are dropped, and logged only if they have a name.
        if (!name.empty()) {
            cocos2d::log("battle map: object outside the grid ignored: %s", object->getDescription().c_str());
        }
        object->release();
        return;
    }
    GameManager* manager = GameManager::getInstance();
    const Vec2 centre = cellCentre(column, row);
    // This z is the base for objects on the cell: start markers add 4, path boxes and the boss add
    // 6, and the character or flag adds 7.
    const int z = 13 * row + column;
    // The starts, the end and the boxes the walking character raises mark their cells first.
    _grid.markObject(name, object->getBarrierId(), cell, _levelInfo.mode == 2);
    if (name == "start" || name == "start1" || name == "start2") {
        placeStart(cell, name == "start2", z);
    } else if (name == "end") {
        placeEnd(cell, z);
    } else if (name == "tower") {
        // Only types up to 9 on a free cell are built now. Everything else waits in
        // _pendingPresetTowers for buildPresetTowers.
        if (cell->getKind() == TILE_KIND_FREE && object->getTowerType() <= 9) {
            addPresetTower(object, 1);
        } else {
            _pendingPresetTowers.push_back(object);
            return; // kept until the level start
        }
    } else if (name == "barrierTower") {
        // The hidden tower is built when the barrier on this cell is destroyed, in
        // onBarrierDestroyed.
        cell->setHiddenTower(object->getTowerType());
    } else if (name == "barrierOnPath") {
        // Barrier id 1 is not created now; the object is handed to the cell as pending.
        if (object->getBarrierId() == 1) {
            cell->setPendingObject(object);
        } else if (BarrierOnPath* box = BarrierOnPath::create(object->getBarrierId(), object->getBarrierEffectId(),
                                                              object->getBarrierBlood())) {
            box->setPosition(centre);
            addChild(box, z + 6);
            manager->addPathBox(box);
            box->setTile(cell);
        }
    } else if (name == "dropMonster") {
        manager->addDropGroup(object);
        // The reference is not released here.
        return; // the manager keeps it
    } else if (name == "boss") {
        // The boss is created and recorded here; loadBossLayer later moves it to its marked tile.
        if (BaseMonster* boss = manager->createMonster(5001, object->getBloodScale1(), 0)) {
            boss->setTargetWaves(static_cast<float>(object->getTargetWaves()));
            boss->setPosition(centre);
            addChild(boss, z + 6);
            manager->setBoss(boss);
        }
    }
    object->release();
}

void MapLayer::placeStart(TiledDate* cell, bool second, int z) {
    const Vec2 centre = cell->getCentre();
    if (auto* marker = cocostudio::Armature::create("tongyong")) {
        marker->setScale(0.8f);
        marker->setPosition(centre);
        addChild(marker, z + 4);
        marker->getAnimation()->play("born_eff");
    }
    // The walking character sets out from the first start.
    if (_levelInfo.mode == 2 && !second) {
        if (Protege* protege = Protege::create(1)) {
            protege->setPosition(centre);
            addChild(protege, z + 7);
            protege->setTile(cell);
            protege->setHitRect(Rect(-23, -35, 46.667f, 70));
            GameManager::getInstance()->setProtege(protege);
        }
    }
}

// The standing character waits at the end; a walking character's goal is a flag.
void MapLayer::placeEnd(TiledDate* cell, int z) {
    if (_levelInfo.mode != 2) {
        if (Protege* protege = Protege::create(0)) {
            protege->setPosition(cell->getCentre());
            addChild(protege, z + 7);
            protege->setHitRect(Rect(-35, -35, 70, 70));
            protege->setTile(cell);
            GameManager::getInstance()->setProtege(protege);
            // A cell with road state 4 turns the standing character to face left.
            if (cell->getRoadState() == 4) {
                protege->faceLeft();
            }
        }
    } else if (Sprite* flag = Sprite::createWithSpriteFrameName("gamelayer_cb.png")) {
        const Vec2 p = cell->getPosition();
        // The flag stands 35 points right of and 60 points above the tile corner. On the left half
        // of the window it is mirrored.
        const Vec2 position = tileCorner(static_cast<int>(p.x), static_cast<int>(p.y)) + Vec2(35, 60);
        flag->setPosition(position);
        if (position.x <= Director::getInstance()->getWinSize().width / 2) {
            flag->setScaleX(-1);
        }
        addChild(flag, z + 7);
    }
}

void MapLayer::loadBossLayer() {
    TMXLayer* layer = getLayer("Boss");
    if (layer == nullptr) {
        return;
    }
    BaseMonster* boss = GameManager::getInstance()->getBoss();
    const Size size = layer->getLayerSize();
    const int columns = std::min(static_cast<int>(size.width), TileGrid::COLUMNS);
    const int rows = std::min(static_cast<int>(size.height), TileGrid::ROWS);
    // Without a boss nothing is placed. Each gid-50 tile moves the boss, so the last one found
    // wins.
    for (int x = 0; x < columns && boss != nullptr; ++x) {
        for (int y = 0; y < rows; ++y) {
            if (layer->getTileGIDAt(Vec2(static_cast<float>(x), static_cast<float>(y))) != 50) {
                continue;
            }
            Sprite* tile = layer->getTileAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            const Vec2 corner = tile != nullptr ? tile->getPosition() : tileCorner(x, y);
            // The boss sits 105 points right of and 50 points above the tile corner.
            boss->setPosition(corner + Vec2(105, 50));
            boss->setTile(_grid.getTile(x, y), _grid.getEndTile());
            boss->setHitRect(Rect(-70, -50, 140, 140));
            TiledDate* first = _grid.getFirstStart();
            // Unless the first start's road state is 2, the boss shifts 35 points right and keeps
            // the 140-wide rectangle; otherwise the rectangle widens to 210.
            if (first != nullptr && first->getRoadState() != 2) {
                boss->setPositionX(boss->getPositionX() + 35);
            } else {
                boss->setHitRect(Rect(-105, -50, 210, 140));
            }
        }
    }
    // The Boss layer only marks a position, so it is hidden once read.
    layer->setVisible(false);
}

void MapLayer::createCellMarks() {
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            if (cell == nullptr) {
                continue;
            }
            const int kind = cell->getKind();
            // Only free, tower and barrier cells get marks. A free cell's select mark starts
            // transparent at z 5 + y, ready for showSpotMarks to fade in; the others start hidden
            // at z 5 + x.
            if (kind != TILE_KIND_FREE && kind != TILE_KIND_TOWER && kind != TILE_KIND_BARRIER) {
                continue;
            }
            Sprite* select = Sprite::createWithSpriteFrameName("game_select.png");
            Sprite* second = Sprite::createWithSpriteFrameName("game_select1.png");
            const Vec2 centre = cellCentre(x, y);
            if (select != nullptr) {
                select->setPosition(centre);
                if (kind == TILE_KIND_FREE) {
                    select->setOpacity(0);
                    addChild(select, 5 + y);
                } else {
                    select->setVisible(false);
                    addChild(select, 5 + x);
                }
                cell->setSelectMark(select);
            }
            if (second != nullptr) {
                second->setPosition(centre);
                second->setVisible(false);
                addChild(second, 5);
                cell->setSecondMark(second);
            }
        }
    }
}

BaseFort* MapLayer::buildTower(const Vec2& cellPosition, int type, int pay, int preset) {
    // cellPosition holds a grid column and row, with row 0 at the top. With pay 1 the gold is
    // checked here and spent only after the tower is created and added; pay 0 builds free. Null
    // means the gold is short or the tower was not created.
    const int price = TowerCreateItem::buildPriceOf(type);
    if (pay == 1 && Zy_Utils::getInstance()->getBattleGold() < price) {
        return nullptr;
    }
    BaseFort* tower = BaseFort::create(type, 1);
    if (tower == nullptr) {
        return nullptr;
    }
    const int x = static_cast<int>(cellPosition.x);
    const int y = static_cast<int>(cellPosition.y);
    tower->setPosition(Vec2(static_cast<float>(x) * 70 + 35, (7.0f - static_cast<float>(y) - 0.5f) * 70));
    // Types of 10 and up add 2 or more to the z order. For example, type 12 adds 2 and type 5 adds
    // 0, so heroes draw above ordinary towers on the same cell.
    addChild(tower, x + 13 * y + 6 + 2 * (type / 10));
    // The tower's cell uses a bottom-up row. For example, grid row 2 becomes 5.
    tower->setCell(Vec2(static_cast<float>(x), static_cast<float>(7 - y)));
    // Signs are hidden at z 156 with a looping pulse. Types above 10 get a second sign.
    auto makeSign = [this](const char* frame) -> Node* {
        Sprite* sign = Sprite::createWithSpriteFrameName(frame);
        if (sign == nullptr) {
            return nullptr;
        }
        addChild(sign, 156);
        sign->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.15f, 1.3f, 1.1f), ScaleTo::create(0.15f, 0.9f, 0.95f),
                             ScaleTo::create(0.05f, 1.1f, 1.05f), ScaleTo::create(0.05f, 0.9f, 0.95f),
                             ScaleTo::create(0.05f, 1.1f, 1.05f), ScaleTo::create(0.05f, 1.0f, 1.0f),
                             DelayTime::create(1.0f), nullptr)));
        sign->setVisible(false);
        return sign;
    };
    Node* sign = makeSign("game_grade.png");
    Node* heroSign = type > 10 ? makeSign("game_grade1.png") : nullptr;
    tower->setUpgradeSigns(sign, heroSign);
    if (preset == 1) {
        tower->skipBuildAnimation(true);
    }
    GameManager::getInstance()->addTower(tower);
    if (pay == 1) {
        Zy_Utils::getInstance()->spendBattleGold(price);
    }
    if (TiledDate* cell = _grid.getTile(x, y)) {
        cell->setKind(TILE_KIND_TOWER);
        cell->setOccupant(tower);
        // Clearing the hidden tower keeps a later barrier destruction on this cell from building a
        // second tower.
        cell->setHiddenTower(0);
    }
    return tower;
}

void MapLayer::addPresetTower(TiledObject* object, int preset) {
    const int type = object->getTowerType();
    if (!BaseFort::isBuildable(type)) {
        log("MapLayer: the map's tower of type %d is left out", type);
        return;
    }
    BaseFort* tower = buildTower(Vec2(static_cast<float>(object->getColumn()), static_cast<float>(object->getRow())),
                                 type, 0, preset);
    // Heroes also get a scene button and the object's starting energy, even if the build returned
    // null.
    if (type >= 11) {
        if (_scene != nullptr) {
            _scene->addHeroButton(type);
        }
        if (tower != nullptr) {
            tower->addEnergy(static_cast<float>(object->getTowerStartEnergy()));
        }
    }
}

void MapLayer::buildPresetTowers() {
    std::vector<TiledObject*> pending;
    // Swapping empties the member first, so each pending object is released exactly once, here and
    // not again in the destructor.
    pending.swap(_pendingPresetTowers);
    for (TiledObject* object : pending) {
        addPresetTower(object, 1);
        object->release();
    }
}

void MapLayer::removeTower(BaseFort* tower) {
    if (tower == nullptr) {
        return;
    }
    // The whole grid is scanned, so every cell the tower occupies is freed.
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            if (cell != nullptr && cell->getOccupant() == static_cast<TouchListener*>(tower)) {
                cell->setKind(TILE_KIND_FREE);
                cell->setOccupant(nullptr);
                cell->hideSecondMark();
            }
        }
    }
    if (Node* sign = tower->getUpgradeSign()) {
        sign->removeFromParent();
    }
    if (Node* sign = tower->getHeroSign()) {
        sign->removeFromParent();
    }
    tower->removeFromParent();
}

void MapLayer::onBarrierDestroyed(BaseBarrier* barrier) {
    if (barrier == nullptr) {
        return;
    }
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            if (cell == nullptr || cell->getOccupant() != static_cast<TouchListener*>(barrier)) {
                continue;
            }
            cell->setKind(TILE_KIND_FREE);
            cell->setOccupant(nullptr);
            if (cell->getHiddenTower() > 0) {
                // A revealed tower is free of charge and built with preset 0, so it plays its
                // build animation.
                buildTower(Vec2(static_cast<float>(x), static_cast<float>(y)), cell->getHiddenTower(), 0, 0);
            }
        }
    }
}

// Interaction -------------------------------------------------------------------------------------

void MapLayer::onEnter() {
    TMXTiledMap::onEnter();
    addTouchListener(this, 0, true);
    // scheduleUpdate makes update drive the hit-effect pool and the delayed removals.
    scheduleUpdate();
}

void MapLayer::onExit() {
    TMXTiledMap::onExit();
    removeTouchListener(this);
}

bool MapLayer::onTouchBegan(Touch* touch, Event* event) {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // For example, p = (100, 300) gives column 1 and rowFromBottom 5, so grid row 2. A point
    // exactly at y = 280 gives rowFromBottom 4, so a cell's top edge belongs to it.
    const int column = static_cast<int>(std::floor(p.x / 70.0f));
    const int rowFromBottom = static_cast<int>(std::ceil(p.y / 70.0f));
    // The bottom row's first and last cells are refused, matching the cells showSpotMarks skips.
    if ((column == 0 || column == 12) && rowFromBottom == 1) {
        showForbidden(p);
        return false;
    }
    Node* parent = getParent();
    const Vec2 inParent = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(inParent)) {
        showForbidden(p);
        return false;
    }
    if (_selectedTile != nullptr) {
        _selectedTile->hideSecondMark();
    }
    _selectedTile = _grid.getTile(column, 7 - rowFromBottom);
    if (_selectedTile == nullptr) {
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // On level 101, while the saved "k6" value is at most 4, the cell at column 3, row 4 takes no
    // touch.
    if (utils->getCurLevel() == 101 && utils->getIntegerForKey("k6", 0) <= 4 && column == 3 && 7 - rowFromBottom == 4) {
        return false;
    }
    // An occupied cell drops any hero choice and handles the touch itself. Its answer decides
    // whether moved and ended events follow here.
    if (_selectedTile->getKind() != TILE_KIND_FREE) {
        if (_selectedHero >= 1 && _scene != nullptr) {
            _scene->deselectHeroButton();
        }
        return _selectedTile->onTouchBegan(touch, event);
    }
    // With no hero chosen, a free cell opens the build ring and returns false, so no moved or
    // ended events follow.
    if (_selectedHero < 1) {
        utils->playEffect("sound/mp3/battle/ShootSelect.mp3", 1, false, 10, 3);
        _selectedTile->showSecondMark();
        showBuildRing(_selectedTile);
        return false;
    }
    _selectedTile->hideSelectMark();
    // Placement is free only when the scene says so for this hero.
    const int pay = (_scene != nullptr && _scene->isHeroPlacementFree(_selectedHero)) ? 0 : 1;
    if (buildTower(_selectedTile->getPosition(), _selectedHero, pay, 0) == nullptr) {
        // Not placed (the gold cannot pay it): the hero stays in the bar, its button free again.
        if (_scene != nullptr) {
            _scene->refuseHeroPlacement(_selectedHero);
        } else {
            setSelectedHero(-1);
        }
        return false;
    }
    if (_scene != nullptr) {
        _scene->addHeroButton(0);
    }
    // A placed hero clears the choice and hides the spot marks, which may resume a pulse recorded
    // in _spotState.
    _selectedHero = -1;
    hideSpotMarks(1);
    return false;
}

void MapLayer::onTouchEnded(Touch* touch, Event* event) {
    if (_selectedTile != nullptr) {
        _selectedTile->onTouchEnded(touch, event);
    }
}

void MapLayer::onTouchMoved(Touch* touch, Event* event) {
    if (_selectedTile != nullptr) {
        _selectedTile->onTouchMoved(touch, event);
    }
}

void MapLayer::showForbidden(const Vec2& point) {
    Zy_Utils::getInstance()->playEffect("sound/mp3/battle/SelectedFault.mp3", 1, false, 10, 3);
    Sprite* mark = Sprite::createWithSpriteFrameName("forbidden.png");
    if (mark == nullptr) {
        return;
    }
    mark->setPosition(point);
    mark->setOpacity(0);
    addChild(mark);
    // The mark fades in over 0.15 s, holds 0.15 s and fades out over 0.35 s, removing itself after
    // 0.65 s.
    mark->runAction(Sequence::create(FadeTo::create(0.15f, 255), DelayTime::create(0.15f), FadeTo::create(0.35f, 0),
                                     RemoveSelf::create(), nullptr));
}

void MapLayer::showBuildRing(TiledDate* cell) {
    TowerCreateItem* ring = TowerCreateItem::create(this);
    if (ring == nullptr || cell == nullptr) {
        return;
    }
    const float width = ring->getSize().width;
    const Vec2 place = cell->getPosition();
    // The ring is centred on the cell and clamped into 0 to 910 - width. For example, column 0
    // with width 200 gives -65, clamped to 0. y is the cell's top edge, and on the top row the
    // ring drops 140 points to stay on the map.
    float x = (place.x + 0.5f) * 70 - width / 2;
    x = std::max(0.0f, std::min(x, 910 - width));
    float y = (7 - place.y) * 70;
    if (place.y == 0) {
        y -= 140;
    }
    ring->setPosition(Vec2(x, y));
    addChild(ring, 158, RING_TAG);
}

void MapLayer::buildTowerOnSelectedTile(int type, int pay, int preset) {
    if (_selectedTile != nullptr) {
        buildTower(_selectedTile->getPosition(), type, pay, preset);
    }
}

void MapLayer::hideTowerSelection(bool removeRing) {
    if (_selectedTile != nullptr) {
        _selectedTile->hideSecondMark();
    }
    if (removeRing && getChildByTag(RING_TAG) != nullptr) {
        removeChildByTag(RING_TAG);
    }
}

bool MapLayer::isPlayerChoosing() const {
    if (_selectedHero >= 1) {
        return true;
    }
    for (Node* child : getChildren()) {
        // The player counts as choosing if a hero is selected or any build or upgrade ring is on
        // the map.
        if (dynamic_cast<TowerCreateItem*>(child) != nullptr || dynamic_cast<TowerGradeItem*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

bool MapLayer::isObstacleGoneAt(const Vec2& point) const {
    const int column = static_cast<int>(std::floor(point.x / 70.0f));
    // The same column and row mapping as onTouchBegan is used. Only cells first claimed by a
    // barrier can answer true.
    const int row = 7 - static_cast<int>(std::ceil(point.y / 70.0f));
    TiledDate* cell = _grid.getTile(column, row);
    if (cell == nullptr || std::find(_obstacleCells.begin(), _obstacleCells.end(), cell) == _obstacleCells.end()) {
        return false;
    }
    // A destroyed obstacle may still occupy its cells until the battle's next step clears them.
    auto* obstacle = dynamic_cast<BaseBarrier*>(cell->getOccupant());
    return obstacle == nullptr || !obstacle->isAlive();
}

bool MapLayer::hasUpgradableTower() const {
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            auto* tower = cell != nullptr ? dynamic_cast<BaseFort*>(cell->getOccupant()) : nullptr;
            // Any tower that is not a hero counts.
            if (tower != nullptr && !tower->isHero()) {
                return true;
            }
        }
    }
    return false;
}

void MapLayer::setSelectedHero(int type) {
    // A negative type clears the choice. Otherwise the ring and cell highlight close and the marks
    // show in mode 1.
    if (type < 0) {
        _selectedHero = -1;
        hideSpotMarks(1);
        return;
    }
    hideTowerSelection(true);
    _selectedHero = type;
    showSpotMarks(1);
}

void MapLayer::showSpotMarks(int mode) {
    // _spotState is -1 with nothing shown, or equals the mode shown. It becomes 3 when modes 1 and
    // 2 overlap: a mode-2 request during mode 1 only records 3, and a mode-1 request during mode 2
    // records 3 and shows marks without a fade action. hideSpotMarks then restores the other mode.
    // For example, choosing a hero during a mode-2 pulse goes 2 to 3, and placing it goes 3 back
    // to a restarted mode-2 pulse.
    if (mode == 2 && _spotState == 1) {
        _spotState = 3;
        return;
    }
    if (_spotState == 2 && mode == 1) {
        _spotState = 3;
        mode = 1;
    } else {
        _spotState = mode;
    }
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            // Only free cells are marked, minus the two refused bottom-row corners.
            if (cell == nullptr || cell->getKind() != TILE_KIND_FREE || ((x == 0 || x == 12) && y == 6)) {
                continue;
            }
            const Vec2 centre = cellCentre(x, y);
            // Cells without marks from createCellMarks get them now.
            if (cell->getSelectMark() == nullptr) {
                if (Sprite* select = Sprite::createWithSpriteFrameName("game_select.png")) {
                    select->setPosition(centre);
                    select->setOpacity(0);
                    addChild(select, 5 + y);
                    cell->setSelectMark(select);
                }
            }
            if (cell->getSecondMark() == nullptr) {
                if (Sprite* second = Sprite::createWithSpriteFrameName("game_select1.png")) {
                    second->setPosition(centre);
                    second->setOpacity(0);
                    addChild(second, 5);
                    cell->setSecondMark(second);
                }
            }
            cell->showSelectMark();
            Node* mark = cell->getSelectMark();
            if (mark == nullptr) {
                continue;
            }
            // Mode 2 pulses forever, mode 0 flashes once, and mode 1 only shows the marks.
            if (mode == 2) {
                mark->runAction(RepeatForever::create(Sequence::create(
                    FadeTo::create(0.5f, 255), DelayTime::create(0.5f), FadeTo::create(0.4f, 0), nullptr)));
            } else if (mode == 0) {
                mark->runAction(Sequence::create(FadeTo::create(0.15f, 255), DelayTime::create(1.0f),
                                                 FadeTo::create(0.3f, 0), nullptr));
            }
        }
    }
}

void MapLayer::hideSpotMarks(int mode) {
    if (_spotState >= 3) {
        if (mode == 1) {
            _spotState = -1;
            showSpotMarks(2);
        } else {
            _spotState = 1;
        }
        return;
    }
    _spotState = -1;
    for (int x = 0; x < TileGrid::COLUMNS; ++x) {
        for (int y = 0; y < TileGrid::ROWS; ++y) {
            TiledDate* cell = _grid.getTile(x, y);
            // Only free and tower cells have their select marks hidden.
            if (cell != nullptr && (cell->getKind() == TILE_KIND_FREE || cell->getKind() == TILE_KIND_TOWER)) {
                cell->hideSelectMark();
            }
        }
    }
}

void MapLayer::showGoldDrop(int coins, const Vec2& point) {
    if (coins < 1) {
        return;
    }
    Sprite* bar = Sprite::createWithSpriteFrameName("game_gold_bar.png");
    if (bar != nullptr) {
        bar->setPosition(point + Vec2(25, 0));
        addChild(bar, 156);
        // The bar rises 50 points over 0.6 s and fades from 0.3 s to 0.7 s before removing itself.
        const Size size = bar->getContentSize();
        if (Texture2D* font = Director::getInstance()->getTextureCache()->addImage("fonts/font_gold1.png")) {
            // The font image is read as 12 equal glyphs starting at '.', and the text is prefixed
            // with '.'.
            const int glyphWidth = static_cast<int>(font->getPixelsWide()) / 12;
            const int glyphHeight = static_cast<int>(font->getPixelsHigh());
            if (glyphWidth > 0 && glyphHeight > 0) {
                LabelAtlas* label =
                    LabelAtlas::create(format1(".%d", coins), "fonts/font_gold1.png", glyphWidth, glyphHeight, '.');
                if (label != nullptr) {
                    label->setAnchorPoint(Vec2(0.5f, 0.5f));
                    label->setPosition(Vec2(size.width * 0.4f, size.height * 0.5f));
                    bar->addChild(label);
                }
            }
        }
        if (Sprite* gold = Sprite::createWithSpriteFrameName("game_gold.png")) {
            gold->setPosition(Vec2(size.width * 0.95f, size.height * 0.5f));
            bar->addChild(gold);
        }
        bar->setCascadeOpacityEnabled(true);
        bar->runAction(MoveBy::create(0.6f, Vec2(0, 50)));
        bar->runAction(Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.4f), RemoveSelf::create(), nullptr));
    }
    // The coin sound plays even if the bar sprite could not be made.
    Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Gold.mp3", 1, false, 10, 3);
}

// Damage numbers are not shown; both arguments are ignored.
void MapLayer::showDamage(int damage, const Vec2& point) {
    (void)damage;
    (void)point;
}

void MapLayer::playHeroUltimate(int type) {
    // Type 0 replaces any previous mask with a black layer at alpha 200. It is scaled by 1.5 to
    // reach past the map and sits at z 157.
    if (type == 0) {
        removeChildByTag(DARKEN_TAG);
        LayerColor* mask = LayerColor::create(Color4B(0, 0, 0, 200));
        mask->setScale(1.5f);
        addChild(mask, 157, DARKEN_TAG);
        return;
    }
    static const char* const names[] = {"brakomar_dazhao", "pyrelle_dazhao", "nivadra_dazhao", "granbark_dazhao",
                                        "volodrin_dazhao"};
    // Only types 11 to 15 index the names. A running ultimate of the same type is removed first,
    // so a replay starts over.
    if (type < 11 || type > 15) {
        return;
    }
    removeChildByTag(type + ULTIMATE_TAG_BASE);
    cocostudio::Armature* armature = cocostudio::Armature::create(names[type - 11]);
    if (armature == nullptr) {
        return;
    }
    armature->setScale(1.25f);
    armature->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    int z = 157;
    // Type 11 stands 20 points below its skill cell's centre, with its z order taken from that
    // cell. Its callbacks chain dazhao1 into dazhao2 and fire the blast.
    if (type == 11) {
        if (TiledDate* cell = GameManager::getInstance()->getHeroSkillCell()) {
            const Vec2 p = cell->getPosition();
            armature->setPosition(cellCentre(static_cast<int>(p.x), static_cast<int>(p.y)) - Vec2(0, 20));
            z = 13 * static_cast<int>(p.y) + static_cast<int>(p.x);
        }
        armature->getAnimation()->setFrameEventCallFunc(
            [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
                onUltimateFrameEvent(bone, event, origin, current);
            });
        armature->getAnimation()->setMovementEventCallFunc(
            [this](cocostudio::Armature* a, cocostudio::MovementEventType t, const std::string& m) {
                onUltimateMovementEvent(a, t, m);
            });
    }
    addChild(armature, z, type + ULTIMATE_TAG_BASE);
    if (type == 11) {
        armature->getAnimation()->play("dazhao1");
    } else {
        armature->getAnimation()->playWithIndex(0);
    }
    // Type 13 adds a white flash that fades to alpha 25 over 0.3 s.
    if (type == 13) {
        LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 125));
        armature->addChild(white);
        white->runAction(FadeTo::create(0.3f, 25));
    }
}

void MapLayer::stopHeroUltimate(int type) {
    if (type == 0) {
        removeChildByTag(DARKEN_TAG);
        return;
    }
    Node* node = getChildByTag(type + ULTIMATE_TAG_BASE);
    if (node == nullptr) {
        return;
    }
    // Type 11 plays its closing movement and stays on the map. The others fade over 0.2 s and
    // remove themselves.
    if (type == 11) {
        if (auto* armature = dynamic_cast<cocostudio::Armature*>(node)) {
            armature->getAnimation()->play("dazhao3");
        }
        return;
    }
    node->runAction(Sequence::create(FadeTo::create(0.2f, 0), RemoveSelf::create(), nullptr));
}

void MapLayer::onUltimateFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex,
                                    int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    if (event == "boom") {
        // The "boom" frame is when the type-11 ultimate deals its blast.
        GameManager::getInstance()->heroSkillBlast();
    }
}

void MapLayer::onUltimateMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                                       const std::string& movement) {
    // When dazhao1 completes, dazhao2 starts and the hero-skill timer for type 11 is set from the
    // tower table's time.
    if (type == cocostudio::MovementEventType::COMPLETE && movement == "dazhao1" && armature != nullptr) {
        armature->getAnimation()->play("dazhao2");
        GameManager::getInstance()->setHeroSkillTimer(
            11, static_cast<float>(ConfigData::getInstance()->getTowerInfo(11).time));
    }
}
