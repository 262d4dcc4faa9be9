/*
 * Implements the grid cell: its plain state, the references it keeps on its path item and pending
 * object, touch forwarding to its occupant, and the two-way route links. A "Path" tile's item
 * makes the cell a road cell whose state comes from the tile GID. getNextCells turns that state
 * into candidate neighbour positions, and addSuccessor links a chosen neighbour and records this
 * cell as its predecessor. Those predecessor lists feed back into getNextCells, to rule out
 * turning back and to pick a crossing's exit.
 */
#include "TiledDate.h"

#include "TiledItem.h"
#include "TiledObject.h"
#include "TouchListener.h"

#include <algorithm>
#include <cmath>

using cocos2d::Vec2;

namespace {

constexpr int COLUMNS = 13;
constexpr int ROWS = 7;

bool hasExit(int state, std::initializer_list<int> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

TiledDate* TiledDate::create(const Vec2& position) {
    return new TiledDate(position);
}

TiledDate::TiledDate(const Vec2& position) : _position(position) {}

// Releases the one reference the cell holds on each: for the item, the one setItem took over
// without a retain; for the pending object, the retain setPendingObject made.
TiledDate::~TiledDate() {
    if (_item != nullptr) {
        _item->release();
    }
    if (_pendingObject != nullptr) {
        _pendingObject->release();
    }
}

int TiledDate::getKind() {
    return _kind;
}

void TiledDate::setKind(int kind) {
    _kind = kind;
}

int TiledDate::getRoadState() {
    return _roadState;
}

void TiledDate::setRoadState(int state) {
    _roadState = state;
}

bool TiledDate::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) {
    return _occupant == nullptr ? true : _occupant->onTouchBegan(touch, event);
}

void TiledDate::onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) {
    if (_occupant != nullptr) {
        _occupant->onTouchEnded(touch, event);
    }
}

void TiledDate::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) {
    if (_occupant != nullptr) {
        _occupant->onTouchMoved(touch, event);
    }
}

int TiledDate::getHiddenTower() {
    return _hiddenTower;
}

void TiledDate::setHiddenTower(int type) {
    _hiddenTower = type;
}

TiledObject* TiledDate::getPendingObject() {
    return _pendingObject;
}

// Retains the new object before releasing the old one. The same-object check keeps a repeated call
// from touching the count; null releases the old object and empties the slot.
void TiledDate::setPendingObject(TiledObject* object) {
    if (object == _pendingObject) {
        return;
    }
    if (object != nullptr) {
        object->retain();
    }
    if (_pendingObject != nullptr) {
        _pendingObject->release();
    }
    _pendingObject = object;
}

bool TiledDate::isBlocked() {
    return _blocked;
}

void TiledDate::setBlocked(bool blocked) {
    _blocked = blocked;
}

// Some GIDs share a state (14 and 15 both give 5, 18 and 19 both give 6). GID 13 gives the
// crossing state 15. GIDs 5 and 10, and any GID outside 1 to 19, give 0, which opens no side.
int TiledDate::roadStateForGid(int gid) {
    switch (gid) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 7;
    case 4:
        return 8;
    case 6:
        return 3;
    case 7:
        return 4;
    case 8:
        return 9;
    case 9:
        return 10;
    case 11:
        return 11;
    case 12:
        return 12;
    case 13:
        return 15;
    case 14:
    case 15:
        return 5;
    case 16:
        return 13;
    case 17:
        return 14;
    case 18:
    case 19:
        return 6;
    default:
        return 0;
    }
}

// Takes over the caller's reference with no retain and releases the previous item. A null item
// only clears the slot, leaving kind and road state as they were. A non-road GID still makes the
// cell a road cell, with state 0.
void TiledDate::setItem(TiledItem* item) {
    if (item == _item) {
        return;
    }
    if (_item != nullptr) {
        _item->release();
    }
    _item = item;
    if (item == nullptr) {
        return;
    }
    _kind = TILE_KIND_ROAD;
    _roadState = roadStateForGid(item->getType());
}

// Column x runs right and row y is flipped so that row 0 is the top: cell (2, 0) has its centre at
// (2.5 × 70, 6.5 × 70) = (175, 455).
Vec2 TiledDate::getCentre() const {
    return Vec2((_position.x + 0.5f) * 70.0f, (7.0f - _position.y - 0.5f) * 70.0f);
}

bool TiledDate::hasSuccessor(TiledDate* cell) const {
    return std::find(_successors.begin(), _successors.end(), cell) != _successors.end();
}

int TiledDate::addSuccessor(TiledDate* cell) {
    if (cell == nullptr || hasSuccessor(cell)) {
        return 0;
    }
    _successors.push_back(cell);
    cell->_predecessors.push_back(this);
    return 1;
}

void TiledDate::clearSuccessors() {
    _successors.clear();
}

void TiledDate::clearPredecessors() {
    _predecessors.clear();
}

std::vector<Vec2> TiledDate::getNextCells() const {
    std::vector<Vec2> candidates;
    const int x = static_cast<int>(_position.x);
    const int y = static_cast<int>(_position.y);
    const int s = _roadState;
    if (s == ROAD_STATE_CROSSING) {
        if (_predecessors.empty()) {
            return candidates;
        }
        // A crossing's exit is the cell mirrored through this one from the cell the route came in
        // by: the second predecessor when there are two or more, else the first. Entered from (4,
        // 3), a crossing at (5, 3) gives (6, 3).
        const TiledDate* from = _predecessors.size() >= 2 ? _predecessors[1] : _predecessors[0];
        const int nx = 2 * x - static_cast<int>(from->_position.x);
        const int ny = 2 * y - static_cast<int>(from->_position.y);
        if (nx >= 0 && nx < COLUMNS && ny >= 0 && ny < ROWS) {
            candidates.emplace_back(static_cast<float>(nx), static_cast<float>(ny));
        }
    } else {
        // Each side has its list of open states: 5 opens left and right, 6 up and down, 11 to 14
        // three sides each, and 1 to 4 one side each. y + 1 is the row below, since rows count
        // from the top.
        if (hasExit(s, {1, 5, 7, 9, 11, 12, 13}) && x + 1 < COLUMNS) {
            candidates.emplace_back(static_cast<float>(x + 1), static_cast<float>(y));
        }
        if (hasExit(s, {4, 5, 8, 10, 12, 13, 14}) && x - 1 >= 0) {
            candidates.emplace_back(static_cast<float>(x - 1), static_cast<float>(y));
        }
        if (hasExit(s, {2, 6, 7, 8, 11, 12, 14}) && y + 1 < ROWS) {
            candidates.emplace_back(static_cast<float>(x), static_cast<float>(y + 1));
        }
        if (hasExit(s, {3, 6, 9, 10, 11, 13, 14}) && y - 1 >= 0) {
            candidates.emplace_back(static_cast<float>(x), static_cast<float>(y - 1));
        }
    }
    // A route never turns back onto a cell it came from.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [this](const Vec2& c) {
                                        // Positions are whole numbers held as floats, so a 0.1
                                        // distance matches one cell exactly; every predecessor is
                                        // excluded, not only the last one.
                                        for (const TiledDate* p : _predecessors) {
                                            if (c.distance(p->_position) < 0.1f) {
                                                return true;
                                            }
                                        }
                                        return false;
                                    }),
                     candidates.end());
    return candidates;
}

void TiledDate::showSelectMark() {
    if (_selectMark == nullptr) {
        return;
    }
    _selectMark->stopAllActions();
    _selectMark->setOpacity(255);
    _selectMark->setVisible(true);
}

void TiledDate::hideSelectMark() {
    if (_selectMark != nullptr) {
        _selectMark->setVisible(false);
    }
}

void TiledDate::setSecondMark(cocos2d::Node* mark) {
    _secondMark = mark;
    if (mark != nullptr) {
        // The mark is stored without a retain; z order 5 draws it over siblings of lower order.
        mark->setLocalZOrder(5);
    }
}

void TiledDate::showSecondMark() {
    if (_secondMark != nullptr) {
        _secondMark->setVisible(true);
    }
}

void TiledDate::hideSecondMark() {
    if (_secondMark != nullptr) {
        _secondMark->setVisible(false);
    }
}
