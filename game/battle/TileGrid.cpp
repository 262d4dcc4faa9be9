/*
 * Holds the battle grid's cells in a flat array and links them into walking routes. layPath
 * creates cells and gives each tile with a nonzero GID a TiledItem, createAllCells fills in the
 * remaining cells, and markObject tags the starts, the end and the cells where a box waits. Those
 * steps must come before buildAllRoutes, which links successors depth-first from each start,
 * following only road, waiting-box and end cells, and cuts dead branches back. roadStepsTo,
 * nextOnWalk and walkEnd then follow those links, with each walk capped at MAX_CHAIN steps.
 */
#include "TileGrid.h"

#include "TiledItem.h"

#include <algorithm>
#include <cmath>

using cocos2d::Vec2;

namespace {

// Route links are made at most once per cell pair, so no walk along first successors or chain of
// predecessors can be longer than this without going round a loop.
constexpr int MAX_CHAIN = TileGrid::COLUMNS * TileGrid::ROWS * 4;

} // namespace

// Releases each cell still held and empties its slot.
TileGrid::~TileGrid() {
    for (TiledDate*& cell : _cells) {
        if (cell != nullptr) {
            cell->release();
            cell = nullptr;
        }
    }
}

void TileGrid::createAllCells() {
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            createCell(x, y);
        }
    }
}

// Creates a cell only once, so a later call returns the existing one; a coordinate outside the
// grid gives null.
TiledDate* TileGrid::createCell(int x, int y) {
    if (!contains(x, y)) {
        return nullptr;
    }
    TiledDate*& cell = _cells[indexOf(x, y)];
    if (cell == nullptr) {
        cell = TiledDate::create(Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    return cell;
}

TiledDate* TileGrid::getTile(int x, int y) const {
    if (!contains(x, y)) {
        return nullptr;
    }
    return _cells[indexOf(x, y)];
}

// Rounds each coordinate to the nearest cell: (2.6, 0.4) is cell (3, 0).
TiledDate* TileGrid::getTileAt(const Vec2& position) const {
    return getTile(static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)));
}

std::vector<TiledDate*> TileGrid::getRoadTiles() const {
    std::vector<TiledDate*> road;
    for (TiledDate* cell : _cells) {
        if (cell != nullptr && cell->getKind() == TILE_KIND_ROAD) {
            road.push_back(cell);
        }
    }
    return road;
}

void TileGrid::layPath(int columns, int rows, const std::function<int(int x, int y)>& gidAt) {
    // Tiles beyond the 13 x 7 grid are no cells of it.
    for (int x = 0; x < std::min(columns, COLUMNS); ++x) {
        for (int y = 0; y < std::min(rows, ROWS); ++y) {
            TiledDate* cell = createCell(x, y);
            const int gid = gidAt(x, y);
            // A GID of 0 means no tile, so the cell gets no item.
            if (gid != 0) {
                cell->setItem(TiledItem::create(gid, Vec2(static_cast<float>(x), static_cast<float>(y))));
            }
        }
    }
}

bool TileGrid::markObject(const std::string& name, int barrierId, TiledDate* cell, bool walkingEscort) {
    if (cell == nullptr) {
        return false;
    }
    // "start" and "start1" both set the first start, so a later object with either name replaces
    // an earlier one.
    if (name == "start" || name == "start1" || name == "start2") {
        if (name == "start2") {
            _secondStart = cell;
        } else {
            _firstStart = cell;
        }
        cell->setKind(TILE_KIND_START);
        return true;
    }
    if (name == "end") {
        _endTile = cell;
        // In a walking escort the end cell keeps its kind, but it is still recorded as the end
        // where routes stop.
        if (!walkingEscort) {
            cell->setKind(TILE_KIND_END);
        }
        return true;
    }
    // Only barrier id 1 makes a cell wait for a box; any other barrier name or id is ignored and
    // returns false.
    if (name == "barrierOnPath" && barrierId == 1) {
        cell->setKind(TILE_KIND_BOX_WAITING);
        return true;
    }
    return false;
}

void TileGrid::buildAllRoutes() {
    if (_firstStart == nullptr) {
        return;
    }
    buildRoutes(_firstStart);
    if (_secondStart != nullptr) {
        buildRoutes(_secondStart);
    } else {
        // Without a second start, both start slots point to the same cell.
        _secondStart = _firstStart;
    }
}

// _endReached is shared by the whole search from one start: once the end is found, the branches
// still open return without linking. Leaving a cell makes a new link only when addSuccessor
// reports 1, and the value returned by the recursive call is not used.
int TileGrid::buildRoutes(TiledDate* cell) {
    if (isStart(cell)) {
        _endReached = false;
    } else if (cell == _endTile) {
        _endReached = true;
        return 1;
    } else if (_endReached) {
        return 1;
    }
    if (_endTile == nullptr || cell == _endTile) {
        return 1;
    }
    int links = 0;
    for (const Vec2& next : cell->getNextCells()) {
        // A non-start cell with no predecessors was cut off by a pruning, so it gets no links.
        if (_endReached || (!isStart(cell) && cell->predecessors().empty())) {
            continue;
        }
        TiledDate* target = getTileAt(next);
        if (target == nullptr) {
            continue;
        }
        const int kind = target->getKind();
        if ((kind == TILE_KIND_ROAD || kind == TILE_KIND_BOX_WAITING || kind == TILE_KIND_END) &&
            cell->addSuccessor(target) == 1) {
            buildRoutes(target);
            ++links;
        }
    }
    if (links > 0) {
        return 1;
    }
    // A cell with no onward link and at most one way in is a dead end and is cut back; a join with
    // two or more ways in is kept.
    if (cell->predecessors().size() < 2) {
        pruneDeadEnd(cell);
        return -1;
    }
    return 1;
}

void TileGrid::pruneDeadEnd(TiledDate* cell) {
    // Iterative form of the cut-back: walk to the single predecessor while it is a plain road piece
    // (state 10 or below), then clear the walked cells from the far end back, as the recursion would.
    std::vector<TiledDate*> chain;
    TiledDate* current = cell;
    // The walk stops at a join, leaving it linked, unless the join links to itself; it then clears
    // only that cell.
    while (current != nullptr && static_cast<int>(chain.size()) < MAX_CHAIN) {
        const std::vector<TiledDate*>& preds = current->predecessors();
        if (preds.empty()) {
            break;
        }
        if (preds.size() >= 2) {
            bool selfLinked = false;
            for (TiledDate* p : preds) {
                selfLinked = selfLinked || p == current;
            }
            if (selfLinked) {
                current->clearPredecessors();
                current->clearSuccessors();
            }
            break;
        }
        TiledDate* p = preds.front();
        // A predecessor above road state 10 ends the cut: it loses its successors, but the cells
        // behind it keep their links.
        if (p->getRoadState() > 10) {
            current->clearSuccessors();
            current->clearPredecessors();
            p->clearSuccessors();
            break;
        }
        chain.push_back(current);
        current = p;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->clearSuccessors();
        (*it)->clearPredecessors();
    }
}

// Counts first-successor steps from the first start, then from the second. start → A → B gives 2
// for B. Both a start cell and a cell that is not found give 0.
int TileGrid::roadStepsTo(TiledDate* cell) const {
    for (TiledDate* start : {_firstStart, _secondStart}) {
        if (start == nullptr) {
            continue;
        }
        if (start == cell) {
            return 0;
        }
        TiledDate* current = start;
        for (int steps = 1; steps <= MAX_CHAIN; ++steps) {
            current = current->getFirstSuccessor();
            if (current == nullptr) {
                break;
            }
            if (current == cell) {
                return steps;
            }
        }
    }
    return 0;
}

TiledDate* TileGrid::nextOnWalk(TiledDate* target, TiledDate* previous) {
    const std::vector<TiledDate*>& next = target->successors();
    if (next.empty()) {
        return nullptr;
    }
    // A monster set down on the crossing itself came from nowhere: it takes the first way on, as on
    // any other cell, instead of standing there for good and holding its wave open.
    if (target->getRoadState() != ROAD_STATE_CROSSING || previous == target) {
        return next.front();
    }
    for (TiledDate* cell : next) {
        if (previous != nullptr && cell->getPosition().distance(previous->getPosition()) > 1.99f) {
            return cell;
        }
    }
    return nullptr;
}

// Follows the walk until it reaches the end or a cell with no way on, and returns that cell. It
// returns null only after MAX_CHAIN steps, and because previous starts equal to from, a crossing
// at the first cell takes its first way on.
TiledDate* TileGrid::walkEnd(TiledDate* from) const {
    TiledDate* previous = from;
    TiledDate* target = from;
    for (int steps = 0; steps <= MAX_CHAIN; ++steps) {
        if (target == nullptr || target == _endTile) {
            return target;
        }
        TiledDate* next = nextOnWalk(target, previous);
        if (next == nullptr) {
            return target;
        }
        previous = target;
        target = next;
    }
    return nullptr;
}
