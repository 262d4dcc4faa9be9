/*
 * Builds the monster route over the 13 by 7 battle grid and walks it. The constructor turns Path
 * GIDs into road cells with direction states; setStarts, setEnd and setKind mark special cells,
 * and build then runs a depth-first visit from each start. That visit links cells through
 * successor and predecessor lists and prunes branches that lead nowhere. walk follows those links
 * afterwards, taking the first successor except at state-15 cells, where it keeps straight on. The
 * cell kinds must be set before build, because visit only enters road, box and end cells.
 */
#include "RouteBuilder.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

bool has(std::initializer_list<int> states, int state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

// Maps each known GID to the direction state that nextCells reads; unknown GIDs give state 0,
// which has no exits, although the cell still becomes road.
int RouteGrid::roadStateOfGid(int gid) {
    switch (gid) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 7;
    case 4: return 8;
    case 6: return 3;
    case 7: return 4;
    case 8: return 9;
    case 9: return 10;
    case 11: return 11;
    case 12: return 12;
    case 13: return 15;
    case 14:
    case 15: return 5;
    case 16: return 13;
    case 17: return 14;
    case 18:
    case 19: return 6;
    default: return 0;
    }
}

// The GID list is row-major (y * 13 + x), but cells are stored column-major through index(). For
// example, GID entry 3 * 13 + 2 fills cell index(2, 3) = 17.
RouteGrid::RouteGrid(const std::vector<int>& pathGids) : _cells(kColumns * kRows) {
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            int gid = pathGids[y * kColumns + x];
            if (gid != 0) {
                _cells[index(x, y)].kind = kRoadKind;
                _cells[index(x, y)].state = roadStateOfGid(gid);
            }
        }
}

void RouteGrid::setStarts(int x1, int y1, int x2, int y2) {
    // A negative x marks a missing start. That start stays at -1, and no cell is marked for it.
    _start1 = x1 < 0 ? -1 : index(x1, y1);
    _start2 = x2 < 0 ? -1 : index(x2, y2);
    if (_start1 >= 0)
        _cells[_start1].kind = kStartKind;
    if (_start2 >= 0)
        _cells[_start2].kind = kStartKind;
}

void RouteGrid::setEnd(int x, int y) { _end = index(x, y); }

// Refuses a duplicate link, so a cell reached twice from the same neighbour is not linked or
// visited again. This keeps the recursion in visit from looping.
bool RouteGrid::addSuccessor(int from, int to) {
    auto& successors = _cells[from].successors;
    if (std::find(successors.begin(), successors.end(), to) != successors.end())
        return false;
    successors.push_back(to);
    _cells[to].predecessors.push_back(from);
    return true;
}

std::vector<int> RouteGrid::nextCells(int q) const {
    const Cell& cell = _cells[q];
    const int x = columnOf(q), y = rowOf(q), s = cell.state;
    std::vector<std::pair<int, int>> candidates;
    // A state-15 cell continues straight on by mirroring a predecessor through the cell. For
    // example, from (4, 3) into (5, 3), the candidate is (6, 3). When there are two predecessors,
    // it mirrors the second one.
    if (s == 15) {
        if (!cell.predecessors.empty()) {
            int p = cell.predecessors.size() >= 2 ? cell.predecessors[1] : cell.predecessors[0];
            candidates.push_back({2 * x - columnOf(p), 2 * y - rowOf(p)});
        }
    } else {
        if (has({1, 5, 7, 9, 11, 12, 13}, s))
            candidates.push_back({x + 1, y});
        if (has({4, 5, 8, 10, 12, 13, 14}, s))
            candidates.push_back({x - 1, y});
        if (has({2, 6, 7, 8, 11, 12, 14}, s))
            candidates.push_back({x, y + 1});
        if (has({3, 6, 9, 10, 11, 13, 14}, s))
            candidates.push_back({x, y - 1});
    }
    std::vector<int> out;
    for (auto [cx, cy] : candidates) {
        if (cx < 0 || cx >= kColumns || cy < 0 || cy >= kRows)
            continue;
        // Drops any candidate that is already a predecessor, so the route never steps straight
        // back where it came from.
        bool backwards = false;
        for (int p : cell.predecessors)
            backwards = backwards || (std::abs(columnOf(p) - cx) < 0.1 && std::abs(rowOf(p) - cy) < 0.1);
        if (!backwards)
            out.push_back(index(cx, cy));
    }
    return out;
}

int RouteGrid::visit(int q) {
    // Entering a start clears the end flag for that start's search. Once the end is reached, every
    // later cell of the same search returns at once.
    if (q == _start1 || q == _start2) {
        _endReached = false;
    } else if (q == _end) {
        _endReached = true;
        return 1;
    } else if (_endReached) {
        return 1;
    }
    if (_end < 0 || q == _end)
        return 1;
    const bool isStart = q == _start1 || q == _start2;
    int links = 0;
    for (int c : nextCells(q)) {
        // No further links are added once the end has been reached. A non-start cell that has no
        // predecessor also adds none.
        if (_endReached || (!isStart && _cells[q].predecessors.empty()))
            continue;
        int kind = _cells[c].kind;
        if ((kind == kRoadKind || kind == kBoxKind || kind == kEndKind) && addSuccessor(q, c)) {
            visit(c);
            ++links;
        }
    }
    if (links > 0)
        return 1;
    // A cell that found no way forward and has fewer than two incoming links is a dead end, so it
    // is pruned.
    if (_cells[q].predecessors.size() < 2) {
        prune(q);
        return -1;
    }
    return 1;
}

void RouteGrid::prune(int c) {
    // Copied, because the recursive prune below clears the lists being read.
    std::vector<int> predecessors = _cells[c].predecessors;
    if (predecessors.empty())
        return;
    if (predecessors.size() == 1) {
        int p = predecessors[0];
        // States up to 10 are followed back one cell at a time and cleared. A predecessor with a
        // higher state keeps its incoming links, but it loses all its successors.
        if (_cells[p].state <= 10) {
            prune(p);
            _cells[c].successors.clear();
            _cells[c].predecessors.clear();
        } else {
            _cells[c].successors.clear();
            _cells[c].predecessors.clear();
            _cells[p].successors.clear();
        }
        return;
    }
    if (std::find(predecessors.begin(), predecessors.end(), c) != predecessors.end()) {
        _cells[c].predecessors.clear();
        _cells[c].successors.clear();
    }
}

void RouteGrid::build() {
    if (_start1 < 0)
        return;
    visit(_start1);
    // Without a second start, secondStart() reports the first one.
    if (_start2 >= 0)
        visit(_start2);
    else
        _start2 = _start1;
}

std::vector<int> RouteGrid::walk(int start, int limit) const {
    std::vector<int> path{start};
    int previous = start, target = start;
    while (static_cast<int>(path.size()) < limit) {
        const std::vector<int>& next = _cells[target].successors;
        if (next.empty())
            break;
        int chosen = -1;
        // At state 15, the walk picks the successor that lies about two cells from the previous
        // cell, which is the cell straight across. If none is found, the walk stops.
        if (_cells[target].state == 15) {
            for (int n : next) {
                double dx = columnOf(n) - columnOf(previous), dy = rowOf(n) - rowOf(previous);
                if (std::sqrt(dx * dx + dy * dy) > 1.99) {
                    chosen = n;
                    break;
                }
            }
            if (chosen < 0)
                break;
        } else {
            // Everywhere else the walk takes the first successor, which is the first link that
            // visit added.
            chosen = next[0];
        }
        previous = target;
        target = chosen;
        path.push_back(target);
    }
    return path;
}

} // namespace assetgen
